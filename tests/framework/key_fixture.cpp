/*
 * Drives a CKeyInput through a headless window. The helpers only queue key messages; they are
 * handled later, when the tested code waits or a test pumps them. KeyProc then calls the test's
 * hook, offers the message to the key input and records each key-down it declines. That procedure
 * is a plain function, so it reaches the running test through a file-level pointer and two
 * function-local statics, which SetUp resets for each test.
 */
#include "key_fixture.h"

#include <cctype>

#include "framework/app_window.h"

namespace orvel::test {
namespace {

constexpr std::uint32_t kVkOemKey = 189;

// Not owned. It is null while SetUp creates the window, so KeyProc has to check it.
CKeyInput* gKeys = nullptr;

std::int64_t KeyProc(plat::Window w, std::uint32_t msg, std::uint64_t wp, std::int64_t lp) {
  if (msg == plat::kMsgKeyDown && KeyFixture::OnKeyDown()) KeyFixture::OnKeyDown()(wp);
  if (gKeys && gKeys->HandleMessage(msg, wp)) return 0;
  if (msg == plat::kMsgKeyDown) KeyFixture::Passed().push_back(wp);
  return plat::DefaultWindowProc(w, msg, wp, lp);
}

}  // namespace

std::vector<std::uint64_t>& KeyFixture::Passed() {
  static std::vector<std::uint64_t> passed;
  return passed;
}

std::function<void(std::uint64_t)>& KeyFixture::OnKeyDown() {
  static std::function<void(std::uint64_t)> hook;
  return hook;
}

CTextDisplay* KeyFixture::AttachDisplay(int columns, int rows, int lines) {
  auto display = std::make_unique<CTextDisplay>();
  display->SetWindow(window, 0, 0);
  display->SetSize(columns, rows);
  EXPECT_EQ(display->InitBuffer(lines), 1);
  EXPECT_EQ(display->SetDefaultFont(1, nullptr), 1);
  CTextDisplay* raw = display.get();
  // The vector owns the display, so the returned pointer stays valid until displays is cleared,
  // even when the vector grows.
  displays.push_back(std::move(display));
  SetTextDisplay(raw);
  return raw;
}

std::string KeyFixture::CurrentLineText(const CTextDisplay* display) {
  std::string text = display->LineText(display->GetLine());
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

void KeyFixture::SetUp() {
  OrvelHostOptions o{};
  o.headless = 1;
  RunOptions(o);
  plat::Configure(&o);
  plat::RegisterWindowClass("KEYTEST", KeyProc, false);
  window = plat::CreateAppWindow("KEYTEST", "keys", false, 320, 200);
  ASSERT_NE(window, plat::kNoWindow);
  gMainWindow = window;
  // An earlier test may have ended by running out of keys, which sets the quit state.
  gQuitting = 0;
  keys = std::make_unique<CKeyInput>(nullptr);
  gKeys = keys.get();
  InitTextFacade(keys.get());
  ClearCapturedText();
  Passed().clear();
  OnKeyDown() = nullptr;
  gDebugMessages = 0;
}

void KeyFixture::TearDown() {
  OnKeyDown() = nullptr;
  // The facade and KeyProc let go of the key input before it is destroyed, and the displays go
  // before the platform that holds their window.
  InitTextFacade(nullptr);
  gKeys = nullptr;
  keys.reset();
  displays.clear();
  plat::Shutdown();
  gMainWindow = plat::kNoWindow;
  gQuitting = 0;
  ClearCapturedText();
}

void KeyFixture::KeyDown(std::uint32_t vk) { plat::PostMessage(window, plat::kMsgKeyDown, vk, 0); }
void KeyFixture::KeyUp(std::uint32_t vk) { plat::PostMessage(window, plat::kMsgKeyUp, vk, 0); }

void KeyFixture::Key(std::uint32_t vk) {
  KeyDown(vk);
  KeyUp(vk);
}

void KeyFixture::Replies(const std::vector<std::string>& replies) {
  for (const std::string& reply : replies) {
    // "N" is posted as a bare key, "y" is typed and followed by Return, and "" gives Return alone.
    if (reply.size() == 1 && reply[0] >= 'A' && reply[0] <= 'Z') {
      Key(static_cast<std::uint32_t>(reply[0]));
      continue;
    }
    Type(reply);
    Key(plat::kVkReturn);
  }
}

void KeyFixture::Type(const std::string& text) {
  for (char c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    if (!std::isalnum(u) && c != ' ') {
      // Punctuation: an OEM key whose typed character rides in lParam.
      plat::PostMessage(window, plat::kMsgKeyDown, kVkOemKey, u);
      KeyUp(kVkOemKey);
      continue;
    }
    bool upper = std::isupper(u);
    if (upper) KeyDown(plat::kVkShift);
    // Letters are posted by their upper-case code, so only the Shift messages around them carry
    // the case.
    Key(static_cast<std::uint32_t>(std::toupper(u)));
    if (upper) KeyUp(plat::kVkShift);
  }
}

}  // namespace orvel::test

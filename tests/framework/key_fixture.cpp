#include "key_fixture.h"

#include <cctype>

#include "framework/app_window.h"

namespace orvel::test {
namespace {

CKeyInput* gKeys = nullptr;
CTextDisplay* gDisplay = nullptr;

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

CTextDisplay* KeyFixture::Display() { return gDisplay; }

void KeyFixture::SetUp() {
  OrvelHostOptions o{};
  o.headless = 1;
  plat::Configure(&o);
  plat::RegisterWindowClass("KEYTEST", KeyProc, false);
  window = plat::CreateAppWindow("KEYTEST", "keys", false, 320, 200);
  ASSERT_NE(window, plat::kNoWindow);
  gMainWindow = window;
  gQuitting = 0;
  keys = std::make_unique<CKeyInput>(gDisplay);
  gKeys = keys.get();
  InitTextFacade(keys.get());
  ClearCapturedText();
  Passed().clear();
  OnKeyDown() = nullptr;
  gDebugMessages = 0;
}

void KeyFixture::TearDown() {
  OnKeyDown() = nullptr;
  InitTextFacade(nullptr);
  gKeys = nullptr;
  keys.reset();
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

void KeyFixture::Type(const std::string& text) {
  for (char c : text) {
    bool upper = std::isupper(static_cast<unsigned char>(c));
    if (upper) KeyDown(plat::kVkShift);
    Key(static_cast<std::uint32_t>(std::toupper(static_cast<unsigned char>(c))));
    if (upper) KeyUp(plat::kVkShift);
  }
}

}  // namespace orvel::test

// Keyboard input: single keys and typed lines over the window's messages.
#include "framework/key_input.h"

#include <cstring>

#include "framework/app_window.h"
#include "framework/number_utils.h"
#include "framework/text_display.h"
#include "framework/text_output.h"
#include "platform/platform.h"

namespace orvel {
namespace {

bool IsFunctionKey(std::uint64_t vk) { return vk >= plat::kVkF1 && vk <= plat::kVkF12; }

}  // namespace

CKeyInput::CKeyInput(CTextDisplay* display) : display_(display) {}

void CKeyInput::SetDisplay(CTextDisplay* display) { display_ = display; }

// Return values matter here: of the keyboard messages only a key-down that no wait claims gives 0
// and goes on to the UI mode, while releases and characters are consumed in every mode.
int CKeyInput::HandleMessage(std::uint32_t message, std::uint64_t wParam) {
  switch (message) {
    case plat::kMsgSetFocus:
      if (display_) display_->CreateCaret();
      return 1;
    case plat::kMsgKillFocus:
      if (display_) display_->DestroyCaret();
      return 1;
    case plat::kMsgPaint:
      if (display_) display_->Redraw();
      return 0;
    case plat::kMsgKeyDown: {
      // Shift and Control return before the wait mode is looked at, so neither ends a key wait by
      // itself.
      if (wParam == plat::kVkShift) {
        shiftHeld_ = 1;
        return 1;
      }
      if (wParam == plat::kVkControl) {
        controlHeld_ = 1;
        return 1;
      }
      if (wParam == plat::kVkPrior || wParam == plat::kVkNext) {
        if (display_) display_->ScrollPages(wParam == plat::kVkPrior ? -1 : 1);
        return 1;
      }
      if (controlHeld_ && (wParam == plat::kVkUp || wParam == plat::kVkDown)) {
        if (display_) display_->Scroll(wParam == plat::kVkUp ? -1 : 1);
        return 1;
      }
      if (wParam == 255) return 1;
      // A local copy, because the change to kWaitKey below is for this one key; waitMode_ stays
      // kWaitLine and the next key is again taken as typing.
      unsigned char mode = waitMode_;
      // Editing keys and F-keys reach a typed line as keys, so it can ignore them.
      if (mode == kWaitLine && ((wParam >= plat::kVkPrior && wParam <= plat::kVkDelete) ||
                                IsFunctionKey(wParam))) {
        mode = kWaitKey;
      }
      if (mode == kWaitKey) {
        KeyArrived(static_cast<int>(wParam));
        // Swallows the character message that may follow this key-down, which would otherwise
        // count as a second arrival.
        expectsCharacter_ = 0;
        return 1;
      }
      if (mode == kWaitLine) {
        // In a line the key-down delivers nothing itself; it only lets the next kMsgChar through
        // to CharArrived.
        expectsCharacter_ = 1;
        return 1;
      }
      expectsCharacter_ = 0;
      return 0;
    }
    case plat::kMsgKeyUp:
      if (wParam == plat::kVkShift) shiftHeld_ = 0;
      if (wParam == plat::kVkControl) controlHeld_ = 0;
      return 1;
    case plat::kMsgChar:
      if (expectsCharacter_) {
        // One character belongs to one key-down.
        expectsCharacter_ = 0;
        CharArrived(static_cast<int>(wParam));
      }
      return 1;
    default:
      return 0;
  }
}

// There is one slot for an arrival, so a second one before the waiter reads it replaces the first.
void CKeyInput::KeyArrived(int code) {
  code_ = code;
  arrived_ = 1;
  isCharacter_ = 0;
  // A scripted key ends the polling, so no later one overwrites it before
  // the engine has seen it.
  if (polling_) {
    polling_ = 0;
    plat::SetInputPolling(false);
  }
}

void CKeyInput::CharArrived(int character) {
  code_ = character;
  arrived_ = 1;
  isCharacter_ = 1;
}

// Clearing arrived_ first keeps a leftover key from ending the new wait. The quit test comes
// before each pump, so a wait begun while quitting returns false without handling a message.
bool CKeyInput::WaitArrival() {
  arrived_ = 0;
  while (!arrived_) {
    if (IsQuitting()) return false;
    PumpMessage();
  }
  return true;
}

int CKeyInput::WaitKey() {
  if (display_) display_->ResetPauseCount();
  waitMode_ = kWaitKey;
  bool got = WaitArrival();
  waitMode_ = kWaitNone;
  if (!got) {
    code_ = 0;
    return 0;
  }
  return code_;
}

void CKeyInput::StartKeyWait() {
  arrived_ = 0;
  waitMode_ = kWaitKey;
  // Scripted input may come while the engine pauses between polls.
  polling_ = 1;
  plat::SetInputPolling(true);
}

// While nothing has arrived the wait stays open and code is untouched. After a hit arrived_ stays
// set until the next wait clears it, so a further poll would report the same key.
int CKeyInput::PollKey(int* code) {
  if (!arrived_) return 0;
  StopKeyWait();
  if (code) *code = code_;
  return 1;
}

void CKeyInput::StopKeyWait() {
  waitMode_ = kWaitNone;
  // polling_ may already be 0 because KeyArrived ended the polling; the test keeps
  // SetInputPolling(false) from being called twice for one wait.
  if (polling_) {
    polling_ = 0;
    plat::SetInputPolling(false);
  }
}

// Leaves the wait mode at kWaitLine, which ReadLine or CGetStringEnd must reset. The returned
// length never exceeds capacity, even if the initial text has no terminator within it.
int CKeyInput::StartLine(char* buffer, int capacity, int keepInitialText) {
  if (display_) display_->ResetPauseCount();
  waitMode_ = kWaitLine;
  expectsCharacter_ = 0;
  int length = 0;
  if (keepInitialText) {
    length = static_cast<int>(strnlen(buffer, static_cast<std::size_t>(capacity)));
    if (length > 0) OutPrintLength(display_, buffer, length);
  }
  return length;
}

// The isCharacter test separates codes that overlap: 46 is a full stop as a character but Delete
// as a key, and only the first is inserted. The buffer is not terminated here, so the caller does
// that at the end.
void CKeyInput::EditLine(char* buffer, int capacity, int* length, int code, int isCharacter) {
  if (code == plat::kVkBack) {
    if (*length > 0) {
      OutEraseBack(display_, 1);
      --*length;
    }
  } else if (code == plat::kVkEscape) {
    if (*length > 0) OutEraseBack(display_, *length);
    *length = 0;
  } else if (isCharacter && code >= 32 && code <= 126 && *length < capacity) {
    buffer[*length] = AsChar(code);
    OutPutChar(display_, AsChar(code));
    ++*length;
  }
}

int CKeyInput::ReadLine(char* buffer, int maximum, int keepInitialText) {
  if (!buffer) return 0;
  if (maximum < 0) maximum = 0;
  int length = StartLine(buffer, maximum, keepInitialText);
  // With maximum 3 the third character ends the loop without a line break on the display. If the
  // initial text already fills the line, or maximum is 0, no key is read at all.
  while (length < maximum) {
    if (!WaitArrival()) break;
    if (code_ == plat::kVkReturn) {
      OutNewLine(display_);
      break;
    }
    EditLine(buffer, maximum, &length, code_, isCharacter_);
  }
  buffer[length] = '\0';
  waitMode_ = kWaitNone;
  return 1;
}

// Begins the sequence CGetStringInit, then CGetStringGetKey and CGetStringProcessKey for each key,
// then CGetStringEnd. Line mode stays on between these calls.
int CKeyInput::CGetStringInit(char* buffer, std::size_t bufferSize, int* length,
                              int keepInitialText) {
  if (!buffer || !length || bufferSize == 0) {
    OutPrint(display_, "ERROR (CGetStringInit): Missing parameter(s)", 1);
    return 0;
  }
  *length = StartLine(buffer, static_cast<int>(bufferSize - 1), keepInitialText);
  return 1;
}

int CKeyInput::CGetStringGetKey(int* code, int* isCharacter) {
  if (!code || !isCharacter) {
    OutPrint(display_, "ERROR (CGetStringGetKey): Missing parameter(s)", 1);
    return 0;
  }
  if (!WaitArrival()) {
    *code = 0;
    *isCharacter = 0;
    return 2;
  }
  *code = code_;
  *isCharacter = isCharacter_;
  return 1;
}

int CKeyInput::CGetStringProcessKey(char* buffer, std::size_t bufferSize, int* length, int code,
                                    int isCharacter) {
  if (!buffer || !length || bufferSize == 0) {
    OutPrint(display_, "ERROR (CGetStringProcessKey): Missing parameter(s)", 1);
    return 0;
  }
  if (code == plat::kVkReturn) return 2;
  int capacity = static_cast<int>(bufferSize - 1);
  // EditLine writes at buffer[*length], so the caller's length is brought into range first: with a
  // bufferSize of 8, a length of 9 becomes 7.
  if (*length < 0) *length = 0;
  if (*length > capacity) *length = capacity;
  EditLine(buffer, capacity, length, code, isCharacter);
  return 1;
}

int CKeyInput::CGetStringEnd(char* buffer, std::size_t bufferSize, int length) {
  if (!buffer || bufferSize == 0) {
    OutPrint(display_, "ERROR (CGetStringEnd): Missing parameter(s)", 1);
    return 0;
  }
  int capacity = static_cast<int>(bufferSize - 1);
  if (length < 0) length = 0;
  if (length > capacity) length = capacity;
  buffer[length] = '\0';
  // Needed after a quit as well, since CGetStringGetKey returns 2 without leaving line mode.
  waitMode_ = kWaitNone;
  return 1;
}

}  // namespace orvel

// CKeyInput: turns the window's keyboard messages into single keys
// (virtual-key codes) and typed lines with echo and simple editing on the
// text display it is bound to. It sees every message before the UI mode
// does; while a key or a line is awaited it consumes the keyboard messages.
// Waits pump window messages (PumpMessage) so the window stays alive.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orvel {

class CTextDisplay;

class CKeyInput {
 public:
  // The display is borrowed; it is used for echo and scrolling.
  explicit CKeyInput(CTextDisplay* display);

  void SetDisplay(CTextDisplay* display);
  CTextDisplay* GetDisplay() const { return display_; }

  // 1 when the message is consumed, 0 when it may go on to the UI mode.
  int HandleMessage(std::uint32_t message, std::uint64_t wParam);

  // The virtual-key code of the next key; 0 when the application is quitting.
  int WaitKey();
  // Reads a typed line into buffer, which must hold maximum + 1 characters.
  // With keepInitialText the text already in the buffer is shown and edited
  // on. A line that reaches maximum ends at once without Enter. A quit ends
  // the line with what was typed so far. Returns 1.
  int ReadLine(char* buffer, int maximum, int keepInitialText);

  // A key wait that does not block: the caller dispatches messages and polls.
  void StartKeyWait();
  // 1 with the code when a key has arrived since StartKeyWait, else 0.
  int PollKey(int* code);
  // Ends a wait that StartKeyWait began and no key ended.
  void StopKeyWait();

  int IsCtrlDown() const { return controlHeld_; }
  int IsShiftDown() const { return shiftHeld_; }

  // Record an arrival (virtual-key code or character).
  void KeyArrived(int code);
  void CharArrived(int character);

  // The step-wise line editor, for callers that inspect each key. Each is
  // given the buffer's size and never writes past it (size - 1 characters at
  // most), whatever length limit the caller applies.
  // 1, or 0 (with an error line) on a missing argument.
  int CGetStringInit(char* buffer, std::size_t bufferSize, int* length, int keepInitialText);
  // Waits for one arrival: 1 with the code and whether it came as a
  // character, 2 when quitting, 0 on a missing argument.
  int CGetStringGetKey(int* code, int* isCharacter);
  // Backspace, Escape and printable characters edit the line: 1; Enter: 2
  // with the length unchanged; 0 on a missing argument.
  int CGetStringProcessKey(char* buffer, std::size_t bufferSize, int* length, int code,
                           int isCharacter);
  // Terminates the line at the length and ends the wait: 1, or 0.
  int CGetStringEnd(char* buffer, std::size_t bufferSize, int length);

  // Wait modes.
  enum : unsigned char { kWaitNone = 0, kWaitKey = 1, kWaitLine = 2 };
  unsigned char GetWaitMode() const { return waitMode_; }

 private:
  // Pumps messages until something arrives; false when quitting first.
  bool WaitArrival();
  // Applies an editing key to a line of at most capacity characters.
  void EditLine(char* buffer, int capacity, int* length, int code, int isCharacter);
  int StartLine(char* buffer, int capacity, int keepInitialText);

  CTextDisplay* display_;
  unsigned char controlHeld_ = 0;
  unsigned char shiftHeld_ = 0;
  unsigned char waitMode_ = kWaitNone;
  unsigned char expectsCharacter_ = 0;
  unsigned char arrived_ = 0;
  unsigned char polling_ = 0;
  std::int32_t code_ = 0;
  unsigned char isCharacter_ = 0;
};

}  // namespace orvel

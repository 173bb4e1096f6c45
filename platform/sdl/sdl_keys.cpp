// SDL keys to the virtual-key codes the engine reads.
#include "platform/sdl/sdl_include.h"

#include "platform/key_script_parse.h"
#include "platform/narrowing.h"

namespace orvel::plat::sdl {

// Maps SDL keys to Windows-style virtual-key codes and supplies the characters they type.
// VirtualKeyOf tries the keycode first, then the keypad digits, and last the scancode, so the
// first match wins and 0 means no code. Its result is the vk that NeedsTypedChar and FallbackChar
// take. Nothing is remembered between calls: Num Lock and Shift are read from the modifiers of the
// key event itself.
std::uint32_t VirtualKeyOf(const SDL_Keysym& key) {
  SDL_Keycode sym = key.sym;
  // SDL's letter keycodes are lowercase even under Shift, while the virtual-key codes are the
  // capitals: SDLK_c gives 'A' + 2, which is 'C'.
  if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<std::uint32_t>('A' + (sym - SDLK_a));
  if (sym >= SDLK_0 && sym <= SDLK_9) return static_cast<std::uint32_t>('0' + (sym - SDLK_0));
  if (sym >= SDLK_F1 && sym <= SDLK_F12) return kVkF1 + static_cast<std::uint32_t>(sym - SDLK_F1);
  switch (sym) {
    case SDLK_BACKSPACE: return kVkBack;
    case SDLK_TAB: return kVkTab;
    case SDLK_RETURN: case SDLK_KP_ENTER: return kVkReturn;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return kVkShift;
    case SDLK_LCTRL: case SDLK_RCTRL: return kVkControl;
    case SDLK_LALT: case SDLK_RALT: return kVkMenu;
    case SDLK_PAUSE: return kVkPause;
    case SDLK_CAPSLOCK: return kVkCapital;
    case SDLK_ESCAPE: return kVkEscape;
    case SDLK_SPACE: return kVkSpace;
    case SDLK_PAGEUP: return kVkPrior;
    case SDLK_PAGEDOWN: return kVkNext;
    case SDLK_END: return kVkEnd;
    case SDLK_HOME: return kVkHome;
    case SDLK_LEFT: return kVkLeft;
    case SDLK_UP: return kVkUp;
    case SDLK_RIGHT: return kVkRight;
    case SDLK_DOWN: return kVkDown;
    case SDLK_INSERT: return kVkInsert;
    case SDLK_DELETE: return kVkDelete;
    case SDLK_KP_MULTIPLY: return kVkMultiply;
    case SDLK_KP_PLUS: return kVkAdd;
    case SDLK_KP_MINUS: return kVkSubtract;
    // Without Num Lock this key deletes, in step with the keypad digits below, which then move.
    case SDLK_KP_PERIOD: return (key.mod & KMOD_NUM) ? kVkDecimal : kVkDelete;
    case SDLK_KP_DIVIDE: return kVkDivide;
    default: break;
  }
  if ((sym >= SDLK_KP_1 && sym <= SDLK_KP_9) || sym == SDLK_KP_0) {
    // SDL numbers the keypad 1 to 9 and then 0, so 0 needs its own case. Keypad 7 gives 1 + 6 = 7,
    // and kMoves[7] is Home.
    int digit = sym == SDLK_KP_0 ? 0 : 1 + (sym - SDLK_KP_1);
    if (key.mod & KMOD_NUM) return kVkNumpad0 + static_cast<std::uint32_t>(digit);
    // Without Num Lock the keypad moves, as the classic codes have it.
    static const std::uint32_t kMoves[10] = {kVkInsert, kVkEnd,   kVkDown, kVkNext, kVkLeft,
                                             12 /* clear */, kVkRight, kVkHome, kVkUp, kVkPrior};
    return kMoves[digit];
  }
  // Punctuation keys go by their place on the keyboard, as the classic
  // codes do; the typed character travels separately.
  switch (key.scancode) {
    case SDL_SCANCODE_SEMICOLON: return 0xBA;
    case SDL_SCANCODE_EQUALS: return 0xBB;
    case SDL_SCANCODE_COMMA: return 0xBC;
    case SDL_SCANCODE_MINUS: return 0xBD;
    case SDL_SCANCODE_PERIOD: return 0xBE;
    case SDL_SCANCODE_SLASH: return 0xBF;
    case SDL_SCANCODE_GRAVE: return 0xC0;
    case SDL_SCANCODE_LEFTBRACKET: return 0xDB;
    case SDL_SCANCODE_BACKSLASH: return 0xDC;
    case SDL_SCANCODE_RIGHTBRACKET: return 0xDD;
    case SDL_SCANCODE_APOSTROPHE: return 0xDE;
    case SDL_SCANCODE_NONUSBACKSLASH: return 0xE2;
    default: return 0;
  }
}

bool NeedsTypedChar(std::uint32_t vk) {
  // The first range is the keypad's digits and operators; 0xBA is the lowest punctuation code
  // VirtualKeyOf returns.
  return (vk >= kVkNumpad0 && vk <= kVkDivide) || vk >= 0xBA;
}

char FallbackChar(const SDL_Keysym& key, std::uint32_t vk) {
  bool shift = (key.mod & KMOD_SHIFT) != 0;
  if (vk >= kVkNumpad0 && vk <= kVkNumpad0 + 9) return AsChar('0' + (vk - kVkNumpad0));
  switch (vk) {
    case kVkMultiply: return '*';
    case kVkAdd: return '+';
    case kVkSubtract: return '-';
    case kVkDecimal: return '.';
    case kVkDivide: return '/';
    // Shift counts only here: the keypad characters above are the same with or without it.
    default: return PunctuationChar(vk, shift);
  }
}

}  // namespace orvel::plat::sdl

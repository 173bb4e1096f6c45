// Flags, light, wind and images: the quest state in the player's flag list
// and the script flag, the player's light and the map's darkness, the wind,
// and a full-window picture.
#include <cstdio>
#include <memory>
#include <new>

#include "graphics/b_array.h"
#include "framework/b_list.h"
#include "framework/number_utils.h"
#include "framework/text_facade.h"
#include "script/cmd_table.h"
#include "script/script_commands.h"
#include "script/script_engine.h"
#include "script/script_line.h"
#include "world/game.h"
#include "world/map_game_data.h"
#include "world/pc.h"

namespace orvel {
namespace {

// The flag list belongs to the player, so without a player this is null, and GetFlag and
// SetFlagValue then report failure in place of reading or writing.
CBList* Flags(CGame& game) { return game.pc ? game.pc->flags.get() : nullptr; }

bool GetFlag(CGame& game, int flag, std::uint8_t* out) {
  CBList* flags = Flags(game);
  return flags && flags->Get(flag, out);
}

bool SetFlagValue(CGame& game, int flag, std::uint8_t value) {
  CBList* flags = Flags(game);
  return flags && flags->Set(flag, value);
}

// A flag number, or the word "SFLAG" for the script flag.
bool GetFlagOrSFlag(CGame& game, const char* arg, std::uint8_t* out) {
  if (IsWord(arg, "SFLAG")) {
    *out = game.sFlag;
    return true;
  }
  return GetFlag(game, ScriptShortWrapped(arg), out);
}

struct FlagBit {
  std::int16_t flag = 0;
  std::uint8_t mask = 0;
  std::uint8_t value = 0;
};

// The flag and bit of SetBFlag and CheckBFlag: the bit is checked before the
// flag is read. False after the failure line.
bool ReadFlagBit(CGame& game, CScriptEngine& engine, const char* command, const CScriptLine& line, FlagBit* out) {
  out->flag = ScriptShortWrapped(line.GetArg(0));
  const std::int16_t bit = ScriptShortWrapped(line.GetArg(1));
  if (bit < 1 || bit > 8) {
    // The failure line is written here under the caller's command name, so the callers only have
    // to return 0.
    ScriptFail(engine, "SCRIPT ERROR (%s): Bit %d out of range", command, bit);
    return false;
  }
  // Bit 1 gives mask 1, bit 3 gives 4 and bit 8 gives 128. The range check above keeps the shift
  // count from going negative and the mask within a byte.
  out->mask = CheckedCast<std::uint8_t>(1 << (bit - 1));  // bits 1 to 8
  if (!GetFlag(game, out->flag, &out->value)) {
    ScriptFail(engine, "SCRIPT ERROR (%s): Could not get value of flag %d", command, out->flag);
    return false;
  }
  return true;
}

std::uint8_t MapDark(const CGame& game) { return game.mapGameData ? game.mapGameData->dark : 0; }

// N, E, S, W by their first letter; anything else as a number.
int DirectionWord(const char* arg) {
  // The numbers are those of game.facing as CheckVis compares them. Only the first letter counts,
  // so "N" and "NORTH" both give 0.
  switch (arg ? arg[0] : 0) {
    case 'N': return 0;
    case 'E': return 1;
    case 'S': return 2;
    case 'W': return 3;
    default: return ScriptNumber(arg);
  }
}

}  // namespace

// Without a value the flag becomes 1. A leading sign makes the argument a change to the current
// value, so "-5" subtracts 5 and does not store a negative number.
int CmdSetFlag(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 1) return ArgUnderrun(engine, "SetFlag");
  const std::int16_t flag = ScriptShortWrapped(line.GetArg(0));
  std::uint8_t value = 1;
  if (line.GetArgCount() >= 2) {
    const char* arg = line.GetArg(1);
    if (arg[0] == '+' || arg[0] == '-') {
      std::uint8_t current = 0;
      if (!GetFlag(game, flag, &current))
        return ScriptFail(engine, "SCRIPT ERROR (SetFlag): Could not get value of flag %d", flag);
      const std::int64_t change = ScriptNumber(arg + 1);
      // The result is held, not wrapped: 250 with "+10" gives 260 and is stored as 255, and 3 with
      // "-5" gives -2 and is stored as 0. The 64 bits keep a large change from overflowing before
      // the limits are applied.
      std::int64_t next = arg[0] == '+' ? current + change : current - change;
      if (next > 255) next = 255;
      if (next < 0) next = 0;
      value = CheckedCast<std::uint8_t>(next);  // held within 0 and 255 above
    } else {
      value = ScriptByteWrapped(arg);
    }
  }
  if (!SetFlagValue(game, flag, value))
    return ScriptFail(engine, "SCRIPT ERROR (SetFlag): Could not set new value for flag %d", flag);
  return 1;
}

int CmdSetSFlag(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 1) return ArgUnderrun(engine, "SetSFlag");
  game.sFlag = ScriptByteWrapped(line.GetArg(0));
  return 1;
}

int CmdCheckFlag(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 3) return ArgUnderrun(engine, "CheckFlag");
  const std::int16_t flag = ScriptShortWrapped(line.GetArg(0));
  std::uint8_t value = 0;
  if (!GetFlag(game, flag, &value))
    return ScriptFail(engine, "SCRIPT ERROR (CheckFlag): Could not get value of flag %d", flag);
  // The argument is cut to a byte just as SetFlag cuts a plain value, so a check for 300 matches a
  // flag that was set with 300.
  if (value != ScriptByteWrapped(line.GetArg(1))) return 1;
  return JumpTextTag(engine, "CheckFlag", line.GetArg(2));
}

int CmdCCheckFlag(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  const std::int16_t n = line.GetArgCount();
  if (n < 3) return ArgUnderrun(engine, "CCheckFlag");
  // Three arguments mean flag, value and tag, with "==" implied. From four on, the condition
  // stands second and moves the value and the tag one place to the right.
  const char* condition = n >= 4 ? line.GetArg(1) : "==";
  const char* range = line.GetArg(n >= 4 ? 2 : 1);
  const char* tag = line.GetArg(n >= 4 ? 3 : 2);
  std::uint8_t v = 0;
  if (!GetFlagOrSFlag(game, line.GetArg(0), &v))
    return ScriptFail(engine, "SCRIPT ERROR (CCheckFlag): Could not get value");
  int low = 0, high = 0;
  ScriptIdRange(range, &low, &high);
  // For a range of 5 to 10, "==" takes in both ends, "!=" jumps for 4 or 11, ">" needs 11 or more
  // and "<" needs 4 or less.
  bool jump = false;
  if (IsWord(condition, "==")) {
    jump = v >= low && v <= high;
  } else if (IsWord(condition, "!=")) {
    jump = v < low || v > high;
  } else if (IsWord(condition, ">")) {
    jump = v > high;
  } else if (IsWord(condition, "<")) {
    jump = v < low;
  } else if (IsWord(condition, ">=")) {
    jump = v >= high;
  } else if (IsWord(condition, "<=")) {
    jump = v <= low;
  } else {
    return ScriptFail(engine, "SCRIPT ERROR (CCheckFlag): Unknown condition: %s", condition);
  }
  return jump ? JumpTextTag(engine, "CCheckFlag", tag) : 1;
}

int CmdCheckFlagSwitch(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  const std::int16_t n = line.GetArgCount();
  if (n < 3) return ArgUnderrun(engine, "CheckFlagSwitch");
  std::uint8_t v = 0;
  if (!GetFlagOrSFlag(game, line.GetArg(0), &v))
    return ScriptFail(engine, "SCRIPT ERROR (CheckFlagSwitch): Could not get value");
  // After the flag come pairs of value and tag, and the first match wins: "7 1 100 2 200" with
  // flag 7 at 2 jumps to tag 200. With no match the script goes on.
  for (std::int16_t i = 1; i < n; i += 2) {
    if (ScriptByteWrapped(line.GetArg(i)) != v) continue;
    if (i + 1 >= n) return ArgUnderrun(engine, "CheckFlagSwitch");
    return JumpTextTag(engine, "CheckFlagSwitch", line.GetArg(CheckedCast<std::int16_t>(i + 1)));
  }
  return 1;
}

int CmdSetBFlag(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 2) return ArgUnderrun(engine, "SetBFlag");
  FlagBit fb;
  if (!ReadFlagBit(game, engine, "SetBFlag", line, &fb)) return 0;
  const std::int16_t flag = fb.flag;
  std::uint8_t value = fb.value;
  const std::uint8_t mask = fb.mask;
  const char* arg = line.GetArgCount() >= 3 ? line.GetArg(2) : nullptr;
  // "!" flips the bit, a missing value or a number other than 0 sets it, and 0 clears it. With bit
  // 3 (mask 4) and a flag of 5, flipping and clearing both give 1, and setting leaves 5.
  if (arg && arg[0] == '!') {
    value ^= mask;
  } else if (!arg || ScriptNumber(arg) != 0) {
    value |= mask;
  } else {
    value &= WrapCast<std::uint8_t>(~mask);  // the flag byte's mask
  }
  if (!SetFlagValue(game, flag, value))
    return ScriptFail(engine, "SCRIPT ERROR (SetBFlag): Could not set new value for flag %d", flag);
  return 1;
}

int CmdCheckBFlag(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 4) return ArgUnderrun(engine, "CheckBFlag");
  FlagBit fb;
  if (!ReadFlagBit(game, engine, "CheckBFlag", line, &fb)) return 0;
  // The bit is brought down to 0 or 1 first, so a script tests for 1 whatever the bit's place; a
  // test for 2 never matches.
  const std::uint8_t set = (fb.value & fb.mask) ? 1 : 0;
  if (set != ScriptByteWrapped(line.GetArg(2))) return 1;
  return JumpTextTag(engine, "CheckBFlag", line.GetArg(3));
}

int CmdSetLightSource(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 1) return ArgUnderrun(engine, "SetLightSource");
  // Held at 32767 as Ignite holds a great light: 40000 lights, never darkens.
  const std::int16_t points = ScriptShortHeld(line.GetArg(0));
  const std::uint8_t mapDark = MapDark(game);
  // Deep darkness needs light power, not points.
  if (points == game.lightPoints || (points > 0 && mapDark > 1)) {
    // Both cases leave the light as it is and still return 1; kStateInc in engine.state is what
    // tells them from a change.
    engine.state = kStateInc;
    return 1;
  }
  // This test reads the old light points, so it must come before they are replaced. The display is
  // lit only on the change from no light to some light, on a map whose darkness is 1.
  if (points > 0 && mapDark == 1 && game.lightPoints < 1) {
    game.SetDisplayDark(0);
    game.needRedraw = 1;
  }
  game.lightPoints = points;
  game.lightTimer = 0;
  game.lightPower = 0;
  return 1;
}

int CmdSetDarkness(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 1) return ArgUnderrun(engine, "SetDarkness");
  const char* word = line.GetArg(0);
  CMapGameData* data = game.mapGameData.get();
  if (IsWord(word, "DARK")) {
    // Only a lit map changes, so a deeper darkness such as 2 is not reduced to 1. While the player
    // has light points the map turns dark but the display is left as it is.
    if (data && data->dark == 0) {
      data->dark = 1;
      if (game.lightPoints < 1) {
        game.SetDisplayDark(1);
        game.needRedraw = 1;
      }
    }
  } else if (IsWord(word, "LIGHT")) {
    // LIGHT clears each level of darkness, and the display is lit without a look at the light
    // points. Without map data neither word changes a thing, yet the command succeeds.
    if (data && data->dark != 0) {
      data->dark = 0;
      game.SetDisplayDark(0);
      game.needRedraw = 1;
    }
  } else {
    return ScriptFail(engine, "SCRIPT ERROR (SetDarkness): Invalid type \"%s\"", word);
  }
  return 1;
}

int CmdCheckDarkness(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 1) return ArgUnderrun(engine, "CheckDarkness");
  bool reverse = false;
  for (ScriptOptions opt(line, 1); opt.Next();) {
    if (!opt.Is("-NOT")) return InvalidOption(engine, "CheckDarkness", opt.Word());
    reverse = true;
  }
  // The map's own darkness is tested here, not the game.dark that CheckVis reads, so the player's
  // light points do not alter the answer.
  const bool dark = MapDark(game) != 0;
  return dark != reverse ? JumpTag(engine, "CheckDarkness", ScriptWord(line.GetArg(0))) : 1;
}

int CmdCheckVis(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 1) return ArgUnderrun(engine, "CheckVis");
  // The conditions are joined by "and": each can only turn the result false. -NOT works on the
  // joined result after the loop, wherever it stands, so "-NOT -DARK -POS 3 4" jumps unless it is
  // dark and the player stands at 3, 4.
  bool result = true;
  bool reverse = false;
  for (ScriptOptions opt(line, 1); opt.Next();) {
    if (opt.Is("-NOT")) {
      reverse = true;
    } else if (opt.Is("-NODARK")) {
      if (game.dark) result = false;
    } else if (opt.Is("-DARK")) {
      if (!game.dark) result = false;
    } else if (opt.Is("-POS")) {
      if (!opt.Take(2)) return ArgUnderrun(engine, "CheckVis", "-POS");
      if (game.pcX != ScriptNumber(opt.Value(0)) || game.pcY != ScriptNumber(opt.Value(1))) result = false;
    } else if (opt.Is("-DIR")) {
      const int count = opt.TakeUntilOption();
      if (count < 1) return ArgUnderrun(engine, "CheckVis", "-DIR");
      bool faced = false;
      for (int j = 0; j < count; ++j)
        if (DirectionWord(opt.Value(j)) == game.facing) faced = true;
      if (!faced) result = false;
    } else if (opt.Is("-DIRPOS")) {
      if (!opt.Take(2)) return ArgUnderrun(engine, "CheckVis", "-DIRPOS");
      const std::int32_t x = ScriptNumber(opt.Value(0));
      const std::int32_t y = ScriptNumber(opt.Value(1));
      // The direction from the player to the cell is worked out, with a difference in y deciding
      // before x does: from 5, 5 the cell 8, 4 asks for north (0), not east. On the player's own
      // cell it stays -1 and every facing passes.
      int dir = -1;
      if (y < game.pcY) {
        dir = 0;
      } else if (y > game.pcY) {
        dir = 2;
      } else if (x > game.pcX) {
        dir = 1;
      } else if (x < game.pcX) {
        dir = 3;
      }
      if (dir >= 0 && dir != game.facing) result = false;
    } else {
      return InvalidOption(engine, "CheckVis", opt.Word());
    }
  }
  if (reverse) result = !result;
  return result ? JumpTag(engine, "CheckVis", ScriptWord(line.GetArg(0))) : 1;
}

int CmdSetWind(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 1) return ArgUnderrun(engine, "SetWind");
  // The switch is tested before the word, so even an unknown direction succeeds while the wind is
  // off.
  if (!game.windEnabled) {
    DbgLog("DBG (SetWind): Skipping command (wind off)");
    return 1;
  }
  static const char* const kWinds[] = {"N", "E", "S", "W", "CALM"};
  const char* word = line.GetArg(0);
  CMapGameData* data = game.mapGameData.get();
  bool known = false;
  for (int i = 0; i < 5; ++i) {
    if (IsWord(word, kWinds[i])) {
      // N to CALM become 1 to 5, which leaves 0 for NONE. CALM is thus a wind state of its own and
      // not the same as no wind.
      game.windNow = CheckedCast<std::uint8_t>(i + 1);
      known = true;
    }
  }
  if (IsWord(word, "NONE")) {
    // NONE keeps the running wind in the map data and MAP brings it back: with E (2) running, NONE
    // stores 2 and sets 0, and MAP sets 2 again. A second NONE finds 0 and leaves the stored 2
    // alone.
    if (game.windNow != 0 && data) data->wind = game.windNow;
    game.windNow = 0;
    known = true;
  } else if (IsWord(word, "MAP")) {
    game.windNow = data ? data->wind : 0;
    known = true;
  }
  if (!known) return ScriptFail(engine, "SCRIPT ERROR (SetWind): Invalid dir \"%s\"", word);
  game.DisplaySBStatus();
  return 1;
}

int CmdSetWindCount(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 1) return ArgUnderrun(engine, "SetWindCount");
  if (!game.windEnabled) {
    DbgLog("DBG (SetWindCount): Skipping command (wind off)");
    return 1;
  }
  game.windCountdown = ScriptByteWrapped(line.GetArg(0));
  return 1;
}

int CmdImage(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 1) return ArgUnderrun(engine, "Image");
  const char* word = line.GetArg(0);
  if (IsWord(word, "DONE")) {
    // The picture is closed while its object still exists. The object is dropped before the result
    // is looked at, so a failed close does not keep it.
    const int closed = game.CloseImage(game.scriptImage.get());
    game.scriptImage.reset();
    if (!closed) return ScriptFail(engine, "SCRIPT ERROR (Image/DONE): Set to normal display failed");
    return 1;
  }
  // One object serves successive pictures until DONE, so a second Image line reuses the one made
  // by the first.
  if (!game.scriptImage) {
    game.scriptImage.reset(new (std::nothrow) CBArray());
    if (!game.scriptImage) return ScriptFail(engine, "SCRIPT ERROR (Image): Set not create image object");
  }
  if (!game.ShowImageFile(word, game.scriptImage.get()))
    return ScriptFail(engine, "SCRIPT ERROR (Image): Could not display %s", word);
  return 1;
}

}  // namespace orvel

// Sounds and transient effects: a sound of the sound set, a flash on a cell
// or the player's cell, a tile's frames played over a cell, and tiles
// painted into the overhead display's screen map without changing the map.
#include "framework/text_facade.h"
#include "graphics/m_display.h"
#include "graphics/tile_marker.h"
#include "rules/game_utilities.h"
#include "script/cmd_table.h"
#include "script/script_engine.h"
#include "script/script_line.h"
#include "world/game.h"

namespace orvel {
namespace {

// A sound id, or an event word where the number reads as 0.
int SoundArg(const char* arg) {
  // The value is tested before it is narrowed to 16 bits: 65537 is not 0, so it gives sound 1 and
  // is not tried as an event word.
  const std::int32_t id = ScriptNumber(arg);
  return id != 0 ? static_cast<std::uint16_t>(id) : ParseSoundEventType(arg);
}

// One option word of the Sound command, the mode number it hands to PlaySoundFX and the advice
// logged when a script uses it.
struct SoundMode {
  const char* option;
  int mode;
  const char* warning;  // a debug line, or none
};

constexpr SoundMode kSoundModes[] = {
    {"-SYNC", 1, nullptr},
    {"-ASYNC", 2, "WARNING (Script, Sound -ASYNC): Do NOT use any subsequent control calls for ASYNC mode (-WAIT, etc.)"},
    {"-CONTINUAL", 3, nullptr},
    {"-STOP", 4, "WARNING (Script, Sound -STOP): This command should only be used to stop a -CONTINUAL sound"},
    {"-USYNC", 5,
     "WARNING (Script, Sound -USYNC): The command must be used again with the -WAIT option to complete USYNC mode"},
    {"-WAIT", 7, "WARNING (Script, Sound -WAIT): This command should only be used to resolve a -USYNC sound"},
};

}  // namespace

int CmdSound(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  const int n = line.GetArgCount();
  if (n < 1) return ArgUnderrun(engine, "Sound");
  // Mode 0 goes to PlaySoundFX when the line names only a sound; the modes in kSoundModes start at
  // 1, so the two cases stay apart.
  int mode = 0;
  if (n > 1) {
    const char* option = line.GetArg(1);
    const SoundMode* found = nullptr;
    for (const SoundMode& m : kSoundModes)
      if (IsWord(option, m.option)) found = &m;
    // An unknown option ends the command here, before a sound is started.
    if (!found) return InvalidOption(engine, "Sound", option);
    mode = found->mode;
    if (found->warning) DbgLog("%s", found->warning);
  }
  // Whatever the play gives, the script goes on.
  game.PlaySoundFX(SoundArg(line.GetArg(0)), mode);
  return 1;
}

// The line holds the kind, then an optional sound, then either -TARGET or a cell. DoFX takes a
// cell and DoPCFX takes none, and the argument checks choose between the two.
int CmdFX(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  const int n = line.GetArgCount();
  if (n < 1) return ArgUnderrun(engine, "FX");
  const int kind = ScriptNumber(line.GetArg(0));
  const int sound = n > 1 ? SoundArg(line.GetArg(1)) : 0;
  int done = 0;
  if (n > 2 && IsWord(line.GetArg(2), "-TARGET")) {
    done = game.DoFX(kind, sound, game.scriptObjX, game.scriptObjY);
  } else {
    // A missing x becomes -1, and a negative x selects the player's cell, so "FX 2 5" and "FX 2 5
    // -1" both reach DoPCFX. A lone x is paired with y 0.
    const int x = n > 2 ? ScriptShortWrapped(line.GetArg(2)) : -1;
    const int y = n > 3 ? ScriptShortWrapped(line.GetArg(3)) : 0;
    done = x < 0 ? game.DoPCFX(kind, sound) : game.DoFX(kind, sound, x, y);
  }
  return done ? 1 : ScriptFail(engine, "SCRIPT ERROR (FX): Failed");
}

int CmdTileFX(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 2) return ArgUnderrun(engine, "TileFX");
  const std::uint16_t tile = ScriptWord(line.GetArg(0));
  const int passes = ScriptNumber(line.GetArg(1));
  // The player's cell is the default. -POS and -TARGET overwrite both coordinates, so the last of
  // them on the line counts.
  int x = game.pcX, y = game.pcY, sound = 0;
  CTileFXOptions options;
  // Set by -DELAY and -COLOR alone. Without either, TileOLFX gets a null pointer in place of a
  // block of defaults.
  bool withOptions = false;
  for (ScriptOptions opt(line, 2); opt.Next();) {
    if (opt.Is("-SOUND")) {
      if (!opt.Take(1)) return ArgUnderrun(engine, "TileFX", "-SOUND");
      sound = ScriptWord(opt.Value(0));
    } else if (opt.Is("-DELAY")) {
      if (!opt.Take(1)) return ArgUnderrun(engine, "TileFX", "-DELAY");
      options.delay = ScriptWord(opt.Value(0));
      withOptions = true;
    } else if (opt.Is("-COLOR")) {
      if (!opt.Take(3)) return ArgUnderrun(engine, "TileFX", "-COLOR");
      options.red = ScriptByteWrapped(opt.Value(0));
      options.green = ScriptByteWrapped(opt.Value(1));
      options.blue = ScriptByteWrapped(opt.Value(2));
      withOptions = true;
    } else if (opt.Is("-POS")) {
      if (!opt.Take(2)) return ArgUnderrun(engine, "TileFX", "-POS");
      // Cells 0 to 255: each value keeps its low byte.
      x = ScriptByteWrapped(opt.Value(0));
      y = ScriptByteWrapped(opt.Value(1));
    } else if (opt.Is("-TARGET")) {
      x = game.scriptObjX;
      y = game.scriptObjY;
    } else {
      return InvalidOption(engine, "TileFX", opt.Word());
    }
  }
  if (!game.TileOLFX(x, y, tile, passes, sound, withOptions ? &options : nullptr))
    return ScriptFail(engine, "SCRIPT ERROR (TileFX): Failed");
  return 1;
}

// Words are read from left to right with one current tile: "5 -PC 7 -SPOS 1 0" puts tile 5 on the
// player and tile 7 at offset 1, 0. A placement before the first tile number uses tile 0, and
// placements made before an argument underrun stay in the screen map.
int CmdDrawTiles(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  const int n = line.GetArgCount();
  if (n < 1) return ArgUnderrun(engine, "DrawTiles");
  CMDisplay* display = game.ohDisplay;
  std::uint16_t tile = 0;
  bool redraw = true;
  // A placement off the screen changes nothing and is no error.
  auto at = [&](int x, int y) {
    if (display) display->SetScreenTile(x, y, tile);
  };
  auto near = [&](int dx, int dy) {
    if (display) display->SetScreenTileRel(dx, dy, tile);
  };
  for (int i = 0; i < n; ++i) {
    const char* word = line.GetArg(static_cast<std::int16_t>(i));
    if (IsWord(word, "-PC")) {
      if (game.fixedView) {
        at(game.pcX, game.pcY);
      } else {
        near(0, 0);
      }
    } else if (IsWord(word, "-MPOS") || IsWord(word, "-SPOS")) {
      if (i + 2 >= n) return ArgUnderrun(engine, "DrawTiles", word);
      const int a = ScriptShortWrapped(line.GetArg(static_cast<std::int16_t>(i + 1)));
      const int b = ScriptShortWrapped(line.GetArg(static_cast<std::int16_t>(i + 2)));
      if (word[1] == 'M') {
        at(a, b);
      } else {
        near(a, b);
      }
      // The two values are skipped together with their option. Otherwise the loop would read them
      // as new tile numbers.
      i += 2;
    } else if (IsWord(word, "-TARGET")) {
      at(game.scriptObjX, game.scriptObjY);
    } else if (IsWord(word, "-NOREDRAW")) {
      redraw = false;
    } else {
      tile = ScriptWord(word);
    }
  }
  // Without a display the placements above do nothing, and the failure shows only here; with
  // -NOREDRAW the line succeeds even then.
  if (redraw && !(display && display->Refresh())) return ScriptFail(engine, "SCRIPT ERROR (DrawTiles): Could not redraw");
  return 1;
}

}  // namespace orvel

// Frames, tiles and sounds: overhead frames and tiles and the sounds of the
// sound set made, edited and deleted by scripts. Making or replacing one is
// undone when the map is left unless the script asks for "-NOREV"; an edit
// is for good.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>

#include "framework/sound_set.h"
#include "framework/vpi_list.h"
#include "framework/wave_sound.h"
#include "graphics/b_array.h"
#include "graphics/b_array_set.h"
#include "graphics/m_display.h"
#include "graphics/tile.h"
#include "graphics/tile_set.h"
#include "script/cmd_set_changes.h"
#include "script/cmd_table.h"
#include "script/rev_record.h"
#include "script/script_engine.h"
#include "script/script_line.h"
#include "world/game.h"

namespace orvel {
namespace {

CBArraySet* FrameSet(CGame& game) { return game.ohDisplay ? game.ohDisplay->GetFrameSet() : nullptr; }

// A frame id word: "PC" is the player's display tile.
std::uint16_t FrameIdWord(const CGame& game, const char* word) {
  return IsWord(word, "PC") ? game.pcTile : ScriptWord(word);
}

// The slot of a tile id that holds a tile, or -1.
int TileSlot(const CTileSet& set, std::uint16_t id) {
  for (int p = 0; p < set.GetCapacity(); ++p)
    if (set.GetAt(p) && set.GetIDAt(p) == id) return p;
  return -1;
}

// Takes a sound out of every slot that names it and stops it, so that no
// alias is left on it and no play still reads its samples.
void ForgetSound(CVPIList& set, CWaveSound* sound) {
  for (int i = 0; i < set.GetCount(); ++i)
    if (set.GetAt(i) == sound) set.RemoveAt(i);
  sound->Stop();
}

// The options of CreateFrame and CreateSound; "-COPY" only where asked.
struct MakeOptions {
  std::uint16_t copyId = 0;
  const char* load = nullptr;
  bool replace = false;
  bool noRev = false;
};

bool ReadMakeOptions(const CGame& game, CScriptEngine& engine, const char* command, const CScriptLine& line,
                     bool withCopy, MakeOptions* out) {
  ScriptOptions options(line, 1);
  while (options.Next()) {
    if (withCopy && options.Is("-COPY")) {
      if (!options.Take(1)) return ArgUnderrun(engine, command, "-COPY"), false;
      out->copyId = FrameIdWord(game, options.Value(0));
    } else if (options.Is("-LOAD")) {
      if (!options.Take(1)) return ArgUnderrun(engine, command, "-LOAD"), false;
      out->load = options.Value(0);
    } else if (options.Is("-REPLACE")) {
      out->replace = true;
    } else if (options.Is("-NOREV")) {
      out->noRev = true;
    } else {
      return InvalidOption(engine, command, options.Word()), false;
    }
  }
  return true;
}

// A frame of the set viewed in place by an array; 1, or 0 after the failure
// line: "<what>: Could not find frame %d" when the id has no slot,
// "Could not get frame %d" when the slot holds no frame.
int WrapFrame(CScriptEngine& engine, CBArraySet& set, const char* what, std::uint16_t id, CBArray* out,
              int* slot = nullptr) {
  int index = 0;
  if (!set.FindPos(static_cast<std::int16_t>(id), &index))
    return ScriptFail(engine, "SCRIPT ERROR (%s): Could not find frame %d", what, id);
  if (!set.WrapAt(index, *out)) return ScriptFail(engine, "SCRIPT ERROR (%s): Could not get frame %d", what, id);
  if (slot) *slot = index;
  return 1;
}

// A pixel of a 32-bit frame: blue, green, red, 0.
struct Pixel {
  unsigned char bytes[4] = {0, 0, 0, 0};
};
Pixel PixelOf(const char* r, const char* g, const char* b) {
  Pixel p;
  p.bytes[0] = ScriptByteWrapped(b);
  p.bytes[1] = ScriptByteWrapped(g);
  p.bytes[2] = ScriptByteWrapped(r);
  return p;
}

// A row counted from the top of the picture, as the stored row.
int StoredRow(const CBArray& frame, int y) { return frame.Height() - 1 - y; }

// "F" turns the picture round, "H" mirrors it top to bottom, "L" and "R"
// turn it a quarter, "V" mirrors it left to right; other words are a type.
int MirrorType(const char* word) {
  switch (word[0]) {
    case 'F': return 6;
    case 'H': return 4;
    case 'L': return 5;
    case 'R': return 3;
    case 'V': return 2;
    default: return ScriptNumber(word);
  }
}

// Copies the rectangle between (sx1, sy1) and (sx2, sy2) of source (rows
// from the top, corners in any order) with its top-left corner at (dx, dy)
// of target. Only the cells that lie inside both frames are copied, each to
// its own place, whichever side the rectangle leaves a frame by.
int CopySection(CBArray& target, const CBArray& source, int dx, int dy, int sx1, int sy1, int sx2, int sy2) {
  const std::int64_t lx = std::min(sx1, sx2), ly = std::min(sy1, sy2);
  std::int64_t x1 = std::max<std::int64_t>(lx, 0), x2 = std::min<std::int64_t>(std::max(sx1, sx2), source.Width() - 1);
  std::int64_t y1 = std::max<std::int64_t>(ly, 0), y2 = std::min<std::int64_t>(std::max(sy1, sy2), source.Height() - 1);
  // A source cell x lands on dx + x - lx.
  x1 = std::max<std::int64_t>(x1, lx - dx);
  x2 = std::min<std::int64_t>(x2, target.Width() - 1 - dx + lx);
  y1 = std::max<std::int64_t>(y1, ly - dy);
  y2 = std::min<std::int64_t>(y2, target.Height() - 1 - dy + ly);
  if (x1 > x2 || y1 > y2) return 1;  // nothing of it falls inside both
  // Stored rows run upwards: the rectangle's bottom row is its lowest stored row.
  const auto tx = static_cast<int>(dx + x1 - lx);
  const auto tyBottom = static_cast<int>(target.Height() - 1 - (dy + y2 - ly));
  return target.CopyRect(source, tx, tyBottom, static_cast<int>(x1), static_cast<int>(source.Height() - 1 - y2),
                         static_cast<int>(x2), static_cast<int>(source.Height() - 1 - y1));
}

}  // namespace

int CmdCreateFrame(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  constexpr const char* kCmd = "CreateFrame";
  if (line.GetArgCount() < 1) return ArgUnderrun(engine, kCmd);
  const std::uint16_t id = ScriptWord(line.GetArg(0));
  const auto sid = static_cast<std::int16_t>(id);
  MakeOptions made;
  if (!ReadMakeOptions(game, engine, kCmd, line, true, &made)) return 0;
  const std::uint16_t copyId = made.copyId;
  const char* load = made.load;
  bool replace = made.replace;
  const bool noRev = made.noRev;
  CBArraySet* set = FrameSet(game);
  if (!set) return ScriptFail(engine, "SCRIPT ERROR (CreateFrame): Could not get frameset");
  int width = 0, height = 0, bytes = 0;
  set->GetFrameSize(&width, &height, &bytes);
  CBArray frame;
  if (!frame.Init(width, height, bytes)) return ScriptFail(engine, "SCRIPT ERROR (CreateFrame): Could not init frame");
  if (copyId != 0) {
    const unsigned char* source = set->Get(static_cast<std::int16_t>(copyId));
    if (!source) return ScriptFail(engine, "SCRIPT ERROR (CreateFrame): Could not get copy frame %d", copyId);
    if (!frame.SetData(source)) return ScriptFail(engine, "SCRIPT ERROR (CreateFrame): Could not copy frame %d", copyId);
  } else if (load) {
    CBArray file;
    if (!LoadDataSetArray(game, load, &file)) return ScriptFail(engine, "SCRIPT ERROR (CreateFrame): Could not load %s", load);
    if (file.Width() != width || file.Height() != height || file.CellBytes() != bytes)
      return ScriptFail(engine, "SCRIPT ERROR (CreateFrame): Load dims %d %d %d do not match %d %d %d", file.Height(),
                        file.Width(), file.CellBytes(), height, width, bytes);
    if (!frame.SetData(file.GetBuffer())) return ScriptFail(engine, "SCRIPT ERROR (CreateFrame): Could not load %s", load);
  }
  // A second frame under an id in use would be hidden behind the first, and
  // its undo would free the first: an id in use is replaced.
  int index = 0;
  if (set->FindPos(sid, &index) && set->GetAt(index)) replace = true;
  if (replace) {
    if (!set->FindPos(sid, &index))
      return ScriptFail(engine, "SCRIPT ERROR (CreateFrame): Could not find replace frame %d", id);
    unsigned char* old = set->GetAt(index);
    if (!old) return ScriptFail(engine, "SCRIPT ERROR (CreateFrame): Could not get replace frame %d", id);
    if (!set->ClearAt(index, 0)) return ScriptFail(engine, "SCRIPT ERROR (CreateFrame): Could not remove replace frame %d", id);
    if (!set->AddAt(index, sid, frame)) {
      set->SetAt(index, sid, old);  // the old frame stays where it was
      return ScriptFail(engine, "SCRIPT ERROR (CreateFrame): Could not add frame %d to frameset", id);
    }
    return KeepReplaced(game, engine, kCmd, id, old, noRev, [](unsigned char* b) { delete[] b; });
  }
  if (!set->Add(sid, frame, 0))
    return ScriptFail(engine, "SCRIPT ERROR (CreateFrame): Could not add frame %d to frameset", id);
  return KeepCreated(game, engine, kCmd, kRevFrame, id, noRev);
}

int CmdDeleteFrame(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 1) return ArgUnderrun(engine, "DeleteFrame");
  const std::uint16_t id = ScriptWord(line.GetArg(0));
  CBArraySet* set = FrameSet(game);
  if (!set) return ScriptFail(engine, "SCRIPT ERROR (DeleteFrame): Could not get frameset");
  if (!set->Remove(static_cast<std::int16_t>(id), 1))
    return ScriptFail(engine, "SCRIPT ERROR (DeleteFrame): Could not delete ID %d", id);
  return 1;
}

int CmdEditFrame(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  constexpr const char* kCmd = "EditFrame";
  if (line.GetArgCount() < 1) return ArgUnderrun(engine, kCmd);
  const std::uint16_t id = ScriptWord(line.GetArg(0));
  CBArraySet* set = FrameSet(game);
  int width = 0, height = 0, bytes = 0;
  if (set) set->GetFrameSize(&width, &height, &bytes);
  // Colours are 32-bit pixels; a set of other cells cannot take them.
  if (!set || bytes != 4) return ScriptFail(engine, "SCRIPT ERROR (EditFrame): Could not get frameset");
  CBArray frame;
  int slot = 0;
  if (!WrapFrame(engine, *set, kCmd, id, &frame, &slot)) return 0;
  Pixel transparent, colour;
  ScriptOptions options(line, 1);
  while (options.Next()) {
    if (options.Is("-MIRROR")) {
      if (!options.Take(1)) return ArgUnderrun(engine, kCmd, "-MIRROR");
      if (!frame.Mirror(MirrorType(options.Value(0))))
        return ScriptFail(engine, "SCRIPT ERROR (EditFrame -MIRROR): Could not rescan for frame %d", id);
    } else if (options.Is("-COPYSEC")) {
      if (!options.Take(7)) return ArgUnderrun(engine, kCmd, "-COPYSEC");
      const std::uint16_t from = ScriptWord(options.Value(0));
      int v[6];
      for (int j = 0; j < 6; ++j) v[j] = ScriptShortWrapped(options.Value(j + 1));
      CBArray other;
      int otherSlot = 0;
      if (!WrapFrame(engine, *set, "EditFrame -COPYSEC", from, &other, &otherSlot)) return 0;
      // The frame itself as the source is copied from a snapshot.
      const CBArray& source = otherSlot == slot ? frame : other;
      if (!CopySection(frame, source, v[0], v[1], v[2], v[3], v[4], v[5]))
        return ScriptFail(engine, "SCRIPT ERROR (EditFrame -COPYSEC): Could not copy into frame %d", id);
    } else if (options.Is("-TCOLOR") || options.Is("-COLOR") || options.Is("-REPCOLOR")) {
      if (!options.Take(3)) return ArgUnderrun(engine, kCmd, options.Word());
      const Pixel p = PixelOf(options.Value(0), options.Value(1), options.Value(2));
      if (options.Is("-TCOLOR")) {
        transparent = p;
      } else if (options.Is("-COLOR")) {
        colour = p;
      } else if (!frame.ReplaceCell(p.bytes, colour.bytes)) {
        return ScriptFail(engine, "SCRIPT ERROR (EditFrame -REPCOLOR): Could not replace color %d %d %d for frame %d",
                          p.bytes[2], p.bytes[1], p.bytes[0], id);
      }
    } else if (options.Is("-TCOPY") || options.Is("-COPY")) {
      const char* what = options.Is("-TCOPY") ? "EditFrame -TCOPY" : "EditFrame -COPY";
      const bool overlay = options.Is("-TCOPY");
      if (!options.Take(1)) return ArgUnderrun(engine, kCmd, options.Word());
      const std::uint16_t from = overlay ? FrameIdWord(game, options.Value(0)) : ScriptWord(options.Value(0));
      const unsigned char* source = set->Get(static_cast<std::int16_t>(from));
      if (!source) return ScriptFail(engine, "SCRIPT ERROR (%s): Could not find frame %d", what, from);
      if (source == frame.GetBuffer()) continue;  // onto itself: nothing changes
      if (!(overlay ? frame.OverlayRaw(source, transparent.bytes) : frame.SetData(source)))
        return ScriptFail(engine, "SCRIPT ERROR (%s): Could not copy into frame %d", what, id);
    } else if (options.Is("-COPYCOLOR")) {
      if (!options.Take(3)) return ArgUnderrun(engine, kCmd, "-COPYCOLOR");
      const std::uint16_t from = ScriptWord(options.Value(0));
      const int x = ScriptShortWrapped(options.Value(1));
      CBArray other;
      if (!WrapFrame(engine, *set, "EditFrame -COPYCOLOR", from, &other)) return 0;
      const int y = StoredRow(other, ScriptShortWrapped(options.Value(2)));
      if (!other.GetCell(colour.bytes, x, y))
        return ScriptFail(engine, "SCRIPT ERROR (EditFrame -COPYCOLOR): Could not get pixel %d %d from frame %d", x, y,
                          from);
    } else if (options.Is("-PIXELS")) {
      const int count = options.TakeUntilOption();
      if (count == 0) return ArgUnderrun(engine, kCmd, "-PIXELS");
      for (int j = 0; j < count; j += 2) {
        if (j + 1 >= count) return ScriptFail(engine, "SCRIPT ERROR (EditFrame -PIXELS): Uneven number of args");
        const int x = ScriptShortWrapped(options.Value(j));
        const int y = StoredRow(frame, ScriptShortWrapped(options.Value(j + 1)));
        if (!frame.SetCell(colour.bytes, x, y))
          return ScriptFail(engine, "SCRIPT ERROR (EditFrame -PIXELS): Could not set pixel for frame %d at %d %d", id, x,
                            y);
      }
    } else if (options.Is("-LOAD")) {
      if (!options.Take(1)) return ArgUnderrun(engine, kCmd, "-LOAD");
      const char* name = options.Value(0);
      CBArray file;
      if (!LoadDataSetArray(game, name, &file))
        return ScriptFail(engine, "SCRIPT ERROR (EditFrame -LOAD): Could not load %s", name);
      if (file.Width() != width || file.Height() != height || file.CellBytes() != bytes)
        return ScriptFail(engine, "SCRIPT ERROR (EditFrame -LOAD): Dims %d %d %d do not match %d %d %d", file.Height(),
                          file.Width(), file.CellBytes(), height, width, bytes);
      frame.SetData(file.GetBuffer());
    } else {
      return InvalidOption(engine, kCmd, options.Word());
    }
  }
  return 1;
}

int CmdCreateTile(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  constexpr const char* kCmd = "CreateTile";
  if (line.GetArgCount() < 1) return ArgUnderrun(engine, kCmd);
  const std::uint16_t id = ScriptWord(line.GetArg(0));
  std::uint16_t copyId = 0;
  int frameCount = 1;
  bool replace = false, noRev = false;
  {
    ScriptOptions options(line, 1);
    while (options.Next()) {
      if (options.Is("-COPY")) {
        if (!options.Take(1)) return ArgUnderrun(engine, kCmd, "-COPY");
        copyId = ScriptWord(options.Value(0));
      } else if (options.Is("-FCOUNT")) {
        if (!options.Take(1)) return ArgUnderrun(engine, kCmd, "-FCOUNT");
        frameCount = ScriptShortWrapped(options.Value(0));
      } else if (options.Is("-REPLACE")) {
        replace = true;
      } else if (options.Is("-NOREV")) {
        noRev = true;
      } else if (options.Is("-FRAME")) {
        if (!options.Take(2)) break;  // reported by the second pass
      } else if (options.Is("-NAME") || options.Is("-VIEW") || options.Is("-TERRAIN") || options.Is("-GID")) {
        if (!options.Take(1)) break;
      } else {
        return InvalidOption(engine, kCmd, options.Word());
      }
    }
  }
  CTileSet* set = game.ohTileSet;
  std::unique_ptr<CTile> made(new (std::nothrow) CTile);
  if (!made) return ScriptFail(engine, "SCRIPT ERROR (CreateTile): Could not create tile object");
  if (copyId != 0) {
    const CTile* source = set ? set->GetByID(copyId) : nullptr;
    if (!source) return ScriptFail(engine, "SCRIPT ERROR (CreateTile): Could not get copy tile %d", copyId);
    if (!made->CopyFrom(*source)) return ScriptFail(engine, "SCRIPT ERROR (CreateTile): Could not init tile by copy");
  } else {
    if (!made->AllocFrames(frameCount)) return ScriptFail(engine, "SCRIPT ERROR (CreateTile): Could not init tile");
    made->viewClass = 1;
    made->terrainClass = 0;
    made->value = 0;
  }
  if (!set) return ScriptFail(engine, "SCRIPT ERROR (CreateTile): Could not add tile %d to tileset", id);
  CTile* tile = made.get();
  // As with frames, an id in use is replaced so that its undo restores it.
  if (TileSlot(*set, id) >= 0) replace = true;
  if (replace) {
    const int slot = TileSlot(*set, id);
    if (slot < 0) return ScriptFail(engine, "SCRIPT ERROR (CreateTile): Could not find replace tile %d", id);
    CTile* old = set->GetAt(slot);
    if (!old) return ScriptFail(engine, "SCRIPT ERROR (CreateTile): Could not get replace tile %d", id);
    if (!set->RemoveAt(slot, 0)) return ScriptFail(engine, "SCRIPT ERROR (CreateTile): Could not remove replace tile %d", id);
    if (!set->SetAt(slot, id, made.get())) {
      set->SetAt(slot, id, old);
      return ScriptFail(engine, "SCRIPT ERROR (CreateTile): Could not add tile %d to tileset", id);
    }
    (void)made.release();
    if (!KeepReplaced(game, engine, kCmd, id, old, noRev, [](CTile* t) { delete t; })) return 0;
  } else {
    if (!set->Add(id, made.get())) return ScriptFail(engine, "SCRIPT ERROR (CreateTile): Could not add tile %d to tileset", id);
    (void)made.release();
    if (!KeepCreated(game, engine, kCmd, kRevTile, id, noRev)) return 0;
  }
  // The settings apply to the tile now in the set.
  ScriptOptions options(line, 1);
  while (options.Next()) {
    if (options.Is("-FRAME")) {
      if (!options.Take(2)) return ArgUnderrun(engine, kCmd, "-FRAME");
      const int index = ScriptShortWrapped(options.Value(0));
      const std::uint16_t frame = ScriptWord(options.Value(1));
      if (!tile->SetFrame(index, frame))
        return ScriptFail(engine, "SCRIPT ERROR (CreateTile -FRAME): Could not add frame %d to tile %d", frame, id);
    } else if (options.Is("-NAME")) {
      if (!options.Take(1)) return ArgUnderrun(engine, kCmd, "-NAME");
      if (!tile->SetName(options.Value(0)))
        return ScriptFail(engine, "SCRIPT ERROR (CreateTile -NAME): Could not set name \"%s\"", options.Value(0));
    } else if (options.Is("-VIEW")) {
      if (!options.Take(1)) return ArgUnderrun(engine, kCmd, "-VIEW");
      tile->viewClass = ParseViewClass(options.Value(0));
    } else if (options.Is("-TERRAIN")) {
      if (!options.Take(1)) return ArgUnderrun(engine, kCmd, "-TERRAIN");
      tile->terrainClass = ParseTerrainClass(options.Value(0));
    } else if (options.Is("-GID")) {
      if (!options.Take(1)) return ArgUnderrun(engine, kCmd, "-GID");
      tile->value = ScriptWord(options.Value(0));
    } else if (options.Is("-COPY") || options.Is("-FCOUNT")) {
      options.Take(1);
    }
  }
  return 1;
}

int CmdDeleteTile(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 1) return ArgUnderrun(engine, "DeleteTile");
  const std::uint16_t id = ScriptWord(line.GetArg(0));
  if (!game.ohTileSet || !game.ohTileSet->RemoveByID(id, 1))
    return ScriptFail(engine, "SCRIPT ERROR (DeleteTile): Could not delete ID %d", id);
  return 1;
}

int CmdCreateSound(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  constexpr const char* kCmd = "CreateSound";
  if (line.GetArgCount() < 1) return ArgUnderrun(engine, kCmd);
  const std::uint16_t id = ScriptWord(line.GetArg(0));
  MakeOptions options;
  if (!ReadMakeOptions(game, engine, kCmd, line, false, &options)) return 0;
  const char* load = options.load;
  bool replace = options.replace;
  const bool noRev = options.noRev;
  CVPIList* set = game.soundSet.get();
  CWaveSound* made = nullptr;
  if (load) {
    char path[kDataSetPathSize];
    made = DataSetPath(game, load, path) ? LoadCreateSound(path) : nullptr;
    if (!made) return ScriptFail(engine, "SCRIPT ERROR (CreateSound): Could not load %s", load);
  }
  int index = 0;
  // As with frames, an id that names a sound is replaced.
  if (set && set->FindPos(id, &index) && set->GetAt(index)) replace = true;
  if (replace) {
    CWaveSound* old = nullptr;
    if (!set || !set->FindPos(id, &index)) {
      CWaveSound::Delete(made);
      return ScriptFail(engine, "SCRIPT ERROR (CreateSound): Could not find replace sound %d", id);
    }
    old = static_cast<CWaveSound*>(set->GetAt(index));
    if (!old) {
      CWaveSound::Delete(made);
      return ScriptFail(engine, "SCRIPT ERROR (CreateSound): Could not get replace sound %d", id);
    }
    ForgetSound(*set, old);
    if (!set->SetAt(index, id, made)) {
      CWaveSound::Delete(made);
      CWaveSound::Delete(old);
      return ScriptFail(engine, "SCRIPT ERROR (CreateSound): Could not add sound %d to soundset", id);
    }
    return KeepReplaced(game, engine, kCmd, id, old, noRev, CWaveSound::Delete);
  }
  if (!set || !set->AddFree(id, made)) {
    CWaveSound::Delete(made);
    return ScriptFail(engine, "SCRIPT ERROR (CreateSound): Could not add sound %d to soundset", id);
  }
  return KeepCreated(game, engine, kCmd, kRevSound, id, noRev);
}

int CmdDeleteSound(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 1) return ArgUnderrun(engine, "DeleteSound");
  const std::uint16_t id = ScriptWord(line.GetArg(0));
  // Deleting stops the sound and empties every alias slot naming it.
  if (!DeleteSoundByID(game.soundSet.get(), id))
    return ScriptFail(engine, "SCRIPT ERROR (DeleteSound): Could not delete ID %d", id);
  return 1;
}

}  // namespace orvel

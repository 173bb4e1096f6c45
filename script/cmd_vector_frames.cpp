// Vector frames and vector tiles: the first-person display's graphics made,
// edited and deleted by scripts. Making or replacing one is undone when the
// map is left unless the script asks for "-NOREV"; an edit is for good.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

#include "framework/file_utils.h"
#include "graphics/b_array.h"
#include "graphics/mv_display.h"
#include "graphics/pixel_ops.h"
#include "graphics/tile.h"
#include "graphics/v_frame.h"
#include "graphics/v_frame_loader.h"
#include "graphics/v_tile.h"
#include "script/cmd_set_changes.h"
#include "script/cmd_table.h"
#include "script/rev_record.h"
#include "script/script_engine.h"
#include "script/script_line.h"
#include "world/game.h"

namespace orvel {
namespace {

// Gives null while there is no first-person display, so the three frame commands each test the
// result and fail with their own line before they touch the set.
CVFrameSet* VFrameSet(CGame& game) { return game.fpDisplay ? game.fpDisplay->GetVFrameSet() : nullptr; }

// The overloads choose the record kind from the pointer's static type alone and do not read the
// argument, which is why StoreMade may pass a null pointer. Another type stored through StoreMade
// needs its own overload here.
std::uint8_t RevKind(const CVFrame*) { return kRevVFrame; }
std::uint8_t RevKind(const CVTile*) { return kRevVTile; }

// Takes the slot of an id in use out of a set for a replace; the slot, or
// -1 after the failure line ("find", "get" or "remove" with the noun).
int TakeOutSlot(CScriptEngine& engine, CVPIList* set, const char* command, const char* noun, std::uint16_t id) {
  // The three steps change nothing until RemoveAt. StoreMade goes on using the old object after
  // this call, so the removal must take it out of the list without deleting it.
  int index = 0;
  // The comma operator drops the result of ScriptFail and returns -1 instead, because 0 is a valid
  // slot and could not be told from a failure.
  if (!set || !set->FindPos(id, &index))
    return ScriptFail(engine, "SCRIPT ERROR (%s): Could not find replace %s %d", command, noun, id), -1;
  if (!set->GetAt(index))
    return ScriptFail(engine, "SCRIPT ERROR (%s): Could not get replace %s %d", command, noun, id), -1;
  if (!set->RemoveAt(index))
    return ScriptFail(engine, "SCRIPT ERROR (%s): Could not remove replace %s %d", command, noun, id), -1;
  return index;
}

// Puts a made frame or tile into its set: into the slot of the id it
// replaces, or into the next free slot; then records the change. An id in
// use without "-REPLACE" is replaced too, so that its undo puts the old one
// back rather than freeing it. 1, or 0 after the failure line (a made
// object that could not go in is freed).
template <class T>
int StoreMade(CGame& game, CScriptEngine& engine, const char* command, const char* noun, const char* addCommand,
              COwnedIdSet<T>* set, std::uint16_t id, std::unique_ptr<T> made, bool replace, bool noRev) {
  int index = 0;
  // FindPos also fills in the index used below to read the old object. The id counts as in use
  // only if its slot holds an object.
  if (set && set->FindPos(id, &index) && set->GetAt(index)) replace = true;
  if (!replace) {
    // The set gets the bare pointer while the unique_ptr still owns the object. Ownership is let
    // go only after AddFree succeeds, so a missing set or a failed add frees the new object on
    // return and leaves no leak.
    if (!set || !set->AddFree(id, made.get()))
      return ScriptFail(engine, "SCRIPT ERROR (%s): Could not add %s %d to %sset", command, noun, id, noun);
    (void)made.release();
    // The typed null pointer only selects the RevKind overload. The result of KeepCreated becomes
    // the result of the whole command.
    return KeepCreated(game, engine, command, RevKind(static_cast<T*>(nullptr)), id, noRev, addCommand);
  }
  // The old object has to be read before TakeOutSlot empties its slot. If "-REPLACE" names an id
  // that is not in use, this pointer means nothing, but TakeOutSlot then fails at FindPos and the
  // pointer is not used.
  auto* old = set ? static_cast<T*>(set->GetAt(index)) : nullptr;
  index = TakeOutSlot(engine, set, command, noun, id);
  if (index < 0) return 0;
  // The new object goes into the very slot the old one left, under the same id, so the place in
  // the set does not move. Until this succeeds the unique_ptr still owns the new object and frees
  // it on the failure path.
  if (!set->SetAt(index, id, made.get())) {
    set->SetAt(index, id, old);  // the old one stays where it was
    return ScriptFail(engine, "SCRIPT ERROR (%s): Could not add %s %d to %sset", command, noun, id, noun);
  }
  (void)made.release();
  // From here the old object is no longer in the set. It is handed to KeepReplaced together with a
  // function that deletes it as its real type, so nothing here may free or use it afterwards.
  return KeepReplaced(game, engine, command, id, old, noRev, [](T* t) { delete t; }, addCommand);
}

// A colour of three script words, red, green and blue.
CVFColor ColorOf(const char* r, const char* g, const char* b) {
  CVFColor c;
  c.red = ScriptByteWrapped(r);
  c.green = ScriptByteWrapped(g);
  c.blue = ScriptByteWrapped(b);
  return c;
}
// The same colour as a 32-bit pixel: blue, green, red, 0.
void PixelOf(const CVFColor& c, unsigned char (&pixel)[4]) {
  // Red 10, green 20 and blue 30 become the bytes 30, 20, 10, 0. The order matters because these
  // bytes are compared with and written into image cells as they stand.
  pixel[0] = c.blue;
  pixel[1] = c.green;
  pixel[2] = c.red;
  pixel[3] = 0;
}

// Reading stops at the first character that cannot belong to a number, so "1.5x" gives 1.5 and a
// word without a number gives 0, the same as a null pointer. No error is reported for either.
float ScriptFloat(const char* text) { return text ? std::strtof(text, nullptr) : 0.0f; }

// An element appended into the frame's first empty slot; 1, or 0 after the
// failure line under the operation's name.
template <class T>
int AppendElement(CScriptEngine& engine, CVFrame* frame, const char* option, std::int16_t type, const T& value) {
  // The value is copied to the heap because the frame takes ownership of it. The type code and T
  // are not checked against each other, so callers must pair them: kVFColor with CVFColor,
  // kVFFrame with a 16-bit id, kVFLine with CVFRect and kVFRev with an 8-bit flag set.
  std::unique_ptr<T> data(new (std::nothrow) T(value));
  if (!data) return ScriptFail(engine, "SCRIPT ERROR (EditVFrame %s): Could not allocate memory", option);
  if (!frame->Add(type, std::move(data)))
    return ScriptFail(engine, "SCRIPT ERROR (EditVFrame %s): Could not add to frame", option);
  return 1;
}

}  // namespace

// The whole line is parsed before anything is built, so the options may stand in any order and the
// last one of a kind wins. The frame is then made, filled by copy or by count, optionally loaded
// from a file, and put into the set as the final step. Until then it belongs to this function and
// is freed on each early return.
int CmdCreateVFrame(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  constexpr const char* kCmd = "CreateVFrame";
  if (line.GetArgCount() < 1) return ArgUnderrun(engine, kCmd);
  const std::uint16_t id = ScriptWord(line.GetArg(0));
  std::uint16_t copyId = 0;
  int elements = 1;
  const char* load = nullptr;
  bool replace = false, noRev = false;
  ScriptOptions options(line, 1);
  while (options.Next()) {
    // The three options with one value share the underrun check, and the tests after it choose
    // where the value goes.
    if (options.Is("-COPY") || options.Is("-ECOUNT") || options.Is("-LOAD")) {
      if (!options.Take(1)) return ArgUnderrun(engine, kCmd, options.Word());
      if (options.Is("-COPY")) copyId = ScriptWord(options.Value(0));
      if (options.Is("-ECOUNT")) elements = ScriptNumber(options.Value(0));
      if (options.Is("-LOAD")) load = options.Value(0);
    } else if (options.Is("-REPLACE")) {
      replace = true;
    } else if (options.Is("-NOREV")) {
      noRev = true;
    } else {
      return InvalidOption(engine, kCmd, options.Word());
    }
  }
  CVFrameSet* set = VFrameSet(game);
  if (!set) return ScriptFail(engine, "SCRIPT ERROR (CreateVFrame): Could not get frameset");
  std::unique_ptr<CVFrame> made(new (std::nothrow) CVFrame);
  if (!made) return ScriptFail(engine, "SCRIPT ERROR (CreateVFrame): Could not create frame object");
  // Id 0 stands for "no copy", so frame 0 cannot be named as a source. With a copy the value of
  // "-ECOUNT" is not used.
  if (copyId != 0) {
    const CVFrame* source = set->Find(copyId);
    if (!source) return ScriptFail(engine, "SCRIPT ERROR (CreateVFrame): Could not get copy frame %d", copyId);
    if (!InitByCopyVFrame(source, made.get()))
      return ScriptFail(engine, "SCRIPT ERROR (CreateVFrame): Could not init frame by copy");
  } else if (!made->Init(elements)) {
    return ScriptFail(engine, "SCRIPT ERROR (CreateVFrame): Could not init frame");
  }
  if (load) {
    char folder[32];
    // Data set 3 gives the folder name "DATA3"; snprintf keeps the text within the buffer whatever
    // the number is.
    std::snprintf(folder, sizeof folder, "DATA%d", game.dataSet);
    // The element lines go into the new frame; a file that starts sets of
    // its own cannot be one of element lines.
    CVFrameSet* got = IsFolderRelativeName(load) ? LoadCreateVFrameSet(folder, load, set, made.get()) : nullptr;
    // Success is recognised by getting back the same set that was passed in. Null means that the
    // name was refused or the load failed; a different set was made by the loader and must be
    // freed here, since nobody else holds it.
    if (got != set) {
      if (got) FreeVFrameSet(got);
      return ScriptFail(engine, "SCRIPT ERROR (CreateVFrame): Could not load %s\\%s", folder, load);
    }
  }
  return StoreMade(game, engine, kCmd, "frame", kCmd, set, id, std::move(made), replace, noRev);
}

// Options act at once, in the order written, and some only set state for those that follow. In
// "-COLOR 0 0 0 -REPCOLOR 255 0 0" black is stored first and then takes the place of red; the
// other way round, red would be replaced by whatever colour was current before. A failure part way
// leaves the edits already made in the frame.
int CmdEditVFrame(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  constexpr const char* kCmd = "EditVFrame";
  if (line.GetArgCount() < 1) return ArgUnderrun(engine, kCmd);
  const std::uint16_t id = ScriptWord(line.GetArg(0));
  CVFrameSet* set = VFrameSet(game);
  if (!set) return ScriptFail(engine, "SCRIPT ERROR (EditVFrame): Could not get frameset");
  CVFrame* frame = set->Find(id);
  if (!frame) return ScriptFail(engine, "SCRIPT ERROR (CreateVFrame): Could not get frame %d", id);
  CVFColor colour, transparent;
  int transparentOn = 1;
  // Image 1 is the default. It is fetched only when an option needs it, so a line that just
  // appends elements also works on a frame from which no image can be got.
  int imageNumber = 1;
  CBArray* image = nullptr;
  // The current image, taken when first needed; null after the failure line.
  auto currentImage = [&](const char* option) -> CBArray* {
    // Once found, the pointer is kept for the following options, so several image edits work on
    // the same array until "-GETIMAGE" picks another.
    if (!image) image = GetVFImage(frame, imageNumber);
    if (!image)
      ScriptFail(engine, "SCRIPT ERROR (EditVFrame %s): Could not get image number %d for frame %d", option,
                 imageNumber, id);
    return image;
  };
  ScriptOptions options(line, 1);
  while (options.Next()) {
    const char* option = options.Word();
    if (options.Is("-COLOR") || options.Is("-TCOLOR") || options.Is("-REPCOLOR") || options.Is("-REPICOLOR") ||
        options.Is("-ECOLOR")) {
      if (!options.Take(3)) return ArgUnderrun(engine, kCmd, option);
      // For "-COLOR", "-TCOLOR" and "-ECOLOR" this is the colour to keep or append. For the two
      // replacing options it is the colour searched for, and the one stored by "-COLOR" is what it
      // turns into.
      const CVFColor c = ColorOf(options.Value(0), options.Value(1), options.Value(2));
      if (options.Is("-COLOR")) {
        colour = c;
      } else if (options.Is("-TCOLOR")) {
        transparent = c;
      } else if (options.Is("-REPCOLOR")) {
        if (!ReplaceVFColor(frame, &c, &colour))
          return ScriptFail(engine, "SCRIPT ERROR (EditVFrame -REPCOLOR): Could not replace color %d %d %d for frame %d",
                            c.red, c.green, c.blue, id);
      } else if (options.Is("-ECOLOR")) {
        if (!AppendElement(engine, frame, option, kVFColor, c)) return 0;
      } else {
        // Only "-REPICOLOR" is left here. It changes cells of the current image, while "-REPCOLOR"
        // above is given the whole frame.
        CBArray* target = currentImage(option);
        if (!target) return 0;
        unsigned char from[4], to[4];
        PixelOf(c, from);
        PixelOf(colour, to);
        // Images are 32-bit; one of other cells is not painted.
        if (target->CellBytes() != 4 || !target->ReplaceCell(from, to))
          return ScriptFail(engine,
                            "SCRIPT ERROR (EditVFrame -REPICOLOR): Could not replace color %d %d %d for frame %d",
                            c.red, c.green, c.blue, id);
      }
    } else if (options.Is("-GETIMAGE")) {
      if (!options.Take(1)) return ArgUnderrun(engine, kCmd, option);
      imageNumber = ScriptNumber(options.Value(0));
      // The cached pointer has to be cleared, or the lambda would hand back the earlier image.
      // Fetching at once reports a bad number here instead of at some later option.
      image = nullptr;
      if (!currentImage(option)) return 0;
    } else if (options.Is("-ILOAD")) {
      if (!options.Take(1)) return ArgUnderrun(engine, kCmd, option);
      CBArray* target = currentImage(option);
      if (!target) return 0;
      // The image may take another size; the renderer reads it when it draws.
      if (!LoadDataSetArray(game, options.Value(0), target))
        return ScriptFail(engine, "SCRIPT ERROR (EditVFrame -ILOAD): Could not load %s", options.Value(0));
    } else if (options.Is("-ADJICOLORS")) {
      if (!options.Take(4)) return ArgUnderrun(engine, kCmd, option);
      const char* type = options.Value(0);
      // Only the first letter counts and it must be a capital: "M" gives mode 1, "A" gives mode 2,
      // and anything else is refused before the image is fetched.
      const int mode = type[0] == 'M' ? 1 : type[0] == 'A' ? 2 : 0;
      if (mode == 0) return ScriptFail(engine, "SCRIPT ERROR (EditVFrame -ADJICOLORS): Invalid type: %s", type);
      CBArray* target = currentImage(option);
      if (!target) return 0;
      float factors[4];
      SetColorFactors(factors, ScriptFloat(options.Value(1)), ScriptFloat(options.Value(2)),
                      ScriptFloat(options.Value(3)));
      unsigned char key[4];
      PixelOf(transparent, key);
      // The key is the colour of the last "-TCOLOR" in pixel order. After "-TRANSP 0" a null key
      // is passed instead; without "-TRANSP" the key is in use.
      if (!CBAAdjustAllColors(target, mode, factors, transparentOn ? key : nullptr))
        return ScriptFail(engine, "SCRIPT ERROR (EditVFrame -ADJICOLORS): Adjustment failed for frame %d", id);
    } else if (options.Is("-SETIGREY")) {
      CBArray* target = currentImage(option);
      if (!target) return 0;
      const float weights[4] = {1.0f, 1.0f, 1.0f, -1.0f};
      // A greyscale image has one level per cell, so the transparent colour can be passed on only
      // if its three parts are equal. 40 40 40 passes 40, while 40 40 41 passes 0.
      const bool grey = transparent.red == transparent.green && transparent.green == transparent.blue;
      if (!CBASetGreyscale(target, weights, grey ? transparent.red : 0))
        return ScriptFail(engine, "SCRIPT ERROR (EditVFrame -SETIGREY): Adjustment failed for frame %d", id);
    } else if (options.Is("-TRANSP")) {
      if (!options.Take(1)) return ArgUnderrun(engine, kCmd, option);
      transparentOn = ScriptNumber(options.Value(0));
    } else if (options.Is("-FRAME")) {
      if (!options.Take(1)) return ArgUnderrun(engine, kCmd, option);
      if (!AppendElement(engine, frame, option, kVFFrame, ScriptWord(options.Value(0)))) return 0;
    } else if (options.Is("-ELINE")) {
      if (!options.Take(4)) return ArgUnderrun(engine, kCmd, option);
      CVFRect r;
      // The corners are read as signed 16-bit numbers, so a line may have negative coordinates.
      r.x1 = ScriptShortWrapped(options.Value(0));
      r.y1 = ScriptShortWrapped(options.Value(1));
      r.x2 = ScriptShortWrapped(options.Value(2));
      r.y2 = ScriptShortWrapped(options.Value(3));
      if (!AppendElement(engine, frame, option, kVFLine, r)) return 0;
    } else if (options.Is("-EREV")) {
      if (!options.Take(4)) return ArgUnderrun(engine, kCmd, option);
      std::uint8_t flags = 0;
      // Value j sets bit j if it is not zero, so "1 0 1 0" gives 1 + 4 = 5. The size of the number
      // makes no difference.
      for (int j = 0; j < 4; ++j)
        if (ScriptNumber(options.Value(j)) != 0) flags = static_cast<std::uint8_t>(flags | (1 << j));
      if (!AppendElement(engine, frame, option, kVFRev, flags)) return 0;
    } else {
      return InvalidOption(engine, kCmd, option);
    }
  }
  return 1;
}

// Unlike the making commands, this one writes no change record of its own and knows no "-NOREV".
// Words after the id are not looked at.
int CmdDeleteVFrame(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 1) return ArgUnderrun(engine, "DeleteVFrame");
  const std::uint16_t id = ScriptWord(line.GetArg(0));
  CVFrameSet* set = VFrameSet(game);
  if (!set) return ScriptFail(engine, "SCRIPT ERROR (DeleteVFrame): Could not get frameset");
  if (!RemoveVFrame(set, id)) return ScriptFail(engine, "SCRIPT ERROR (DeleteVFrame): Could not delete ID %d", id);
  return 1;
}

// The line is read twice. The first pass finds the table size, the copy source and the storing
// flags, which are needed before a tile can exist; then the tile is made and stored, and the
// second pass applies the settings to it. A setting that fails in the second pass therefore leaves
// the tile in the set with the earlier settings applied.
int CmdCreateVTile(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  constexpr const char* kCmd = "CreateVTile";
  if (line.GetArgCount() < 1) return ArgUnderrun(engine, kCmd);
  const std::uint16_t id = ScriptWord(line.GetArg(0));
  std::uint16_t copyId = 0;
  // "-FPCOUNT" gives the rows and "-FCOUNT" the columns of the frame table. Both are 1 if not
  // given, also for a copy.
  int rows = 1, columns = 1;
  bool replace = false, noRev = false;
  {
    ScriptOptions options(line, 1);
    while (options.Next()) {
      if (options.Is("-COPY") || options.Is("-FPCOUNT") || options.Is("-FCOUNT")) {
        if (!options.Take(1)) return ArgUnderrun(engine, kCmd, options.Word());
        if (options.Is("-COPY")) copyId = ScriptWord(options.Value(0));
        if (options.Is("-FPCOUNT")) rows = ScriptNumber(options.Value(0));
        if (options.Is("-FCOUNT")) columns = ScriptNumber(options.Value(0));
      } else if (options.Is("-REPLACE")) {
        replace = true;
      } else if (options.Is("-NOREV")) {
        noRev = true;
      } else if (options.Is("-FRAMES") || options.Is("-CONDIR")) {
        // The values are stepped over and not read, so that they are not mistaken for option
        // words.
        options.TakeUntilOption();
      } else if (options.Is("-FRAME")) {
        // Too few values end the first pass without a message. The second pass meets the same
        // option and fails there with the underrun line, unless an earlier setting fails first.
        if (!options.Take(3)) break;  // reported by the second pass
      } else if (options.Is("-NAME") || options.Is("-VIEW") || options.Is("-TERRAIN") || options.Is("-GID") ||
                 options.Is("-CONARRAY") || options.Is("-CONDF")) {
        if (!options.Take(1)) break;
      } else {
        return InvalidOption(engine, kCmd, options.Word());
      }
    }
  }
  // The set may be null here: a copy then fails for want of a source, and StoreMade reports the
  // missing set.
  CVTileSet* set = game.fpVTileSet;
  std::unique_ptr<CVTile> made(new (std::nothrow) CVTile);
  if (!made) return ScriptFail(engine, "SCRIPT ERROR (CreateVTile): Could not create tile object");
  if (copyId != 0) {
    const CVTile* source = set ? set->Find(copyId) : nullptr;
    if (!source) return ScriptFail(engine, "SCRIPT ERROR (CreateVTile): Could not get copy tile %d", copyId);
    if (!made->CopyFrom(*source, rows, columns))
      return ScriptFail(engine, "SCRIPT ERROR (CreateVTile): Could not init tile by copy");
  } else if (!made->AllocFrameTable(rows, columns)) {
    return ScriptFail(engine, "SCRIPT ERROR (CreateTile): Could not init tile");
  }
  // The plain pointer must be taken before the move empties the unique_ptr. It may be used only if
  // StoreMade succeeds, because on its failure path the new tile is freed.
  CVTile* tile = made.get();
  if (!StoreMade(game, engine, kCmd, "tile", "CreateTile", set, id, std::move(made), replace, noRev)) return 0;
  // The settings apply to the tile now in the set.
  ScriptOptions options(line, 1);
  while (options.Next()) {
    const char* option = options.Word();
    if (options.Is("-FRAME")) {
      if (!options.Take(3)) return ArgUnderrun(engine, kCmd, option);
      const std::uint16_t frame = ScriptWord(options.Value(2));
      // The values are row, column and frame id, in that order.
      if (!tile->SetFrame(ScriptNumber(options.Value(0)), ScriptNumber(options.Value(1)), frame))
        return ScriptFail(engine, "SCRIPT ERROR (CreateVTile -FRAME): Could not add frame %d to tile %d", frame, id);
    } else if (options.Is("-FRAMES")) {
      const int count = options.TakeUntilOption();
      // At least a row and one frame id are needed, since the loop below falls back on the last
      // id.
      if (count < 2) return ArgUnderrun(engine, kCmd, option);
      const int row = ScriptNumber(options.Value(0));
      // The last id given fills the columns left.
      for (int column = 0; column < tile->Columns(); ++column) {
        // With four columns, "-FRAMES 0 5 6" has a count of 3 and reads values 1, 2, 2 and 2, so
        // row 0 becomes 5, 6, 6, 6. Ids beyond the last column are ignored.
        const std::uint16_t frame = ScriptWord(options.Value(std::min(column + 1, count - 1)));
        if (!tile->SetFrame(row, column, frame))
          return ScriptFail(engine, "SCRIPT ERROR (CreateVTile -FRAMES): Could not add frame %d to tile %d", frame, id);
      }
    } else if (options.Is("-NAME")) {
      if (!options.Take(1)) return ArgUnderrun(engine, kCmd, option);
      if (!tile->SetName(options.Value(0)))
        return ScriptFail(engine, "SCRIPT ERROR (CreateVTile -NAME): Could not set name \"%s\"", options.Value(0));
    } else if (options.Is("-VIEW")) {
      if (!options.Take(1)) return ArgUnderrun(engine, kCmd, option);
      tile->viewClass = ParseViewClass(options.Value(0));
    } else if (options.Is("-TERRAIN")) {
      if (!options.Take(1)) return ArgUnderrun(engine, kCmd, option);
      tile->terrainClass = ParseTerrainClass(options.Value(0));
    } else if (options.Is("-GID")) {
      if (!options.Take(1)) return ArgUnderrun(engine, kCmd, option);
      tile->value = ScriptWord(options.Value(0));
    } else if (options.Is("-CONARRAY")) {
      if (!options.Take(1)) return ArgUnderrun(engine, kCmd, option);
      // A signed 8-bit count: 128 and more read as negative and fail.
      const auto n = static_cast<std::int8_t>(ScriptByteWrapped(options.Value(0)));
      if (!tile->ReallocRules(n))
        return ScriptFail(engine, "SCRIPT ERROR (CreateVTile -CONARRAY): Could not init/reinit to size %d", n);
    } else if (options.Is("-CONDF")) {
      if (!options.Take(1)) return ArgUnderrun(engine, kCmd, "-CONDEFAULT");
      if (!ParseVTDefaultMode(options.Value(0), &tile->defaultMode))
        return ScriptFail(engine, "SCRIPT ERROR (CreateVTile -CONDF): Invalid type: %s", options.Value(0));
    } else if (options.Is("-CONDIR")) {
      const int count = options.TakeUntilOption();
      if (count < 3) return ArgUnderrun(engine, kCmd, option);
      const std::uint8_t number = ScriptByteWrapped(options.Value(0));
      // The rule must exist when this option is reached, so the "-CONARRAY" that makes room for it
      // has to stand earlier in the line.
      CVTRule* rule = tile->GetRule(number);
      if (!rule) return ScriptFail(engine, "SCRIPT ERROR (CreateVTile -CONDIR): Could not get condition %d", number);
      rule->row = ScriptByteWrapped(options.Value(1));
      // Every direction word from the third value on works on the same mask, so one rule can cover
      // several facings. A bad word stops the command with the row and the earlier directions
      // already written.
      for (int j = 2; j < count; ++j)
        if (!ParseDirFlag(options.Value(j), &rule->facingMask))
          return ScriptFail(engine, "SCRIPT ERROR (CreateVTile -CONDIR): Invalid dir: %s", options.Value(j));
    } else if (options.Is("-COPY") || options.Is("-FPCOUNT") || options.Is("-FCOUNT")) {
      // The first pass has used this value, so it is only stepped over. "-REPLACE" and "-NOREV"
      // match no branch here and need none, as they carry no value.
      options.Take(1);
    }
  }
  return 1;
}

int CmdDeleteVTile(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 1) return ArgUnderrun(engine, "DeleteVTile");
  const std::uint16_t id = ScriptWord(line.GetArg(0));
  if (!RemoveVTile(game.fpVTileSet, id)) return ScriptFail(engine, "SCRIPT ERROR (DeleteVTile): Could not delete ID %d", id);
  return 1;
}

}  // namespace orvel

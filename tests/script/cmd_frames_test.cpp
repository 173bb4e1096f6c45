// Frames and tiles made, replaced and deleted by scripts over a small map
// with a 2 x 2 frame set holding frames 7 (all 7s) and 8 (all 8s). Each case
// is one script with markers, the lines it prints and a check of the sets
// afterwards; leaving the map must then give back the sets as they were.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/sound_set.h"
#include "framework/vpi_list.h"
#include "framework/wave_sound.h"
#include "graphics/b_array.h"
#include "graphics/b_array_set.h"
#include "graphics/tile.h"
#include "script/script_commands.h"
#include "tests/framework/sound_fixture.h"
#include "tests/rules/things_world.h"
#include "tests/script/script_cases.h"

namespace orvel {
namespace {

using namespace test;

// A base rather than a member, because bases are built in the order they are listed and destroyed
// in reverse. Listed before ThingsWorld, the frame set exists before the display is pointed at it
// and outlives the world that uses it.
struct OverheadFrames {
  CBArraySet frames;
};

// The map entered over an overhead frame set of width x height frames; the
// data folder gets a cell array "black.bar" of the member size and "odd.bar"
// of one more row and one column less.
struct FrameSetWorld : OverheadFrames, ThingsWorld {
  // The frames are attached before the map is entered, so the map starts with the set that its
  // leaving must restore. The load is checked with EXPECT because gtest's ASSERT macros cannot be
  // used in a constructor.
  FrameSetWorld(int width, int height) {
    frames.Init(width, height, 4, 8, 0);
    display.SetTileSet(&tiles, &frames);
    tiles.GetByID(kWater)->AllocFrames(1);
    EXPECT_EQ(game.LoadMap(1), 1);
    game.displayOn = 0;
    SaveArray("DATA1/black.bar", width, height, 0);
    // For 4 x 3 frames this array is 3 wide and 4 high. Both have 12 cells, so comparing the total
    // size would not tell them apart and each side must be compared. The error texts print rows
    // before columns: 4 3 4 against 3 4 4.
    SaveArray("DATA1/odd.bar", width - 1, height + 1, 0);
  }
  // Fills each of the four bytes of a cell with the same value, so a frame loaded from the file
  // can be recognised by its first byte.
  static void SaveArray(const char* path, int width, int height, unsigned char byte) {
    CBArray a;
    a.Init(width, height, 4);
    a.Fill(byte);
    a.Save(path);
  }
  // Derived constructors call this last, so that text printed while the world is built is not
  // counted as script output.
  void Settle() {
    TakeCapturedLines();
    ClearCapturedText();
  }
};

// Each source of pixels has its own byte: 0 for a new frame, 7 and 8 for the frames in the set, 9
// for nine.bar. One byte therefore tells where a frame's content came from.
struct FrameWorld : FrameSetWorld {
  FrameWorld() : FrameSetWorld(2, 2) {
    AddFrame(7, 7);
    AddFrame(8, 8);
    SaveArray("DATA1/nine.bar", 2, 2, 9);
    Settle();
  }
  void AddFrame(std::int16_t id, unsigned char byte) {
    CBArray f;
    f.Init(2, 2, 4);
    f.Fill(byte);
    frames.Add(id, f, 0);
  }
  // The first byte of a frame, -1 when the id is absent.
  int FrameByte(std::int16_t id) const {
    // No stored byte can equal -1, so an absent frame is never confused with a black one, which
    // gives 0.
    const unsigned char* b = frames.Get(id);
    return b ? b[0] : -1;
  }
  Lines Run(const std::string& body) { return RunLines(body); }
};

// A line "M a" in a script prints "a". A marker after a failing command is missing from the
// expected lines, which shows that the script stopped there.
struct Case {
  const char* name;
  const char* script;
  Lines expected;
  // Looks at the sets while the map is still entered, so temporary frames and tiles are present.
  // Null when the output says enough.
  std::function<void(FrameWorld&)> check;
};

// The number given to Fail is the failing line counted from 0: in "load of another size" the
// second line fails, hence 1. Option names are case-sensitive, so -copy is refused. A failed
// command can leave part of its work behind: tile 91 is added with its single default frame before
// slot 2 turns out not to exist, and the tile stays.
const Case kCases[] = {
    {"new black frame", "10 CreateFrame 500\n20 M a\n", {"a"},
     [](FrameWorld& w) { EXPECT_EQ(w.FrameByte(500), 0); }},
    {"replace by a copy", "10 CreateFrame 7 -REPLACE -COPY 8\n20 M a\n", {"a"},
     [](FrameWorld& w) { EXPECT_EQ(w.FrameByte(7), 8); }},
    {"an id in use is replaced, not hidden", "10 CreateFrame 7 -COPY 8\n20 M a\n", {"a"},
     [](FrameWorld& w) { EXPECT_EQ(w.FrameByte(7), 8); }},
    {"copy of the player's frame", "10 CreateFrame 501 -COPY PC\n20 M a\n", {"a"},
     [](FrameWorld& w) { EXPECT_EQ(w.FrameByte(501), 8); }},
    {"load", "10 CreateFrame 502 -LOAD nine.bar\n20 M a\n", {"a"},
     [](FrameWorld& w) { EXPECT_EQ(w.FrameByte(502), 9); }},
    {"load of another size", "10 M a\n20 CreateFrame 502 -LOAD odd.bar\n30 M never\n",
     With({"a"}, Fail("SCRIPT ERROR (CreateFrame): Load dims 3 1 4 do not match 2 2 4", 1)),
     [](FrameWorld& w) { EXPECT_EQ(w.FrameByte(502), -1); }},
    {"load outside the folder", "10 CreateFrame 502 -LOAD ../DATA1/nine.bar\n",
     Fail("SCRIPT ERROR (CreateFrame): Could not load ../DATA1/nine.bar", 0), nullptr},
    {"missing copy frame", "10 CreateFrame 502 -COPY 99\n", Fail("SCRIPT ERROR (CreateFrame): Could not get copy frame 99", 0),
     nullptr},
    {"frame argument underruns", "10 CreateFrame\n", Fail("SCRIPT ERROR (CreateFrame): Argument underrun", 0), nullptr},
    {"frame option underrun", "10 CreateFrame 3 -COPY\n", Fail("SCRIPT ERROR (CreateFrame -COPY): Argument underrun", 0),
     nullptr},
    {"frame invalid option", "10 CreateFrame 3 -copy 8\n", Fail("SCRIPT ERROR (CreateFrame): Invalid option: -copy", 0),
     nullptr},
    {"permanent frame", "10 CreateFrame 503 -NOREV\n20 CreateFrame 8 -REPLACE -NOREV -COPY 7\n", {},
     nullptr},
    {"delete frame, absent id too", "10 DeleteFrame 8\n20 DeleteFrame 99\n30 M a\n", {"a"},
     [](FrameWorld& w) { EXPECT_EQ(w.FrameByte(8), -1); }},
    {"two-frame blocking tile",
     "10 CreateTile 90 -FCOUNT 2 -FRAME 0 500 -FRAME 1 501 -VIEW BLOCKED -NAME Wall -GID 12 -TERRAIN WATER\n20 M a\n",
     {"a"},
     [](FrameWorld& w) {
       // Frames 500 and 501 are not in the frame set of this case. A tile stores frame ids without
       // asking whether the frames exist.
       CTile* t = w.tiles.GetByID(90);
       ASSERT_TRUE(t);
       // Starts at a value the script does not use, so a GetFrame that writes nothing fails the
       // comparison below.
       std::uint16_t f = 0;
       EXPECT_EQ(t->GetFrameCount(), 2);
       t->GetFrame(1, &f);
       EXPECT_EQ(f, 501);
       EXPECT_EQ(t->viewClass, kViewBlocked);
       EXPECT_EQ(t->terrainClass, kTerrainWater);
       // The number given with -GID ends up in value.
       EXPECT_EQ(t->value, 12);
       EXPECT_STREQ(t->GetName(), "Wall");
     }},
    {"frame slot past the end fails after the add", "10 CreateTile 91 -FRAME 2 500\n20 M never\n",
     Fail("SCRIPT ERROR (CreateTile -FRAME): Could not add frame 500 to tile 91", 0),
     [](FrameWorld& w) { EXPECT_EQ(w.tiles.GetByID(91)->GetFrameCount(), 1); }},
    {"tile replaced by a copy", "10 CreateTile 1 -REPLACE -COPY 2\n20 M a\n", {"a"},
     [](FrameWorld& w) { EXPECT_EQ(w.tiles.GetByID(1)->terrainClass, kTerrainWater); }},
    {"tile option underruns", "10 CreateTile 92 -NAME\n", Fail("SCRIPT ERROR (CreateTile -NAME): Argument underrun", 0),
     nullptr},
    {"tile frame underrun", "10 CreateTile 92 -FRAME 0\n", Fail("SCRIPT ERROR (CreateTile -FRAME): Argument underrun", 0),
     nullptr},
    {"tile invalid option", "10 CreateTile 92 -SIZE 2\n", Fail("SCRIPT ERROR (CreateTile): Invalid option: -SIZE", 0),
     nullptr},
    {"tile with no frames", "10 CreateTile 92 -FCOUNT 0\n", Fail("SCRIPT ERROR (CreateTile): Could not init tile", 0),
     nullptr},
    {"delete tile, absent id too", "10 DeleteTile 2\n20 DeleteTile 999\n30 M a\n", {"a"},
     [](FrameWorld& w) { EXPECT_EQ(w.tiles.GetByID(2), nullptr); }},
};

TEST(FrameCommands, Table) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // A new world for each case, since the scripts change the sets and the cases all count on
    // frames 7 and 8 as first filled.
    FrameWorld w;
    // PC in a script stands for this frame, so the copy into 501 reads 8. It must be set before
    // the script runs.
    w.game.pcTile = 8;
    EXPECT_EQ(w.Run(c.script), c.expected);
    if (c.check) c.check(w);
  }
}

// Temporary frames and tiles go when the map is left; the replaced ones come
// back.
TEST(FrameCommands, LeavingTheMapGivesTheOriginalsBack) {
  FrameWorld w;
  EXPECT_EQ(w.Run("10 CreateFrame 500 -COPY 8\n20 CreateFrame 7 -REPLACE -COPY 8\n30 CreateFrame 8 -LOAD nine.bar\n"
                  "40 CreateTile 90\n50 CreateTile 1 -COPY 2\n60 CreateFrame 504 -NOREV\n70 M done\n"),
            Lines{"done"});
  EXPECT_EQ(w.FrameByte(7), 8);
  EXPECT_EQ(w.FrameByte(8), 9);
  EXPECT_EQ(w.tiles.GetByID(1)->terrainClass, kTerrainWater);
  // Entering map 2 leaves map 1, and that is what triggers the undo.
  EXPECT_EQ(w.game.LoadMap(2), 1);
  EXPECT_EQ(w.FrameByte(500), -1);
  EXPECT_EQ(w.FrameByte(7), 7);
  // The original 8 is back, not the 9 that was loaded over it.
  EXPECT_EQ(w.FrameByte(8), 8);
  EXPECT_EQ(w.FrameByte(504), 0);  // permanent
  EXPECT_EQ(w.tiles.GetByID(90), nullptr);
  // Tile 1 was water only as a copy of tile 2.
  EXPECT_EQ(w.tiles.GetByID(1)->terrainClass, kTerrainLand);
}

// EditFrame over a 4 x 3 frame set. Each pixel is a letter in its blue byte
// (red and green 0), so a picture reads as its rows from the top: frame 5 is
// "abcd/efgh/ijkl", frame 6 (the player's) "mnop/qrst/uvwx".
struct EditWorld : FrameSetWorld {
  // The three rows and four columns differ in number, so a mix-up of x and y shows in the picture,
  // and a quarter turn cannot fit.
  EditWorld() : FrameSetWorld(4, 3) {
    AddPicture(5, "abcd/efgh/ijkl");
    AddPicture(6, "mnop/qrst/uvwx");
    game.pcTile = 6;
    Settle();
  }
  void AddPicture(std::int16_t id, const std::string& rows) {
    CBArray f;
    f.Init(4, 3, 4);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x) {
        // A row takes five characters, four letters and the slash, so row 1, column 2 reads index
        // 7, the 'g' of frame 5. The blue byte comes first in a pixel.
        const unsigned char pixel[4] = {static_cast<unsigned char>(rows[static_cast<std::size_t>(y * 5 + x)]), 0, 0, 0};
        // The array stores its bottom row first, so the picture's row 0 goes to array row 2.
        f.SetCell(pixel, x, 2 - y);
      }
    frames.Add(id, f, 0);
  }
  // The picture, rows from the top; a pixel that is no letter shows as '#'.
  std::string Picture(std::int16_t id) const {
    const unsigned char* b = frames.Get(id);
    // No case expects this word, so a lost frame fails with a readable message instead of a null
    // read.
    if (!b) return "absent";
    std::string out;
    // Starts at array row 2, the top of the picture, and undoes the flip made in AddPicture.
    for (int y = 2; y >= 0; --y) {
      if (y != 2) out += '/';
      for (int x = 0; x < 4; ++x) {
        // Four bytes a pixel and four pixels a row: column 1 of the top row lies at 4 * (1 + 4 *
        // 2) = 36.
        const unsigned char* p = b + 4 * (x + 4 * y);
        // A black pixel has 0 in its blue byte, below 'A', so black.bar reads as ####/####/####.
        out += (p[1] | p[2] | p[3]) == 0 && p[0] >= 'A' ? static_cast<char>(p[0]) : '#';
      }
    }
    return out;
  }
};

// Scripts count rows from the top and frames store them from the bottom, so row r becomes 2 - r,
// and the error texts show the converted row: pixel 4 0 is reported as 4 2, and 0 3 as 0 -1.
// Colours are given as red, green, blue, so 0 0 90 is the letter 'Z' and 0 0 109 the 'm' that
// -TCOLOR leaves out of the overlay.
TEST(FrameCommands, EditFrame) {
  const char* kSame = "abcd/efgh/ijkl";
  struct EditCase {
    const char* name;
    const char* script;
    Lines expected;
    // Checked for failing scripts too. Options are carried out from left to right and are not
    // undone by a later error, so a case may expect both an error and a changed pixel.
    std::string picture;  // frame 5 afterwards
  };
  // -COPYSEC takes the source frame, the target cell and two source corners. With 6 -1 -1 0 0 2 2
  // each source cell moves one up and one left, so 'r' at 1 1 lands on 0 0 and row 0 and column 0
  // of the source fall away. A frame copied onto itself must read its old pixels: moving "abc" one
  // to the right gives "aabc", while a plain left-to-right copy in place would smear it to "aaaa".
  const EditCase cases[] = {
      {"no operation", "10 EditFrame 5\n20 M a\n", {"a"}, kSame},
      {"pixels from the top", "10 EditFrame 5 -COLOR 0 0 90 -PIXELS 0 0 3 2\n", {}, "Zbcd/efgh/ijkZ"},
      {"pixel outside", "10 EditFrame 5 -COLOR 0 0 90 -PIXELS 0 0 4 0\n",
       Fail("SCRIPT ERROR (EditFrame -PIXELS): Could not set pixel for frame 5 at 4 2", 0), "Zbcd/efgh/ijkl"},
      {"pixel below the picture", "10 EditFrame 5 -PIXELS 0 3\n",
       Fail("SCRIPT ERROR (EditFrame -PIXELS): Could not set pixel for frame 5 at 0 -1", 0), kSame},
      {"a pixel without its row", "10 EditFrame 5 -PIXELS 3 -COLOR 0 0 90\n",
       Fail("SCRIPT ERROR (EditFrame -PIXELS): Uneven number of args", 0), kSame},
      {"pixels without any", "10 EditFrame 5 -PIXELS\n", Fail("SCRIPT ERROR (EditFrame -PIXELS): Argument underrun", 0),
       kSame},
      {"colour taken from a frame", "10 EditFrame 5 -COPYCOLOR 6 1 2 -PIXELS 0 0\n", {}, "vbcd/efgh/ijkl"},
      {"colour from outside a frame", "10 EditFrame 5 -COPYCOLOR 6 4 0\n",
       Fail("SCRIPT ERROR (EditFrame -COPYCOLOR): Could not get pixel 4 2 from frame 6", 0), kSame},
      {"colour from a missing frame", "10 EditFrame 5 -COPYCOLOR 99 0 0\n",
       Fail("SCRIPT ERROR (EditFrame -COPYCOLOR): Could not find frame 99", 0), kSame},
      {"replace a colour", "10 EditFrame 5 -COLOR 0 0 90 -REPCOLOR 0 0 102\n", {}, "abcd/eZgh/ijkl"},
      {"overlay with a transparent colour", "10 EditFrame 5 -TCOLOR 0 0 109 -TCOPY 6\n", {}, "anop/qrst/uvwx"},
      {"overlay of the player's frame", "10 EditFrame 5 -TCOLOR 0 0 120 -TCOPY PC\n", {}, "mnop/qrst/uvwl"},
      {"overlay of a missing frame", "10 EditFrame 5 -TCOPY 99\n",
       Fail("SCRIPT ERROR (EditFrame -TCOPY): Could not find frame 99", 0), kSame},
      {"copy", "10 EditFrame 5 -COPY 6\n", {}, "mnop/qrst/uvwx"},
      {"copy of a missing frame", "10 EditFrame 5 -COPY 99\n",
       Fail("SCRIPT ERROR (EditFrame -COPY): Could not find frame 99", 0), kSame},
      {"turned round", "10 EditFrame 5 -MIRROR FLIP\n", {}, "lkji/hgfe/dcba"},
      {"left to right", "10 EditFrame 5 -MIRROR V\n", {}, "dcba/hgfe/lkji"},
      {"top to bottom", "10 EditFrame 5 -MIRROR 4\n", {}, "ijkl/efgh/abcd"},
      {"a quarter turn needs a square", "10 EditFrame 5 -MIRROR R\n",
       Fail("SCRIPT ERROR (EditFrame -MIRROR): Could not rescan for frame 5", 0), kSame},
      {"an unknown mirror type", "10 EditFrame 5 -MIRROR 9\n",
       With({"ERROR (CBArray::Load): Invalid type 9"},
            Fail("SCRIPT ERROR (EditFrame -MIRROR): Could not rescan for frame 5", 0)),
       kSame},
      // Sections: rows count from the top, and only the cells inside both
      // frames are copied, each to its own place.
      {"section", "10 EditFrame 5 -COPYSEC 6 1 1 0 0 1 1\n", {}, "abcd/emnh/iqrl"},
      {"section with reversed corners", "10 EditFrame 5 -COPYSEC 6 1 1 1 1 0 0\n", {}, "abcd/emnh/iqrl"},
      {"section placed above and left of the frame", "10 EditFrame 5 -COPYSEC 6 -1 -1 0 0 2 2\n", {}, "rscd/vwgh/ijkl"},
      {"section starting outside the source", "10 EditFrame 5 -COPYSEC 6 0 0 -1 -1 1 1\n", {}, "abcd/emnh/iqrl"},
      {"section past the far edges", "10 EditFrame 5 -COPYSEC 6 2 1 2 1 5 9\n", {}, "abcd/efst/ijwx"},
      {"section wholly outside", "10 EditFrame 5 -COPYSEC 6 10 10 0 0 1 1\n20 EditFrame 5 -COPYSEC 6 0 0 4 3 9 9\n", {},
       kSame},
      {"section of the frame itself", "10 EditFrame 5 -COPYSEC 5 1 0 0 0 2 0\n", {}, "aabc/efgh/ijkl"},
      {"section of a missing frame", "10 EditFrame 5 -COPYSEC 99 0 0 0 0 1 1\n",
       Fail("SCRIPT ERROR (EditFrame -COPYSEC): Could not find frame 99", 0), kSame},
      {"section underrun", "10 EditFrame 5 -COPYSEC 6 0 0 0 0 1\n",
       Fail("SCRIPT ERROR (EditFrame -COPYSEC): Argument underrun", 0), kSame},
      {"load", "10 EditFrame 5 -LOAD black.bar\n", {}, "####/####/####"},
      {"load of another size", "10 EditFrame 5 -LOAD odd.bar\n",
       Fail("SCRIPT ERROR (EditFrame -LOAD): Dims 4 3 4 do not match 3 4 4", 0), kSame},
      {"load outside the folder", "10 EditFrame 5 -LOAD ../DATA1/black.bar\n",
       Fail("SCRIPT ERROR (EditFrame -LOAD): Could not load ../DATA1/black.bar", 0), kSame},
      {"colour underrun", "10 EditFrame 5 -TCOLOR 1 2\n", Fail("SCRIPT ERROR (EditFrame -TCOLOR): Argument underrun", 0),
       kSame},
      {"earlier operations stay done", "10 EditFrame 5 -COLOR 0 0 90 -PIXELS 1 0 -SHADE\n",
       Fail("SCRIPT ERROR (EditFrame): Invalid option: -SHADE", 0), "aZcd/efgh/ijkl"},
      {"missing frame", "10 EditFrame 99 -COPY 6\n", Fail("SCRIPT ERROR (EditFrame): Could not find frame 99", 0), kSame},
      {"an empty slot's id", "10 EditFrame 0\n", Fail("SCRIPT ERROR (EditFrame): Could not get frame 0", 0), kSame},
      {"no frame id", "10 EditFrame\n", Fail("SCRIPT ERROR (EditFrame): Argument underrun", 0), kSame},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Edits change frame 5 itself, so each case needs a freshly drawn one.
    EditWorld w;
    EXPECT_EQ(w.RunLines(c.script), c.expected);
    EXPECT_EQ(w.Picture(5), c.picture);
  }
}

// Sounds: the set holds sound 7 under ids 7 and 8 (an alias).
struct SoundWorld : FrameWorld {
  // The wave files must be on disk before the set loads number 7 from the folder. Id 8 then gets
  // the same pointer, so two ids share one object, and deleting or replacing it has to deal with
  // both.
  SoundWorld() {
    dir.Write("DATA1/7.wav", WavBytes({}));
    dir.Write("DATA1/new.wav", WavBytes({}));
    game.soundSet = std::make_unique<CVPIList>();
    EXPECT_EQ(game.soundSet->Init(8, 0), 1);
    EXPECT_EQ(LoadSoundIntoSet(game.soundSet.get(), 7, "DATA1"), 1);
    original = GetSoundByID(game.soundSet.get(), 7);
    game.soundSet->AddRing(8, original);
  }
  // release() gives up the pointer and leaves game.soundSet null, so the set is freed here once
  // and not again when the game is destroyed.
  ~SoundWorld() { DeleteSoundSet(game.soundSet.release()); }
  CWaveSound* Sound(std::uint16_t id) { return GetSoundByID(game.soundSet.get(), id); }
  // The set holds the object. This is just the address by which the tests tell the first sound 7
  // from a later one.
  CWaveSound* original = nullptr;
};

TEST(SoundCommands, Table) {
  struct SoundCase {
    const char* name;
    const char* script;
    Lines expected;
    // Gets the world with the sounds still as the script left them, before any undo.
    std::function<void(SoundWorld&)> check;
  };
  const SoundCase cases[] = {
      {"new sound", "10 CreateSound 30 -LOAD new.wav\n20 M a\n", {"a"},
       [](SoundWorld& w) { EXPECT_TRUE(w.Sound(30)); }},
      {"an id with no sound plays nothing", "10 CreateSound 31\n20 M a\n", {"a"},
       [](SoundWorld& w) {
         // The id is found in the set although it has no sound, which differs from an id that was
         // never added.
         int index = 0;
         EXPECT_EQ(w.game.soundSet->FindPos(31, &index), 1);
         EXPECT_EQ(w.Sound(31), nullptr);
       }},
      {"an id in use is replaced", "10 CreateSound 7 -LOAD new.wav\n20 M a\n", {"a"},
       [](SoundWorld& w) { EXPECT_NE(w.Sound(7), w.original); }},
      {"load fails", "10 CreateSound 30 -LOAD none.wav\n", Fail("SCRIPT ERROR (CreateSound): Could not load none.wav", 0),
       nullptr},
      {"load outside the folder", "10 CreateSound 30 -LOAD /DATA1/new.wav\n",
       Fail("SCRIPT ERROR (CreateSound): Could not load /DATA1/new.wav", 0), nullptr},
      {"replace of an absent id", "10 CreateSound 40 -REPLACE -LOAD new.wav\n",
       Fail("SCRIPT ERROR (CreateSound): Could not find replace sound 40", 0), nullptr},
      {"sound underruns", "10 CreateSound 30 -LOAD\n", Fail("SCRIPT ERROR (CreateSound -LOAD): Argument underrun", 0),
       nullptr},
      {"sound invalid option", "10 CreateSound 30 -KEEP\n", Fail("SCRIPT ERROR (CreateSound): Invalid option: -KEEP", 0),
       nullptr},
      {"delete clears the alias", "10 DeleteSound 7\n20 M a\n", {"a"},
       [](SoundWorld& w) {
         // Both ids named the same object, so an alias left in place would point to a deleted
         // sound.
         EXPECT_EQ(w.Sound(7), nullptr);
         EXPECT_EQ(w.Sound(8), nullptr);
       }},
      {"delete of an absent sound", "10 DeleteSound 99\n", Fail("SCRIPT ERROR (DeleteSound): Could not delete ID 99", 0),
       nullptr},
      {"delete underrun", "10 DeleteSound\n", Fail("SCRIPT ERROR (DeleteSound): Argument underrun", 0), nullptr},
  };
  for (const SoundCase& c : cases) {
    SCOPED_TRACE(c.name);
    SoundWorld w;
    EXPECT_EQ(w.Run(c.script), c.expected);
    if (c.check) c.check(w);
  }
}

// A sound replaced while it plays is stopped and kept for the undo; no slot
// names it meanwhile, and leaving the map puts it back under its id.
TEST(SoundCommands, ReplacedWhilePlayingAndPutBack) {
  SoundWorld w;
  // The sound has to be playing before the script runs, or the replacement would not meet a busy
  // sound.
  ASSERT_EQ(PlaySoundByID(w.game.soundSet.get(), 7, 0), 1);
  EXPECT_EQ(w.Run("10 CreateSound 7 -REPLACE -LOAD new.wav\n20 M a\n"), Lines{"a"});
  // The original is still allocated for the undo, so the new sound cannot have received its
  // address and the inequality means something.
  EXPECT_NE(w.Sound(7), w.original);
  EXPECT_EQ(w.Sound(8), nullptr);  // the alias no longer names the kept sound
  EXPECT_EQ(w.game.LoadMap(2), 1);
  // The same object returns, not a sound loaded again from the file.
  EXPECT_EQ(w.Sound(7), w.original);
  // A permanent replace while playing frees the old sound at once.
  ASSERT_EQ(PlaySoundByID(w.game.soundSet.get(), 7, 0), 1);
  EXPECT_EQ(w.Run("10 CreateSound 7 -REPLACE -NOREV -LOAD new.wav\n20 M b\n"), Lines{"b"});
  // This leaves map 2, where the permanent replace was made. With -NOREV there is nothing to put
  // back.
  EXPECT_EQ(w.game.LoadMap(1), 1);
  // Compared with null, not with original: that object has been freed, and the new sound may by
  // chance have been given its address.
  EXPECT_NE(w.Sound(7), nullptr);
}

}  // namespace
}  // namespace orvel

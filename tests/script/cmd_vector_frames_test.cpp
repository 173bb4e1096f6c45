// Vector frames and vector tiles made, edited and deleted by scripts, over a
// small map with a first-person display. Frame 5 has six element slots:
// red, a line, red again, a 4 x 1 image (red, black, 10 20 30, grey 100), a
// 1 x 1 white image and one empty slot; frame 6 is one full slot. Vector
// tile 2 shows frame 5 in row 0 and frame 6 in row 1.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "graphics/b_array.h"
#include "graphics/b_array_set.h"
#include "graphics/mv_display.h"
#include "graphics/v_frame.h"
#include "graphics/v_tile.h"
#include "tests/rules/things_world.h"
#include "tests/script/script_cases.h"

namespace orvel {
namespace {

using namespace test;

// The sets outlive the game, whose end undoes what is left.
struct VectorSets {
  CBArraySet frames;
  CVFrameSet vFrames;
  CVTileSet vTiles;
  CMVDisplay fp;
};

// Builds a one-row image as wide as the list, with 4 bytes a pixel and each value written
// 0xRRGGBB. The caller owns it until it is moved into a frame.
std::unique_ptr<CBArray> Image(const std::vector<std::uint32_t>& pixels) {
  auto image = std::make_unique<CBArray>();
  image->Init(static_cast<int>(pixels.size()), 1, 4);
  for (std::size_t x = 0; x < pixels.size(); ++x) image->SetCell(&pixels[x], static_cast<int>(x), 0);
  return image;
}

// The order of the bases matters: they are built from left to right and destroyed in reverse, so
// the sets are there before the game and still there while it is taken down.
struct VectorWorld : VectorSets, ThingsWorld {
  VectorWorld() {
    frames.Init(2, 2, 4, 4, 0);
    display.SetTileSet(&tiles, &frames);
    vFrames.Init(8, 0);
    vTiles.Init(8, 0);
    auto five = std::make_unique<CVFrame>();
    // Five adds into six slots leave one free. A case that appends one element succeeds, and a
    // second append finds no room.
    five->Init(6);
    five->Add(kVFColor, std::make_unique<CVFColor>(CVFColor{255, 0, 0}));
    five->Add(kVFLine, std::make_unique<CVFRect>(CVFRect{0, 0, 3, 3}));
    five->Add(kVFColor, std::make_unique<CVFColor>(CVFColor{255, 0, 0}));
    five->Add(kVFImage, Image({0xFF0000, 0, 0x0A141E, 0x646464}));
    five->Add(kVFImage, Image({0xFFFFFF}));
    // Ownership moves into the set and five is empty afterwards; the cases reach the frame by its
    // id through Frame.
    vFrames.AddOwned(5, std::move(five));
    auto six = std::make_unique<CVFrame>();
    six->Init(1);
    six->Add(kVFColor, std::make_unique<CVFColor>(CVFColor{1, 1, 1}));
    vFrames.AddOwned(6, std::move(six));
    auto wall = std::make_unique<CVTile>();
    // Two rows and one column; SetFrame takes row, column and frame id in that order.
    wall->AllocFrameTable(2, 1);
    wall->SetFrame(0, 0, 5);
    wall->SetFrame(1, 0, 6);
    wall->SetName("Wall");
    vTiles.AddOwned(2, std::move(wall));
    fp.SetVSets(&vTiles, &vFrames);
    // The frame commands get their set through this display and print Could not get frameset
    // without it.
    game.SetFPDisplay(&fp);
    EXPECT_EQ(game.LoadMap(1), 1);
    game.displayOn = 0;
    // Three element lines fit a frame made with -ECOUNT 3. The second file has one more, so
    // loading it into such a frame must fail and add no frame.
    dir.Write("DATA1/three.vf", "QUILLBARROW977 DATA V1\nCOLOR 0 0 255\nBOX 0 0 9 9\nLINE 1 1 2 2\n");
    dir.Write("DATA1/four.vf", "QUILLBARROW977 DATA V1\nCOLOR 0 0 255\nBOX 0 0 9 9\nLINE 1 1 2 2\nCOLOR 1 1 1\n");
    // 3 x 2 against the 4 x 1 image of frame 5, so that -ILOAD must change the size and not just
    // the pixels. It is saved in the folder from which the scripts load it by its bare name.
    CBArray wide;
    wide.Init(3, 2, 4);
    wide.Fill(7);
    wide.Save("DATA1/wide.bar");
    TakeCapturedLines();
    ClearCapturedText();
  }
  // Gives null for an id that is not in the set, which is how the cases test for a frame that was
  // deleted or not added.
  CVFrame* Frame(std::uint16_t id) { return vFrames.Find(id); }
  CVTile* Tile(std::uint16_t id) { return vTiles.Find(id); }
  // A colour element of frame 5 as "r g b", or its type when it is none.
  std::string ColorAt(int position) {
    const CVFrame* f = Frame(5);
    // Positions count from 1. The type is checked first because GetAs reads the element as the
    // type it is told, and a line or an image must not be read as a colour.
    if (f->GetType(position) != kVFColor) return "type " + std::to_string(f->GetType(position));
    const auto* c = f->GetAs<CVFColor>(position);
    return std::to_string(c->red) + " " + std::to_string(c->green) + " " + std::to_string(c->blue);
  }
  // The pixels of image n of frame 5, 0xRRGGBB each.
  std::vector<std::uint32_t> Pixels(int n) {
    // Images are counted from 1 among the image elements only, so n = 2 is the white one in slot
    // 5.
    const CBArray* image = GetVFImage(Frame(5), n);
    std::vector<std::uint32_t> out;
    // A missing image gives an empty list here and not a crash.
    for (int y = 0; image && y < image->Height(); ++y)
      for (int x = 0; x < image->Width(); ++x) {
        std::uint32_t p = 0;
        image->GetCell(&p, x, y);
        // Pixels are 4 bytes; the mask drops the top one, so only the colour is compared.
        out.push_back(p & 0xFFFFFF);
      }
    return out;
  }
};

using Case = ScriptCase<VectorWorld>;

// Options work from left to right: -COLOR sets the colour that the later -REPCOLOR writes. What
// came before a failing option stays, as the appended -FRAME 6 shows. The image results by
// channel: M 0.5 turns 0xFF into 0x7F, dropping the fraction of 127.5; Add 10 leaves 0xFF as it is
// and turns 0x64 into 0x6E; greyscale is the mean, so 10 20 30 becomes 20, or 0x14. -EREV 1 0 7 0
// stores 5, since a nonzero argument sets its bit whatever its size: 1 + 4.
const Case kFrameCases[] = {
    // Editing.
    {"colour elements replaced", "10 EditVFrame 5 -COLOR 0 0 255 -REPCOLOR 255 0 0\n20 M a\n", {"a"},
     [](VectorWorld& w) {
       EXPECT_EQ(w.ColorAt(1), "0 0 255");
       // Both reds change although a line stands between them, so the replacing does not end at
       // the first match.
       EXPECT_EQ(w.ColorAt(3), "0 0 255");
     }},
    {"an image darkened, its transparent pixels kept", "10 EditVFrame 5 -TCOLOR 0 0 0 -ADJICOLORS M 0.5 0.5 0.5\n", {},
     [](VectorWorld& w) { EXPECT_EQ(w.Pixels(1), (std::vector<std::uint32_t>{0x7F0000, 0, 0x050A0F, 0x323232})); }},
    {"added to, transparency off", "10 EditVFrame 5 -TRANSP 0 -ADJICOLORS Add 10 0 0\n", {},
     [](VectorWorld& w) { EXPECT_EQ(w.Pixels(1), (std::vector<std::uint32_t>{0xFF0000, 0x0A0000, 0x14141E, 0x6E6464})); }},
    {"an unknown adjustment", "10 EditVFrame 5 -ADJICOLORS X 1 1 1\n",
     Fail("SCRIPT ERROR (EditVFrame -ADJICOLORS): Invalid type: X"), nullptr},
    {"greyscale", "10 EditVFrame 5 -SETIGREY\n", {},
     [](VectorWorld& w) { EXPECT_EQ(w.Pixels(1), (std::vector<std::uint32_t>{0x555555, 0, 0x141414, 0x646464})); }},
    {"the second image's pixels replaced", "10 EditVFrame 5 -GETIMAGE 2 -COLOR 1 2 3 -REPICOLOR 255 255 255\n", {},
     [](VectorWorld& w) {
       EXPECT_EQ(w.Pixels(2), std::vector<std::uint32_t>{0x010203});
       // The red pixel of the first image stays, because -GETIMAGE chose the second for the
       // options after it.
       EXPECT_EQ(w.Pixels(1)[0], 0xFF0000u);
     }},
    {"an image that is not there", "10 EditVFrame 5 -GETIMAGE 3\n",
     Fail("SCRIPT ERROR (EditVFrame -GETIMAGE): Could not get image number 3 for frame 5"), nullptr},
    {"no image in the frame", "10 EditVFrame 6 -SETIGREY\n",
     Fail("SCRIPT ERROR (EditVFrame -SETIGREY): Could not get image number 1 for frame 6"), nullptr},
    {"an image loaded at another size", "10 EditVFrame 5 -ILOAD wide.bar\n", {},
     [](VectorWorld& w) {
       EXPECT_EQ(GetVFImage(w.Frame(5), 1)->Width(), 3);
       EXPECT_EQ(w.Pixels(1).size(), 6u);
     }},
    {"an image outside the folder", "10 EditVFrame 5 -ILOAD ../DATA1/wide.bar\n",
     Fail("SCRIPT ERROR (EditVFrame -ILOAD): Could not load ../DATA1/wide.bar"),
     [](VectorWorld& w) { EXPECT_EQ(w.Pixels(1).size(), 4u); }},
    {"elements appended", "10 EditVFrame 5 -ECOLOR 1 2 3\n", {},
     [](VectorWorld& w) { EXPECT_EQ(w.ColorAt(6), "1 2 3"); }},
    {"a line appended", "10 EditVFrame 5 -ELINE 1 2 3 4\n", {},
     [](VectorWorld& w) {
       // Must hold before GetAs below, which reads slot 6 as a CVFRect.
       ASSERT_EQ(w.Frame(5)->GetType(6), kVFLine);
       EXPECT_EQ(w.Frame(5)->GetAs<CVFRect>(6)->y2, 4);
     }},
    {"mirroring appended", "10 EditVFrame 5 -EREV 1 0 7 0\n", {},
     [](VectorWorld& w) { EXPECT_EQ(*w.Frame(5)->GetAs<std::uint8_t>(6), 5); }},
    {"a frame reference appended, then no room", "10 EditVFrame 5 -FRAME 6 -ELINE 0 0 1 1\n",
     Fail("SCRIPT ERROR (EditVFrame -ELINE): Could not add to frame"),
     [](VectorWorld& w) { EXPECT_EQ(*w.Frame(5)->GetAs<std::uint16_t>(6), 6); }},
    {"a frame that is not there", "10 EditVFrame 99 -COLOR 1 1 1\n",
     Fail("SCRIPT ERROR (CreateVFrame): Could not get frame 99"), nullptr},
    {"an edit underrun", "10 EditVFrame 5 -COLOR 1 2\n", Fail("SCRIPT ERROR (EditVFrame -COLOR): Argument underrun"),
     nullptr},
    {"an edit option unknown", "10 EditVFrame 5 -SHADE\n", Fail("SCRIPT ERROR (EditVFrame): Invalid option: -SHADE"),
     nullptr},
    // Making.
    {"element lines loaded into a new frame", "10 CreateVFrame 900 -ECOUNT 3 -LOAD three.vf\n", {},
     [](VectorWorld& w) {
       ASSERT_TRUE(w.Frame(900));
       EXPECT_EQ(w.Frame(900)->GetType(3), kVFLine);
     }},
    {"one element line too many", "10 CreateVFrame 900 -ECOUNT 3 -LOAD four.vf\n",
     With({"ERROR (LoadCreateVFrameSet): Failed"}, Fail("SCRIPT ERROR (CreateVFrame): Could not load DATA1\\four.vf")),
     [](VectorWorld& w) { EXPECT_FALSE(w.Frame(900)); }},
    {"a load outside the folder", "10 CreateVFrame 900 -LOAD /three.vf\n",
     Fail("SCRIPT ERROR (CreateVFrame): Could not load DATA1\\/three.vf"), nullptr},
    {"a frame replaced by a copy of itself", "10 CreateVFrame 5 -REPLACE -COPY 5\n", {},
     [](VectorWorld& w) { EXPECT_EQ(w.Frame(5)->GetType(4), kVFImage); }},
    {"a new empty frame", "10 CreateVFrame 901\n", {},
     [](VectorWorld& w) { EXPECT_EQ(w.Frame(901)->GetCount(), 1); }},
    {"a copy of a missing frame", "10 CreateVFrame 902 -COPY 77\n",
     Fail("SCRIPT ERROR (CreateVFrame): Could not get copy frame 77"), nullptr},
    {"a replace of a missing frame", "10 CreateVFrame 903 -REPLACE\n",
     Fail("SCRIPT ERROR (CreateVFrame): Could not find replace frame 903"), nullptr},
    {"no slots", "10 CreateVFrame 904 -ECOUNT -1\n", Fail("SCRIPT ERROR (CreateVFrame): Could not init frame"), nullptr},
    {"a make underrun", "10 CreateVFrame 904 -ECOUNT\n", Fail("SCRIPT ERROR (CreateVFrame -ECOUNT): Argument underrun"),
     nullptr},
    {"a make option unknown", "10 CreateVFrame 904 -SIZE 2\n", Fail("SCRIPT ERROR (CreateVFrame): Invalid option: -SIZE"),
     nullptr},
    // Deleting.
    {"a frame deleted", "10 DeleteVFrame 6\n", {}, [](VectorWorld& w) { EXPECT_FALSE(w.Frame(6)); }},
    {"a frame deleted that is not there", "10 DeleteVFrame 99\n", Fail("SCRIPT ERROR (DeleteVFrame): Could not delete ID 99"),
     nullptr},
};

// The first number after -FRAMES is the row, and the ids fill it from column 0. A tile is added
// before its -FRAME is carried out, so a bad one still leaves tile 42 behind, whereas a frame
// whose -LOAD fails is not added. The count of -CONARRAY is taken as a signed byte: 200 - 256 =
// -56.
const Case kTileCases[] = {
    {"a row filled, the last id repeated", "10 CreateVTile 40 -FPCOUNT 7 -FCOUNT 4 -FRAMES 0 100 101\n", {},
     [](VectorWorld& w) {
       const CVTile* t = w.Tile(40);
       ASSERT_TRUE(t);
       EXPECT_EQ(t->Rows(), 7);
       // Column 0 gets 100 and column 1 gets 101; columns 2 and 3 have no id of their own and
       // repeat 101.
       for (int c = 0; c < 4; ++c) EXPECT_EQ(t->GetFrame(0, c), c == 0 ? 100 : 101) << c;
     }},
    {"a rule by facing", "10 CreateVTile 40 -FPCOUNT 4 -CONARRAY 1 -CONDIR 0 3 N S\n", {},
     [](VectorWorld& w) {
       // Starts at a value other than the rule's row, so the 3 expected below must have been
       // written by MatchRule.
       int row = -1;
       EXPECT_EQ(w.Tile(40)->MatchRule(&row, 0, 1, 0), 2);  // north
       EXPECT_EQ(row, 3);
       EXPECT_EQ(w.Tile(40)->MatchRule(&row, 0, 1, 2), 2);  // south
       // The rule names N and S only, so facing east does not match it and the result is 3 instead
       // of 2.
       EXPECT_EQ(w.Tile(40)->MatchRule(&row, 0, 1, 1), 3);  // east: nothing drawn
     }},
    {"settings", "10 CreateVTile 41 -FRAME 0 0 7 -NAME Door -VIEW BLOCKED -TERRAIN WATER -GID 9 -CONDF POS\n", {},
     [](VectorWorld& w) {
       const CVTile* t = w.Tile(41);
       EXPECT_EQ(t->GetFrame(0, 0), 7);
       EXPECT_STREQ(t->GetName(), "Door");
       EXPECT_EQ(t->viewClass, kViewBlocked);
       EXPECT_EQ(t->terrainClass, kTerrainWater);
       EXPECT_EQ(t->value, 9);
       EXPECT_EQ(t->defaultMode, kVTModePos);
     }},
    {"a frame outside the table fails after the add", "10 CreateVTile 42 -FRAME 3 0 7\n",
     Fail("SCRIPT ERROR (CreateVTile -FRAME): Could not add frame 7 to tile 42"),
     [](VectorWorld& w) { EXPECT_TRUE(w.Tile(42)); }},
    {"a row outside the table", "10 CreateVTile 42 -FRAMES 5 7\n",
     Fail("SCRIPT ERROR (CreateVTile -FRAMES): Could not add frame 7 to tile 42"), nullptr},
    {"too many rules read as a negative count", "10 CreateVTile 43 -CONARRAY 200\n",
     Fail("SCRIPT ERROR (CreateVTile -CONARRAY): Could not init/reinit to size -56"), nullptr},
    {"a rule that is not there", "10 CreateVTile 43 -CONARRAY 1 -CONDIR 5 1 N\n",
     Fail("SCRIPT ERROR (CreateVTile -CONDIR): Could not get condition 5"), nullptr},
    {"a direction unknown", "10 CreateVTile 43 -CONARRAY 1 -CONDIR 0 1 Q\n",
     Fail("SCRIPT ERROR (CreateVTile -CONDIR): Invalid dir: Q"), nullptr},
    {"a rule without a direction", "10 CreateVTile 43 -CONARRAY 1 -CONDIR 0 1\n",
     Fail("SCRIPT ERROR (CreateVTile -CONDIR): Argument underrun"), nullptr},
    {"a default mode unknown", "10 CreateVTile 43 -CONDF ALL\n", Fail("SCRIPT ERROR (CreateVTile -CONDF): Invalid type: ALL"),
     nullptr},
    {"a default mode missing", "10 CreateVTile 43 -CONDF\n", Fail("SCRIPT ERROR (CreateVTile -CONDEFAULT): Argument underrun"),
     nullptr},
    {"a tile replaced by a bigger copy", "10 CreateVTile 2 -REPLACE -COPY 2 -FCOUNT 3\n", {},
     [](VectorWorld& w) {
       // The wall has one column. -FCOUNT 3 widens the copy, while its frames and its name come
       // over from the old tile, which can be read although its id is the one being replaced.
       EXPECT_EQ(w.Tile(2)->Columns(), 3);
       EXPECT_EQ(w.Tile(2)->GetFrame(1, 0), 6);
       EXPECT_STREQ(w.Tile(2)->GetName(), "Wall");
     }},
    {"a copy of a missing tile", "10 CreateVTile 44 -COPY 99\n", Fail("SCRIPT ERROR (CreateVTile): Could not get copy tile 99"),
     nullptr},
    {"no table", "10 CreateVTile 44 -FPCOUNT 0\n", Fail("SCRIPT ERROR (CreateTile): Could not init tile"), nullptr},
    {"a replace of a missing tile", "10 CreateVTile 44 -REPLACE\n",
     Fail("SCRIPT ERROR (CreateVTile): Could not find replace tile 44"), nullptr},
    {"a tile option unknown", "10 CreateVTile 44 -SIZE 1\n", Fail("SCRIPT ERROR (CreateVTile): Invalid option: -SIZE"),
     nullptr},
    {"a tile underrun", "10 CreateVTile 44 -FPCOUNT\n", Fail("SCRIPT ERROR (CreateVTile -FPCOUNT): Argument underrun"),
     nullptr},
    {"a tile deleted", "10 DeleteVTile 2\n", {}, [](VectorWorld& w) { EXPECT_FALSE(w.Tile(2)); }},
    {"a tile deleted that is not there", "10 DeleteVTile 99\n", Fail("SCRIPT ERROR (DeleteVTile): Could not delete ID 99"),
     nullptr},
};

TEST(VectorFrameCommands, FrameTable) { RunScriptCases(kFrameCases); }
TEST(VectorFrameCommands, TileTable) { RunScriptCases(kTileCases); }

// Without a first-person display there is no vector frame set to work on.
TEST(VectorFrameCommands, NoFirstPersonDisplay) {
  VectorWorld w;
  w.game.SetFPDisplay(nullptr);
  EXPECT_EQ(w.RunLines("10 CreateVFrame 900\n"), Fail("SCRIPT ERROR (CreateVFrame): Could not get frameset"));
  EXPECT_EQ(w.RunLines("10 EditVFrame 5\n"), Fail("SCRIPT ERROR (EditVFrame): Could not get frameset"));
  // Frame 5 is still in the set, so the error here comes from the missing display alone.
  EXPECT_EQ(w.RunLines("10 DeleteVFrame 5\n"), Fail("SCRIPT ERROR (DeleteVFrame): Could not get frameset"));
  // Given back before the world ends, so that the game is taken down with the display it was built
  // with.
  w.game.SetFPDisplay(&w.fp);
}

// What was made goes when the map is left; what was replaced, an id in use
// made again included, comes back.
TEST(VectorFrameCommands, LeavingTheMapGivesTheOriginalsBack) {
  VectorWorld w;
  // The addresses are kept so that the checks after leaving can tell the original objects from
  // equal copies.
  CVFrame* five = w.Frame(5);
  CVFrame* six = w.Frame(6);
  CVTile* wall = w.Tile(2);
  EXPECT_EQ(w.RunLines("10 CreateVFrame 900\n20 CreateVFrame 5 -REPLACE -COPY 6\n30 CreateVFrame 6 -ECOUNT 2\n"
                       "40 CreateVTile 40\n50 CreateVTile 2 -COPY 2 -NAME Arch\n60 CreateVFrame 901 -NOREV\n70 M done\n"),
            Lines{"done"});
  EXPECT_NE(w.Frame(5), five);
  EXPECT_NE(w.Frame(6), six);
  EXPECT_STREQ(w.Tile(2)->GetName(), "Arch");
  // Loading another map is what leaves this one, and this is the step that undoes the changes.
  EXPECT_EQ(w.game.LoadMap(2), 1);
  EXPECT_EQ(TakeCapturedLines(), Lines{});
  EXPECT_FALSE(w.Frame(900));
  EXPECT_EQ(w.Frame(5), five);
  EXPECT_EQ(w.Frame(6), six);
  EXPECT_FALSE(w.Tile(40));
  EXPECT_EQ(w.Tile(2), wall);
  EXPECT_TRUE(w.Frame(901));  // made for good
}

}  // namespace
}  // namespace orvel

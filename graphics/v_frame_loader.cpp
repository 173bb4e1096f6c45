/*
 * Reads a text file of keyword lines and builds vector frames from it. One dispatcher hands each
 * keyword to a handler, and the handlers share a current set, frame, image and colour. "FS:" makes
 * a set, "F:" adds a frame to it, element words fill that frame, and image commands change the
 * image last loaded or copied, so the order of the lines matters. A handler that returns false
 * fails the whole read; sets made on the way are then freed with the reader, while a set passed in
 * stays with the caller.
 */
#include "graphics/v_frame_loader.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "framework/count_reader.h"
#include "framework/data_file_reader.h"
#include "framework/file_utils.h"
#include "framework/number_utils.h"
#include "framework/pixel_utils.h"
#include "framework/text_facade.h"
#include "graphics/b_array.h"
#include "graphics/operand_words.h"
#include "graphics/tile_set_loader.h"

namespace orvel {
namespace {

struct ElementWord {
  const char* word;
  std::int16_t type;
};

constexpr ElementWord kElementWords[] = {
    {"LINE", kVFLine},       {"IMAGE", kVFImage},     {"IMAGEREF", kVFImageRef},
    {"VFILL", kVFVFill},     {"HFILL", kVFHFill},     {"HFILLFVL", kVFHFillFVL},
    {"BOX", kVFBox},         {"FRAME", kVFFrame},     {"COLOR", kVFColor},
    {"REV", kVFRev},         {"SCALE", kVFScale},     {"OFFSET", kVFOffset},
    {"RA", kVFRA},           {"RA2", kVFRA2},         {"TYPE", kVFType},
    {"CSCALE", kVFCScale},   {"CEND", kVFCEnd},       {"CELSE", kVFCElse},
    {"PIXELS", kVFPixels},   {"CLINE", kVFCLine},     {"PPATBOX", kVFPPatBox},
    {"DBGON", kVFDbgOn},     {"DBG", kVFDbg},         {"TEST", kVFTest},
};

// Matches the whole word, case included. kVFNone is not an error here: the dispatcher then tries
// the image commands.
std::int16_t ElementType(const char* word) {
  for (const ElementWord& e : kElementWords)
    if (std::strcmp(word, e.word) == 0) return e.type;
  return kVFNone;
}

// A token only has to start with a number: "12abc" gives 12, while "abc" leaves end at the start
// and fails with the output untouched.
bool TokenInt(const std::string& token, long* out) {
  char* end = nullptr;
  long v = std::strtol(token.c_str(), &end, 10);
  if (end == token.c_str()) return false;
  *out = v;
  return true;
}

// The file's word, read as signed: files keep their bits.
std::int16_t S16(int v) { return WrapCast<std::int16_t>(v); }
// The file's word, as an unsigned short scan of it gave.
std::uint16_t U16(int v) { return WrapCast<std::uint16_t>(v); }
// The file's byte.
std::uint8_t U8(unsigned v) { return WrapCast<std::uint8_t>(v); }

// Serves a single read. The frame and image pointers are borrowed from the objects that own them,
// so they have to be reset before an owner frees what they point to.
class VFrameFileReader {
 public:
  VFrameFileReader(const char* folder, CVFrameSet* set, CVFrame* frame)
      : folder_(folder ? folder : ""), set_(set), frame_(frame) {}

  CVFrameSet* Read(const char* file);

 private:
  bool Keyword(const char* keyword);
  bool NewSet(const char* ops);
  bool NewFrame(const char* ops);
  bool Element(std::int16_t type, const char* ops);
  bool Pixels();
  bool CLineOptions(const char* p, CVFCLine& line);
  bool PatBoxOptions(const char* p, CVFPatBox& box);
  bool ImageCommand(const char* keyword, const char* ops, bool* known);
  bool ImageRefCopy(const char* ops);
  // Loads "<folder>\<name>"; a name that leaves the folder cannot be opened.
  std::unique_ptr<CBArray> LoadImage(const char* name) const;
  // Gives handlers one expression for failure, as in "Add(...) || Fail()", with a line printed
  // only when a message is passed.
  bool Fail(const char* message = nullptr) {
    if (message) PrintLine(message);
    return false;
  }

  std::string folder_;
  CDataFileReader reader_;
  // Starts as the caller's set, which may be null, and is replaced by each "FS:" line that
  // succeeds.
  CVFrameSet* set_;
  CVFrame* frame_;
  // Owned by the frame that holds it. A new "F:" line does not reset it unless its frame is
  // displaced, so image commands reach the earlier image until another is loaded or copied.
  CBArray* image_ = nullptr;
  // The packed colour for image commands. It stays in force across images and frames until the
  // next ICCOLOR.
  std::uint32_t color_ = 0;
  // Every set this read made; all but the result are freed at the end, so a
  // second "FS:" neither leaks nor leaves the current frame dangling.
  std::vector<std::unique_ptr<CVFrameSet>> made_;
};

// Returns the current set at the end of the file. Without an "FS:" line that is the set passed in,
// null included.
CVFrameSet* VFrameFileReader::Read(const char* file) {
  char path[kLineBufferSize];
  if (!JoinFolderPath(path, sizeof path, folder_.c_str(), file ? file : "") || !reader_.Open(path))
    return nullptr;
  const bool ok = ForEachKeyword(reader_, [this](const char* keyword) { return Keyword(keyword); });
  reader_.Close();
  if (!ok) {
    PrintLine("ERROR (LoadCreateVFrameSet): Failed");
    return nullptr;
  }
  // Releases only the set being returned. Earlier sets stay in made_ and die with the reader; a
  // set that came from the caller matches no entry, so nothing is released for it.
  for (auto& made : made_)
    if (made.get() == set_) (void)made.release();
  return set_;
}

bool VFrameFileReader::Keyword(const char* keyword) {
  const std::int16_t type = ElementType(keyword);
  // PIXELS has to be caught before the rest of the line is read, because its handler takes the
  // count and the values from the reader one by one.
  if (type == kVFPixels) return Pixels();
  const char* rest = reader_.ReadRestOfLine();
  std::string ops = rest ? rest : "";
  if (std::strcmp(keyword, "FS:") == 0) return NewSet(ops.c_str());
  if (std::strcmp(keyword, "F:") == 0) return NewFrame(ops.c_str());
  if (type != kVFNone) return Element(type, ops.c_str());
  bool known = false;
  const bool ok = ImageCommand(keyword, ops.c_str(), &known);
  // A failure counts only for a keyword that ImageCommand recognised.
  return known ? ok : true;  // any other keyword: the line is ignored
}

// The current set changes only once the new one is initialised. The current frame is left alone,
// so elements go on filling the earlier frame until the next "F:" line.
bool VFrameFileReader::NewSet(const char* ops) {
  int capacity = 0;
  if (!ParseCount(ops, &capacity) || capacity == 0) return Fail();
  auto set = std::unique_ptr<CVFrameSet>(new (std::nothrow) CVFrameSet());
  if (!set || !set->Init(capacity, 0)) return Fail();
  set_ = set.get();
  made_.push_back(std::move(set));
  return true;
}

// Takes an id and the number of element slots. The slots are fixed here, so a frame with more
// element lines than it declared fails at the first one that does not fit.
bool VFrameFileReader::NewFrame(const char* ops) {
  int id = 0;
  int count = 0;
  if (!set_ || std::sscanf(ops, "%d %d", &id, &count) != 2) return Fail();
  auto frame = std::unique_ptr<CVFrame>(new (std::nothrow) CVFrame());
  if (!frame || !frame->Init(count)) return Fail();
  // The slot's old frame is freed by the add: forget its image first.
  if (CVFrame* displaced = set_->AtAddCursor()) {
    // The current image may belong to the frame about to be freed, even when that is not the
    // current frame, so each image slot is compared with it.
    for (int p = 1; p <= displaced->GetCount(); ++p)
      if (displaced->GetType(p) == kVFImage && displaced->Get(p) == image_) image_ = nullptr;
    if (displaced == frame_) frame_ = nullptr;
  }
  // The raw pointer is taken before the move, since the set owns the frame afterwards.
  CVFrame* added = frame.get();
  if (!set_->AddOwned(U16(id), std::move(frame))) return Fail();
  frame_ = added;
  return true;
}

std::unique_ptr<CBArray> VFrameFileReader::LoadImage(const char* name) const {
  char path[kLineBufferSize];
  auto image = std::unique_ptr<CBArray>(new (std::nothrow) CBArray());
  // The name is checked before it is joined to the folder, and a failure at any step gives null
  // without a line printed here.
  if (!image || !name || !IsFolderRelativeName(name) ||
      !JoinFolderPath(path, sizeof path, folder_.c_str(), name) || !image->Load(path))
    return nullptr;
  return image;
}

// Parses the operands by type and hands a newly allocated struct to the frame, which owns it from
// then on. Too few operands or a full frame fails the read. Text left over after the operands is
// ignored, except for CLINE and PPATBOX, which parse options from it.
bool VFrameFileReader::Element(std::int16_t type, const char* ops) {
  if (!frame_) return Fail();
  int a = 0, b = 0, c = 0, d = 0, used = 0;
  int ua = 0, ub = 0, uc = 0, ud = 0;
  float fx = 0.0f, fy = 0.0f;
  switch (type) {
    case kVFLine:
    case kVFVFill:
    case kVFHFill:
    case kVFBox: {
      if (std::sscanf(ops, "%d %d %d %d", &a, &b, &c, &d) != 4) return Fail();
      auto rect = std::make_unique<CVFRect>(CVFRect{S16(a), S16(b), S16(c), S16(d)});
      return frame_->Add(type, std::move(rect)) || Fail();
    }
    case kVFImage: {
      char name[kTokenBufferSize] = "";
      // The width 511 leaves room for the terminator, so kTokenBufferSize must be at least 512;
      // change the two together.
      if (std::sscanf(ops, "%511s", name) != 1) return Fail();
      auto image = LoadImage(name);
      if (!image) return Fail();
      // Kept because the move empties the unique_ptr. It becomes the current image only once the
      // frame has accepted it; on failure the image is already freed.
      CBArray* loaded = image.get();
      if (!frame_->Add(type, std::move(image))) return Fail();
      image_ = loaded;
      return true;
    }
    case kVFImageRef: {
      if (std::sscanf(ops, "%d %d", &ua, &ub) != 2) return Fail();
      return frame_->Add(type, std::make_unique<CVFImageRef>(CVFImageRef{U16(ua), U16(ub)})) || Fail();
    }
    case kVFHFillFVL: {
      // The fourth operand is optional: "10 0 20" reads three values and stores mode 0.
      const int read = std::sscanf(ops, "%d %d %d %d", &a, &b, &c, &d);
      if (read < 3) return Fail();
      if (read == 3) d = 0;
      auto line = std::make_unique<CVFFillLine>(CVFFillLine{S16(a), S16(b), S16(c), U8(d)});
      return frame_->Add(type, std::move(line)) || Fail();
    }
    case kVFFrame: {
      if (std::sscanf(ops, "%d", &ua) != 1) return Fail();
      return frame_->Add(type, std::make_unique<std::uint16_t>(U16(ua))) || Fail();
    }
    case kVFColor: {
      if (std::sscanf(ops, "%d %d %d", &a, &b, &c) != 3) return Fail();
      auto color = std::make_unique<CVFColor>(CVFColor{U8(a), U8(b), U8(c)});
      return frame_->Add(type, std::move(color)) || Fail();
    }
    case kVFRev: {
      if (std::sscanf(ops, "%d %d %d %d", &a, &b, &c, &d) != 4) return Fail();
      // Packs the four switches into bits 0 to 3, any non-zero operand counting as set: "1 0 5 0"
      // gives 1 + 4 = 5.
      const std::uint8_t flags = U8((a ? 1 : 0) | (b ? 2 : 0) | (c ? 4 : 0) | (d ? 8 : 0));
      return frame_->Add(type, std::make_unique<std::uint8_t>(flags)) || Fail();
    }
    case kVFScale:
    case kVFRA:
    case kVFRA2:
    case kVFCScale: {
      if (std::sscanf(ops, "%f %f", &fx, &fy) != 2) return Fail();
      return frame_->Add(type, std::make_unique<CVFScale>(CVFScale{fx, fy})) || Fail();
    }
    case kVFOffset: {
      if (std::sscanf(ops, "%d %d", &a, &b) != 2) return Fail();
      return frame_->Add(type, std::make_unique<CVFOffset>(CVFOffset{S16(a), S16(b)})) || Fail();
    }
    case kVFType: {
      if (std::sscanf(ops, "%d", &ua) != 1) return Fail();
      return frame_->Add(type, std::make_unique<std::uint8_t>(U8(ua))) || Fail();
    }
    case kVFCLine: {
      // %n stores how many characters were consumed and does not add to the result, hence the test
      // for 4. For "1 2 3 4 -RT 1" used is 7, and the option parser starts at " -RT 1".
      if (std::sscanf(ops, "%d %d %d %d%n", &a, &b, &c, &d, &used) != 4) return Fail();
      auto line = std::make_unique<CVFCLine>();
      *line = CVFCLine{S16(a), S16(b), S16(c), S16(d), 0, 0.0f};
      if (!CLineOptions(ops + used, *line)) return Fail();
      return frame_->Add(type, std::move(line)) || Fail();
    }
    case kVFPPatBox: {
      if (std::sscanf(ops, "%d %d %d %d%n", &ua, &ub, &uc, &ud, &used) != 4) return Fail();
      auto box = std::make_unique<CVFPatBox>();
      box->width = U16(ua);
      box->height = U16(ub);
      box->hgap = U8(uc);
      box->vgap = U8(ud);
      if (!PatBoxOptions(ops + used, *box)) return Fail();
      return frame_->Add(type, std::move(box)) || Fail();
    }
    default:  // CEND, CELSE, DBGON, DBG, TEST
      // These types carry no data, so their operands are not looked at.
      return frame_->AddMarker(type) || Fail();
  }
}

// Reads a point count and then two integers per point straight from the reader, so the values are
// not limited to the text of one line.
bool VFrameFileReader::Pixels() {
  std::int32_t count = 0;
  if (!frame_ || !reader_.ReadInt(&count)) return Fail();
  // The count is checked before anything is allocated; values start zeroed.
  if (count < 0 || count > kMaxVFPixelPoints) return Fail();
  auto points = std::unique_ptr<CVFPoint>(new (std::nothrow) CVFPoint());
  if (!points) return Fail();
  // One value more than needed, so a count of 0 still has an array: 3 points take 6 values in 7
  // slots. At the limit of 16383 points that is 32766 values in 32767 slots.
  points->values.reset(new (std::nothrow) std::int16_t[static_cast<std::size_t>(count) * 2 + 1]());
  if (!points->values) return Fail();
  points->count = count * 2;
  // Stays valid after the move below, because only ownership of the CVFPoint changes hands and its
  // array does not move.
  std::int16_t* values = points->values.get();
  if (!frame_->Add(kVFPixels, std::move(points))) return Fail();
  for (std::int32_t i = 0; i < count * 2; ++i) {
    std::int32_t v = 0;
    // A missing value fails the read although the element is already in the frame; the values not
    // reached stay zero.
    if (!reader_.ReadInt(&v)) return Fail();
    values[i] = S16(v);
  }
  // Drops what follows the last value, so that it is not taken for a keyword.
  reader_.SkipLine();
  return true;
}

// Reads up to two options in either order, and a repeated one overwrites the first. "-RT 1 -RAM
// 0.5" sets rounding to 1 and shift to 0.5. Words after the second option are not looked at.
bool VFrameFileReader::CLineOptions(const char* p, CVFCLine& line) {
  std::string option, value;
  for (int n = 0; n < 2 && NextWord(p, option); ++n) {
    if (option == "-RT") {
      long v = 0;
      if (!NextWord(p, value) || !TokenInt(value, &v))
        return Fail("ERROR (LoadCreateVFrameSet/CLINE/RT): Missing param");
      line.rounding = U8(static_cast<unsigned>(v));
    } else if (option == "-RAM") {
      char* end = nullptr;
      float f = 0.0f;
      if (NextWord(p, value)) f = std::strtof(value.c_str(), &end);
      // end is still null when no value followed the option, and equals the start of the value
      // when that is not a number; both count as missing.
      if (!end || end == value.c_str())
        return Fail("ERROR (LoadCreateVFrameSet/CLINE/RAM): Missing param");
      line.shift = f;
    } else {
      PrintLineF("ERROR (LoadCreateVFrameSet/CLINE): Invalid option: %s", option.c_str());
      return false;
    }
  }
  return true;
}

bool VFrameFileReader::PatBoxOptions(const char* p, CVFPatBox& box) {
  std::string option, value;
  // The limit counts options, not words: "-OFFSET 3 5 -FAST" is four words but two options, and
  // both take effect.
  for (int n = 0; n < 2 && NextWord(p, option); ++n) {
    if (option == "-FAST") {
      box.flags |= kPatBoxFast;
    } else if (option == "-OFFSET") {
      long x = 0, y = 0;
      if (!NextWord(p, value) || !TokenInt(value, &x))
        return Fail("ERROR (LoadCreateVFrameSet/PPATBOX/OFFSET): Missing param X");
      if (!NextWord(p, value) || !TokenInt(value, &y))
        return Fail("ERROR (LoadCreateVFrameSet/PPATBOX/OFFSET): Missing param Y");
      // Stored only after both numbers have parsed, each reduced to a byte.
      box.offsetX = U8(static_cast<unsigned>(x));
      box.offsetY = U8(static_cast<unsigned>(y));
    } else {
      PrintLineF("ERROR (LoadCreateVFrameSet/CLINE): Invalid option: %s", option.c_str());
      return false;
    }
  }
  return true;
}

// Sets known to false only when no command matches, which lets the caller tell an unrelated
// keyword from a failed command.
bool VFrameFileReader::ImageCommand(const char* keyword, const char* ops, bool* known) {
  *known = true;
  if (std::strcmp(keyword, "IMAGEREFCOPY") == 0) return ImageRefCopy(ops);
  int r = 0, g = 0, b = 0;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  // Image commands draw 4-byte pixels: an image of another cell size is refused.
  const bool drawable = image_ && image_->CellBytes() == 4;
  if (std::strcmp(keyword, "ICCOLOR") == 0) {
    // Asks for a current image although the colour is kept in the reader and not in the image.
    if (!frame_ || !image_ || std::sscanf(ops, "%d %d %d", &r, &g, &b) != 3) return Fail();
    PackRGB(&color_, U8(r), U8(g), U8(b));
    return true;
  }
  if (std::strcmp(keyword, "ICREPIMAGECOLOR") == 0) {
    std::uint32_t old = 0;
    if (!drawable || std::sscanf(ops, "%d %d %d", &r, &g, &b) != 3)
      return Fail("ERROR (ICREPIMAGECOLOR): Failed");
    PackRGB(&old, U8(r), U8(g), U8(b));
    // The operands name the colour to be replaced; the replacement is the current colour. An
    // ICCOLOR line for the new colour therefore has to come first.
    return image_->ReplaceCell(&old, &color_) || Fail("ERROR (ICREPIMAGECOLOR): Failed");
  }
  if (std::strcmp(keyword, "ICCOPYIMAGE") == 0) {
    char name[kTokenBufferSize] = "";
    int dx = 0, dy = 0;
    std::unique_ptr<CBArray> source;
    if (frame_ && image_ &&
        std::sscanf(ops, "%511s %d %d %d %d %d %d", name, &dx, &dy, &x1, &y1, &x2, &y2) == 7)
      source = LoadImage(name);
    // source is set only when a frame and an image exist, all seven operands were read and the
    // file loaded, so testing it also guards the use of image_.
    if (!source || !image_->CopyRect(*source, U16(dx), U16(dy), U16(x1), U16(y1), U16(x2), U16(y2)))
      return Fail("ERROR (ICCOPYIMAGE): Failed");
    return true;
  }
  struct Draw {
    const char* word;
    const char* failure;
  };
  static constexpr Draw kDraws[] = {
      {"ICIMAGEBOX", "ERROR (ICIMAGEBOX): Failed"},
      {"ICIMAGELINE", "ERROR (ICIMAGELINE): Failed"},
      {"ICIMAGEVFILL", "ERROR (ICIMAGEVFILL): Failed"},
  };
  for (const Draw& draw : kDraws) {
    if (std::strcmp(keyword, draw.word) != 0) continue;
    if (!frame_ || !drawable || std::sscanf(ops, "%d %d %d %d", &x1, &y1, &x2, &y2) != 4)
      return Fail(draw.failure);
    // Coordinates wrap to 0..65535 before drawing, so -1 arrives as 65535.
    x1 = U16(x1);
    y1 = U16(y1);
    x2 = U16(x2);
    y2 = U16(y2);
    int ok = 0;
    // Comparing pointers is enough, because draw refers to an entry of this same table and strcmp
    // has already matched its word.
    if (draw.word == kDraws[0].word)
      ok = image_->FillBox(&color_, x1, y1, x2, y2);
    else if (draw.word == kDraws[1].word)
      ok = image_->DrawLine(&color_, x1, y1, x2, y2);
    else
      ok = image_->VFillFromLine(&color_, &color_, x1, y1, x2, y2, 0, 0);
    return ok || Fail(draw.failure);
  }
  *known = false;
  return true;
}

// Puts a deep copy of another frame's image into the current frame. Each frame deletes its own
// images, so sharing the pointer would free it twice.
bool VFrameFileReader::ImageRefCopy(const char* ops) {
  int wideId = 0, wideNumber = 0;
  if (!frame_ || !set_ || std::sscanf(ops, "%d %d", &wideId, &wideNumber) != 2) return Fail();
  const std::uint16_t id = U16(wideId);
  const std::int16_t number = S16(wideNumber);
  CVFrame* source = set_->Find(id);
  if (!source) {
    PrintLineF("ERROR (IMAGEREFCOPY): Could not get frame %d", id);
    return false;
  }
  // The number counts IMAGE elements and not element positions, and 0 or a negative number picks
  // the first image.
  CBArray* original = GetVFImage(source, number);
  if (!original) {
    PrintLineF("ERROR (IMAGEREFCOPY): Could not get image %d", number);
    return false;
  }
  auto copy = std::unique_ptr<CBArray>(new (std::nothrow) CBArray());
  if (!copy) return Fail("ERROR (IMAGEREFCOPY): Could not create new image object");
  if (!copy->Copy(*original)) return Fail("ERROR (IMAGEREFCOPY): Could not init new image by copy");
  CBArray* added = copy.get();
  if (!frame_->Add(kVFImage, std::move(copy)))
    return Fail("ERROR (IMAGEREFCOPY): Could not create add new image to frame");
  // Later image commands now draw on the copy and leave the source frame's image unchanged.
  image_ = added;
  return true;
}

}  // namespace

// The reader is a local, so the sets it made and did not return are freed on the way out. If the
// read fails, a set passed in keeps the frames already added to it.
CVFrameSet* LoadCreateVFrameSet(const char* folder, const char* file, CVFrameSet* set,
                                CVFrame* frame) {
  VFrameFileReader reader(folder, set, frame);
  return reader.Read(file);
}

}  // namespace orvel

// CBArray: set-up, whole-array operations and the cell-array file. The
// drawing primitives are in b_array_draw.cpp.
#include "graphics/b_array.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <new>

#include "framework/file_utils.h"
#include "framework/last_error.h"
#include "framework/safe_file_writer.h"
#include "framework/scan_primitives.h"
#include "framework/text_facade.h"
#include "graphics/cell_pen.h"

namespace orvel {

namespace {

constexpr const char kTagWord[] = "QUILLBARROW977";
constexpr const char kFileTagLine[] = "QUILLBARROW977 B1 V1\n";
constexpr const char kDataTag[] = "<Data>";

// The tag follows the header at once in every file the engine writes; a
// hand-made file may have more words before it, but not this much.
constexpr int kDataTagSearchBytes = 64 * 1024;

// Reads words until one is exactly "<Data>" and leaves what follows it
// unread; false at the end of the file or once the search has read its
// bound, so a file that never ends (a device, a pipe) fails as one without
// the tag.
bool FindDataTag(std::FILE* f) {
  int budget = kDataTagSearchBytes;
  auto next = [&] { return budget-- > 0 ? std::getc(f) : EOF; };
  int c = next();
  for (;;) {
    while (c != EOF && std::isspace(c)) c = next();
    if (c == EOF) return false;
    // The word is matched as it is read: nothing of it is kept.
    constexpr std::size_t kTagLength = sizeof kDataTag - 1;
    std::size_t length = 0;
    bool same = true;
    for (; c != EOF && !std::isspace(c); c = next()) {
      same = same && length < kTagLength && c == kDataTag[length];
      ++length;
    }
    if (same && length == kTagLength) {
      if (c != EOF) std::ungetc(c, f);
      return true;
    }
  }
}

// An unsigned decimal number after any white space; saturates instead of
// wrapping so that a huge size is seen as huge. The blanks and digits come
// within the tag search's bound, so a file that never ends fails here too.
bool ReadUnsigned(std::FILE* f, std::uint64_t* out) {
  int budget = kDataTagSearchBytes;
  auto next = [&] { return budget-- > 0 ? std::getc(f) : EOF; };
  int c;
  do c = next();
  while (c != EOF && std::isspace(c));
  if (c == '+') c = next();
  if (c == EOF || !std::isdigit(c)) {
    if (c != EOF) std::ungetc(c, f);
    return false;
  }
  std::uint64_t value = 0;
  while (c != EOF && std::isdigit(c)) {
    if (value < (std::uint64_t{1} << 40)) value = value * 10 + static_cast<std::uint64_t>(c - '0');
    c = next();
  }
  if (budget < 0) return false;  // still digits at the bound
  if (c != EOF) std::ungetc(c, f);
  *out = value;
  return true;
}

// Bytes from the current position to the end of the file.
std::int64_t BytesLeft(std::FILE* f) {
  long here = std::ftell(f);
  if (here < 0 || std::fseek(f, 0, SEEK_END) != 0) return 0;
  long end = std::ftell(f);
  std::fseek(f, here, SEEK_SET);
  return end > here ? end - here : 0;
}

}  // namespace

std::int64_t GridBytes(std::int64_t width, std::int64_t height, std::int64_t cellBytes) {
  if (width <= 0 || height <= 0 || cellBytes <= 0) return -1;
  if (width > CBArray::kMaxBytes || height > CBArray::kMaxBytes || cellBytes > CBArray::kMaxBytes)
    return -1;
  std::int64_t cells = width * height;  // both below 2^31: no overflow
  if (cells > CBArray::kMaxBytes) return -1;
  std::int64_t bytes = cells * cellBytes;
  return bytes > CBArray::kMaxBytes ? -1 : bytes;
}

unsigned char* AllocCellBlock(std::int64_t bytes) {
  if (bytes <= 0 || bytes > CBArray::kMaxBytes) return nullptr;
  return new (std::nothrow) unsigned char[static_cast<std::size_t>(bytes)]();
}

CBArray::CBArray() = default;

CBArray::~CBArray() { FreeCells(); }

void CBArray::FreeCells() {
  if (owned_) delete[] cells_;
  cells_ = nullptr;
  owned_ = true;
}

std::int64_t CBArray::ByteSize() const {
  std::int64_t bytes = GridBytes(width_, height_, cellBytes_);
  return bytes < 0 ? 0 : bytes;
}

int CBArray::SetSize(int width, int height, int cellBytes) {
  if (GridBytes(width, height, cellBytes) < 0) return 0;
  width_ = width;
  height_ = height;
  cellBytes_ = cellBytes;
  return 1;
}

int CBArray::Alloc() {
  if (cells_) return 0;
  unsigned char* block = AllocCellBlock(ByteSize());
  if (!block) return 0;
  cells_ = block;
  owned_ = true;
  return 1;
}

int CBArray::Init(int width, int height, int cellBytes) {
  if (cells_) return 0;
  int oldW = width_, oldH = height_, oldB = cellBytes_;
  if (!SetSize(width, height, cellBytes)) return 0;
  if (!Alloc()) {
    width_ = oldW;
    height_ = oldH;
    cellBytes_ = oldB;
    return 0;
  }
  return 1;
}

int CBArray::Adopt(unsigned char* block) {
  if (cells_ || !block) return 0;
  cells_ = block;
  owned_ = true;
  return 1;
}

int CBArray::Wrap(unsigned char* block) {
  if (cells_ || !block) return 0;
  cells_ = block;
  owned_ = false;
  return 1;
}

unsigned char* CBArray::Detach() {
  unsigned char* block = cells_;
  cells_ = nullptr;
  owned_ = true;
  width_ = 0;
  height_ = 0;
  return block;
}

void CBArray::GetSize(int* width, int* height, int* cellBytes) const {
  if (width) *width = width_;
  if (height) *height = height_;
  if (cellBytes) *cellBytes = cellBytes_;
}

int CBArray::GetData(unsigned char* block) const {
  if (!block || !cells_) return 0;
  std::memcpy(block, cells_, static_cast<std::size_t>(ByteSize()));
  return 1;
}

int CBArray::SetData(const unsigned char* block) {
  if (!block) return 0;
  if (!cells_ && !Alloc()) return 0;
  std::memcpy(cells_, block, static_cast<std::size_t>(ByteSize()));
  cellsWritten_ += static_cast<std::uint64_t>(ByteSize() / cellBytes_);
  return 1;
}

int CBArray::Copy(const CBArray& other) {
  if (cells_ || !other.cells_ || &other == this) return 0;
  unsigned char* block = AllocCellBlock(other.ByteSize());
  if (!block) return 0;
  std::memcpy(block, other.cells_, static_cast<std::size_t>(other.ByteSize()));
  cells_ = block;
  owned_ = true;
  width_ = other.width_;
  height_ = other.height_;
  cellBytes_ = other.cellBytes_;
  return 1;
}

int CBArray::Fill(unsigned char byte) {
  if (!cells_) return 1;
  std::memset(cells_, byte, static_cast<std::size_t>(ByteSize()));
  cellsWritten_ += static_cast<std::uint64_t>(ByteSize() / cellBytes_);
  return 1;
}

int CBArray::FillValue(const void* value, int length) {
  if (!value || length <= 0 || !cells_) return 0;
  const auto* v = static_cast<const unsigned char*>(value);
  std::int64_t bytes = ByteSize();
  for (std::int64_t i = 0; i < bytes; ++i) cells_[i] = v[i % length];
  cellsWritten_ += static_cast<std::uint64_t>(bytes / cellBytes_);
  return 1;
}

// Cells of the sizes the engine uses copy with a size the compiler knows,
// which needs no call.
static void CopyCell(void* to, const void* from, int bytes) {
  switch (bytes) {
    case 1: std::memcpy(to, from, 1); break;
    case 2: std::memcpy(to, from, 2); break;
    case 3: std::memcpy(to, from, 3); break;
    case 4: std::memcpy(to, from, 4); break;
    default: std::memcpy(to, from, static_cast<std::size_t>(bytes)); break;
  }
}

void CBArray::PutCell(const void* value, int x, int y) {
  CopyCell(CellAt(x, y), value, cellBytes_);
  ++cellsWritten_;
}

void CBArray::CopyCellOut(void* out, int x, int y) const { CopyCell(out, CellAt(x, y), cellBytes_); }

int CBArray::OverlayRaw(const unsigned char* block, const void* transparent) {
  if (!block || !transparent || !cells_) return 0;
  const std::int64_t bytes = ByteSize();
  cellsWritten_ += WithCellPen(cellBytes_, [&](auto kind) {
    using Pen = typename decltype(kind)::type;
    const Pen key(transparent, cellBytes_);
    std::uint64_t written = 0;
    for (std::int64_t at = 0; at < bytes; at += cellBytes_) {
      if (key.Is(block + at)) continue;
      Pen(block + at, cellBytes_).Put(cells_ + at);
      ++written;
    }
    return written;
  });
  return 1;
}

int CBArray::ReplaceCell(const void* oldValue, const void* newValue) {
  if (!oldValue || !newValue || !cells_) return 0;
  const std::int64_t bytes = ByteSize();
  cellsWritten_ += WithCellPen(cellBytes_, [&](auto kind) {
    using Pen = typename decltype(kind)::type;
    const Pen from(oldValue, cellBytes_), to(newValue, cellBytes_);
    std::uint64_t written = 0;
    for (std::int64_t at = 0; at < bytes; at += cellBytes_) {
      if (!from.Is(cells_ + at)) continue;
      to.Put(cells_ + at);
      ++written;
    }
    return written;
  });
  return 1;
}

int CBArray::Mirror(int type) {
  if (type < 1 || type > 7) {
    PrintLineF("ERROR (CBArray::Load): Invalid type %d", type);
    return 0;
  }
  if (!cells_) return 0;
  bool square = width_ == height_;
  if ((type == 1 || type == 3 || type == 5 || type == 7) && !square) return 0;
  unsigned char* temp = AllocCellBlock(ByteSize());
  if (!temp) {
    PrintLine("ERROR (CBArray::Mirror): Could not allocate temp array");
    return 0;
  }
  const int w = width_, h = height_, n = width_;
  auto bytes = static_cast<std::size_t>(cellBytes_);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      int sx = x, sy = y;
      switch (type) {
        case 1: sx = y; sy = x; break;
        case 2: sx = w - 1 - x; break;
        case 3: sx = n - 1 - y; sy = x; break;
        case 4: sy = h - 1 - y; break;
        case 5: sx = y; sy = n - 1 - x; break;
        case 6: sx = w - 1 - x; sy = h - 1 - y; break;
        case 7: sx = n - 1 - y; sy = n - 1 - x; break;
      }
      std::memcpy(temp + (CellAt(x, y) - cells_), CellAt(sx, sy), bytes);
    }
  }
  std::memcpy(cells_, temp, static_cast<std::size_t>(ByteSize()));
  cellsWritten_ += static_cast<std::uint64_t>(ByteSize() / cellBytes_);
  delete[] temp;
  return 1;
}

int CBArray::Save(const char* path, CSafeFileWriter::Target target) const {
  if (!cells_) {
    SetLastError("CBArray::Save: Failed to save byte data");
    return 0;
  }
  // Written beside the old file and renamed over it, so a failed write keeps it.
  CSafeFileWriter writer;
  std::FILE* f = writer.Open(path, false, target);
  if (!f) {
    SetLastError("CBArray::Save: Failed to open file \"%s\"", path ? path : "");
    return 0;
  }
  if (std::fputs(kFileTagLine, f) < 0) {
    SetLastError("CBArray::Save: Failed to save file type header");
    return 0;
  }
  if (std::fprintf(f, "%u %u %u\n", static_cast<unsigned>(height_), static_cast<unsigned>(width_),
                   static_cast<unsigned>(cellBytes_)) < 0 ||
      std::fprintf(f, "%s\n", kDataTag) < 0) {
    SetLastError("CBArray::Save: Failed to save data header");
    return 0;
  }
  auto cells = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
  std::size_t written = std::fwrite(cells_, static_cast<std::size_t>(cellBytes_), cells, f);
  // A buffered write can still fail when the file is closed.
  if (written < cells || !writer.Commit()) {
    SetLastError("CBArray::Save: Failed to save byte data");
    return 0;
  }
  return 1;
}

int CBArray::Load(const char* path) {
  if (!path || !*path) {
    SetLastError("CBArray::Load: Empty string invalid file name");
    return 0;
  }
  std::FILE* f = FOpenChecked(path, "rb");
  if (!f) {
    SetLastError("CBArray::Load: Failed to open file \"%s\"", path);
    return 0;
  }
  auto fail = [f](const char* text) {
    SetLastError("%s", text);
    std::fclose(f);
    return 0;
  };
  char word[512];
  // Only as much of the first word as the buffer holds: a file that never
  // ends and holds no blank (a device, a pipe) fails the tag all the same.
  if (!scan::BoundedWord(f, word, sizeof word)) return fail("CBArray::Load: Failed to load file type header");
  if (std::strcmp(word, kTagWord) != 0) return fail("CBArray::Load: Incorrect header");
  scan::SkipLine(f);

  std::uint64_t height = 0, width = 0, cellBytes = 0;
  if (!ReadUnsigned(f, &height) || !ReadUnsigned(f, &width) || !ReadUnsigned(f, &cellBytes) ||
      height == 0 || width == 0 || cellBytes == 0)
    return fail("CBArray::Load: Failed to load data header");
  // Checked in 64 bits before anything is allocated.
  std::int64_t bytes = GridBytes(static_cast<std::int64_t>(width), static_cast<std::int64_t>(height),
                                 static_cast<std::int64_t>(cellBytes));
  if (bytes < 0) return fail("CBArray::Load: Failed to resize memory");

  if (!FindDataTag(f)) return fail("CBArray::Load: Failed to find data tag");
  std::getc(f);  // the line feed after the tag
  // A header promising more than the file holds allocates nothing.
  if (BytesLeft(f) < bytes) return fail("CBArray::Load: Failed to load byte data");

  bool reuse = cells_ && ByteSize() == bytes;
  unsigned char* block = reuse ? cells_ : AllocCellBlock(bytes);
  if (!block) return fail("CBArray::Load: Failed to resize memory");
  auto count = static_cast<std::size_t>(width * height);
  if (std::fread(block, static_cast<std::size_t>(cellBytes), count, f) < count) {
    if (!reuse) delete[] block;
    return fail("CBArray::Load: Failed to load byte data");
  }
  std::fclose(f);
  if (!reuse) {
    FreeCells();
    cells_ = block;
    owned_ = true;
  }
  width_ = static_cast<int>(width);
  height_ = static_cast<int>(height);
  cellBytes_ = static_cast<int>(cellBytes);
  return 1;
}

}  // namespace orvel

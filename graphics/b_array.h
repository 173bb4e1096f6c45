// CBArray: a width x height grid of fixed-size cells. With 4-byte cells it is
// an image or frame (blue, green, red, 0; rows stored bottom-up), with 2-byte
// cells a tile map; masks and id grids use other sizes. Coordinates address
// stored rows: y = 0 is the first row of the block.
//
// Failures write their reason into gLastError and return 0; only Mirror
// prints. A failed call changes nothing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/safe_file_writer.h"

namespace orvel {

class CBArray {
 public:
  CBArray();
  // Frees the cells when the array owns them (not after Wrap).
  ~CBArray();
  CBArray(const CBArray&) = delete;
  CBArray& operator=(const CBArray&) = delete;

  // Set-up and access. Cell blocks are allocated with new[]; Adopt takes
  // such a block over, Detach hands it back to the caller unfreed.
  int SetSize(int width, int height, int cellBytes);
  int Alloc();
  int Init(int width, int height, int cellBytes);
  int Adopt(unsigned char* block);
  // Views a block it does not own (frame-set slots); Detach before the block goes.
  int Wrap(unsigned char* block);
  unsigned char* Detach();
  void GetSize(int* width, int* height, int* cellBytes) const;
  unsigned char* GetBuffer() const { return cells_; }
  bool OwnsCells() const { return cells_ && owned_; }
  // Copies the whole array into the caller's block of the same byte size.
  int GetData(unsigned char* block) const;
  int SetData(const unsigned char* block);
  int Copy(const CBArray& other);

  int Width() const { return width_; }
  int Height() const { return height_; }
  int CellBytes() const { return cellBytes_; }
  // width x height x cell bytes; 0 while any is unset.
  std::int64_t ByteSize() const;
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  // Cells written by the fills, copies and drawing operations since the
  // array was made, a cell written twice counted twice: how much a painter
  // draws over what it drew.
  std::uint64_t CellsWritten() const { return cellsWritten_; }

  // Whole-array operations.
  int Fill(unsigned char byte);
  int FillValue(const void* value, int length);
  int OverlayRaw(const unsigned char* block, const void* transparent);
  int ReplaceCell(const void* oldValue, const void* newValue);
  int Mirror(int type);

  // Cells and lines: 0 when a required point lies outside or an argument is
  // missing, and then nothing is drawn.
  int SetCell(const void* value, int x, int y);
  int GetCell(void* out, int x, int y) const;
  int DrawLine(const void* value, int x1, int y1, int x2, int y2);
  int DrawLineEx(const void* value, int x1, int y1, int x2, int y2, int truncate);
  int DrawLineShifted(const void* value, int x1, int y1, int x2, int y2, int truncate,
                      float shift);
  int DrawHLine(const void* value, int x1, int x2, int y);
  int DrawVLine(const void* value, int x, int y1, int y2);
  int FillBox(const void* value, int x1, int y1, int x2, int y2);

  // Fills bounded by a value.
  int VFillFromLine(const void* value, const void* boundary, int x1, int y1, int x2, int y2,
                    int towardRow0, int truncate);
  int HFillFromLine(const void* value, const void* boundary, int x1, int y1, int x2, int y2,
                    int towardColumn0, int truncate);
  int HFillFromVLine(const void* value, const void* boundary, int x, int y1, int y2, int mode);

  // Blits and patterns.
  int CopyRect(const CBArray& source, int x, int y, int sx1, int sy1, int sx2, int sy2);
  int DrawImageScaled(const CBArray& source, int x, int y, float scaleX, float scaleY,
                      const void* transparent);
  int DrawImageScaledMirrored(const CBArray& source, int x, int y, float scaleX, float scaleY,
                              const void* transparent, int mirror);
  int DotPatternBox(int x, int y, int columns, int rows, const void* value,
                    unsigned char columnGap, unsigned char rowGap, unsigned char columnOffset,
                    unsigned char rowOffset);
  int DotPatternBoxScaled(int x, int y, int columns, int rows, const void* value,
                          unsigned char columnGap, unsigned char rowGap,
                          unsigned char columnOffset, unsigned char rowOffset, float scaleX,
                          float scaleY);

  // The cell-array file: "QUILLBARROW977 B1 V1", "height width cellbytes",
  // "<Data>", then the raw cells, row 0 first. The target says whose file
  // it is (CSafeFileWriter::Target).
  int Save(const char* path, CSafeFileWriter::Target target = CSafeFileWriter::Target::kEngineFile) const;
  int Load(const char* path);

  // The largest byte size an array may have (sizes from files are checked
  // against it before anything is allocated).
  static constexpr std::int64_t kMaxBytes = 0x7fffffff;

 private:
  unsigned char* CellAt(int x, int y) const {
    return cells_ + static_cast<std::int64_t>(cellBytes_) * (x + static_cast<std::int64_t>(y) * width_);
  }
  std::ptrdiff_t RowBytes() const { return static_cast<std::ptrdiff_t>(cellBytes_) * width_; }
  void PutCell(const void* value, int x, int y);
  // The cell's bytes into out, without the tests.
  void CopyCellOut(void* out, int x, int y) const;
  int FillFromLine(const void* value, const void* boundary, int x1, int y1, int x2, int y2,
                   int towardZero, int truncate, bool byColumn);
  int LineCore(const void* value, int x1, int y1, int x2, int y2, int truncate, float shift);
  int DrawScaled(const CBArray& source, int x, int y, float scaleX, float scaleY,
                 const void* transparent, bool mirrored);
  void FreeCells();

  unsigned char* cells_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  int cellBytes_ = 0;
  bool owned_ = true;
  std::uint64_t cellsWritten_ = 0;
};

// Byte size of a grid, or -1 when any dimension is not positive or the size
// does not fit an array.
std::int64_t GridBytes(std::int64_t width, std::int64_t height, std::int64_t cellBytes);

// Allocates a zeroed cell block of n bytes with new[], or null.
unsigned char* AllocCellBlock(std::int64_t bytes);

}  // namespace orvel

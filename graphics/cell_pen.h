// Cell values as the drawing loops of CBArray write and compare them. Cells
// of 1 to 4 bytes (masks, maps, pixels) are held as one word, so writing or
// comparing one is a single move and a run of them is written in blocks of
// 16 or 48 bytes; cells of other sizes are copied and compared byte for byte.
// Either way a run gives the same bytes as writing its cells one by one.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace orvel {

// Sets the cells of a run from its n-th on, step bytes apart, until one
// holds the boundary, at most count in all; gives the number set. No
// pointer is made past the run's far end (back, that is before the array).
template <class Pen>
std::int64_t PutCellsUntil(const Pen& value, const Pen& boundary, unsigned char* at, std::ptrdiff_t step,
                           std::int64_t n, std::int64_t count) {
  for (; n < count; ++n) {
    unsigned char* cell = at + n * step;
    if (boundary.Is(cell)) break;
    value.Put(cell);
  }
  return n;
}

// A cell of N bytes (1 to 4), held in the first N bytes of a word whose
// other bytes are 0: two cells are equal when their words are.
template <int N>
class WordCellPen {
  static_assert(N >= 1 && N <= 4);

 public:
  WordCellPen(const void* value, int /*bytes*/) { std::memcpy(&word_, value, N); }

  static constexpr int Bytes() { return N; }
  bool Is(const unsigned char* at) const { return Load(at) == word_; }
  void Put(unsigned char* at) const { std::memcpy(at, &word_, N); }

  // count cells from at. A short run is written cell by cell; a longer one
  // a block of whole cells at a time (48 bytes: whole cells of every size).
  void PutRun(unsigned char* at, std::int64_t count) const {
    if constexpr (N == 1) {
      unsigned char byte = 0;
      std::memcpy(&byte, &word_, 1);
      if (count > 0) std::memset(at, byte, static_cast<std::size_t>(count));
      return;
    }
    constexpr int kBlockBytes = 48, kBlockCells = kBlockBytes / N;
    if (count >= 2 * kBlockCells) {
      unsigned char block[kBlockBytes];
      for (int i = 0; i < kBlockCells; ++i) std::memcpy(block + i * N, &word_, N);
      // Three 16-byte moves (one 48-byte copy can become a slow string move).
      for (; count >= kBlockCells; count -= kBlockCells, at += kBlockBytes) {
        std::memcpy(at, block, 16);
        std::memcpy(at + 16, block + 16, 16);
        std::memcpy(at + 32, block + 32, 16);
      }
    }
    for (; count > 0; --count, at += N) Put(at);
  }

  // Sets the cells from at on, one cell forward (kBack: back) at a time,
  // until one holds the boundary, at most count; gives the number set. Where
  // the compiler has vectors, cells of 1, 2 and 4 bytes are tested and set
  // 32 bytes at a time, as the lanes of two vectors.
  template <bool kBack>
  std::int64_t PutUntil(const WordCellPen& boundary, unsigned char* at, std::int64_t count) const {
    constexpr std::ptrdiff_t kStep = kBack ? -N : N;
    std::int64_t n = 0;
#if defined(__GNUC__)
    if constexpr (N != 3) {
      using Vector = typename Lanes::Vector;
      constexpr int kCells = 32 / N;
      if (count >= kCells) {
        // Filled in place: a vector returned by value changes the calling
        // convention where the target has no vector registers.
        Vector stop, ink;
        boundary.Spread(stop);
        Spread(ink);
        for (; n + kCells <= count; n += kCells) {
          unsigned char* block = kBack ? at - (n + kCells - 1) * N : at + n * N;
          Vector first, second;
          std::memcpy(&first, block, 16);
          std::memcpy(&second, block + 16, 16);
          const auto equal = (first == stop) | (second == stop);
          std::uint64_t halves[2];
          std::memcpy(halves, &equal, 16);
          if (halves[0] | halves[1]) break;
          std::memcpy(block, &ink, 16);
          std::memcpy(block + 16, &ink, 16);
        }
      }
    }
#endif
    // The rest, and the block that holds the boundary, cell by cell.
    return PutCellsUntil(*this, boundary, at, kStep, n, count);
  }

 private:
#if defined(__GNUC__)
  // 16 bytes of cells as one vector of lanes of the cell's size.
  struct Lanes {
    using Lane = std::conditional_t<N == 1, std::uint8_t, std::conditional_t<N == 2, std::uint16_t, std::uint32_t>>;
    typedef Lane Vector __attribute__((vector_size(16)));
  };

  // The cell in every lane.
  void Spread(typename Lanes::Vector& spread) const {
    typename Lanes::Lane lane = 0;
    std::memcpy(&lane, &word_, sizeof lane);
    spread = typename Lanes::Vector{} + lane;
  }
#endif

  static std::uint32_t Load(const unsigned char* at) {
    std::uint32_t word = 0;
    std::memcpy(&word, at, N);
    return word;
  }

  std::uint32_t word_ = 0;
};

// A cell of any other size, compared and copied through its bytes.
class ByteCellPen {
 public:
  ByteCellPen(const void* value, int bytes)
      : value_(static_cast<const unsigned char*>(value)), bytes_(static_cast<std::size_t>(bytes)) {}

  int Bytes() const { return static_cast<int>(bytes_); }
  bool Is(const unsigned char* at) const { return std::memcmp(at, value_, bytes_) == 0; }
  void Put(unsigned char* at) const { std::memcpy(at, value_, bytes_); }
  void PutRun(unsigned char* at, std::int64_t count) const {
    for (; count > 0; --count, at += bytes_) Put(at);
  }
  template <bool kBack>
  std::int64_t PutUntil(const ByteCellPen& boundary, unsigned char* at, std::int64_t count) const {
    const auto bytes = static_cast<std::ptrdiff_t>(bytes_);
    return PutCellsUntil(*this, boundary, at, kBack ? -bytes : bytes, 0, count);
  }

 private:
  const unsigned char* value_;
  std::size_t bytes_;
};

// Calls draw with the pen type for cells of this many bytes
// (std::type_identity<Pen>), so a loop is compiled once for each size the
// engine uses and once for all others.
template <class Draw>
decltype(auto) WithCellPen(int bytes, Draw&& draw) {
  switch (bytes) {
    case 1: return draw(std::type_identity<WordCellPen<1>>{});
    case 2: return draw(std::type_identity<WordCellPen<2>>{});
    case 3: return draw(std::type_identity<WordCellPen<3>>{});
    case 4: return draw(std::type_identity<WordCellPen<4>>{});
    default: return draw(std::type_identity<ByteCellPen>{});
  }
}

}  // namespace orvel

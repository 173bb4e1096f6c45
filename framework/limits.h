// Fixed buffer sizes of the framework, in one place.
#pragma once

#include <cstddef>

namespace orvel {

constexpr std::size_t kLastErrorSize = 512;    // gLastError
constexpr std::size_t kTokenBufferSize = 512;  // gTokenBuffer
constexpr std::size_t kLineBufferSize = 4096;  // gLineBuffer
constexpr std::size_t kFormatBufferSize = 512; // gFormatBuffer
constexpr std::size_t kInputBufferSize = 512;  // gInputBuffer

// Largest "LIST:" count a data file may declare: list positions are ids,
// which are unsigned 16-bit.
constexpr int kMaxListCount = 65535;

// Copies at most size - 1 characters and always terminates (size > 0).
void BoundedCopy(char* target, std::size_t size, const char* source);

}  // namespace orvel

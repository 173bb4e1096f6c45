// Sound tests run on the headless backend with its sound log, in a fresh
// working folder; .wav files are written by the test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace orvel::test {

struct WavFormat {
  std::uint16_t tag = 1;
  std::uint16_t channels = 1;
  std::uint32_t rate = 8000;
  std::uint16_t bits = 8;
  std::uint16_t align = 0;  // 0: channels * bits / 8
  std::uint32_t frames = 2000;  // 250 ms at 8 kHz
};

// The canonical 44-byte header and the samples.
std::string WavBytes(const WavFormat& format);

class SoundFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  void WriteWav(const std::string& path, const WavFormat& format = {}) const;
  // The sound log's lines so far.
  std::vector<std::string> Log() const;
  // The log lines that start with the event.
  std::vector<std::string> Events(const std::string& event) const;

  TempDir dir_;
  std::string logPath_;
};

}  // namespace orvel::test

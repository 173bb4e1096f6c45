/*
 * Gives sound tests a headless backend that logs its sound events, and wave files with generated
 * samples. SetUp sends the log into the test's own folder; tests write files, act, then read the
 * log back through Log, which Events narrows to one event. Configure must come first and Shutdown
 * last.
 */
#include "tests/framework/sound_fixture.h"

#include <sstream>

#include "framework/text_facade.h"
#include "platform/platform.h"

namespace orvel::test {

std::string WavBytes(const WavFormat& s) {
  std::uint16_t align = s.align ? s.align : static_cast<std::uint16_t>(s.channels * s.bits / 8);
  std::uint32_t dataSize = s.frames * (align ? align : 1);
  std::string out;
  // Appends a number lowest byte first, as RIFF files store it.
  auto put = [&out](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  out += "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36 header bytes plus the data.
  put(36 + dataSize, 4);
  out += "WAVEfmt ";
  put(16, 4);
  put(s.tag, 2);
  put(s.channels, 2);
  put(s.rate, 4);
  put(s.rate * align, 4);
  put(align, 2);
  put(s.bits, 2);
  out += "data";
  put(dataSize, 4);
  for (std::uint32_t i = 0; i < dataSize; ++i) out.push_back(static_cast<char>(128 + (i % 32)));
  return out;
}

void SoundFixture::SetUp() {
  OrvelHostOptions o{};
  o.headless = 1;
  logPath_ = dir_.path() + "/sound.log";
  o.soundLogFile = logPath_.c_str();
  plat::Configure(&o);
  TakeCapturedLines();
}

void SoundFixture::TearDown() {
  plat::Shutdown();
  TakeCapturedLines();
}

void SoundFixture::WriteWav(const std::string& path, const WavFormat& format) const {
  dir_.Write(path, WavBytes(format));
}

std::vector<std::string> SoundFixture::Log() const {
  std::vector<std::string> lines;
  std::istringstream in(dir_.Read("sound.log"));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> SoundFixture::Events(const std::string& event) const {
  std::vector<std::string> out;
  // The added blank keeps an event from matching a longer word.
  for (const std::string& line : Log())
    if (line.rfind(event + " ", 0) == 0) out.push_back(line);
  return out;
}

}  // namespace orvel::test

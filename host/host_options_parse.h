// Command-line parsing of the host program.
#pragma once

#include <string>
#include <vector>

#include "platform/host_options.h"

namespace orvel::host {

struct HostArgs {
  OrvelHostOptions options{};
  std::string dir;
  std::string keys, transcript, soundLog;
  std::string settingsFile;
  bool help = false;
};

// Parses argv; false with a message in error on a bad option.
bool ParseHostArgs(const std::vector<std::string>& args, HostArgs& out, std::string& error);
const char* HostUsage();

}  // namespace orvel::host

// "game.dat" in the folder "save": the name of the last loaded or saved game,
// kept between runs.
#include <cstdio>
#include <cstring>
#include <string>

#include "framework/dir_ops.h"
#include "framework/file_utils.h"
#include "framework/limits.h"
#include "framework/text_facade.h"
#include "shell/game_ui.h"

namespace orvel {
namespace {

constexpr const char* kGameStatePath = "save\\game.dat";
constexpr const char* kGameStateTempPath = "save\\game.dat.tmp";
constexpr const char* kSaveTagLine = "QUILLBARROW977 DATA V1";
constexpr int kMaxLeadingBlanks = 8;

// The name names one folder directly under "save": nothing that could reach
// elsewhere is taken.
bool IsPlainFolderName(const char* name) {
  if (!*name || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
  for (const char* p = name; *p; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (c < 32 || c == '/' || c == '\\' || c == ':') return false;
  }
  return true;
}

// One line into a bounded buffer, without its line end; the rest of a longer
// line is dropped. False at the end of the file.
bool ReadBoundedLine(std::FILE* file, std::string& line) {
  line.clear();
  int c;
  bool any = false;
  while ((c = std::fgetc(file)) != EOF) {
    any = true;
    if (c == '\n') break;
    if (line.size() < kLineBufferSize - 1) line += static_cast<char>(c);
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return any;
}

}  // namespace

int CGameUI::LoadGameState() {
  std::FILE* file = FOpenChecked(kGameStatePath, "r");
  if (!file) return 1;  // no game saved yet
  // Only the first word of a line counts, as for every data file: "#"
  // comments, "/*" ... "*/" blocks; the tag line is no keyword we know.
  std::string line;
  bool inCommentBlock = false;
  while (ReadBoundedLine(file, line)) {
    std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos) continue;
    std::size_t end = line.find_first_of(" \t", start);
    std::string keyword = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (inCommentBlock) {
      if (keyword == "*/") inCommentBlock = false;
      continue;
    }
    if (keyword == "/*") inCommentBlock = true;
    if (keyword != "LOADNAME:" || end == std::string::npos) continue;
    const char* rest = line.c_str() + end;
    for (int i = 0; i < kMaxLeadingBlanks && *rest == ' '; ++i) ++rest;
    if (!*rest || !IsPlainFolderName(rest)) continue;
    if (!UpdateAllocString(lastSaveName, rest)) PrintLine("ERROR (LoadGameState LOADNAME): Failed");
  }
  std::fclose(file);
  return 1;
}

int CGameUI::SaveGameState() {
  // Written beside the old file and renamed over it, so a failed write
  // keeps the last good one.
  std::FILE* file = FOpenChecked(kGameStateTempPath, "wb");
  if (!file) {
    PrintLineF("ERROR (SaveGameState): Could not open %s", kGameStatePath);
    return 0;
  }
  bool ok = std::fprintf(file, "%s\n\n", kSaveTagLine) > 0;
  if (lastSaveName) ok = ok && std::fprintf(file, "LOADNAME: %s\n", lastSaveName.get()) > 0;
  ok = (std::fflush(file) == 0) && ok;
  ok = (std::fclose(file) == 0) && ok;
  if (!ok || !RenameFile(kGameStateTempPath, kGameStatePath)) {
    RemoveFile(kGameStateTempPath);
    PrintLineF("ERROR (SaveGameState): Could not open %s", kGameStatePath);
    return 0;
  }
  return 1;
}

}  // namespace orvel

// "game.dat" in the folder "save": the name of the last loaded or saved game,
// kept between runs.
#include <cstdio>
#include <cstring>

#include "framework/data_file_reader.h"
#include "framework/dir_ops.h"
#include "framework/file_utils.h"
#include "framework/string_utils.h"
#include "framework/text_facade.h"
#include "shell/game_ui.h"

namespace orvel {
namespace {

constexpr const char* kGameStatePath = "save\\game.dat";
constexpr const char* kGameStateTempPath = "save\\game.dat.tmp";
constexpr const char* kSaveTagLine = "QUILLBARROW977 DATA V1";
constexpr int kMaxLeadingBlanks = 8;

}  // namespace

int CGameUI::LoadGameState() {
  CDataFileReader reader;
  if (!reader.Open(kGameStatePath)) return 1;  // no game saved yet
  while (const char* keyword = reader.NextKeyword()) {
    if (std::strcmp(keyword, "LOADNAME:") == 0) {
      if (const char* rest = reader.ReadRestOfLine()) {
        SkipSpaces(&rest, kMaxLeadingBlanks);
        // Only a folder directly under "save" is taken.
        if (*rest && IsPlainFolderName(rest) && !UpdateAllocString(lastSaveName, rest))
          PrintLine("ERROR (LoadGameState LOADNAME): Failed");
      }
    }
    reader.SkipLine();
  }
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

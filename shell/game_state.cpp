// "game.dat" in the folder "save": the name of the last loaded or saved game,
// kept between runs.
#include <cstdio>
#include <cstring>
#include <string>

#include "framework/data_file_reader.h"
#include "framework/dir_ops.h"
#include "framework/file_utils.h"
#include "framework/safe_file_writer.h"
#include "framework/string_utils.h"
#include "framework/text_facade.h"
#include "shell/game_state_file.h"
#include "shell/game_ui.h"

namespace orvel {
namespace {

constexpr const char* kGameStatePath = "save\\game.dat";
constexpr const char* kSaveTagLine = "QUILLBARROW977 DATA V1";
constexpr int kMaxLeadingBlanks = 8;

}  // namespace

void ClearLeftGameState() { RemoveDirEntry((std::string(kGameStatePath) + ".tmp").c_str()); }

int CGameUI::LoadGameState() {
  CDataFileReader reader;
  if (!reader.Open(kGameStatePath)) return 1;  // no game saved yet
  while (const char* keyword = reader.NextKeyword()) {
    if (std::strcmp(keyword, "LOADNAME:") == 0) {
      if (const char* rest = reader.ReadRestOfLine()) {
        SkipSpaces(&rest, kMaxLeadingBlanks);
        // Only a folder directly under "save" is taken, named on whatever
        // system it was made.
        if (*rest && IsFolderEntryName(rest) && !UpdateAllocString(lastSaveName, rest))
          PrintLine("ERROR (LoadGameState LOADNAME): Failed");
      }
    }
    reader.SkipLine();
  }
  return 1;
}

int CGameUI::SaveGameState() {
  CSafeFileWriter writer;
  std::FILE* file = writer.Open(kGameStatePath);
  bool ok = file && std::fprintf(file, "%s\n\n", kSaveTagLine) > 0;
  if (lastSaveName) ok = ok && std::fprintf(file, "LOADNAME: %s\n", lastSaveName.get()) > 0;
  if (!ok || !writer.Commit()) {
    PrintLineF("ERROR (SaveGameState): Could not open %s", kGameStatePath);
    return 0;
  }
  return 1;
}

}  // namespace orvel

/*
 * Rewrites an older save so that its trigger states fit changed trigger lists. A block of commands
 * is picked by the save's version and read into a list that the caller must free. The list is
 * walked by a 1-based index that the per-save step and the per-map step share, each TYPE command
 * opening one map's run. All output goes to a side folder, which replaces the data set's slot only
 * after each step has succeeded, so the folder being converted is just read until then. The
 * version warning, the convert-and-load menu step and the repairs of a loaded game's exit values
 * and attribute values stand beside this.
 */
#include "world/save_conversion.h"

#include <cstdio>
#include <new>
#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/data_file_reader.h"
#include "framework/dir_ops.h"
#include "framework/file_utils.h"
#include "framework/folder_swap.h"
#include "framework/number_utils.h"
#include "framework/string_utils.h"
#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "world/game.h"
#include "framework/safe_file_writer.h"
#include "world/save_paths.h"

namespace orvel {
namespace {

// More commands than any data set needs; a larger count is a broken file.
constexpr int kMaxConvCommands = 4096;
// What a save without a version file is called, and matched as.
constexpr const char* kUndefinedVersion = "[undefined]";

// Commands are numbered from 1, and any number outside the list gives null. The walks over the
// list rely on that null as their end mark, so they need no count of their own.
CSaveConvCmd* CommandAt(CVPList* list, int i) {
  return list && i >= 1 && i <= list->GetCount() ? static_cast<CSaveConvCmd*>(list->GetByIndex(i - 1)) : nullptr;
}

// Takes over the partly filled list, which may still be null, and hands back null so that a caller
// can report, free and return in one statement.
CVPList* ConvListFailed(CVPList* list) {
  PrintLine("ERROR (LoadSaveConvList): Failed");
  FreeSaveConvList(list);
  return nullptr;
}

// One line without its line end (LF or CR LF); false at the end of the file.
bool ReadWholeLine(std::FILE* file, std::string& line) {
  line.clear();
  int c = 0;
  bool any = false;
  while ((c = std::fgetc(file)) != EOF) {
    // Set even for a bare line end, so an empty line is told apart from the end of the file. A
    // last line without a line end is returned as well.
    any = true;
    if (c == '\n') break;
    line.push_back(AsChar(c));
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return any;
}

// Pass null while no writer is open yet. With a writer, its temporary file is dropped and the
// target file stays as it was.
int TrigSaveFailed(CSafeFileWriter* writer) {
  if (writer) writer->Abandon();
  PrintLine("ERROR (ConvertTrigSave): Failed");
  return 0;
}

// One trigger to add: the id it takes in the new list and the state, 0 or 1, that it starts with.
struct InsertCmd {
  int id = 0;
  int done = 0;
};

}  // namespace

// The text is released with free, so it must come from malloc or a relative of it, not from new.
CSaveConvCmd::~CSaveConvCmd() { std::free(text); }

void FreeSaveConvList(CVPList* list) {
  if (!list) return;
  list->FreeContents<CSaveConvCmd>();
  delete list;
}

// Finds the first DEF: line whose old version equals the save's, then collects the commands after
// it in file order. With "DEF: 3 1.0 1.1" and a save of version 1.0, room is made for three
// commands. The caller owns the list and frees it with FreeSaveConvList.
CVPList* LoadSaveConvList(const char* saveVersion, int dataSet) {
  char path[kSavePathSize];
  std::snprintf(path, sizeof path, "DATA%d\\saveconv.dat", dataSet);
  CDataFileReader reader;
  if (!FileExists(path) || !reader.Open(path)) return nullptr;
  // A null and an empty version both look for the block written for saves without a version.
  const char* wanted = saveVersion && *saveVersion ? saveVersion : kUndefinedVersion;
  CVPList* list = nullptr;
  int count = 0, filled = 0;
  while (const char* keyword = reader.NextKeyword()) {
    if (!list) {
      if (std::strcmp(keyword, "DEF:") != 0) {
        reader.SkipLine();
        continue;
      }
      const char* rest = reader.ReadRestOfLine();
      int n = 0;
      char oldVersion[16] = "", newVersion[16] = "";
      // Each buffer holds 15 characters and the terminator, so a save version longer than 15
      // characters can match no block. A short DEF: line fails the load even when it belongs to
      // another version.
      if (!rest || std::sscanf(rest, "%d %15s %15s", &n, oldVersion, newVersion) < 3) return ConvListFailed(list);
      // The rest of this line is already read, so no SkipLine here. The commands of the refused
      // block are then passed over by the branch above, since their keywords are not DEF:.
      if (std::strcmp(oldVersion, wanted) != 0) continue;
      if (n == 0) return nullptr;  // nothing to convert for this version
      if (n < 0 || n > kMaxConvCommands) return ConvListFailed(list);
      list = new (std::nothrow) CVPList;
      if (!list || !list->Init(n)) return ConvListFailed(list);
      count = n;
      continue;
    }
    int kind = CSaveConvCmd::kNone;
    if (std::strcmp(keyword, "TYPE") == 0) kind = CSaveConvCmd::kType;
    if (std::strcmp(keyword, "VERLSIZE") == 0) kind = CSaveConvCmd::kVerLSize;
    if (std::strcmp(keyword, "INSERT") == 0) kind = CSaveConvCmd::kInsert;
    if (kind == CSaveConvCmd::kNone) {
      reader.SkipLine();
      continue;
    }
    const char* rest = reader.ReadRestOfLine();
    // The count on the DEF: line is the list's size, so one command more than declared is a
    // failure and not a write past the end.
    if (filled >= count) return ConvListFailed(list);
    for (int blanks = 0; rest && blanks < 8 && (*rest == ' ' || *rest == '\t'); ++blanks) ++rest;
    auto* command = new (std::nothrow) CSaveConvCmd;
    if (!command) return ConvListFailed(list);
    command->kind = kind;
    command->text = AllocString(rest ? rest : "");
    // The command enters the list before its text is checked, so the failure path on the next line
    // frees it together with the list.
    list->Set(++filled, command);
    if (!command->text) return ConvListFailed(list);
  }
  return list;
}

// On entry *index is the first command after the map's TYPE. The function works in three steps:
// find the end of the run, parse the run into arrays, then copy the file line by line, changing
// only TRIGGERS:, T: and P: lines.
int ConvertTrigSave(CVPList* commands, const char* source, const char* target, int map, int* index) {
  if (!commands || !CommandAt(commands, 1)) {
    PrintLine("ERROR (ConvertTrigSave): No commands defined");
    return TrigSaveFailed(nullptr);
  }
  if (!source || !target || !index) {
    PrintLine("ERROR (ConvertTrigSave): Missing param(s)");
    return TrigSaveFailed(nullptr);
  }
  // This map's commands run up to the next TYPE, where the walk goes on.
  const int first = *index;
  int next = first;
  while (CSaveConvCmd* c = CommandAt(commands, next)) {
    if (c->kind == CSaveConvCmd::kType) break;
    ++next;
  }
  *index = next;

  char from[kSavePathSize], to[kSavePathSize], name[32];
  std::snprintf(name, sizeof name, "trigsave%d.dat", map);
  if (!JoinFolderPath(from, sizeof from, source, name) || !JoinFolderPath(to, sizeof to, target, name))
    return TrigSaveFailed(nullptr);
  // A map without saved trigger state has nothing to convert. *index has already moved on, so the
  // caller goes straight to the next map.
  if (!FileExists(from)) return 1;

  // The commands are read before anything is written.
  int expectedSize = -1;
  std::string checks;  // the order of VERLSIZE and INSERT: 'V' or 'I'
  // Both arrays hold 64 entries, and the parsing below refuses a 65th command of either kind
  // before storing it.
  InsertCmd inserts[64];
  int insertCount = 0;
  int sizes[64];
  int sizeCount = 0;
  for (int i = first; i < next; ++i) {
    const CSaveConvCmd* c = CommandAt(commands, i);
    if (c->kind == CSaveConvCmd::kVerLSize) {
      if (sizeCount >= 64 || std::sscanf(c->text, "%9d", &expectedSize) != 1) return TrigSaveFailed(nullptr);
      sizes[sizeCount++] = expectedSize;
      checks.push_back('V');
    } else if (c->kind == CSaveConvCmd::kInsert) {
      InsertCmd insert;
      // The second number may be left out, and the new trigger then starts with state 0.
      if (insertCount >= 64 || std::sscanf(c->text, "%9d %9d", &insert.id, &insert.done) < 1 ||
          insert.done < 0 || insert.done > 1)
        return TrigSaveFailed(nullptr);
      inserts[insertCount++] = insert;
      checks.push_back('I');
    }
  }

  PrintLineF("Converting %s", from);
  std::FILE* in = FOpenChecked(from, "rb");
  CSafeFileWriter writer;
  std::FILE* out = in ? writer.Open(to) : nullptr;
  if (!out) {
    // The line names the file that could not be opened.
    if (in) std::fclose(in);
    PrintLineF("ERROR (ConvertTrigSave): Could not open %s", in ? to : from);
    return TrigSaveFailed(nullptr);
  }
  // Set when the trigger count does not fit; every later line is then copied as it is. The
  // decision falls at the TRIGGERS: line, so that line has to come before the T: and P: lines.
  bool plain = false;
  // How many added triggers have been written so far. It shifts the first number of each later T:
  // line, so those lines must be read in their list order.
  int inserted = 0;
  std::string line;
  bool ok = true;
  while (ok && ReadWholeLine(in, line)) {
    char word[16] = "";
    // Blank lines have no word to scan and are copied too.
    if (plain || std::sscanf(line.c_str(), "%15s", word) != 1) {
      std::fprintf(out, "%s\n", line.c_str());
      continue;
    }
    int a = 0, b = 0, c = 0;
    if (std::strcmp(word, "TRIGGERS:") == 0) {
      if (std::sscanf(line.c_str(), "%*15s %9d", &a) != 1) {
        ok = false;
        break;
      }
      // Replays the commands on the saved count: INSERT adds one, VERLSIZE demands that the
      // running count equals its number. With VERLSIZE 10, INSERT 3, VERLSIZE 11, a file of 10
      // triggers passes both checks and gets the count 11. A file of 11 already fails the first
      // check and is copied unchanged.
      int count = a, v = 0;
      for (char step : checks) {
        if (step == 'I') {
          ++count;
        } else if (sizes[v++] != count) {
          plain = true;
          break;
        }
      }
      if (plain) {
        std::fprintf(out, "%s\n", line.c_str());
      } else {
        std::fprintf(out, "TRIGGERS: %d\n", a + insertCount);
      }
    } else if (std::strcmp(word, "T:") == 0) {
      if (std::sscanf(line.c_str(), "%*15s %9d %9d %9d", &a, &b, &c) != 3) {
        ok = false;
        break;
      }
      // With "INSERT 3 0", the line "T: 2 3 1" becomes "T: 2 3 0" for the added trigger and "T: 3
      // 4 1" for the old one. The next line, "T: 3 4 0", becomes "T: 4 5 0". The id is raised as
      // the inserts are gone through, so each INSERT id counts in the numbering that the inserts
      // before it have produced.
      int at = a + inserted, id = b;
      for (int i = 0; i < insertCount; ++i) {
        if (inserts[i].id == id) {
          std::fprintf(out, "T: %d %d %d\n", at, inserts[i].id, inserts[i].done);
          ++at;
          ++id;
          ++inserted;
        } else if (inserts[i].id < id) {
          ++id;
        }
      }
      std::fprintf(out, "T: %d %d %d\n", at, id, c);
    } else if (std::strcmp(word, "P:") == 0) {
      if (std::sscanf(line.c_str(), "%*15s %9d %9d %9d", &a, &b, &c) != 3) {
        ok = false;
        break;
      }
      // The third number is a trigger id and moves by the same rule as in T: lines. With an insert
      // at 3, "P: 5 1 3" becomes "P: 5 1 4", while an id of 2 stays.
      for (int i = 0; i < insertCount; ++i)
        if (inserts[i].id <= c) ++c;
      std::fprintf(out, "P: %d %d %d\n", a, b, c);
    } else {
      std::fprintf(out, "%s\n", line.c_str());
    }
  }
  // Reached both at the end of the file and after a malformed line, so the input is closed on
  // either way out.
  std::fclose(in);
  // Results of the single writes are not looked at, because Commit fails if one of them did. After
  // a malformed line Commit is not called at all, so no half-converted file gets its final name.
  if (!ok || !writer.Commit()) return TrigSaveFailed(&writer);
  return plain ? 2 : 1;
}

int ConvertSave(CVPList* commands, const char* source, const char* target, const char* newVersion) {
  if (!commands || !source || !target || !newVersion) {
    PrintLine("ERROR (ConvertSave): Missing param(s)");
    return 0;
  }
  if (!CommandAt(commands, 1)) {
    PrintLine("ERROR (ConvertSave): No commands defined");
    return 0;
  }
  if (!FileExists(target) && !MakeDir(target)) {
    PrintLineF("ERROR (ConvertSave): Could not create destination directory %s", target);
    return 0;
  }
  int i = 1;
  // Each round must start at a "TYPE TRIG <map>" command; anything else fails the conversion.
  // ConvertTrigSave leaves i at the next TYPE or past the end, which keeps the rounds in step.
  while (CSaveConvCmd* c = CommandAt(commands, i)) {
    char word[16] = "";
    int map = 0;
    if (c->kind != CSaveConvCmd::kType || std::sscanf(c->text, "%15s %9d", word, &map) < 1 ||
        std::strcmp(word, "TRIG") != 0)
      return 0;
    ++i;
    const int result = ConvertTrigSave(commands, source, target, map, &i);
    if (result == 0) return 0;
    // A map whose trigger count did not fit ends the rewriting without failing it. The maps after
    // it are not rewritten and are left to the copy at the end.
    if (result == 2) break;
  }
  // The new version file has to be in the target before the missing files are copied, so that the
  // old one is not taken over from the source.
  if (!SaveVersionFileDir(target, newVersion)) return 0;
  // A file that cannot be copied (a link, in a save from outside) fails the
  // whole conversion: the slot stays as it was.
  return CopyMissingFiles(source, target);
}

// The source may be any save folder, but the result always lands in the data set's own slot.
// Nothing on disk is touched before the player has agreed.
int CheckConvertSave(const char* saveFolder, const char* currentVersion, int dataSet) {
  if (!saveFolder) {
    PrintLine("No save name specified so no conversion possible");
    return 2;
  }
  if (!currentVersion) {
    PrintLineF("No current save version specified for scenario %d so no conversion necessary", dataSet);
    return 3;
  }
  OwnedText saved;
  LoadVersionFile(saveFolder, saved);
  // A save without a readable version counts as an empty version, which LoadSaveConvList turns
  // into the undefined one.
  const char* version = saved ? saved.get() : "";
  if (std::strcmp(version, currentVersion) == 0) {
    PrintLine("Versions match so no conversion necessary");
    return 3;
  }
  // Null also stands for a block of 0 commands and for a version that no block names, and all of
  // these end as "not possible". From here on, each way out has to free the list.
  CVPList* commands = LoadSaveConvList(version, dataSet);
  if (!commands) {
    PrintLine("Unabled to load conversion command list; conversion not possible");
    return 3;
  }
  PrintLineF("Version of save (source): %s", *version ? version : kUndefinedVersion);
  PrintLineF("Current save version (target): %s", currentVersion);
  PrintLineF("Save: %s", saveFolder);
  PrintF("Do you wish to continue? ");
  if (!GetYesNo()) {
    FreeSaveConvList(commands);
    return 2;
  }
  // The extra 8 bytes take "-conv" after a slot path of full length, so the name is not cut to
  // that of another folder.
  char slot[kSavePathSize], conv[kSavePathSize + 8], aside[kSavePathSize + 16];
  MakeSaveDirPath(slot, sizeof slot, dataSet);
  std::snprintf(conv, sizeof conv, "%s-conv", slot);
  // What an earlier conversion left behind must not mix into this one.
  if (FileExists(conv) && !ADeleteDir(conv)) {
    PrintLineF("ERROR (CheckConvertSave): Could not delete %s", conv);
    FreeSaveConvList(commands);
    return 0;
  }
  const int converted = ConvertSave(commands, saveFolder, conv, currentVersion);
  FreeSaveConvList(commands);
  // A partial result is deleted at once; the slot has not been touched yet.
  if (!converted) {
    ADeleteDir(conv);
    return 0;
  }
  // The converted save is swapped in for the slot: a failure keeps the
  // slot, a kill leaves the one or the other whole.
  if (!SwapInFolder(conv, slot)) {
    PrintLineF("ERROR (CheckConvertSave): Could not rename %s to %s", conv, slot);
    if (FileExists(conv)) ADeleteDir(conv);
    return 0;
  }
  // By now the swap has succeeded, so a leftover aside folder earns a message but does not change
  // the result.
  if (MakeAsideFolderPath(aside, sizeof aside, slot) && FileExists(aside))
    PrintLineF("ERROR (CheckConvertSave): Could not delete %s", aside);
  PrintLine("Done");
  return 1;
}

int WarnSaveVersion(const char* saveFolder, const char* currentVersion) {
  // With either value missing there is nothing to compare, so loading goes on without a question.
  if (!saveFolder || !currentVersion) return 1;
  OwnedText saved;
  LoadVersionFile(saveFolder, saved);
  if (saved && std::strcmp(saved.get(), currentVersion) == 0) return 1;
  PrintLineF(
      "WARNING: This save is version %s but the current save version is %s.  This save may or may not function "
      "correctly in this version.  However, there is an option available to attempt to convert old saves to the "
      "current version (an advanced option in the main menu).",
      saved ? saved.get() : kUndefinedVersion, currentVersion);
  PrintF("Do you wish to cancel? ");
  // The question asks about cancelling, so yes gives 2 and no lets the load go on.
  return GetYesNo() ? 2 : 1;
}

int CGame::ConvertAndLoadGame(const char* saveFolder) {
  const int result = CheckConvertSave(saveFolder, saveVersion.get(), dataSet);
  if (result == 0) return 0;
  // Cancelled and not needed both become 2 here, so the caller can't tell them apart.
  if (result != 1) return 2;
  PrintF("Do you wish to load the game? ");
  // The converted save lies in the current slot, which is why the current game is loaded and not
  // saveFolder.
  return GetYesNo() ? LoadCurrentGame() : 2;
}

// Returns 0 only for an unknown option, and then without a new prompt. A fix that was declined,
// did not apply or printed FAILED still returns 1.
int CGame::BugFixOption(int option) {
  auto gap = [] { PrintNewLine(); };
  if (option == 1) {
    PrintLine("!!! BUG FIX OPTION: REMOVE INVALID EXIT POINT !!!");
    gap();
    int map = 0, x = 0, y = 0;
    GetExitMap(&map, &x, &y);
    // A map number of 0 means no exit value. A second entry must exist as well, so that one is
    // left after the removal.
    if (!map) {
      PrintLine("You have no exit maps defined; this fix does not apply to this save");
    } else if (!returnPoints[1].map) {
      PrintLine("You have only 1 exit map defined; this fix does not apply to this save");
    } else {
      PrintLine("Please use this option very carefully and only when needed!");
      PressAnyKey();
      gap();
      PrintF("%s",
             "This should be used when exiting a certain location goes to the wrong destination even in the latest "
             "version because you are using a save game from an older version before the bug that caused the "
             "problem was fixed.");
      PrintF("%s",
             "  This will change the current state of your game by removing an exit value that should have already "
             "been removed.  This should ONLY be done if your save game has already been corrupted by the bug that "
             "didn't do this in some cases when it should have.");
      PrintF("%s",
             "  To be clear, this problem will NOT happen when the game was saved with the current version but is "
             "only a problem and only helps with saves done via an older version.");
      PrintF("%s",
             "  This must be done from a point BEFORE you attempt to exit; it cannot help after you have already "
             "exited to the wrong location.  If you have already exited, you must have and reload to a save point "
             "PRIOR to exiting (and of course it must be one that is after the incorrect exit location was already "
             "included in the save or no fix would be necessary).");
      PrintF("%s", "  Make certain that you are on the map you need to exit, not one nested within it.");
      PrintLine(
          "  If another additional exit value is detected, it is likely you also will need to remove it.  However, "
          "if this does not work properly then reload and try again without doing so.");
      PressAnyKey();
      gap();
      PrintLine(
          "If the save you loaded from is the current/default save (rather than a named save), please consider "
          "backing it up before proceeding in case you accidentally use this bug fix at the wrong point.  Further, "
          "please consider saving the next game under a new named save for the same reason.");
      PressAnyKey();
      gap();
      PrintLine("The following exit value will be removed:");
      PrintLineF("Map %d at position %d %d", map, x, y);
      PressAnyKey();
      gap();
      PrintF("Are you sure you wish to proceed? ");
      if (GetYesNo()) {
        PopExitMap();
        PrintLine("DONE");
        // The same test is made again after the removal, so a second one is offered only while a
        // further entry remains. One run removes two at most.
        if (returnPoints[1].map) {
          // Read again because map, x and y still hold the value just removed.
          GetExitMap(&map, &x, &y);
          gap();
          PrintLine("There is still an additional exit value:");
          PrintLineF("Map %d at position %d %d", map, x, y);
          gap();
          PrintF("Would you like to also remove it? ");
          if (GetYesNo()) {
            PopExitMap();
            PrintLine("DONE");
          }
        }
      }
    }
  } else if (option == 2) {
    PrintLine("!!! BUG FIX OPTION: RECALCULATE ATTRIBUTE-RELATED VALUES !!!");
    gap();
    PrintF("%s",
           "This should be used when a bug in the attribute increase mechanism lowered your AC, AB, DDB, or saving "
           "throw values instead of increasing them when using an older version of the game before the bug that "
           "caused the problem was fixed.");
    PrintF("%s",
           "  This will change the current state of your game by recalculating these values properly.  This is "
           "only necessary if your save game has already been corrupted by the bug.");
    PrintLine(
        "  To be clear, this problem will NOT happen when the increase was done with the current version but is "
        "only a problem and only helps with saves done via an older version after that older version set the "
        "values incorrectly.");
    PressAnyKey();
    gap();
    PrintF("Do you wish to proceed? ");
    if (GetYesNo()) PrintLine(ResetAttribVals() ? "DONE" : "FAILED");
  } else {
    return 0;
  }
  Reprompt();
  return 1;
}

}  // namespace orvel

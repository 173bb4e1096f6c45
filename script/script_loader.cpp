/*
 * Builds a script list from text: a line count, then lines made of an id, a command word and
 * arguments. A load object reads word by word from the main file, or from one open include until
 * that ends, and appends a CScriptLine for a command line. The outcome is all or nothing: a failed
 * line or include frees what was built and gives null. Reading must start at the count, so loading
 * by path first skips past the keyword. The main file is closed by whoever opened it, an include
 * by the load itself.
 */
#include "script/script_loader.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/count_reader.h"
#include "framework/field_readers.h"
#include "framework/file_utils.h"
#include "framework/limits.h"
#include "framework/number_utils.h"
#include "framework/scan_primitives.h"
#include "framework/text_facade.h"
#include "framework/vpi_list.h"
#include "script/script_commands.h"
#include "script/script_line.h"

namespace orvel {
namespace {

bool IsLineEnd(int c) { return c == '\n' || c == '\r'; }

// Characters up to a space or the line end, cut to the line buffer's width.
std::size_t ReadBareWord(std::FILE* file, std::string& out) {
  char buffer[kLineBufferSize];
  std::size_t n = scan::Set(file, buffer, sizeof buffer, [](int c) { return c != ' ' && !IsLineEnd(c); });
  out.assign(buffer);
  return n;
}

// After the opening quote: everything up to the next quote, line ends
// included; the closing quote is consumed.
std::size_t ReadQuoted(std::FILE* file, std::string& out) {
  char buffer[kLineBufferSize];
  std::size_t n = scan::Set(file, buffer, sizeof buffer, [](int c) { return c != '"'; });
  if (n > 0) scan::Literal(file, '"');
  out.assign(buffer);
  return n;
}

// Only the first character is tested, so "12abc" counts as a number word, while "-5" does not and
// its line is skipped.
bool IsNumberWord(const char* word) { return word[0] >= '0' && word[0] <= '9'; }

class ScriptLoad {
 public:
  ScriptLoad(std::FILE* file, std::uint16_t dataSet) : main_(file), dataSet_(dataSet) {}
  // A failed load can return with the include still open, so it is closed here. The main file
  // belongs to the caller and stays open.
  ~ScriptLoad() {
    if (include_) std::fclose(include_);
  }

  CVPIList* Run();

 private:
  std::FILE* Current() const { return include_ ? include_ : main_; }
  int Include();
  int CommandLine(const char* idWord);
  // For failures once lines may have been appended: deleting the list alone would leave its
  // CScriptLine objects behind, so the unique_ptr gives it up to FreeScript.
  CVPIList* Fail() {
    FreeScript(list_.release());
    return nullptr;
  }

  std::FILE* main_;
  std::FILE* include_ = nullptr;
  std::uint16_t dataSet_;
  std::unique_ptr<CVPIList> list_;
};

CVPIList* ScriptLoad::Run() {
  int capacity = 0;
  if (!ReadCount(main_, &capacity)) return nullptr;
  list_ = std::make_unique<CVPIList>();
  if (!list_->Init(capacity, 0)) return nullptr;
  bool inBlock = false;
  char word[kLineBufferSize];
  for (;;) {
    std::FILE* file = Current();
    bool ended = !scan::Word(file, word, sizeof word);
    if (!ended && !inBlock && std::strcmp(word, "END") == 0) ended = true;
    // In an include, END or the end of the file finishes just that include, and the main file goes
    // on after its INCLUDE: line. In the main file it finishes the load.
    if (ended) {
      if (!include_) return list_.release();
      std::fclose(include_);
      include_ = nullptr;
      continue;
    }
    if (inBlock) {
      if (std::strcmp(word, "*/") == 0) inBlock = false;
    } else if (std::strcmp(word, "/*") == 0) {
      inBlock = true;
    } else if (std::strcmp(word, "INCLUDE:") == 0) {
      if (!Include()) return Fail();
      continue;  // the include handling has read the rest of the line
    } else if (IsNumberWord(word)) {
      if (!CommandLine(word)) return Fail();
      // A quoted argument may have reached the end of the file.
      if (std::feof(file)) continue;
    }
    scan::SkipLine(file);
  }
}

int ScriptLoad::Include() {
  if (include_) {
    PrintLine("ERROR (SCRIPT LOADER): Cannot include from an include");
    return 0;
  }
  const char* rest = FReadRestOfLine(main_);
  std::vector<std::string> words;
  if (rest) {
    std::string text(rest);
    std::size_t at = 0;
    // At most two words are kept, the file name and an option; later ones are ignored. When the
    // last word has no space after it, the next search starts at npos, finds nothing and ends the
    // loop.
    while (words.size() < 2 && (at = text.find_first_not_of(' ', at)) != std::string::npos) {
      std::size_t end = text.find(' ', at);
      words.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
      at = end;
    }
  }
  if (words.empty()) {
    PrintLine("ERROR (SCRIPT LOADER): Include filename missing");
    return 0;
  }
  char path[512];
  int length = std::snprintf(path, sizeof path, "DATA%d\\%s", dataSet_, words[0].c_str());
  // A path too long for its buffer names no file; a name that leaves the
  // data set is refused like a missing one.
  if (length < 0 || static_cast<std::size_t>(length) >= sizeof path || !IsFolderRelativeName(words[0].c_str()) ||
      !(include_ = FOpenChecked(path, "r"))) {
    PrintLineF("ERROR (SCRIPT LOADER): Could not open include file %s", path);
    return 0;
  }
  // Without -SCRIPT the include is read from its start, and its lines use slots the list already
  // has. With it, the include carries its own count and the list grows by that: 10 slots and a
  // count of 5 give 15.
  if (words.size() < 2 || words[1] != "-SCRIPT") return 1;
  if (!FSkipToKeyword(include_, "SCRIPT:")) {
    PrintLineF("ERROR (SCRIPT LOADER): SCRIPT command missing in include file %s", path);
    return 0;
  }
  int count = 0;
  if (!ReadCount(include_, &count) || count <= 0) {
    PrintLineF("ERROR (SCRIPT LOADER): Missing or invalid buffer size in include file %s", path);
    return 0;
  }
  // Subtracting keeps the limit test within int, where adding a huge count to the present one
  // could overflow.
  if (count > kMaxListCount - list_->GetCount() || !list_->Grow(count)) {
    PrintLineF("ERROR (SCRIPT LOADER): Could not increase buffers by %d for include file %s", count, path);
    return 0;
  }
  return 1;
}

// Takes over once Run has read the id word, and builds the line from what follows. Anything left
// unread stays for Run to skip.
int ScriptLoad::CommandLine(const char* idWord) {
  // A script's id is its word.
  const auto id = WrapCast<std::uint16_t>(ScriptNumber(idWord));
  std::FILE* file = Current();
  std::string name;
  if (scan::Blanks(file) == 0 || ReadBareWord(file, name) == 0) return 0;
  const std::uint16_t code = GetScriptCommandCode(name.c_str());
  if (code == 0) {
    PrintLineF("ERROR (SCRIPT LOADER): Invalid command \"%s\"", name.c_str());
    return 0;
  }
  if (list_->GetCursor() >= list_->GetCount()) {
    PrintLineF("ERROR (SCRIPT LOADER): Too few lines (%d)", list_->GetCount());
    return 0;
  }
  std::vector<std::string> args;
  std::string arg;
  // Arguments stop at the line end or at the limit, past which the rest of the line is dropped.
  // The text "two words" in quotes followed by 5 gives two arguments, the first without its
  // quotes.
  while (args.size() < static_cast<std::size_t>(kMaxScriptArgs)) {
    if (scan::Blanks(file) == 0) break;
    if (scan::Literal(file, '"')) {
      if (ReadQuoted(file, arg) == 0) break;
    } else if (ReadBareWord(file, arg) == 0) {
      break;
    }
    args.push_back(arg);
  }
  auto line = std::make_unique<CScriptLine>();
  line->SetArgCount(SaturateCast<int>(static_cast<std::int64_t>(args.size())));
  line->SetCode(code);
  for (std::size_t i = 0; i < args.size(); ++i)
    line->SetArg(i, AllocString(args[i].c_str()));
  // The unique_ptr keeps the line until Append has succeeded, so a refused line is freed on return
  // and an accepted one has the list as its single owner.
  if (!list_->Append(id, line.get())) {
    PrintLineF("ERROR (SCRIPT LOADER): Could not add line ID %d", id);
    return 0;
  }
  line.release();
  return 1;
}

}  // namespace

CVPIList* LoadScriptLines(std::FILE* file, std::uint16_t dataSet) {
  if (!file) return nullptr;
  ScriptLoad load(file, dataSet);
  return load.Run();
}

CVPIList* LoadScriptFile(const char* path, std::uint16_t dataSet) {
  std::FILE* file = FOpenChecked(path, "r");
  if (!file) return nullptr;
  CVPIList* script = FSkipToKeyword(file, "SCRIPT:") ? LoadScriptLines(file, dataSet) : nullptr;
  std::fclose(file);
  return script;
}

CVPIList* LoadScriptNum(std::uint16_t dataSet, std::uint16_t number) {
  char path[512];
  // Data set 3 and number 12 give DATA3\script12.dat. Two 16-bit numbers cannot fill the buffer,
  // so the length needs no check.
  std::snprintf(path, sizeof path, "DATA%d\\script%d.dat", dataSet, number);
  return LoadScriptFile(path, dataSet);
}

int FreeScript(CVPIList* script) {
  if (!script) return 1;
  // Goes over the slots, not just the lines appended, because a failed load arrives here partly
  // filled. Unfilled slots must therefore read as null, which delete ignores.
  for (int i = 0; i < script->GetCount(); ++i) delete static_cast<CScriptLine*>(script->GetAt(i));
  delete script;
  return 1;
}

}  // namespace orvel

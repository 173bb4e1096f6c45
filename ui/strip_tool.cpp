// The data-file strip tool: copies a data set's text files without blank
// lines and comments, so a scenario ships without its author's notes.
//
// The folders are the author's own choice (a path prefix may lead anywhere
// on their machine), so they are not confined to the data set. What the
// tool writes goes through a temporary file renamed into place, and it
// refuses to write a file onto itself, so it never destroys its own input.
#include <cstdio>
#include <cstring>
#include <string>

#include "framework/app_window.h"
#include "framework/data_file_reader.h"
#include "framework/dir_iterator.h"
#include "framework/file_utils.h"
#include "framework/limits.h"
#include "framework/safe_file_writer.h"
#include "framework/text_facade.h"
#include "platform/platform.h"
#include "ui/dev_tools.h"

namespace orvel {
namespace {

constexpr int kMaxConfigBlanks = 8;
constexpr std::size_t kMaxConfigPath = 512;

struct StripValues {
  std::string prefix, source, destination, file;
};

// Whether two existing paths name the same file or folder, whatever their
// spelling (links, case, "." components).
bool SameObject(const char* a, const char* b) {
  plat::FileStamp sa, sb;
  return plat::GetFileStamp(a, sa) && plat::GetFileStamp(b, sb) && sa.device == sb.device &&
         sa.inode == sb.inode;
}

// The rest of a DFStrip.cfg line: at most 8 leading blanks skipped, at most
// 512 characters kept.
std::string ConfigPath(const char* rest) {
  if (!rest) return {};
  for (int i = 0; i < kMaxConfigBlanks && (*rest == ' ' || *rest == '\t'); ++i) ++rest;
  std::string value(rest);
  if (value.size() > kMaxConfigPath) value.resize(kMaxConfigPath);
  return value;
}

void ReadStripConfig(StripValues& values) {
  if (!FileExists("DFStrip.cfg")) return;
  CDataFileReader reader;
  if (!reader.Open("DFStrip.cfg")) return;
  while (const char* keyword = reader.NextKeyword()) {
    if (std::strcmp(keyword, "SDIR:") == 0)
      values.source = ConfigPath(reader.ReadRestOfLine());
    else if (std::strcmp(keyword, "DDIR:") == 0)
      values.destination = ConfigPath(reader.ReadRestOfLine());
    else
      reader.SkipLine();
  }
}

void ShowStripMenu() {
  static const char* const kLines[] = {
      "*** Data File Strip Tool ***", "ESCAPE: Exit",
      "RETURN: Strip",                "P: Set path prefix (optional)",
      "D: Set destination dir",       "S: Set source dir",
      "F: Set file (optional)",       "V: Display current values"};
  for (const char* line : kLines) PrintLine(line);
}

void ShowStripValues(const StripValues& values) {
  PrintNewLine();
  PrintLine("Values:");
  if (!values.prefix.empty()) PrintLineF("Pref: %s", values.prefix.c_str());
  PrintLineF("SDir: %s", values.source.c_str());
  PrintLineF("DDir: %s", values.destination.c_str());
  if (!values.file.empty()) PrintLineF("File: %s", values.file.c_str());
  PrintNewLine();
  PrintLine("(Press command, 'M' for menu, or ESCAPE to exit)");
}

void AskValue(const char* question, std::string& value) {
  PrintNewLine();
  PrintLine(question);
  char* line = nullptr;
  value = InputLineDefault(&line, value.c_str()) ? std::string(line) : std::string();
}

void StripChosen(const StripValues& values) {
  PrintNewLine();
  std::string source = values.prefix + values.source;
  if (!values.file.empty()) source += "\\" + values.file;
  const std::string destination = values.prefix + values.destination;
  if (!FileExists(source.c_str())) {
    PrintLineF("ERROR (UIDataFileStripTool): Source does not exist: %s", source.c_str());
    return;
  }
  if (!FileExists(destination.c_str())) {
    PrintLineF("ERROR (UIDataFileStripTool): Destination does not exist: %s", destination.c_str());
    return;
  }
  PrintLineF("Source: %s", source.c_str());
  PrintLineF("Destination: %s", destination.c_str());
  const std::string sourceFolder = values.prefix + values.source;
  if (source == destination || SameObject(sourceFolder.c_str(), destination.c_str())) {
    PrintLine("ERROR (UIDataFileStripTool): Source and destination may not be the same");
    return;
  }
  PrintF("Proceed? ");
  if (!GetYesNo()) return;
  if (!values.file.empty()) {
    const std::string target = destination + "\\" + values.file;
    PrintLine(StripTextFile(source.c_str(), target.c_str()) ? "Done" : "Failed");
    return;
  }
  int count = 0;
  if (StripTextFileDir(source.c_str(), destination.c_str(), &count))
    PrintLineF("Done (%d processed)", count);
  else
    PrintLine("Failed");
}

// The most a source line holds: the shared line buffer less its end mark,
// and less its line end too for a line that gets one appended.
constexpr std::size_t kMaxLastLine = kLineBufferSize - 1;
constexpr std::size_t kMaxSourceLine = kLineBufferSize - 2;

// One line of the source, up to its line feed (not kept) and at most
// kMaxLastLine characters; false when not a single character could be
// read. atEnd tells whether the end was reached, cut whether the line goes
// on past what was read (the rest stays unread, so a source that never
// ends is never read to its end).
bool ReadSourceLine(std::FILE* in, std::string& line, bool& atEnd, bool& cut) {
  line.clear();
  cut = false;
  int c;
  while ((c = std::getc(in)) != EOF && c != '\n') {
    if (line.size() == kMaxLastLine) {
      cut = true;
      break;
    }
    line.push_back(static_cast<char>(c));
  }
  if (c != EOF) std::ungetc(c, in);
  atEnd = c == EOF;
  return !line.empty();
}

// The most characters the line could have had: a line that ends the source
// without a line feed needs no line end, and one whose last character is a
// CR has it turned into its line end, so either keeps the place a line end
// would take. A cut line is looked at two characters further, enough to
// tell those just past the buffer from the others.
std::size_t LineRoom(std::FILE* in, const std::string& line, bool atEnd, bool cut) {
  if (cut) {
    const int first = std::getc(in), second = std::getc(in);
    return second == EOF || (first == '\r' && second == '\n') ? kMaxLastLine : kMaxSourceLine;
  }
  return atEnd || line.back() == '\r' ? kMaxLastLine : kMaxSourceLine;
}

}  // namespace

int StripTextFile(const char* sourcePath, const char* destinationPath) {
  std::FILE* in = FOpenChecked(sourcePath, "rb");
  if (!in) {
    PrintLineF("ERROR (StripTextFile): Could not open file: %s", sourcePath ? sourcePath : "");
    return 0;
  }
  struct Closer {
    std::FILE* f;
    ~Closer() { std::fclose(f); }
  } closeIn{in};
  if (SameObject(sourcePath, destinationPath)) {
    PrintLineF("ERROR (StripTextFile): Source and destination are the same file: %s", destinationPath);
    return 0;
  }
  CSafeFileWriter writer;
  std::FILE* out = writer.Open(destinationPath, false, CSafeFileWriter::Target::kNamedFile);
  if (!out) {
    PrintLineF("ERROR (StripTextFile): Could not open file: %s", destinationPath ? destinationPath : "");
    return 0;
  }
  std::string line;
  bool inBlock = false;
  bool atEnd = false;
  bool cut = false;
  while (!atEnd) {
    if (!ReadSourceLine(in, line, atEnd, cut)) {
      PrintLine("ERROR (StripTextFile): No data read from line");
      return 0;
    }
    if (line[0] == '\0') {
      PrintLine("ERROR (StripTextFile): Line length is 0");
      return 0;
    }
    // Cut in two, the line would be two lines of the copy.
    if (const std::size_t room = LineRoom(in, line, atEnd, cut); cut || line.size() > room) {
      PrintLineF("ERROR (StripTextFile): Line longer than %zu characters", room);
      return 0;
    }
    if (!atEnd) {
      int c;
      while ((c = std::getc(in)) == '\n') {
      }
      if (c == EOF) {
        if (std::ferror(in)) {
          PrintLine("ERROR (StripTextFile): Missing line feed");
          return 0;
        }
        atEnd = true;
      } else {
        std::ungetc(c, in);
      }
      if (line.back() == '\r')
        line.back() = '\n';
      else
        line.push_back('\n');
    }
    bool keep = true;
    if (line == "\r" || line == "\n") {
      keep = false;
    } else if (line.compare(0, 2, "*/") == 0) {
      keep = false;
      inBlock = false;
    } else if (inBlock) {
      keep = false;
    } else if (line.compare(0, 2, "/*") == 0) {
      keep = false;
      inBlock = true;
    } else if (line[0] == '#') {
      keep = false;
    }
    if (keep && std::fwrite(line.data(), 1, line.size(), out) != line.size()) {
      PrintLineF("ERROR (StripTextFile): Could not open file: %s", destinationPath);
      return 0;
    }
  }
  if (!writer.Commit()) {
    PrintLineF("ERROR (StripTextFile): Could not open file: %s", destinationPath);
    return 0;
  }
  return 1;
}

int StripTextFileDir(const char* sourceFolder, const char* destinationFolder, int* outCount) {
  CDirIterator dir;
  if (!sourceFolder || !destinationFolder || !dir.Open(sourceFolder)) {
    PrintLineF("ERROR (StripTextFileDir): Directory does not exist: %s", sourceFolder ? sourceFolder : "");
    return 0;
  }
  int count = 0;
  while (dir.Next()) {
    const plat::DirEntry& entry = dir.Current();
    if (entry.name == "." || entry.name == "..") continue;
    PrintLine(entry.name.c_str());
    const char* extension = GetFileExtension(entry.name.c_str());
    if (entry.isDirectory || !extension || std::strcmp(extension, "dat") != 0) continue;
    const std::string from = std::string(sourceFolder) + "\\" + entry.name;
    const std::string to = std::string(destinationFolder) + "\\" + entry.name;
    if (!StripTextFile(from.c_str(), to.c_str())) return 0;
    ++count;
  }
  if (outCount) *outCount = count;
  return 1;
}

int UIDataFileStripTool() {
  const int autoPause = GetAutoPause();
  SetAutoPause(0);
  StripValues values;
  ReadStripConfig(values);
  ShowStripMenu();
  bool valuesShown = false;
  for (;;) {
    const int key = InputKey();
    if (key == plat::kVkEscape || IsQuitting()) break;
    switch (key) {
      case 'P': AskValue("Path prefix? (include trailing slash)", values.prefix); break;
      case 'D': AskValue("Destination dir?", values.destination); break;
      case 'S': AskValue("Source dir?", values.source); break;
      case 'F': AskValue("File?", values.file); break;
      case 'V': break;
      case 'M':
        ShowStripMenu();
        valuesShown = false;
        continue;
      case plat::kVkReturn:
        StripChosen(values);
        PressAnyKey();
        break;
      default:
        if (!valuesShown) ShowStripMenu();
        continue;
    }
    if (IsQuitting()) break;
    ShowStripValues(values);
    valuesShown = true;
  }
  SetAutoPause(autoPause);
  return 1;
}

}  // namespace orvel

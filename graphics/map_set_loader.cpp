/*
 * Builds one map from a data set's "MAPSET.dat" in a single forward pass over the file.
 * LoadCreateMapMS makes the map and its cell array, then gives the file and the map to a
 * MapSetReader. Run takes one word at a time, Dispatch picks the method for it, and the After
 * value that comes back tells Run how to go on. Lines of other entries are skipped, and once the
 * wanted entry was read the next "M:" ends the pass. Border keywords change the border made last,
 * so the order of lines matters. The caller's map is replaced only on success.
 */
#include "graphics/map_set_loader.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "framework/field_readers.h"
#include "framework/file_utils.h"
#include "framework/number_utils.h"
#include "framework/scan_primitives.h"
#include "framework/text_facade.h"
#include "graphics/b_array.h"
#include "graphics/tile_map.h"

namespace orvel {

namespace {

// Blanks, then an unsigned number on the same line, kept in 16 bits.
bool ReadUShortOnLine(std::FILE* f, std::uint16_t* out) {
  // The next character is looked at and put back because "%d" skips line ends too: without the
  // test, a line lacking its number would take one from the line below. On failure *out keeps its
  // value, and the ";" or line end is still there for the caller.
  scan::Blanks(f);
  int c = std::getc(f);
  if (c == EOF) return false;
  std::ungetc(c, f);
  int value = 0;
  if (c == '\n' || c == ';' || std::fscanf(f, "%d", &value) != 1) return false;
  // The word the file stores, "-1" as 65535.
  *out = WrapCast<std::uint16_t>(value);
  return true;
}

// A keyword without its trailing ":", as error lines name it.
std::string KeywordName(const char* word) {
  // The comparison counts as 1 or 0, so "BSTART:" gives "BSTART" and "DOTRIGGERS" stays whole. The
  // length test keeps an empty word from being read at index -1.
  std::size_t length = std::strlen(word);
  return std::string(word, length - (length > 0 && word[length - 1] == ':'));
}

bool NotWordEnd(int c) { return c != ' ' && c != ';' && c != '\n'; }

// Blanks, a ";" and blanks, then a word up to a blank, ";" or the line end.
bool ReadFieldWord(std::FILE* f, char* word, std::size_t size) {
  // False means either no ";" came next or the field after it is empty. BorderLine takes both as
  // the end of the fields it has to read.
  scan::Blanks(f);
  if (!scan::Literal(f, ';')) return false;
  scan::Blanks(f);
  return scan::Set(f, word, size, NotWordEnd) > 0;
}

// Keeps the reading state between lines: which entry the words belong to, whether the wanted one
// was found, and the borders that later keywords change. The file and the map belong to the caller
// and must outlive the reader.
class MapSetReader {
 public:
  MapSetReader(std::FILE* file, int dataSet, std::uint16_t mapId, CTileMap& map)
      : f_(file), dir_("DATA" + std::to_string(dataSet)), dataSet_(dataSet), wanted_(mapId), map_(map) {}

  // 1: the entry was read (or the default map built); 0: the load failed.
  int Run();

 private:
  // What Run does after a keyword: drop the rest of the line, read the next word from where the
  // file stands, give up with 0, or stop early with 1.
  enum class After { kSkipLine, kResume, kFail, kEnd };

  After Dispatch(const char* word);
  After EntryLine();
  After BorderLine();
  After DrbLine();
  After UdbLine();
  After UdbgLine();
  After BcShiftLine();
  After TemplateLine();
  After GameDatLine();
  // The current border, or null after printing the keyword's error.
  CBorderLink* Border(const char* keyword);
  CUDBorder* UDBorder(const char* keyword);
  std::string MapPath(const char* name) const { return dir_ + "\\" + name + ".map"; }

  std::FILE* f_;
  std::string dir_;
  int dataSet_;
  std::uint16_t wanted_;
  CTileMap& map_;
  std::uint16_t current_ = 0;  // keywords before the first "M:" belong to entry 0
  // Set once the wanted "M:" is found, before its cells are loaded. It makes the next "M:" end the
  // pass and keeps Run from building the default map.
  bool matched_ = false;
  // Both pointers only refer to records that the map owns through AdoptBorder and AdoptUDBorder.
  // They are null until a border line of the entry succeeds, and EntryLine clears them so that no
  // border carries over from another entry.
  CBorderLink* border_ = nullptr;
  CUDBorder* udBorder_ = nullptr;
};

int MapSetReader::Run() {
  char word[kTokenBufferSize];
  while (scan::Word(f_, word, sizeof word)) {
    switch (Dispatch(word)) {
      case After::kFail: return 0;
      case After::kEnd: return 1;
      case After::kSkipLine: scan::SkipLine(f_); break;
      case After::kResume: break;
    }
  }
  // The wanted entry may be the last one, in which case the file ends without another "M:" to
  // return kEnd.
  if (matched_) return 1;
  // A map without an entry keeps the tiles it changed in play, like one with.
  std::string path = MapPath(std::to_string(wanted_).c_str());
  if (!LoadMapCellsSavedFirst(*map_.cells, dataSet_, wanted_, path.c_str())) {
    PrintLineF("ERROR (LoadCreateMapMS): Could not load %s", path.c_str());
    return 0;
  }
  return 1;
}

CBorderLink* MapSetReader::Border(const char* keyword) {
  if (!border_)
    PrintLineF("ERROR (LoadCreateMapMS, %s): Can't set border entry; border not defined", keyword);
  return border_;
}

CUDBorder* MapSetReader::UDBorder(const char* keyword) {
  if (!udBorder_)
    PrintLineF("ERROR (LoadCreateMapMS, %s): Can't set UD border entry; border not defined", keyword);
  return udBorder_;
}

MapSetReader::After MapSetReader::Dispatch(const char* w) {
  auto is = [w](const char* keyword) { return std::strcmp(w, keyword) == 0; };
  // "M:" has to be tested before the entry check, since it is the word that changes current_.
  // Below the check it would be skipped with the other entries' lines and the wanted map would
  // never be found.
  if (is("M:")) return EntryLine();
  if (current_ != wanted_) return After::kSkipLine;
  if (is("B:")) return BorderLine();
  if (is("DRB:")) return DrbLine();
  if (is("UDB:")) return UdbLine();
  if (is("UDBG:")) return UdbgLine();
  if (is("BCSHIFT:")) return BcShiftLine();
  if (is("TEMPLATE:")) return TemplateLine();
  if (is("GAMEDAT:")) return GameDatLine();
  if (is("FP")) {
    map_.displayMode = kMapModeFirstPerson;
    return After::kSkipLine;
  }
  if (is("DR")) {
    map_.flags |= kMapLockSmall | kMapMorale;
    return After::kSkipLine;
  }
  if (is("ALTSTART:")) {
    const char* rest = FReadRestOfLine(f_);
    int x = 0, y = 0;
    // Starts at -1 so that a missing or negative facing leaves altStartFacing alone. The counts
    // work the same way: "ALTSTART: 5" sets the x cell only.
    int facing = -1;
    int n = rest ? std::sscanf(rest, "%d %d %d", &x, &y, &facing) : 0;
    // A cell is the word the file stores, read as signed.
    if (n >= 1) map_.altStartX = WrapCast<std::int16_t>(x);
    if (n >= 2) map_.altStartY = WrapCast<std::int16_t>(y);
    // The byte the map file stores.
    if (n >= 3 && facing >= 0) map_.altStartFacing = WrapCast<std::uint8_t>(facing);
    return After::kSkipLine;
  }
  // These keywords share one precondition, a border made earlier in the entry by "B:" or "DRB:".
  if (is("BSTART:") || is("BMESSAGE:") || is("DOTRIGGERS") || is("CRFIRSTTURN")) {
    std::string keyword = KeywordName(w);
    CBorderLink* border = Border(keyword.c_str());
    // Nothing of the line was read yet. For "BSTART: 3 4" the next word is then "3", which matches
    // no keyword, so the last return of this method drops the rest of the line.
    if (!border) return After::kResume;
    if (keyword == "BSTART") {
      const char* rest = FReadRestOfLine(f_);
      int x = 0, y = 0;
      // An empty line makes sscanf return EOF, which is negative, so the n >= 1 and n >= 2 tests
      // also cover that case and the start copied from the map stays.
      int n = rest ? std::sscanf(rest, "%d %d", &x, &y) : 0;
      // A cell is the word the file stores, read as signed.
      if (n >= 1) border->startX = WrapCast<std::int16_t>(x);
      if (n >= 2) border->startY = WrapCast<std::int16_t>(y);
    } else if (keyword == "BMESSAGE") {
      char* text = FReadQuotedString(f_);
      border->message = text ? text : "";
      // The string is released here with free, which accepts null, so a line without a quoted text
      // needs no branch of its own.
      std::free(text);
    } else {
      border->flags |= keyword == "DOTRIGGERS" ? kBorderDoTriggers : kBorderCrFirstTurn;
    }
    return After::kSkipLine;
  }
  // The up and down borders have their own current record, udBorder_, so these lines may be mixed
  // with those of the side borders without changing them.
  if (is("UDBMAP:") || is("UDBSTART:") || is("UDBEXIT") || is("UDCBUFFERING")) {
    std::string keyword = KeywordName(w);
    CUDBorder* ud = UDBorder(keyword.c_str());
    if (!ud) return After::kResume;
    // Only the two keywords with numbers read the line. For the other two rest stays null, n is 0,
    // and the keyword alone sets its field to 1.
    const char* rest = keyword == "UDBMAP" || keyword == "UDBSTART" ? FReadRestOfLine(f_) : nullptr;
    int a = 0, b = 0;
    int n = rest ? std::sscanf(rest, "%d %d", &a, &b) : 0;
    if (keyword == "UDBMAP") {
      if (n >= 1) ud->targetMap = WrapCast<std::uint16_t>(a);  // the word the file stores
    } else if (keyword == "UDBSTART") {
      // A cell is the word the file stores, read as signed.
      if (n >= 1) ud->startX = WrapCast<std::int16_t>(a);
      if (n >= 2) ud->startY = WrapCast<std::int16_t>(b);
    } else if (keyword == "UDBEXIT") {
      ud->exitFlag = 1;
    } else {
      ud->buffering = 1;
    }
    return After::kSkipLine;
  }
  return After::kSkipLine;  // no keyword
}

MapSetReader::After MapSetReader::EntryLine() {
  // The test comes before the id is read, so any further "M:" ends the pass, even one that repeats
  // the wanted id: the first matching entry counts.
  if (matched_) return After::kEnd;
  std::uint16_t id = 0;
  if (!ReadUShortOnLine(f_, &id)) {
    PrintLineF("ERROR (LoadCreateMapMS, M): Missing map ID");
    // current_ is left as it was, so lines after an "M:" without a number still count for the
    // entry before it.
    return After::kResume;
  }
  current_ = id;
  border_ = nullptr;
  udBorder_ = nullptr;
  // The name on the line is then read as the next word. As current_ differs from the wanted id,
  // Dispatch skips the line, and likewise every line up to the next "M:".
  if (id != wanted_) return After::kResume;
  matched_ = true;

  char name[kTokenBufferSize];
  // The id is the name to fall back on when the line gives none: "M: 12" loads "12.map", while "M:
  // 12 cave" loads "cave.map".
  std::snprintf(name, sizeof name, "%d", static_cast<int>(id));
  char read[kTokenBufferSize];
  if (std::fscanf(f_, "%*[ ]%511[^ ;\n]", read) == 1) std::memcpy(name, read, sizeof name);

  const std::string path = MapPath(name);
  // A name from the file never reaches outside the data set.
  if (!LoadMapCellsSavedFirst(*map_.cells, dataSet_, wanted_, IsFolderRelativeName(name) ? path.c_str() : nullptr)) {
    PrintLineF("ERROR (LoadCreateMapMS, M): Could not load %s", path.c_str());
    return After::kFail;
  }
  const char* rest = FReadRestOfLine(f_);
  int x = 0, y = 0;
  int facing = 0;
  // The first set takes the blanks and ";" in front of the numbers: "; 5 9 2" gives start 5, 9 and
  // facing 2. Numbers missing at the end lower n, and their fields keep what the new map had.
  int n = rest ? std::sscanf(rest, "%*[ ;]%d%*[ ]%d%*[ ]%d", &x, &y, &facing) : 0;
  // A cell is the word the file stores, read as signed.
  if (n >= 1) map_.startX = WrapCast<std::int16_t>(x);
  if (n >= 2) map_.startY = WrapCast<std::int16_t>(y);
  // The byte the map file stores.
  if (n >= 3) map_.startFacing = WrapCast<std::uint8_t>(facing);
  return After::kSkipLine;
}

MapSetReader::After MapSetReader::BorderLine() {
  auto* made = new (std::nothrow) CBorderLink;
  if (!made) {
    PrintLineF("ERROR (LoadCreateMapMS, B): Could not create border object");
    return After::kFail;
  }
  // The map owns the border from here on, before any field is read, so the early returns below
  // leave a valid border with the fields read so far.
  CBorderLink* border = map_.AdoptBorder(std::unique_ptr<CBorderLink>(made));
  border_ = border;
  // The map's start is the default that a later "BSTART:" replaces. It is known by now because the
  // "M:" line has been read first.
  border->startX = map_.startX;
  border->startY = map_.startY;

  // The index of a name is its slot number, so the order has to stay the one SetBorder uses: "N"
  // is 0 and "NW" is 7.
  static const char* const kRegions[kBorderSlots] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
  char word[kTokenBufferSize];
  // Each pass needs a blank and then a word, so the loop stops in front of ";" or the line end and
  // leaves it for ReadFieldWord. In "B: N NE ; FILL 12 ; LINK 4 10 0 2" it puts the same border
  // object into slots 0 and 1; a later "BSTART:" therefore changes both.
  while (std::fscanf(f_, "%*[ ]%511[^ ;\n]", word) == 1) {
    if (std::strcmp(word, "ALL") == 0) {
      map_.SetAllBorders(border);
      continue;
    }
    int slot = 0;
    while (slot < kBorderSlots && std::strcmp(word, kRegions[slot]) != 0) ++slot;
    if (slot < kBorderSlots)
      map_.SetBorder(slot, border);
    else
      PrintLineF("ERROR (LoadCreateMapMS, B): Invalid border %s", word);
  }

  if (!ReadFieldWord(f_, word, sizeof word)) return After::kSkipLine;
  if (std::strcmp(word, "FILL") == 0) {
    border->displayKind = kBorderShowFill;
    // The result may be ignored: without a number fillTile keeps its default, and the line goes on
    // with the next field.
    ReadUShortOnLine(f_, &border->fillTile);
  } else if (std::strcmp(word, "WRAP") == 0) {
    border->displayKind = kBorderShowWrap;
  } else if (std::strcmp(word, "ECHO") == 0) {
    border->displayKind = kBorderShowEcho;
  }

  // In the line traced above this yields "LINK", and the values "4 10 0 2" become target map 4,
  // cell 10, 0 and facing 2. "WRAP" takes no values and "LINKWRAP" no facing, so for them n stays
  // too low to reach those fields.
  if (!ReadFieldWord(f_, word, sizeof word)) return After::kSkipLine;
  const char* values = FReadToSemicolon(f_);
  if (!values) values = "";
  int map = 0, facing = 0;
  int x = 0, y = 0;
  int n = 0;
  if (std::strcmp(word, "LINK") == 0) {
    border->linkKind = kBorderLinkLink;
    n = std::sscanf(values, "%d %d %d %d", &map, &x, &y, &facing);
  } else if (std::strcmp(word, "EXIT") == 0) {
    border->linkKind = kBorderLinkExit;
    n = std::sscanf(values, "%d %d %d %d", &map, &x, &y, &facing);
  } else if (std::strcmp(word, "WRAP") == 0) {
    border->linkKind = kBorderLinkWrap;
  } else if (std::strcmp(word, "LINKWRAP") == 0) {
    border->linkKind = kBorderLinkLinkWrap;
    n = std::sscanf(values, "%d %d %d", &map, &x, &y);
  }
  // The words and byte the file stores; a cell is its word read as signed.
  if (n >= 1) border->targetMap = WrapCast<std::uint16_t>(map);
  if (n >= 2) border->targetX = WrapCast<std::int16_t>(x);
  if (n >= 3) border->targetY = WrapCast<std::int16_t>(y);
  if (n >= 4) border->arrivalFacing = WrapCast<std::uint8_t>(facing);
  return After::kSkipLine;
}

MapSetReader::After MapSetReader::DrbLine() {
  auto* made = new (std::nothrow) CBorderLink;
  if (!made) {
    PrintLineF("ERROR (LoadCreateMapMS, DRB): Could not create border object");
    return After::kFail;
  }
  // Unlike in BorderLine the record stays local until the side is known to be valid. On an invalid
  // side it is destroyed here and the map never sees it.
  std::unique_ptr<CBorderLink> record(made);
  const char* rest = FReadRestOfLine(f_);
  char side = ' ';
  int x = 0, y = 0;
  int n = rest ? std::sscanf(rest, "%*[ ]%c %d %d", &side, &x, &y) : 0;
  // One row per side: the letter, its slot, the step of one cell towards that side and the facing
  // that looks that way, counted clockwise from north.
  struct Side {
    char letter;
    int slot;
    std::int16_t dx, dy;
    std::uint8_t facing;
  };
  static const Side kSides[] = {{'N', kSlotNorth, 0, -1, 0},
                                {'E', kSlotEast, 1, 0, 1},
                                {'S', kSlotSouth, 0, 1, 2},
                                {'W', kSlotWest, -1, 0, 3}};
  const Side* found = nullptr;
  for (const Side& s : kSides)
    if (n >= 1 && s.letter == side) found = &s;
  if (!found) {
    PrintLineF("ERROR (LoadCreateMapMS, DRB): Invalid border %c", side);
    // Clears the earlier border as well, so a "BSTART:" meant for this line prints an error
    // instead of changing the wrong border.
    border_ = nullptr;
    return After::kResume;
  }
  // A cell is the word the file stores, read as signed.
  if (n >= 2) record->startX = WrapCast<std::int16_t>(x);
  if (n >= 3) record->startY = WrapCast<std::int16_t>(y);
  // The line gives only the side and an optional start; the rest is fixed. "DRB: E 5 7" makes an
  // exit with start 5, 7, target map 0, target 1, 0 and facing 1.
  record->linkKind = kBorderLinkExit;
  record->flags |= kBorderDoTriggers;
  record->targetMap = 0;
  record->targetX = found->dx;
  record->targetY = found->dy;
  record->arrivalFacing = found->facing;
  border_ = map_.AdoptBorder(std::move(record));
  map_.SetBorder(found->slot, border_);
  return After::kSkipLine;
}

MapSetReader::After MapSetReader::UdbLine() {
  auto* made = new (std::nothrow) CUDBorder;
  if (!made) {
    PrintLineF("ERROR (LoadCreateMapMS, UDB): Could not create border object");
    return After::kFail;
  }
  CUDBorder* ud = map_.AdoptUDBorder(std::unique_ptr<CUDBorder>(made));
  udBorder_ = ud;
  // A line naming both "U" and "D" puts the same record in both places, so a later "UDBMAP:"
  // changes both ways. An unknown word is reported and the loop goes on.
  while (const char* word = FReadWord(f_)) {
    if (std::strcmp(word, "U") == 0)
      map_.SetUpBorder(ud);
    else if (std::strcmp(word, "D") == 0)
      map_.SetDownBorder(ud);
    else
      PrintLineF("ERROR (LoadCreateMapMS, UDB): Invalid UD border %s", word);
  }
  return After::kSkipLine;
}

MapSetReader::After MapSetReader::UdbgLine() {
  auto* made = new (std::nothrow) CUDBorder;
  if (!made) {
    PrintLineF("ERROR (LoadCreateMapMS, UDB): Could not create border object");
    return After::kFail;
  }
  std::unique_ptr<CUDBorder> record(made);
  const char* rest = FReadRestOfLine(f_);
  // A copy of the line serves both the scan and the error message, and a null result becomes an
  // empty line, which fails the n < 1 test.
  std::string line = rest ? rest : "";
  char side = ' ';
  // Room for the 8 characters "%8s" may store and the closing zero; the two numbers have to change
  // together.
  char target[9] = "";
  int n = std::sscanf(line.c_str(), "%*[ ]%c %8s", &side, target);
  if (n < 1 || (side != 'U' && side != 'D')) {
    PrintLineF("ERROR (LoadCreateMapMS, UDB): Invalid UD border %s", line.c_str());
    udBorder_ = nullptr;
    return After::kResume;
  }
  if (std::strcmp(target, "EXIT") == 0)
    record->exitFlag = 1;
  else
    // The map id is the word the file stores.
    record->targetMap = WrapCast<std::uint16_t>(DecimalValue(target));
  udBorder_ = map_.AdoptUDBorder(std::move(record));
  if (side == 'U')
    map_.SetUpBorder(udBorder_);
  else
    map_.SetDownBorder(udBorder_);
  return After::kSkipLine;
}

MapSetReader::After MapSetReader::BcShiftLine() {
  const char* word = FReadWord(f_);
  int value = 0;
  // "BCSHIFT: ALL 3" sets the shift of the whole map and needs no border, while "BCSHIFT: 3" sets
  // that of the current border only.
  if (word && std::strcmp(word, "ALL") == 0) {
    const char* rest = FReadRestOfLine(f_);
    if (!rest || std::sscanf(rest, "%d", &value) != 1) {
      PrintLineF("ERROR (LoadCreateMapMS, BCSHIFT ALL): Missing parameter");
      return After::kResume;
    }
    map_.borderShift = WrapCast<std::uint8_t>(value);  // the byte the map keeps
    return After::kSkipLine;
  }
  if (!word || std::sscanf(word, "%d", &value) != 1) {
    PrintLineF("ERROR (LoadCreateMapMS, BCSHIFT): Missing parameter");
    return After::kResume;
  }
  CBorderLink* border = Border("BCSHIFT");
  if (!border) return After::kResume;
  border->borderShift = WrapCast<std::uint8_t>(value);  // the byte the map keeps
  return After::kSkipLine;
}

MapSetReader::After MapSetReader::TemplateLine() {
  const char* read = FReadWord(f_);
  if (!read) {
    PrintLineF("ERROR (LoadCreateMapMS, TEMPLATE): Missing file param");
    return After::kResume;
  }
  std::string word = read;
  CBArray overlay;
  if (!IsFolderRelativeName(word.c_str()) || !overlay.Load(MapPath(word.c_str()).c_str())) {
    PrintLineF("ERROR (LoadCreateMapMS, TEMPLATE): Could not load %s", word.c_str());
    // A template that fails is reported but does not fail the load: the map keeps its cells, and
    // the pass goes on.
    return After::kResume;
  }
  const CBArray& cells = *map_.cells;
  // OverlayRaw receives a bare pointer without dimensions, so width, height and cell size must be
  // equal before the buffer is handed over.
  if (overlay.Width() != cells.Width() || overlay.Height() != cells.Height() ||
      overlay.CellBytes() != cells.CellBytes()) {
    PrintLineF("ERROR (LoadCreateMapMS, TEMPLATE): Template dims %d %d %d do not match %d %d %d",
               overlay.Width(), overlay.Height(), overlay.CellBytes(), cells.Width(), cells.Height(),
               cells.CellBytes());
    return After::kResume;
  }
  // Template cells with this id let the map's own cell show through.
  const std::uint16_t transparent = 0;
  if (!map_.cells->OverlayRaw(overlay.GetBuffer(), &transparent)) {
    PrintLineF("ERROR (LoadCreateMapMS, TEMPLATE): Can't apply transparency map %s", word.c_str());
    return After::kResume;
  }
  return After::kSkipLine;
}

MapSetReader::After MapSetReader::GameDatLine() {
  const char* word = FReadWord(f_);
  // Without a name the map keeps the game data name it has, as it does when the name is refused
  // below.
  if (!word) return After::kSkipLine;
  // The game data is read from the data set's folder, so the name stays in it.
  if (!IsFolderRelativeName(word)) {
    PrintLineF("ERROR (LoadCreateMapMS, GAMEDAT): Could not load %s", word);
    return After::kResume;
  }
  map_.gameDataName = word;
  return After::kSkipLine;
}

}  // namespace

int LoadCreateMapMS(std::unique_ptr<CTileMap>& map, int dataSet, std::uint16_t mapId) {
  std::string path = "DATA" + std::to_string(dataSet) + "\\MAPSET.dat";
  std::FILE* file = FOpenChecked(path.c_str(), "r");
  if (!file) {
    DbgLog("WARNING: Could not open file: %s", path.c_str());
    return 0;
  }
  // Closes the file on each return below, so none of them has to do it.
  struct Closer {
    std::FILE* f;
    ~Closer() { std::fclose(f); }
  } closer{file};

  std::unique_ptr<CTileMap> made(new (std::nothrow) CTileMap);
  if (!made) {
    PrintLineF("ERROR (LoadCreateMapMS): Could not create map object");
    return 0;
  }
  // The array has to exist before the reader runs, since the reader loads into *map_.cells without
  // a null test.
  made->mapId = mapId;
  if (!made->CreateArray()) {
    PrintLineF("ERROR (LoadCreateMapMS): Could not create array object");
    return 0;
  }
  MapSetReader reader(file, dataSet, mapId, *made);
  if (!reader.Run()) return 0;
  map = std::move(made);
  return 1;
}

int LoadCreateMap(std::unique_ptr<CTileMap>& map, int dataSet, std::uint16_t mapId) {
  // The plain loader is tried after every failure of the first, not just a missing "MAPSET.dat".
  // The first leaves map untouched when it fails, so the second starts from what the caller
  // passed.
  return LoadCreateMapMS(map, dataSet, mapId) || LoadCreateMapPlain(map, dataSet, mapId);
}

}  // namespace orvel

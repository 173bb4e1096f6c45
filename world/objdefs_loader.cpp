// "objdefs.dat": five sections of definitions read word by word; and
// "Terrain.dat": groups of tile ids.
#include "world/objdefs_loader.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/count_reader.h"
#include "framework/data_file_reader.h"
#include "framework/field_readers.h"
#include "framework/file_utils.h"
#include "framework/number_utils.h"
#include "framework/sized_array.h"
#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "framework/vpi_list.h"
#include "graphics/tile.h"
#include "world/def_records.h"
#include "world/keyword_tables.h"

namespace orvel {
namespace {

// The "%511s" scans below depend on this size: 511 characters and the terminator. Change them
// together.
constexpr int kWordSize = 512;
constexpr int kMaxTerrainGroupTiles = 256;

// The rest of the current line (not its line end), cut to the line buffer's
// size; an overlong line's rest is dropped.
std::string RestOfLine(std::FILE* f) {
  std::string out;
  int c;
  while ((c = std::fgetc(f)) != EOF && c != '\n') {
    if (out.size() < kLineBufferSize - 1) out += WrapCast<char>(c);  // a byte of the file
  }
  // The line end goes back so that the SkipRestOfLine in Run stops on this line and does not
  // swallow the next.
  if (c == '\n') std::ungetc(c, f);
  return out;
}

// Consumes the line end too, unlike RestOfLine, and leaves the file at the start of the next line.
void SkipRestOfLine(std::FILE* f) {
  int c;
  while ((c = std::fgetc(f)) != EOF && c != '\n') {
  }
}

// The next blank-delimited word (across lines), cut to the buffer.
bool NextWord(std::FILE* f, char* word) { return std::fscanf(f, "%511s", word) == 1; }

OwnedText QuotedText(std::FILE* f) { return OwnedText(FReadQuotedString(f)); }

// "<NULL>" gives no text.
OwnedText TextOrNull(const char* text) { return OwnedText(text ? AllocStringOrNULL(text) : nullptr); }

// The file's numbers are read wide ("%ld"), then narrowed by what the field
// is: a word or a byte keeps its low bits, as the format stores them (a
// bonus of 65535 is -1); a creature's armour class, attack bonus and saves
// are held at the limits of their 16 bits, as the scripts that make
// definitions hold them.
std::uint8_t LowByte(long v) { return WrapCast<std::uint8_t>(v); }
// Limits instead of wrapping: 40000 becomes 32767 here, while LowByte turns 300 into 44.
std::int16_t HeldShort(long v) { return SaturateCast<std::int16_t>(v); }

// Leaves the target alone when no number follows. The scan passes over line ends, and what follows
// the number stays in the file for the caller to skip.
bool ReadNumber(std::FILE* f, std::uint16_t& out) {
  long v = 0;
  if (std::fscanf(f, "%ld", &v) != 1) return false;
  out = WrapCast<std::uint16_t>(v);
  return true;
}

// Up to n numbers from the start of a text, as a scan of "%ld %ld ..."
// reads them; how many were read.
int ScanNumbers(const std::string& text, long* values, int n) {
  const char* p = text.c_str();
  int read = 0;
  while (read < n) {
    char* end = nullptr;
    const long v = std::strtol(p, &end, 10);
    // strtol leaves end at p when it finds no digits, which ends the scan: "3 x 5" gives one
    // value, and the 5 is not reached.
    if (end == p) break;
    values[read++] = v;
    p = end;
  }
  return read;
}

// The numbers of a text into fields of 8 or 16 bits, each keeping the low
// bits the format stores; a field whose number is missing keeps its value.
// How many were read.
template <class... T>
int ScanFileFields(const std::string& text, T&... fields) {
  long values[sizeof...(T)] = {};
  const int n = ScanNumbers(text, values, static_cast<int>(sizeof...(T)));
  // The fold below visits the fields from left to right with i as their index. For three fields
  // and the text "2 6", n is 2: the first two are set and the third keeps its value.
  int i = 0;
  ((fields = i < n ? WrapCast<T>(values[i]) : fields, ++i), ...);
  return n;
}

const char* KindName(char kind) {
  switch (kind) {
    case 'C': return "creature def";
    case 'N': return "NPC def";
    case 'L': return "location def";
    case 'V': return "vehicle def";
    default: return "item def";
  }
}

// One section being read: the list, the current definition (stored in the
// list or, when its header could not be stored, held here until replaced).
class SectionReader {
 public:
  // The reader borrows the file and the list; closing and freeing them stays with LoadCreateDefs.
  SectionReader(std::FILE* file, char kind, CVPList* list) : f_(file), kind_(kind), list_(list) {}
  // A definition that did not get into the list has no other owner, so it goes with the reader.
  ~SectionReader() { DiscardUnstored(); }

  // 1 at the section's end, 0 on failure.
  int Run();

 private:
  // How a keyword ended, for Run: kHandled and kUnknown both drop the rest of the line, kNoCurrent
  // leaves it unread, and kFail gives up the section.
  enum class Outcome { kHandled, kFail, kUnknown, kNoCurrent };

  void DiscardUnstored() {
    if (unstored_) DeleteDef(unstored_);
    unstored_ = nullptr;
  }
  void DeleteDef(CDefRecord* def);
  void StoreOrDiscard(CDefRecord* def, bool headerRead);
  void SkipComment();

  Outcome Creature(const char* word);
  Outcome Npc(const char* word);
  Outcome Location(const char* word);
  Outcome Vehicle(const char* word);
  Outcome Item(const char* word);
  Outcome Power(const char* word);

  std::FILE* f_;
  char kind_;
  CVPList* list_;
  // Points into the list or at unstored_ and owns nothing itself; null after a refused id or
  // before the first header.
  CDefRecord* current_ = nullptr;
  // Owned here, in contrast to current_. Set when a header has no readable id.
  CDefRecord* unstored_ = nullptr;
  // Borrowed from the creature, which owns it. It must be reset whenever the creature or its power
  // changes.
  CPower* power_ = nullptr;  // the current creature's power
  CItemSpell* use_ = nullptr;  // the current item's use record
};

// A section holds one kind of definition, so kind_ is enough to tell the type to delete.
void SectionReader::DeleteDef(CDefRecord* def) {
  switch (kind_) {
    case 'C': delete static_cast<CCreatureDef*>(def); break;
    case 'N': delete static_cast<CNPCDef*>(def); break;
    case 'L': delete static_cast<CLocationDef*>(def); break;
    case 'V': delete static_cast<CVehicleDef*>(def); break;
    default: delete static_cast<CItemDef*>(def); break;
  }
}

// A header makes a new current definition. It is stored in the slot of its
// id (replacing and freeing a definition of the same id); an id outside the
// list is reported and the definition discarded.
void SectionReader::StoreOrDiscard(CDefRecord* def, bool headerRead) {
  // The previous header's leftovers go first. power_ and use_ point into the previous definition
  // and would otherwise let this one's lines change it.
  DiscardUnstored();
  power_ = nullptr;
  use_ = nullptr;
  if (!headerRead) {
    // Without an id there is no slot, yet the definition stays current so that the lines after it
    // are still parsed and consumed. It is destroyed at the next header or with the reader.
    current_ = unstored_ = def;
    return;
  }
  // Ids start at 1: a list of 10 takes 1 to 10 and refuses 0 and 11. After a refusal there is no
  // current definition, so the lines that follow have no target.
  if (def->id == 0 || def->id > list_->GetCount()) {
    PrintLineF("ERROR (LoadCreateDefs): Could not load %s %d", KindName(kind_), def->id);
    DeleteDef(def);
    current_ = nullptr;
    return;
  }
  // GetByIndex counts from 0 and Set from 1, so id - 1 here and id below are the same slot. The
  // old definition is deleted before its pointer is overwritten.
  if (auto* old = static_cast<CDefRecord*>(list_->GetByIndex(def->id - 1))) DeleteDef(old);
  list_->Set(def->id, def);
  current_ = def;
}

void SectionReader::SkipComment() {
  // Only the first word of each line counts until one is "*/".
  char word[kWordSize];
  SkipRestOfLine(f_);
  while (NextWord(f_, word)) {
    bool end = std::strcmp(word, "*/") == 0;
    SkipRestOfLine(f_);
    if (end) return;
  }
}

// Reads a word, tries it as a keyword of this kind and then finishes the line. Comments are taken
// out first, so the keyword functions do not see them.
int SectionReader::Run() {
  char word[kWordSize];
  while (NextWord(f_, word)) {
    // The mark counts when it begins a word that is read as a keyword; inside a value it is
    // ordinary text.
    if (word[0] == '#') {
      SkipRestOfLine(f_);
      continue;
    }
    if (std::strcmp(word, "/*") == 0) {
      SkipComment();
      continue;
    }
    if (std::strcmp(word, "END") == 0) return 1;
    Outcome outcome = Outcome::kUnknown;
    switch (kind_) {
      case 'C': outcome = Creature(word); break;
      case 'N': outcome = Npc(word); break;
      case 'L': outcome = Location(word); break;
      case 'V': outcome = Vehicle(word); break;
      default: outcome = Item(word); break;
    }
    if (outcome == Outcome::kFail) return 0;
    // A keyword without a current definition leaves its line to be read on.
    if (outcome == Outcome::kNoCurrent) continue;
    // Drops what the keyword did not use. After RestOfLine that is just the line end it pushed
    // back; after ReadNumber or an unknown keyword it is the remaining text.
    SkipRestOfLine(f_);
  }
  // The end of the file closes the section just as END does.
  return 1;
}

// Handles the lines that refine the power made by the last POWER: line. Most of them fail the
// section when there is no such power, because their order in the file is then wrong.
SectionReader::Outcome SectionReader::Power(const char* w) {
  std::string rest;
  if (std::strcmp(w, "POWER-CHECKLOS") == 0) {
    if (!power_) return Outcome::kFail;
    power_->checkLOS = 1;
  } else if (std::strcmp(w, "POWER-IDRANGE:") == 0) {
    // Not among the keywords that need a power: passed over without one.
    if (!power_) return current_ ? Outcome::kHandled : Outcome::kNoCurrent;
    rest = RestOfLine(f_);
    unsigned low = 0, high = 0;
    std::sscanf(rest.c_str(), "%u %u", &low, &high);
    // A single number or a reversed pair becomes a range of one id: "7" gives 7 to 7, and "9 4"
    // gives 9 to 9.
    if (high < low) low = high;
    power_->param1 = WrapCast<std::uint16_t>(low);  // words of the power record
    power_->param2 = WrapCast<std::uint16_t>(high);
  } else if (std::strcmp(w, "POWER-IDRANGES:") == 0) {
    if (!power_) return current_ ? Outcome::kHandled : Outcome::kNoCurrent;
    // The count runs to ";", then words low-high up to the line's end.
    rest = RestOfLine(f_);
    // For " 2; 5-9 12" the count is 2 and the pairs are 5 to 9 and 12 to 12. A zero count, a
    // missing ";" or no blank right after it leaves the power's ranges as they were.
    size_t semi = rest.find(';');
    // A word of the record, as the other numbers of the line.
    const std::uint16_t count = WrapCast<std::uint16_t>(std::atoi(rest.substr(0, semi).c_str()));
    std::vector<std::pair<std::uint16_t, std::uint16_t>> pairs;
    if (count && semi != std::string::npos && semi + 1 < rest.size() && rest[semi + 1] == ' ') {
      const char* p = rest.c_str() + semi + 1;
      char token[kWordSize];
      int used = 0;
      while (pairs.size() < count && std::sscanf(p, "%511s%n", token, &used) == 1) {
        // used counts the leading blanks as well as the word, so p lands just behind the word.
        p += used;
        unsigned low = 0, high = 0;
        int n = std::sscanf(token, "%u-%u", &low, &high);
        // A word that does not start with a number leaves low at 0 and ends the list, as a plain 0
        // does.
        if (low == 0) break;
        if (n < 2 || high < low) high = low;
        pairs.emplace_back(WrapCast<std::uint16_t>(low), WrapCast<std::uint16_t>(high));
      }
      // The count stored is that of the pairs really read, which may be lower than the one
      // announced. It is taken before the move below, which gives the vector away.
      power_->rangeCount = CheckedCast<std::uint16_t>(static_cast<std::int64_t>(pairs.size()));  // at most count
      power_->SetRanges(std::move(pairs));
    }
  } else if (std::strcmp(w, "POWER-SAVE:") == 0) {
    if (!power_) return Outcome::kFail;
    rest = RestOfLine(f_);
    power_->save = LowByte(std::atoi(rest.c_str()));
  } else if (std::strcmp(w, "POWER-DAMAGE:") == 0) {
    if (!power_) return Outcome::kFail;
    rest = RestOfLine(f_);
    // A short line is allowed: "2 6" sets count and sides and leaves the bonus alone.
    ScanFileFields(rest, power_->dmgCount, power_->dmgSides, power_->dmgBonus);
  } else if (std::strcmp(w, "POWER-RESITEM:") == 0) {
    if (!power_) return Outcome::kFail;
    rest = RestOfLine(f_);
    // Writes the same resItem as the POWER: line does, so this later line overrides it.
    ScanFileFields(rest, power_->resItem, power_->resCount);
  } else if (std::strcmp(w, "POWER-RID:") == 0) {
    if (!power_) return Outcome::kFail;
    ReadNumber(f_, power_->resistId);
  } else if (std::strcmp(w, "POWER-FX:") == 0) {
    if (!power_) return Outcome::kFail;
    rest = RestOfLine(f_);
    // The order is fx1, fx2 here, while the POWER: line gives fx2 first.
    ScanFileFields(rest, power_->fx1, power_->fx2);
  } else if (std::strcmp(w, "POWER-RANGEFX:") == 0) {
    if (!power_) return Outcome::kFail;
    ReadNumber(f_, power_->rangeFX);
  } else if (std::strcmp(w, "POWER-RIFX:") == 0) {
    if (!power_) return Outcome::kFail;
    rest = RestOfLine(f_);
    ScanFileFields(rest, power_->resFx1, power_->resFx2);
  } else {
    return Outcome::kUnknown;
  }
  return Outcome::kHandled;
}

SectionReader::Outcome SectionReader::Creature(const char* w) {
  if (std::strcmp(w, "C:") == 0) {
    // Ownership passes to StoreOrDiscard, which stores, holds or deletes the definition.
    auto* def = new CCreatureDef;
    char name[kWordSize] = "", move[64] = "", ai[64] = "";
    long id = 0, tile = 0, kind = 0, hp = 0, ac = 0, ab = 0, count = 0, sides = 0, bonus = 0, treasure = 0;
    // A free-format scan: the header's groups may run over several lines.
    int n = std::fscanf(f_, "%ld \"%511[^\"]\" %ld %ld %63s %63s %ld %ld %ld %ld %ld %ld %d %ld", &id, name,
                        &tile, &kind, move, ai, &hp, &ac, &ab, &count, &sides, &bonus, &def->xp, &treasure);
    // Numbers the scan did not reach are still 0 from their declaration. The texts need the tests
    // on n: name is the second conversion, move the fifth and ai the sixth.
    def->id = WrapCast<std::uint16_t>(id);
    if (n >= 2) def->name = MakeText(name);
    def->tile = WrapCast<std::uint16_t>(tile);
    def->kind = WrapCast<std::uint16_t>(kind);
    def->maxHP = WrapCast<std::uint16_t>(hp);
    // Attacks compare these signed: 40000 is a very hard hide, never one
    // that every blow hits.
    def->ac = HeldShort(ac);
    def->ab = HeldShort(ab);
    def->dmgCount = WrapCast<std::uint16_t>(count);
    def->dmgSides = WrapCast<std::uint16_t>(sides);
    // The damage bonus keeps its 16 bits, as it always did: 65535 is -1.
    def->dmgBonus = WrapCast<std::int16_t>(bonus);
    def->treasure = WrapCast<std::uint16_t>(treasure);
    if (n >= 5) def->moveClass = ParseTerrainClass(move);
    if (n >= 6) def->aiMode = ParseAIMode(ai);
    // One conversion means the id was read, which is all that storing needs; the rest of the
    // header may be missing.
    StoreOrDiscard(def, n >= 1);
    return Outcome::kHandled;
  }
  // Comes before the test for a current creature because Power does its own checks. "POWER:"
  // itself has no hyphen and is handled below.
  if (std::strncmp(w, "POWER-", 6) == 0) return Power(w);
  auto* c = static_cast<CCreatureDef*>(current_);
  // These end the section when no creature is current.
  static const char* const kNeedCurrent[] = {"EPOWER:", "RESISTANCE:", "TYPE:", "PLEVEL:",
                                             "MOVEEFFECT", "BOARDTILE"};
  bool needs = false;
  for (const char* k : kNeedCurrent) needs = needs || std::strcmp(w, k) == 0;
  // Failure here ends the whole load, while the other keywords are passed over until a header
  // comes.
  if (!c) return needs ? Outcome::kFail : Outcome::kNoCurrent;
  std::string rest;
  if (std::strcmp(w, "SAVES:") == 0) {
    rest = RestOfLine(f_);
    // Starts from the present values, so "SAVES: 3" changes the first save and leaves the other
    // two.
    long saves[3] = {c->saveRef, c->saveFort, c->saveWill};
    ScanNumbers(rest, saves, 3);
    c->saveRef = HeldShort(saves[0]);
    c->saveFort = HeldShort(saves[1]);
    c->saveWill = HeldShort(saves[2]);
  } else if (std::strcmp(w, "RANGE:") == 0) {
    ReadNumber(f_, c->range);
  } else if (std::strcmp(w, "RANGEFX:") == 0) {
    char word[kWordSize];
    if (std::fscanf(f_, "%511s", word) == 1) c->rangeFX = ParseRangeFXColor(word);
  } else if (std::strcmp(w, "ATTACKDELAY:") == 0) {
    std::uint16_t v = 0;
    // Narrowed twice, to a word by ReadNumber and then to a byte, which keeps the same low 8 bits
    // as one step would.
    if (ReadNumber(f_, v)) c->attackDelay = LowByte(v);
  } else if (std::strcmp(w, "LOOK:") == 0) {
    c->description = QuotedText(f_);
  } else if (std::strcmp(w, "VTILE:") == 0) {
    ReadNumber(f_, c->vtile);
  } else if (std::strcmp(w, "FEARLESS") == 0) {
    c->combatFlags |= 2;
  } else if (std::strcmp(w, "ZOOMRANGED") == 0) {
    c->combatFlags |= 4;
  } else if (std::strcmp(w, "DEFENDER") == 0) {
    // CCreature::InitFromDef tests this bit and turns it into the guard flag of each creature it
    // binds.
    c->combatFlags |= 1;
  } else if (std::strcmp(w, "BOARD:") == 0) {
    rest = RestOfLine(f_);
    ScanFileFields(rest, c->board1, c->board2);
    c->boardFlags |= 1;
  } else if (std::strcmp(w, "VEHICLE:") == 0) {
    rest = RestOfLine(f_);
    // Shares board1 with BOARD:, so the later of the two lines decides the value, while the bits
    // of both remain set.
    ScanFileFields(rest, c->board1);
    c->boardFlags |= 2;
  } else if (std::strcmp(w, "WIND:") == 0) {
    c->wind = LowByte(std::atoi(RestOfLine(f_).c_str()));
  } else if (std::strcmp(w, "EGROUP:") == 0) {
    ScanFileFields(RestOfLine(f_), c->eGroup);
  } else if (std::strcmp(w, "EGTREASURE:") == 0) {
    ScanFileFields(RestOfLine(f_), c->eGroupTreasure);
  } else if (std::strcmp(w, "AREFFECT:") == 0) {
    ScanFileFields(RestOfLine(f_), c->arEffect);
  } else if (std::strcmp(w, "POWER:") == 0) {
    rest = RestOfLine(f_);
    auto power = std::make_unique<CPower>();
    char message[kWordSize] = "", type[64] = "";
    long chance = 0, range = 0, duration = 0, resItem = 0, fx2 = 0, fx1 = 0;
    // The blank at the start of the format is needed: rest begins with the space after the
    // keyword, and neither a literal quote nor %[ skips spaces. The last two numbers are fx2 and
    // then fx1.
    int n = std::sscanf(rest.c_str(), " \"%511[^\"]\" %63s %ld %ld %ld %ld %ld %ld", message, type, &chance,
                        &range, &duration, &resItem, &fx2, &fx1);
    if (n >= 1) power->message = TextOrNull(message);
    if (n >= 2) power->powerType = ParsePowerType(type);
    power->chance = LowByte(chance);
    power->range = WrapCast<std::uint16_t>(range);
    power->duration = WrapCast<std::uint16_t>(duration);
    power->resItem = WrapCast<std::uint16_t>(resItem);
    power->fx2 = WrapCast<std::uint16_t>(fx2);
    power->fx1 = WrapCast<std::uint16_t>(fx1);
    c->power = std::move(power);  // a repeated POWER: frees the earlier one
    // The move above freed any earlier power, so the pointer has to be taken anew or the POWER-
    // lines would write to freed memory.
    power_ = c->power.get();
  } else if (std::strcmp(w, "EPOWER:") == 0) {
    ScanFileFields(RestOfLine(f_), c->ePower);
  } else if (std::strcmp(w, "RESISTANCE:") == 0) {
    ScanFileFields(RestOfLine(f_), c->resistance);
  } else if (std::strcmp(w, "KILLSCRIPT:") == 0) {
    ScanFileFields(RestOfLine(f_), c->killScript);
  } else if (std::strcmp(w, "REFID:") == 0) {
    ScanFileFields(RestOfLine(f_), c->refId);
  } else if (std::strcmp(w, "TYPE:") == 0) {
    long ab[2] = {};
    const int n = ScanNumbers(RestOfLine(f_), ab, 2);
    // The first number is required and its absence fails the section; the second is optional and
    // leaves type2 as it was.
    if (n < 1) return Outcome::kFail;
    const long a = ab[0], b = ab[1];
    c->type1 = LowByte(a);
    if (n >= 2) c->type2 = LowByte(b);
  } else if (std::strcmp(w, "PLEVEL:") == 0) {
    long a = 0;
    if (ScanNumbers(RestOfLine(f_), &a, 1) < 1) return Outcome::kFail;
    c->pLevel = LowByte(a);
  } else if (std::strcmp(w, "MOVEEFFECT") == 0) {
    // A bare keyword: its presence sets the bit, and no keyword of this section clears it.
    c->defFlags |= 1;
  } else if (std::strcmp(w, "BOARDTILE") == 0) {
    c->boardFlags |= 4;
  } else {
    return Outcome::kUnknown;
  }
  return Outcome::kHandled;
}

SectionReader::Outcome SectionReader::Npc(const char* w) {
  if (std::strcmp(w, "N:") == 0) {
    auto* def = new CNPCDef;
    // The header is taken from one line, whereas the creature header may run over several.
    std::string rest = RestOfLine(f_);
    char name[kWordSize] = "", ai[64] = "", conv[kLineBufferSize] = "";
    long id = 0, store = 0;
    // The width 4095 relies on conv having room for at least 4096 characters, so it must follow
    // any change of kLineBufferSize. A scan stops at an empty pair of quotes, since %[ needs at
    // least one character, and the fields behind it keep their defaults.
    int n = std::sscanf(rest.c_str(), "%ld \"%511[^\"]\" %63s %ld \"%4095[^\"]\"", &id, name, ai, &store, conv);
    def->id = WrapCast<std::uint16_t>(id);
    def->store = WrapCast<std::uint16_t>(store);
    if (n >= 2) def->name = TextOrNull(name);
    if (n >= 3) def->aiMode = ParseAIMode(ai);
    // The conversation is the fifth value, behind the store number, so it cannot be given without
    // one; "<NULL>" gives none.
    if (n >= 5) def->conversation = TextOrNull(conv);
    StoreOrDiscard(def, n >= 1);
    return Outcome::kHandled;
  }
  auto* d = static_cast<CNPCDef*>(current_);
  if (!d) return Outcome::kNoCurrent;
  if (std::strcmp(w, "LOOK:") == 0) {
    d->description = QuotedText(f_);
  } else if (std::strcmp(w, "OFFER:") == 0) {
    std::string rest = RestOfLine(f_);
    auto offer = std::make_unique<CNPCOffer>();
    char type[64] = "", accept[kWordSize] = "", refuse[kWordSize] = "";
    long id = 0, chance = 0, flag = 0;
    int n = std::sscanf(rest.c_str(), "%63s %ld %d %d %ld %ld \"%511[^\"]\" \"%511[^\"]\"", type, &id,
                        &offer->amount, &offer->minimumGold, &chance, &flag, accept, refuse);
    if (n >= 1) offer->giveType = ParseGiveType(type);
    offer->id = WrapCast<std::uint16_t>(id);
    offer->chance = LowByte(chance);
    offer->requiredFlag = WrapCast<std::uint16_t>(flag);
    if (n >= 7) offer->acceptMessage = TextOrNull(accept);
    if (n >= 8) offer->refuseMessage = TextOrNull(refuse);
    // Replaces and frees an earlier offer, together with a flag that OFFERONCE: had put in it.
    d->offer = std::move(offer);
  } else if (std::strcmp(w, "OFFERONCE:") == 0) {
    std::uint16_t flag = 0;
    // The flag belongs to the offer, so this line has to follow its OFFER: line. Without an offer
    // the number is read and dropped.
    if (ReadNumber(f_, flag) && d->offer) d->offer->doneFlag = flag;
  } else if (std::strcmp(w, "GIVE:") == 0) {
    std::string rest = RestOfLine(f_);
    auto gift = std::make_unique<CNPCGive>();
    char type[64] = "", message[kWordSize] = "", refusal[kWordSize] = "";
    long id = 0, doneFlag = 0, questFlag = 0;
    int n = std::sscanf(rest.c_str(), "%63s %ld %d %ld %ld \"%511[^\"]\" \"%511[^\"]\"", type, &id,
                        &gift->amount, &doneFlag, &questFlag, message, refusal);
    if (n >= 1) gift->giveType = ParseGiveType(type);
    gift->id = WrapCast<std::uint16_t>(id);
    gift->doneFlag = WrapCast<std::uint16_t>(doneFlag);
    gift->questFlag = WrapCast<std::uint16_t>(questFlag);
    // The two messages are the sixth and seventh values. Leaving out the last is fine, but the
    // refusal cannot be given without the message before it.
    if (n >= 6) gift->message = TextOrNull(message);
    if (n >= 7) gift->refusalMessage = TextOrNull(refusal);
    d->gift = std::move(gift);
  } else if (std::strcmp(w, "CCONV:") == 0) {
    ReadNumber(f_, d->cConv);
  } else if (std::strcmp(w, "ANCHOR:") == 0) {
    std::uint16_t v = 0;
    // Scanned as a word and then cut to its low byte; a line without a number leaves the anchor
    // alone.
    if (ReadNumber(f_, v)) d->anchor = LowByte(v);
  } else if (std::strcmp(w, "NOCHECKREP") == 0) {
    d->npcFlags |= 1;
  } else if (std::strcmp(w, "COMBATTALK") == 0) {
    d->npcFlags |= 2;
  } else if (std::strcmp(w, "NOCOMBAT") == 0) {
    d->npcFlags |= 4;
  } else if (std::strcmp(w, "HIDENAME") == 0) {
    // CCreature::GetName tests this bit to hold the NPC's name back until the creature has been
    // met.
    d->npcFlags |= 8;
  } else {
    return Outcome::kUnknown;
  }
  return Outcome::kHandled;
}

SectionReader::Outcome SectionReader::Location(const char* w) {
  if (std::strcmp(w, "L:") == 0) {
    auto* def = new CLocationDef;
    std::string rest = RestOfLine(f_);
    char name[kWordSize] = "", kind[64] = "", type[64] = "";
    long id = 0, tile = 0;
    int trigger = 0;
    int n = std::sscanf(rest.c_str(), "%ld \"%511[^\"]\" %ld %63s %63s %d", &id, name, &tile, kind, type, &trigger);
    def->id = WrapCast<std::uint16_t>(id);
    def->tile = WrapCast<std::uint16_t>(tile);
    if (n >= 2) def->name = MakeText(name);
    // Kind and type are words looked up in tables, and just when the scan got that far; otherwise
    // the defaults of the new definition stand.
    if (n >= 4) def->kind = ParseLocationKind(kind);
    if (n >= 5) def->locType = ParseLocationType(type);
    // Needs no test on n, as trigger is 0 when the line ends before it.
    def->trigger = LowByte(trigger);
    StoreOrDiscard(def, n >= 1);
    return Outcome::kHandled;
  }
  auto* d = static_cast<CLocationDef*>(current_);
  if (!d) return Outcome::kNoCurrent;
  if (std::strcmp(w, "ENTER") == 0) {
    // ENTER, VEHICLES, NOBASETILE and AMESSAGEDARK each own one bit of locFlags, so their lines
    // may come in any order.
    d->locFlags |= 8;
  } else if (std::strcmp(w, "LOOK:") == 0) {
    d->description = QuotedText(f_);
  } else if (std::strcmp(w, "VTILE:") == 0) {
    ReadNumber(f_, d->vtile);
  } else if (std::strcmp(w, "LSOUND:") == 0) {
    // With one number the second sound keeps its value; the same holds for the effects of LFX:.
    ScanFileFields(RestOfLine(f_), d->sound1, d->sound2);
  } else if (std::strcmp(w, "LFX:") == 0) {
    ScanFileFields(RestOfLine(f_), d->effect1, d->effect2);
  } else if (std::strcmp(w, "BMESSAGE:") == 0) {
    d->beforeMessage = QuotedText(f_);
  } else if (std::strcmp(w, "AMESSAGE:") == 0) {
    d->afterMessage = QuotedText(f_);
  } else if (std::strcmp(w, "VEHICLES") == 0) {
    d->locFlags |= 1;
  } else if (std::strcmp(w, "WAIT:") == 0) {
    ReadNumber(f_, d->wait);
  } else if (std::strcmp(w, "CBUFFERING") == 0) {
    d->cBuffering = 1;
  } else if (std::strcmp(w, "NOBASETILE") == 0) {
    d->locFlags |= 2;
  } else if (std::strcmp(w, "AMESSAGEDARK") == 0) {
    d->locFlags |= 4;
  } else {
    return Outcome::kUnknown;
  }
  return Outcome::kHandled;
}

SectionReader::Outcome SectionReader::Vehicle(const char* w) {
  if (std::strcmp(w, "V:") == 0) {
    auto* def = new CVehicleDef;
    std::string rest = RestOfLine(f_);
    char name[kWordSize] = "", move[64] = "";
    long id = 0, tile = 0, kind = 0, weapon = 0;
    // timeFactor is scanned straight into the definition and keeps its default when the line ends
    // before it. The weapon comes last, so it needs the factor in front of it.
    int n = std::sscanf(rest.c_str(), "%ld \"%511[^\"]\" %ld %ld %63s %f %ld", &id, name, &tile, &kind, move,
                        &def->timeFactor, &weapon);
    def->id = WrapCast<std::uint16_t>(id);
    def->tile = WrapCast<std::uint16_t>(tile);
    def->kind = WrapCast<std::uint16_t>(kind);
    def->weapon = WrapCast<std::uint16_t>(weapon);
    if (n >= 2) def->name = MakeText(name);
    if (n >= 5) def->moveClass = ParseTerrainClass(move);
    StoreOrDiscard(def, n >= 1);
    return Outcome::kHandled;
  }
  auto* d = static_cast<CVehicleDef*>(current_);
  if (!d) return Outcome::kNoCurrent;
  if (std::strcmp(w, "LOOK:") == 0) {
    d->description = QuotedText(f_);
  } else if (std::strcmp(w, "VTILE:") == 0) {
    ReadNumber(f_, d->vtile);
  } else if (std::strcmp(w, "VLTERRAIN:") == 0) {
    ReadNumber(f_, d->landTerrain);
  } else if (std::strcmp(w, "VSOUND:") == 0) {
    ScanFileFields(RestOfLine(f_), d->sound1, d->sound2);
  } else if (std::strcmp(w, "ITEMS:") == 0) {
    // Up to three item ids; "ITEMS: 4 9" leaves item3 as it was.
    ScanFileFields(RestOfLine(f_), d->item1, d->item2, d->item3);
  } else if (std::strcmp(w, "ITEMDEF:") == 0) {
    std::uint16_t v = 0;
    ScanFileFields(RestOfLine(f_), v);
    // ITEMDEF: and CARGOCAP: exclude each other and the first nonzero one wins. The second is
    // reported and dropped, and the load goes on.
    if (d->cargoCap)
      PrintLine("ERROR (LoadCreateDefs): A vehicle that holds cargo may not be portable");
    else
      d->itemDef = v;
  } else if (std::strcmp(w, "HP:") == 0) {
    ScanFileFields(RestOfLine(f_), d->hp);
  } else if (std::strcmp(w, "AC:") == 0) {
    ScanFileFields(RestOfLine(f_), d->ac);  // a short of the record: 65535 is -1, none
  } else if (std::strcmp(w, "WIND:") == 0) {
    d->wind = LowByte(std::atoi(RestOfLine(f_).c_str()));
  } else if (std::strcmp(w, "TYPE:") == 0) {
    d->vehicleType = LowByte(std::atoi(RestOfLine(f_).c_str()));
  } else if (std::strcmp(w, "CARGOCAP:") == 0) {
    int v = 0;
    std::sscanf(RestOfLine(f_).c_str(), "%d", &v);
    // The counterpart of the test in ITEMDEF:, needed because the two lines may come in either
    // order. An item definition of 0 does not block the cargo.
    if (d->itemDef)
      PrintLine("ERROR (LoadCreateDefs): A portable vehicle may not hold cargo");
    else
      d->cargoCap = v;
  } else {
    return Outcome::kUnknown;
  }
  return Outcome::kHandled;
}

SectionReader::Outcome SectionReader::Item(const char* w) {
  if (std::strcmp(w, "I:") == 0) {
    auto* def = new CItemDef;
    std::string rest = RestOfLine(f_);
    char name[kWordSize] = "", type[64] = "", weight[64] = "";
    long id = 0, tile = 0;
    int n = std::sscanf(rest.c_str(), "%ld \"%511[^\"]\" %ld %63s %63s", &id, name, &tile, type, weight);
    // The id and tile are cut to words; a missing tile gives 0, while name, type and weight depend
    // on n.
    def->id = WrapCast<std::uint16_t>(id);
    def->tile = WrapCast<std::uint16_t>(tile);
    if (n >= 2) def->name = MakeText(name);
    if (n >= 4) def->kind = ParseItemType(type);
    if (n >= 5) {
      // Whole units, or thousandths when the number ends in "m".
      char* end = nullptr;
      // "2" gives 2000 and "250m" gives 250, because strtol stops at the "m". Whole units are
      // limited to 32 bits before the 64-bit multiplication, so 3000000 gives 3000000000 and is
      // then held at 2147483647.
      const long v = std::strtol(weight, &end, 10);
      // Held in int, however many digits the file gives.
      def->weight = SaturateCast<std::int32_t>(*end == 'm' ? v : SaturateCast<std::int32_t>(v) * std::int64_t{1000});
    }
    // The GET: line below repeats this rule, so the definition keeps 0 even if the file asks for
    // something else.
    if (def->kind == kItemIContainer) def->get = 0;
    StoreOrDiscard(def, n >= 1);
    return Outcome::kHandled;
  }
  auto* d = static_cast<CItemDef*>(current_);
  if (!d) return Outcome::kNoCurrent;
  // A number of the line's rest into a byte or word field, its low bits kept.
  auto restNumber = [&](auto& field) {
    // Unlike ScanFileFields, a line without a number sets the field to 0. A "-1" wraps inside
    // strtoul and leaves every bit of the narrow field set, 255 in an unsigned byte.
    const unsigned long v = std::strtoul(RestOfLine(f_).c_str(), nullptr, 10);
    field = WrapCast<std::remove_reference_t<decltype(field)>>(static_cast<std::int64_t>(v));
  };
  if (std::strcmp(w, "LOOK:") == 0) {
    d->description = QuotedText(f_);
  } else if (std::strcmp(w, "CORE") == 0) {
    d->itemFlags |= CItemDef::kFlagCore;
  } else if (std::strcmp(w, "WEAPON:") == 0) {
    // The bonuses keep their 16 bits, as sums of the player's values
    // always read them: 65535 is -1.
    std::uint16_t delay = 0;
    // The sixth number goes through a word because the field is a byte. It starts at 0, so a
    // shorter line sets the attack delay to 0, while the other fields keep their values.
    ScanFileFields(RestOfLine(f_), d->abBonus, d->dmgCount, d->dmgSides, d->dmgBonus, d->range, delay);
    d->attackDelay = LowByte(delay);
    d->itemFlags |= CItemDef::kFlagWeapon;
  } else if (std::strcmp(w, "2H") == 0) {
    d->itemFlags |= CItemDef::kFlagTwoHanded;
  } else if (std::strcmp(w, "NDMULT:") == 0) {
    restNumber(d->ndMult);
  } else if (std::strcmp(w, "RANGEFX:") == 0) {
    ReadNumber(f_, d->rangeFX);
  } else if (std::strcmp(w, "ARMOR:") == 0) {
    restNumber(d->acBonus);
    // Armour is marked by a flag and leaves the kind alone; SHIELD: writes the same acBonus but
    // changes the kind instead.
    d->itemFlags |= CItemDef::kFlagArmor;
  } else if (std::strcmp(w, "SHIELD:") == 0) {
    restNumber(d->acBonus);
    d->kind = kItemShield;
  } else if (std::strcmp(w, "AMMO:") == 0) {
    restNumber(d->ammoClass);
    // Takes back the flag of an earlier WEAPON: line while its damage numbers stay. A WEAPON: line
    // after this one would set the flag again.
    d->itemFlags &= WrapCast<std::uint8_t>(~CItemDef::kFlagWeapon);  // the flag byte's mask
    d->kind = kItemAmmo;
  } else if (std::strcmp(w, "AMMOTYPE:") == 0) {
    restNumber(d->ammoClass);
  } else if (std::strcmp(w, "SPELL:") == 0) {
    auto use = std::make_unique<CItemSpell>();
    char type[64] = "";
    const std::string rest = RestOfLine(f_);
    int used = 0;
    // %n records where the type word ends, so the numbers are scanned from there.
    const int n = std::sscanf(rest.c_str(), "%63s%n", type, &used);
    if (n >= 1) {
      use->spellType = ParseItemSpellType(type);
      // The numbers on the line do not follow the names of the fields: the first two go to value4
      // and value5, and the next three to value1, value2 and value3.
      ScanFileFields(rest.substr(static_cast<std::size_t>(used)), use->value4, use->value5, use->value1, use->value2,
                     use->value3);
    }
    d->kind = kItemSpell;
    d->use = std::move(use);
    // A repeated SPELL: line frees the earlier record, so the pointer is taken anew for the SPM:
    // lines that follow.
    use_ = d->use.get();
  } else if (std::strcmp(w, "SPM:") == 0) {
    // Without a SPELL: line before it the line is skipped and the load goes on, where the POWER-
    // lines would mostly fail.
    if (!use_) return Outcome::kHandled;
    char pure[64] = "";
    // Seeded with the present values, so a short line changes just the numbers it gives.
    long bonus = use_->dmgBonus, count = use_->dmgCount, sides = use_->dmgSides;
    int n = std::sscanf(RestOfLine(f_).c_str(), "%ld %ld %ld %63s", &bonus, &count, &sides, pure);
    use_->dmgBonus = WrapCast<std::int16_t>(bonus);
    use_->dmgCount = WrapCast<std::uint16_t>(count);
    use_->dmgSides = WrapCast<std::uint16_t>(sides);
    // The word counts as the fourth value alone, so all three numbers must stand in front of it.
    if (n >= 4 && std::strcmp(pure, "-PURE") == 0) use_->pure = 1;
  } else if (std::strcmp(w, "SPPOWER:") == 0) {
    if (!use_) return Outcome::kHandled;
    // The same field that POWER: sets; this form takes effect only after a SPELL: line.
    restNumber(d->power);
  } else if (std::strcmp(w, "VTILE:") == 0) {
    ReadNumber(f_, d->vtile);
  } else if (std::strcmp(w, "USECHARGES:") == 0) {
    restNumber(d->useCharges);
  } else if (std::strcmp(w, "CHARGES:") == 0) {
    restNumber(d->charges);
  } else if (std::strcmp(w, "TREASURE:") == 0) {
    ReadNumber(f_, d->treasure);
  } else if (std::strcmp(w, "EFFECT:") == 0) {
    ReadNumber(f_, d->effect);
  } else if (std::strcmp(w, "ISOUND:") == 0) {
    ScanFileFields(RestOfLine(f_), d->missSound, d->hitSound);
  } else if (std::strcmp(w, "IMESSAGE:") == 0) {
    d->message = QuotedText(f_);
  } else if (std::strcmp(w, "REFID:") == 0) {
    restNumber(d->refId);
  } else if (std::strcmp(w, "VEHICLE:") == 0) {
    // Stored in refId, which REFID: also writes, so the later line wins; the limit of 1 comes with
    // it.
    restNumber(d->refId);
    d->max = 1;
  } else if (std::strcmp(w, "ISCRIPT:") == 0) {
    restNumber(d->iScript);
  } else if (std::strcmp(w, "GSCRIPT:") == 0) {
    restNumber(d->gScript);
  } else if (std::strcmp(w, "GET:") == 0) {
    restNumber(d->get);
    // The kind is known by now, since the header line sets it before the keywords that follow. The
    // line is corrected, not refused.
    if (d->kind == kItemIContainer && d->get) {
      PrintLine("ERROR (LoadCreateDefs): GET must be 0 for an interactive container, resetting");
      d->get = 0;
    }
  } else if (std::strcmp(w, "MAX:") == 0) {
    d->max = std::atoi(RestOfLine(f_).c_str());
  } else if (std::strcmp(w, "POWER:") == 0) {
    restNumber(d->power);
  } else if (std::strcmp(w, "CAPACITY:") == 0) {
    d->capacity = std::atoi(RestOfLine(f_).c_str());
  } else if (std::strcmp(w, "SECURITY:") == 0) {
    char word[kWordSize];
    // The word is read from the file and not from RestOfLine; Run skips whatever follows it.
    if (std::fscanf(f_, "%511s", word) == 1) d->security = ParseSecurity(word);
  } else if (std::strcmp(w, "TYPE:") == 0) {
    restNumber(d->type);
  } else if (std::strcmp(w, "BPARAM:") == 0) {
    restNumber(d->bParam);
  } else if (std::strcmp(w, "NODARK") == 0) {
    d->itemFlags |= CItemDef::kFlagNoDark;
  } else if (std::strcmp(w, "HIDDEN") == 0) {
    d->itemFlags |= CItemDef::kFlagHidden;
  } else if (std::strcmp(w, "RES:") == 0) {
    // The first RES: line wins and later ones are skipped, the opposite of OFFER: or POWER:, where
    // the last one replaces the others.
    if (d->resistance) return Outcome::kHandled;
    std::string rest = RestOfLine(f_);
    auto res = std::make_unique<CItemResistance>();
    char word[kWordSize];
    int used = 0;
    const char* p = rest.c_str();
    // "G12 CHANCE 50 UCHARGES 3" sets the flag for the "G", then the id 12, a chance of 50 and 3
    // charges.
    if (std::sscanf(p, "%511s%n", word, &used) == 1) {
      p += used;
      const char* id = word;
      if (*id == 'G') {
        res->flags |= 1;
        ++id;
      }
      // Words of the resistance record: their low bits are kept.
      res->resId = WrapCast<std::uint16_t>(static_cast<std::int64_t>(std::strtoul(id, nullptr, 10)));
      char value[kWordSize];
      // The rest is taken as pairs of a name and a value. An unknown name is passed over together
      // with its value, and a name without a value ends the line.
      while (std::sscanf(p, "%511s%n", word, &used) == 1) {
        p += used;
        if (std::sscanf(p, "%511s%n", value, &used) != 1) break;
        p += used;
        const auto v = WrapCast<std::uint16_t>(static_cast<std::int64_t>(std::strtoul(value, nullptr, 10)));
        if (std::strcmp(word, "CHANCE") == 0)
          res->chance = v;
        else if (std::strcmp(word, "UCHARGES") == 0)
          res->charges = v;
        else if (std::strcmp(word, "REPITEM") == 0)
          res->repItem = v;
      }
    }
    // The record and the flag are set even when the line held no id, so such an item has a
    // resistance with its default values.
    d->resistance = std::move(res);
    d->itemFlags |= CItemDef::kFlagResistance;
  } else {
    return Outcome::kUnknown;
  }
  return Outcome::kHandled;
}

}  // namespace

// Reads the section of one kind into a new list and hands it over through out. On failure 0 is
// returned and out is left untouched, so the caller owns a list only after a 1.
int LoadCreateDefs(CVPList** out, char kind, std::uint16_t dataSet) {
  if (!out) return 0;
  DbgLog("Loading %c definitions", kind);
  char path[64];
  std::snprintf(path, sizeof path, "DATA%d\\objdefs.dat", dataSet);
  std::FILE* f = FOpenChecked(path, "r");
  if (!f) {
    PrintLineF("WARNING (loading defs %c): Could not open file: %s", kind, path);
    return 0;
  }
  char keyword[8];
  // The letter makes the section's keyword: 'C' gives "CLIST:", which with its terminator takes 7
  // of the 8 bytes.
  std::snprintf(keyword, sizeof keyword, "%cLIST:", kind);
  int capacity = 0;
  // The count behind the keyword sizes the list and so sets the highest id that StoreOrDiscard
  // accepts.
  if (!FSkipToKeyword(f, keyword) || !ReadCount(f, &capacity)) {
    std::fclose(f);
    return 0;
  }
  auto list = std::make_unique<CVPList>();
  if (!list->Init(capacity)) {
    std::fclose(f);
    return 0;
  }
  int ok = 1;
  {
    // The inner block ends the reader, and with it a definition it still holds, before the file is
    // closed and the list is passed on or freed.
    SectionReader reader(f, kind, list.get());
    ok = reader.Run();
  }
  std::fclose(f);
  // One failed line throws away the whole section. The list is released to the function for its
  // kind, which has to match the type of the definitions in it.
  if (!ok) {
    switch (kind) {
      case 'C': FreeCreatureDefList(list.release()); break;
      case 'N': FreeNPCDefList(list.release()); break;
      case 'L': FreeLocationDefList(list.release()); break;
      case 'V': FreeVehicleDefList(list.release()); break;
      default: FreeItemDefList(list.release()); break;
    }
    return 0;
  }
  *out = list.release();
  return 1;
}

CVPIList* LoadTerrainFile(std::uint16_t dataSet) {
  char path[64];
  std::snprintf(path, sizeof path, "DATA%d\\Terrain.dat", dataSet);
  return LoadTerrainGroups(path);
}

void FreeTerrainGroups(CVPIList* groups) { FreeCVPIListSizedArrays(groups); }

// Builds a list of tile-id arrays, one for each "TG:" line. The caller owns the result and frees
// it with FreeTerrainGroups; null means the file could not be opened or a part of it could not be
// used.
CVPIList* LoadTerrainGroups(const char* path) {
  DbgLog("Loading terrain definitions");
  CDataFileReader reader;
  if (!reader.Open(path)) return nullptr;
  CVPIList* groups = reader.LoadCreateCVPIList();
  if (!groups) {
    reader.Close();
    return nullptr;
  }
  while (const char* keyword = reader.NextKeyword()) {
    if (std::strcmp(keyword, "TG:") != 0) {
      // Lines with other keywords are passed over and do not fail the load.
      reader.SkipLine();
      continue;
    }
    std::uint16_t id = 0;
    std::vector<std::uint16_t> tiles;
    bool haveId = reader.ReadUShort(&id);
    if (haveId) {
      // Every further word of the line is a tile id; zeros are dropped and
      // a group keeps at most 256 of them.
      while (const char* word = reader.ReadWord()) {
        // A tile id's word, its low bits kept as every tile id of the file.
        const auto tile = WrapCast<std::uint16_t>(static_cast<std::int64_t>(std::strtoul(word, nullptr, 10)));
        // Words beyond the limit are still read, so the loop reaches the end of the line. A word
        // that is not a number converts to 0 and is dropped with the zeros.
        if (tile && tiles.size() < kMaxTerrainGroupTiles) tiles.push_back(tile);
      }
    }
    reader.SkipLine();
    // A group without an id or without a nonzero tile fails the whole file, and the groups read so
    // far are freed.
    if (!haveId || tiles.empty()) {
      FreeCVPIListSizedArrays(groups);
      reader.Close();
      return nullptr;
    }
    auto* group = new CSizedArray;
    // The tiles are gathered in a vector first because their number is not known before the line
    // ends; the block is then allocated at its exact size.
    auto* block = static_cast<std::uint16_t*>(group->Alloc(static_cast<int>(tiles.size()), sizeof(std::uint16_t)));
    if (!block) {
      // The new group is not in the list yet, so freeing the list would miss it.
      delete group;
      FreeCVPIListSizedArrays(groups);
      reader.Close();
      return nullptr;
    }
    std::memcpy(block, tiles.data(), tiles.size() * sizeof(std::uint16_t));
    // More groups than the count overwrite the oldest; that one is freed.
    delete static_cast<CSizedArray*>(groups->GetAt(groups->GetCursor()));
    // AddRing fills the slot at the cursor, which is why the group there was deleted just before.
    // From here on the list owns the new one.
    groups->AddRing(id, group);
  }
  reader.Close();
  return groups;
}

}  // namespace orvel

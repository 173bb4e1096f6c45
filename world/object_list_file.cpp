/*
 * Reads and writes the object lists of a map file, where a section runs from a line such as
 * "CLIST: 10" to END and holds one header line for each object, followed by keyword lines about
 * it. The load functions build a path and end in LoadObjectList, which finds the section, makes a
 * list of the stated size and lets a SectionReader fill it. A header makes an object current and
 * the keywords after it change that object, so the order of lines matters. Saving goes through
 * CSafeFileWriter and takes effect at Commit. A record of the last failed search is shared between
 * loads.
 */
#include "world/object_list_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "framework/count_reader.h"
#include "framework/data_file_reader.h"
#include "framework/field_readers.h"
#include "framework/file_utils.h"
#include "framework/limits.h"
#include "framework/line_fields.h"
#include "framework/number_utils.h"
#include "framework/safe_file_writer.h"
#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/i_container.h"
#include "world/inventory_text.h"
#include "world/item.h"
#include "world/keyword_tables.h"
#include "world/location.h"
#include "world/map_game_data.h"
#include "world/treasure_ex_table.h"
#include "graphics/map_set_loader.h"
#include "platform/platform.h"
#include "world/save_paths.h"
#include "world/vehicle.h"

namespace orvel {
namespace {

// The number of slots when a list keyword stands without a count.
constexpr int kDefaultCapacity = 64;

// The lists of one map file: a search for a list that failed read the whole
// file and so saw every list keyword in it. The four kinds are loaded one
// after another from the same file, so a list known absent is not searched
// for again while the file stays the same version.
struct ListsOfFile {
  std::string path;
  // Identifies the version of the file that was searched; a different stamp makes the record
  // useless.
  plat::FileStamp stamp;
  // Stays false until a search has failed and the file's stamp could be read, so an empty record
  // rules out no list.
  bool known = false;
  // Indexed by KindSlot, in the order of kListKinds.
  bool present[4] = {};
};
// The order ties this table to kListKeywords and to ListsOfFile::present, so a change here has to
// be made in all of them.
constexpr char kListKinds[4] = {'C', 'L', 'V', 'I'};
constexpr const char* kListKeywords[4] = {"CLIST:", "LLIST:", "VLIST:", "ILIST:"};

// There is one record for all loads, so a failed search in another file replaces it. It has no
// lock: loads must not run at the same time.
ListsOfFile& LastListsOfFile() {
  static ListsOfFile lists;
  return lists;
}

// Gives 4 for a letter that is not in the table, one past the end of the arrays it indexes.
// LoadObjectList therefore checks the kind before anything here is called.
int KindSlot(char kind) { return static_cast<int>(std::find(kListKinds, kListKinds + 4, kind) - kListKinds); }

bool KnownAbsent(const char* path, char kind) {
  const ListsOfFile& last = LastListsOfFile();
  plat::FileStamp stamp;
  // Each test has to hold before a list is ruled out. When the path differs, the stamp cannot be
  // read or the file has changed, the answer is false and the file is searched again.
  return last.known && path && last.path == path && plat::GetFileStamp(path, stamp) && stamp == last.stamp &&
         !last.present[KindSlot(kind)];
}

// Searches the open file for the kind's list, noting the others it passes.
int SkipToList(CDataFileReader& reader, char kind, const char* path) {
  const int wanted = KindSlot(kind);
  // The three keywords other than the wanted one; slots remembers which entry of present each of
  // them belongs to.
  const char* others[3];
  int slots[3];
  int n = 0;
  for (int i = 0; i < 4; ++i)
    if (i != wanted) {
      others[n] = kListKeywords[i];
      slots[n++] = i;
    }
  bool seen[3] = {};
  // On success the search stopped at the wanted list and the rest of the file is unread, so
  // nothing is recorded. Only a failed search has seen the whole file.
  if (FSkipToKeywordNoting(reader.GetFile(), kListKeywords[wanted], others, n, seen)) return 1;
  ListsOfFile& last = LastListsOfFile();
  // Clearing first leaves the wanted kind marked absent, and leaves known false if the stamp
  // cannot be read below.
  last = {};
  if (path && plat::GetFileStamp(path, last.stamp)) {
    last.path = path;
    last.known = true;
    for (int i = 0; i < n; ++i) last.present[slots[i]] = seen[i];
  }
  return 0;
}

const char* KindName(char kind) {
  switch (kind) {
    case 'C': return "creature";
    case 'L': return "location";
    case 'V': return "vehicle";
    default: return "item";
  }
}

// The cast to the object's own class comes before delete, so that the destructor of that class
// runs. The kind must be the one the object was made with.
void FreeByKind(char kind, CMapObject* object) {
  switch (kind) {
    case 'C': delete static_cast<CCreature*>(object); break;
    case 'L': delete static_cast<CLocation*>(object); break;
    case 'V': delete static_cast<CVehicle*>(object); break;
    default: delete static_cast<CItem*>(object); break;
  }
}

// The list holds each object as a pointer to its own kind.
void* AsStored(char kind, CMapObject* object) {
  switch (kind) {
    case 'C': return static_cast<CCreature*>(object);
    case 'L': return static_cast<CLocation*>(object);
    case 'V': return static_cast<CVehicle*>(object);
    default: return static_cast<CItem*>(object);
  }
}

// The reverse of AsStored. A void pointer has to be cast back to the very class it was made from
// before it becomes a CMapObject, since the base part need not lie at the same address. An empty
// slot stays null through both casts.
CMapObject* FromStored(char kind, void* pointer) {
  switch (kind) {
    case 'C': return static_cast<CCreature*>(pointer);
    case 'L': return static_cast<CLocation*>(pointer);
    case 'V': return static_cast<CVehicle*>(pointer);
    default: return static_cast<CItem*>(pointer);
  }
}

bool Is(const std::string& a, const char* b) { return a == b; }

// The rest of the line copied out of the shared buffer ("" when none).
std::string Rest(std::FILE* f) {
  const char* rest = FReadRestOfLine(f);
  return rest ? std::string(rest) : std::string();
}

// The fields of the rest of the line (read from the shared buffer, so they
// are read before anything else is).
LineFields RestFields(std::FILE* f) { return LineFields(FReadRestOfLine(f)); }

// The first number of the rest of the line; fallback when there is none.
int RestNumber(std::FILE* f, int fallback = 0) {
  int value = fallback;
  RestFields(f).Read(value);
  return value;
}

std::string RestWord(std::FILE* f) {
  // Starts empty, so a line with no word gives "" to the parsers.
  char word[kTokenBufferSize] = "";
  RestFields(f).ReadWord(word, sizeof word);
  return word;
}

// The text after the first ";" of a header line ("" when there is none).
const char* AfterSemicolon(const char* line) {
  const char* semi = line ? std::strchr(line, ';') : nullptr;
  return semi ? semi + 1 : "";
}

// The byte or word a field of the file stores: its low bits.
std::uint8_t Byte(int v) { return WrapCast<std::uint8_t>(v); }
// Numbers out of range wrap and are not held at the limit: Byte(300) is 44 and Word(70000) is
// 4464.
std::uint16_t Word(int v) { return WrapCast<std::uint16_t>(v); }

// One section being read: the list, the object the keywords apply to, and
// an object whose header could not be stored, which takes its keywords and
// is freed at the next header.
class SectionReader {
 public:
  SectionReader(CDataFileReader& reader, char kind, CVPList* list)
      : r_(reader), f_(reader.GetFile()), kind_(kind), list_(list) {}
  // Covers a last object that had no slot and was followed by no other header. Stored objects are
  // left to the list.
  ~SectionReader() { DropUnstored(); }

  // 1 at the section's end, 0 on failure.
  int Run();

 private:
  // Tells Run what to do after a keyword. kDone leaves the rest of the line to be skipped,
  // kLineDone means that a nested block was read and the reader already stands where the next
  // keyword is looked for, and kFail ends the whole load.
  enum class Outcome { kDone, kLineDone, kFail };

  void DropUnstored() {
    if (unstored_) FreeByKind(kind_, unstored_);
    // After DEFAULT: the current object is the template, which has to stay current; the pointer is
    // cleared only when it names the object just freed.
    if (current_ == unstored_) current_ = nullptr;
    unstored_ = nullptr;
  }
  void Store(CMapObject* object, int id);

  Outcome Creature(const std::string& w);
  Outcome Location(const std::string& w);
  Outcome Vehicle(const std::string& w);
  Outcome Item(const std::string& w);
  Outcome ItemReference(const char* tag, std::uint8_t type);

  CDataFileReader& r_;
  std::FILE* f_;
  char kind_;
  CVPList* list_;
  // Owns nothing: it points to an object in the list, to unstored_ or to template_, and is null
  // before the first header.
  CMapObject* current_ = nullptr;
  // Owned here, as no list slot holds it.
  CMapObject* unstored_ = nullptr;
  // The creature that DEFAULT: sets up. Creature headers after it start as a copy; it is never put
  // in the list.
  std::unique_ptr<CCreature> template_;
  // The id given to the next header whose own id is 0.
  int autoId_ = 1;
  // Set by NEXT: and used up by the next location header.
  bool nextHidden_ = false;
};

// Takes ownership of the object and makes it current, whether or not it finds a slot. Ids count
// from 1, and 0 asks for the next automatic one. With autoId_ at 1, a header with id 5 moves it to
// 6, a following 0 becomes 6 and moves it to 7, and a later id 2 leaves it at 7.
void SectionReader::Store(CMapObject* object, int id) {
  DropUnstored();
  if (id == 0) id = autoId_;
  autoId_ = std::max(autoId_, id + 1);
  object->listId = Word(id);
  current_ = object;
  // The object still becomes current, so its keyword lines are read as usual and the load goes on.
  // In a list of 10, id 11 ends up here.
  if (id < 1 || id > list_->GetCount()) {
    PrintLineF("ERROR (LoadObjectList): Could not load %s %d", KindName(kind_), id);
    unstored_ = object;
    return;
  }
  // A repeated id replaces the earlier object.
  if (CMapObject* old = FromStored(kind_, list_->GetByIndex(id - 1))) FreeByKind(kind_, old);
  // Set takes the id itself while GetByIndex counts from 0, so id 3 is index 2 in the lookup
  // above.
  list_->Set(id, AsStored(kind_, object));
}

// Hands each keyword to the handler of the list's kind. The end of the file counts as the end of
// the section, so a missing END is no failure.
int SectionReader::Run() {
  while (const char* token = r_.NextKeyword()) {
    if (!*token) break;
    std::string w = token;
    if (Is(w, "END")) return 1;
    Outcome outcome = Outcome::kDone;
    if (Is(w, "AUTOID:")) {
      // Can also lower the counter; without a number it stays as it is.
      autoId_ = RestNumber(f_, autoId_);
    } else {
      switch (kind_) {
        case 'C': outcome = Creature(w); break;
        case 'L': outcome = Location(w); break;
        case 'V': outcome = Vehicle(w); break;
        default: outcome = Item(w); break;
      }
    }
    if (outcome == Outcome::kFail) return 0;
    if (outcome == Outcome::kDone) r_.SkipLine();
  }
  return 1;
}

SectionReader::Outcome SectionReader::Creature(const std::string& w) {
  if (Is(w, "C:")) {
    auto c = std::make_unique<CCreature>();
    // The copy comes before the header is parsed, so that the header's fields override the
    // template and those left out keep its values.
    if (template_) CopyCreature(template_.get(), c.get());
    const char* line = FReadRestOfLine(f_);
    unsigned short id = 0, defId = 0, npc = c->npcDefId;
    short hp = c->hp;
    short x = c->x, y = c->y;
    LineFields head(line);
    // The chain stops at the first field that is missing, and the variables after it keep their
    // starting values. "C: 0 12" gives an automatic id and type 12, with x and y from the
    // template.
    head.Read(id) && head.Read(defId) && head.Read(x) && head.Read(y);
    char mode[kTokenBufferSize] = "";
    LineFields tail(AfterSemicolon(line));
    // For "C: 3 12 5 7; 20 4" this reads hp 20 and npc 4 and finds no mode, so n stays below 3 and
    // aiMode is left alone.
    tail.Read(hp) && tail.Read(npc) && tail.ReadWord(mode, sizeof mode);
    const int n = tail.Result();
    // A type of 0 or a missing one fails the whole section, and the unique_ptr frees the half-made
    // creature.
    if (defId == 0) {
      PrintLine("ERROR: Must define type ID");
      return Outcome::kFail;
    }
    c->defId = defId;
    c->x = x;
    c->y = y;
    c->hp = hp;
    c->npcDefId = npc;
    if (n >= 3) c->aiMode = ParseAIMode(mode);
    // Ownership passes to Store only here, after the last way to fail.
    Store(c.release(), id);
    return Outcome::kDone;
  }
  if (Is(w, "DEFAULT:")) {
    const char* word = r_.ReadWord();
    if (word && std::strcmp(word, "DEL") == 0) {
      // Cleared before the template is freed. Creature keywords that follow without a new header
      // then fail the load and do not write to a dead object.
      if (current_ == template_.get()) current_ = nullptr;
      template_.reset();
    } else {
      // A second DEFAULT: goes on with the same template, so its settings add up until DEL.
      if (!template_) template_ = std::make_unique<CCreature>();
      current_ = template_.get();
    }
    return Outcome::kDone;
  }
  static const char* const kKeywords[] = {
      "CSTATEOFF", "ANCHOR:", "AIDIST:", "AGRO:", "RETREAT:", "AIDIR:", "DELAY:", "CONDITION:",
      "POISON:", "GROUPID:", "TARGETGROUP:", "CREDIT:", "ATTACKTARGET:", "ATTACKSPCS:",
      "ATTACKSPCENEMIES:", "ATTACKSALL:", "ATTACKSDEFENDERS:", "DEFENDER", "AGROLOS", "PEACEFUL",
      "NOGROUPREWARDS", "MET", "TEMPDEF", "TEMPREPDEF"};
  bool known = std::any_of(std::begin(kKeywords), std::end(kKeywords), [&](const char* k) { return w == k; });
  // A keyword not in the table is skipped even when no creature is current, while a known one then
  // fails the load. A new keyword needs both an entry in the table and a branch below.
  if (!known) return Outcome::kDone;
  auto* c = static_cast<CCreature*>(current_);
  if (!c) return Outcome::kFail;
  // Sets or clears one bit of the attitude and marks it as given either way. WriteCreature writes
  // the bits only with that mark, so an explicit 0 survives a save.
  auto attackBit = [&](std::uint8_t bit, int on) {
    c->attitude = Byte(on ? (c->attitude | bit) : (c->attitude & ~bit));
    c->attitude |= CCreature::kAttGiven;
  };
  if (Is(w, "CSTATEOFF")) {
    c->hidden = 1;
  } else if (Is(w, "ANCHOR:")) {
    LineFields home = RestFields(f_);
    home.Read(c->homeX) && home.Read(c->homeY);
  } else if (Is(w, "AIDIST:") || Is(w, "AGRO:")) {
    c->aiDist = WrapCast<std::int16_t>(RestNumber(f_, c->aiDist));  // a signed radius: 65533 is -3
  } else if (Is(w, "RETREAT:")) {
    c->retreatCount = Byte(RestNumber(f_, c->retreatCount));
  } else if (Is(w, "AIDIR:")) {
    c->aiDir = Byte(RestNumber(f_, c->aiDir));
  } else if (Is(w, "DELAY:")) {
    c->delay = Byte(RestNumber(f_, c->delay));
  } else if (Is(w, "CONDITION:")) {
    // Starts from the present values, so a short line changes only the fields it has. "CONDITION:
    // 1 0" leaves poison and sleep as they were.
    int v[4] = {c->armsParalysis, c->legsParalysis, c->poison, c->sleep};
    LineFields fields = RestFields(f_);
    fields.Read(v[0]) && fields.Read(v[1]) && fields.Read(v[2]) && fields.Read(v[3]);
    c->armsParalysis = Byte(v[0]);
    c->legsParalysis = Byte(v[1]);
    c->poison = Word(v[2]);
    c->sleep = Word(v[3]);
  } else if (Is(w, "POISON:")) {
    c->poisonStep = Byte(RestNumber(f_, c->poisonStep));
  } else if (Is(w, "GROUPID:")) {
    c->groupId = Byte(RestNumber(f_, c->groupId));
  } else if (Is(w, "TARGETGROUP:")) {
    c->targetGroup = Byte(RestNumber(f_, c->targetGroup));
  } else if (Is(w, "CREDIT:")) {
    // Held: a credit of 40000, stored while credit was a count, is 32767,
    // never a debt.
    c->credit = SaturateCast<std::int16_t>(RestNumber(f_, c->credit));
  } else if (Is(w, "ATTACKTARGET:")) {
    int v[4] = {0, 0, 0, 0};
    LineFields fields = RestFields(f_);
    fields.Read(v[0]) && fields.Read(v[1]) && fields.Read(v[2]) && fields.Read(v[3]);
    const int n = fields.Result();
    // The order is that of the numbers on the line and has to match the one WriteCreature writes.
    const std::uint8_t bits[4] = {CCreature::kAttPlayer, CCreature::kAttAll, CCreature::kAttPlayerEnemies,
                                  CCreature::kAttDefenders};
    // Only bits with a number are touched: "ATTACKTARGET: 1 0" sets kAttPlayer, clears kAttAll and
    // leaves the other two.
    for (int i = 0; i < n; ++i) attackBit(bits[i], v[i]);
    // Needed for a line without numbers, where the loop does not run.
    c->attitude |= CCreature::kAttGiven;
  } else if (Is(w, "ATTACKSPCS:")) {
    // Here a missing number counts as 0 and clears the bit, as in the three branches below.
    attackBit(CCreature::kAttPlayer, RestNumber(f_));
  } else if (Is(w, "ATTACKSPCENEMIES:")) {
    attackBit(CCreature::kAttPlayerEnemies, RestNumber(f_));
  } else if (Is(w, "ATTACKSALL:")) {
    attackBit(CCreature::kAttAll, RestNumber(f_));
  } else if (Is(w, "ATTACKSDEFENDERS:")) {
    attackBit(CCreature::kAttDefenders, RestNumber(f_));
  } else if (Is(w, "DEFENDER")) {
    c->guardFlags |= CCreature::kGuardDefender;
  } else if (Is(w, "AGROLOS")) {
    c->guardFlags |= CCreature::kGuardAgroLOS;
  } else if (Is(w, "PEACEFUL")) {
    c->stateFlags |= CCreature::kStatePeaceful;
  } else if (Is(w, "NOGROUPREWARDS")) {
    c->stateFlags |= CCreature::kStateNoGroupRewards;
  } else if (Is(w, "MET")) {
    c->stateFlags |= CCreature::kStateMet;
  } else if (Is(w, "TEMPDEF")) {
    c->stateFlags |= CCreature::kStateTempDef;
  } else if (Is(w, "TEMPREPDEF")) {
    c->stateFlags |= CCreature::kStateTempRepDef;
  }
  return Outcome::kDone;
}

SectionReader::Outcome SectionReader::Location(const std::string& w) {
  if (Is(w, "L:")) {
    auto l = std::make_unique<CLocation>();
    std::string line = Rest(f_);
    unsigned short id = 0, defId = 0;
    LineFields head(line.c_str());
    head.Read(id) && head.Read(defId) && head.Read(l->x) && head.Read(l->y);
    if (defId == 0) {
      PrintLine("ERROR: Must define type ID");
      return Outcome::kFail;
    }
    l->defId = defId;
    // ; "name" (or <NULL>), target map, x, y, facing
    std::string tail = AfterSemicolon(line.c_str());
    // For "L: 1 7 5 5; \"Gate\" 12 3 4 2" the name is Gate and the tail left for the numbers is "
    // 12 3 4 2". The split was made at the first semicolon, so one inside the name does no harm.
    size_t p = tail.find_first_not_of(' ');
    if (p != std::string::npos && tail[p] == '"') {
      size_t close = tail.find('"', p + 1);
      // Without a closing quote the name runs to the end of the line, and no target is read.
      if (close == std::string::npos) close = tail.size();
      l->name.reset(AllocStringOrNULL(tail.substr(p + 1, close - p - 1).c_str()));
      // An empty name is kept as null, the same as <NULL>.
      if (!l->name || !*l->name) l->name.reset();
      tail = close < tail.size() ? tail.substr(close + 1) : std::string();
    } else if (p != std::string::npos && tail.compare(p, 6, "<NULL>") == 0) {
      tail = tail.substr(p + 6);
    }
    // facing stays 255 when the line does not give it.
    unsigned short map = 0, facing = 255;
    LineFields target(tail.c_str());
    target.Read(map) && target.Read(l->targetX) && target.Read(l->targetY) && target.Read(facing);
    l->targetMap = map;
    l->targetFacing = Byte(facing);
    if (nextHidden_) l->hidden = 1;
    // The mark counts for one header only.
    nextHidden_ = false;
    Store(l.release(), id);
    return Outcome::kDone;
  }
  // Without a location every location keyword is passed over.
  auto* l = static_cast<CLocation*>(current_);
  if (!l) return Outcome::kDone;
  if (Is(w, "LTYPE:")) {
    l->locType = ParseLocationType(RestWord(f_).c_str());
  } else if (Is(w, "OBJLINK:")) {
    unsigned short map = l->targetMap, link = l->objLink, facing = l->targetFacing;
    LineFields fields = RestFields(f_);
    fields.Read(map) && fields.Read(link) && fields.Read(facing);
    // Replaces the type of an earlier LTYPE: line; an LTYPE: after this one replaces it in turn.
    l->locType = 6;
    l->targetMap = map;
    l->objLink = link;
    l->targetFacing = Byte(facing);
  } else if (Is(w, "ENTER")) {
    l->linkFlags |= CLocation::kLinkEnter;
  } else if (Is(w, "EXIT")) {
    l->linkFlags |= CLocation::kLinkExit;
  } else if (Is(w, "CHECKTRIGGERS")) {
    l->linkFlags |= CLocation::kLinkCheckTriggers;
  } else if (Is(w, "POSTYPE:")) {
    l->posType = ParsePosType(RestWord(f_).c_str());
  } else if (Is(w, "DIRTYPE:")) {
    l->dirType = ParsePosType(RestWord(f_).c_str());
  } else if (Is(w, "NEXT:")) {
    int next = RestNumber(f_);
    // With 0 or no number the link goes to the id that the next automatic header will get. If
    // autoId_ is 5, next becomes 5, and a following "L: 0 ..." is stored there, hidden.
    l->next = Word(next ? next : autoId_);
    nextHidden_ = true;
  } else if (Is(w, "LSTATEOFF")) {
    l->hidden = 1;
  } else if (Is(w, "LMESSAGE:")) {
    l->message.reset(FReadQuotedString(f_));
  } else if (Is(w, "CSHIFT:")) {
    l->cShift = Byte(RestNumber(f_, l->cShift));
  } else if (Is(w, "DOTRIGGERS")) {
    l->doTriggers = 1;
  } else if (Is(w, "DOAUTOSAVE")) {
    l->doAutoSave = 1;
  } else if (Is(w, "SCRIPT:")) {
    l->script = Word(RestNumber(f_, l->script));
  }
  return Outcome::kDone;
}

SectionReader::Outcome SectionReader::Vehicle(const std::string& w) {
  if (Is(w, "V:")) {
    CVehicle* v = nullptr;
    if (!LoadVehicleObject(f_, &v)) return Outcome::kFail;
    // An id of 0 on the vehicle's line is replaced by an automatic one, as for the other kinds.
    Store(v, v->listId);
    return Outcome::kDone;
  }
  bool known = Is(w, "VDEFENDER:") || Is(w, "INV:") || Is(w, "AMMO:") || Is(w, "NAME:");
  if (!known) return Outcome::kDone;
  auto* v = static_cast<CVehicle*>(current_);
  // The four keywords above need a vehicle; without one they fail the load, while unknown words
  // are passed over.
  if (!v) return Outcome::kFail;
  if (Is(w, "VDEFENDER:")) {
    v->defender = Byte(RestNumber(f_, v->defender));
  } else if (Is(w, "INV:")) {
    // The container's entries span several lines of the same reader, which is why the branch ends
    // with kLineDone.
    CIContainer* cargo = LoadContainerEntries(&r_);
    if (!cargo) return Outcome::kFail;
    v->cargo.reset(cargo);
    return Outcome::kLineDone;
  } else if (Is(w, "AMMO:")) {
    v->ammo = Word(RestNumber(f_, v->ammo));
  } else {
    v->name.reset(FReadQuotedString(f_));
  }
  return Outcome::kDone;
}

// TRAP:, CONKEY: and CONSCRIPT: take the one reference field.
SectionReader::Outcome SectionReader::ItemReference(const char* tag, std::uint8_t type) {
  auto* item = static_cast<CItem*>(current_);
  int value = RestNumber(f_);
  if (!item) return Outcome::kDone;
  // An item has one reference field. A second keyword for it is reported and ignored, the first
  // one stays and the load goes on.
  if (item->refType != 0) {
    const char* name = GetItemRefTypeName(item->refType);
    if (name)
      PrintLineF("ERROR (LoadObjectList/%s): Reference field in use (%s)", tag, name);
    else
      PrintLineF("ERROR (LoadObjectList/%s): Reference field in use (%d)", tag, item->refType);
    return Outcome::kDone;
  }
  item->refType = type;
  // The number goes to refId2, not refId. WriteItem saves the pair as IREFTYPE: and IREFID2:, so
  // these three keywords do not appear in a saved file.
  item->refId2 = Word(value);
  return Outcome::kDone;
}

SectionReader::Outcome SectionReader::Item(const std::string& w) {
  if (Is(w, "I:")) {
    auto item = std::make_unique<CItem>();
    const char* line = FReadRestOfLine(f_);
    unsigned short id = 0, defId = 0;
    LineFields head(line);
    head.Read(id) && head.Read(defId) && head.Read(item->x) && head.Read(item->y);
    if (defId == 0) {
      PrintLine("ERROR: Must define type ID");
      return Outcome::kFail;
    }
    item->defId = defId;
    // A header without a second part means one item with no charges: "I: 0 12 5 7" gives count 1,
    // and "I: 0 12 5 7; 30" gives 30.
    int count = 1;
    unsigned short charges = 0;
    LineFields tail(AfterSemicolon(line));
    tail.Read(count) && tail.Read(charges);
    item->count = count;
    item->charges = charges;
    Store(item.release(), id);
    return Outcome::kDone;
  }
  // These three come before the test for a current item because ItemReference handles a missing
  // one itself.
  if (Is(w, "TRAP:")) return ItemReference("CONTRAP", 1);
  if (Is(w, "CONKEY:")) return ItemReference("CONKEY", 2);
  if (Is(w, "CONSCRIPT:")) return ItemReference("CONSCRIPT", 3);
  auto* item = static_cast<CItem*>(current_);
  // Without an item these words fail the load; other item keywords are then skipped.
  static const char* const kNeedItem[] = {"IDEFENDER:", "V:",   "VNAME:",     "INV:",
                                          "SECCHECK",   "USED", "LOOKSCRIPT", "TRTAB:"};
  if (!item) {
    bool fails = std::any_of(std::begin(kNeedItem), std::end(kNeedItem), [&](const char* k) { return w == k; });
    return fails ? Outcome::kFail : Outcome::kDone;
  }
  if (Is(w, "ISTATEOFF")) {
    item->hidden = 1;
  } else if (Is(w, "IREFTYPE:")) {
    item->refType = ParseItemRefType(RestWord(f_).c_str());
  } else if (Is(w, "IREFID:") || Is(w, "ITREASURE:")) {
    // Both words set the same field, which is saved as IREFID:.
    item->refId = Word(RestNumber(f_, item->refId));
  } else if (Is(w, "IREFID2:")) {
    item->refId2 = Word(RestNumber(f_, item->refId2));
  } else if (Is(w, "IDEFENDER:")) {
    item->defender = Byte(RestNumber(f_, item->defender));
  } else if (Is(w, "BPARAM:")) {
    item->bParam = Byte(RestNumber(f_, item->bParam));
  } else if (Is(w, "V:")) {
    CVehicle* v = nullptr;
    if (!LoadVehicleObject(f_, &v)) return Outcome::kFail;
    item->SetVehicle(v);
  } else if (Is(w, "VNAME:")) {
    // Only a vehicle item has a vehicle to name.
    if (CVehicle* v = item->GetVehicle()) v->name.reset(FReadQuotedString(f_));
  } else if (Is(w, "INV:")) {
    CIContainer* container = LoadContainerEntries(&r_);
    if (!container) return Outcome::kFail;
    item->SetContainer(container);
    return Outcome::kLineDone;
  } else if (Is(w, "SECCHECK")) {
    item->itemFlags |= CItem::kSecCheck;
  } else if (Is(w, "USED")) {
    item->itemFlags |= CItem::kUsed;
  } else if (Is(w, "LOOKSCRIPT")) {
    item->itemFlags |= CItem::kLookScript;
  } else if (Is(w, "TRTAB:")) {
    // An item that already holds a treasure table, vehicle or container cannot take another table,
    // and the load fails.
    if (item->HasObject()) {
      PrintLine("ERROR (LoadObjectList): Object reference already in use");
      return Outcome::kFail;
    }
    item->SetTreasure(LoadTreasureExTable(&r_));
    return Outcome::kLineDone;
  }
  return Outcome::kDone;
}

// --- Writing -------------------------------------------------------------------

// A map's object lists in a group buffer.
void MakeBufferMapPath(char* buffer, std::size_t size, int group, int map) {
  std::snprintf(buffer, size, "save\\Buffer%d\\map%d.dat", group, map);
}

// The header has to come first, because the keyword lines apply to the last header read. Most
// fields are written only when they are not 0; one left out keeps the value a new creature starts
// with.
void WriteCreature(std::FILE* f, const CCreature* c) {
  std::fprintf(f, "C: %d %d %d %d; %d %d %d\n", c->listId, c->defId, c->x, c->y, c->hp, c->npcDefId, c->aiMode);
  if (c->hidden == 1) std::fputs("CSTATEOFF\n", f);
  // The third test needs the definition bound to the creature. Where npcDef is null, an anchor
  // that only the definition asks for is not written, which is why WriteHeadBeforeSections copies
  // sections as bytes.
  if (c->aiMode == kAIWander || c->aiDist || (c->npcDef && c->npcDef->anchor))
    std::fprintf(f, "ANCHOR: %d %d\n", c->homeX, c->homeY);
  if (c->aiDist) std::fprintf(f, "AIDIST: %d\n", c->aiDist);
  if (c->aiMode == kAIRetreat) std::fprintf(f, "RETREAT: %d\n", c->retreatCount);
  if (c->aiDir) std::fprintf(f, "AIDIR: %d\n", c->aiDir);
  if (c->delay) std::fprintf(f, "DELAY: %d\n", c->delay);
  if (c->armsParalysis || c->legsParalysis || c->poison || c->sleep)
    std::fprintf(f, "CONDITION: %d %d %d %d\n", c->armsParalysis, c->legsParalysis, c->poison, c->sleep);
  if (c->poisonStep) std::fprintf(f, "POISON: %d\n", c->poisonStep);
  if (c->groupId) std::fprintf(f, "GROUPID: %d\n", c->groupId);
  if (c->targetGroup) std::fprintf(f, "TARGETGROUP: %d\n", c->targetGroup);
  if (c->credit) std::fprintf(f, "CREDIT: %d\n", c->credit);
  // Written even when the four bits are 0, since kAttGiven records that the file or a keyword set
  // them.
  if (c->attitude & CCreature::kAttGiven) {
    auto bit = [&](std::uint8_t b) { return (c->attitude & b) ? 1 : 0; };
    std::fprintf(f, "ATTACKTARGET: %d %d %d %d\n", bit(CCreature::kAttPlayer), bit(CCreature::kAttAll),
                 bit(CCreature::kAttPlayerEnemies), bit(CCreature::kAttDefenders));
  }
  if (c->guardFlags & CCreature::kGuardDefender) std::fputs("DEFENDER\n", f);
  if (c->guardFlags & CCreature::kGuardAgroLOS) std::fputs("AGROLOS\n", f);
  if (c->stateFlags & CCreature::kStatePeaceful) std::fputs("PEACEFUL\n", f);
  if (c->stateFlags & CCreature::kStateNoGroupRewards) std::fputs("NOGROUPREWARDS\n", f);
  if (c->stateFlags & CCreature::kStateTempDef) std::fputs("TEMPDEF\n", f);
  if (c->stateFlags & CCreature::kStateTempRepDef) std::fputs("TEMPREPDEF\n", f);
  if (c->stateFlags & CCreature::kStateMet) std::fputs("MET\n", f);
}

void WriteVehicle(std::FILE* f, const CVehicle* v) {
  // Comes first, as the reader fails on the lines below when no vehicle is current.
  SaveVehicleObject(f, v);
  if (v->defender) std::fprintf(f, "VDEFENDER: %d\n", v->defender);
  if (v->cargo) SaveContainerEntries(f, v->cargo.get());
  if (v->ammo) std::fprintf(f, "AMMO: %d\n", v->ammo);
  if (v->name) std::fprintf(f, "NAME: \"%s\"\n", v->name.get());
}

void WriteItem(std::FILE* f, const CItem* i) {
  std::fprintf(f, "I: %d %d %d %d; %d %d\n", i->listId, i->defId, i->x, i->y, i->count, i->charges);
  if (i->hidden == 1) std::fputs("ISTATEOFF\n", f);
  if (i->refType) {
    // A type without a name is written as its number.
    if (const char* name = GetItemRefTypeName(i->refType))
      std::fprintf(f, "IREFTYPE: %s\n", name);
    else
      std::fprintf(f, "IREFTYPE: %d\n", i->refType);
  }
  if (i->refId) std::fprintf(f, "IREFID: %d\n", i->refId);
  if (i->refId2) std::fprintf(f, "IREFID2: %d\n", i->refId2);
  if (i->itemFlags & CItem::kSecCheck) std::fputs("SECCHECK\n", f);
  if (i->itemFlags & CItem::kUsed) std::fputs("USED\n", f);
  if (i->itemFlags & CItem::kLookScript) std::fputs("LOOKSCRIPT\n", f);
  if (i->defender) std::fprintf(f, "IDEFENDER: %d\n", i->defender);
  if (i->bParam) std::fprintf(f, "BPARAM: %d\n", i->bParam);
  // An item has at most one object, so one case writes it. The name follows the vehicle because
  // the reader ignores VNAME: until the item has one.
  switch (i->GetObjectKind()) {
    case CItem::ObjectKind::kTreasure: SaveTreasureExTable(f, i->GetTreasure(), "TRTAB"); break;
    case CItem::ObjectKind::kVehicle:
      SaveVehicleObject(f, i->GetVehicle());
      SaveVehicleName(f, i->GetVehicle());
      break;
    case CItem::ObjectKind::kContainer: SaveContainerEntries(f, i->GetContainer()); break;
    case CItem::ObjectKind::kNone: break;
  }
}

}  // namespace

void FreeObjectList(CVPList* list, char kind) {
  // A letter other than C, L or V is treated as an item list, so the kind has to be the one the
  // list was loaded with.
  switch (kind) {
    case 'C': FreeCreatureList(list); break;
    case 'L': FreeLocationList(list); break;
    case 'V': FreeVehicleList(list); break;
    default: FreeItemList(list); break;
  }
}

int LoadObjectList(CVPList** out, char kind, const char* path) {
  DbgLog("Loading %c list", kind);
  // This test guards the ones below: KnownAbsent and SkipToList index tables by the kind.
  if (!out || (kind != 'C' && kind != 'L' && kind != 'V' && kind != 'I')) return 0;
  if (KnownAbsent(path, kind)) return 0;
  CDataFileReader reader;
  if (!reader.Open(path)) {
    DbgLog("LoadObjectList: Could not open file: %s", path ? path : "");
    return 0;
  }
  if (!reader.GetFile()) {
    DbgLog("LoadObjectList: Could not get file handle");
    return 0;
  }
  // A file without the list gives 0, the same result as one that cannot be opened.
  if (!SkipToList(reader, kind, path)) return 0;
  int capacity = kDefaultCapacity;
  std::string rest = Rest(reader.GetFile());
  // The count sets the highest id the list can take, not how many objects follow. "CLIST: 10"
  // allows ids 1 to 10, and text that is no valid count fails the load.
  if (rest.find_first_not_of(" \t\r") != std::string::npos) {
    if (!ParseCount(rest.c_str(), &capacity)) return 0;
  }
  reader.SkipLine();
  auto* list = new CVPList;
  if (!list->Init(capacity)) {
    delete list;
    return 0;
  }
  int ok = 0;
  {
    // The inner block ends the reader's life before the list is judged, which frees its template
    // and any object without a slot. Objects already stored stay with the list.
    SectionReader section(reader, kind, list);
    ok = section.Run();
  }
  if (!ok) {
    // A failure part way through discards the objects read so far, and out is not touched.
    FreeObjectList(list, kind);
    return 0;
  }
  *out = list;
  return 1;
}

int LoadObjectListDataMap(CVPList** out, char kind, int dataSet, int map) {
  char path[kTokenBufferSize];
  std::snprintf(path, sizeof path, "DATA%d\\map%d.dat", dataSet, map);
  return LoadObjectList(out, kind, path);
}

int LoadObjectListDataNamed(CVPList** out, char kind, int dataSet, const char* name) {
  char path[kTokenBufferSize];
  // The path is built before the name is checked because the message for a refused name shows it.
  std::snprintf(path, sizeof path, "DATA%d\\%s.dat", dataSet, name ? name : "");
  // A name from a map set stays inside the data set folder.
  if (!IsFolderRelativeName(name)) {
    // A refused name logs the same two lines as a file that cannot be opened.
    DbgLog("Loading %c list", kind);
    DbgLog("LoadObjectList: Could not open file: %s", path);
    return 0;
  }
  return LoadObjectList(out, kind, path);
}

int LoadObjectListSave(CVPList** out, char kind, int dataSet, int map) {
  char path[kTokenBufferSize];
  MakeMapSavePath(path, sizeof path, dataSet, map);
  return LoadObjectList(out, kind, path);
}

int LoadObjectListBuffer(CVPList** out, char kind, int group, int map) {
  char path[kTokenBufferSize];
  MakeBufferMapPath(path, sizeof path, group, map);
  return LoadObjectList(out, kind, path);
}

namespace {

// One section; a null list writes nothing.
void WriteObjectListSection(std::FILE* f, const CVPList* list, char kind) {
  if (!list) return;
  DbgLog("Saving %c list", kind);
  // Writes the number of slots, not of objects, so that every id fits again on loading. A list of
  // 10 with objects at 2 and 7 gives "CLIST: 10" and two headers.
  std::fprintf(f, "%cLIST: %d\n", kind, list->GetCount());
  for (int i = 0; i < list->GetCount(); ++i) {
    const void* object = list->GetByIndex(i);
    // Empty slots write nothing. The id in each header puts the object back into its slot.
    if (!object) continue;
    if (kind == 'C') {
      const auto* creature = static_cast<const CCreature*>(object);
      // One whose kill script runs is dead: the script's end removes it.
      if (!creature->dying) WriteCreature(f, creature);
    } else if (kind == 'V') {
      WriteVehicle(f, static_cast<const CVehicle*>(object));
    } else {
      // Reached for items only: the callers pass C, V or I, and SaveObjectList turns other letters
      // away first.
      WriteItem(f, static_cast<const CItem*>(object));
    }
  }
  std::fputs("END\n", f);
}

}  // namespace

int SaveObjectList(const char* path, const CVPList* list, char kind) {
  // Tested before the kind, so a null list succeeds whatever the letter.
  if (!list) return 1;
  if (kind != 'C' && kind != 'V' && kind != 'I') {
    PrintLineF("ERROR (SaveObjectList): Invalid list type %c", kind);
    return 0;
  }
  CSafeFileWriter writer;
  // The second argument asks for the present contents to be kept and the section added after them.
  std::FILE* f = writer.Open(path, true);
  if (!f) {
    PrintLineF("ERROR (SaveObjectList): Could not open file: %s", path ? path : "");
    return 0;
  }
  WriteObjectListSection(f, list, kind);
  if (!writer.Commit()) {
    PrintLineF("ERROR (SaveObjectList): Could not write file: %s", path ? path : "");
    return 0;
  }
  return 1;
}

int SaveMapObjectFile(const char* path, const CMapGameData* head, const CVPList* creatures, const CVPList* vehicles,
                      const CVPList* items) {
  if (!head) DbgLog("Creating map save file: %s", path ? path : "");
  CSafeFileWriter writer;
  std::FILE* f = writer.Open(path);
  if (!f) {
    if (head)
      PrintLineF("ERROR (SaveMapGameDat): Could not open file: %s", path ? path : "");
    else
      PrintLineF("ERROR (CreateOLSaveFile): Could not open file: %s", path ? path : "");
    return 0;
  }
  // Without map data the tag line alone stands in for the head. WriteHeadBeforeSections compares
  // the first line with it, so a buffer file without it could not be carried over to a save slot.
  if (head)
    WriteMapGameDat(f, *head);
  else
    std::fprintf(f, "%s\n", kSaveTagLine);
  WriteObjectListSection(f, creatures, 'C');
  WriteObjectListSection(f, vehicles, 'V');
  WriteObjectListSection(f, items, 'I');
  if (!writer.Commit()) {
    PrintLineF("ERROR (SaveObjectList): Could not write file: %s", path ? path : "");
    return 0;
  }
  return 1;
}

int SaveMapObjectFileSave(const CMapGameData* head, const CVPList* creatures, const CVPList* vehicles,
                          const CVPList* items, int dataSet, int map) {
  char path[kTokenBufferSize];
  MakeMapSavePath(path, sizeof path, dataSet, map);
  return SaveMapObjectFile(path, head, creatures, vehicles, items);
}

int SaveMapObjectFileBuffer(const CVPList* creatures, const CVPList* vehicles, const CVPList* items, int group,
                            int map) {
  char path[kTokenBufferSize];
  MakeBufferMapPath(path, sizeof path, group, map);
  return SaveMapObjectFile(path, nullptr, creatures, vehicles, items);
}

namespace {

// Whether a line of a map file opens an object-list section ("CLIST:").
bool OpensListSection(const char* line) {
  while (*line == ' ' || *line == '\t') ++line;
  // The keyword must stand alone: "CLIST: 12" gives 6 and passes, "CLIST:12" gives 8 and does not.
  // The first letter is not compared.
  const std::size_t word = std::strcspn(line, " \t\r");
  return word == 6 && std::strncmp(line + 1, "LIST:", 5) == 0;
}

// Writes to the path to the head, then the object-list sections of the map
// file from byte for byte (read back without their definitions bound, some
// objects would be written short). from and to may name one file. 0 when
// from cannot be read or is no file of the engine's, or to cannot be
// written (the old file is then kept).
int WriteHeadBeforeSections(const CMapGameData& head, const char* from, const char* to) {
  // Binary mode makes ftell a true byte offset and keeps line ends unchanged in the copy.
  std::FILE* in = FOpenChecked(from, "rb");
  if (!in) {
    PrintLineF("ERROR (SaveObjectList): Could not open file: %s", from);
    return 0;
  }
  char line[kTokenBufferSize];
  bool ok = ReadCutLine(in, line, sizeof line) && std::strcmp(line, kSaveTagLine) == 0;
  long sections = std::ftell(in);
  while (ok) {
    // Taken before each line is read, so that after the loop it marks the start of the section
    // line and not its end. In a file without sections it ends up at the end of the file, and only
    // the head is written.
    sections = std::ftell(in);
    if (!ReadCutLine(in, line, sizeof line) || OpensListSection(line)) break;
  }
  ok = ok && sections >= 0 && std::fseek(in, sections, SEEK_SET) == 0;
  CSafeFileWriter writer;
  // The new text is kept apart from the old file until Commit, so the input can still be read when
  // both paths are the same.
  std::FILE* out = ok ? writer.Open(to) : nullptr;
  ok = out != nullptr;
  if (ok) {
    WriteMapGameDat(out, head);
    char block[4096];
    std::size_t n = 0;
    while (ok && (n = std::fread(block, 1, sizeof block, in)) > 0) ok = std::fwrite(block, 1, n, out) == n;
    // fread gives 0 both at the end and on an error. Without this test a copy cut short by a read
    // error would be committed.
    ok = ok && !std::ferror(in);
  }
  // Closed before Commit, since Windows can refuse to replace a file that is still open.
  std::fclose(in);
  ok = ok && writer.Commit();
  if (!ok) PrintLineF("ERROR (SaveObjectList): Could not write file: %s", to);
  return ok ? 1 : 0;
}

}  // namespace

int SaveMapObjectFileFromBuffer(const CMapGameData* head, int group, int dataSet, int map) {
  char from[kTokenBufferSize], to[kTokenBufferSize];
  MakeBufferMapPath(from, sizeof from, group, map);
  MakeMapSavePath(to, sizeof to, dataSet, map);
  // Without a head there is nothing to put before the sections, so the slot's file is left alone.
  return head ? WriteHeadBeforeSections(*head, from, to) : 0;
}

int DecSavedMapEncCount(int dataSet, int map) {
  std::unique_ptr<CMapGameData> head = LoadMapGameDatSave(dataSet, map);
  // Having nothing to count down is a success; the test also keeps the count from going below 0.
  if (!head || head->encTable == 0 || head->encCount <= 0) return 1;
  --head->encCount;
  char path[kTokenBufferSize];
  MakeMapSavePath(path, sizeof path, dataSet, map);
  // The head can change in length, as from 10 to 9, so the file is rewritten as a whole, with
  // itself as the source of the sections.
  return WriteHeadBeforeSections(*head, path, path);
}

int RemoveGroupBufferFile(int group, int map) {
  char path[kTokenBufferSize];
  MakeBufferMapPath(path, sizeof path, group, map);
  // A file that was not there fails to be removed but leaves no path, so the result is still 1.
  return plat::RemoveFile(path) || !plat::PathExists(path);
}

}  // namespace orvel

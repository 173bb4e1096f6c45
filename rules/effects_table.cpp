// Reading "effects.dat": blank-separated words read line by line, keywords
// first, comments ("#", "/*" ... "*/") skipped.
#include "rules/effects_table.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "framework/field_readers.h"
#include "framework/file_utils.h"
#include "framework/limits.h"
#include "framework/number_utils.h"
#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "script/script_loader.h"
#include "world/keyword_tables.h"

namespace orvel {

// power_ and list_ free their objects themselves; this only checks that type agrees with what is
// held. A power under kEffectPower or a list under kEffectMulti passes, and an object held under
// another type is reported.
CGEffect::~CGEffect() {
  const bool owned = (type == kEffectPower && power_ && !list_) || (type == kEffectMulti && list_ && !power_);
  if (HoldsObject() && !owned)
    PrintLineF("ERROR (CGEffect destructor): No delete for ref object with game ID %d", type);
}

// Drops the list first, so a record holds a power or a list but not both. The type is left to the
// caller, and GetPower returns null until it is kEffectPower.
void CGEffect::SetPower(std::unique_ptr<CPower> p) {
  list_.reset();
  power_ = std::move(p);
}

// The counterpart of SetPower: a power held before is destroyed here, so a raw pointer to it must
// be given up before the call.
void CGEffect::SetList(std::unique_ptr<CWORDList> l) {
  power_.reset();
  list_ = std::move(l);
}

// Both getters go by type as well as by the pointer, so a record whose type was changed no longer
// shows its old object.
CPower* CGEffect::GetPower() const { return type == kEffectPower ? power_.get() : nullptr; }
CWORDList* CGEffect::GetList() const { return type == kEffectMulti ? list_.get() : nullptr; }

namespace {

constexpr std::int16_t kMaxMultiIds = 256;

// The words of one line with a cursor; a handler takes what it needs. The
// words are cut out of the line in place, so reading allocates nothing.
class LineWords final : public WordSource {
 public:
  LineWords(char* line, std::size_t length) : line_(line), length_(length) {}
  // The word points into the line buffer and lasts only until the next line is read into it.
  const char* Next() {
    if (AtEnd()) return nullptr;
    char* word = line_ + pos_;
    while (pos_ < length_ && !IsBlank(line_[pos_])) ++pos_;
    // The cursor must step past the new terminator: '\0' is no blank, so the next call would
    // otherwise start its word there.
    if (pos_ < length_) line_[pos_++] = '\0';  // the blank after it ends it
    return word;
  }
  const char* NextWord() override { return Next(); }
  bool AtEnd() {
    while (pos_ < length_ && IsBlank(line_[pos_])) ++pos_;
    // Leading blanks are consumed even when only asking, which is why Next can start its word
    // right at the cursor.
    return pos_ >= length_;
  }
  // A number: 1 with its value cut to 16 bits, as the file stores words.
  int Number(unsigned* out) {
    const char* w = Next();
    int v = 0;
    // The word is used up even when it is no number, and *out then keeps its old value. "12ab"
    // reads as 12, and "-1" arrives as 65535.
    if (!w || std::sscanf(w, "%d", &v) != 1) return 0;
    *out = WrapCast<std::uint16_t>(v);
    return 1;
  }
  // The text between the next pair of double quotes; null without one.
  const char* Quoted() {
    const char* from = line_ + pos_;
    // The search starts at the cursor and passes over words before the quote. Without a full pair
    // the cursor stays where it was.
    const char* open = static_cast<const char*>(std::memchr(from, '"', length_ - pos_));
    if (!open) return nullptr;
    const std::size_t start = static_cast<std::size_t>(open - line_) + 1;
    char* close = static_cast<char*>(std::memchr(line_ + start, '"', length_ - start));
    if (!close) return nullptr;
    *close = '\0';
    // Reading goes on behind the closing quote, so blanks inside the text do not split it into
    // words.
    pos_ = static_cast<std::size_t>(close - line_) + 1;
    return line_ + start;
  }

 private:
  static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
  char* line_;
  std::size_t length_;
  std::size_t pos_ = 0;
};

OwnedText TextOrNone(const char* text) {
  // The word <NULL> stands for no text at all, while an empty pair of quotes is still copied as a
  // text.
  return OwnedText(std::strcmp(text, "<NULL>") == 0 ? nullptr : AllocString(text));
}

// One line into the buffer, without its line end: at most size - 1
// characters, the rest of a longer line skipped. False at the end of the
// file.
bool ReadLine(std::FILE* file, char* line, std::size_t size, std::size_t* length) {
  *length = 0;
  int c;
  bool any = false;
  while ((c = std::fgetc(file)) != EOF) {
    // Set before the line end is checked, so an empty line still counts as a line and does not
    // look like the end of the file.
    any = true;
    if (c == '\n') break;
    // Room for the terminator is kept: a buffer of 8 takes 7 characters, and the loop still reads
    // on to the line end.
    if (*length + 1 < size) line[(*length)++] = AsChar(c);
  }
  line[*length] = '\0';
  return any;
}

// The table being built: freed with its records unless handed out. The
// current effect or power goes when a later line replaces it; keywords for
// it are then ignored, while one before any DEF: or POWER: fails the load.
struct TableBuild {
  std::unique_ptr<CVPList> table;
  // Neither pointer owns anything: the table holds the effect and the effect holds the power. Each
  // must be cleared or replaced when its object is destroyed.
  CGEffect* effect = nullptr;
  CPower* power = nullptr;
  // These stay set once a DEF: or POWER: was seen, even after the pointers are cleared. They tell
  // a replaced record, whose keywords are ignored, from a keyword that comes too early.
  bool sawDef = false, sawPower = false;
  int line = 0;  // 1-based, for the failure line
  // After a successful load the table has been released, so this passes null and nothing is freed.
  ~TableBuild() { FreeEffectTable(table.release()); }
};

enum class Step { kGo, kFail, kReadOn };

// Every failure of the load names its reason and its line.
Step Failure(const TableBuild& b, const char* key, const char* reason) {
  PrintLineF("ERROR (LoadEffectTable): %s%s (line %d)", key, reason, b.line);
  return Step::kFail;
}

// The power keywords; kReadOn when the word is not one of them.
Step PowerKeyword(const char* key, LineWords& w, TableBuild& b, int dataSet) {
  static const char* const kKeys[] = {"SAVE:", "RESITEM:", "RESREPITEM:", "RID:", "RID", "DAMAGE:", "FREQUENCY:",
                                      "TURNRATE:", "DURATION:", "PLEVEL:", "FX:", "RIFX:", "CHANCE:", "RANGE:",
                                      "CHECKLOS", "IDRANGE:", "WPARAM:", "SAVETYPE:", "PMESSAGE:", "MODTYPE:",
                                      "SAVERED:", "DOINITIALFX", "DOSAVE", "PSCRIPT:"};
  bool known = false;
  // Membership is settled before the state is looked at, so that a word unknown here goes back as
  // kReadOn and not as an error about a missing POWER:.
  for (const char* k : kKeys) known = known || std::strcmp(key, k) == 0;
  if (!known) return Step::kReadOn;
  const bool bare = std::strcmp(key, "RID") == 0 || std::strcmp(key, "CHECKLOS") == 0 ||
                    std::strcmp(key, "DOINITIALFX") == 0 || std::strcmp(key, "DOSAVE") == 0;
  if (!b.power) {
    // A stray IDRANGE: leaves the rest of its line to be read as keywords.
    if (!b.sawPower && std::strcmp(key, "IDRANGE:") == 0) return Step::kReadOn;
    return b.sawPower ? Step::kGo : Failure(b, key, " before any POWER:");
  }
  CPower& p = *b.power;
  // A keyword with nothing behind it changes no field. The zeroing in byteOrZero therefore needs a
  // word that is present but is no number.
  if (!bare && w.AtEnd()) return Step::kGo;
  auto is = [key](const char* k) { return std::strcmp(key, k) == 0; };
  unsigned a = 0, c = 0, d = 0;
  // The words and bytes the effects file stores.
  auto u16 = [](unsigned v) { return WrapCast<std::uint16_t>(v); };
  // Larger values keep their low eight bits: 300 becomes 44.
  auto u8 = [](unsigned v) { return WrapCast<std::uint8_t>(v); };
  // Byte fields that read 0 when the word is no number.
  auto byteOrZero = [&](std::uint8_t* field) { *field = w.Number(&a) ? u8(a) : 0; };
  if (is("SAVE:")) {
    if (w.Number(&a)) p.save = u8(a);
  } else if (is("RESITEM:")) {
    // The two numbers are taken independently, so a line with only the first leaves the count as
    // it was. The other paired fields below work the same way.
    if (w.Number(&a)) p.resItem = u16(a);
    if (w.Number(&c)) p.resCount = u16(c);
  } else if (is("RESREPITEM:")) {
    if (w.Number(&a)) p.resRepItem = u16(a);
  } else if (is("RID:")) {
    if (w.Number(&a)) p.resistId = u16(a);
  } else if (is("RID")) {
    // Without the colon the keyword takes no value, and the effect's own id becomes the resist id.
    p.resistId = b.effect ? b.effect->id : p.id;
  } else if (is("DAMAGE:")) {
    if (w.Number(&a)) p.dmgCount = u16(a);
    if (w.Number(&c)) p.dmgSides = u16(c);
    // The detour through 16 bits brings the sign back: "-5" was read as 65531 and is stored as -5.
    if (w.Number(&d)) p.dmgBonus = WrapCast<std::int16_t>(u16(d));
  } else if (is("FREQUENCY:")) {
    byteOrZero(&p.frequency);
  } else if (is("TURNRATE:")) {
    byteOrZero(&p.turnRate);
  } else if (is("DURATION:")) {
    if (w.Number(&a)) p.duration = u16(a);
  } else if (is("PLEVEL:")) {
    byteOrZero(&p.pLevel);
  } else if (is("FX:")) {
    if (w.Number(&a)) p.fx1 = u16(a);
    if (w.Number(&c)) p.fx2 = u16(c);
  } else if (is("RIFX:")) {
    if (w.Number(&a)) p.resFx1 = u16(a);
    if (w.Number(&c)) p.resFx2 = u16(c);
  } else if (is("CHANCE:")) {
    byteOrZero(&p.chance);
  } else if (is("RANGE:")) {
    if (w.Number(&a)) p.range = u16(a);
  } else if (is("CHECKLOS")) {
    p.checkLOS = 1;
  } else if (is("IDRANGE:") || is("WPARAM:")) {
    // Both keywords fill the same two fields. MODTYPE: also writes param2 and SAVERED: param1, so
    // within one power the later line wins.
    if (w.Number(&a)) p.param1 = u16(a);
    if (w.Number(&c)) p.param2 = u16(c);
  } else if (is("SAVETYPE:")) {
    if (const char* word = w.Next()) p.saveType = ParseSaveType(word);
  } else if (is("PMESSAGE:")) {
    if (const char* text = w.Quoted()) p.pMessage = TextOrNone(text);
  } else if (is("MODTYPE:")) {
    if (const char* word = w.Next()) p.param2 = ParseModType(word);
  } else if (is("SAVERED:")) {
    if (w.Number(&a)) {
      // The value is unsigned, so a negative number fails this test as well: -1 arrives as 65535.
      // A refused value is reported, leaves param1 alone and does not fail the load.
      if (a >= 100)
        PrintLineF("ERROR (LoadEffectTable): Invalid save reduction %u", a);
      else
        p.param1 = u16(a);
    }
  } else if (is("DOINITIALFX")) {
    // DOINITIALFX and DOSAVE each add one bit, so a power can carry both in whichever order they
    // come.
    p.powerFlags = u8(p.powerFlags | 1);
  } else if (is("DOSAVE")) {
    p.powerFlags = u8(p.powerFlags | 2);
  } else if (is("PSCRIPT:")) {
    if (w.Number(&a)) {
      // The old content goes before the new script is looked for, so number 0 or a script that
      // fails to load leaves the power without content. The load itself carries on.
      p.ClearContent();
      if (a != 0) {
        CVPIList* script = LoadScriptNum(u16(dataSet), u16(a));
        if (script)
          p.SetScript(script);
        else
          PrintLineF("ERROR (LoadEffectTable): Could not load external script %u (effect %d)", a,
                     b.effect ? b.effect->id : 0);
      }
    }
  }
  return Step::kGo;
}

// The keywords of the table and its current effect.
Step EffectKeyword(const char* key, LineWords& w, TableBuild& b) {
  auto is = [key](const char* k) { return std::strcmp(key, k) == 0; };
  unsigned a = 0;
  if (is("LIST:")) {
    // Without a number the line is ignored and the table built so far stays.
    if (!w.Number(&a)) return Step::kGo;
    FreeEffectTable(b.table.release());
    b.table.reset(new (std::nothrow) CVPList);
    // Both pointed into the records just freed. Keywords that follow are ignored until the next
    // DEF:, if one was seen before.
    b.effect = nullptr;
    b.power = nullptr;
    return b.table && b.table->Init(static_cast<int>(a)) ? Step::kGo : Failure(b, "", "Could not create the table");
  }
  if (is("DEF:")) {
    if (!b.table) return Failure(b, key, " before LIST:");
    if (!w.Number(&a)) return Step::kGo;
    // Slots count from 1: a table with a count of 10 takes ids 1 to 10, while 0 and 11 fail the
    // load.
    if (a < 1 || static_cast<int>(a) > b.table->GetCount()) {
      char reason[64];
      std::snprintf(reason, sizeof reason, " id %u outside 1 to %d", a, b.table->GetCount());
      return Failure(b, "DEF:", reason);
    }
    std::unique_ptr<CGEffect> effect(new (std::nothrow) CGEffect);
    if (!effect) return Failure(b, "", "Could not create effect");
    effect->id = WrapCast<std::uint16_t>(a);
    const char* word = w.Next();
    // A DEF: without a type word gets type 0; a later MULTI: or POWER: line can still set the
    // type.
    effect->type = word ? ParseEffectType(word) : 0;
    // The replaced record's power can no longer be filled.
    auto* old = static_cast<CGEffect*>(b.table->Get(static_cast<int>(a)));
    if (old && b.power && old->GetPower() == b.power) b.power = nullptr;
    delete old;
    // From here until Set the record has no owner, so nothing that can return early may come
    // between.
    b.effect = effect.release();
    b.sawDef = true;
    b.table->Set(static_cast<int>(a), b.effect);
    return Step::kGo;
  }
  const bool own = is("MESSAGE:") || is("SCRIPT:") || is("REFID:") || is("TRAPMULTI") || is("MULTI:") ||
                   is("POWER:");
  if (!own) return Step::kReadOn;
  if (!b.effect) return b.sawDef ? Step::kGo : Failure(b, key, " before any DEF:");
  CGEffect& e = *b.effect;
  if (!is("TRAPMULTI") && w.AtEnd()) return Step::kGo;
  if (is("MESSAGE:")) {
    if (const char* text = w.Quoted()) e.message = TextOrNone(text);
  } else if (is("SCRIPT:")) {
    if (w.Number(&a)) {
      // SCRIPT: and REFID: share refId, and only hasScript tells which was meant. A REFID: line
      // does not clear that flag.
      e.refId = WrapCast<std::uint16_t>(a);
      e.hasScript = 1;
    }
  } else if (is("REFID:")) {
    if (w.Number(&a)) e.refId = WrapCast<std::uint16_t>(a);
  } else if (is("TRAPMULTI")) {
    e.flags = CheckedCast<std::uint8_t>(e.flags | CGEffect::kFlagTrapMulti);
  } else if (is("MULTI:")) {
    // The reader draws its ids from the same line words, starting behind the keyword.
    std::unique_ptr<CWORDList> list(LoadCreateWORDListOpenFile(w, kMaxMultiIds));
    if (!list) return Failure(b, "", "Could not create the id list");
    // SetList destroys the effect's power. If that is the current one, it has to be forgotten
    // first, or later power keywords would write into freed memory.
    if (b.power && e.GetPower() == b.power) b.power = nullptr;
    // This overrides the type given by DEF:, and GetList needs it to return the list.
    e.type = kEffectMulti;
    e.SetList(std::move(list));
  } else if (is("POWER:")) {
    std::unique_ptr<CPower> power(new (std::nothrow) CPower);
    if (!power) return Failure(b, "", "Could not create power");
    power->id = e.id;
    // The type word has to stand before the quoted message, because Next takes whatever word comes
    // first and Quoted then searches from there.
    const char* word = w.Next();
    power->powerType = word ? ParsePowerType(word) : 0;
    if (const char* text = w.Quoted()) power->message = TextOrNone(text);
    e.type = kEffectPower;
    // The raw pointer is kept before the move, since the local owner is empty afterwards. The
    // power keywords on later lines fill the power through it.
    b.power = power.get();
    b.sawPower = true;
    e.SetPower(std::move(power));
  }
  return Step::kGo;
}

}  // namespace

// Each line is offered to EffectKeyword first and to PowerKeyword only when that does not know the
// word. The first failure ends the loop, and build then frees what was read.
int LoadEffectTable(CVPList** out, const char* path, int dataSet) {
  if (!out || !path) return 0;
  std::FILE* file = FOpenChecked(path, "r");
  if (!file) {
    DbgLog("WARNING (LoadEffectTable): Could not open file: %s", path);
    return 0;
  }
  DbgLog("Loading effects table");
  TableBuild build;
  bool inComment = false;
  bool failed = false;
  char line[kLineBufferSize];
  std::size_t length = 0;
  while (!failed && ReadLine(file, line, sizeof line, &length)) {
    ++build.line;
    LineWords words(line, length);
    const char* word = words.Next();
    if (!word) continue;
    if (inComment) {
      if (std::strcmp(word, "*/") == 0) inComment = false;
      continue;
    }
    while (word) {
      if (word[0] == '#') break;
      if (std::strcmp(word, "/*") == 0) {
        inComment = true;
        break;
      }
      Step step = EffectKeyword(word, words, build);
      if (step == Step::kReadOn) step = PowerKeyword(word, words, build, dataSet);
      if (step == Step::kFail) failed = true;
      // Only a stray IDRANGE: reads on; any other unknown word skips its line.
      if (step != Step::kReadOn || std::strcmp(word, "IDRANGE:") != 0) break;
      word = words.Next();
    }
  }
  // Closed ahead of the result check so that both ways out release the file.
  std::fclose(file);
  if (failed) return 0;
  *out = build.table.release();
  return 1;
}

int LoadEffectTableDataFile(CVPList** out, int dataSet) {
  char path[64];
  std::snprintf(path, sizeof path, "DATA%d\\effects.dat", dataSet);
  return LoadEffectTable(out, path, dataSet);
}

// Set counts slots from 1 and GetByIndex from 0, hence i + 1. Each slot is emptied once its record
// is gone, so the table holds no dangling pointers when it is deleted.
void FreeEffectTable(CVPList* table) {
  if (!table) return;
  for (int i = 0; i < table->GetCount(); ++i) {
    delete static_cast<CGEffect*>(table->GetByIndex(i));
    table->Set(i + 1, nullptr);
  }
  delete table;
}

// A return of 1 does not mean that an effect was found; callers must also check *out.
int GetEffectByGID(CGEffect** out, CGEffect* start, std::uint16_t wantedType, CVPList* table) {
  if (!out) {
    PrintLine("ERROR (GetEffectByGID): Missing param(s)");
    return 0;
  }
  *out = nullptr;
  if (!start) return 1;
  if (start->type == wantedType) {
    *out = start;
    return 1;
  }
  // An effect of another type without a list is an ordinary miss and no error.
  if (start->type != kEffectMulti) return 1;
  CWORDList* list = start->GetList();
  if (!list) {
    PrintLine("ERROR (GetEffectByGID): MULTI effect missing list");
    return 0;
  }
  if (!list->Data()) {
    PrintLine("ERROR (GetEffectByGID): MULTI effect missing list array");
    return 0;
  }
  for (int i = 0; i < list->GetCount(); ++i) {
    const int id = list->GetAt(i);
    // Ids count from 1 and indexes from 0, so id 5 is read at index 4. Id 0 or a missing table
    // gives no effect.
    auto* effect = table && id >= 1 ? static_cast<CGEffect*>(table->GetByIndex(id - 1)) : nullptr;
    // The first match in list order wins. A MULTI record met here is compared by type, but its own
    // list is not followed.
    if (effect && effect->type == wantedType) {
      *out = effect;
      return 1;
    }
  }
  return 1;
}

}  // namespace orvel

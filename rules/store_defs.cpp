// Reading "stores.dat": the first word of each line is its keyword and the
// rest of that line its values; lines of other words are passed over.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "framework/count_reader.h"
#include "framework/data_file_reader.h"
#include "framework/number_utils.h"
#include "framework/string_utils.h"
#include "framework/text_facade.h"
#include "framework/vpt_list.h"
#include "rules/stores.h"
#include "world/keyword_tables.h"

namespace orvel {
namespace {

// A number of the file as the word it stores ("-1" is 65535); 0 when none.
std::uint16_t ScanWord(const char* text) {
  int value = 0;
  return std::sscanf(text, "%d", &value) == 1 ? WrapCast<std::uint16_t>(value) : std::uint16_t{0};
}

// The rest of the keyword's line and a cursor over it.
class StoreLine {
 public:
  // Takes the rest of the line out of the reader, so only one StoreLine can be made for a line.
  // The text is copied, which lets the cursor move without touching the reader.
  explicit StoreLine(CDataFileReader& reader) {
    const char* rest = reader.ReadRestOfLine();
    text_ = rest ? rest : "";
  }
  // Doesn't move the cursor, so Number and the sscanf calls on it can be repeated and start
  // wherever Word or Quoted last stopped.
  const char* Rest() const { return text_.c_str() + pos_; }
  // The next blank-separated word; empty at the end of the line.
  std::string Word() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
    // The word also ends at a double quote, which stays unread so that a following Quoted call
    // finds it.
    const std::size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] != ' ' && text_[pos_] != '\t' && text_[pos_] != '"') ++pos_;
    return text_.substr(start, pos_ - start);
  }
  // The next text in double quotes; none when the line holds no more.
  OwnedText Quoted() {
    // Anything before the opening quote is skipped. The cursor moves only when both quotes are
    // found, so a failed call leaves the line as it was.
    const std::size_t open = text_.find('"', pos_);
    if (open == std::string::npos) return nullptr;
    const std::size_t close = text_.find('"', open + 1);
    if (close == std::string::npos) return nullptr;
    pos_ = close + 1;
    return OwnedText(AllocString(text_.substr(open + 1, close - open - 1).c_str()));
  }
  // A number from the rest of the line (fallback when there is none).
  int Number(int fallback) const {
    // sscanf leaves v untouched when there is no number, which is how the fallback survives.
    int v = fallback;
    std::sscanf(Rest(), "%d", &v);
    return v;
  }

 private:
  std::string text_;
  std::size_t pos_ = 0;
};

bool Is(const char* word, const char* keyword) { return std::strcmp(word, keyword) == 0; }

// The list being built: destroyed with its stores unless handed out.
struct ListBuild {
  std::unique_ptr<CVPTList> list;
  // The stores are held as untyped pointers, so the list must go through FreeStoreList, which
  // deletes each with its own type; the unique_ptr alone would delete only the list.
  ~ListBuild() { FreeStoreList(list.release()); }
};

enum class Step { kGo, kFail };

// Applies one line to a goods store. Only a refused E: entry fails the load. Keywords that belong
// to repair stores match nothing here and change nothing.
Step GoodsKeyword(const char* key, StoreLine& line, CGStore& s) {
  if (Is(key, "E:")) {
    // The calls below must keep the order of the line: type, id, price, amount, then two quoted
    // texts. After the type, 12 50 3 "Rope" "Thanks" gives id 12, price 50, amount 3, name Rope
    // and message Thanks. A missing price or amount leaves the entry's default.
    auto entry = std::make_unique<CStoreEntry>();
    entry->type = ParseGiveType(line.Word().c_str());
    entry->id = ScanWord(line.Word().c_str());
    std::sscanf(line.Word().c_str(), "%d", &entry->price);
    std::sscanf(line.Word().c_str(), "%d", &entry->amount);
    entry->name = line.Quoted();
    entry->message = line.Quoted();
    return s.AddEntry(std::move(entry)) ? Step::kGo : Step::kFail;
  }
  if (Is(key, "USEPRICEMOD:")) {
    // The bytes and words the store file stores.
    s.usePriceMod = WrapCast<std::uint8_t>(line.Number(s.usePriceMod));
  } else if (Is(key, "USECREDIT:")) {
    s.useCredit = WrapCast<std::uint8_t>(line.Number(s.useCredit));
  } else if (Is(key, "SELL:")) {
    s.sellPercent = WrapCast<std::uint8_t>(line.Number(s.sellPercent));
  } else if (Is(key, "PROMPT:")) {
    // Starting from the present values lets a short line change only what it names: "PROMPT: 1 0"
    // sets choose and verify and leaves askAmount alone.
    int choose = s.choose, verify = s.verify, ask = s.askAmount;
    std::sscanf(line.Rest(), "%d %d %d", &choose, &verify, &ask);
    s.choose = WrapCast<std::uint8_t>(choose);
    s.verify = WrapCast<std::uint8_t>(verify);
    s.askAmount = WrapCast<std::uint8_t>(ask);
  } else if (Is(key, "CLASS:") || Is(key, "RACE:")) {
    const bool isClass = Is(key, "CLASS:");
    (isClass ? s.classReq : s.raceReq) = ScanWord(line.Word().c_str());
    (isClass ? s.classText : s.raceText) = line.Quoted();
  } else {
    struct Text {
      const char* key;
      OwnedText CGStore::*field;
    };
    // Ties each keyword to the text field it fills. A new keyword must be added here and in
    // IsStoreKeyword, or its line is skipped before it gets this far.
    static const Text kTexts[] = {{"EMESSAGE:", &CGStore::exitText},    {"YMESSAGE:", &CGStore::boughtText},
                                  {"NMESSAGE:", &CGStore::declinedText}, {"MPROMPT:", &CGStore::menuText},
                                  {"VPROMPT:", &CGStore::verifyFormat},  {"LHEADER:", &CGStore::listHeader},
                                  {"SELLHEADER:", &CGStore::sellHeader}};
    // A matching line without a complete pair of quotes sets the field to null, dropping any
    // earlier text.
    for (const Text& t : kTexts)
      if (Is(key, t.key)) s.*t.field = line.Quoted();
  }
  return Step::kGo;
}

// Takes the reader rather than a StoreLine because TYPES: reads its list straight from the open
// file; a StoreLine made first would already have consumed the line.
Step RepairKeyword(const char* key, CDataFileReader& reader, CRepairStore& s) {
  if (Is(key, "TYPES:")) {
    CBListEx* types = nullptr;
    if (!LoadCreateBListExOpenFile(reader.GetFile(), &types)) return Step::kFail;
    // A second TYPES: line replaces the list of the first.
    s.types.reset(types);
    return Step::kGo;
  }
  StoreLine line(reader);
  if (Is(key, "USEPRICEMOD:")) {
    // The bytes and words the store file stores.
    s.usePriceMod = WrapCast<std::uint8_t>(line.Number(s.usePriceMod));
  } else if (Is(key, "PRICEMOD:")) {
    std::sscanf(line.Rest(), "%f", &s.priceMod);
  } else if (Is(key, "MAXP:")) {
    s.maxPercent = WrapCast<std::int16_t>(line.Number(s.maxPercent));
  } else if (Is(key, "MINP:")) {
    // The percentage is kept in a byte, so a larger number wraps: 300 becomes 44.
    s.minPercent = WrapCast<std::uint8_t>(line.Number(s.minPercent));
  } else {
    struct Text {
      const char* key;
      OwnedText CRepairStore::*field;
    };
    static const Text kTexts[] = {
        {"HEADERM:", &CRepairStore::headerText},   {"PROMPTM:", &CRepairStore::promptText},
        {"VERIFYM:", &CRepairStore::verifyText},   {"YESM:", &CRepairStore::yesText},
        {"NOM:", &CRepairStore::noText},           {"NONEM:", &CRepairStore::noneText},
        {"INVALIDM:", &CRepairStore::invalidText}, {"NODAMAGEM:", &CRepairStore::noDamageText},
        {"PARTIALM:", &CRepairStore::partialText}};
    for (const Text& t : kTexts)
      if (Is(key, t.key)) s.*t.field = line.Quoted();
  }
  return Step::kGo;
}

// Type must be the one stored with the pointer, since deleting through the wrong class is
// undefined behaviour. Empty slots pass through as null, which delete ignores.
void DeleteStore(void* store, std::int16_t type) {
  if (type == kStoreRepair)
    delete static_cast<CRepairStore*>(store);
  else
    delete static_cast<CGStore*>(store);
}

// A store written twice under one id replaces the first.
bool PlaceStore(CVPTList& list, std::uint16_t id, void* store, std::int16_t type) {
  // Ids run from 1 to the size given on the LIST: line. On false the caller still owns the new
  // store, so callers pass get() and release only after success.
  if (id < 1 || id > list.GetCount()) return false;
  DeleteStore(list.Get(id), list.GetType(id));
  return list.Set(id, store, type) != 0;
}

bool IsStoreKeyword(const char* key) {
  // Holds the keywords of both store kinds, so the loader can tell a store line, which needs an
  // open store, from a word to pass over.
  static const char* const kKeys[] = {"E:",        "USEPRICEMOD:", "USECREDIT:", "SELL:",      "PROMPT:",
                                      "CLASS:",    "RACE:",        "EMESSAGE:",  "YMESSAGE:",  "NMESSAGE:",
                                      "MPROMPT:",  "VPROMPT:",     "LHEADER:",   "SELLHEADER:", "PRICEMOD:",
                                      "TYPES:",    "MAXP:",        "MINP:",      "HEADERM:",   "PROMPTM:",
                                      "VERIFYM:",  "YESM:",        "NOM:",       "NONEM:",     "INVALIDM:",
                                      "NODAMAGEM:", "PARTIALM:"};
  for (const char* k : kKeys)
    if (Is(key, k)) return true;
  return false;
}

}  // namespace

// Returns 1 with the list in *outList, or 0 with *outList null. Each failure after the file is
// opened drops the whole list, never handing out a part of it. A file without a LIST: line gives 1
// and a null list.
int LoadStoreDefs(CVPTList** outList, const char* path) {
  if (!outList) return 0;
  *outList = nullptr;
  DbgLog("Loading store definitions");
  CDataFileReader reader;
  if (!reader.Open(path)) {
    DbgLog("WARNING: Could not open file: %s", path ? path : "");
    return 0;
  }
  ListBuild b;
  // Applies only to goods stores that come later in the file; a store's own USECREDIT: line then
  // overrides it.
  std::uint8_t defaultCredit = 0;
  // The store that the following keyword lines fill in. The list owns it, and currentType says
  // which class the pointer must be cast to.
  void* current = nullptr;
  std::int16_t currentType = kStoreGoods;
  while (const char* word = reader.NextKeyword()) {
    if (!*word) break;
    char key[32];
    BoundedCopy(key, sizeof key, word);
    Step step = Step::kGo;
    if (Is(key, "LIST:")) {
      StoreLine line(reader);
      int n = 0;
      // A further LIST: line starts over. The earlier stores are freed, so current must be cleared
      // or later lines would write to a deleted store.
      FreeStoreList(b.list.release());
      current = nullptr;
      b.list = std::make_unique<CVPTList>();
      if (!ParseCount(line.Rest(), &n) || !b.list->Init(n)) return 0;
    } else if (Is(key, "DEF-USECREDIT:")) {
      StoreLine line(reader);
      // The byte the store file stores.
      defaultCredit = WrapCast<std::uint8_t>(line.Number(defaultCredit));
    } else if (Is(key, "STORE:") || Is(key, "REPSTORE:")) {
      // A store needs a slot to go into, so a LIST: line must come first.
      if (!b.list) return 0;
      StoreLine line(reader);
      std::uint16_t id = 0;
      if (Is(key, "STORE:")) {
        int capacity = 0;
        auto store = std::make_unique<CGStore>();
        int used = 0;
        const char* rest = line.Rest();
        int wideId = 0;
        // %n records where the id ended, so the capacity is parsed from there. With "5 20 1.5" the
        // id is 5, used is 1, ParseCount gets 20 as the capacity, and the scan below skips that 20
        // and reads 1.5 into priceMod. The order of the tests matters, since used is valid only
        // once the id has been read.
        if (std::sscanf(rest, "%d%n", &wideId, &used) < 1 || !ParseCount(rest + used, &capacity) ||
            !store->Init(capacity))
          return 0;
        id = WrapCast<std::uint16_t>(wideId);  // the word the file stores
        std::sscanf(rest + used, "%*d %f", &store->priceMod);
        store->useCredit = defaultCredit;
        // The list holds the pointer once this succeeds; only then does the unique_ptr let go, so
        // a rejected id frees the new store.
        if (!PlaceStore(*b.list, id, store.get(), kStoreGoods)) return 0;
        current = store.release();
        currentType = kStoreGoods;
      } else {
        auto store = std::make_unique<CRepairStore>();
        int wide[2] = {0, 0};
        // The cost may be missing and then keeps its default. Without an id, id stays 0 and
        // PlaceStore refuses the store.
        const int n = std::sscanf(line.Rest(), "%d %d", &wide[0], &wide[1]);
        // The words the file stores, the cost read as signed.
        if (n >= 1) id = WrapCast<std::uint16_t>(wide[0]);
        if (n >= 2) store->costPerPoint = WrapCast<std::int16_t>(wide[1]);
        if (!PlaceStore(*b.list, id, store.get(), kStoreRepair)) return 0;
        current = store.release();
        currentType = kStoreRepair;
      }
    } else if (IsStoreKeyword(key)) {
      // Store settings before the first store, or between a LIST: line and its first store, fail
      // the load.
      if (!current) return 0;
      if (currentType == kStoreGoods) {
        // Made only in this branch, because RepairKeyword must see the line unread.
        StoreLine line(reader);
        step = GoodsKeyword(key, line, *static_cast<CGStore*>(current));
      } else {
        step = RepairKeyword(key, reader, *static_cast<CRepairStore*>(current));
      }
    }
    if (step == Step::kFail) return 0;
    reader.SkipLine();
  }
  *outList = b.list.release();
  return 1;
}

int LoadStoreDefsDataFile(CVPTList** outList, int dataSet) {
  char path[64];
  std::snprintf(path, sizeof path, "DATA%d\\stores.dat", dataSet);
  return LoadStoreDefs(outList, path);
}

void FreeStoreList(CVPTList* list) {
  if (!list) return;
  // Slots are numbered from 1, unlike GetByIndex positions, so the loop includes GetCount()
  // itself. Each store's type must be read from the list before the list is deleted.
  for (int id = 1; id <= list->GetCount(); ++id) DeleteStore(list->Get(id), list->GetType(id));
  delete list;
}

}  // namespace orvel

/*
 * Reads a tile file line by line into a tile set, and loads the pair of tile set and frame set
 * that a data set needs. Each line starts with a keyword that picks a handler, and the handlers
 * share the current set, tile and rule index. The order of lines therefore matters: TS: before T:,
 * T: before P: and CDEF:, and CDEF: before C:. A handler that returns false ends the read, and the
 * unfinished set is freed.
 */
#include "graphics/v_tile_loader.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "framework/count_reader.h"
#include "framework/data_file_reader.h"
#include "framework/file_utils.h"
#include "framework/number_utils.h"
#include "framework/text_facade.h"
#include "graphics/operand_words.h"
#include "graphics/tile_set_loader.h"
#include "graphics/v_frame_loader.h"

namespace orvel {
namespace {

// The set is owned here until Read releases it; tile_ only points at the tile in it that was added
// last.
class VTileFileReader {
 public:
  CVTileSet* Read(const char* folder, const char* file);

 private:
  bool Keyword(const char* keyword, const char* ops);
  bool NewSet(const char* ops);
  bool NewTile(const char* ops);
  bool FrameRow(const char* ops);
  bool RuleTable(const char* ops);
  bool Rule(const char* ops);

  CDataFileReader reader_;
  std::unique_ptr<CVTileSet> set_;
  CVTile* tile_ = nullptr;
  int ruleIndex_ = 0;
};

CVTileSet* VTileFileReader::Read(const char* folder, const char* file) {
  char path[kLineBufferSize];
  if (!JoinFolderPath(path, sizeof path, folder ? folder : "", file ? file : "") ||
      !reader_.Open(path))
    return nullptr;
  const bool ok = ForEachKeyword(reader_, [this](const char* keyword) {
    // The rest of the line is read even for an unknown keyword, which is how such a line gets
    // skipped.
    const char* rest = reader_.ReadRestOfLine();
    const std::string ops = rest ? rest : "";
    return Keyword(keyword, ops.c_str());
  });
  reader_.Close();
  if (!ok) {
    PrintLine("ERROR (LoadCreateVTileSet): Failed");
    return nullptr;
  }
  // A file without a TS: line gives null here with no error printed.
  return set_.release();
}

bool VTileFileReader::Keyword(const char* keyword, const char* ops) {
  if (std::strcmp(keyword, "TS:") == 0) return NewSet(ops);
  if (std::strcmp(keyword, "T:") == 0) return NewTile(ops);
  if (std::strcmp(keyword, "P:") == 0) return FrameRow(ops);
  if (std::strcmp(keyword, "CDEF:") == 0) return RuleTable(ops);
  if (std::strcmp(keyword, "C:") == 0) return Rule(ops);
  return true;  // any other keyword: the line is skipped
}

bool VTileFileReader::NewSet(const char* ops) {
  int capacity = 0;
  // ParseCount must succeed and the capacity must not be 0.
  if (!ParseCount(ops, &capacity) || capacity == 0) return false;
  auto set = std::unique_ptr<CVTileSet>(new (std::nothrow) CVTileSet());
  if (!set || !set->Init(capacity, 0)) return false;
  // A second set replaces the first, whose tiles go with it.
  tile_ = nullptr;
  set_ = std::move(set);
  return true;
}

bool VTileFileReader::NewTile(const char* ops) {
  int id = 0, value = 0;
  int rows = 0, columns = 0;
  char view[kTokenBufferSize] = "", terrain[kTokenBufferSize] = "", name[kTokenBufferSize] = "";
  const int read = std::sscanf(ops, "%d %d %d %511s %511s %d \"%511[^\";\n]", &id, &rows,
                               &columns, view, terrain, &value, name);
  // The name is optional, so six values are enough. Empty quotes also count as no name, since the
  // scan needs at least one character between them.
  if (!set_ || read < 6) return false;
  auto tile = std::unique_ptr<CVTile>(new (std::nothrow) CVTile());
  if (!tile || !tile->AllocFrameTable(rows, columns)) return false;
  tile->SetName(read >= 7 ? name : nullptr);
  tile->viewClass = ParseViewClass(view);
  tile->terrainClass = ParseTerrainClass(terrain);
  tile->value = WrapCast<std::uint16_t>(value);  // the word the file stores
  // Taken before the move, which leaves tile empty.
  CVTile* added = tile.get();
  if (!set_->AddOwned(WrapCast<std::uint16_t>(id), std::move(tile))) return false;
  tile_ = added;
  ruleIndex_ = 0;
  return true;
}

bool VTileFileReader::FrameRow(const char* ops) {
  int row = 0, used = 0;
  // %n stores how many characters the number took, so the frame ids are read from just after it.
  // In "2 10 11 12" the row is 2 and columns 0 to 2 get 10, 11 and 12.
  if (!tile_ || std::sscanf(ops, "%d%n", &row, &used) != 1) return false;
  if (row < 0 || row >= tile_->Rows()) return false;
  const char* p = ops + used;
  std::string word;
  int column = 0;
  while (NextWord(p, word)) {
    // More ids than columns is an error; fewer leave the remaining columns at 0, though at least
    // one is required.
    if (column >= tile_->Columns()) return false;
    // A frame id is the word the file stores.
    tile_->SetFrame(row, column++, WrapCast<std::uint16_t>(DecimalValue(word.c_str())));
  }
  return column > 0;
}

bool VTileFileReader::RuleTable(const char* ops) {
  int count = 0, used = 0;
  if (!tile_ || std::sscanf(ops, "%d%n", &count, &used) != 1) return false;
  if (!tile_->ReallocRules(count)) return false;
  const char* p = ops + used;
  std::string word;
  // The mode word may be left out, and the tile then keeps the mode it has.
  if (NextWord(p, word) && !ParseVTDefaultMode(word.c_str(), &tile_->defaultMode)) return false;
  // The new table is empty, so the C: lines that follow fill it from its first rule.
  ruleIndex_ = 0;
  return true;
}

// For "1 POS 4 DIS 2-5 DIR N S" the rule gives row 1 for view key 4 at distances 2 to 5, with
// facing mask 1 + 4 = 5. A test that is not named keeps its zero value, which for distance and
// facing accepts anything.
bool VTileFileReader::Rule(const char* ops) {
  int row = 0;
  int used = 0;
  if (!tile_ || std::sscanf(ops, "%d%n", &row, &used) != 1) return false;
  CVTRule* rule = tile_->GetRule(ruleIndex_);
  // Fails when there are more C: lines than CDEF: announced, or when no CDEF: came before.
  if (!rule) return false;
  rule->row = WrapCast<std::uint8_t>(row);  // the byte the rule keeps
  const char* p = ops + used;
  std::string word;
  bool pending = false;  // a word read past the DIR list
  while (pending || NextWord(p, word)) {
    pending = false;
    if (word == "POS") {
      int key = 0;
      if (!NextWord(p, word) || std::sscanf(word.c_str(), "%d", &key) != 1) return false;
      rule->viewKey = WrapCast<std::uint8_t>(key);  // the byte the rule keeps
    } else if (word == "DIS") {
      if (!NextWord(p, word)) return false;
      if (word == "ALL") {
        rule->distanceTest = kVTDistanceAny;
        continue;
      }
      int lo = 0, hi = 0;
      // "3" yields one number and "2-5" two.
      const int n = std::sscanf(word.c_str(), "%d-%d", &lo, &hi);
      if (n < 1) return false;
      // Compared as the words the file stores, kept as bytes.
      lo = WrapCast<std::uint16_t>(lo);
      hi = WrapCast<std::uint16_t>(hi);
      rule->low = WrapCast<std::uint8_t>(lo);
      // Only a rising pair is a range: "5-2" and "5-5" both become an exact test for 5.
      if (n == 2 && lo < hi) {
        rule->distanceTest = kVTDistanceRange;
        rule->high = WrapCast<std::uint8_t>(hi);
      } else {
        rule->distanceTest = kVTDistanceEqual;
      }
    } else if (word == "DIR") {
      // The list has no end mark: it runs until a word that is no direction, and that word is
      // handed back to the outer loop. In "DIR N E POS 3" this keeps POS from being lost.
      while (NextWord(p, word)) {
        if (!ParseDirFlag(word.c_str(), &rule->facingMask)) {
          pending = true;
          break;
        }
      }
    }
  }
  ++ruleIndex_;
  return true;
}

}  // namespace

CVTileSet* LoadCreateVTileSet(const char* folder, const char* file) {
  VTileFileReader reader;
  return reader.Read(folder, file);
}

// Gives both sets or neither. Data set 1 is read from folder "DATA1", and on success the caller
// owns the two sets.
int LoadFPVectorSets(CVTileSet** tileSet, CVFrameSet** frameSet, int dataSet) {
  // Cleared before the check, so an output that was given is null even when the other is missing.
  if (tileSet) *tileSet = nullptr;
  if (frameSet) *frameSet = nullptr;
  if (!tileSet || !frameSet) return 0;
  const std::string folder = "DATA" + std::to_string(dataSet);
  std::unique_ptr<CVFrameSet> frames(LoadCreateVFrameSet(folder.c_str(), "VFSET.dat"));
  if (!frames) return 0;
  // If this fails, the frames already loaded are freed on return.
  std::unique_ptr<CVTileSet> tiles(LoadCreateVTileSet(folder.c_str(), "VTSET.dat"));
  if (!tiles) return 0;
  *tileSet = tiles.release();
  *frameSet = frames.release();
  return 1;
}

}  // namespace orvel

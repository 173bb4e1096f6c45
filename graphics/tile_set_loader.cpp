#include "graphics/tile_set_loader.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "framework/count_reader.h"
#include "framework/data_file_reader.h"
#include "framework/field_readers.h"
#include "framework/number_utils.h"
#include "framework/scan_primitives.h"
#include "framework/text_facade.h"
#include "graphics/b_array.h"
#include "graphics/b_array_set.h"
#include "graphics/tile.h"
#include "graphics/tile_set.h"
#include "graphics/operand_words.h"

namespace orvel {

namespace {

std::string TileSetPath(const char* dir, const char* prefix) {
  return std::string(dir ? dir : "") + "\\" + (prefix ? prefix : "") + "TILESET.dat";
}

// Opens "<dir>\<prefix>TILESET.dat" with its two debug lines, each formatted
// with the path.
bool OpenTileSetFile(CDataFileReader& reader, const char* dir, const char* prefix,
                     const char* loadingLine, const char* warningLine) {
  std::string path = TileSetPath(dir, prefix);
  DbgLog(loadingLine, path.c_str());
  if (reader.Open(path.c_str())) return true;
  DbgLog(warningLine, path.c_str());
  return false;
}

std::string DataDir(int dataSet) { return "DATA" + std::to_string(dataSet); }

// The rest of the current line (cut to a line buffer) and past its end.
std::string ReadLineRest(std::FILE* f) {
  char rest[kLineBufferSize];
  scan::Set(f, rest, sizeof rest, [](int c) { return c != '\n'; });
  scan::SkipLine(f);
  return rest;
}

// The value of a "key: value" header line, rewinding the file either way.
bool FindHeader(std::FILE* f, const char* key, std::string& value) {
  char buffer[kLineBufferSize];
  if (!FFindKeyValue(f, key, buffer, sizeof buffer)) return false;
  value = buffer;
  return true;
}

const char* SkipAll(const char* p, const char* set) {
  while (*p && std::strchr(set, *p)) ++p;
  return p;
}

// An unsigned number on a text, kept in 16 bits as an unsigned short scan keeps it.
bool NextUShort(const char*& p, std::uint16_t* out) {
  char* end = nullptr;
  unsigned long v = std::strtoul(p, &end, 10);
  if (end == p) return false;
  p = end;
  *out = WrapCast<std::uint16_t>(v);
  return true;
}

// The frames and classes of a tile line, from just after the tile id.
int ParseTileText(const char* p, CTile* tile, std::uint16_t tileId) {
  if (!tile) return 0;
  std::vector<std::uint16_t> frames;
  int words = 0;
  // Frame words: each after at least one blank, ended by a blank or ";".
  for (;;) {
    const char* word = SkipAll(p, " ");
    if (word == p) break;
    p = word;
    const char* end = p;
    while (*end && *end != ' ' && *end != ';') ++end;
    if (end == p) break;
    // A tile id is the word the file stores.
    auto id = WrapCast<std::uint16_t>(DecimalValue(std::string(p, end).c_str()));
    p = end;
    // The first word counts even as 0; later zeros are dropped.
    if ((++words == 1 || id != 0) && frames.size() < static_cast<std::size_t>(kMaxTileFrames))
      frames.push_back(id);
  }
  if (frames.empty()) frames.push_back(tileId);
  if (!tile->AllocFrames(static_cast<int>(frames.size()))) return 0;
  for (std::size_t i = 0; i < frames.size(); ++i) tile->SetFrame(static_cast<int>(i), frames[i]);

  const char* classes = SkipAll(p, " ;");
  if (classes == p) return 1;  // the line ended after the frames: defaults
  p = classes;
  std::string view, terrain, name;
  std::uint16_t value = 0;
  if (NextWord(p, view) && NextWord(p, terrain)) {
    const char* q = SkipAll(p, " ");
    if (q != p && NextUShort(q, &value)) {
      const char* r = SkipAll(q, " ");
      if (r != q && *r == '"') {
        const char* start = ++r;
        while (*r && *r != '"' && *r != ';') ++r;
        name.assign(start, r);
      }
    }
  }
  tile->SetName(name.c_str());
  tile->viewClass = ParseViewClass(view.c_str());
  tile->terrainClass = ParseTerrainClass(terrain.c_str());
  tile->value = value;
  return 1;
}

// Reads the header numbers of a section; false when they are missing.
bool ReadFrameSetHeader(std::FILE* f, int* width, int* height, int* cellBytes, int* capacity) {
  std::string header;
  if (!FindHeader(f, "FS", header)) return false;
  int ignored = 0;
  char count[32] = "";
  return std::sscanf(header.c_str(), "%d %d %d %d %31s", &ignored, width, height, cellBytes, count) == 5 &&
         ParseCount(count, capacity);
}

}  // namespace

int LoadFrameByID(CBArraySet* frameSet, int id, const char* dir, const char* prefix) {
  if (!frameSet) return 0;
  std::string path = std::string(dir ? dir : "") + "\\" + (prefix ? prefix : "") + std::to_string(id) + ".til";
  CBArray frame;
  if (!frame.Load(path.c_str())) {
    PrintLineF("ERROR (LoadFrameByID): Could not load %s", path.c_str());
    return 0;
  }
  // The frame set keys a frame's word id as signed.
  return frameSet->Add(WrapCast<std::int16_t>(id), frame, 1);
}

int ReadFrameSetSection(std::FILE* file, std::unique_ptr<CBArraySet>& frameSet, const char* dir,
                        const char* prefix) {
  if (!file) return 0;
  int width = 0, height = 0, cellBytes = 0, capacity = 0;
  if (!ReadFrameSetHeader(file, &width, &height, &cellBytes, &capacity)) return 0;
  // Display frames are 32-bit pixels; sizes are checked before any allocation.
  if (width <= 0 || height <= 0 || cellBytes != 4 || capacity == 0)
    return 0;
  auto set = std::make_unique<CBArraySet>();
  if (!set->Init(width, height, cellBytes, capacity, 0)) return 0;

  DbgLogPart("DBG: Creating frames:");
  int ok = 1;
  char word[kTokenBufferSize];
  while (ok && scan::Word(file, word, sizeof word)) {
    if (std::strcmp(word, "END") == 0) break;
    if (std::strcmp(word, "F:") != 0) {
      scan::SkipLine(file);
      continue;
    }
    std::string rest = ReadLineRest(file);
    int first = 0, last = 0;
    int read = std::sscanf(rest.c_str(), "%d %d", &first, &last);
    if (read < 1) continue;
    if (read < 2) last = first;
    // Frame ids are the words the file stores.
    first = WrapCast<std::uint16_t>(first);
    last = WrapCast<std::uint16_t>(last);
    // A wide counter, so a range ending at 65535 ends.
    for (long id = first; ok && id <= last; ++id) {
      ok = LoadFrameByID(set.get(), static_cast<int>(id), dir, prefix);
      if (ok) DbgLogPart(" %ld", id);
    }
  }
  DbgLogEndLine();
  std::rewind(file);
  if (!ok) return 0;
  frameSet = std::move(set);
  return 1;
}

int LoadTileEntry(std::FILE* file, CTileSet* tileSet) {
  if (!file || !tileSet) return 0;
  std::string rest = ReadLineRest(file);
  const char* p = rest.c_str();
  std::uint16_t id = 0;
  if (!NextUShort(p, &id) || id == 0) return 0;
  DbgLogPart(" %d", id);
  auto tile = std::make_unique<CTile>();
  if (!ParseTileText(p, tile.get(), id)) return 0;
  if (!tileSet->Append(id, tile.get())) return 0;  // full: the tile is discarded
  (void)tile.release();                             // the set owns it now
  return 1;
}

int ParseTileLine(std::FILE* file, CTile* tile, std::uint16_t tileId) {
  if (!file) return 0;
  std::string rest = ReadLineRest(file);
  return ParseTileText(rest.c_str(), tile, tileId);
}

int ReadTileSetSection(std::FILE* file, std::unique_ptr<CTileSet>& tileSet, const char* /*dir*/) {
  if (!file) return 0;
  std::string header;
  if (!FindHeader(file, "TS", header)) return 0;
  int ignored = 0, defaultId = 0;
  char count[32] = "";
  int capacity = 0;
  // The default tile id is optional; only the capacity must be there.
  if (std::sscanf(header.c_str(), "%d %31s %d", &ignored, count, &defaultId) < 2 || !ParseCount(count, &capacity) ||
      capacity == 0)
    return 0;
  auto set = std::make_unique<CTileSet>();
  if (!set->Init(capacity, 0, WrapCast<std::uint16_t>(defaultId))) return 0;  // the word the file stores

  DbgLogPart("DBG: Creating tiles:");
  char word[kTokenBufferSize];
  while (scan::Word(file, word, sizeof word)) {
    if (std::strcmp(word, "T:") == 0)
      LoadTileEntry(file, set.get());
    else
      scan::SkipLine(file);
  }
  DbgLogEndLine();
  std::rewind(file);
  tileSet = std::move(set);
  return 1;
}

int LoadCreateFS(const char* dir, const char* prefix, std::unique_ptr<CBArraySet>& frameSet) {
  CDataFileReader reader;
  if (!OpenTileSetFile(reader, dir, prefix, "Loading frameset: %s",
                       "WARNING (LoadCreateFS): Could not open file: %s"))
    return 0;
  return ReadFrameSetSection(reader.GetFile(), frameSet, dir, prefix);
}

int LoadCreateFSData(std::unique_ptr<CBArraySet>& frameSet, int dataSet, const char* prefix) {
  return LoadCreateFS(DataDir(dataSet).c_str(), prefix, frameSet);
}

int LoadCreateTS(const char* dir, const char* prefix, std::unique_ptr<CTileSet>& tileSet) {
  CDataFileReader reader;
  if (!OpenTileSetFile(reader, dir, prefix, "Loading TileSet: %s",
                       "WARNING (LoadCreateTS): Could not open file: %s"))
    return 0;
  return ReadTileSetSection(reader.GetFile(), tileSet, dir);
}

int LoadCreateTSData(std::unique_ptr<CTileSet>& tileSet, int dataSet, const char* prefix) {
  return LoadCreateTS(DataDir(dataSet).c_str(), prefix, tileSet);
}

int LoadCreateFSTS(std::unique_ptr<CTileSet>& tileSet, std::unique_ptr<CBArraySet>& frameSet,
                   const char* dir, const char* prefix) {
  CDataFileReader reader;
  if (!OpenTileSetFile(reader, dir, prefix, "Loading TileSet: %s", "WARNING: Could not open file: %s"))
    return 0;
  std::unique_ptr<CBArraySet> frames;
  std::unique_ptr<CTileSet> tiles;
  if (!ReadFrameSetSection(reader.GetFile(), frames, dir, prefix) ||
      !ReadTileSetSection(reader.GetFile(), tiles, dir))
    return 0;
  frameSet = std::move(frames);
  tileSet = std::move(tiles);
  return 1;
}

int LoadCreateFSTSData(std::unique_ptr<CTileSet>& tileSet, std::unique_ptr<CBArraySet>& frameSet,
                       int dataSet, const char* prefix) {
  return LoadCreateFSTS(tileSet, frameSet, DataDir(dataSet).c_str(), prefix);
}

}  // namespace orvel

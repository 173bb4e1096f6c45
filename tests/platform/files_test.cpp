#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/platform.h"
#include "tests/support/temp_dir.h"

namespace orvel {
namespace {

using test::TempDir;

TEST(PathMapping, BackslashesAndCaseFolding) {
  TempDir dir;
  dir.Write("Data1/Map1.DAT", "x");
  struct Case {
    const char* given;
    const char* expected;
  } cases[] = {
      {"Data1\\Map1.DAT", "Data1/Map1.DAT"},
      {"DATA1\\map1.dat", "Data1/Map1.DAT"},
      {"data1/MAP1.dat", "Data1/Map1.DAT"},
      {"DATA1\\missing.dat", "Data1/missing.dat"},
      {"NONE\\map1.dat", "NONE/map1.dat"},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::MapPath(c.given), c.expected) << c.given;
}

TEST(PathMapping, TextReadsSeeCrlfAsLf) {
  TempDir dir;
  dir.Write("a.txt", "one\r\ntwo\r\nthree\rx\n");
  std::FILE* f = plat::OpenFile("A.TXT", "r");
  ASSERT_NE(f, nullptr);
  char buf[64] = {};
  size_t n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  EXPECT_EQ(std::string(buf, n), "one\ntwo\nthree\rx\n");
  f = plat::OpenFile("a.txt", "rb");
  ASSERT_NE(f, nullptr);
  n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  EXPECT_EQ(n, 18u) << "binary reads stay byte-exact";
}

TEST(PathMapping, EmptyOrNullPathOpensNothing) {
  EXPECT_EQ(plat::OpenFile(nullptr, "r"), nullptr);
  EXPECT_EQ(plat::OpenFile("", "r"), nullptr);
}

}  // namespace
}  // namespace orvel

// Feeds arbitrary bytes to the script loader and walks what it loaded the
// way the engine does. The input is split at the first zero byte into the
// script file and the file that its INCLUDE: lines open.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "framework/text_facade.h"
#include "framework/vpi_list.h"
#include "fuzz/fuzz_support.h"
#include "script/script_engine.h"
#include "script/script_line.h"
#include "script/script_loader.h"

using namespace orvel;

namespace {

void WriteFile(const char* name, const std::uint8_t* data, std::size_t size) {
  std::FILE* f = std::fopen(name, "wb");
  if (!f) std::abort();
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
}

// Codes that wait for input or time are passed over; the rest run.
bool Waits(std::uint16_t code) { return code == 5 || (code >= 10 && code <= 14); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::AbsolutizeArguments(argc, argv);
  fuzz::EnterWorkFolder("script");
  if (mkdir("DATA1", 0700) != 0) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto* zero = static_cast<const std::uint8_t*>(std::memchr(data, 0, size));
  const std::size_t mainSize = zero ? static_cast<std::size_t>(zero - data) : size;
  WriteFile("DATA1/script1.dat", data, mainSize);
  WriteFile("DATA1/inc.dat", zero ? zero + 1 : data, zero ? size - mainSize - 1 : 0);

  CVPIList* script = LoadScriptNum(1, 1);
  if (script) {
    CScriptEngine engine;
    engine.SetScript(script);
    // A count of its own: SetSafety starts the engine's count again, so a
    // loop through a SetSafety line would never end on that one.
    for (int ran = 0; !engine.IsDone() && ran <= 200; ++ran) {
      CScriptLine* line = engine.NextLine();
      if (!line) break;
      if (!Waits(line->GetCode())) engine.ExecCoreCommand(line);
      for (std::int16_t i = 0; i < line->GetArgCount(); ++i) engine.ResolveArg(line, i);
    }
    FreeScript(script);
  }
  ClearCapturedText();
  return 0;
}

// Each author tool answers --help with its usage on standard output, and a
// wrong command line with the same usage on standard error and exit code 2.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

struct ToolRun {
  int code = -1;
  std::string out;
};

ToolRun RunTool(const std::string& command) {
  ToolRun run;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe)) run.out += buffer;
  const int status = pclose(pipe);
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

struct Tool {
  const char* path;
  const char* name;
  const char* wrongArgs;  // a command line the tool refuses
};

const Tool kTools[] = {
    {ORVEL_IMGCONV, "orvel-imgconv", "one-file-only"},
    {ORVEL_MAPCONV, "orvel-mapconv", "one-file-only"},
    {ORVEL_DEMOART, "orvel-demoart", "a b"},
    {ORVEL_DEMOVECTOR, "orvel-demovector", "a b"},
};

TEST(ToolHelp, EveryToolAnswersHelpWithItsUsage) {
  for (const Tool& tool : kTools) {
    SCOPED_TRACE(tool.name);
    const std::string usage = std::string("usage: ") + tool.name + " ";
    for (const char* flag : {"--help", "-h"}) {
      ToolRun help = RunTool(std::string("\"") + tool.path + "\" " + flag + " 2>/dev/null");
      EXPECT_EQ(help.code, 0) << flag;
      EXPECT_EQ(help.out.rfind(usage, 0), 0u) << flag << ": " << help.out;
      EXPECT_NE(help.out.find("\n\n"), std::string::npos) << "a line or more on what it does";
    }
    // Refused: nothing on standard output, the usage on standard error.
    ToolRun wrong = RunTool(std::string("\"") + tool.path + "\" " + tool.wrongArgs + " 2>/dev/null");
    EXPECT_EQ(wrong.code, 2);
    EXPECT_EQ(wrong.out, "");
    ToolRun wrongErr = RunTool(std::string("\"") + tool.path + "\" " + tool.wrongArgs + " 2>&1 >/dev/null");
    EXPECT_EQ(wrongErr.out.rfind(usage, 0), 0u) << wrongErr.out;
  }
}

}  // namespace

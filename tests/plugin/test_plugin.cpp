// A plugin library for the tests. It is built in several variants from this
// one file (PLUGIN_NAME names it; PLUGIN_MAIN_FAILS and PLUGIN_NO_COMMAND make
// the broken ones) and answers a few text commands by calling back every
// function the engine exports:
//   hello            "hello from <name>"
//   who              every plugin answers this: the first loaded one wins
//   two-only         only the plugin named "two" answers
//   api              each APICommand query, one line each; "api done"
//   script NAME ...  APIScriptCommand with the words after the name
//   input, key       a line or a key read through APICommand
//   text             APIMessage with a text that looks like a format
//   nest             a script line that passes "nest" to the plugins again
//   state, tag       the built-in engine's state word and pending tag
// Anything else gets no answer.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ui/plugin_api.h"

#ifndef PLUGIN_NAME
#define PLUGIN_NAME "one"
#endif

// A DLL shows the routines it marks; a shared library the visible ones.
#ifdef _WIN32
#define PLUGIN_EXPORT __declspec(dllexport)
#else
#define PLUGIN_EXPORT __attribute__((visibility("default")))
#endif

#ifndef PLUGIN_NO_COMMAND
namespace {

std::string gAnswer;

// The words of a command line, split at blanks.
std::vector<std::string> Words(const char* text) {
  std::vector<std::string> words;
  std::string word;
  for (const char* p = text; ; ++p) {
    if (*p == ' ' || *p == '\0') {
      if (!word.empty()) words.push_back(word);
      word.clear();
      if (*p == '\0') break;
    } else {
      word += *p;
    }
  }
  return words;
}

// "name(args) = answer", the answer "(null)" when there is none.
void Query(const char* name, std::vector<const char*> args) {
  std::vector<char*> argv;
  for (const char* a : args) argv.push_back(const_cast<char*>(a));
  const char* answer = APICommand(name, static_cast<int>(argv.size()), argv.data());
  std::string line = std::string(name);
  for (const char* a : args) line += std::string(" ") + a;
  line += " = ";
  line += answer ? answer : "(null)";
  APIMessage(line.c_str(), 1);
}

}  // namespace
#endif

extern "C" PLUGIN_EXPORT int APIPlugInMain(void) {
  APIAppTest();
  APIMessage("plugin " PLUGIN_NAME " ready in ", 0);
  const char* dir = APICommand("GetDataDir", 0, nullptr);
  APIMessage(dir ? dir : "(no data folder)", 1);
#ifdef PLUGIN_MAIN_FAILS
  return 0;
#else
  return 1;
#endif
}

#ifndef PLUGIN_NO_COMMAND
extern "C" PLUGIN_EXPORT const char* APIPlugInCommand(const char* text) {
  const std::vector<std::string> words = Words(text ? text : "");
  if (words.empty()) return nullptr;
  const std::string& verb = words[0];
  if (verb == "hello") {
    gAnswer = "hello from " PLUGIN_NAME;
  } else if (verb == "who") {
    gAnswer = PLUGIN_NAME " answers";
  } else if (verb == "two-only") {
    if (std::strcmp(PLUGIN_NAME, "two") != 0) return nullptr;
    gAnswer = "two took it";
  } else if (verb == "api") {
    Query("Message", {"a message from " PLUGIN_NAME});
    Query("Message", {});
    Query("RandomInt", {"5", "5"});
    Query("RandomInt", {"1"});
    Query("GetScriptTag", {});
    Query("GetScriptState", {});
    Query("GetWorkDir", {});
    Query("GetDataDir", {});
    Query("GetFlag", {"2"});
    Query("GetFlag", {"0"});
    Query("GetFlag", {"999"});
    Query("GetDarkness", {});
    Query("GetItemCount", {"1"});
    Query("GetItemCount", {"2"});
    Query("GetItemCount", {"77"});
    Query("Nonsense", {});
    gAnswer = "api done";
  } else if (verb == "script") {
    if (words.size() < 2) return nullptr;
    std::vector<char*> argv;
    for (std::size_t i = 2; i < words.size(); ++i) argv.push_back(const_cast<char*>(words[i].c_str()));
    const int ok = APIScriptCommand(words[1].c_str(), static_cast<int>(argv.size()), argv.data());
    gAnswer = std::string("script ") + words[1] + " gave " + (ok ? "1" : "0");
  } else if (verb == "input") {
    const char* line = APICommand("Input", 0, nullptr);
    gAnswer = std::string("typed: ") + (line ? line : "(null)");
  } else if (verb == "key") {
    const char* key = APICommand("InputKey", 0, nullptr);
    gAnswer = std::string("key: ") + (key ? key : "(null)");
  } else if (verb == "text") {
    const int printed = APIMessage("100%d %s %n", 1);
    gAnswer = printed ? "text printed" : "text refused";
  } else if (verb == "state" || verb == "tag") {
    const char* answer = APICommand(verb == "state" ? "GetScriptState" : "GetScriptTag", 0, nullptr);
    gAnswer = answer ? answer : "(null)";
  } else if (verb == "nest") {
    char word[] = "nest";
    char* argv[] = {word};
    const int ok = APIScriptCommand("PICMD", 1, argv);
    gAnswer = ok ? "nest ran" : "nest failed";
  } else {
    return nullptr;
  }
  return gAnswer.c_str();
}
#endif

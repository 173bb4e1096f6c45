// CGameUI: the debug options and benchmark menus of the developer tools, and
// the test routine.
#include <cstdlib>

#include "framework/app_window.h"
#include "framework/text_facade.h"
#include "shell/game_ui.h"

namespace orvel {
namespace {

// Text that does not begin with a number gives 0, which the benchmark menu takes as Exit or as no
// iterations.
long LineValue() { return std::strtol(InputLine(0), nullptr, 10); }

}  // namespace

void CGameUI::DebugOptionsMenu() {
  PrintLine("OPTIONS MENU");
  PrintNewLine();
  PrintLine("*** Options Menu ***");
  PrintLine("D: Toggle Debug Messages");
  PrintF("> ");
  if (InputKey() == 'D') {
    PrintLine("Toggle DBG");
    ToggleDebugMessages();
    // Read after the toggle, so the line shows the new state.
    PrintLine(gDebugMessages ? "DBG ON" : "DBG OFF");
    PressAnyKey();
    return;
  }
  PrintNewLine();
  if (game) Reprompt();
}

void CGameUI::BenchmarkMenu() {
  for (;;) {
    PrintLine("*** Benchmarks ***");
    PrintLine("0: Exit");
    PrintLine("1) TextDisplay");
    PrintLine("2) TD");
    PrintF("Choice: ");
    const long choice = LineValue();
    if (choice == 0 || IsQuitting()) return;
    PrintF("Iterations: ");
    const long count = LineValue();
    char start[64];
    FormatLocalTime(start, sizeof start);
    // A count of 0 or less skips the loop, and a choice other than 1 or 2 leaves it at once; both
    // times are still printed and the menu comes round again. Quitting is tested on each pass so
    // that a large count cannot hold up the exit.
    for (long i = 0; i < count && !IsQuitting(); ++i) {
      if (choice == 1)
        PrintLine("TEST LINE");
      else if (choice == 2)
        PrintLineF("TEST LINE %ld", i);
      else
        break;
    }
    char end[64];
    FormatLocalTime(end, sizeof end);
    PrintLineF("Start time: %s", start);
    PrintLineF("End time: %s", end);
  }
}

void CGameUI::TestRoutine() { PressAnyKey(); }

}  // namespace orvel

// The quick help (on the text display or into a file), the toggles of sound,
// text pause, redraw tracing and cheat mode, the verbosity, the animation
// and test keys, the script console key and the command prompt.
#include <cstdio>

#include "framework/file_utils.h"
#include "framework/limits.h"
#include "framework/number_utils.h"
#include "framework/text_display.h"
#include "framework/text_facade.h"
#include "graphics/m_display.h"
#include "graphics/mv_display.h"
#include "ui/help_writer.h"
#include "ui/position_line.h"
#include "world/game.h"
#include "graphics/map_set_loader.h"

namespace orvel {
namespace {

// Shows the quick help and handles the small switches and debugging keys of play. Help sends these
// key tables through one CHelpWriter, either to the text display or to a file whose name
// HelpToFile asks for. The toggles flip a CGame flag and report the new state. Text pause, cheat
// mode and the script console also share the display's auto pause: they switch it off directly and
// leave turning it back on to RearmTextPause.
const char* const kMoveKeys[] = {
    "Up arrow: Move north (overhead) or move forwards (first person)",
    "Down arrow: Move south (overhead) or move backwards (first person)",
    "Left arrow: Move west (overhead) or turn left (first person)",
    "Right arrow: Move east (overhead) or turn right (first person)",
    "A: Attack",
    "B: Board vehicle (ship, horse, etc.)",
    "C: Cast spell (may require spell item)",
    "D: Descend rope, ladder, stairs, etc.",
    "E: Enter location (town, dungeon, etc.)",
    "F: Fire vehicle's weapons (note that some don't have weapons)",
    "G: Get item (treasure chest, weapon, etc.)",
    "H: Hyperspace (while in space ship after launching)",
    "I: Ignite a light source such as a torch (requires said item)",
    "J: Jump",
    "K: \"Klimb\" (climb) a rope, ladder, stairs, etc.",
    "L: Launch/land a vehicle (aircraft, etc.)",
    "M: Magic, set current spell",
    "N: Negate time (requires magic item)",
    "O: Offer gold",
    "P: Pass turn",
    "Q: Quit and/or save game",
    "R: Ready weapon, shield, or ammo",
    "S: Steal",
    "T: Talk",
    "U: Unlock (requires key)",
    "V: View (requires magic item)",
    "W: Wear armor",
    "X: Exit vehicle",
    "Y: Yell",
    "Z: Display PC stats",
    "Spacebar: Pass turn",
};
const char* const kControlKeys[] = {
    "Control-D: Drop",
    "Control-I: Display PC inventory list",
    "Control-L: Look",
    "Control-Q: Quit (no save)",
    "Control-R: Rest",
    "Control-U: Use",
    "Control-Z: Display detailed PC stats list",
    "Enter: Show object state (current selection)",
    "Control-Enter: Show object state (select)",
};
const char* const kFunctionKeys[] = {
    "F1: Quick help (full text screen)",
    "F2: Options menu (save named game, quit to main menu, and more",
    "F3: Save named game",
    "F4: Load named game",
    "F8: Toggle screen locking",
    "F9: Toggle full text screen",
    "Control-F1: Quick help (no full text screen)",
    "Control-F8: Screen locking options",
};
const char* const kScrollKeys[] = {
    "Control-Up/Down arrow: Move text display up or down by 1 line",
    "Page Up/Down: Move text display up or down by 1 page",
};

// The array size is deduced, so a table can gain or lose lines without a count to update. Each
// line goes through "%s", so a percent sign in the text would print as it stands.
template <std::size_t N>
void PrintGroup(CHelpWriter& writer, const char* const (&lines)[N]) {
  for (const char* line : lines) writer.Print("%s", line);
}

}  // namespace

// A null path selects the text display, which must exist; any other path selects a file. The
// "HELP" heading goes straight to the display and so is not part of the file.
int CGame::Help(const char* path) {
  CHelpWriter writer;
  if (!path) {
    CTextDisplay* display = GetTextDisplay();
    if (!display) {
      PrintLine("ERROR (Help): Could not get text display object");
      return 0;
    }
    writer.SetDisplay(display);
    display->Print("HELP", true);
  } else if (!writer.Open(path)) {
    // The file the player named, wherever it is: asking before replacing
    // one is HelpToFile's part.
    PrintLineF("ERROR (Help): Could not open %s", path);
    return 0;
  }
  writer.Print("Orvel Engine v2006 - written by the Orvel developers");
  writer.NewLine();
  writer.Print("*** Quick Help ***");
  writer.NewLine();
  writer.Print("The following commands are used to play the game");
  writer.NewLine();
  PrintGroup(writer, kMoveKeys);
  writer.NewLineFile();
  PrintGroup(writer, kControlKeys);
  writer.NewLineFile();
  PrintGroup(writer, kFunctionKeys);
  writer.NewLineFile();
  PrintGroup(writer, kScrollKeys);
  writer.NewLine();
  writer.Print("Refer to the manual.txt document for more information");
  writer.NewLineDisplay();
  // A file that could not be put in place is no help written: the open
  // failure's line, as every writer of a named file gives it.
  if (path && !writer.Close()) {
    PrintLineF("ERROR (Help): Could not open %s", path);
    return 0;
  }
  return 1;
}

// Returns 1 however it ends, whether cancelled, declined or failed, and shows the command prompt
// again each time. "Done" appears only when Help reports success.
int CGame::HelpToFile() {
  PrintLine("- Empty to exit");
  PrintLine("- File without path means root game directory");
  PrintLine("Please enter the filename:");
  PrintF("? ");
  char* name = nullptr;
  if (!InputLineDefault(&name, "") || !name) {
    PrintLine("Cancelled");
  } else {
    char path[kInputBufferSize];
    BoundedCopy(path, sizeof path, name);
    // Starts as true, so a name that does not exist yet is written without a question.
    bool write = true;
    if (FileExists(path)) {
      PrintF("File exists, overwrite? ");
      write = GetYesNo() != 0;
    }
    if (write && Help(path)) PrintLine("Done");
  }
  CmdPrompt();
  return 1;
}

int CGame::CheatAllowed() const { return cheatAllowed ? 1 : 0; }
// The value is held in 8 bits and saturates, so 300 is kept as 255.
void CGame::SetVerbosity(int value) { verbosity = SaturateCast<std::uint8_t>(value); }
int CGame::GetVerbosity() const { return verbosity; }

int CGame::ToggleSound() {
  soundOn = soundOn ? 0 : 1;
  return PrintLine(soundOn ? "Sound on" : "Sound off");
}

// Turning the pause off acts on the display at once, if there is one; the flag alone would leave
// its auto pause running.
int CGame::ToggleTextPause() {
  textPause = textPause ? 0 : 1;
  if (textPause) {
    RearmTextPause();
    return PrintLine("Text pause on");
  }
  if (textDisplay) textDisplay->SetAutoPause(false);
  return PrintLine("Text pause off");
}

int CGame::ToggleRedrawDebug() {
  redrawDebug = redrawDebug ? 0 : 1;
  return PrintLine(redrawDebug ? "Redraw debug on" : "Redraw debug off");
}

// Does nothing, yet returns 1, unless cheats are allowed. Switching on hides the PC tile and stops
// the auto pause; switching off undoes both. The textPause flag is left alone, so the player's own
// setting outlasts cheat mode. Either way the result is that of the final redraw.
int CGame::ToggleCheatMode() {
  if (!cheatAllowed) return 1;
  cheatMode = cheatMode ? 0 : 1;
  if (cheatMode) {
    PrintLine("Cheat mode on");
    PrintPositionLine(*this);
    showPCTile = 0;
    if (textDisplay) textDisplay->SetAutoPause(false);
  } else {
    PrintLine("Cheat mode off");
    showPCTile = 1;
    RearmTextPause();
    PrintF("CMD: ");
    if (textDisplay) textDisplay->ResetPauseCount();
  }
  return RedrawAll();
}

// Needs cheats to be allowed, but not cheat mode to be on. Auto pause is off while the console
// runs and is rearmed only after the prompt is back.
int CGame::OpenScriptConsole() {
  if (!cheatAllowed) return 1;
  if (textDisplay) textDisplay->SetAutoPause(false);
  PrintNewLine();
  console();
  CmdPrompt();
  RearmTextPause();
  return 1;
}

// Outside cheat mode, or with the display off, this does nothing and returns 1. Display mode 2
// steps the first-person display and any other mode the overhead one. A missing display or a
// failed drawing step returns 0 without a message or prompt, and by then the animation step may
// already have moved.
int CGame::AdjustAnimationFrame(int step) {
  if (!cheatMode || !displayOn) return 1;
  int newStep = 0;
  if (displayMode == 2) {
    if (!fpDisplay) return 0;
    fpDisplay->AdvanceAnimStep(step);
    if (!fpDisplay->Render() || !fpDisplay->Display()) return 0;
    newStep = fpDisplay->GetAnimStep();
  } else {
    if (!ohDisplay) return 0;
    ohDisplay->AdvanceAnimStep(step);
    // The order matters: the map is built, then rendered into the buffer, then shown, and the
    // first failure skips the rest.
    if (!ohDisplay->CreateSFMap() || !ohDisplay->RenderFSBuffer() || !ohDisplay->Display()) return 0;
    newStep = ohDisplay->GetAnimStep();
  }
  // The number shown is read back from the display, so it is the resulting step and not the amount
  // asked for.
  PrintLineF("ADJUST ANIMATION FRAME: %d", newStep);
  CmdPrompt();
  return 1;
}

int CGame::TestKey() {
  // The result is kept so that the prompt returns even after a failed test, while the caller still
  // learns of the failure.
  const int result = RunTestRoutine();
  CmdPrompt();
  return result;
}

int CGame::Reprompt() {
  CmdPrompt();
  return 1;
}

}  // namespace orvel

// The object-state display: the creatures on the overhead screen marked by
// their state (not met, not attacking, wounded, delayed, allies) with dotted
// colours until a key is pressed.
#include <memory>

#include "framework/dice.h"
#include "framework/number_utils.h"
#include "framework/text_facade.h"
#include "graphics/b_array.h"
#include "graphics/m_display.h"
#include "graphics/standard_fx.h"
#include "rules/g_effect.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/keyword_tables.h"

namespace orvel {
namespace {

// Object-state kinds.
constexpr int kStateNotMet = 2, kStateNonAttacking = 3, kStateWounded = 4, kStateDelayed = 5, kStateAllies = 6;

struct MarkColour {
  std::uint8_t red, green, blue;
};

// StateCode's codes 1 and 2 have no case of their own, so those marks come out white. Code 0 means
// no mark, and the drawing loop skips it before asking for a colour.
MarkColour ColourOfCode(int code) {
  switch (code) {
    case 3: return {0, 0, 0};
    case 4: return {255, 0, 0};
    case 5: return {0, 255, 0};
    case 6: return {0, 0, 255};
    case 7: return {255, 255, 0};
    case 8: return {127, 127, 127};
    default: return {255, 255, 255};
  }
}

// One attitude bit decides, whatever the other bits say; both the non-attacking and the allies
// kinds rely on this test.
bool IsAllied(const CCreature& c) { return (c.attitude & CCreature::kAttPlayerEnemies) != 0; }

// The mark of a creature for the kind, 0 for none.
int StateCode(CGame& game, const CCreature& c, int kind) {
  switch (kind) {
    case kStateNotMet: return (c.stateFlags & CCreature::kStateMet) ? 0 : 1;
    case kStateNonAttacking:
      // The first match wins, so a creature that is both allied and peaceful gets 6 (blue), not 5
      // (green).
      if (IsAllied(c)) return 6;
      if (game.IsNPCPeaceful(&c)) return 5;
      // The creature is not peaceful but is held back for now. Legs paralysis is not among the
      // tests, so it alone gives no mark.
      if (c.delay > 0 || c.armsParalysis || c.sleep || c.aiMode == kAIRetreat || c.aiMode == kAICornered) return 2;
      return 0;
    case kStateWounded: {
      const int percent = CalcPercent(c.hp, c.def ? c.def->maxHP : 0);
      // A percent of 40 gives 4 (red), 60 gives 7 (yellow), and 100 or more gives 0, no mark.
      return percent < 50 ? 4 : percent < 100 ? 7 : 0;
    }
    case kStateDelayed: return c.delay > 0 ? 1 : 0;
    case kStateAllies: return IsAllied(c) ? 1 : 0;
    // An unknown kind marks each shown creature with code 1.
    default: return 1;
  }
}

// A creature the screen shows: its definition has a tile that is not hidden.
bool IsShownCreature(CGame& game, const CCreature* c) {
  if (!c || !c->def || c->def->tile == 0) return false;
  const CGEffect* effect = game.GetTileEffect(c->def->tile);
  // A tile without any effect counts as shown; only the hidden effect takes the creature out.
  return !effect || effect->type != kEffectHidden;
}

}  // namespace

// Darkness and a display that is off return 1 like a finished showing; 0 is kept for failures.
int CGame::ShowGObjectState(int kind) {
  if (dark) {
    PrintLine("IT IS TOO DARK!");
    return 1;
  }
  if (!displayOn) return 1;
  int columns = 0, rows = 0, left = 0, top = 0;
  CBArray* screen = ohDisplay ? ohDisplay->GetSTMap() : nullptr;
  if (!screen) {
    PrintLine("ERROR (ShowGObjectState): Could not get screen tile map");
    return 0;
  }
  const auto* ids = reinterpret_cast<const std::uint16_t*>(screen->GetBuffer());
  // The buffer is read as 16-bit ids, so cells of any other size must be refused before the first
  // read.
  if (!ids || screen->CellBytes() != 2) {
    PrintLine("ERROR (ShowGObjectState): Could not get screen tile map array");
    return 0;
  }
  ohDisplay->GetScreenSize(&columns, &rows);
  ohDisplay->ScreenToMap(&left, &top, 0, 0);
  CBArray codes;
  if (!codes.Init(columns, rows, 1)) {
    PrintLine("ERROR (ShowGObjectState): Could not init FX map");
    return 0;
  }
  // The codes are all gathered before anything is drawn, one byte for each screen cell.
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const int x = left + c, y = top + r;
      std::uint8_t code = 0;
      // The view may reach past the map, so the bounds are tested before the creature lookup. A
      // cell with tile id 0 gets no mark even if a creature stands there. With 11 columns, column
      // 3 of row 2 is id 3 + 2 * 11 = 25.
      if (x >= 0 && y >= 0 && x < mapWidth && y < mapHeight && ids[c + r * columns] != 0) {
        CCreature* creature = GetCreatureAt(x, y, 0);
        if (IsShownCreature(*this, creature)) code = CheckedCast<std::uint8_t>(StateCode(*this, *creature, kind));
      }
      codes.SetCell(&code, c, r);
    }
  }
  // The effect keeps the animation off, so the marks stay until the redraw.
  CStandardFX fx;
  if (!fx.Init(ohDisplay)) {
    PrintLine("ERROR (ShowGObjectState): Could not init FX object");
    return 0;
  }
  fx.SetMode(kFXDotted);
  // No code equals -1, so the first mark always sets its colour; later marks set it only when the
  // code changes.
  int previous = -1;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      std::uint8_t code = 0;
      codes.GetCell(&code, c, r);
      if (code == 0) continue;
      if (code != previous) {
        const MarkColour colour = ColourOfCode(code);
        fx.SetColor(colour.red, colour.green, colour.blue);
        previous = code;
      }
      if (!fx.Apply(c, r)) {
        PrintLineF("ERROR (ShowGObjectState): Error in draw function at pos %d %d", c, r);
        return 0;
      }
    }
  }
  PressAnyKey();
  return RedrawAll() ? 1 : 0;
}

}  // namespace orvel

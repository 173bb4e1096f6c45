/*
 * Keeps a player's morale, held on the player record as one total and a list of category values,
 * and spends it as a modifier. Adding raises a category and the total together, but spending
 * lowers only the total, so the categories can run ahead of it. Update cuts them back, and Add
 * calls it first for that reason. Problems are printed and returned as 0, though from Use a 0 can
 * also mean that there was nothing to spend.
 */
#include "rules/pc_morale.h"

#include <algorithm>

#include "framework/number_utils.h"
#include "framework/text_facade.h"
#include "world/pc.h"

namespace orvel {

int CPCMorale::Update(CPC* pc) const {
  if (!pc || !pc->moraleCategories) {
    PrintLine("ERROR (CPCMorale::Update): Missing parameter");
    return 0;
  }
  std::int16_t* values = pc->MoraleValues();
  if (!values) {
    PrintLine("ERROR (CPCMorale::Update): List not initialized");
    return 0;
  }
  const int count = pc->MoraleCount();
  // Summed wide: a file's categories may add up past 16 bits.
  std::int64_t sum = 0;
  for (int i = 0; i < count; ++i) sum += values[i];
  const std::int16_t total = pc->moraleTotal;
  if (sum == total) return 1;
  // The total is corrected at once but the call still returns 0, so an Add that meets this adds
  // nothing and the next one can succeed.
  if (sum < total) {
    PrintLine("ERROR (CPCMorale::Update): Categories less than total; resetting total");
    pc->moraleTotal = SaturateCast<std::int16_t>(sum);
    return 0;
  }
  if (sum <= 0) return 1;
  std::int64_t excess = sum - total;
  // First in proportion to each category, then whatever is still over.
  const float keep = 1.0f - static_cast<float>(total) / static_cast<float>(sum);
  for (int i = 0; i < count && excess >= 1; ++i) {
    const int c = values[i];
    if (c <= 0) continue;
    // keep is the share to take off. With total 60 and categories 40, 30 and 10 it is 0.25: they
    // lose 10, 8 and, limited by the excess, 2.
    int d = static_cast<int>(keep * static_cast<float>(c) + 0.5f);
    d = static_cast<int>(std::min<std::int64_t>(std::max<std::int64_t>(std::min<std::int64_t>(d, excess), 1), c));
    values[i] = CheckedCast<std::int16_t>(c - d);
    excess -= d;
  }
  for (int i = 0; i < count && excess >= 1; ++i) {
    const int c = values[i];
    if (c <= 0) continue;
    const int d = static_cast<int>(std::min<std::int64_t>(excess, c));
    values[i] = CheckedCast<std::int16_t>(c - d);
    excess -= d;
  }
  // Only a negative total gets past this: -5 against a single category of 3 leaves 5 over.
  if (excess < 1) return 1;
  PrintLine("ERROR (CPCMorale::Update): Could not reduce category morale to match total; resetting total to 0");
  pc->moraleTotal = 0;
  return 0;
}

int CPCMorale::Add(CPC* pc, int category, int points, int cap) const {
  if (!Update(pc)) return 0;
  const int count = pc->MoraleCount();
  if (category < 0 || category >= count) {
    PrintLineF("ERROR (CPCMorale::Add): Category out of range (selection %d, range 0-%d)", category, count - 1);
    return 0;
  }
  if (points < 1) {
    PrintLineF("ERROR (CPCMorale::Add): Amount must be 1 or greater (given: %d)", points);
    return 0;
  }
  std::int16_t& value = pc->MoraleValues()[category];
  // A cap of 0 or less means none. At 45 with cap 50, 10 points become 5.
  if (cap > 0 && cap < std::int64_t{points} + value) {
    if (value > cap) return 1;
    points = cap - value;
  }
  // Neither the category nor the total passes the 16-bit top.
  points = std::min({points, INT16_MAX - value, INT16_MAX - pc->moraleTotal});
  if (points <= 0) return 1;
  value = SaturateCast<std::int16_t>(value + points);
  pc->moraleTotal = SaturateCast<std::int16_t>(pc->moraleTotal + points);
  PrintLineF("You have gained %d points of morale (category %d)", points, category);
  return 1;
}

int CPCMorale::Use(CPC* pc) const {
  if (!pc) {
    PrintLine("ERROR (CPCMorale::Use): Missing parameter");
    return 0;
  }
  if (pc->moraleTotal <= 0) return 0;
  // The fraction is dropped: 10 per cent of 55 spends 5, and of 5 gives 0, which the next branch
  // turns into 1.
  int spent = static_cast<int>(usePercent * pc->moraleTotal * 0.01);
  // Below one point a roll still costs one.
  if (spent == 0) {
    pc->moraleTotal = SaturateCast<std::int16_t>(pc->moraleTotal - 1);
    return 1;
  }
  spent = std::min(spent, static_cast<int>(useMaximum));
  pc->moraleTotal = SaturateCast<std::int16_t>(pc->moraleTotal - spent);
  return spent;
}

int CPCMorale::Display(const CPC* pc) const {
  if (!pc || !pc->moraleCategories) return 1;
  const std::int16_t* values = pc->MoraleValues();
  if (!values) {
    PrintLine("ERROR (CPCMorale::Display): List not initialized");
    return 0;
  }
  PrintF("Morale: %d", pc->moraleTotal);
  if (pc->moraleTotal <= 0) return PrintNewLine();
  for (int i = 0; i < pc->MoraleCount(); ++i) PrintF(i == 0 ? " (%d" : " %d", values[i]);
  PrintLine(")");
  return 1;
}

int CPCMorale::Reset(CPC* pc) const {
  if (!pc) {
    PrintLine("ERROR (CPCMorale::Use): Missing parameter");
    return 0;
  }
  // Total and categories are cleared together so that Update finds them equal.
  pc->moraleTotal = 0;
  if (std::int16_t* values = pc->MoraleValues()) std::fill(values, values + pc->MoraleCount(), std::int16_t{0});
  return 1;
}

}  // namespace orvel

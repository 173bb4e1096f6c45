// The player's timers: the rates of food, light, poison and terrain effects
// from the map's (or scenario's) base rate and a boarded vehicle's time
// factor, and the rescaling of a running count when its rate changes.
#include <cstdint>

#include "framework/number_utils.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/map_game_data.h"
#include "world/pc.h"
#include "world/vehicle.h"

namespace orvel {
namespace {

// The time factor of the boarded vehicle, if there is one.
bool VehicleFactor(const CGame& game, float& factor) {
  if (!game.pc || !game.pc->vehicle || !game.pc->vehicle->def) return false;
  factor = game.pc->vehicle->def->timeFactor;
  return true;
}

// Truncates rate x factor as the timers do (toward zero, single precision).
long Scaled(long rate, float factor) { return TruncateToInt(static_cast<float>(rate) * factor); }

// The elapsed fraction of a period stays the same when its rate changes.
template <typename Count>
void Rescale(Count& count, long oldRate, long newRate) {
  if (oldRate < 1 || newRate < 1) return;
  double scaled = static_cast<double>(count) * static_cast<double>(newRate) /
                      static_cast<double>(oldRate) + 0.5;
  count = SaturateCast<Count>(static_cast<std::int64_t>(scaled));
}

// Rates and counts are bytes: a larger one stays at 255 (a slower timer,
// not one that wraps round to a faster one).
std::uint8_t Byte(long v) { return SaturateCast<std::uint8_t>(v); }

}  // namespace

std::uint16_t CGame::GetBaseTimerRate() const {
  if (mapGameData && mapGameData->food >= 0) return SaturateCast<std::uint16_t>(mapGameData->food);
  return food;
}

void CGame::SetFoodRate() {
  std::uint16_t old = foodRate;
  long rate = GetBaseTimerRate();
  float factor = 1.0f;
  if (VehicleFactor(*this, factor)) rate = Scaled(rate, factor);
  foodRate = SaturateCast<std::uint16_t>(rate);
  RescaleFoodTimer(old);
}

void CGame::RescaleFoodTimer(std::uint16_t oldRate) { Rescale(foodTimer, oldRate, foodRate); }

namespace {

// The light and poison timers share one rule: base x rate and the amount are
// reduced by their greatest common divisor; the third state byte is the
// reduced rate scaled by a boarded vehicle's time factor.
void ReduceRate(const CGame& game, const std::uint8_t rate[2], std::uint8_t state[3]) {
  std::uint8_t reducedRate = Byte(static_cast<long>(game.GetBaseTimerRate()) * rate[0]);
  std::uint8_t reducedAmount = rate[1];
  int divisor = CalcGCD(reducedRate, reducedAmount);
  state[0] = Byte(reducedRate / divisor);
  state[1] = Byte(reducedAmount / divisor);
  float factor = 1.0f;
  state[2] = VehicleFactor(game, factor) ? Byte(Scaled(state[0], factor)) : state[0];
}

}  // namespace

void CGame::SetLightRate() {
  if (lightRate[0] == 0) return;
  std::uint8_t old = lightTimerState[2];
  ReduceRate(*this, lightRate, lightTimerState);
  RescaleLightTimer(old);
}

void CGame::RescaleLightTimer(std::uint8_t oldRate) { Rescale(lightTimer, oldRate, lightTimerState[2]); }

void CGame::SetPoisonRate() {
  if (poisonRate[0] == 0) return;
  std::uint8_t old = poisonTimerState[2];
  ReduceRate(*this, poisonRate, poisonTimerState);
  RescalePoisonTimer(old);
}

void CGame::RescalePoisonTimer(std::uint8_t oldRate) {
  if (pc && pc->creature) Rescale(pc->creature->poisonStep, oldRate, poisonTimerState[2]);
}

void CGame::SetTerrainRate() {
  std::uint8_t old = terrainTimer[1];
  std::uint16_t base = GetBaseTimerRate();
  int divisor = CalcGCD(base, terrainEffectPoints.terrainRate);
  std::uint8_t reduced = Byte(base / divisor);
  float factor = 1.0f;
  std::uint8_t scaled = VehicleFactor(*this, factor) ? Byte(Scaled(reduced, factor)) : reduced;
  terrainTimer[0] = reduced;
  terrainTimer[1] = scaled;
  terrainTimer[2] = scaled ? Byte(scaled - 1) : 0;
  RescaleTerrainTimer(old);
}

void CGame::RescaleTerrainTimer(std::uint8_t oldRate) {
  Rescale(terrainEffectPoints.repeatPoints, oldRate, terrainTimer[1]);
}

void CGame::ClearTerrainRate() {
  terrainEffectPoints.terrainRate = 0;
  terrainTimer[0] = terrainTimer[1] = terrainTimer[2] = 0;
}

void CGame::FlushTerrainDelay() {
  if (terrainEffectState > 0) {
    terrainEffectPoints.bankedDelay = Byte(terrainEffectPoints.bankedDelay + terrainEffectState);
    terrainEffectState = 0;
  }
}

}  // namespace orvel

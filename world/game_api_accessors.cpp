// The few game values and the one way of running a line that the plugin API
// uses, so the exports never reach into the game's fields themselves.
#include "framework/b_list.h"
#include "script/script_engine.h"
#include "world/game.h"
#include "world/map_game_data.h"
#include "world/pc.h"

namespace orvel {

int CGame::RunAPIScriptLine(CScriptLine* line) {
  scriptEngine.pendingTag = 0;
  return ExecScriptLine(&scriptEngine, line, 1);
}

int CGame::GetScriptResultState() const { return scriptEngine.GetState(); }

std::uint16_t CGame::GetScriptPendingTag() const { return scriptEngine.pendingTag; }

std::uint16_t CGame::GetDataSetNum() const { return dataSet; }

int CGame::GetPCFlag(int flag, std::uint8_t* value) const {
  std::uint8_t byte = 0;
  const int found = pc && pc->flags ? pc->flags->Get(flag, &byte) : 0;
  if (value) *value = found ? byte : 0;
  return found;
}

std::uint8_t CGame::GetMapDarkness() const { return mapGameData ? mapGameData->dark : 0; }

CItem* CGame::GetInvItemForAPI(std::uint16_t defId) { return GetInvItemObj(defId); }

}  // namespace orvel

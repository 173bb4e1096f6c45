// CScriptEngine: one script interpreter. Minimal for now: the game object
// embeds one and owns another, so only the type is needed; the fields and
// operations come with the script engine.
#pragma once

namespace orvel {

class CVPIList;

class CScriptEngine {
 public:
  CScriptEngine() = default;
  CScriptEngine(const CScriptEngine&) = delete;
  CScriptEngine& operator=(const CScriptEngine&) = delete;

  // Attaches a loaded script (borrowed); none detaches it.
  void SetScript(CVPIList* loaded) { script = loaded; }
  CVPIList* GetScript() const { return script; }

  CVPIList* script = nullptr;
};

}  // namespace orvel

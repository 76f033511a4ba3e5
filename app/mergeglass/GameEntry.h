#pragma once

namespace eng {
class EngineRuntime;
class ScriptDriver;
}  // namespace eng

namespace mergeglass {

// Registers the scenes, loads the first one and connects the automation driver's dumps.
// False when no scene could be loaded.
bool StartGame(eng::EngineRuntime& runtime, eng::ScriptDriver& driver);

}  // namespace mergeglass

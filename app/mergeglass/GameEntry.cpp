#include "GameEntry.h"

#include "DemoScene.h"
#include "automation/ScriptDriver.h"
#include "core/World.h"
#include "runtime/EngineRuntime.h"

namespace mergeglass {

bool StartGame(eng::EngineRuntime& runtime, eng::ScriptDriver& driver) {
    eng::World& world = runtime.GetWorld();
    world.RegisterScene(DEMO_SCENE, [] { BuildDemoScene(); });
    return world.LoadSceneImmediate(DEMO_SCENE);
}

}  // namespace mergeglass

#include "GameEntry.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "DemoScene.h"
#include "FrameTimer.h"
#include "automation/ScriptDriver.h"
#include "core/World.h"
#include "runtime/EngineRuntime.h"

#ifdef MG_HAVE_GAME_SCENES
#include <vector>

#include "GameScenes.h"
#include "account/flows/VelmoraCore.h"
#include "account/flows/VelmoraIdentity.h"
#include "core/GameObject.h"
#include "arcade/ArcadeDump.h"
#include "merge/FieldDump.h"
#include "render/Camera.h"
#include "ui/Canvas.h"
#include "persistence/PlayerRecord.h"
#include "persistence/SaveData.h"
#include "core/SettingsStore.h"
#include "replay/ReplayGame.h"
#include "core/Log.h"
#include "shell/panels/EndGame.h"
#include "replay/ReplayRecorder.h"
#include "replay/ReplayStore.h"
#include "core/Paths.h"
#include "shell/panels/BasePanel.h"
#include "shell/rating/RatingScreen.h"
#include "shell/panels/UIStateMachine.h"
#endif

namespace mergeglass {
namespace {

#ifdef MG_HAVE_GAME_SCENES
// The panel switcher's current panel and every panel on screen, for `dump ui`.
eng::Json PanelState(eng::World& world) {
    eng::Json state = eng::Json::object();
    state["current"] = nullptr;
    state["open"] = eng::Json::array();
    for (std::size_t i = 0; i < world.RootCount(); ++i) {
        eng::GameObject* root = world.Root(i);
        if (auto* switcher = root->GetComponentInChildren<UIStateMachine>(true);
            switcher != nullptr && switcher->CurrentPanel != nullptr) {
            state["current"] = UIStateName(switcher->CurrentPanel->State);
        }
        std::vector<BasePanel*> panels;
        root->GetComponentsInChildren(panels);
        for (BasePanel* panel : panels) {
            state["open"].push_back(panel->GetGameObject().Name());
        }
    }
    return state;
}

// Where a world point shows on the game's canvas, in reference pixels.
eng::Vector2 WorldToReference(eng::Vector3 world) {
    const eng::Camera* camera = eng::Camera::Main();
    for (const eng::ui::Canvas* canvas : eng::ui::Canvas::ActiveCanvases()) {
        if (camera != nullptr && canvas->GetGameObject().Name() == "Canvas") {
            return canvas->ScreenToReference(camera->WorldToScreenPoint(world));
        }
    }
    return {};
}

// The recorder's state and the last replay written, for `dump replay`.
eng::Json ReplayDump() {
    eng::Json j = eng::Json::object();
    const ReplayRecorder* recorder = ReplayRecorder::Current();
    j["recording"] = recorder != nullptr && recorder->IsRecording();
    j["frame"] = recorder != nullptr ? recorder->Frame() : 0;
    // What the file's result will say of the field if the game ended now.
    j["field_hash"] = recorder != nullptr && recorder->IsRecording()
                          ? eng::Json(ReplayGame::HashText(recorder->LiveFieldHash()))
                          : eng::Json(nullptr);
    const std::string last =
        eng::SettingsStore::Instance().GetString(ReplayRecorder::LAST_REPLAY_KEY);
    j["last"] = last.empty()
                    ? eng::Json(nullptr)
                    : eng::Json(ReplayStore::Directory(eng::Paths::DataDir()) + "/" + last);
    return j;
}

// The replay viewer in a process and window of its own, so the game behind it goes on as it was.
// Without a window there is nothing to watch it in: logged only.
void OpenViewer(const std::string& path, bool headless) {
    if (headless) {
        eng::Log::Info("Watch replay: " + path + " (no window to show it in)");
        return;
    }
    std::string self = "/proc/self/exe";
    std::string command = "replay";
    char* argv[] = {self.data(), command.data(), const_cast<char*>(path.c_str()), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, environ) != 0) {
        eng::Log::Error("Watch replay: the viewer could not be started");
        return;
    }
    eng::Log::Info("Watch replay: " + path);
    // Reaped when it ends, so it leaves no zombie behind.
    std::thread([child] {
        int status = 0;
        waitpid(child, &status, 0);
    }).detach();
}

// The end screen's "WATCH REPLAY": the game just played.
void WatchLastReplay(bool headless) {
    const std::string last =
        eng::SettingsStore::Instance().GetString(ReplayRecorder::LAST_REPLAY_KEY);
    if (last.empty()) {
        eng::Log::Warning("Watch replay: the game's replay is not written yet");
        return;
    }
    OpenViewer(ReplayStore::Directory(eng::Paths::DataDir()) + "/" + last, headless);
}

eng::Json Record() {
    const SaveData* record = PlayerRecord::Get();
    return record != nullptr ? record->ToJson() : eng::Json(nullptr);
}
#endif

}  // namespace

bool StartGame(eng::EngineRuntime& runtime, eng::ScriptDriver& driver) {
    eng::World& world = runtime.GetWorld();
    // Added last, so its flush ends the frame's measured work.
    static FrameTimer frames;
    world.AddSystem(&frames);
    driver.SetDumpProvider("frames", [] { return frames.Report(); });
#ifdef MG_HAVE_GAME_SCENES
    GameScenes::Register(world);
    // Every game is recorded; the recorder sits last in the frame, after the settings store.
    static ReplayRecorder recorder;
    recorder.Install(world);
    driver.SetDumpProvider("replay", [] { return ReplayDump(); });
    EndGame::WatchReplay = [headless = runtime.IsHeadless()] { WatchLastReplay(headless); };
    // A board row's replay, fetched and saved by the leaderboard panel.
    RatingScreen::PlayReplay = [headless = runtime.IsHeadless()](const std::string&,
                                                                 const std::string& path) {
        OpenViewer(path, headless);
    };
    driver.SetDumpProvider("record", [] { return Record(); });
    driver.SetDumpProvider("field", [] { return FieldDump::Capture(); });
    driver.SetDumpProvider("arcade", [] { return ArcadeDump::Capture(&WorldToReference); });
    driver.SetPanelStateProvider([&world] { return PanelState(world); });
    // The account module starts itself beside the game; the game never waits for it.
    VelmoraID::VelmoraIdentity::AutoInitialize();
    VelmoraID::VelmoraCore::AutoInitialize();
    return world.LoadSceneImmediate(GameScenes::BOOTSTRAP);
#else
    // An engine-only build (no game layers) shows the engine's demo scene instead.
    (void)driver;
    world.RegisterScene(DEMO_SCENE, [] { BuildDemoScene(); });
    return world.LoadSceneImmediate(DEMO_SCENE);
#endif
}

}  // namespace mergeglass

// Renders the shell's screens headless into PNG files: mg_shell_screens OUTDIR [WxH].
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "GameScenes.h"
#include "core/GameObject.h"
#include "core/SettingsStore.h"
#include "core/World.h"
#include "merge/SessionsControl.h"
#include "persistence/LocalSave.h"
#include "platform/FakeShareSheet.h"
#include "platform/UrlOpener.h"
#include "render/ImageCodec.h"
#include "render/RenderSystem.h"
#include "render/Texture.h"
#include "runtime/EngineRuntime.h"
#include "services/ILocalization.h"
#include "services/Services.h"
#include "shell/panels/BasePanel.h"
#include "startup/AppCoreUI.h"
#include "support/TempDir.h"
#include "ui/UiQuery.h"

namespace {

// Walks the game through its screens without a window and saves a picture of each one. Setup in
// main fixes the seed, the stored data and the language before the bootstrap scene loads, then a
// Shooter alternates presses, frames to let things settle, and shots. Each press counts on the
// screen the step before it left open, so the order of the walk matters. A failed press or picture
// is only printed: the walk goes on and the exit code stays 0.
class Shooter {
  public:
    Shooter(eng::EngineRuntime& runtime, std::string dir)
        : _runtime(runtime), _dir(std::move(dir)) {}

    // Seconds become whole frames at 60 a second, the fraction cut off: 2.5 runs 150 frames, 0.01
    // runs none.
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
            _runtime.Frame();
        }
    }

    void Shoot(const std::string& name) {
        bool done = false;
        // The request only queues the capture; the picture reaches the callback while later frames
        // run. A null picture and a failed save print the same message.
        _runtime.Render().RequestCapture([&](std::unique_ptr<eng::Texture> picture) {
            done = true;
            if (picture &&
                eng::ImageCodec::SavePng(picture->Pixels(), _dir + "/" + name + ".png")) {
                std::printf("wrote %s/%s.png\n", _dir.c_str(), name.c_str());
            } else {
                std::printf("no picture for %s\n", name.c_str());
            }
        });
        // Stops as soon as the callback has run, after three frames at most, so a shot also moves
        // the game on a little.
        for (int i = 0; i < 3 && !done; ++i) {
            _runtime.Frame();
        }
    }

    void Press(const std::string& path) {
        auto result = eng::ui::UiQuery::PressButton(path);
        if (result != eng::ui::UiQuery::PressResult::Pressed) {
            std::printf("press %s: %s\n", path.c_str(), eng::ui::UiQuery::PressResultName(result));
        }
    }

    eng::World& World() { return _runtime.GetWorld(); }

    // Opens a panel that no button of the shown screens reaches, shoots it and closes it.
    void ShootPanel(const std::string& path, const std::string& name) {
        eng::GameObject* object = World().Find(path);
        // A missing object and an object without a panel both end as null here, and the shot is
        // skipped.
        BasePanel* panel = object != nullptr ? object->GetComponent<BasePanel>() : nullptr;
        if (panel == nullptr) {
            std::printf("no panel %s\n", path.c_str());
            return;
        }
        // The opening is not awaited; the 48 frames of Run(0.8) carry it on before the shot, and
        // the same after Close before the next press.
        panel->Open().Forget();
        Run(0.8);
        Shoot(name);
        panel->Close().Forget();
        Run(0.8);
    }

  private:
    eng::EngineRuntime& _runtime;
    std::string _dir;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::printf("usage: mg_shell_screens OUTDIR [WxH] [language] [idle seconds on the menu]\n");
        return 2;
    }
    // Declared before the runtime, so the directory outlives it: locals are destroyed in reverse
    // order.
    eng::testing::TempDir data;
    eng::RuntimeOptions options;
    options.Headless = true;
    options.VirtualTime = true;
    options.Seed = 3;
    options.DataDir = data.Path();
    if (argc > 2) {
        // "1080x1920" sets both sides, "1080" only the width, and text that does not start with a
        // number leaves the defaults.
        std::sscanf(argv[2], "%dx%d", &options.Width, &options.Height);
    }
    eng::EngineRuntime runtime(options);
    eng::FakeShareSheet sheet;
    eng::IShareSheet::SetCurrent(&sheet);
    // Reports every link as opened without opening anything.
    eng::UrlOpener::SetLauncher([](const std::string&) { return true; });
    // A returning player past the age question and the tutorials, so the screens show as they
    // do in play, the house banner under them.
    eng::SettingsStore::Instance().SetInt("user_age", 30);
    eng::SettingsStore::Instance().SetString(
        "LocalData", R"({"TutorCompleted":true,"MenuTutorCompleted":true})");
    GameScenes::Register(runtime.GetWorld());
    // The arguments go by position, so a language can be given only after a size. It is set before
    // the scene loads, so the first shots already use it.
    if (argc > 3) {
        eng::Services::Localization().SetCurrentLanguage(argv[3]);
    }
    runtime.GetWorld().LoadSceneImmediate(GameScenes::BOOTSTRAP);

    Shooter shots(runtime, argv[1]);
    shots.Shoot("01_bootstrap");
    if (eng::GameObject* views = shots.World().Find("AppCore/AppCoreUI")) {
        auto* ui = views->GetComponent<AppCoreUI>();
        ui->ShowNoInternetUI();
        shots.Run(0.05);
        shots.Shoot("02_no_internet");
        ui->HideNoInternetUI();
    }
    shots.Run(1.0);
    shots.Shoot("03_loading");
    shots.Run(4.0);
    if (argc > 3 && LocalSave::Running() != nullptr && LocalSave::Running()->saveData) {
        // The settings panel shows the record's language.
        LocalSave::Running()->saveData->Language = argv[3];
    }
    // The reward card may or may not be up by now. When it is, it is shot and taken first, so that
    // the next picture shows the menu itself.
    if (eng::GameObject* daily = shots.World().Find("Canvas/DailyReward")) {
        if (daily->GetComponent<BasePanel>()->IsOpen) {
            shots.Run(0.5);
            shots.Shoot("04_daily_reward");
            shots.Press("Canvas/DailyReward/Card/Take");
            shots.Run(3.0);
        }
    }
    shots.Shoot("04_menu");
    // Text that is not a number counts as 0 and adds no frames.
    if (argc > 4) {
        // Idle frames on the menu, for timing the drawing from outside.
        shots.Run(std::atof(argv[4]));
    }
    shots.Press("Canvas/MainMenu/Safe/Settings");
    shots.Run(0.7);
    shots.Shoot("05_settings");
    shots.Press("Canvas/Settings/Card/Close");
    shots.Run(0.7);
    shots.Press("Canvas/MainMenu/Safe/OurGames");
    shots.Run(0.7);
    shots.Shoot("06_our_games");
    shots.Press("Canvas/OurGames/Card/Close");
    shots.Run(0.7);
    shots.Press("Canvas/MainMenu/Safe/Rating");
    shots.Run(1.0);
    shots.Shoot("06_leaderboards");
    shots.Press("Canvas/RatingScreen/Card/Close");
    shots.Run(0.7);
    shots.Press("Canvas/MainMenu/Safe/PlayArcade");
    shots.Run(2.5);
    shots.Shoot("06_roadmap");
    shots.ShootPanel("Canvas/WinArcade", "06_level_won");
    shots.ShootPanel("Canvas/FailArcade", "06_level_failed");
    shots.Press("Canvas/Roadmap/Safe/Return");
    shots.Run(2.5);
    shots.Press("Canvas/MainMenu/Safe/Play");
    shots.Run(1.5);
    // A few drops so the glass is not empty.
    for (int i = 0; i < 6; ++i) {
        shots.Press("Canvas/Field/FieldHud/InputArea");
        shots.Run(0.6);
    }
    shots.Run(1.0);
    shots.Shoot("07_game");
    shots.ShootPanel("Canvas/BuyPopup", "07_boosters");
    // Raises the game-over event directly instead of playing until the glass overflows; giving up
    // the second chance then leads to the end screen.
    SessionsControl::OnGameOver.Raise(GameType::Default);
    shots.Run(0.8);
    shots.Shoot("08_second_chance");
    shots.Press("Canvas/SecondChance/Card/GiveUp");
    shots.Run(2.0);
    shots.Shoot("09_end");
    if (eng::GameObject* rate = shots.World().Find("Canvas/RateUs")) {
        rate->GetComponent<BasePanel>()->Open().Forget();
        shots.Run(0.7);
        shots.Shoot("10_rate_us");
    }
    // The sheet is a local of this function, so its pointer is withdrawn before it goes out of
    // scope.
    eng::IShareSheet::SetCurrent(nullptr);
    return 0;
}

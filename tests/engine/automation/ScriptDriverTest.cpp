/*
 * Feeds text commands to a script driver and checks both the JSON answers and what the commands
 * did to the UI, input, log, settings and files. Each test gets a complete engine runtime with no
 * display, a virtual clock, a fixed seed and a temporary data directory. A small canvas is built
 * and one frame run before the first command. Commands mostly go in one at a time through Execute,
 * while the last test sends a whole script through RunScript and reads the answers back from a
 * stream.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include <filesystem>
#include <sstream>

#include "automation/ScriptDriver.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/SettingsStore.h"
#include "core/World.h"
#include "input/InputEvents.h"
#include "runtime/EngineRuntime.h"
#include "support/TempDir.h"
#include "ui/Ui.h"

namespace eng {
namespace {

// A runtime without SDL, on the virtual clock, with one full-screen canvas holding a button that
// counts its clicks and a drag surface that records its events.
class ScriptDriverTest : public ::testing::Test {
  protected:
    // Notes the order of drag events. Repeated moves collapse into one "drag" entry, so the
    // expected list does not depend on how many moves a drag is split into.
    struct DragRecorder : Component, ui::IDragHandler {
        std::vector<std::string> events;
        void OnBeginDrag(const ui::PointerEventData&) override { events.push_back("begin"); }
        void OnDrag(const ui::PointerEventData&) override {
            if (events.empty() || events.back() != "drag")
                events.push_back("drag");
        }
        void OnEndDrag(const ui::PointerEventData&) override { events.push_back("end"); }
    };

    void SetUp() override {
        RuntimeOptions options;
        options.NoDisplay = true;
        options.VirtualTime = true;
        options.DataDir = dir.Path();
        options.Seed = 1;
        options.LogToStderr = false;
        runtime = std::make_unique<EngineRuntime>(options);
        driver = std::make_unique<ScriptDriver>(*runtime);

        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<ui::RectTransform>();
        canvas->AddComponent<ui::Canvas>();
        ui::RectDef full;
        full.AnchorMin = {0, 0};
        full.AnchorMax = {1, 1};
        full.SizeDelta = {0, 0};
        auto& surface = ui::RectTransform::Create("Surface", canvas, full);
        // The image is fully transparent yet still takes pointer events, which makes the whole
        // canvas a drag target.
        surface.GetGameObject().AddComponent<ui::Image>()->SetColor(Color::Clear());
        recorder = surface.GetGameObject().AddComponent<DragRecorder>();
        ui::RectDef buttonDef;  // centred in the top half: reference (540, 480)
        // Anchors count from the bottom, reference pixels from the top: 0.75 up a 1920 high canvas
        // is 480 down, and half of 1080 across is 540. With its size the button covers x 390 to
        // 690 and y 380 to 580.
        buttonDef.AnchorMin = buttonDef.AnchorMax = {0.5f, 0.75f};
        buttonDef.SizeDelta = {300, 200};
        // Created after the surface, so it lies on top and gets the taps inside its rectangle.
        auto& buttonRect = ui::RectTransform::Create("Play", canvas, buttonDef);
        buttonRect.GetGameObject().AddComponent<ui::Image>();
        auto* button = buttonRect.GetGameObject().AddComponent<ui::Button>();
        button->OnClick.Subscribe([this] { ++clicks; });
        runtime->Frame();
    }

    // Members are destroyed in reverse order: the driver before the runtime it was built on, and
    // the runtime before the directory holding its data.
    testing::TempDir dir;
    std::unique_ptr<EngineRuntime> runtime;
    std::unique_ptr<ScriptDriver> driver;
    DragRecorder* recorder = nullptr;
    int clicks = 0;
};

// The two keys must be there for failed commands as well, so that whoever reads the answers can
// rely on them.
TEST_F(ScriptDriverTest, EveryAnswerHasCmdAndOk) {
    for (const char* line : {"wait 100", "frames 3", "tap 540 480", "dump ui", "dump prefs",
                             "focus off", "focus on", "bogus command"}) {
        Json answer = driver->Execute(line);
        EXPECT_TRUE(answer.contains("cmd")) << line;
        EXPECT_TRUE(answer.contains("ok")) << line;
    }
    EXPECT_TRUE(driver->Failed());  // the bogus one
}

TEST_F(ScriptDriverTest, TapUsesReferenceCanvasPixels) {
    EXPECT_TRUE(driver->Execute("tap 540 480")["ok"].get<bool>());
    EXPECT_EQ(clicks, 1);
    // y grows downwards, so 1500 is far below the button's lower edge at 580. The click count must
    // stay at 1.
    driver->Execute("tap 540 1500");  // below the button: the surface takes it
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScriptDriverTest, PressFindsButtonsByPathAndFailsOnUnknownOnes) {
    EXPECT_TRUE(driver->Execute("press Canvas/Play")["ok"].get<bool>());
    EXPECT_EQ(clicks, 1);
    Json missing = driver->Execute("press Canvas/Nowhere");
    EXPECT_FALSE(missing["ok"].get<bool>());
    EXPECT_TRUE(driver->Failed());
}

// The rows share one runtime and depend on their order: the arrow key has to give the button the
// focus before the pad's button can press it.
TEST_F(ScriptDriverTest, KeysWheelAndPadReachTheFrameInput) {
    struct Case {
        std::string Line;
        std::function<bool()> Holds;  // what the input shows after the command
    };
    // The conditions capture this reference and are evaluated after their command has run, so they
    // see the input as the command left it.
    InputEvents& input = runtime->Input();
    const std::vector<Case> cases = {
        {"key right down", [&] { return input.KeyHeld(KeyCode::Right); }},
        {"key right up", [&] { return !input.KeyHeld(KeyCode::Right); }},
        {"key f11", [&] { return !input.KeyHeld(KeyCode::F11); }},
        {"pad a down", [&] { return input.PadButtonHeld(PadButton::South); }},
        {"pad a up", [&] { return !input.PadButtonHeld(PadButton::South); }},
        {"pad leftx -0.5", [&] { return input.PadAxisValue(PadAxis::LeftX) == -0.5f; }},
        {"pad leftx 0", [&] { return input.PadAxisValue(PadAxis::LeftX) == 0.0f; }},
        {"wheel 540 960 2", [&] { return input.WheelDelta() == 2.0f; }},
    };
    for (const Case& c : cases) {
        Json answer = driver->Execute(c.Line);
        EXPECT_TRUE(answer["ok"].get<bool>()) << c.Line << ": " << answer.dump();
        EXPECT_TRUE(c.Holds()) << c.Line;
    }
    // The first arrow put the focus on the only button; the pad's bottom button pressed it, and
    // so does Enter.
    EXPECT_EQ(clicks, 1);
    driver->Execute("key enter");
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(driver->Failed());
}

// A screenshot never replaces what is not a file: the answer says why, and the thing stays.
TEST_F(ScriptDriverTest, ScreenshotRefusesTargetsThatAreNotFiles) {
    namespace fs = std::filesystem;
    const std::string fifo = dir.Path() + "/pipe";
    // Opening a FIFO for writing blocks until someone reads from it, so the driver has to refuse
    // before it opens the target or the test would hang.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string device = dir.Path() + "/full";
    // A link gives the test a real device to aim at without the rights needed to create one.
    fs::create_symlink("/dev/full", device);
    const std::string folder = dir.Path() + "/folder";
    fs::create_directory(folder);
    const struct {
        std::string Path;
        const char* Reason;
        // The type of the entry itself, not of what it points to. That is why the device row
        // expects a symlink although its reason speaks of a device.
        fs::file_type Stays;
    } cases[] = {
        {fifo, "a FIFO, not a file for a picture", fs::file_type::fifo},
        {device, "a device, not a file for a picture", fs::file_type::symlink},
        {folder, "a folder, not a file for a picture", fs::file_type::directory},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path);
        Json answer = driver->Execute("screenshot " + c.Path);
        EXPECT_FALSE(answer["ok"].get<bool>());
        EXPECT_EQ(answer["error"], "cannot write " + c.Path + ": " + c.Reason);
        EXPECT_EQ(fs::symlink_status(c.Path).type(), c.Stays);
        // A refused screenshot must not leave a temporary file beside the target either.
        EXPECT_FALSE(fs::exists(c.Path + ".tmp"));
    }
    EXPECT_EQ(fs::read_symlink(device), "/dev/full");
}

// A press a player's tap could not make fails and names what is on top, so the script stops
// where a player would be stuck.
TEST_F(ScriptDriverTest, PressOnACoveredButtonFailsNamingTheCover) {
    ui::RectDef full;
    full.AnchorMin = {0, 0};
    full.AnchorMax = {1, 1};
    // Added last to the same canvas, so it lies above the button and covers it entirely.
    auto& ad = ui::RectTransform::Create("HouseAd", runtime->GetWorld().Find("Canvas"), full);
    ad.GetGameObject().AddComponent<ui::Image>();
    runtime->Frame();
    Json answer = driver->Execute("press Canvas/Play");
    EXPECT_FALSE(answer["ok"].get<bool>());
    EXPECT_EQ(answer["error"], "button Canvas/Play: covered by Canvas/HouseAd");
    // The refusal must come without a click; together with the count of 1 at the end this shows
    // that just the second press got through.
    EXPECT_EQ(clicks, 0);
    ad.GetGameObject().SetActive(false);
    EXPECT_TRUE(driver->Execute("press Canvas/Play")["ok"].get<bool>());
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScriptDriverTest, DragDeliversBeginDragEndInOrder) {
    // Both ends are at y 1500, clear of the button, so the surface with the recorder receives the
    // drag.
    driver->Execute("drag 200 1500 900 1500 300");
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"begin", "drag", "end"}));
}

TEST_F(ScriptDriverTest, DumpUiListsActiveButtonsWithReferencePositions) {
    Json ui = driver->Execute("dump ui")["data"];
    EXPECT_TRUE(ui["current"].is_null());
    // The surface is not a button and must not be listed. The assertion also guards the index used
    // below.
    ASSERT_EQ(ui["buttons"].size(), 1u);
    EXPECT_EQ(ui["buttons"][0]["path"], "Canvas/Play");
    // These are the same coordinates that the tap command takes, so a script can tap where the
    // dump says a button is. One pixel of rounding is allowed.
    EXPECT_NEAR(ui["buttons"][0]["x"].get<double>(), 540.0, 1.0);
    EXPECT_NEAR(ui["buttons"][0]["y"].get<double>(), 480.0, 1.0);
}

TEST_F(ScriptDriverTest, DumpPrefsShowsTheStoreAsWritten) {
    // Written straight to the shared store with no save in between; the dump has to show the
    // current value.
    SettingsStore::Instance().SetInt("Session", 4);
    Json prefs = driver->Execute("dump prefs")["data"];
    EXPECT_EQ(prefs["Session"], 4);
}

TEST_F(ScriptDriverTest, ExpectLogWaitsForALineAndTimesOut) {
    // Logged before the command runs, so expect-log has to accept a line that is already there.
    // Part of a line is enough to match.
    Log::Info("ready for play");
    EXPECT_TRUE(driver->Execute("expect-log ready for")["ok"].get<bool>());
    // The number before the text limits the wait; a line that does not come must end in a failed
    // answer instead of a stuck script.
    Json late = driver->Execute("expect-log 500 never written");
    EXPECT_FALSE(late["ok"].get<bool>());
}

TEST_F(ScriptDriverTest, ScriptWritesOneJsonLinePerCommandAndStopsAtQuit) {
    // Of these five lines two give answers: the comment and the blank line are skipped without
    // output, and "frames 5" comes after quit and is not run.
    std::istringstream in("# comment\nframes 2\n\nquit\nframes 5\n");
    std::ostringstream out;
    EXPECT_EQ(driver->RunScript(in, out), 0);
    std::istringstream lines(out.str());
    std::string line;
    std::vector<std::string> cmds;
    while (std::getline(lines, line)) {
        // Parsing line by line proves that each answer is complete JSON on a single line. The
        // assertion stops the test before an empty result would be dereferenced.
        auto parsed = json::Parse(line);
        ASSERT_TRUE(parsed.has_value()) << line;
        cmds.push_back((*parsed)["cmd"].get<std::string>());
    }
    EXPECT_EQ(cmds, (std::vector<std::string>{"frames", "quit"}));
}

}  // namespace
}  // namespace eng

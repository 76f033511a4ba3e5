#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "automation/ScriptDriver.h"
#include "core/GameObject.h"
#include "core/Json.h"
#include "core/SettingsStore.h"
#include "core/World.h"
#include "merge/BaseSession.h"
#include "merge/FieldDump.h"
#include "merge/SessionsControl.h"
#include "persistence/LocalSave.h"
#include "services/IGameServices.h"
#include "support/GameProcess.h"
#include "support/TempDir.h"
#include "ui/UiQuery.h"

namespace scenes_testing {

// The whole program in this process, headless on the virtual clock, over one data directory that
// outlives it: started, played, then quit as a player quits or killed as the system kills an app.
// A kill leaves the disk exactly as it was at that moment: whatever the stores had not written
// yet is lost.
class GameLife : public ::testing::Test, protected eng::testing::GameProcess {
  protected:
    static constexpr const char* PREFS = "prefs.json";
    static constexpr const char* CLOUD = "cloud/keyvalue.json";

    void TearDown() override {
        if (runtime) {
            Quit();
        }
    }

    // Starts the program and runs it to the main menu.
    void Start(unsigned seed = 7) {
        Options options;
        options.Seed = seed;
        options.ToursTaken = true;
        StartGame(dataDir.Path(), options);
        driver = std::make_unique<eng::ScriptDriver>(*runtime);
        ASSERT_TRUE(RunUntil([&] { return IsOpen("Canvas/MainMenu"); }, 15.0));
        // The day's entry reward comes over the menu once a day: the player takes it.
        if (RunUntil([&] { return IsOpen("Canvas/DailyReward"); }, 0.5)) {
            ASSERT_TRUE(Press("Canvas/DailyReward/Card/Take"));
            ASSERT_TRUE(RunUntil([&] { return !IsOpen("Canvas/DailyReward"); }, 5.0));
        }
    }

    // The player quits: every store writes what it holds.
    void Quit() {
        driver.reset();
        StopGame();
    }

    // The process dies now: the files stay as they are on disk at this moment.
    void Kill() {
        const std::optional<std::string> prefs = ReadFile(PREFS);
        const std::optional<std::string> cloud = ReadFile(CLOUD);
        Quit();
        RestoreFile(PREFS, prefs);
        RestoreFile(CLOUD, cloud);
    }

    // What the device has written of one stored setting; none when it is not on disk.
    std::optional<eng::Json> StoredValueOnDisk(const std::string& key) const {
        std::optional<std::string> text = ReadFile(PREFS);
        if (!text) {
            return std::nullopt;
        }
        eng::Json root = eng::Json::parse(*text, nullptr, false);
        if (!root.is_object() || !root.contains(key)) {
            return std::nullopt;
        }
        return root[key];
    }
    std::optional<std::string> StoredOnDisk(const std::string& key) const {
        std::optional<eng::Json> value = StoredValueOnDisk(key);
        if (!value || !value->is_string()) {
            return std::nullopt;
        }
        return value->get<std::string>();
    }

    // Waits until the settings writer has put on disk what it was handed. Changes older than a
    // second were all handed, so after a quiet second this adds nothing of its own.
    static void AwaitWriter() { eng::SettingsStore::Instance().FlushAndWait(); }

    bool Press(const std::string& path) {
        return eng::ui::UiQuery::PressButton(path) == eng::ui::UiQuery::PressResult::Pressed;
    }

    // From the main menu into the endless game (a saved one comes back). Returns in the frame
    // the field was rebuilt, before physics moved it.
    void Play() {
        ASSERT_TRUE(Press("Canvas/MainMenu/Safe/Play"));
        ASSERT_TRUE(RunUntil(
            [&] { return Session() != nullptr && Session()->CurrentSphere() != nullptr; }, 3.0));
    }

    // A tap on the glass at a point of the reference canvas: the waiting sphere drops there.
    void Drop(float x) { driver->Execute("tap " + std::to_string(static_cast<int>(x)) + " 700"); }

    // Drops in the middle until the glass is full and the second chance is offered.
    bool FillTheGlass() {
        for (int drop = 0; drop < 400; ++drop) {
            if (IsOpen("Canvas/SecondChance")) {
                return true;
            }
            Drop(drop % 2 == 0 ? 520.0f : 560.0f);
            RunSeconds(0.45);
        }
        return IsOpen("Canvas/SecondChance");
    }

    BaseSession* Session() {
        if (SessionsControl::Current == nullptr) {
            return nullptr;
        }
        const SessionTypeData* entry = SessionsControl::Current->CurrentEntry();
        if (entry == nullptr) {
            return nullptr;
        }
        for (eng::GameObject* object : entry->SessionObjects) {
            if (BaseSession* session =
                    object != nullptr ? object->GetComponent<BaseSession>() : nullptr) {
                return session;
            }
        }
        return nullptr;
    }

    SaveData& Record() { return *LocalSave::Running()->saveData; }

    // The spheres in play (the waiting one left out), as the field dump shows them.
    static eng::Json SpheresInPlay() {
        eng::Json field = FieldDump::Capture();
        eng::Json spheres = eng::Json::array();
        for (const eng::Json& sphere : field["spheres"]) {
            if (sphere["dynamic"].get<bool>()) {
                spheres.push_back(sphere);
            }
        }
        return spheres;
    }

    eng::testing::TempDir dataDir;
    std::unique_ptr<eng::ScriptDriver> driver;

  private:
    std::optional<std::string> ReadFile(const std::string& name) const {
        std::ifstream in(std::filesystem::path(dataDir.Path()) / name, std::ios::binary);
        if (!in) {
            return std::nullopt;
        }
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    void RestoreFile(const std::string& name, const std::optional<std::string>& text) const {
        const std::filesystem::path path = std::filesystem::path(dataDir.Path()) / name;
        std::error_code ec;
        if (!text) {
            std::filesystem::remove(path, ec);
            return;
        }
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << *text;
    }
};

}  // namespace scenes_testing

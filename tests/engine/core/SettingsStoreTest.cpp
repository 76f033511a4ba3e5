#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "core/AtomicFile.h"
#include "core/Log.h"
#include "core/SettingsStore.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

extern char** environ;

namespace eng {
namespace {

class SettingsStoreTest : public testing::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        world->AddSystem(&store);
    }
    void TearDown() override {
        world->RemoveSystem(&store);
        store.Close();
        EngineFixture::TearDown();
    }
    std::string FileText() { return AtomicFile::Read(dir.Path() + "/prefs.json").value_or(""); }

    testing::TempDir dir;
    SettingsStore store;
};

TEST_F(SettingsStoreTest, ValuesSurviveARestartWithTheirTypes) {
    store.Open(dir.Path());
    store.SetString("LocalData", "{\"Record\":0}");
    store.SetInt("Session", 3);
    store.SetFloat("Volume", 0.5f);
    store.SetFloat("Whole", 1.0f);
    store.Close();

    SettingsStore again;
    again.Open(dir.Path());
    EXPECT_EQ(again.GetString("LocalData"), "{\"Record\":0}");
    EXPECT_EQ(again.GetInt("Session"), 3);
    EXPECT_FLOAT_EQ(again.GetFloat("Volume"), 0.5f);
    EXPECT_FLOAT_EQ(again.GetFloat("Whole", -1.0f), 1.0f);  // an integral float stays a float
    again.Close();
}

TEST_F(SettingsStoreTest, ReadsGiveTheDefaultForMissingKeysAndOtherTypes) {
    store.Open(dir.Path());
    store.SetString("name", "x");
    EXPECT_EQ(store.GetInt("name", 7), 7);
    EXPECT_FLOAT_EQ(store.GetFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(store.GetString("missing", "d"), "d");
    EXPECT_TRUE(store.HasKey("name"));
    store.DeleteKey("name");
    EXPECT_FALSE(store.HasKey("name"));
}

TEST_F(SettingsStoreTest, ASetIsWrittenBehindWithinOneSecond) {
    store.Open(dir.Path());
    store.SetInt("Session", 1);
    Step();  // the frame of the change writes nothing
    EXPECT_EQ(store.WritesCompleted(), 0u);
    RunSeconds(1.05);
    store.FlushAndWait();  // waits for the writer thread, which already had the text
    EXPECT_EQ(store.WritesCompleted(), 1u);
    EXPECT_NE(FileText().find("\"Session\": 1"), std::string::npos);
}

TEST_F(SettingsStoreTest, FocusLossAndSceneLoadWriteAtOnce) {
    store.Open(dir.Path());
    world->RegisterScene("S", [] {});
    store.SetInt("a", 1);
    world->SetFocus(false);
    store.FlushAndWait();
    EXPECT_EQ(store.WritesCompleted(), 1u);
    store.SetInt("a", 2);
    world->LoadScene("S");
    Step();
    store.FlushAndWait();
    EXPECT_EQ(store.WritesCompleted(), 2u);
    EXPECT_NE(FileText().find("\"a\": 2"), std::string::npos);
}

TEST_F(SettingsStoreTest, CorruptFileIsMovedAsideAndLogged) {
    {
        std::ofstream out(dir.Path() + "/prefs.json");
        out << "{\"LocalData\": \"abc\", broken";
    }
    LogCapture capture;
    store.Open(dir.Path());
    EXPECT_FALSE(store.HasKey("LocalData"));
    EXPECT_EQ(capture.CountContaining("is unreadable; kept as"), 1u);
    bool keptAside = false;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        if (entry.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0) {
            keptAside = AtomicFile::Read(entry.path().string()) ==
                        std::string("{\"LocalData\": \"abc\", broken");
        }
    }
    EXPECT_TRUE(keptAside);
}

TEST_F(SettingsStoreTest, ADuplicateKeyIsReportedAndTheFileKeptWhole) {
    const std::string text = "{\"LocalData\": \"first\", \"Session\": 1, \"LocalData\": \"second\"}";
    std::ofstream(dir.Path() + "/prefs.json") << text;
    LogCapture capture;
    store.Open(dir.Path());
    EXPECT_EQ(store.GetString("LocalData"), "second");
    EXPECT_EQ(capture.CountContaining("holds keys more than once (LocalData)"), 1u);
    EXPECT_EQ(AtomicFile::Read(dir.Path() + "/prefs.json.unread"), text);
}

// A writer process killed at random moments always leaves a store that reads back whole, holding
// one of the values it wrote.
TEST(SettingsStoreCrashTest, KillDuringWritesLeavesOldOrNewValue) {
    testing::TempDir dir;
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> delayMs(2, 40);
    int lastSeen = -1;
    for (int round = 0; round < 25; ++round) {
        std::string path = MG_SETTINGS_WRITER;
        std::string arg = dir.Path();
        char* argv[] = {path.data(), arg.data(), nullptr};
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);

        auto text = AtomicFile::Read(dir.Path() + "/prefs.json");
        if (!text) {
            continue;  // killed before its first write completed
        }
        auto root = nlohmann::json::parse(*text, nullptr, false);
        ASSERT_FALSE(root.is_discarded()) << "round " << round << ": torn file";
        int counter = root.at("counter").get<int>();
        // The payload is written in the same file as the counter; a torn write would mismatch.
        EXPECT_EQ(root.at("payload").get<std::string>(),
                  std::string(4096, static_cast<char>('a' + counter % 26)));
        EXPECT_GE(counter, lastSeen);
        lastSeen = counter;
    }
    EXPECT_GE(lastSeen, 0) << "the writer never completed a write";
}

}  // namespace
}  // namespace eng

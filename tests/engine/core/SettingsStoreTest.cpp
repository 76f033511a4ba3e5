/*
 * Runs SettingsStore against a real prefs.json in a temporary folder and compares what the store
 * answers with what the file holds. Sets, deletes, clears and composed saves change the store at
 * once, while a writer thread brings the file up to date later. A hand-over to that thread comes
 * from the passing of time, a save, a focus loss, a scene load, a quit or a flush, and the file is
 * read only after a call that waits for the writer. The last test works from outside instead: it
 * kills a separate writer process again and again and checks the file left behind.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "core/AtomicFile.h"
#include "core/Log.h"
#include "core/SettingsStore.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

// POSIX leaves the declaration of environ to the program. The crash test passes it on, so the
// spawned writer inherits this environment.
extern char** environ;

namespace eng {
namespace {

// The store is a system of the fixture's world, which is how stepped frames, focus changes, scene
// loads and a quit reach it without the tests calling it directly.
class SettingsStoreTest : public testing::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        world->AddSystem(&store);
    }
    // Undoes SetUp in reverse: the world holds the store's address, so the store leaves it before
    // the base tears down the rest. Some tests have already closed the store, so a second Close
    // must do no harm.
    void TearDown() override {
        world->RemoveSystem(&store);
        store.Close();
        EngineFixture::TearDown();
    }
    // A missing file gives an empty text. That is not valid JSON, so a parse with exceptions off
    // yields a discarded value, which equals no expected object.
    std::string FileText() { return AtomicFile::Read(dir.Path() + "/prefs.json").value_or(""); }

    // Declared before the store so that it is destroyed after it: members go in reverse order, and
    // the folder must outlast whatever writes into it.
    testing::TempDir dir;
    SettingsStore store;
};

TEST_F(SettingsStoreTest, ValuesSurviveARestartWithTheirTypes) {
    store.Open(dir.Path());
    // The value is itself JSON text, so its quotes must be escaped in the file and come back
    // unchanged.
    store.SetString("LocalData", "{\"Record\":0}");
    store.SetInt("Session", 3);
    store.SetFloat("Volume", 0.5f);
    store.SetFloat("Whole", 1.0f);
    store.Close();

    // A second store shares nothing with the first but the folder, so these values can come only
    // from the file that Close left.
    SettingsStore again;
    again.Open(dir.Path());
    EXPECT_EQ(again.GetString("LocalData"), "{\"Record\":0}");
    EXPECT_EQ(again.GetInt("Session"), 3);
    EXPECT_FLOAT_EQ(again.GetFloat("Volume"), 0.5f);
    // The default of -1 differs from the stored 1, so a read that fell back because of a changed
    // type would show.
    EXPECT_FLOAT_EQ(again.GetFloat("Whole", -1.0f), 1.0f);  // an integral float stays a float
    again.Close();
}

TEST_F(SettingsStoreTest, ReadsGiveTheDefaultForMissingKeysAndOtherTypes) {
    store.Open(dir.Path());
    store.SetString("name", "x");
    // The key exists but holds a string. The read gives the default and does not try to convert.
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
    // The extra 0.05 seconds carries the frames past the one-second limit.
    RunSeconds(1.05);
    store.FlushAndWait();  // waits for the writer thread, which already had the text
    EXPECT_EQ(store.WritesCompleted(), 1u);
    // The space after the colon is part of the search, so this check also depends on how the store
    // lays out its JSON.
    EXPECT_NE(FileText().find("\"Session\": 1"), std::string::npos);
}

TEST_F(SettingsStoreTest, FocusLossAndSceneLoadWriteAtOnce) {
    store.Open(dir.Path());
    world->RegisterScene("S", [] {});
    store.SetInt("a", 1);
    world->SetFocus(false);
    // The writer works on its own thread, so reading the count or the file without this wait would
    // be a race.
    store.FlushAndWait();
    EXPECT_EQ(store.WritesCompleted(), 1u);
    store.SetInt("a", 2);
    world->LoadScene("S");
    Step();
    store.FlushAndWait();
    EXPECT_EQ(store.WritesCompleted(), 2u);
    EXPECT_NE(FileText().find("\"a\": 2"), std::string::npos);
}

// The writer keeps its own copy and hears only of changes, so the file must still hold exactly
// what the store holds after any mix of sets, deletes, clears and hand-overs, starting from
// values that were only read from the file.
TEST_F(SettingsStoreTest, TheFileHoldsWhatTheStoreHoldsAfterAnyChanges) {
    using Step = std::function<void(SettingsStore&)>;
    // Stored is put in the file before the store opens, and Expected is compared as parsed JSON,
    // so spacing and key order do not matter.
    struct Case {
        const char* Name;
        const char* Stored;
        std::vector<Step> Steps;
        const char* Expected;
    };
    // Ends a batch, so the steps after it form a new one while the writer may still be busy. The
    // method needs this-> because the local alias Step hides its name.
    auto handOver = [this](SettingsStore& s) {
        s.Save();
        this->Step();
    };
    // In the back-to-back case the file's a is deleted, then set to 0.5, each in its own batch,
    // and big is added first and deleted last. No hand-over follows that last delete, so the final
    // flush has to carry it and leave only a.
    const std::vector<Case> cases = {
        {"one new key beside values read from the file",
         R"({"a": 1, "b": "x"})",
         {[](SettingsStore& s) { s.SetInt("c", 2); }},
         R"({"a": 1, "b": "x", "c": 2})"},
        {"deleted then set again in one batch",
         R"({"a": 1, "k": 0.25})",
         {[](SettingsStore& s) { s.DeleteKey("a"); },
          [](SettingsStore& s) { s.SetString("a", "y"); }},
         R"({"a": "y", "k": 0.25})"},
        {"set then deleted in one batch",
         R"({"a": 1})",
         {[](SettingsStore& s) { s.SetInt("b", 2); }, [](SettingsStore& s) { s.DeleteKey("b"); }},
         R"({"a": 1})"},
        {"cleared, with sets before and after",
         R"({"a": 1, "b": 2})",
         {[](SettingsStore& s) { s.SetInt("c", 3); }, [](SettingsStore& s) { s.DeleteAll(); },
          [](SettingsStore& s) { s.SetInt("d", 4); }},
         R"({"d": 4})"},
        {"hand-overs back to back",
         R"({"a": 1})",
         {[](SettingsStore& s) { s.SetString("big", std::string(20000, 'z')); }, handOver,
          [](SettingsStore& s) { s.DeleteKey("a"); }, handOver,
          [](SettingsStore& s) { s.SetFloat("a", 0.5f); }, handOver,
          [](SettingsStore& s) { s.DeleteKey("big"); }},
         R"({"a": 0.5})"},
        {"a clear handed over, then more",
         R"({"a": 1})",
         {[](SettingsStore& s) { s.DeleteAll(); }, handOver,
          [](SettingsStore& s) { s.SetInt("x", 1); }, handOver,
          [](SettingsStore& s) { s.DeleteAll(); }, [](SettingsStore& s) { s.SetInt("y", 2); }},
         R"({"y": 2})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Must come before Open, which reads the file. It also wipes out the result of the case
        // before.
        ASSERT_TRUE(AtomicFile::Write(dir.Path() + "/prefs.json", c.Stored));
        store.Open(dir.Path());
        for (const Step& step : c.Steps) {
            step(store);
        }
        store.FlushAndWait();
        const auto written = nlohmann::json::parse(FileText(), nullptr, false);
        EXPECT_EQ(written, nlohmann::json::parse(c.Expected));
        // The second comparison catches a writer's copy that has drifted from the store, even if
        // the expected text in the table were wrong.
        EXPECT_EQ(written, nlohmann::json::parse(store.ToJson()));
        store.Close();
    }
}

// A text the writer composes slowly, so the frame goes on (sets, deletes, clears, more saves)
// while it is still being built.
struct SlowText : SettingsComposition {
    explicit SlowText(std::string text, bool fails = false) : Text(std::move(text)), Fails(fails) {}
    // On failure the output is left untouched and false is returned, which tells the store to keep
    // the key's earlier value.
    bool Compose(std::string& out) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        if (Fails) {
            return false;
        }
        out = Text;
        return true;
    }
    void Release() override { ++Released; }

    std::string Text;
    bool Fails;
    // A plain int without a lock, so tests read it only after FlushAndWait or Quit, when the store
    // has finished with the object.
    int Released = 0;
};

// A composed value takes its place among the changes in the order it was saved, whatever the
// writer is still doing when the frame goes on; a failed one leaves the key as it was.
TEST_F(SettingsStoreTest, ComposedValuesEndAsIfStoredInTheOrderTheyWereSaved) {
    enum class Op { Compose, ComposeFailing, SetInt, Delete, Clear, HandOver };
    // Key and Text have defaults so that Clear and HandOver can be listed alone. A SetInt step
    // stores 7 whatever its Text.
    struct Do {
        Op What;
        const char* Key = "";
        const char* Text = "";
    };
    struct Case {
        const char* Name;
        const char* Stored;
        std::vector<Do> Steps;
        const char* Expected;
    };
    // In the last case a and b are both gone after the clear, even though a was handed over before
    // it. Then c is saved as 3 and again as 4, so only the later text remains.
    const std::vector<Case> cases = {
        {"a save then a clear ends cleared",
         R"({"a": 1})",
         {{Op::Compose, "b", "x"}, {Op::Clear}},
         "{}"},
        {"two saves in a row: the later stays",
         R"({"a": 1})",
         {{Op::Compose, "a", "first"}, {Op::Compose, "a", "second"}},
         R"({"a": "second"})"},
        {"a save then a set of its key: the set stays",
         "{}",
         {{Op::Compose, "a", "x"}, {Op::SetInt, "a"}},
         R"({"a": 7})"},
        {"a set then a save of its key: the save stays",
         "{}",
         {{Op::SetInt, "a"}, {Op::Compose, "a", "x"}},
         R"({"a": "x"})"},
        {"a key saved for the first time, then deleted",
         R"({"k": 2})",
         {{Op::Compose, "n", "x"}, {Op::Delete, "n"}},
         R"({"k": 2})"},
        {"a failed save keeps what the key held",
         R"({"a": "old"})",
         {{Op::ComposeFailing, "a"}},
         R"({"a": "old"})"},
        {"a clear then a save",
         R"({"a": 1})",
         {{Op::Clear}, {Op::Compose, "b", "x"}},
         R"({"b": "x"})"},
        {"saves across hand-overs and a clear",
         R"({"a": 1})",
         {{Op::Compose, "a", "1"},
          {Op::HandOver},
          {Op::Compose, "b", "2"},
          {Op::Clear},
          {Op::HandOver},
          {Op::Compose, "c", "3"},
          {Op::Compose, "c", "4"}},
         R"({"c": "4"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(AtomicFile::Write(dir.Path() + "/prefs.json", c.Stored));
        store.Open(dir.Path());
        // The store keeps a reference to each save until it releases it. Adding to the end of a
        // deque leaves references to its elements valid, where a growing vector could move them.
        std::deque<SlowText> saves;
        for (const Do& step : c.Steps) {
            switch (step.What) {
                case Op::Compose:
                case Op::ComposeFailing:
                    saves.emplace_back(step.Text, step.What == Op::ComposeFailing);
                    store.SetComposed(step.Key, saves.back());
                    break;
                case Op::SetInt:
                    store.SetInt(step.Key, 7);
                    break;
                case Op::Delete:
                    store.DeleteKey(step.Key);
                    break;
                case Op::Clear:
                    store.DeleteAll();
                    break;
                case Op::HandOver:
                    store.Save();
                    Step();
                    break;
            }
        }
        // Asked before the flush, so the store must answer correctly while saves may still be
        // composing.
        EXPECT_EQ(nlohmann::json::parse(store.ToJson()), nlohmann::json::parse(c.Expected));
        store.FlushAndWait();
        EXPECT_EQ(nlohmann::json::parse(FileText(), nullptr, false),
                  nlohmann::json::parse(c.Expected));
        // Holds also for saves whose text never stays in the file: replaced, deleted, cleared or
        // failed ones.
        for (const SlowText& save : saves) {
            EXPECT_EQ(save.Released, 1) << save.Text;  // given back once, so it can be reused
        }
        store.Close();
    }
}

// A read right after a save, a restart and a quit in the frame of the save all see its text.
TEST_F(SettingsStoreTest, ASavedTextIsReadAtOnceAndSurvivesAQuitRightAfterIt) {
    store.Open(dir.Path());
    SlowText first("one");
    store.SetComposed("field", first);
    EXPECT_TRUE(store.HasKey("field"));
    // Composing takes a few milliseconds, so this read has to get the finished text and not an
    // empty or older value.
    EXPECT_EQ(store.GetString("field"), "one");

    SlowText second("two");
    store.SetComposed("field", second);
    // No flush follows, so the file must be complete by the time Quit returns.
    world->Quit();  // as the app closes: the text still being composed is written
    EXPECT_EQ(nlohmann::json::parse(FileText(), nullptr, false).value("field", ""), "two");
    EXPECT_EQ(first.Released + second.Released, 2);
    store.Close();

    SettingsStore again;
    again.Open(dir.Path());
    EXPECT_EQ(again.GetString("field"), "two");
    again.Close();
}

TEST_F(SettingsStoreTest, CorruptFileIsMovedAsideAndLogged) {
    {
        // The enclosing braces close the stream, and so flush it, before the store opens the file.
        std::ofstream out(dir.Path() + "/prefs.json");
        out << "{\"LocalData\": \"abc\", broken";
    }
    LogCapture capture;
    store.Open(dir.Path());
    EXPECT_FALSE(store.HasKey("LocalData"));
    EXPECT_EQ(capture.CountContaining("is unreadable; kept as"), 1u);
    bool keptAside = false;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        // A prefix test: rfind from position 0 can match only at the start. The rest of the name
        // is left open.
        if (entry.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0) {
            keptAside = AtomicFile::Read(entry.path().string()) ==
                        std::string("{\"LocalData\": \"abc\", broken");
        }
    }
    EXPECT_TRUE(keptAside);
}

TEST_F(SettingsStoreTest, ADuplicateKeyIsReportedAndTheFileKeptWhole) {
    const std::string text =
        "{\"LocalData\": \"first\", \"Session\": 1, \"LocalData\": \"second\"}";
    std::ofstream(dir.Path() + "/prefs.json") << text;
    LogCapture capture;
    store.Open(dir.Path());
    EXPECT_EQ(store.GetString("LocalData"), "second");
    EXPECT_EQ(capture.CountContaining("holds keys more than once (LocalData)"), 1u);
    // The store keeps only the last of the two values, so this copy is the one place where "first"
    // survives.
    EXPECT_EQ(AtomicFile::Read(dir.Path() + "/prefs.json.unread"), text);
}

// A writer process killed at random moments always leaves a store that reads back whole, holding
// one of the values it wrote.
TEST(SettingsStoreCrashTest, KillDuringWritesLeavesOldOrNewValue) {
    testing::TempDir dir;
    // A fixed seed gives the same delays in each run, though where a kill lands within a write
    // still varies.
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> delayMs(2, 40);
    // Below any counter the writer stores, since it starts at 1, so the check after the loop fails
    // if no round left a file.
    int lastSeen = -1;
    for (int round = 0; round < 25; ++round) {
        std::string path = MG_SETTINGS_WRITER;
        std::string arg = dir.Path();
        char* argv[] = {path.data(), arg.data(), nullptr};
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(rng)));
        // SIGKILL cannot be caught, so the writer gets no chance to finish or tidy up.
        kill(pid, SIGKILL);
        int status = 0;
        // Waits until the process is really gone. Otherwise it could still be writing during the
        // read below or beside the next round's writer.
        waitpid(pid, &status, 0);

        auto text = AtomicFile::Read(dir.Path() + "/prefs.json");
        if (!text) {
            continue;  // killed before its first write completed
        }
        auto root = nlohmann::json::parse(*text, nullptr, false);
        ASSERT_FALSE(root.is_discarded()) << "round " << round << ": torn file";
        // The payload follows from the counter: 27 gives 27 % 26 = 1, so 4096 times the letter b.
        int counter = root.at("counter").get<int>();
        // The payload is written in the same file as the counter; a torn write would mismatch.
        EXPECT_EQ(root.at("payload").get<std::string>(),
                  std::string(4096, static_cast<char>('a' + counter % 26)));
        // Each writer goes on from the stored counter, so the value never falls. It may stay equal
        // when a round is killed before its first write.
        EXPECT_GE(counter, lastSeen);
        lastSeen = counter;
    }
    EXPECT_GE(lastSeen, 0) << "the writer never completed a write";
}

}  // namespace
}  // namespace eng

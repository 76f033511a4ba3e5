/*
 * Exercises a cloud key-value store that is backed by one JSON file in a folder. Values set on a
 * store stay in that object until Synchronize, which exchanges them with the file and answers a
 * fixed number of frames later. Several stores opened on the same folder play several devices, or
 * the same device after a restart. The fixture's Sync does one full exchange, and the tests
 * compare what the stores, the file and the files moved aside hold after it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/AtomicFile.h"
#include "core/Json.h"
#include "core/Log.h"
#include "services/LocalCloudStore.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

class LocalCloudStoreTest : public testing::EngineFixture {
  protected:
    // Given to each store as its delay and used by Sync as the number of frames to run, so the two
    // cannot drift apart.
    static constexpr int DELAY_FRAMES = 3;

    std::string CloudDir() const { return dir.Path() + "/cloud"; }
    std::string FilePath() const { return CloudDir() + "/keyvalue.json"; }
    // Each call makes a separate store over the same folder; nothing passes between two of them
    // except through the file.
    std::unique_ptr<LocalCloudStore> Open() {
        return std::make_unique<LocalCloudStore>(LocalCloudStoreDef{CloudDir(), DELAY_FRAMES});
    }
    // Synchronizes and runs the frames it takes to answer.
    std::optional<bool> Sync(ICloudStore& store) {
        // Stays empty if no answer came within the delay, which differs from an answer of false.
        // The callback writes to this local, so the answer has to arrive before the function
        // returns.
        std::optional<bool> result;
        store.Synchronize([&result](bool ok) { result = ok; });
        Step(DELAY_FRAMES);
        return result;
    }
    // The folder must exist, because directory_iterator throws when it does not.
    std::vector<fs::path> AsideFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(CloudDir())) {
            if (entry.path().filename().string().find("keyvalue.json.corrupt-") == 0) {
                found.push_back(entry.path());
            }
        }
        return found;
    }

    testing::TempDir dir;
};

// With a delay of 3, two frames bring nothing and the third brings both calls, the caller's own
// callback ahead of the event.
TEST_F(LocalCloudStoreTest, AnswersOnTheFrameLoopAfterItsDelayCallbackBeforeEvent) {
    auto store = Open();
    std::vector<std::string> order;
    store->OnSynchronizeComplete.Subscribe(
        [&order](bool ok) { order.push_back(ok ? "event ok" : "event failed"); });
    store->Synchronize([&order](bool ok) { order.push_back(ok ? "done ok" : "done failed"); });
    EXPECT_TRUE(order.empty());
    Step(DELAY_FRAMES - 1);
    EXPECT_TRUE(order.empty());
    Step();
    EXPECT_EQ(order, (std::vector<std::string>{"done ok", "event ok"}));
}

TEST_F(LocalCloudStoreTest, ValuesStayLocalUntilSynchronizedAndSurviveARestart) {
    auto store = Open();
    store->SetString("LocalData", "{\"Record\":5}");
    EXPECT_EQ(store->GetString("LocalData"), "{\"Record\":5}");
    EXPECT_FALSE(fs::exists(FilePath()));

    ASSERT_EQ(Sync(*store), true);
    // A file that cannot be read becomes empty text, which is not valid JSON, so the assertion
    // below catches that case too.
    std::optional<Json> file = json::Parse(AtomicFile::Read(FilePath()).value_or(""));
    ASSERT_TRUE(file.has_value());
    // The value is stored as a JSON string, not as a nested object, even though its text is JSON
    // itself.
    EXPECT_EQ((*file)["LocalData"], "{\"Record\":5}");
    store.reset();

    auto again = Open();
    EXPECT_FALSE(again->HasKey("LocalData"));  // nothing is known before the first synchronize
    ASSERT_EQ(Sync(*again), true);
    EXPECT_EQ(again->GetString("LocalData"), "{\"Record\":5}");
}

// Two unsent values for "b" meet here. The running synchronize carries "from second", and its
// answer must not overwrite the newer value set meanwhile, which stays pending. It takes one more
// exchange by second to send it and one by first to receive it.
TEST_F(LocalCloudStoreTest, ASecondDeviceSeesTheCloudsValuesButKeepsItsUnsentOne) {
    auto first = Open();
    auto second = Open();
    first->SetString("a", "from first");
    first->SetString("b", "from first");
    ASSERT_EQ(Sync(*first), true);

    second->SetString("b", "from second");
    std::optional<bool> result;
    second->Synchronize([&result](bool ok) { result = ok; });
    second->SetString("b", "newer from second");  // set again while the synchronize runs
    Step(DELAY_FRAMES);
    ASSERT_EQ(result, true);
    EXPECT_EQ(second->GetString("a"), "from first");
    EXPECT_EQ(second->GetString("b"), "newer from second");

    ASSERT_EQ(Sync(*second), true);  // the newer value still goes out
    ASSERT_EQ(Sync(*first), true);
    EXPECT_EQ(first->GetString("b"), "newer from second");
}

// The samples fail in different ways: cut off, no JSON at all, and valid JSON that is an array
// where an object is needed.
TEST_F(LocalCloudStoreTest, AnUnreadableFileIsMovedAsideLoggedAndTheCloudStartsEmpty) {
    for (const std::string bad :
         {"{\"LocalData\": \"trunc", "not json at all", "[\"an\", \"array\"]"}) {
        SCOPED_TRACE(bad);
        // Clears what the round before left, its moved file included, so that exactly one such
        // file can be expected.
        fs::remove_all(CloudDir());
        fs::create_directories(CloudDir());
        ASSERT_TRUE(AtomicFile::Write(FilePath(), bad));
        // Lives inside the loop, so the count covers this round alone.
        LogCapture log;
        auto store = Open();
        store->SetString("fresh", "value");

        ASSERT_EQ(Sync(*store), true);
        std::vector<fs::path> aside = AsideFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(AtomicFile::Read(aside[0].string()), bad);
        EXPECT_EQ(log.CountContaining("unreadable"), 1u);
        EXPECT_FALSE(store->HasKey("LocalData"));
        std::optional<Json> file = json::Parse(AtomicFile::Read(FilePath()).value_or(""));
        ASSERT_TRUE(file.has_value());
        // Compares the whole object: the new file holds the fresh value and nothing carried over
        // from the bad one.
        EXPECT_EQ(*file, (Json{{"fresh", "value"}}));
    }
}

TEST_F(LocalCloudStoreTest, AFailedWriteIsReportedAsFailureAndTheValueGoesWithTheNextSynchronize) {
    // A plain file under the folder's name keeps the store from creating its folder, so the write
    // has to fail.
    ASSERT_TRUE(AtomicFile::Write(CloudDir(), "a file where the folder should be"));
    auto store = Open();
    std::vector<bool> events;
    store->OnSynchronizeComplete.Subscribe([&events](bool ok) { events.push_back(ok); });
    store->SetString("LocalData", "record");

    EXPECT_EQ(Sync(*store), false);
    EXPECT_EQ(store->GetString("LocalData"), "record");

    // With the obstacle gone, the second exchange succeeds without another SetString, so the
    // failed one must have kept the value as unsent. The new store below shows that it reached the
    // file.
    fs::remove(CloudDir());
    EXPECT_EQ(Sync(*store), true);
    EXPECT_EQ(events, (std::vector<bool>{false, true}));
    auto again = Open();
    ASSERT_EQ(Sync(*again), true);
    EXPECT_EQ(again->GetString("LocalData"), "record");
}

TEST_F(LocalCloudStoreTest, AStoreDestroyedBeforeItsAnswerNeverCallsBack) {
    auto store = Open();
    bool called = false;
    store->SetString("k", "v");
    store->Synchronize([&called](bool) { called = true; });
    store.reset();  // the pending write still finishes
    // Runs two frames past the delay, so a late answer would show up as well.
    Step(DELAY_FRAMES + 2);
    EXPECT_FALSE(called);
    auto again = Open();
    ASSERT_EQ(Sync(*again), true);
    EXPECT_EQ(again->GetString("k"), "v");
}

}  // namespace
}  // namespace eng

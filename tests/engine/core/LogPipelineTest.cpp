#include <gtest/gtest.h>
#include <spdlog/logger.h>
#include <spdlog/sinks/base_sink.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/LogPipeline.h"

namespace eng {
namespace {

using namespace std::chrono_literals;

// Keeps the texts it is given, for the test to read from its own thread.
class KeptLines : public spdlog::sinks::base_sink<std::mutex> {
  public:
    std::vector<std::string> Lines() {
        std::lock_guard lock(_mutex);
        return _lines;
    }

  protected:
    void sink_it_(const spdlog::details::log_msg& message) override {
        std::lock_guard lock(_mutex);
        _lines.emplace_back(message.payload.data(), message.payload.size());
    }
    void flush_() override {}

  private:
    std::mutex _mutex;
    std::vector<std::string> _lines;
};

struct Kept {
    std::shared_ptr<KeptLines> Sink = std::make_shared<KeptLines>();
    std::shared_ptr<spdlog::logger> Logger = std::make_shared<spdlog::logger>("kept", Sink);
};

// Waits up to five seconds for `count` lines.
std::vector<std::string> AwaitLines(KeptLines& sink, std::size_t count) {
    for (int i = 0; i < 500 && sink.Lines().size() < count; ++i) {
        std::this_thread::sleep_for(10ms);
    }
    return sink.Lines();
}

// While the thread looks by itself, an info line waits for its next look (an hour here); a
// warning wakes it, and the lines still come out in the order they were queued.
TEST(LogPipelineTest, OnlyAWarningWakesTheWriterAndOrderIsKept) {
    LogPipeline pipeline(64, std::chrono::hours(1), 1000, std::chrono::hours(1));
    Kept file;
    pipeline.Replace({file.Logger, nullptr, nullptr});
    pipeline.Push(spdlog::level::info, LogPipeline::ToFile, "first");
    std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(file.Sink->Lines().empty());
    pipeline.Push(spdlog::level::warn, LogPipeline::ToFile, "second");
    EXPECT_EQ(AwaitLines(*file.Sink, 2), (std::vector<std::string>{"first", "second"}));
}

// After its quiet looks (one here) the thread looks at its resting pace (20 ms here) and so finds
// the next line by itself; having found one, it is back at its pace while lines come (an hour
// here), and the line after waits for that look.
TEST(LogPipelineTest, AQuietThreadLooksAtItsRestingPaceUntilLinesCome) {
    LogPipeline pipeline(64, std::chrono::hours(1), 1, 20ms);
    Kept file;
    pipeline.Replace({file.Logger, nullptr, nullptr});
    std::this_thread::sleep_for(50ms);
    pipeline.Push(spdlog::level::info, LogPipeline::ToFile, "found at rest");
    EXPECT_EQ(AwaitLines(*file.Sink, 1), (std::vector<std::string>{"found at rest"}));
    pipeline.Push(spdlog::level::info, LogPipeline::ToFile, "waits");
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(file.Sink->Lines().size(), 1u);
}

// Lines go to the targets they were queued for; those queued before a new set of loggers go to
// the old ones, and a flush leaves nothing queued.
TEST(LogPipelineTest, LinesReachTheirTargetsAndTheLoggersOfTheirTime) {
    LogPipeline pipeline(64, std::chrono::hours(1), 1000, std::chrono::hours(1));
    Kept oldFile;
    Kept console;
    Kept messages;
    pipeline.Replace({oldFile.Logger, console.Logger, messages.Logger});
    pipeline.Push(spdlog::level::info, LogPipeline::ToFile | LogPipeline::ToConsoleLines, "both");
    pipeline.Push(spdlog::level::info, LogPipeline::ToFile, "file only");
    pipeline.Push(spdlog::level::info, LogPipeline::ToConsoleMessages, "message");
    Kept newFile;
    pipeline.Replace({newFile.Logger, nullptr, nullptr});
    pipeline.Push(spdlog::level::info, LogPipeline::ToFile | LogPipeline::ToConsoleLines, "later");
    pipeline.Flush();
    EXPECT_EQ(oldFile.Sink->Lines(), (std::vector<std::string>{"both", "file only"}));
    EXPECT_EQ(console.Sink->Lines(), (std::vector<std::string>{"both"}));
    EXPECT_EQ(messages.Sink->Lines(), (std::vector<std::string>{"message"}));
    EXPECT_EQ(newFile.Sink->Lines(), (std::vector<std::string>{"later"}));
}

// Two threads queue many times the queue's size, long lines among them: none is lost, each
// thread's lines keep their order, and whatever is left is written when the pipeline ends.
TEST(LogPipelineTest, ABurstLargerThanTheQueueLosesNothing) {
    Kept file;
    constexpr int PER_THREAD = 2000;
    {
        LogPipeline pipeline(16, 5ms, 1000, 5ms);
        pipeline.Replace({file.Logger, nullptr, nullptr});
        auto write = [&pipeline](char who) {
            for (int i = 0; i < PER_THREAD; ++i) {
                std::string text(1, who);
                text += std::to_string(i);
                if (i % 100 == 0) {
                    text.append(10000, '.');
                }
                pipeline.Push(spdlog::level::info, LogPipeline::ToFile, text);
            }
        };
        std::thread a(write, 'a');
        std::thread b(write, 'b');
        a.join();
        b.join();
    }
    const std::vector<std::string> lines = file.Sink->Lines();
    ASSERT_EQ(lines.size(), 2u * PER_THREAD);
    int nextA = 0;
    int nextB = 0;
    for (const std::string& line : lines) {
        int& next = line[0] == 'a' ? nextA : nextB;
        EXPECT_EQ(std::stoi(line.substr(1)), next) << line.substr(0, 20);
        EXPECT_EQ(line.size() > 10000, next % 100 == 0);
        ++next;
    }
    EXPECT_EQ(nextA, PER_THREAD);
    EXPECT_EQ(nextB, PER_THREAD);
}

}  // namespace
}  // namespace eng

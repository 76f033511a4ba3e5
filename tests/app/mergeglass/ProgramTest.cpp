/*
 * Runs the game as a child process and judges it from outside, by its exit code, its two output
 * streams and the files in its data folder. A small wrapper spawns the child, polls for its end
 * and kills it if a test leaves early; the script's answers are then read back from stdout as JSON
 * lines. Runs in one test share a folder, and a new run truncates the stdout and stderr files, so
 * the output of one must be read before the next starts.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/Json.h"
#include "support/TempDir.h"

// POSIX leaves this declaration to the program; it is passed on so that the child gets the test's
// own environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using eng::testing::TempDir;

// A file that can't be opened reads as an empty string. The loops that poll the log rely on this
// while the child has not created it yet.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The game as its own process: stdout and stderr go to files of the run's folder.
class Program {
  public:
    // The arguments are taken by value because argv needs writable char pointers. They point into
    // `program` and `args`, which both live until the spawn call has returned.
    Program(const TempDir& dir, std::vector<std::string> args) : _dir(dir.Path()) {
        std::vector<char*> argv;
        std::string program = MG_MERGEGLASS;
        argv.push_back(program.data());
        for (std::string& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        // Stdin is /dev/null, so a child that reads it gets end of file at once instead of waiting
        // on the terminal of whoever runs the tests.
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&files, 1, (_dir + "/stdout").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&files, 2, (_dir + "/stderr").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // posix_spawn returns an error number, not -1. After a failure the pid stays -1, which
        // makes Wait return -1 at once and the destructor do nothing.
        if (posix_spawn(&_pid, program.c_str(), &files, nullptr, argv.data(), environ) != 0) {
            _pid = -1;
        }
        posix_spawn_file_actions_destroy(&files);
    }
    ~Program() {
        // Reached when a test ends while the child still runs, for instance after a failed ASSERT.
        // Wait then reaps the killed child; `_done` prevents a signal to a pid that was already
        // reaped and may belong to another process.
        if (_pid > 0 && !_done) {
            ::kill(_pid, SIGKILL);
            Wait();
        }
    }

    // The exit code, 128 + the signal for a process a signal ended, or -1 when it outlived the
    // time.
    int Wait(double seconds = 60.0) {
        // Polls every 5 ms rather than blocking, so that the time limit can be kept. A call that
        // runs out of time leaves the child running and may be repeated; once the child has ended,
        // further calls return the stored code.
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!_done && _pid > 0) {
            int status = 0;
            pid_t got = ::waitpid(_pid, &status, WNOHANG);
            if (got == _pid) {
                _done = true;
                // An exit with code 2 gives 2, and a death by SIGTERM, which is 15 on Linux, gives
                // 143. A program that itself exits with 143 can't be told apart from one the
                // signal killed.
                _code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                break;
            }
            if (std::chrono::steady_clock::now() > end) {
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return _code;
    }
    void Signal(int signal) { ::kill(_pid, signal); }
    std::string Out() const { return ReadAll(_dir + "/stdout"); }
    std::string Err() const { return ReadAll(_dir + "/stderr"); }

  private:
    std::string _dir;
    pid_t _pid = -1;
    bool _done = false;
    int _code = -1;
};

// Lines that are not JSON are skipped, and the rest keep their order, so a test can match answers
// to script lines by index.
std::vector<eng::Json> Answers(const std::string& out) {
    std::vector<eng::Json> answers;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        if (auto json = eng::json::Parse(line)) {
            answers.push_back(*json);
        }
    }
    return answers;
}

// Every bad option stops the program before anything starts, with a message naming it and the
// one usage exit code; every bad script line answers "ok": false with the reason and the script
// goes on.
TEST(ProgramTest, BadOptionsAndScriptLinesAreRefusedWithTheReason) {
    TempDir dir;
    const std::string data = dir.Path() + "/data";
    const std::string file = dir.Path() + "/plain.txt";
    std::ofstream(file) << "not a folder";
    const std::string badJson = dir.Path() + "/bad.json";
    // JSON cut off after the colon, so the file exists but can't be parsed. The temporary stream
    // closes at the end of the statement, which puts the text on disk before a child reads it.
    std::ofstream(badJson) << "{\"account.base_url\": ";
    // Opening a FIFO for reading normally blocks until a writer comes, and none does here. A
    // program that simply opened it would hang until Wait gave up with -1.
    const std::string fifo = dir.Path() + "/fifo.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string script = dir.Path() + "/script.txt";

    enum class Kind { Option, Line };
    struct Case {
        Kind What;
        std::vector<std::string> Text;  // options, or the one script line
        const char* Reason;             // a fragment of the message or of the answer's error
    };
    // Several cases sit right at a limit: 4294967296 is one more than the largest seed. The "tap"
    // case with a NUL gives its length, 10, because the string would otherwise end at "tap 1" and
    // be refused for its argument count instead.
    const std::vector<Case> cases = {
        {Kind::Option, {"--window", "540x960junk"}, "--window"},
        {Kind::Option, {"--window", "0x0"}, "--window"},
        {Kind::Option, {"--window", "540x 960"}, "--window"},
        {Kind::Option, {"--data-dir", file}, "is not a folder"},
        {Kind::Option, {"--data-dir", "/proc/self"}, "system folder"},
        {Kind::Option, {"--data-dir", ""}, "empty"},
        {Kind::Option, {"--script", dir.Path()}, "--script"},
        {Kind::Option, {"--script", dir.Path() + "/missing.txt"}, "--script"},
        {Kind::Option, {"--config", badJson}, "--config"},
        {Kind::Option, {"--config", fifo}, "--config"},
        {Kind::Option, {"--seed", "banana"}, "--seed"},
        {Kind::Option, {"--seed", ""}, "--seed: expected a whole number"},
        {Kind::Option, {"--seed", "-1"}, "--seed: must be 0 to 4294967295"},
        {Kind::Option, {"--seed", "4294967296"}, "--seed: must be 0 to 4294967295"},
        {Kind::Option, {"--seed", "0x10"}, "--seed: expected a whole number"},
        {Kind::Option, {"--seed", "1", "--seed", "2"}, "--seed"},
        {Kind::Option, {"--seed"}, "--seed"},
        {Kind::Option, {"--headless=yes"}, "--headless is a flag and takes no value"},
        {Kind::Option, {"--virtual-time=false"}, "--virtual-time is a flag and takes no value"},
        {Kind::Option, {"--verbose=1"}, "--verbose is a flag and takes no value"},
        {Kind::Option, {"--config", dir.Path() + "/missing.json"}, "--config"},
        {Kind::Option, {"stray"}, "stray"},
        {Kind::Option, {"--no-such-option"}, "no-such-option"},
        {Kind::Line, {"wait 5 extra"}, "wait takes 1 argument, got 2"},
        {Kind::Line, {"wait nan"}, "MS must be"},
        {Kind::Line, {"wait 1e12"}, "MS must be"},
        {Kind::Line, {"frames 1e12"}, "N must be a whole number"},
        {Kind::Line, {"frames 2.5"}, "N must be a whole number"},
        {Kind::Line, {"frames -1"}, "N must be a whole number"},
        {Kind::Line, {"tap 1e39 1e39"}, "X must be"},
        {Kind::Line, {std::string("tap 1\0 2 3", 10)}, "control character"},
        {Kind::Line, {"tap 10"}, "tap takes 2 arguments, got 1"},
        {Kind::Line, {"drag 0 0 10 10 1e9"}, "MS must be"},
        {Kind::Line, {"expect-log 1e12 never"}, "MS must be"},
        {Kind::Line, {"focus maybe"}, "focus takes on or off"},
        {Kind::Line, {"press"}, "press takes 1 argument"},
        {Kind::Line, {"quit now"}, "quit takes 0 arguments"},
        {Kind::Line, {"jump 3"}, "unknown command jump"},
        {Kind::Line, {"key"}, "key takes NAME"},
        {Kind::Line, {"key hyper"}, "key: unknown key hyper"},
        {Kind::Line, {"key left sideways"}, "key takes down, up or press"},
        {Kind::Line, {"pad z"}, "pad: unknown pad button or axis z"},
        {Kind::Line, {"pad leftx"}, "pad leftx takes a VALUE"},
        {Kind::Line, {"pad leftx 2"}, "VALUE must be"},
        {Kind::Line, {"wheel 1 2"}, "wheel takes 3 arguments"},
        {Kind::Line, {"wheel 1 2 1e9"}, "NOTCHES must be"},
    };

    std::string lines;
    std::vector<const Case*> lineCases;
    for (const Case& c : cases) {
        if (c.What == Kind::Line) {
            // The good line shows that the script went on after the refusal, and gives each bad
            // line a fixed pair of answers. Appending a std::string keeps the NUL of the "tap"
            // case.
            lines += c.Text[0] + "\nframes 1\n";  // a good line after each bad one
            lineCases.push_back(&c);
            continue;
        }
        // The quotes make an empty value visible in a failure message.
        SCOPED_TRACE(c.Text[0] + " '" + (c.Text.size() > 1 ? c.Text[1] : "") + "'");
        std::vector<std::string> args = {"--headless", "--virtual-time"};
        // A case about the data folder brings its own, so it must be the only one given; otherwise
        // the refusal could come from the repeated option and not from its value.
        if (c.Text[0] != "--data-dir") {
            args.insert(args.end(), {"--data-dir", data});
        }
        args.insert(args.end(), c.Text.begin(), c.Text.end());
        Program run(dir, args);
        EXPECT_EQ(run.Wait(), 2);
        EXPECT_NE(run.Err().find(c.Reason), std::string::npos) << run.Err();
        // The log file serves as the sign of a start. The `data` folder is shared by the option
        // cases, so a log left by one of them would also fail those after it.
        EXPECT_FALSE(fs::exists(data + "/mergeglass.log")) << "the game started";
        EXPECT_FALSE(fs::exists(file + "/mergeglass.log"));
    }

    // Help is a success, not a usage error: it exits with 0 and prints to stdout.
    Program help(dir, {"--help"});
    EXPECT_EQ(help.Wait(), 0);
    EXPECT_NE(help.Out().find("--virtual-time"), std::string::npos) << help.Out();

    std::ofstream(script, std::ios::binary) << lines << "quit\n";
    Program run(dir, {"--headless", "--virtual-time", "--data-dir", data, "--script", script});
    // The script ran to its end, so the code is 1 for failed commands, unlike the 2 of a refused
    // option.
    EXPECT_EQ(run.Wait(), 1);  // failed commands
    std::vector<eng::Json> answers = Answers(run.Out());
    // Two answers for each bad line and its "frames 1", plus one for the final quit: 23 bad lines
    // give 47. Were "quit now" taken as a quit, the count would fall short. It is an ASSERT
    // because the loop below indexes by this count.
    ASSERT_EQ(answers.size(), lineCases.size() * 2 + 1) << run.Out();
    for (std::size_t i = 0; i < lineCases.size(); ++i) {
        SCOPED_TRACE(lineCases[i]->Text[0]);
        // The third bad line, i = 2, has its refusal at index 4 and the good line's answer at
        // index 5.
        const eng::Json& bad = answers[2 * i];
        EXPECT_FALSE(bad["ok"].get<bool>());
        ASSERT_TRUE(bad.contains("error"));
        EXPECT_NE(bad["error"].get<std::string>().find(lineCases[i]->Reason), std::string::npos)
            << bad.dump();
        EXPECT_TRUE(answers[2 * i + 1]["ok"].get<bool>());
    }
}

// SIGTERM during a long `frames` ends it within a frame; the program saves as a quit does.
TEST(ProgramTest, SigtermDuringALongFramesStopsItAndQuitsCleanly) {
    TempDir dir;
    const std::string data = dir.Path() + "/data";
    const std::string script = dir.Path() + "/script.txt";
    // A million frames keeps the program inside one command until the signal comes; the quit after
    // it must never get an answer.
    std::ofstream(script) << "frames 1000000\nquit\n";
    // Past the age question, so the game reaches its menu and record.
    std::filesystem::create_directories(data);
    std::ofstream(data + "/prefs.json") << R"({"user_age": 30})";
    Program run(dir, {"--headless", "--virtual-time", "--data-dir", data, "--script", script});
    const std::string log = data + "/mergeglass.log";
    // Waits up to 400 times 25 ms, about 10 s, for the menu to show in the log. Running out of
    // tries is no failure here; the signal is sent anyway and the checks below decide.
    for (int i = 0; i < 400 && ReadAll(log).find("Open MainMenu") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    run.Signal(SIGTERM);
    const auto signalled = std::chrono::steady_clock::now();
    // The wait allows 20 s though the limit is 5, so a slow stop still yields its exit code and
    // fails only on the time.
    EXPECT_EQ(run.Wait(20.0), 128 + SIGTERM);
    EXPECT_LT(std::chrono::steady_clock::now() - signalled, std::chrono::seconds(5));
    std::vector<eng::Json> answers = Answers(run.Out());
    // The one answer belongs to the interrupted `frames`; a second would mean the script went on
    // to quit.
    ASSERT_EQ(answers.size(), 1u) << run.Out();
    EXPECT_FALSE(answers[0]["ok"].get<bool>());
    EXPECT_EQ(answers[0]["error"], "stopped by SIGTERM");
    EXPECT_LT(answers[0]["frames"].get<int>(), 1000000);
    EXPECT_NE(ReadAll(log).find("Stopped by SIGTERM; saved and quit"), std::string::npos);
    // The file was seeded with the age alone, so LocalData in it must have been written by the
    // program.
    std::optional<eng::Json> prefs = eng::json::Parse(ReadAll(data + "/prefs.json"));
    ASSERT_TRUE(prefs.has_value());
    EXPECT_TRUE(prefs->contains("LocalData"));
}

// A run that crashed leaves its log, with a crash note, as the previous log of the next run.
TEST(ProgramTest, ThePreviousLogIsKeptAfterACrashWithItsNote) {
    TempDir dir;
    const std::string data = dir.Path() + "/data";
    const std::string script = dir.Path() + "/script.txt";
    const std::string log = data + "/mergeglass.log";
    // There is no quit here, as the signal is meant to end this run.
    std::ofstream(script) << "frames 1000000\n";
    // Past the age question, so the game reaches its menu while the frames run.
    std::filesystem::create_directories(data);
    std::ofstream(data + "/prefs.json") << R"({"user_age": 30})";
    {
        // The inner scope finishes this run before the next one starts on the same data folder and
        // output files.
        Program crashing(dir,
                         {"--headless", "--virtual-time", "--data-dir", data, "--script", script});
        for (int i = 0; i < 400 && ReadAll(log).find("Open MainMenu") == std::string::npos; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        crashing.Signal(SIGSEGV);
        // The signal goes on to the handler before ours: the default action, or under the address
        // sanitizer its report and an abort.
        const int code = crashing.Wait(20.0);
        EXPECT_TRUE(code == 128 + SIGSEGV || code == 128 + SIGABRT) << code;
    }
    // Read before the second run, which moves this log to ".1"; the copy is what the moved file is
    // compared with.
    const std::string crashed = ReadAll(log);
    EXPECT_NE(crashed.find("[crash] Fatal signal SIGSEGV; backtrace:"), std::string::npos);
    // Finding the closing line too shows that the handler finished its note before the process
    // died.
    EXPECT_NE(crashed.find("[crash] end of note"), std::string::npos);

    // Opening the stream truncates the old script, so the second run is short and ends by itself.
    std::ofstream(script) << "frames 10\nquit\n";
    Program next(dir, {"--headless", "--virtual-time", "--data-dir", data, "--script", script});
    EXPECT_EQ(next.Wait(), 0);
    EXPECT_EQ(ReadAll(log + ".1"), crashed);
    EXPECT_EQ(ReadAll(log).find("[crash]"), std::string::npos);
    // Needed beside the check above, which a missing log would pass because it reads as empty.
    EXPECT_FALSE(ReadAll(log).empty());
}

}  // namespace

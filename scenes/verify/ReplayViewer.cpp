/*
 * Shows a recorded game in the engine with a control strip drawn over it. ViewReplay validates the
 * file and hands it to a Viewer, whose Run loop starts one Session after another, each with a new
 * runtime playing from the start of the recording. A Session plays muted and undrawn up to the
 * wanted frame, then Watch paces the visible part. Input arrives through an interceptor that sets
 * flags and a pending seek, which Watch acts on between frames. Seeking forward stays within the
 * session, while seeking back ends it and begins another.
 */
#include "verify/ReplayViewer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <thread>

#include "GameScenes.h"
#include "audio/AudioSystem.h"
#include "core/AtomicFile.h"
#include "core/Json.h"
#include "core/World.h"
#include "draw/Renderer2D.h"
#include "input/InputEvents.h"
#include "platform/DeviceInfo.h"
#include "render/RenderSystem.h"
#include "replay/ReplayCodec.h"
#include "replay/ReplayPlayer.h"
#include "runtime/EngineRuntime.h"
#include "services/Services.h"
#include "verify/ReplayBoot.h"

namespace {

constexpr double FRAME_SECONDS = 1.0 / 60.0;
// 300 frames, which is five seconds at 60 frames per second.
constexpr std::uint32_t SEEK_STEP_FRAMES = 5 * 60;

// Whole seconds only, with minutes left to grow past 59: 3725 frames are 62 seconds and give
// "1:02". Even the largest 32-bit count fits the buffer.
std::string TimeText(std::uint32_t frames) {
    const std::uint32_t seconds = frames / 60;
    char text[16];
    std::snprintf(text, sizeof text, "%u:%02u", seconds / 60, seconds % 60);
    return text;
}

// Pause, speed and quit outlive a session, so seeking back keeps them. The player pointer, the
// pending seek and the told flag belong to one session and are set anew at its start.
class Viewer {
  public:
    // Speed is brought to one of the three the buttons offer: 0 becomes 1, 3 becomes 2 and 9
    // becomes 4.
    Viewer(const ReplayData& data, const ReplayViewOptions& options, std::string dataDir)
        : _data(data),
          _options(options),
          _dataDir(std::move(dataDir)),
          _speed(std::clamp(options.Speed, 1, 4) == 3 ? 2 : std::clamp(options.Speed, 1, 4)) {}

    // The error is tested first because a failed session also returns nothing, which would
    // otherwise read as a normal close.
    int Run(std::string& error) {
        std::uint32_t from = 0;
        for (;;) {
            const std::optional<std::uint32_t> next = Session(from, error);
            if (!error.empty()) {
                return 2;
            }
            if (!next) {
                return 0;
            }
            from = *next;
        }
    }

  private:
    // Computed by Place for both Draw and Click, so the areas that react match the ones on screen.
    struct Layout {
        eng::Rect Bar, Pause, Track;
        eng::Rect Speeds[3];
    };

    // One run of the game from its start; the frame to seek back to, or nothing when the viewer
    // closes.
    std::optional<std::uint32_t> Session(std::uint32_t seekTo, std::string& error) {
        // Each run stands on services and a data directory of its own, as a check does: the
        // run before saved its game over the recorded start.
        std::error_code ec;
        // Empties the directory but keeps it, since ViewReplay owns it and removes it at the end.
        for (const auto& entry : std::filesystem::directory_iterator(_dataDir, ec)) {
            std::filesystem::remove_all(entry.path(), ec);
        }
        if (!eng::AtomicFile::Write(_dataDir + "/prefs.json", _data.Start.Store)) {
            error = "the replay's settings could not be written to play it";
            return std::nullopt;
        }
        eng::Services::Reset();
        // Declared before the runtime so that the services are reset after the runtime has been
        // destroyed.
        struct ResetAfter {
            ~ResetAfter() { eng::Services::Reset(); }
        } resetAfter;
        eng::RuntimeOptions options;
        options.Headless = _options.Headless;
        options.VirtualTime = true;
        options.DataDir = _dataDir;
        options.Seed = 1;
        options.LogToStderr = false;
        options.WindowSizeGiven = true;
        // Each side falls back by itself: an asked width of 1280 with height 0 and a recording of
        // 1920 by 1080 gives 1280 by 1080. If either result is out of range, neither is applied.
        const int width = _options.Width > 0 ? _options.Width : _data.WindowWidth;
        const int height = _options.Height > 0 ? _options.Height : _data.WindowHeight;
        if (width > 0 && width <= 8192 && height > 0 && height <= 8192) {
            options.Width = width;
            options.Height = height;
        }
        eng::EngineRuntime runtime(options);
        eng::World& world = runtime.GetWorld();
        GameScenes::Register(world);
        ReplayPlayer player(_data);
        player.Install(world);
        // Points at a local of this call, so it has to be cleared before returning; Frame and Draw
        // test it for null.
        _player = &player;
        runtime.Input().SetInterceptor([this](const eng::PlatformEvent& e) { return Take(e); });
        const int overlay =
            runtime.Render().AddOverlay([this](eng::Renderer2D& r) { Draw(r); }, 1000);
        // Cleared before the first frame runs, so a seek asked for during the boot or the catch-up
        // stays pending and Watch handles it first.
        _seekTo.reset();
        _told = false;
        std::optional<std::uint32_t> result;
        // Unseen and unheard up to where the viewer looks.
        Quiet(runtime, true);
        if (!world.LoadSceneImmediate(GameScenes::BOOTSTRAP) ||
            !replay_boot::BootToQuietMenu(runtime)) {
            error = "the game did not come up to play the replay";
        } else {
            player.RequestStart();
            // Waits for play to begin even when seekTo is 0, then runs unpaced until the wanted
            // frame, the end of the replay or a quit.
            while (!player.IsDone() &&
                   (player.GetState() != ReplayPlayer::State::Playing || player.Frame() < seekTo) &&
                   !_quit) {
                runtime.Frame();
            }
            Quiet(runtime, false);
            result = Watch(runtime);
        }
        // The overlay and the interceptor call back into this object and reach the player through
        // it, so they are taken off before the player goes.
        runtime.Render().RemoveOverlay(overlay);
        runtime.Input().SetInterceptor({});
        player.Uninstall();
        _player = nullptr;
        runtime.Shutdown();
        return result;
    }

    // Leaving quiet sets the master volume to full instead of restoring an earlier value. The
    // audio part is skipped when no audio system exists.
    static void Quiet(eng::EngineRuntime& runtime, bool quiet) {
        runtime.Render().SetDrawing(!quiet);
        if (eng::AudioSystem::HasCurrent()) {
            eng::AudioSystem::Current().SetMasterVolume(quiet ? 0.0f : 1.0f);
        }
    }

    // Returns the frame to restart towards, or nothing when the viewer should close.
    std::optional<std::uint32_t> Watch(eng::EngineRuntime& runtime) {
        auto next = std::chrono::steady_clock::now();
        std::uint64_t shown = 0;
        while (!_quit) {
            if (_seekTo) {
                // Taken and cleared before catching up, so a new seek made meanwhile is kept for
                // the next pass. From frame 600, a target of 300 returns to Run, while 900 plays
                // 300 frames unseen right here.
                const std::uint32_t to = *_seekTo;
                _seekTo.reset();
                if (to < _player->Frame()) {
                    return to;  // back: the game is played again from its start
                }
                Quiet(runtime, true);
                while (!_player->IsDone() && _player->Frame() < to && !_quit) {
                    runtime.Frame();
                }
                Quiet(runtime, false);
            }
            // The loop keeps turning while paused or finished, so a seek, a resume or a quit is
            // still noticed.
            if (_paused || _player->IsDone()) {
                runtime.StillFrame();
            } else {
                // Speed is the number of game frames per shown one. At 4x the first three are
                // undrawn and the fourth is drawn.
                for (int i = 0; i < _speed && !_player->IsDone(); ++i) {
                    // Only the last of the frames shown at once is drawn.
                    runtime.Render().SetDrawing(i == _speed - 1);
                    runtime.Frame();
                }
                // Needed when the replay ends partway through a group, which would leave drawing
                // switched off.
                runtime.Render().SetDrawing(true);
            }
            // Counts passes of this loop, not game frames: ten shown at 4x can cover forty frames
            // of the game.
            ++shown;
            if (_player->IsDone() && !_told) {
                // The game shown is no longer the one recorded past here: say so, once.
                _told = true;
                if (_player->GetState() == ReplayPlayer::State::Diverged) {
                    std::fprintf(stderr,
                                 "replay: the game played differently from frame %lld: %s\n",
                                 static_cast<long long>(_player->FirstDivergingFrame()),
                                 _player->Error().c_str());
                }
            }
            if (_options.Headless) {
                const bool stop = _options.StopAfterFrames > 0 ? shown >= _options.StopAfterFrames
                                                               : _player->IsDone();
                if (stop || runtime.GetWorld().QuitRequested()) {
                    return std::nullopt;
                }
                continue;
            }
            // The deadline advances by a fixed step, so time spent on a frame comes out of the
            // sleep: 5 ms of work leaves about 11.7 ms.
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(FRAME_SECONDS));
            const auto now = std::chrono::steady_clock::now();
            if (next > now) {
                std::this_thread::sleep_until(next);
            } else {
                next = now;  // behind: no burst to catch up
            }
        }
        return std::nullopt;
    }

    std::uint32_t Total() const { return static_cast<std::uint32_t>(_data.Frames.size()); }

    // Signed input lets a step before the start clamp: frame 100 minus 300 is -200 and becomes 0.
    // This only records the target; Watch does the moving.
    void Seek(std::int64_t frame) {
        _seekTo = static_cast<std::uint32_t>(std::clamp<std::int64_t>(frame, 0, Total()));
    }

    // Every key and click is the viewer's: the game plays only what was recorded.
    bool Take(const eng::PlatformEvent& e) {
        using T = eng::PlatformEventType;
        // True keeps the event for the viewer; false lets it through, which a resize needs to
        // reach the engine.
        switch (e.Type) {
            case T::Resized:
                return false;
            case T::Quit:
                _quit = true;
                return true;
            case T::KeyDown:
                // A held key is swallowed, so holding Space does not flip the pause over and over.
                if (e.Repeat) {
                    return true;
                }
                switch (e.Key) {
                    case eng::KeyCode::Space:
                        _paused = !_paused;
                        break;
                    case eng::KeyCode::Digit1:
                        _speed = 1;
                        break;
                    case eng::KeyCode::Digit2:
                        _speed = 2;
                        break;
                    case eng::KeyCode::Digit4:
                        _speed = 4;
                        break;
                    case eng::KeyCode::Left:
                        Seek(static_cast<std::int64_t>(Frame()) - SEEK_STEP_FRAMES);
                        break;
                    case eng::KeyCode::Right:
                        Seek(static_cast<std::int64_t>(Frame()) + SEEK_STEP_FRAMES);
                        break;
                    case eng::KeyCode::Back:
                        _quit = true;
                        break;
                    default:
                        break;
                }
                return true;
            case T::TouchDown:
                Click(e.Position);
                return true;
            default:
                return true;
        }
    }

    std::uint32_t Frame() const { return _player != nullptr ? _player->Frame() : 0; }

    // Controls in screen pixels, y down: a strip along the bottom of the window.
    Layout Place(float width, float height) const {
        Layout l;
        // The strip is 6% of the height but at least 28 pixels, a minimum that applies below about
        // 467. At 720 it is 43.2 high, with padding of 6.48 and buttons 30.24 tall.
        const float h = std::max(28.0f, height * 0.06f);
        l.Bar = {0.0f, height - h, width, h};
        const float pad = h * 0.15f;
        const float button = h - 2 * pad;
        l.Pause = {pad, l.Bar.y + pad, button * 1.2f, button};
        float x = l.Pause.x + l.Pause.width + pad;
        for (eng::Rect& speed : l.Speeds) {
            speed = {x, l.Bar.y + pad, button * 1.2f, button};
            x += speed.width + pad;
        }
        const float timeWidth = h * 2.6f;
        // Takes the width left between the buttons and the time text, and stays at least 10 in a
        // narrow window, so Click never divides by zero.
        l.Track = {x + pad, l.Bar.y + h * 0.4f, std::max(10.0f, width - x - 2 * pad - timeWidth),
                   h * 0.2f};
        return l;
    }

    static bool Inside(const eng::Rect& r, eng::Vector2 p) {
        return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
    }

    void Click(eng::Vector2 p) {
        // Uses the screen size stored by the latest Draw, which is the layout the user was looking
        // at.
        const Layout l = Place(_screenWidth, _screenHeight);
        if (!Inside(l.Bar, p)) {
            return;
        }
        if (Inside(l.Pause, p)) {
            _paused = !_paused;
            return;
        }
        // The order must match Layout::Speeds and the two arrays in Draw.
        static constexpr int SPEEDS[] = {1, 2, 4};
        for (int i = 0; i < 3; ++i) {
            if (Inside(l.Speeds[i], p)) {
                _speed = SPEEDS[i];
                return;
            }
        }
        // The visible track is a fifth of the strip's height, so the whole height above and below
        // it accepts the click too.
        eng::Rect track = l.Track;
        track.y = l.Bar.y;
        track.height = l.Bar.height;
        if (Inside(track, p)) {
            // The position along the track becomes a share of the recording: halfway through 7200
            // frames seeks to 3600.
            Seek(static_cast<std::int64_t>((p.x - l.Track.x) / l.Track.width *
                                           static_cast<float>(Total())));
        }
    }

    void Draw(eng::Renderer2D& r) {
        _screenWidth = static_cast<float>(r.ScreenWidth());
        _screenHeight = static_cast<float>(r.ScreenHeight());
        const Layout l = Place(_screenWidth, _screenHeight);
        const eng::Color dim = eng::Color::Hex(0x000000, 0.6f);
        const eng::Color face = eng::Color::Hex(0x3a3f4b, 0.95f);
        const eng::Color lit = eng::Color::Hex(0xf2b134);
        r.FillRect(l.Bar, dim);
        eng::TextStyle style;
        style.FontSize = l.Pause.height * 0.6f;
        style.WordWrap = false;
        style.Bold = true;
        r.FillRect(l.Pause, face);
        r.DrawText(_paused || (_player != nullptr && _player->IsDone()) ? ">" : "||", l.Pause,
                   style);
        static constexpr const char* LABELS[] = {"1x", "2x", "4x"};
        static constexpr int SPEEDS[] = {1, 2, 4};
        for (int i = 0; i < 3; ++i) {
            r.FillRect(l.Speeds[i], SPEEDS[i] == _speed ? lit : face);
            r.DrawText(LABELS[i], l.Speeds[i], style);
        }
        r.FillRect(l.Track, face);
        // An empty recording shows no progress instead of dividing by zero.
        const float done =
            Total() > 0 ? static_cast<float>(Frame()) / static_cast<float>(Total()) : 0.0f;
        r.FillRect({l.Track.x, l.Track.y, l.Track.width * std::min(1.0f, done), l.Track.height},
                   lit);
        eng::TextStyle time = style;
        time.Bold = false;
        time.FontSize = l.Bar.height * 0.4f;
        const eng::Rect timeRect{l.Track.x + l.Track.width, l.Bar.y,
                                 _screenWidth - l.Track.x - l.Track.width, l.Bar.height};
        r.DrawText(TimeText(Frame()) + " / " + TimeText(Total()), timeRect, time);
    }

    // A reference, so the decoded replay must outlive the viewer; ViewReplay keeps both on its
    // stack.
    const ReplayData& _data;
    ReplayViewOptions _options;
    std::string _dataDir;
    ReplayPlayer* _player = nullptr;
    int _speed = 1;
    bool _paused = false;
    bool _quit = false;
    bool _told = false;
    std::optional<std::uint32_t> _seekTo;
    float _screenWidth = 0.0f;
    float _screenHeight = 0.0f;
};

}  // namespace

// All checks on the file come before the viewer is built, so a refused one opens no window.
int ViewReplay(std::span<const std::uint8_t> file, const ReplayViewOptions& options,
               std::string& error) {
    ReplayData data;
    if (!ReplayCodec::Decode(file, data, error)) {
        return 2;
    }
    if (data.Version != eng::DeviceInfo::AppVersion()) {
        error = "the replay was made by version " + data.Version + "; this is version " +
                eng::DeviceInfo::AppVersion() + ", which does not play it";
        return 2;
    }
    std::optional<eng::Json> store = eng::json::Parse(data.Start.Store);
    if (!store || !store->is_object()) {
        error = "the replay's stored settings are damaged";
        return 2;
    }
    replay_boot::ScratchDir scratch;
    if (scratch.Path.empty()) {
        error = "no scratch directory to play the replay in";
        return 2;
    }
    Viewer viewer(data, options, scratch.Path);
    return viewer.Run(error);
}

#include "automation/ScriptDriver.h"

#include <cmath>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <sstream>
#include <vector>

#include "core/Clock.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/SettingsStore.h"
#include "core/World.h"
#include "input/InputEvents.h"
#include "platform/Application.h"
#include "render/ImageCodec.h"
#include "render/RenderSystem.h"
#include "render/Texture.h"
#include "runtime/EngineRuntime.h"
#include "ui/EventSystem.h"
#include "ui/InputField.h"
#include "ui/UiQuery.h"

namespace eng {
namespace {

constexpr double DEFAULT_EXPECT_TIMEOUT_MS = 5000.0;
// Safety net for a game that never draws: a screenshot waits at most this many frames.
constexpr int MAX_CAPTURE_FRAMES = 10;

std::vector<std::string_view> Split(std::string_view line) {
    std::vector<std::string_view> parts;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
            ++i;
        }
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
            ++i;
        }
        if (i > start) {
            parts.push_back(line.substr(start, i - start));
        }
    }
    return parts;
}

bool ParseNumber(std::string_view text, double& out) {
    std::string s(text);
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end != s.c_str() && *end == '\0' && std::isfinite(out);
}

// The rest of the line after the first `skip` words.
std::string_view RestAfter(std::string_view line, int skip) {
    std::size_t i = 0;
    for (int w = 0; w < skip; ++w) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
    }
    if (i < line.size()) {
        ++i;  // exactly one separator: the text keeps its own leading spaces
    }
    return line.substr(std::min(i, line.size()));
}

Json Fail(Json answer, std::string_view error) {
    answer["ok"] = false;
    answer["error"] = std::string(error);
    return answer;
}

}  // namespace

ScriptDriver::ScriptDriver(EngineRuntime& runtime)
    : _runtime(runtime), _log(std::make_unique<LogCapture>()) {}

ScriptDriver::~ScriptDriver() = default;

void ScriptDriver::SetDumpProvider(std::string_view what, DumpProvider provider) {
    _dumps[std::string(what)] = std::move(provider);
}

void ScriptDriver::SetPanelStateProvider(DumpProvider provider) {
    _panelState = std::move(provider);
}

double ScriptDriver::NowMs() const {
    return Clock::RealtimeSinceStart() * 1000.0;
}

void ScriptDriver::RunFor(double milliseconds) {
    double end = NowMs() + milliseconds;
    do {
        _runtime.Frame();
    } while (NowMs() + 1e-6 < end && !_runtime.GetWorld().QuitRequested());
}

int ScriptDriver::RunScript(std::istream& in, std::ostream& out) {
    std::string line;
    while (!_quit && std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        std::string_view trimmed = line;
        while (!trimmed.empty() && (trimmed.front() == ' ' || trimmed.front() == '\t')) {
            trimmed.remove_prefix(1);
        }
        if (trimmed.empty() || trimmed.front() == '#') {
            continue;
        }
        out << json::Dump(Execute(trimmed)) << '\n' << std::flush;
        if (_runtime.GetWorld().QuitRequested()) {
            break;
        }
    }
    return _failures;
}

Json ScriptDriver::Execute(std::string_view line) {
    auto parts = Split(line);
    Json answer = Json::object();
    answer["cmd"] = parts.empty() ? std::string() : std::string(parts[0]);
    answer["ok"] = true;
    Json result;
    const std::string_view cmd = parts.empty() ? std::string_view{} : parts[0];
    std::vector<double> n;
    auto numbers = [&](std::size_t count) {
        n.clear();
        if (parts.size() < count + 1) {
            return false;
        }
        for (std::size_t i = 1; i <= count; ++i) {
            double v = 0;
            if (!ParseNumber(parts[i], v)) {
                return false;
            }
            n.push_back(v);
        }
        return true;
    };

    if (cmd == "wait" && numbers(1) && n[0] >= 0) {
        result = Wait(n[0]);
    } else if (cmd == "frames" && numbers(1) && n[0] >= 0) {
        int frames = static_cast<int>(n[0]);
        for (int i = 0; i < frames; ++i) {
            _runtime.Frame();
        }
        result = Json::object();
        result["frames"] = frames;
    } else if (cmd == "tap" && numbers(2)) {
        result = Tap(static_cast<float>(n[0]), static_cast<float>(n[1]));
    } else if (cmd == "drag" && numbers(5) && n[4] >= 0) {
        result = Drag(static_cast<float>(n[0]), static_cast<float>(n[1]), static_cast<float>(n[2]),
                      static_cast<float>(n[3]), n[4]);
    } else if (cmd == "press" && parts.size() == 2) {
        result = Press(parts[1]);
    } else if (cmd == "type" && parts.size() >= 2) {
        result = Type(parts[1], RestAfter(line, 2));
    } else if (cmd == "focus" && parts.size() == 2 && (parts[1] == "on" || parts[1] == "off")) {
        Application::SetFocus(parts[1] == "on");
        _runtime.Frame();
        result = Json::object();
        result["focus"] = parts[1] == "on";
    } else if (cmd == "screenshot" && parts.size() >= 2) {
        result = Screenshot(std::string(RestAfter(line, 1)));
    } else if (cmd == "dump" && parts.size() == 2) {
        result = Dump(parts[1]);
    } else if (cmd == "expect-log" && parts.size() >= 2) {
        double timeout = DEFAULT_EXPECT_TIMEOUT_MS;
        std::string_view text = RestAfter(line, 1);
        double given = 0;
        if (parts.size() >= 3 && ParseNumber(parts[1], given)) {
            timeout = given;
            text = RestAfter(line, 2);
        }
        result = ExpectLog(text, timeout);
    } else if (cmd == "quit") {
        _quit = true;
        _runtime.GetWorld().RequestQuit();
        result = Json::object();
    } else {
        result = Json::object();
        result["error"] = "unknown command or bad arguments: " + std::string(line);
        result["ok"] = false;
    }

    if (result.is_object()) {
        for (auto it = result.begin(); it != result.end(); ++it) {
            answer[it.key()] = it.value();
        }
    }
    if (!answer["ok"].get<bool>()) {
        ++_failures;
    }
    return answer;
}

Json ScriptDriver::Wait(double milliseconds) {
    RunFor(milliseconds);
    Json r = Json::object();
    r["ms"] = milliseconds;
    return r;
}

Json ScriptDriver::Tap(float x, float y) {
    if (!ui::EventSystem::HasCurrent()) {
        return Fail(Json::object(), "no interface event system");
    }
    Vector2 screen = ui::EventSystem::Current().ReferenceToScreen({x, y});
    _runtime.Input().PushTouchDown(screen);
    _runtime.Frame();
    _runtime.Input().PushTouchUp(screen);
    _runtime.Frame();
    Json r = Json::object();
    r["x"] = x;
    r["y"] = y;
    return r;
}

Json ScriptDriver::Drag(float x0, float y0, float x1, float y1, double milliseconds) {
    if (!ui::EventSystem::HasCurrent()) {
        return Fail(Json::object(), "no interface event system");
    }
    auto& ui = ui::EventSystem::Current();
    _runtime.Input().PushTouchDown(ui.ReferenceToScreen({x0, y0}));
    _runtime.Frame();
    double start = NowMs();
    double elapsed = 0.0;
    do {
        _runtime.Frame();
        elapsed = NowMs() - start;
        float t =
            milliseconds <= 0.0 ? 1.0f : static_cast<float>(std::min(1.0, elapsed / milliseconds));
        _runtime.Input().PushTouchMove(
            ui.ReferenceToScreen({x0 + (x1 - x0) * t, y0 + (y1 - y0) * t}));
    } while (elapsed + 1e-6 < milliseconds);
    _runtime.Frame();
    _runtime.Input().PushTouchUp(ui.ReferenceToScreen({x1, y1}));
    _runtime.Frame();
    return Json::object();
}

Json ScriptDriver::Press(std::string_view path) {
    auto result = ui::UiQuery::PressButton(path);
    Json r = Json::object();
    r["path"] = std::string(path);
    if (result != ui::UiQuery::PressResult::Pressed) {
        return Fail(r, std::string("button ") + std::string(path) + ": " +
                           ui::UiQuery::PressResultName(result));
    }
    _runtime.Frame();
    return r;
}

Json ScriptDriver::Type(std::string_view path, std::string_view text) {
    Json r = Json::object();
    r["path"] = std::string(path);
    GameObject* object = _runtime.GetWorld().Find(path);
    ui::InputField* field = object != nullptr ? object->GetComponent<ui::InputField>() : nullptr;
    if (field == nullptr) {
        return Fail(r, "no input field at " + std::string(path));
    }
    if (!field->SetTextFromAutomation(text)) {
        return Fail(r, "input field " + std::string(path) + " does not take input now");
    }
    _runtime.Frame();
    return r;
}

Json ScriptDriver::Screenshot(const std::string& file) {
    Json r = Json::object();
    r["file"] = file;
    bool done = false;
    bool saved = false;
    _runtime.Render().RequestCapture([&](std::unique_ptr<Texture> picture) {
        done = true;
        saved = picture != nullptr && ImageCodec::SavePng(picture->Pixels(), file);
    });
    for (int i = 0; i < MAX_CAPTURE_FRAMES && !done; ++i) {
        _runtime.Frame();
    }
    if (!saved) {
        return Fail(r, "could not capture or write " + file);
    }
    return r;
}

Json ScriptDriver::Dump(std::string_view what) {
    Json r = Json::object();
    r["what"] = std::string(what);
    if (what == "ui") {
        r["data"] = DumpUi();
        return r;
    }
    if (what == "prefs") {
        auto parsed = json::Parse(SettingsStore::Instance().ToJson());
        r["data"] = parsed ? *parsed : Json::object();
        return r;
    }
    auto it = _dumps.find(what);
    if (it == _dumps.end()) {
        if (what == "record" || what == "field") {
            r["data"] = nullptr;  // the running scene has no game to describe
            return r;
        }
        return Fail(r, "unknown dump " + std::string(what));
    }
    r["data"] = it->second();
    return r;
}

Json ScriptDriver::DumpUi() {
    Json data = Json::object();
    Json panels = _panelState ? _panelState() : Json::object();
    data["current"] = panels.contains("current") ? panels["current"] : Json(nullptr);
    data["open"] = panels.contains("open") ? panels["open"] : Json::array();
    Json buttons = Json::array();
    for (const auto& b : ui::UiQuery::ActiveButtons()) {
        Json item = Json::object();
        item["path"] = b.Path;
        item["label"] = b.Label;
        item["interactable"] = b.Interactable;
        item["x"] = std::round(b.Center.x);
        item["y"] = std::round(b.Center.y);
        buttons.push_back(std::move(item));
    }
    Json labels = Json::array();
    for (const auto& l : ui::UiQuery::ActiveLabels()) {
        Json item = Json::object();
        item["path"] = l.Path;
        item["text"] = l.Text;
        labels.push_back(std::move(item));
    }
    data["buttons"] = std::move(buttons);
    data["labels"] = std::move(labels);
    return data;
}

Json ScriptDriver::ExpectLog(std::string_view text, double timeoutMs) {
    Json r = Json::object();
    r["text"] = std::string(text);
    double end = NowMs() + timeoutMs;
    while (_log->CountContaining(text) == 0) {
        if (NowMs() >= end || _runtime.GetWorld().QuitRequested()) {
            return Fail(r, "log line not seen within " +
                               std::to_string(static_cast<int>(timeoutMs)) + " ms");
        }
        _runtime.Frame();
    }
    return r;
}

}  // namespace eng

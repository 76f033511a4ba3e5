// Drawing a full glass with the software renderer: 80 spheres of every rank into a 540×960
// offscreen window, with the real art (a sphere is one picture, its face; turned, it is drawn as
// its upright body and its turning features). Spheres at rest, rolling slowly and tumbling
// (every sphere turns several degrees a frame, as in a pile that has just been hit).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Log.h"
#include "render/Display.h"
#include "render/SdlRenderer2D.h"
#include "render/SpriteLibrary.h"

namespace {

constexpr int SPHERES = 80;
constexpr int RANKS = 11;

struct DrawnSphere {
    eng::Sprite Face;
    eng::Rect Place;
    float Angle = 0.0f;
    float Spin = 0.0f;  // degrees a frame
};

std::unique_ptr<eng::Display> Offscreen() {
    eng::DisplayDef def;
    def.Mode = eng::DisplayMode::Offscreen;
    def.Renderer = eng::RendererKind::Software;
    def.Width = 540;
    def.Height = 960;
    def.VSync = false;
    return eng::Display::Create(def);
}

void DrawGlass(benchmark::State& state, float maxSpin) {
    eng::Log::Configure("", false);
    std::unique_ptr<eng::Display> display = Offscreen();
    if (!display) {
        state.SkipWithError("no offscreen display");
        return;
    }
    eng::SdlRenderer2D& renderer = display->Renderer();
    eng::SpriteLibrary sprites(renderer);
    if (!sprites.LoadManifest()) {
        state.SkipWithError("no sprite manifest");
        return;
    }
    // A packed glass: diameters from 26 to 150 pixels, the small ranks most often.
    std::vector<DrawnSphere> spheres;
    float x = 20.0f;
    float y = 40.0f;
    float rowHeight = 0.0f;
    for (int i = 0; i < SPHERES; ++i) {
        const int rank = (i * 7) % RANKS < 6 ? (i * 7) % 6 : (i * 7) % RANKS;
        const float diameter = 26.0f + 124.0f * static_cast<float>(rank) / (RANKS - 1);
        if (x + diameter > 520.0f) {
            x = 20.0f;
            y += rowHeight;
            rowHeight = 0.0f;
        }
        DrawnSphere s;
        s.Face = sprites.Get("sphere_" + std::to_string(rank) + "_face_1");
        s.Place = {x, y, diameter, diameter};
        s.Angle = static_cast<float>(i * 37 % 360);
        s.Spin = maxSpin * static_cast<float>((i * 13) % 10) / 9.0f;
        spheres.push_back(s);
        x += diameter;
        rowHeight = std::max(rowHeight, diameter);
    }
    for (auto _ : state) {
        renderer.BeginFrame({0.1f, 0.1f, 0.2f, 1.0f});
        for (DrawnSphere& s : spheres) {
            s.Angle += s.Spin;
            if (s.Angle >= 360.0f) {
                s.Angle -= 360.0f;
            }
            renderer.DrawSprite(s.Face, s.Place, {1, 1, 1, 1}, s.Angle);
        }
        renderer.Present();
    }
    state.counters["bakes"] = static_cast<double>(renderer.SoftwareBakes());
}

void BM_DrawGlass_AtRest(benchmark::State& state) {
    DrawGlass(state, 0.0f);
}
void BM_DrawGlass_Rolling(benchmark::State& state) {
    DrawGlass(state, 0.6f);
}
void BM_DrawGlass_Tumbling(benchmark::State& state) {
    DrawGlass(state, 9.0f);
}
BENCHMARK(BM_DrawGlass_AtRest)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_DrawGlass_Rolling)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_DrawGlass_Tumbling)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();

/*
 * Composes a frame in OnRender and hands over its captures later, in OnEndOfFrame. RequestCapture
 * puts a callback in _requested; the next OnRender reads the finished picture and moves the
 * callback, with a texture of its own, to _captured, from where OnEndOfFrame calls it. Within a
 * frame the order is clear, sorted drawables, overlays, read-back, Present. Constructing a system
 * makes it the current one and remembers the one it replaced.
 */
#include "render/RenderSystem.h"

#include <algorithm>

#include "draw/RenderDevice.h"
#include "render/Bitmap.h"
#include "render/Camera.h"
#include "render/Drawable.h"
#include "render/Texture.h"

namespace eng {
namespace {

RenderSystem* g_current = nullptr;

}  // namespace

RenderSystem::RenderSystem(RenderDevice& device) : _device(device), _previous(g_current) {
    _visible.reserve(512);
    g_current = this;
}

RenderSystem::~RenderSystem() {
    if (g_current == this) {
        g_current = _previous;
    }
}

RenderSystem* RenderSystem::Current() {
    return g_current;
}

int RenderSystem::AddOverlay(OverlayDrawer drawer, int order) {
    const int id = ++_nextOverlayId;
    Overlay overlay{id, order, std::move(drawer)};
    // Keep sorted by order; a new one goes after those of equal order.
    auto at = std::upper_bound(_overlays.begin(), _overlays.end(), order,
                               [](int o, const Overlay& existing) { return o < existing.Order; });
    _overlays.insert(at, std::move(overlay));
    return id;
}

void RenderSystem::RemoveOverlay(int id) {
    std::erase_if(_overlays, [id](const Overlay& o) { return o.Id == id; });
}

void RenderSystem::RequestCapture(CaptureDone done) {
    _requested.push_back(std::move(done));
}

Task<std::unique_ptr<Texture>> RenderSystem::CaptureScreenAsync() {
    TaskCompletionSource<std::unique_ptr<Texture>> source;
    // std::function needs a copyable callable, so the source is captured by copy. That copy and
    // the local one must share one pending result, or the returned task would not complete.
    RequestCapture([source](std::unique_ptr<Texture> picture) mutable {
        source.SetResult(std::move(picture));
    });
    return source.GetTask();
}

void RenderSystem::OnRender() {
    Camera* camera = Camera::Main();
    _device.BeginFrame(camera != nullptr ? camera->BackgroundColor : Color::Black());
    // Done before anything draws, so that this frame's drawables and overlays work with the
    // device's present size.
    Camera::SetScreenSize(_device.ScreenWidth(), _device.ScreenHeight());

    _visible.clear();
    if (camera != nullptr) {
        for (Drawable* d : Drawable::All()) {
            if (d->IsActiveAndEnabled()) {
                _visible.push_back(d);
            }
        }
        // Creation index breaks ties, so a plain sort is stable where it matters (and, unlike
        // stable_sort, never allocates).
        std::sort(_visible.begin(), _visible.end(), [](const Drawable* a, const Drawable* b) {
            if (a->SortingOrder() != b->SortingOrder()) {
                return a->SortingOrder() < b->SortingOrder();
            }
            return a->CreationIndex() < b->CreationIndex();
        });
        for (Drawable* d : _visible) {
            d->Draw(*camera, _device);
        }
    }
    _drawnLastFrame = static_cast<int>(_visible.size());

    for (const Overlay& overlay : _overlays) {
        overlay.Draw(_device);
    }

    if (!_requested.empty()) {
        // One read-back serves all requests of the frame, but each callback gets its own texture
        // because it receives ownership. It has to come before Present, after which a back buffer
        // may hold nothing defined.
        std::optional<Bitmap> frame = _device.ReadPixels();
        for (CaptureDone& done : _requested) {
            std::unique_ptr<Texture> picture;
            if (frame) {
                picture = std::make_unique<Texture>(_device, *frame);
            }
            _captured.push_back({std::move(done), std::move(picture)});
        }
        _requested.clear();
    }
    _device.Present();
}

void RenderSystem::OnEndOfFrame() {
    if (_captured.empty()) {
        return;
    }
    // Handlers may ask for another capture; that one belongs to the next frame.
    std::vector<Capture> ready;
    ready.swap(_captured);
    for (Capture& capture : ready) {
        capture.Done(std::move(capture.Picture));
    }
}

}  // namespace eng

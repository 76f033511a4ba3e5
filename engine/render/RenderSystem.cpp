/*
 * Turns one tick of the render phase into a picture on the device, and hands out screen captures
 * once the frame is over. OnRender has two routes that share Record: straight to the device, or
 * into a DrawList that is compared with the previous one so that an unchanged frame costs no
 * drawing. Capture requests wait in _requested, move to _captured during OnRender, and have their
 * handlers run by OnEndOfFrame, so OnRender has to come before OnEndOfFrame in a frame.
 */
#include "render/RenderSystem.h"

#include <algorithm>

#include "draw/RenderDevice.h"
#include "render/Bitmap.h"
#include "render/Camera.h"
#include "render/DrawList.h"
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
    // With orders 0, 5, 5, 9 in the list, a new overlay of order 5 lands at index 3, just before
    // the 9.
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
    // The handler holds its own copy of source, because the local one is gone long before a frame
    // is captured.
    RequestCapture([source](std::unique_ptr<Texture> picture) mutable {
        source.SetResult(std::move(picture));
    });
    return source.GetTask();
}

namespace {
// A redraw bigger than this share of the screen is done whole.
constexpr float PARTIAL_SHARE = 0.6f;
}  // namespace

void RenderSystem::Record(Renderer2D& target, Camera* camera) {
    // Without a camera the list stays empty, so the count below becomes 0 and just the overlays
    // draw.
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
            d->Draw(*camera, target);
        }
    }
    _drawnLastFrame = static_cast<int>(_visible.size());

    for (const Overlay& overlay : _overlays) {
        overlay.Draw(target);
    }
}

void RenderSystem::TakeCaptures() {
    if (_requested.empty()) {
        return;
    }
    // One read serves all requests, but each handler gets a texture of its own. A failed read
    // still queues them, with a null picture, so that nobody waits forever.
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

void RenderSystem::OnRender() {
    Camera* camera = Camera::Main();
    const Color clear = camera != nullptr ? camera->BackgroundColor : Color::Black();
    const int width = _device.ScreenWidth();
    const int height = _device.ScreenHeight();
    Camera::SetScreenSize(width, height);
    if (!_drawing) {
        for (CaptureDone& done : _requested) {
            _captured.push_back({std::move(done), nullptr});
        }
        _requested.clear();
        _drawnLastFrame = 0;
        return;
    }
    if (!_device.RetainsLastFrame()) {
        _device.BeginFrame(clear);
        Record(_device, camera);
        TakeCaptures();
        _device.Present();
        _lastRedrawn = {0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
        return;
    }

    if (!_frame) {
        _frame = std::make_unique<DrawList>(_device);
        _before = std::make_unique<DrawList>(_device);
    }
    _frame->Clear();
    Record(*_frame, camera);
    // A pending capture forces a whole redraw, since TakeCaptures is called only in that branch.
    const bool whole = _invalid || !_requested.empty() || !(clear == _clearBefore) ||
                       width != _widthBefore || height != _heightBefore;
    const Rect screen{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
    const Rect damage = whole ? screen : _frame->Damage(*_before);
    if (damage.width <= 0.0f || damage.height <= 0.0f) {
        // Leaving before the swap keeps _before as the record of what the screen shows; _frame is
        // cleared and recorded afresh next time.
        ++_unchangedFrames;
        _lastRedrawn = {};
        return;  // the screen already shows this frame
    }
    _unchangedFrames = 0;
    _lastRedrawn = damage;
    // On a 540 by 960 screen the limit is 311040 pixels: damage of 540 by 500 is redrawn in place,
    // 540 by 600 redraws everything.
    if (!whole && _device.RedrawsInPlace() &&
        damage.width * damage.height < PARTIAL_SHARE * screen.width * screen.height) {
        _device.BeginFrameIn(clear, damage);
        _frame->Replay(_device);
        _device.PresentArea(damage);
    } else {
        _lastRedrawn = screen;
        _device.BeginFrame(clear);
        _frame->Replay(_device);
        TakeCaptures();
        _device.Present();
    }
    // The frame just shown becomes the one to compare with, and the older list is reused for the
    // next recording.
    std::swap(_frame, _before);
    _invalid = false;
    _clearBefore = clear;
    _widthBefore = width;
    _heightBefore = height;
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

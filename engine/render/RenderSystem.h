#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "async/Task.h"
#include "core/FrameSystem.h"
#include "core/Math.h"

namespace eng {

class Camera;
class Drawable;
class DrawList;
class Renderer2D;
class RenderDevice;
class Texture;

// Draws each frame in the render phase: clears to the main camera's background, draws every
// active and enabled Drawable through that camera (lower sorting orders first, equal orders in
// creation order), then the overlays (the interface) and presents. Screen captures requested
// before a frame is drawn are read from it before it is presented, and handed over in the
// end-of-frame phase. With no camera only the overlays draw, on black.
// On a device that keeps showing its last frame, a frame is first recorded and compared with the
// one before: when nothing changed nothing is drawn or presented, when a little changed only its
// area is redrawn and shown (where the device can redraw in place).
// The latest constructed RenderSystem is Current until it is destroyed.
class RenderSystem : public FrameSystem {
  public:
    using OverlayDrawer = std::function<void(Renderer2D&)>;
    using CaptureDone = std::function<void(std::unique_ptr<Texture>)>;

    explicit RenderSystem(RenderDevice& device);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    static RenderSystem* Current();
    RenderDevice& Device() { return _device; }

    // Draws after the world, lower orders first (equal orders in the order added). Returns an
    // id for RemoveOverlay. A drawer must not add or remove overlays.
    int AddOverlay(OverlayDrawer drawer, int order = 0);
    void RemoveOverlay(int id);

    // Captures the next frame drawn (this frame's when asked before the render phase): done runs
    // at that frame's end with the picture, or with null when the screen cannot be read.
    void RequestCapture(CaptureDone done);
    // The same as a task that completes at the end of the captured frame.
    Task<std::unique_ptr<Texture>> CaptureScreenAsync();

    // Drawables drawn in the last frame.
    int DrawnLastFrame() const { return _drawnLastFrame; }
    // Frames in a row, up to the last one, in which nothing on screen changed.
    int UnchangedFrames() const { return _unchangedFrames; }
    // The area redrawn in the last frame: empty when nothing was, the whole screen when all was.
    Rect LastRedrawn() const { return _lastRedrawn; }
    // The next frame is drawn whole (the window was uncovered, say).
    void Invalidate() { _invalid = true; }
    // Off: frames draw nothing at all (a re-simulation that nobody watches); captures are
    // answered with null at the end of their frame. The screen size is still kept current.
    void SetDrawing(bool drawing) { _drawing = drawing; }
    bool IsDrawing() const { return _drawing; }

    void OnRender() override;
    void OnEndOfFrame() override;

  private:
    struct Overlay {
        int Id;
        int Order;
        OverlayDrawer Draw;
    };
    struct Capture {
        CaptureDone Done;
        std::unique_ptr<Texture> Picture;
    };

    void Record(Renderer2D& target, Camera* camera);
    void TakeCaptures();

    RenderDevice& _device;
    // Recorded frames, this one and the one before (devices that keep their last frame).
    std::unique_ptr<DrawList> _frame;
    std::unique_ptr<DrawList> _before;
    bool _invalid = true;
    Color _clearBefore{};
    int _widthBefore = 0;
    int _heightBefore = 0;
    int _unchangedFrames = 0;
    Rect _lastRedrawn{};
    std::vector<Overlay> _overlays;
    std::vector<Drawable*> _visible;
    std::vector<CaptureDone> _requested;
    std::vector<Capture> _captured;
    int _nextOverlayId = 0;
    int _drawnLastFrame = 0;
    bool _drawing = true;
    RenderSystem* _previous = nullptr;
};

}  // namespace eng

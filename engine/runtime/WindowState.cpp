/*
 * Carries the window's place, size and full-screen flag from one run to the next through the
 * settings store. Restore fills a definition before the window exists; later OnInput saves
 * whenever the display reports a change, and _saved spares the store repeated writes of equal
 * values.
 */
#include "runtime/WindowState.h"

#include "core/Log.h"
#include "core/SettingsStore.h"
#include "input/InputEvents.h"

namespace eng {
namespace {
// Larger than any screen: a stored size beyond it is damage, not a window.
constexpr int MAX_SIDE = 16384;
// Far beyond any desktop's edge.
constexpr int MAX_PLACE = 100000;
}  // namespace

void WindowState::Restore(DisplayDef& def, bool keepSize) {
    const SettingsStore& store = SettingsStore::Instance();
    if (!keepSize && store.HasKey(KEY_WIDTH) && store.HasKey(KEY_HEIGHT)) {
        const int width = store.GetInt(KEY_WIDTH);
        const int height = store.GetInt(KEY_HEIGHT);
        // Width and height stand or fall together: 20000x900 is refused whole.
        if (width >= def.MinWidth && height >= def.MinHeight && width <= MAX_SIDE &&
            height <= MAX_SIDE) {
            def.Width = width;
            def.Height = height;
        } else {
            Log::Warning("The stored window size " + std::to_string(width) + "x" +
                         std::to_string(height) + " is out of bounds; the default is used");
        }
    }
    if (store.HasKey(KEY_X) && store.HasKey(KEY_Y)) {
        const int x = store.GetInt(KEY_X);
        const int y = store.GetInt(KEY_Y);
        // Negative places are valid, as a monitor may lie left of or above the main one.
        if (x > -MAX_PLACE && x < MAX_PLACE && y > -MAX_PLACE && y < MAX_PLACE) {
            def.X = x;
            def.Y = y;
        }
    }
    def.Fullscreen = store.GetInt(KEY_FULLSCREEN, 0) != 0;
}

void WindowState::Save() {
    const WindowGeometry geometry = _display.Geometry();
    // _saved starts empty, so the first call always writes.
    if (_saved && *_saved == geometry) {
        return;
    }
    _saved = geometry;
    SettingsStore& store = SettingsStore::Instance();
    store.SetInt(KEY_X, geometry.X);
    store.SetInt(KEY_Y, geometry.Y);
    store.SetInt(KEY_WIDTH, geometry.Width);
    store.SetInt(KEY_HEIGHT, geometry.Height);
    store.SetInt(KEY_FULLSCREEN, geometry.Fullscreen ? 1 : 0);
}

void WindowState::OnInput() {
    if (_input.KeyPressed(KeyCode::F11)) {
        _display.SetFullscreen(!_display.IsFullscreen());
    }
    // Checked after the F11 switch, so a change the display reports at once is saved in the same
    // call.
    if (_display.TakeGeometryChanged()) {
        Save();
    }
}

}  // namespace eng

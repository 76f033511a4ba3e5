#pragma once

#include <functional>

namespace eng {

// The short "pop" vibration. The app shell may set a backend (for example rumble on a game
// controller); without one a pop is logged at info level ("Vibrate pop") and does nothing else.
class Vibration {
  public:
    using Backend = std::function<void()>;

    // Start-up hook of the vibration facility; popping works before it too.
    static void Init();
    static bool IsInitialized();
    static void Pop();
    // An empty backend restores the logged no-op.
    static void SetBackend(Backend backend);
    // Forgets the backend and the initialisation (tests).
    static void Reset();
};

}  // namespace eng

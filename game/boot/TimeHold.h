#pragma once

// The game's time scale: 1 while the app has focus and nothing holds the game, 0 otherwise (a
// panel over a running game holds it, so the field stays still until the panel closes).
class TimeHold {
  public:
    static void SetFocus(bool hasFocus);
    static void Hold();
    static void Release();
    static bool IsHeld() { return _holds > 0; }
    // Back to focus and no holds (tests, a new run).
    static void Reset();

  private:
    static void Apply();

    static inline bool _hasFocus = true;
    static inline int _holds = 0;
};

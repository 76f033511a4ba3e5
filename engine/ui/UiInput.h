#pragma once

namespace eng::ui {

// Phases of touch 0 as the platform glue and the automation driver report them.
enum class PointerPhase { Down, Move, Up };

// Keys the interface takes: the editing keys a focused input field understands; without one, the
// arrows walk the controls and Enter or Space presses the one in focus.
enum class UiKey { Backspace, Delete, Enter, Left, Right, Home, End, Up, Down, Space };

}  // namespace eng::ui

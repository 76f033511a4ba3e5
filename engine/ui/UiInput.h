#pragma once

namespace eng::ui {

// Phases of touch 0 as the platform glue and the automation driver report them.
enum class PointerPhase { Down, Move, Up };

// Editing keys a focused input field understands.
enum class UiKey { Backspace, Delete, Enter, Left, Right, Home, End };

}  // namespace eng::ui

#pragma once

// How far a start-up service has got.
enum class InitStatus : int { Wait = 0, Ready = 1, Fail = 2 };

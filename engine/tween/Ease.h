#pragma once

namespace eng {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
    OutBounce,
    OutElastic,
};

// Maps progress t in [0, 1] to eased progress; exactly 0 at 0 and exactly 1 at 1.
// The back easings overshoot by the constant 1.70158.
float Evaluate(Ease ease, float t);

}  // namespace eng

/*
 * Moves the clouds and fades the wash from one clamped animator value on each late update.
 */
#include "CloudCover.h"

#include <algorithm>

#include "render/Animator.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"

void CloudCover::LateUpdate() {
    if (Anim == nullptr) {
        return;
    }
    const float cover = std::clamp(Anim->GetValue("cover"), 0.0f, 1.0f);
    // Out-quad: the clouds rush in and settle.
    const float t = 1.0f - (1.0f - cover) * (1.0f - cover);
    for (const Cloud& cloud : Clouds) {
        cloud.Rect->SetAnchoredPosition(cloud.Open + (cloud.Closed - cloud.Open) * t);
    }
    if (Wash != nullptr) {
        // At cover 0.55 the clouds are about 80% home and the wash starts; 0.775 gives alpha 0.5.
        Wash->SetAlpha(std::clamp((cover - 0.55f) / 0.45f, 0.0f, 1.0f));
    }
}

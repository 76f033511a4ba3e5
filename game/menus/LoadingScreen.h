#pragma once

#include "shell/panels/BasePanel.h"

namespace eng::ui {
class Image;
}

// The loading panel shown once at start-up: fills its bar, then asks for the main menu. Its close
// lets the next page open under it at once and fades out only once that page has faded in, so
// nothing half-built shows in between.
class LoadingScreen : public BasePanel {
  public:
    // Seconds the bar takes to fill.
    float _duration = 3.0f;
    // The bar: an image whose fill amount goes from 0 to 1.
    eng::ui::Image* _filledImage = nullptr;

    eng::Task<void> Open() override;
    eng::Task<void> Close() override;

  private:
    eng::Task<void> FadeOutOverNextPage();
};

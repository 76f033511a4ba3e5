#pragma once

#include <cstdint>
#include <string_view>

#include "async/Task.h"
#include "core/Component.h"
#include "core/Object.h"

namespace eng {
class GameObject;
}

namespace VelmoraID {

class TechnicalWorkWindow;

// The module's own overlays on its root object: the loading indicator and the technical-work
// notice. Both come to the front when shown, above any open window.
class VelmoraIdentityCanvas : public eng::Component {
  public:
    struct Def {
        eng::GameObject* LoadingScreen = nullptr;
        TechnicalWorkWindow* TechnicalWorkScreen = nullptr;
    };

    explicit VelmoraIdentityCanvas(const Def& def);

    // No nesting count: one hide hides it.
    void ShowLoadingProcessManual();
    void HideLoadingProcessManual();
    bool IsLoadingShown() const;
    // Shows the indicator, waits for `task`, hides the indicator.
    eng::Task<void> ShowLoadingProcessAsync(eng::Task<void> task);

    void ShowTechnicalWork(std::string_view text);
    void HideTechnicalWork();
    TechnicalWorkWindow* TechnicalWorkScreen() const { return _technicalWorkScreen.Get(); }
    bool IsTechnicalWorkShown() const;

    void Awake() override;

  private:
    eng::Ref<eng::GameObject> _loadingScreen;
    eng::Ref<TechnicalWorkWindow> _technicalWorkScreen;
};

}  // namespace VelmoraID

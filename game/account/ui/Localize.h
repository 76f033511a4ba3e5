#pragma once

#include "account/ui/LocalizationKey.h"
#include "core/Component.h"

namespace VelmoraID {

// Keeps the text label on its own object in the current language: its key's text when created
// and after every language change.
class Localize : public eng::Component {
  public:
    explicit Localize(LocalizationKey key = LocalizationKey::none) : _localizeKey(key) {}

    LocalizationKey Key() const { return _localizeKey; }
    void UpdateText();

    void Awake() override;
    void OnDestroy() override;

  private:
    LocalizationKey _localizeKey;
};

}  // namespace VelmoraID

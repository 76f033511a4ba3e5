#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "account/ui/LanguageCode.h"
#include "core/Event.h"

namespace VelmoraID {

class ILocalizationAdapter;

// Every text the module shows, looked up by key through one adapter: the game's tables
// (AdapterTableLocalization) unless another was set. Main thread only.
class VelmoraLocalization {
  public:
    // Raised after the language changed; labels and account buttons re-read their texts.
    inline static eng::Event<> OnLanguageChanged;

    // Links the adapter's language changes to OnLanguageChanged. Once, at start-up.
    static void Initialize();
    static void UpdateLanguage();
    static std::string GetTranslation(std::string_view key);
    static LanguageCode CurrentLanguageCode();

    // Replaces the adapter (the built-in table, tests). Call before Initialize.
    static void SetAdapter(std::unique_ptr<ILocalizationAdapter> adapter);
    // No adapter and no listeners, as at process start (tests).
    static void Reset();

  private:
    static ILocalizationAdapter& Adapter();
};

}  // namespace VelmoraID

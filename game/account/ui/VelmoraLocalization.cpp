/*
 * Forwards text and language lookups to a single adapter kept in a function-local slot. Adapter()
 * fills an empty slot with the table-based adapter, so lookups work without SetAdapter and again
 * after Reset. Initialize hands UpdateLanguage to the adapter as its callback, which is how a
 * language change reaches the listeners.
 */
#include "account/ui/VelmoraLocalization.h"

#include "account/ui/AdapterTableLocalization.h"

namespace VelmoraID {
namespace {

std::unique_ptr<ILocalizationAdapter>& AdapterSlot() {
    static std::unique_ptr<ILocalizationAdapter> adapter;
    return adapter;
}

}  // namespace

ILocalizationAdapter& VelmoraLocalization::Adapter() {
    auto& adapter = AdapterSlot();
    // Also true after SetAdapter was given null, which brings the built-in adapter back on the
    // next use.
    if (!adapter) {
        adapter = std::make_unique<AdapterTableLocalization>();
    }
    return *adapter;
}

void VelmoraLocalization::Initialize() {
    Adapter().Initialize(&VelmoraLocalization::UpdateLanguage);
}

void VelmoraLocalization::UpdateLanguage() {
    if (OnLanguageChanged.HasSubscribers()) {
        OnLanguageChanged.Raise();
    }
}

std::string VelmoraLocalization::GetTranslation(std::string_view key) {
    return Adapter().GetTranslation(key);
}

LanguageCode VelmoraLocalization::CurrentLanguageCode() {
    return Adapter().CurrentLanguageCode();
}

void VelmoraLocalization::SetAdapter(std::unique_ptr<ILocalizationAdapter> adapter) {
    AdapterSlot() = std::move(adapter);
}

void VelmoraLocalization::Reset() {
    AdapterSlot().reset();
    OnLanguageChanged.Clear();
    AdapterTableLocalization::Reset();
}

}  // namespace VelmoraID

/*
 * Translates terms and keeps a text label in step with the language and the last input device.
 * Enabling the label writes its text; after that each frame compares both values with those last
 * noted and rewrites only on a difference. The static helpers also serve panels that set their own
 * texts.
 */
#include "shell/panels/LocalizedLabel.h"

#include "core/GameObject.h"
#include "input/InputEvents.h"
#include "services/ILocalization.h"
#include "services/Services.h"
#include "ui/Text.h"

std::string LocalizedLabel::Translate(std::string_view term) {
    return eng::Services::Localization().Translate(term);
}

// For "Best: {0}" and "42" the placeholder is found at 6, so "Best: " and "42" are appended and
// the search goes on from 9. The inserted text is never searched, so a "{0}" inside it stays. A
// pattern without a placeholder comes back unchanged.
std::string LocalizedLabel::Format(std::string_view pattern, std::string_view arg) {
    static constexpr std::string_view PLACEHOLDER = "{0}";
    std::string out;
    out.reserve(pattern.size() + arg.size());
    std::size_t from = 0;
    for (std::size_t at = pattern.find(PLACEHOLDER); at != std::string_view::npos;
         at = pattern.find(PLACEHOLDER, from)) {
        out.append(pattern.substr(from, at - from));
        out.append(arg);
        from = at + PLACEHOLDER.size();
    }
    out.append(pattern.substr(from));
    return out;
}

namespace {

// Without an input source the device counts as touch, which selects the plain term.
eng::InputDevice LastDevice() {
    const eng::InputEvents* input = eng::InputEvents::Current();
    return input != nullptr ? input->LastDevice() : eng::InputDevice::Touch;
}

}  // namespace

std::string_view LocalizedLabel::ForLastDevice(std::string_view term, std::string_view keysTerm,
                                               std::string_view padTerm) {
    switch (LastDevice()) {
        case eng::InputDevice::Keyboard:
            return keysTerm.empty() ? term : keysTerm;
        case eng::InputDevice::Pad:
            return padTerm.empty() ? term : padTerm;
        case eng::InputDevice::Touch:
            break;
    }
    return term;
}

eng::ui::Text* LocalizedLabel::Label() {
    if (_label == nullptr) {
        _label = GetComponent<eng::ui::Text>();
    }
    return _label;
}

void LocalizedLabel::Refresh() {
    // Noted before the early return, so a label with no text or term does not refresh again every
    // frame.
    _shownLanguage = eng::Services::Localization().CurrentLanguage();
    _shownDevice = static_cast<int>(LastDevice());
    eng::ui::Text* label = Label();
    if (label == nullptr || Term.empty()) {
        return;
    }
    label->SetText(Translate(ForLastDevice(Term, KeysTerm, PadTerm)));
}

void LocalizedLabel::OnEnable() {
    Refresh();
}

void LocalizedLabel::Update() {
    // With both device terms empty the text is the same for every device, so a device change alone
    // causes no refresh.
    const bool deviceMatters = !KeysTerm.empty() || !PadTerm.empty();
    if (eng::Services::Localization().CurrentLanguage() != _shownLanguage ||
        (deviceMatters && static_cast<int>(LastDevice()) != _shownDevice)) {
        Refresh();
    }
}

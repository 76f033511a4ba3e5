/*
 * Shows the stored settings and applies each change at once, both to the running service and to
 * the player's record. Open connects the listeners and loads the controls from the record; Close
 * disconnects them, tells the record that the settings are closed, and fades out. Language has two
 * paths: by tag, which applies a stored choice without saving, and by index, which the arrows use
 * and which does save.
 */
#include "menus/SettingsPanel.h"

#include "core/Object.h"
#include "persistence/SaveData.h"
#include "platform/Vibration.h"
#include "services/ILocalization.h"
#include "services/Services.h"
#include "shell/audio/AudioController.h"
#include "shell/panels/LocalizedLabel.h"
#include "tween/Tweens.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Slider.h"
#include "ui/Text.h"
#include "ui/UiTweens.h"
#include "persistence/PlayerRecord.h"

eng::Task<void> SettingsPanel::Open() {
    // A tap anywhere on the switch flips it (a tap on the side it already rests on included).
    _listeners.Connect(_on, [this] { SetVibroState(!_vibroEnabled); });
    _listeners.Connect(_off, [this] { SetVibroState(!_vibroEnabled); });
    _listeners.Connect(_close, [this] { Close().Forget(); });
    _listeners.Connect(_nextLanguage, [this] { NextLanguage(); });
    _listeners.Connect(_prevLanguage, [this] { PrevLanguage(); });
    if (const SaveData* record = PlayerRecord::Get()) {
        // Before the sliders are connected, so showing the values stores nothing.
        if (_musicVolume != nullptr) {
            _musicVolume->SetValue(record->MusicVolume);
        }
        if (_soundVolume != nullptr) {
            _soundVolume->SetValue(record->SoundVolume);
        }
        SetVibroState(record->IsVibro);
        SetLanguage(record->Language);
    }
    // Connected last, after the sliders have their stored values, so only later changes reach the
    // setters.
    _listeners.Connect(_musicVolume, [this](float volume) { SetMusic(volume); });
    _listeners.Connect(_soundVolume, [this](float volume) { SetSound(volume); });
    co_await BasePanel::Open();
}

eng::Task<void> SettingsPanel::Close() {
    // Open connects everything anew each time, so listeners left in place would pile up and one
    // tap on the switch would flip it twice.
    _listeners.DisconnectAll();
    PlayerRecord::SettingsClosed();
    co_await BasePanel::Close();
}

void SettingsPanel::SetMusic(float volume) {
    // Without an audio controller the volume is still stored.
    if (AudioController::instance != nullptr) {
        AudioController::instance->SetMusicVolume(volume);
    }
    PlayerRecord::SetMusicVolume(volume);
}

void SettingsPanel::SetSound(float volume) {
    if (AudioController::instance != nullptr) {
        AudioController::instance->SetSoundVolume(volume);
    }
    PlayerRecord::SetSoundVolume(volume);
}

void SettingsPanel::SetVibroState(bool state) {
    // An unchanged state stops here, so opening the panel with a matching record stores nothing,
    // does not vibrate and leaves the knob where it is.
    if (state == _vibroEnabled) {
        return;
    }
    _vibroEnabled = state;
    PlayerRecord::SetVibration(state);
    // Switching on gives a short buzz as a sample; switching off stays silent.
    if (state) {
        eng::Vibration::Pop();
    }
    if (_toggleTrack != nullptr) {
        _toggleTrack->SetSprite(state ? _trackOn : _trackOff);
    }
    // The two buttons also mark the knob's resting places: it slides to the anchored position of
    // the side that is now active.
    eng::ui::Button* rest = state ? _on : _off;
    if (_toggleImg == nullptr || rest == nullptr) {
        return;
    }
    if (auto* place = rest->GetComponent<eng::ui::RectTransform>()) {
        // Stops a slide still under way, so quick taps do not leave two tweens pulling the knob to
        // opposite sides.
        eng::uitweens::Kill(*_toggleImg);
        eng::TweenDef knob = eng::tweens::Def(KNOB_SECONDS);
        knob.Time = eng::TimeKind::Unscaled;  // it moves while the game's time is held
        eng::uitweens::AnchorPos(*_toggleImg, place->AnchoredPosition(), knob);
    }
}

void SettingsPanel::ShowLanguageName() {
    if (_languageText != nullptr) {
        // The key is built from the active language's code: "en" looks up "language_en".
        _languageText->SetText(LocalizedLabel::Translate(
            "language_" + eng::Services::Localization().CurrentLanguage()));
    }
}

void SettingsPanel::SetLanguage(const std::string& tag) {
    // A tag missing from the list leaves the index at 0, though the localization service still
    // receives the tag itself. The arrows then step from the first entry.
    int found = 0;
    for (const LanguageData& entry : dataList) {
        if (entry.tag == tag) {
            found = entry.id;
            break;
        }
    }
    eng::Services::Localization().SetCurrentLanguage(tag);
    // Must follow the language change, because the name is looked up from the service's current
    // language.
    ShowLanguageName();
    CurrentLanguageId = found;
}

void SettingsPanel::SetLanguage() {
    // The index is public state and is checked before use; out of range, nothing is applied or
    // saved.
    if (CurrentLanguageId < 0 || CurrentLanguageId >= static_cast<int>(dataList.size())) {
        return;
    }
    const std::string code = dataList[static_cast<std::size_t>(CurrentLanguageId)].tag;
    eng::Services::Localization().SetCurrentLanguage(code);
    PlayerRecord::SetLanguage(code);
    ShowLanguageName();
}

void SettingsPanel::NextLanguage() {
    if (dataList.empty()) {
        return;
    }
    // Wraps at the end: with three languages, index 2 goes to 0.
    CurrentLanguageId =
        CurrentLanguageId + 1 >= static_cast<int>(dataList.size()) ? 0 : CurrentLanguageId + 1;
    SetLanguage();
}

void SettingsPanel::PrevLanguage() {
    // An empty list has to stop here, since wrapping would otherwise set the index to -1.
    if (dataList.empty()) {
        return;
    }
    // Wraps at the start: with three languages, index 0 goes to 2.
    CurrentLanguageId =
        CurrentLanguageId - 1 < 0 ? static_cast<int>(dataList.size()) - 1 : CurrentLanguageId - 1;
    SetLanguage();
}

#pragma once

#include <string>
#include <vector>

#include "draw/Sprite.h"
#include "menus/LanguageData.h"
#include "shell/panels/BasePanel.h"
#include "shell/panels/PanelListeners.h"

namespace eng::ui {
class Button;
class Image;
class RectTransform;
class Slider;
class Text;
}  // namespace eng::ui

// Music and sound volume, vibration and language. Opened directly by the menu and the game
// panel; connects its controls on every open and drops them on every close.
class SettingsPanel : public BasePanel {
  public:
    static constexpr float KNOB_SECONDS = 0.5f;

    eng::ui::Button* _close = nullptr;
    eng::ui::Slider* _musicVolume = nullptr;
    eng::ui::Slider* _soundVolume = nullptr;
    eng::ui::Button* _nextLanguage = nullptr;
    eng::ui::Button* _prevLanguage = nullptr;
    eng::ui::Text* _languageText = nullptr;
    std::vector<LanguageData> dataList;
    int CurrentLanguageId = 0;
    // The vibration switch: its knob and the two buttons whose places are the knob's resting
    // places (siblings of the knob, with the same anchors).
    eng::ui::RectTransform* _toggleImg = nullptr;
    eng::ui::Button* _on = nullptr;
    eng::ui::Button* _off = nullptr;
    // The switch's track and its two looks; optional.
    eng::ui::Image* _toggleTrack = nullptr;
    eng::Sprite _trackOn;
    eng::Sprite _trackOff;

    // Shows the record's volumes, vibration and language, then connects the controls and
    // fades in.
    eng::Task<void> Open() override;
    // Drops every control's listeners, saves the record with the cloud, fades out.
    eng::Task<void> Close() override;
    // Volume 0..1: applied at once and written to the device on every change.
    void SetSound(float volume);
    void SetMusic(float volume);
    // The same state again does nothing (no save, no vibration).
    void SetVibroState(bool state);
    bool VibroEnabled() const { return _vibroEnabled; }
    void NextLanguage();
    void PrevLanguage();
    // Applies the entry at CurrentLanguageId and stores it in the record.
    void SetLanguage();
    // Shows a stored language without storing it; a tag no entry carries still goes to the
    // localization tables and leaves the index at 0.
    void SetLanguage(const std::string& tag);

  private:
    void ShowLanguageName();

    bool _vibroEnabled = true;
    PanelListeners _listeners;
};

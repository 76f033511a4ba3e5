/*
 * Connects a button's click to the tap sound in Start and disconnects it on destruction.
 */
#include "shell/audio/ButtonSound.h"

#include "shell/audio/AudioController.h"
#include "ui/Button.h"

void ButtonSound::Start() {
    if (soundButton == nullptr) {
        soundButton = GetComponent<eng::ui::Button>();
    }
    if (soundButton != nullptr) {
        soundButton->OnClick.Subscribe(this, &ButtonSound::PlayClick);
        // Remembers the button actually subscribed to, so OnDestroy unsubscribes from that one
        // even if `soundButton` changes.
        _connected = soundButton;
    }
}

void ButtonSound::PlayClick() {
    AudioController::Play(SoundType::Tap, 0.0f);
}

void ButtonSound::OnDestroy() {
    if (eng::ui::Button* button = _connected.Get()) {
        button->OnClick.Unsubscribe(this, &ButtonSound::PlayClick);
    }
}

/*
 * Carries a finished game's score and picture to the end screen and on to the player's next step.
 * The score has to be set before the saved record takes it, because the new-best flag compares the
 * two, and before the screen opens, because opening shows that flag. Opening connects the buttons;
 * closing drops them together with the picture. Work that waits holds a reference that turns null
 * once the panel is gone, and picture work also carries a serial that a newer picture or a close
 * makes stale.
 */
#include "shell/panels/EndGame.h"

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "async/Async.h"
#include "common/AdvertisementEvents.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Object.h"
#include "core/Transform.h"
#include "persistence/PlayerRecord.h"
#include "persistence/SaveData.h"
#include "platform/IShareSheet.h"
#include "render/Texture.h"
#include "services/ILocalization.h"
#include "services/Services.h"
#include "shell/audio/AudioController.h"
#include "shell/panels/LocalizedLabel.h"
#include "shell/panels/RateUsScreen.h"
#include "shell/panels/UIStateMachine.h"
#include "tween/Tweens.h"
#include "ui/RatioFitter.h"
#include "ui/RawImage.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace {
constexpr int RATE_US_EVERY = 5;
}

void EndGame::SetScore(int score) {
    _scoreData = score;
    // Called as the game ends, before the records take the score.
    const SaveData* record = PlayerRecord::Get();
    // Strictly greater, so equalling the best is no new best: with a record of 120, a score of 121
    // sets the flag and 120 does not. A score of 0 or a missing record leaves it false.
    _isNewBest = score > 0 && record != nullptr && score > record->Record;
    if (_score != nullptr) {
        _score->SetText(std::to_string(score));
    }
    // Clears the previous game's refusal and hides its note before an answer for this score can
    // come.
    _refused = false;
    ShowRefused();
    // The panel subscribes once per provider: comparing with the remembered one keeps a second
    // game from adding a second subscription, while a replaced provider gets its own.
    if (eng::Services::HasGameServices() && &eng::Services::GameServices() != _refusals) {
        _refusals = &eng::Services::GameServices();
        _refusals->OnScoreRefused.Subscribe(this, &EndGame::OnScoreRefused);
    }
}

void EndGame::OnDestroy() {
    // Only the provider still installed: one replaced since went with its subscribers.
    if (_refusals != nullptr && eng::Services::HasGameServices() &&
        &eng::Services::GameServices() == _refusals) {
        _refusals->OnScoreRefused.Unsubscribe(this, &EndGame::OnScoreRefused);
    }
    _refusals = nullptr;
    BasePanel::OnDestroy();
}

void EndGame::OnScoreRefused(const eng::IGameServices::ScoreRefusal& refusal) {
    // A refusal of an earlier game's score, answered late, is not this game's.
    if (refusal.Score != _scoreData) {
        return;
    }
    _refused = true;
    ShowRefused();
}

void EndGame::ShowRefused() {
    if (_refusedNote == nullptr) {
        return;
    }
    if (_refused) {
        _refusedNote->SetText(LocalizedLabel::Format(
            LocalizedLabel::Translate("rating_not_accepted"), std::to_string(_scoreData)));
    }
    _refusedNote->GetGameObject().SetActive(_refused);
}

void EndGame::SetImage(std::shared_ptr<eng::Texture> texture) {
    // The fitter may still hold the previous picture's ratio, so it stays off until FitImage has
    // set the new one.
    if (_aspectRatioFitter != nullptr) {
        _aspectRatioFitter->SetEnabled(false);
    }
    _imageData = std::move(texture);
    if (_image != nullptr) {
        if (_imageData) {
            _image->SetTexture(_imageData->AsSprite());
        } else {
            _image->ClearTexture();
        }
    }
    // The serial rises for a null picture too, which stops a FitImage still waiting for the
    // previous one.
    FitImage(++_imageSerial).Forget();
}

// Works in two steps, a frame apart: first the view takes the picture's pixel size, then the
// fitter gets its ratio and is switched on. An 800 by 600 picture sets a size of 800 by 600 and a
// ratio of about 1.33.
eng::Task<void> EndGame::FitImage(std::uint64_t serial) {
    eng::Ref<EndGame> self(this);
    co_await eng::async::NextFrame();
    // A newer picture owns the view from its own SetImage on.
    if (!self || serial != _imageSerial || !_imageData || _image == nullptr) {
        co_return;
    }
    auto* rect = _image->GetComponent<eng::ui::RectTransform>();
    if (rect != nullptr) {
        rect->SetSizeDelta(
            {static_cast<float>(_imageData->Width()), static_cast<float>(_imageData->Height())});
    }
    co_await eng::async::NextFrame();
    // Everything is checked again because the panel may have closed or taken another picture
    // during the wait. The height test keeps the division below from dividing by zero.
    if (!self || serial != _imageSerial || !_imageData || _aspectRatioFitter == nullptr ||
        _imageData->Height() <= 0) {
        co_return;
    }
    _aspectRatioFitter->AspectRatio =
        static_cast<float>(_imageData->Width()) / static_cast<float>(_imageData->Height());
    _aspectRatioFitter->SetEnabled(true);
}

eng::Task<void> EndGame::Open() {
    eng::Ref<EndGame> self(this);
    if (AdvertisementEvents::OnSetScreenState.HasSubscribers()) {
        AdvertisementEvents::OnSetScreenState.Raise(true);
    }
    if (!IsOpen) {
        bool russian = eng::Services::Localization().CurrentLanguage() == "ru";
        if (_ruImage != nullptr) {
            _ruImage->SetActive(russian);
        }
        if (_enImage != nullptr) {
            _enImage->SetActive(!russian);
        }
        if (const SaveData* record = PlayerRecord::Get(); _record != nullptr && record != nullptr) {
            _record->SetText(LocalizedLabel::Format(LocalizedLabel::Translate("best_score"),
                                                    std::to_string(record->Record)));
        }
        AudioController::Play(SoundType::Lose, 0.0f);
        if (_shareNote != nullptr) {
            _shareNote->SetText("");
        }
        if (_newBest != nullptr) {
            _newBest->SetActive(_isNewBest);
        }
        _listeners.Connect(_share, [this] { ShareRecord(); });
        _listeners.Connect(_raiting, [this] { OpenRating(); });
        _listeners.Connect(_ourGames, [this] { OpenOurGames(); });
        _listeners.Connect(_retry, [this] { Retry(); });
        _listeners.Connect(_playAgain, [this] { PlayAgain(); });
        if (_watchReplay != nullptr) {
            _listeners.Connect(_watchReplay, [] {
                if (WatchReplay) {
                    WatchReplay();
                }
            });
        }
        co_await BasePanel::Open();
        if (!self || !IsOpen) {
            co_return;  // closed during its fade-in
        }
        // The badge is visible from the start of the fade; its jump and sound wait until the fade
        // is over.
        if (_isNewBest && _newBest != nullptr) {
            CelebrateNewBest();
        }
    }
    // The record is fetched again here rather than held across the fade. A FailCount of 10 leaves
    // remainder 0 and brings up the prompt, 11 to 14 do not.
    const SaveData* record = PlayerRecord::Get();
    if (record != nullptr && rateUsScreen != nullptr && record->FailCount % RATE_US_EVERY == 0 &&
        !record->IsRated) {
        co_await rateUsScreen->Open();
    }
}

eng::Task<void> EndGame::Close() {
    // The menu button works during the fade-in too: closing then must not be skipped.
    if (!IsOpen && !IsOpening()) {
        co_return;
    }
    eng::Ref<EndGame> self(this);
    _ratingOpened = false;
    _listeners.DisconnectAll();
    if (_image != nullptr) {
        _image->ClearTexture();
    }
    _imageData.reset();
    // Makes a FitImage that is still waiting for its frame stop when it resumes.
    ++_imageSerial;
    co_await BasePanel::Close();
}

void EndGame::ShareRecord() {
    if (!_imageData) {
        eng::Log::Warning("Share skipped: no picture of the game");
        return;
    }
    std::vector<std::uint8_t> jpg = _imageData->EncodeToJpg();
    if (jpg.empty()) {
        eng::Log::Warning("Share skipped: the picture could not be encoded");
        return;
    }
    // The share sheet may answer after this panel is gone. The result is logged either way, but
    // the note is written only if the panel still exists.
    eng::Ref<EndGame> self(this);
    eng::IShareSheet::Current().ShareImage(std::move(jpg), [self](const eng::ShareResult& result) {
        eng::Log::Info(std::string("Share Sheet was closed. Result code: ") +
                       eng::ShareResultCodeName(result.Code));
        if (EndGame* panel = self.Get()) {
            panel->ShowShareResult(result);
        }
    });
}

// A share without a path, or a result that is neither shared nor failed, clears the note so that
// no earlier message stays up.
void EndGame::ShowShareResult(const eng::ShareResult& result) {
    if (_shareNote == nullptr) {
        return;
    }
    if (result.Code == eng::ShareResultCode::Shared && !result.Path.empty()) {
        _shareNote->SetText(LocalizedLabel::Format(LocalizedLabel::Translate("share_saved"),
                                                   ShortPath(result.Path)));
    } else if (result.Code == eng::ShareResultCode::Failed) {
        _shareNote->SetText(LocalizedLabel::Translate("share_failed"));
    } else {
        _shareNote->SetText("");
    }
}

// With HOME as "/home/ann", "/home/ann/pics/a.jpg" becomes "~/pics/a.jpg". The slash added to the
// prefix keeps "/home/anna/a.jpg" unchanged. An unset HOME gives an empty prefix and an empty one
// gives just "/"; both return the path as it is.
std::string EndGame::ShortPath(const std::string& path) {
    const char* home = std::getenv("HOME");
    const std::string prefix = home != nullptr ? std::string(home) + "/" : std::string();
    if (!prefix.empty() && prefix.size() > 1 && path.rfind(prefix, 0) == 0) {
        return "~/" + path.substr(prefix.size());
    }
    return path;
}

// The caller must have checked _newBest for null. The badge starts at a fifth of its size and
// grows to full in 0.45 s; OutBack overshoots a little before settling.
void EndGame::CelebrateNewBest() {
    AudioController::Play(SoundType::Up2, 0.0f);
    eng::Transform& t = _newBest->GetTransform();
    t.SetLocalScale({0.2f, 0.2f, 1.0f});
    eng::tweens::Scale(t, 1.0f, eng::tweens::Def(0.45f, eng::Ease::OutBack));
}

void EndGame::OpenRating() {
    // Remembered because the leaderboards open as an additional panel and this screen stays up
    // beneath them; Retry and PlayAgain then have to close it themselves.
    _ratingOpened = true;
    if (UIStateMachine::OnOpenPanel.HasSubscribers()) {
        UIStateMachine::OnOpenPanel.Raise(UIState::Raiting, true);
    }
}

void EndGame::OpenOurGames() {
    if (_screen != nullptr) {
        _screen->Open().Forget();
    }
}

void EndGame::Retry() {
    // The switcher closes only the panel opened last; after the leaderboards were opened over
    // this screen that is them, and this screen would stay up over the menu.
    if (_ratingOpened) {
        Close().Forget();
    }
    if (UIStateMachine::OnOpenPanel.HasSubscribers()) {
        // The false asks the switcher to close its current panel before opening the menu, which is
        // this screen if nothing was opened over it.
        UIStateMachine::OnOpenPanel.Raise(UIState::Menu, false);
    }
}

void EndGame::PlayAgain() {
    // Tested before the listeners are dropped, so without a start function the screen keeps its
    // working buttons.
    if (!_startNewGame) {
        return;
    }
    // One press starts one game.
    _listeners.DisconnectAll();
    // As for the menu: the leaderboards opened over this screen would be the panel switched away.
    if (_ratingOpened) {
        Close().Forget();
    }
    _startNewGame();
}

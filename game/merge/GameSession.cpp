/*
 * Starts, pauses, restarts and ends the endless game while keeping the stored field in step with
 * the glass. StartSession reopens a game still held, otherwise it opens an empty field and
 * restores the saved spheres or begins with a new one. Ending clears the store, then waits for
 * panels to close and for a screen capture before the end panel is requested. The OFFER_OPEN_KEY
 * setting carries an open second chance over to a later start.
 */
#include "merge/GameSession.h"

#include <memory>
#include <vector>

#include "async/Async.h"
#include "common/AdvertisementEvents.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/SettingsStore.h"
#include "core/Saturating.h"
#include "persistence/PlayerRecord.h"
#include "merge/PoolHolder.h"
#include "merge/ScoreListner.h"
#include "merge/SessionsControl.h"
#include "merge/SphereView.h"
#include "merge/UiHider.h"
#include "persistence/LocalSave.h"
#include "render/RenderSystem.h"
#include "render/Texture.h"
#include "shell/panels/BasePanel.h"
#include "shell/panels/EndGame.h"
#include "shell/panels/UIStateMachine.h"
#include "shell/tutorial/TutorBrain.h"

namespace {

void ShowGameScreen() {
    if (AdvertisementEvents::OnSetScreenState.HasSubscribers()) {
        AdvertisementEvents::OnSetScreenState.Raise(false);
    }
}

// The field and the offer flag are cleared together, so a later start finds neither spheres to
// restore nor an offer to repeat.
void ClearSavedField() {
    LocalSave::SaveSpheresState(std::vector<const ISavedSphere*>{}, 0);
    eng::SettingsStore::Instance().DeleteKey(BaseSession::OFFER_OPEN_KEY);
}

constexpr int OFFER_AGAIN_MS = 600;

}  // namespace

void GameSession::StartSession() {
    ShowGameScreen();
    if (_torbrain != nullptr) {
        _torbrain->DefaultTutor();
    }
    // Back from the menu: the glass was only hidden, and the stored field is older than it
    // (merges since the last drop, the waiting sphere already drawn).
    if (HoldsGame()) {
        ReopenField();
        return;
    }
    OpenEmptyField("Session");
    auto saved = LocalSave::LoadSpheresState();
    eng::SettingsStore& store = eng::SettingsStore::Instance();
    // An offer belongs to a stored field; with no spheres to restore, a leftover flag is dropped
    // before play begins.
    if (!saved || saved->empty()) {
        store.DeleteKey(OFFER_OPEN_KEY);
        SetNext();
        return;
    }
    if (_scoresHolder != nullptr) {
        _scoresHolder->SetCurrentScore();
    }
    RestoreSpheres(*saved);
    if (store.GetInt(OFFER_OPEN_KEY) == 1) {
        OfferAgain().Forget();
    }
}

eng::Task<void> GameSession::OfferAgain() {
    eng::Ref<GameSession> self(this);
    co_await eng::async::Delay(OFFER_AGAIN_MS, eng::TimeKind::Scaled);
    // The session may be destroyed during the delay, so self is tested before members are touched.
    // The offer also lapses if the game has ended, is in its wait state, is hidden, or the flag is
    // no longer 1.
    if (!self || IsEnded || IsWaitState || !GetGameObject().ActiveInHierarchy() ||
        eng::SettingsStore::Instance().GetInt(OFFER_OPEN_KEY) != 1) {
        co_return;
    }
    eng::Log::Info("The second chance is offered again");
    if (SessionsControl::OnGameOver.HasSubscribers()) {
        SessionsControl::OnGameOver.Raise(GameType::Default);
    }
}

void GameSession::Restart() {
    ShowGameScreen();
    ClearSavedField();
    IsEnded = false;
    // The held game is released before StartSession, whose HoldsGame check would otherwise reopen
    // the old glass. With the store cleared above, that call then begins afresh.
    ReleaseGame();
    eng::SettingsStore::Instance().SetInt("Session", 0);
    if (pool != nullptr) {
        pool->ReturnAll();
    }
    StartSession();
}

void GameSession::EndSession() {
    // The caller does not wait: this returns while panels, capture and end screen are still
    // pending.
    EndGameSession().Forget();
}

void GameSession::Pause(bool pause) {
    if (!pause) {
        // Leaving for the menu: what is stored is the glass as it is now, so a quit from the
        // menu keeps what the player left.
        ForceSaveRuntimeSpheres();
    }
    GetGameObject().SetActive(pause);
}

eng::Task<void> GameSession::EndGameSession() {
    eng::Ref<GameSession> self(this);
    eng::FlowLog::Error("End Game default");
    ClearSavedField();
    if (IsEnded) {
        co_return;
    }
    // Set before the first wait, so a second call arriving while panels close or the capture is
    // pending stops at the check above.
    IsEnded = true;
    PlayerRecord::LostEndlessGame();
    if (pool != nullptr) {
        for (SphereView* view : pool->GetAllActiveObjects()) {
            view->_isFinished = true;
            view->SetLoseSprite();
        }
    }
    // Panels close one after another, each awaited, so the picture is not asked for while one is
    // still closing. The session may vanish during a wait, hence the test of self after it.
    for (std::size_t i = 0; i < _panels.size(); ++i) {
        eng::Ref<BasePanel> panel(_panels[i]);
        if (panel && (panel->IsOpen || panel->IsOpening())) {
            co_await panel->Close();
            if (!self) {
                co_return;
            }
        }
    }
    if (_uiHider != nullptr) {
        _uiHider->SetObjsState(false);
    }
    std::unique_ptr<eng::Texture> picture;
    if (eng::RenderSystem* render = eng::RenderSystem::Current()) {
        // Asked before this frame is drawn: the picture is this frame, without the hidden
        // interface.
        picture = co_await render->CaptureScreenAsync();
    } else {
        // Without a renderer there is no picture, but the end screen still opens, with a null
        // image.
        co_await eng::async::EndOfFrame();
    }
    if (!self) {
        co_return;
    }
    if (!picture) {
        eng::Log::Warning("No picture of the final glass");
    }
    if (_endGame != nullptr) {
        _endGame->SetImage(std::shared_ptr<eng::Texture>(std::move(picture)));
    }
    // The field is hidden only after the capture, so it is still there to be pictured; the
    // interface returns last, once the end panel has been requested.
    GetGameObject().SetActive(false);
    if (UIStateMachine::OnOpenPanel.HasSubscribers()) {
        UIStateMachine::OnOpenPanel.Raise(UIState::End, false);
    }
    if (_uiHider != nullptr) {
        _uiHider->SetObjsState(true);
    }
}

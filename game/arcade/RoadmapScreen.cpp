/*
 * Builds the level map around the player's current level, moves the mascot along it and leads on
 * to a level or back to the menu. Open rebuilds the pages, and GenerateRoadmap fills _dots in
 * level order, which Open and OpenLevel index by the level's place within a page. Play goes
 * through OpenLevel, and both it and Return cover the screen before switching panels and end in
 * Close. The tasks can outlive the screen, so they hold a checked reference and test it after
 * waiting, before using members again.
 */
#include "arcade/RoadmapScreen.h"

#include <string>

#include "arcade/GameArcade.h"
#include "arcade/RoadmapElement.h"
#include "arcade/RoadmapLevelBtn.h"
#include "arcade/RoadmapProp.h"
#include "async/Async.h"
#include "common/AdvertisementEvents.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Resources.h"
#include "core/Transform.h"
#include "persistence/PlayerRecord.h"
#include "merge/SessionsControl.h"
#include "persistence/SaveData.h"
#include "render/Animator.h"
#include "blockers/CloudBlocker.h"
#include "shell/panels/LocalizedLabel.h"
#include "shell/panels/UIStateMachine.h"
#include "tween/Tweens.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/RectTransform.h"
#include "ui/ScrollView.h"
#include "ui/Text.h"

namespace {

void SetScreenState(bool isNotGameScreen) {
    if (AdvertisementEvents::OnSetScreenState.HasSubscribers()) {
        AdvertisementEvents::OnSetScreenState.Raise(isNotGameScreen);
    }
}

RoadmapElement* ElementOf(eng::GameObject* page) {
    return page != nullptr ? page->GetComponent<RoadmapElement>() : nullptr;
}

}  // namespace

int RoadmapScreen::CurrentLevel() {
    const SaveData* record = PlayerRecord::Get();
    return record != nullptr ? record->CurrentLevel : 0;
}

// The count is cached after one probe. A result below 1 is returned as 1, because callers divide
// by it.
int RoadmapScreen::DotsPerPage() {
    if (_dotsPerPage < 0 && !_elementPfbs.empty()) {
        // Look at the first template once.
        eng::GameObject* probe = eng::Resources::Instantiate(_elementPfbs.front(), nullptr);
        RoadmapElement* element = ElementOf(probe);
        _dotsPerPage = element != nullptr ? static_cast<int>(element->_btns.size()) : 0;
        if (probe != nullptr) {
            eng::GameObject::DestroyImmediate(probe);
        }
    }
    return _dotsPerPage > 0 ? _dotsPerPage : 1;
}

eng::GameObject* RoadmapScreen::AddPage(const std::string& prefab) {
    if (_parent == nullptr) {
        return nullptr;
    }
    eng::GameObject* page = eng::Resources::Instantiate(prefab, &_parent->GetGameObject());
    if (page == nullptr) {
        eng::Log::Error("No roadmap page " + prefab);
        return nullptr;
    }
    // Stacked upward from the bottom of the content: each new page sits on the earlier ones.
    if (auto* rect = page->GetComponent<eng::ui::RectTransform>()) {
        // Anchor and pivot are both at the bottom centre, so y is the height of the page's lower
        // edge. After pages of 300 and 900, the next one starts at 1200.
        rect->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
        rect->SetPivot({0.5f, 0.0f});
        rect->SetAnchoredPosition({0.0f, _stackHeight});
        _stackHeight += rect->SizeDelta().y;
    }
    _elements.emplace_back(page);
    return page;
}

// Earlier pages are not removed here, so Open destroys them first. The tail is added before the
// rest because the stack grows upward from 0.
void RoadmapScreen::GenerateRoadmap() {
    _stackHeight = 0.0f;
    AddPage(_tail);
    const int n = static_cast<int>(_elementPfbs.size());
    const int b = DotsPerPage();
    const int level = CurrentLevel();
    _dots.clear();
    if (n == 0) {
        return;
    }
    // With 3 templates of 10 dots and level 47, 47 % 30 = 17 picks template 1, and the first dot
    // stands for level 40.
    CurrentRoadmapID = (level % (n * b)) / b;
    const int firstLevel = (level / b) * b;
    int c = 0;
    for (int page = 0; page < _roadmapElementCount; ++page) {
        RoadmapElement* element =
            ElementOf(AddPage(_elementPfbs[static_cast<std::size_t>(CurrentRoadmapID)]));
        if (element != nullptr) {
            if (page == 0) {
                _catStartPoint = element->_startPoint;
            }
            for (RoadmapProp* prop : element->_props) {
                if (prop != nullptr) {
                    // Props do nothing in FixedUpdate until they have this target.
                    prop->_targetPose = _targetPoint;
                }
            }
            for (RoadmapLevelBtn* dot : element->_btns) {
                if (dot == nullptr) {
                    continue;
                }
                // c runs on across pages, so every fifth dot counted from the bottom page is a
                // boss: c = 4, 9, 14 and so on.
                dot->Configure(firstLevel + c, (c + 1) % 5 == 0 && c != 0);
                _dots.push_back(dot);
                ++c;
            }
        }
        if (page == 0) {
            // CurrentRoadmapID moves on with each page, so the bottom page's template is kept
            // apart.
            FirstRoadmapId = CurrentRoadmapID;
        }
        CurrentRoadmapID = (CurrentRoadmapID + 1) % n;
    }
    if (eng::ui::RectTransform* content =
            _scrollRect != nullptr ? _scrollRect->Content() : nullptr) {
        // The content must be as tall as the stack for the scroll range to cover every page.
        content->SetSizeDelta({content->SizeDelta().x, _stackHeight});
    }
}

void RoadmapScreen::PlaceMascot(eng::ui::RectTransform& under) {
    if (_catTransform == nullptr) {
        return;
    }
    // The mascot lives on its own layer above the pages and scrolls with them; it stands where
    // the point it is put under is.
    eng::Transform& cat = _catTransform->GetTransform();
    // A jump still running would pull the mascot away again. Layouts are then refreshed so that
    // the point's world position is up to date.
    eng::tweens::Kill(cat);
    eng::ui::Canvas::RefreshAllLayouts();
    cat.SetPosition(under.GetTransform().Position());
}

eng::Task<void> RoadmapScreen::JumpTo(RoadmapLevelBtn& dot) {
    if (_catTransform == nullptr) {
        co_return;
    }
    eng::Transform& cat = _catTransform->GetTransform();
    eng::tweens::Kill(cat);
    eng::ui::Canvas::RefreshAllLayouts();
    if (_catAnimator != nullptr) {
        _catAnimator->SetTrigger("Jump");
    }
    // In the layer's own space, so the jump lands on the dot while the path scrolls.
    const eng::Vector3 from = cat.LocalPosition();
    // The mascot is put on the dot only to read that spot in local coordinates, then put back
    // before the jump starts.
    cat.SetPosition(dot.GetTransform().Position());
    const eng::Vector3 to = cat.LocalPosition();
    cat.SetLocalPosition(from);
    _catDot = &dot;
    eng::Ref<eng::GameObject> mascot(&_catTransform->GetGameObject());
    // The checked reference lets the tween go on harmlessly if the mascot is destroyed.
    auto arc = [mascot, from, to](float t) {
        if (eng::GameObject* object = mascot.Get()) {
            eng::Vector3 at = from + (to - from) * t;
            // 4t(1 - t) is 0 at both ends and 1 halfway, so the arc adds 75 at t = 0.25 and peaks
            // at 100.
            at.y += JUMP_ARC * 4.0f * t * (1.0f - t);
            object->GetTransform().SetLocalPosition(at);
        }
    };
    // Made before the await: a temporary holding a checked pointer must not live across it.
    const eng::Tween jump = eng::tweens::Value(
        0.0f, 1.0f, arc, eng::tweens::Def(static_cast<float>(JUMP_MS) / 1000.0f, eng::Ease::Linear),
        &cat);
    co_await jump;
}

eng::Task<void> RoadmapScreen::Open() {
    eng::Ref<RoadmapScreen> self(this);
    SetScreenState(true);
    // Opening again must not leave a button connected twice.
    _listeners.DisconnectAll();
    _listeners.Connect(_return, [this] { Return().Forget(); });
    _listeners.Connect(_playNextLvl, [this] { Play(); });
    // Points into the pages destroyed below, so it is dropped first.
    _catDot = nullptr;
    for (const eng::Ref<eng::GameObject>& element : _elements) {
        if (eng::GameObject* object = element.Get()) {
            eng::GameObject::DestroyImmediate(object);
        }
    }
    _elements.clear();
    GenerateRoadmap();
    const int level = CurrentLevel();
    if (_currentLvlText != nullptr) {
        _currentLvlText->SetText(std::to_string(level) + " " + LocalizedLabel::Translate("lvl"));
    }
    // The panel's fade starts now: the path must be laid out on screen before the mascot can
    // find its dots.
    eng::Task<void> opening = BasePanel::Open();
    eng::ui::Canvas::RefreshAllLayouts();
    if (_catStartPoint != nullptr) {
        PlaceMascot(*_catStartPoint);
    }
    const int b = DotsPerPage();
    // The number of levels before the current one on the bottom page. For level 47 with 10 dots it
    // is 7: the mascot is placed on dot 5 and jumps to dot 6, which is level 46. At 1 it jumps
    // from the start point to dot 0, and at 0 it stays at the start point.
    const int s = level % b;
    if (s > 0 && s - 1 < static_cast<int>(_dots.size())) {
        if (s > 1) {
            if (auto* rect = _dots[static_cast<std::size_t>(s - 2)]
                                 ->GetGameObject()
                                 .GetComponent<eng::ui::RectTransform>()) {
                PlaceMascot(*rect);
            }
        }
        eng::ui::Canvas::RefreshAllLayouts();
        // Not awaited, so the jump plays while the screen opens and scrolls.
        JumpTo(*_dots[static_cast<std::size_t>(s - 1)]).Forget();
    }
    TobikStartPose = s;
    co_await eng::async::Delay(100, eng::TimeKind::Scaled);
    if (!self) {
        co_return;
    }
    co_await eng::async::NextFrame();
    if (!self) {
        co_return;
    }
    if (_scrollRect != nullptr) {
        // The scroll starts at position 1 and runs toward 0 until ScrollStopper ends it.
        _scrollRect->SetVerticalNormalizedPosition(1.0f);
        _scrollRect->DecelerationRate = OPENING_DECELERATION;
        _scrollRect->SetVelocity({0.0f, OPENING_SPEED});
        // Guards against a second subscription if the screen opens again before the scroll was
        // stopped.
        if (!_scrollListening) {
            _scrollListener =
                _scrollRect->OnValueChanged.Subscribe([this](eng::Vector2 p) { ScrollStopper(p); });
            _scrollListening = true;
        }
    }
    co_await opening;
    if (!self) {
        co_return;
    }
    if (_scrollRect != nullptr) {
        // Restored here as well, in case the scroll has not reached its stopping point.
        _scrollRect->DecelerationRate = RESTING_DECELERATION;
    }
}

void RoadmapScreen::StopScroll() {
    if (_scrollRect == nullptr) {
        return;
    }
    _scrollRect->DecelerationRate = RESTING_DECELERATION;
    _scrollRect->StopMovement();
    // Once the opening scroll is over the listener must go, or it would also halt the player's own
    // scrolling.
    if (_scrollListening) {
        _scrollRect->OnValueChanged.Unsubscribe(_scrollListener);
        _scrollListening = false;
    }
}

void RoadmapScreen::ScrollStopper(eng::Vector2 position) {
    // With 7 levels done on the bottom page and 5 pages of 10 dots, the threshold is 7 / 50 =
    // 0.14. At a threshold of 0 only the second test below can stop the scroll at exactly 0.
    const float threshold = static_cast<float>(TobikStartPose) /
                            static_cast<float>(_roadmapElementCount * DotsPerPage());
    if (position.y < threshold || position.y <= 0.0f) {
        StopScroll();
    }
}

void RoadmapScreen::Play() {
    // One press starts one level.
    _listeners.DisconnectAll();
    // Return stays usable while the mascot jumps; only play is switched off.
    _listeners.Connect(_return, [this] { Return().Forget(); });
    const int level = CurrentLevel();
    OpenLevel(level, GameArcade::IsBossLevel(level)).Forget();
}

eng::Task<void> RoadmapScreen::OpenLevel(int level, bool boss) {
    eng::Ref<RoadmapScreen> self(this);
    const int b = DotsPerPage();
    // This is the dot of the current level itself, one past the dot where Open leaves the mascot.
    // The jump is awaited, so it ends before the cover appears.
    const int index = CurrentLevel() % b;
    if (index < static_cast<int>(_dots.size())) {
        co_await JumpTo(*_dots[static_cast<std::size_t>(index)]);
        if (!self) {
            co_return;
        }
    }
    if (_gameArcade != nullptr) {
        // The level is set before the events below announce the session and open the game panel.
        _gameArcade->SetLevel(level, boss);
    }
    if (_bloker != nullptr) {
        co_await _bloker->Show();
    }
    if (!self) {
        co_return;
    }
    SetScreenState(false);
    if (SessionsControl::OnStartSession.HasSubscribers()) {
        SessionsControl::OnStartSession.Raise(GameType::Arcade);
    }
    if (UIStateMachine::OnOpenPanel.HasSubscribers()) {
        UIStateMachine::OnOpenPanel.Raise(UIState::Game, false);
    }
    if (_mainMenu != nullptr) {
        // Not awaited, so the menu and this screen close together.
        _mainMenu->Close().Forget();
    }
    co_await Close();
}

eng::Task<void> RoadmapScreen::Return() {
    eng::Ref<RoadmapScreen> self(this);
    // Disconnected before the wait, so a second press cannot start another exit or a level.
    _listeners.DisconnectAll();
    if (_bloker != nullptr) {
        co_await _bloker->Show();
    }
    if (!self) {
        co_return;
    }
    if (UIStateMachine::OnOpenPanel.HasSubscribers()) {
        UIStateMachine::OnOpenPanel.Raise(UIState::Menu, false);
    }
    co_await Close();
}

eng::Task<void> RoadmapScreen::Close() {
    // Also covers callers that close the screen without going through Play or Return.
    _listeners.DisconnectAll();
    StopScroll();
    co_await BasePanel::Close();
}

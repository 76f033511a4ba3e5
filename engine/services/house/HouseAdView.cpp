/*
 * Builds a full-screen ad out of UI objects and runs it from countdown to close. Create assembles
 * the tree under an inactive root and wires the buttons to the view. Update then counts down; at
 * zero it swaps the countdown for the close button, reveals the place's button and calls
 * OnCompleted. The close button, the question's leave button and the place's button all end in
 * Close, which destroys the object and calls OnClosed, then OnOpenTarget if the player left
 * through the place's button. The owner sets these callbacks on the view that Create returns.
 */
#include "services/house/HouseAdView.h"

#include <cmath>
#include <optional>
#include <string_view>

#include "core/GameObject.h"
#include "core/Time.h"
#include "render/SpriteLibrary.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace eng {
namespace {

constexpr Color INK = Color::Hex(0x2B2357);

ui::RectDef Stretch() {
    ui::RectDef def;
    def.AnchorMin = {0.0f, 0.0f};
    def.AnchorMax = {1.0f, 1.0f};
    def.SizeDelta = {0.0f, 0.0f};
    return def;
}

// Both anchors sit on one point, so SizeDelta is the full size and the position is an offset from
// that point of the parent. WideButton relies on this when it derives its caption's size.
ui::RectDef Pin(Vector2 anchor, Vector2 position, Vector2 size) {
    ui::RectDef def;
    def.AnchorMin = def.AnchorMax = anchor;
    def.AnchoredPosition = position;
    def.SizeDelta = size;
    return def;
}

ui::Image& Fill(const char* name, GameObject* parent, Color colour, const ui::RectDef& def) {
    auto* image =
        ui::RectTransform::Create(name, parent, def).GetGameObject().AddComponent<ui::Image>();
    image->SetColor(colour);
    // Off here and in the two helpers below, so decoration lets touches through; callers switch it
    // on for the parts that must catch them.
    image->RaycastTarget = false;
    return *image;
}

ui::Image& Picture(const char* name, GameObject* parent, const std::string& sprite,
                   const ui::RectDef& def) {
    auto* image =
        ui::RectTransform::Create(name, parent, def).GetGameObject().AddComponent<ui::Image>();
    Sprite art = SpriteLibrary::Find(sprite);
    image->SetSprite(art);
    // Sliced art may stretch to the rectangle it is given; other art keeps its proportions inside
    // it.
    image->SetType(art.IsSliced() ? ui::ImageType::Sliced : ui::ImageType::Simple);
    image->PreserveAspect = !art.IsSliced();
    image->RaycastTarget = false;
    return *image;
}

ui::Text& Label(const char* name, GameObject* parent, const ui::RectDef& def, float size,
                Color colour, float outline) {
    auto* text =
        ui::RectTransform::Create(name, parent, def).GetGameObject().AddComponent<ui::Text>();
    text->FontSize = size;
    text->Bold = true;
    text->SetColor(colour);
    text->RaycastTarget = false;
    // An outline of zero leaves the text's outline settings untouched, as for the dark text on the
    // question card.
    if (outline > 0.0f) {
        text->OutlineColor = INK;
        text->OutlineWidth = outline;
    }
    return *text;
}

std::string Words(const std::string& term, std::string_view fallback = {}) {
    return HouseCampaign::Words(term, fallback);
}

ui::Button& WideButton(const char* name, GameObject* parent, const char* sprite,
                       const std::string& caption, const ui::RectDef& def, float size) {
    // The image must catch touches to work as a button, and gives up its proportions to fill the
    // wide rectangle. The caption keeps a margin: a 760 by 190 button gets a 700 by 150 text area.
    ui::Image& back = Picture(name, parent, sprite, def);
    back.PreserveAspect = false;
    back.RaycastTarget = true;
    Label("Caption", &back.GetGameObject(),
          Pin({0.5f, 0.5f}, {0, 8}, {def.SizeDelta.x - 60, def.SizeDelta.y - 40}), size,
          Color::White(), 5.0f)
        .SetText(caption);
    return *back.GetGameObject().AddComponent<ui::Button>();
}

}  // namespace

HouseAdView& HouseAdView::Create(const HouseCampaign& campaign, bool rewarded, int seconds) {
    ui::RectTransform& rootRect = ui::RectTransform::Create(OBJECT_NAME, nullptr, {});
    GameObject* root = &rootRect.GetGameObject();
    // Stays inactive until the children and the pointers to them are in place; switching it on is
    // the last step.
    root->SetActive(false);
    root->DontDestroyOnLoad();
    root->AddComponent<ui::Canvas>()->SetSortOrder(SORT_ORDER);
    auto* view = root->AddComponent<HouseAdView>();
    view->_rewarded = rewarded;
    view->_secondsLeft = static_cast<float>(seconds);

    // The whole screen takes every touch: nothing under the ad can be pressed.
    Fill("Backdrop", root, Color::Hex(campaign.Colour), Stretch()).RaycastTarget = true;
    Fill("Shade", root, Color::Hex(0x140F2E, 0.35f), Pin({0.5f, 0.0f}, {0, 330}, {1080, 660}));
    Picture("Rays", root, "fx_rays", Pin({0.5f, 0.5f}, {0, 260}, {1500, 1500}))
        .SetColor(Color{1.0f, 1.0f, 1.0f, 0.35f});
    Picture("Art", root, campaign.Art, Pin({0.5f, 0.5f}, {0, 260}, {720, 720}));
    Label("Name", root, Pin({0.5f, 0.5f}, {0, -230}, {1000, 170}), 92.0f, Color::White(), 7.0f)
        .SetText(Words(campaign.Name));
    Label("Tagline", root, Pin({0.5f, 0.5f}, {0, -395}, {940, 150}), 54.0f, Color::Hex(0xFFF3C4),
          4.0f)
        .SetText(Words(campaign.Tagline));
    // Without a target there is no button and _actionObject stays null, which Update checks for.
    if (!campaign.Target.empty()) {
        ui::Button& action =
            WideButton("Install", root, "ui_button_green", Words(campaign.Button, "PLAY"),
                       Pin({0.5f, 0.0f}, {0, 300}, {760, 190}), 72.0f);
        action.OnClick.Subscribe([view] { view->OpenTarget(); });
        view->_actionObject = &action.GetGameObject();
        // Leaving through it must not cost the reward: it waits for the countdown.
        view->_actionObject->SetActive(false);
    }
    ui::Text& mark =
        Label("Ad", root, Pin({0.0f, 1.0f}, {190, -90}, {300, 80}), 44.0f, Color::White(), 4.0f);
    mark.WordWrap = false;
    mark.SetText(Words("house_ad_mark", "AD"));

    ui::Image& countDisc = Picture("Countdown", root, "ui_button_round_blue",
                                   Pin({1.0f, 1.0f}, {-110, -100}, {140, 148}));
    view->_countObject = &countDisc.GetGameObject();
    view->_count = &Label("Seconds", &countDisc.GetGameObject(),
                          Pin({0.5f, 0.5f}, {0, 8}, {120, 110}), 60.0f, Color::White(), 4.0f);

    // Same place and size as the countdown disc, which it replaces when the time is up. A rewarded
    // video shifts it 160 units to the left while both are visible.
    ui::Image& close =
        Picture("Close", root, "ui_button_round_red", Pin({1.0f, 1.0f}, {-110, -100}, {140, 148}));
    close.RaycastTarget = true;
    close.PreserveAspect = false;
    Picture("Icon", &close.GetGameObject(), "icon_close", Pin({0.5f, 0.5f}, {0, 8}, {76, 76}));
    view->_close = close.GetGameObject().AddComponent<ui::Button>();
    view->_close->OnClick.Subscribe([view] { view->RequestClose(); });
    view->_closeObject = &close.GetGameObject();
    if (rewarded) {
        // Skipping stays possible, next to the countdown; it earns nothing.
        close.GetComponent<ui::RectTransform>()->SetAnchoredPosition({-270, -100});
    } else {
        view->_closeObject->SetActive(false);
    }

    if (rewarded) {
        // Asked before a running video is closed; it takes every touch while it is up.
        GameObject* question =
            &Fill("Question", root, Color::Hex(0x140F2E, 0.72f), Stretch()).GetGameObject();
        question->GetComponent<ui::Image>()->RaycastTarget = true;
        ui::Image& card =
            Picture("Card", question, "ui_panel", Pin({0.5f, 0.5f}, {0, 0}, {920, 640}));
        card.PreserveAspect = false;
        Label("Text", &card.GetGameObject(), Pin({0.5f, 0.5f}, {0, 130}, {800, 260}), 58.0f, INK,
              0.0f)
            .SetText(
                Words("house_ad_close_question", "Close the video? You will lose the reward."));
        ui::Button& leave = WideButton("Leave", &card.GetGameObject(), "ui_button_red",
                                       Words("house_ad_close_leave", "CLOSE"),
                                       Pin({0.5f, 0.5f}, {-215, -170}, {390, 160}), 50.0f);
        // The countdown stands still while the question is up, so leaving here closes with
        // _completed false and earns nothing.
        leave.OnClick.Subscribe([view] { view->Close(); });
        ui::Button& stay = WideButton("Stay", &card.GetGameObject(), "ui_button_green",
                                      Words("house_ad_close_stay", "KEEP WATCHING"),
                                      Pin({0.5f, 0.5f}, {215, -170}, {390, 160}), 50.0f);
        stay.OnClick.Subscribe([view] { view->Ask(false); });
        question->SetActive(false);
        view->_question = question;
    }
    // Puts the starting number in place before the view is switched on.
    view->ShowCount();
    root->SetActive(true);
    return *view;
}

bool HouseAdView::IsAsking() const {
    // An interstitial has no question object, so for it this is false and Ask does nothing.
    return _question != nullptr && _question->ActiveSelf();
}

void HouseAdView::Ask(bool show) {
    if (_question != nullptr) {
        _question->SetActive(show);
    }
}

void HouseAdView::RequestClose() {
    if (_closed) {
        return;
    }
    // Only a rewarded video with time left has something to lose. A call on an interstitial closes
    // it even while its countdown runs; until the end only its hidden button holds the player
    // back.
    if (_rewarded && !_completed && _question != nullptr) {
        Ask(true);
        return;
    }
    Close();
}

void HouseAdView::OpenTarget() {
    if (_closed) {
        return;
    }
    // Has to be set before Close, which reads it to decide whether OnOpenTarget is called.
    _openTarget = true;
    Close();
}

void HouseAdView::ShowCount() {
    // Rounds up, so 4.2 seconds left reads 5, and 1 stays until the time runs out. The text is set
    // only when the whole number changes; the initial _shownSeconds of -1 lets the first call
    // through.
    const int seconds = static_cast<int>(std::ceil(_secondsLeft));
    if (seconds == _shownSeconds || _count == nullptr) {
        return;
    }
    _shownSeconds = seconds;
    _count->SetText(std::to_string(seconds));
}

void HouseAdView::Update() {
    if (_completed || _closed || IsAsking()) {
        return;
    }
    // Unscaled, because HouseAds sets the time scale to zero while the ad is up.
    _secondsLeft -= Time::UnscaledDeltaTime();
    if (_secondsLeft > 0.0f) {
        ShowCount();
        return;
    }
    _secondsLeft = 0.0f;
    // Set before OnCompleted runs; it also keeps this block from running a second time.
    _completed = true;
    if (_countObject != nullptr) {
        _countObject->SetActive(false);
    }
    if (_closeObject != nullptr) {
        // Moves the close button onto the spot the countdown has just left. An interstitial's is
        // there already and only needs to be shown.
        _closeObject->GetComponent<ui::RectTransform>()->SetAnchoredPosition({-110, -100});
        _closeObject->SetActive(true);
    }
    if (_actionObject != nullptr) {
        _actionObject->SetActive(true);
    }
    if (OnCompleted) {
        OnCompleted();
    }
}

void HouseAdView::Close() {
    if (_closed) {
        return;
    }
    // Set before the callbacks run, so a handler that calls Close again returns at once and
    // nothing is reported twice.
    _closed = true;
    // The callbacks are taken into locals and the members cleared, so no completion can be
    // reported after this. The explicit clearing matters because a moved-from std::function need
    // not be empty.
    std::function<void(bool)> closed = std::move(OnClosed);
    std::function<void()> openTarget = std::move(OnOpenTarget);
    OnClosed = nullptr;
    OnCompleted = nullptr;
    OnOpenTarget = nullptr;
    // _completed and _openTarget are still read below, so Destroy must leave the component alive
    // until Close returns.
    GameObject::Destroy(&GetGameObject());
    if (closed) {
        closed(_completed);
    }
    // Comes after OnClosed, where HouseAds puts the time scale back, so the place does not open
    // with time stopped by the ad.
    if (_openTarget && openTarget) {
        openTarget();
    }
}

}  // namespace eng

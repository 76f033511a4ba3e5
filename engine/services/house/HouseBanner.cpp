/*
 * Builds the banner's widget tree once, then only rewrites its texts, sprites and colours as
 * campaigns turn. Create wires the widgets and shows the first campaign; after that Update picks
 * the moment to call ShowCampaign, which sets the index that Shown and Press read. The strip is
 * the one touch target, so a tap on the art, a text or the button picture ends in Press.
 */
#include "services/house/HouseBanner.h"

#include "core/GameObject.h"
#include "core/Time.h"
#include "render/SpriteLibrary.h"
#include "services/AdTargets.h"
#include "services/ILocalization.h"
#include "services/Services.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace eng {
namespace {

constexpr Color INK = Color::Hex(0x2B2357);

ui::RectDef Pin(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 position,
                Vector2 size) {
    ui::RectDef def;
    def.AnchorMin = anchorMin;
    def.AnchorMax = anchorMax;
    def.Pivot = pivot;
    def.AnchoredPosition = position;
    def.SizeDelta = size;
    return def;
}

// Labels ignore raycasts so that a touch on the text reaches the strip behind it.
ui::Text& Label(const char* name, GameObject* parent, const ui::RectDef& def, float size,
                Color colour) {
    auto* text =
        ui::RectTransform::Create(name, parent, def).GetGameObject().AddComponent<ui::Text>();
    text->FontSize = size;
    text->Bold = true;
    text->WordWrap = false;
    text->Align = TextAlign::Left;
    text->SetColor(colour);
    text->OutlineColor = INK;
    text->OutlineWidth = 3.0f;
    text->RaycastTarget = false;
    return *text;
}

}  // namespace

HouseBanner& HouseBanner::Create(std::vector<HouseCampaign> campaigns) {
    ui::RectTransform& rootRect = ui::RectTransform::Create(OBJECT_NAME, nullptr, {});
    GameObject* root = &rootRect.GetGameObject();
    // The root stays inactive until the widget pointers are set and a campaign is shown, since
    // Update works through both.
    root->SetActive(false);
    root->DontDestroyOnLoad();
    root->AddComponent<ui::Canvas>()->SetSortOrder(SORT_ORDER);
    auto* banner = root->AddComponent<HouseBanner>();
    banner->_campaigns = std::move(campaigns);
    if (banner->_campaigns.empty()) {
        banner->_campaigns.push_back(
            HouseCampaign{"Merge Glass", "", "mascot_cat", 0x6A4FE0, "", ""});
    }

    // Full width along the bottom edge; the strip takes the touches that land on it.
    GameObject* strip =
        &ui::RectTransform::Create("Strip", root,
                                   Pin({0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, REFERENCE_HEIGHT}))
             .GetGameObject();
    banner->_back = strip->AddComponent<ui::Image>();
    banner->_back->RaycastTarget = true;
    strip->AddComponent<ui::Button>()->OnClick.Subscribe([banner] { banner->Press(); });
    auto* edge =
        ui::RectTransform::Create("Edge", strip, Pin({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 6}))
            .GetGameObject()
            .AddComponent<ui::Image>();
    edge->SetColor(Color::Hex(0xFFFFFF, 0.8f));
    edge->RaycastTarget = false;
    auto* art = ui::RectTransform::Create(
                    "Art", strip, Pin({0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {95, 0}, {128, 128}))
                    .GetGameObject()
                    .AddComponent<ui::Image>();
    art->PreserveAspect = true;
    art->RaycastTarget = false;
    banner->_art = art;
    // Starts 185 from the left and is 540 wide, so it ends at 725. On a canvas 1080 wide the
    // button, 320 wide and centred 180 from the right edge, starts at 740, which leaves a gap of
    // 15.
    banner->_name =
        &Label("Name", strip, Pin({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {185, 26}, {540, 70}), 50.0f,
               Color::White());
    banner->_tagline =
        &Label("Tagline", strip, Pin({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {185, -34}, {540, 50}), 26.0f,
               Color::Hex(0xFFF3C4));
    auto* play = ui::RectTransform::Create(
                     "Play", strip, Pin({1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {-180, 0}, {320, 110}))
                     .GetGameObject()
                     .AddComponent<ui::Image>();
    Sprite button = SpriteLibrary::Find("ui_button_green");
    play->SetSprite(button);
    play->SetType(button.IsSliced() ? ui::ImageType::Sliced : ui::ImageType::Simple);
    // The button is only a picture here; the strip's own Button handles the tap.
    play->RaycastTarget = false;
    ui::Text& caption =
        Label("Caption", &play->GetGameObject(),
              Pin({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 6}, {-24, 0}), 36.0f, Color::White());
    caption.Align = TextAlign::Center;
    banner->_caption = &caption;
    banner->_play = &play->GetGameObject();
    ui::Text& mark = Label("Ad", strip, Pin({1, 1}, {1, 1}, {1, 1}, {-10, -10}, {160, 34}), 24.0f,
                           Color::White());
    mark.Align = TextAlign::Right;
    mark.SetText(HouseCampaign::Words("house_ad_mark", "AD"));
    // Must follow the creation of all the widgets, because ShowCampaign writes to them without
    // null checks.
    banner->ShowCampaign(0);
    root->SetActive(true);
    return *banner;
}

// The index may be one past the end: with three campaigns, 3 wraps to 0. The search takes at most
// one step per campaign, so when none is showable it comes back to where it began and that
// campaign appears without its button.
void HouseBanner::ShowCampaign(std::size_t index) {
    _index = index % _campaigns.size();
    for (std::size_t tried = 0; tried < _campaigns.size() && !_campaigns[_index].Showable();
         ++tried) {
        _index = (_index + 1) % _campaigns.size();
    }
    const HouseCampaign& campaign = _campaigns[_index];
    _back->SetColor(Color::Hex(campaign.Colour));
    _art->SetSprite(SpriteLibrary::Find(campaign.Art));
    _name->SetText(HouseCampaign::Words(campaign.Name));
    _tagline->SetText(HouseCampaign::Words(campaign.Tagline));
    _caption->SetText(HouseCampaign::Words(campaign.Button, "PLAY"));
    // Showable is also true for an empty target, so the target is tested separately.
    _play->SetActive(campaign.Showable() && !campaign.Target.empty());
    // The texts above were looked up in this language; Update compares against it to notice a
    // switch.
    _language = Services::Localization().CurrentLanguage();
    _shownFor = 0.0f;
}

void HouseBanner::Press() {
    const HouseCampaign& campaign = Shown();
    // The strip takes taps even while the button is hidden, so the same condition is tested again
    // here.
    if (campaign.Showable() && !campaign.Target.empty()) {
        AdTargets::Open(campaign.Target);
    }
}

void HouseBanner::Update() {
    // Unscaled time keeps the campaigns turning while the game's time scale is 0.
    _shownFor += Time::UnscaledDeltaTime();
    if (_shownFor >= TURN_SECONDS && _campaigns.size() > 1) {
        ShowCampaign(_index + 1);
    } else if (_language != Services::Localization().CurrentLanguage()) {
        // Shows the same campaign again to fetch its texts in the new language, which also
        // restarts its time on screen. A turn in the branch above fetches them anyway, so one call
        // per frame is enough.
        ShowCampaign(_index);
    }
}

}  // namespace eng

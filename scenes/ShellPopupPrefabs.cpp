/*
 * Builds the settings, other games, second chance, rate and game over panels from UiKit pieces.
 * Each builder gets a sleeping panel from PanelRoot, lays out its parts at fixed places and stores
 * pointers to the ones the panel works with; the panel is returned still asleep. ShellPanelsConfig
 * supplies the languages, games and rating links, while ShellFeatures decides whether the game
 * over screen offers the leaderboard. The places depend on one another, so moving or resizing one
 * part usually means checking its neighbours.
 */
#include <string>

#include "PanelRoot.h"
#include "ShellPanelsConfig.h"
#include "ShellPrefabs.h"
#include "UiKit.h"
#include "core/GameObject.h"
#include "core/Resources.h"
#include "render/SpriteLibrary.h"
#include "menus/OurGamesScreen.h"
#include "menus/SettingsPanel.h"
#include "menus/VersionView.h"
#include "shell/panels/EndGame.h"
#include "shell/panels/LocalizedLabel.h"
#include "shell/panels/RateUsScreen.h"
#include "shell/panels/RewardBeforeEnd.h"
#include "ui/RatioFitter.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/RawImage.h"
#include "ui/RectTransform.h"
#include "ui/Slider.h"
#include "ui/Text.h"

using eng::Vector2;

namespace {

constexpr float BODY_TEXT = 50.0f;
constexpr float ROUND_W = 150.0f;
constexpr float ROUND_H = 158.0f;

// A picture of an icon on a round button face that is not pressable (a row's sign).
void Sign(eng::GameObject* parent, std::string_view icon, float x, float fromTop) {
    // The icon is centred on the disc and then shifted by UiKit::ContentOffset, which is given the
    // disc's drawn height; the 127 must stay the same in both calls.
    eng::ui::Image& disc = UiKit::Picture("Sign", parent, "ui_button_round_blue",
                                          UiKit::FromTop(x, fromTop, {120, 127}));
    UiKit::Picture("Icon", &disc.GetGameObject(), icon,
                   UiKit::Centered(0, UiKit::ContentOffset("ui_button_round_blue", 127), {70, 70}));
}

// Track, fill and knob, reporting 0..1.
eng::ui::Slider& VolumeSlider(std::string_view name, eng::GameObject* parent,
                              std::string_view fillArt, float x, float fromTop) {
    // The track is the surface that takes the presses, so it needs RaycastTarget; the slider sits
    // on the same object.
    eng::ui::Image& track =
        UiKit::Picture(name, parent, "ui_bar_frame", UiKit::FromTop(x, fromTop, {560, 84}));
    track.RaycastTarget = true;
    eng::GameObject* object = &track.GetGameObject();
    auto* slider = object->AddComponent<eng::ui::Slider>();
    slider->UseColorTint = false;
    eng::GameObject* fillArea =
        UiKit::Object(UiKit::Node("FillArea", object, UiKit::Stretch(14, 14, 14, 16)));
    eng::ui::Image& fill = UiKit::Picture("Fill", fillArea, fillArt, UiKit::Stretch());
    // The handle's area is inset by 40 at each end, which leaves 480 of the 560 for its travel.
    // The knob is 104 wide, so at either end it reaches 12 past the frame.
    eng::GameObject* handleArea =
        UiKit::Object(UiKit::Node("HandleArea", object, UiKit::Stretch(40, 0, 40, 0)));
    eng::ui::Image& knob = UiKit::Picture("Knob", handleArea, "ui_slider_knob",
                                          UiKit::Pin({0, 0.5f}, {0, 0}, {104, 104}));
    slider->SetFillRect(fill.GetComponent<eng::ui::RectTransform>());
    slider->SetHandleRect(knob.GetComponent<eng::ui::RectTransform>());
    // A neutral start in the middle, set without notifying so that building the panel does not
    // count as a change of volume.
    slider->SetValueWithoutNotify(0.5f);
    return *slider;
}

// An invisible pressable area (the two halves of the vibration switch).
eng::ui::Button& HitArea(std::string_view name, eng::GameObject* parent,
                         const eng::ui::RectDef& def) {
    // The fill is fully clear but still has to be there: it is the surface that catches the press
    // for the button.
    eng::ui::Image& surface = UiKit::Fill(name, parent, eng::Color::Clear(), def);
    surface.RaycastTarget = true;
    auto* button = surface.GetGameObject().AddComponent<eng::ui::Button>();
    button->UseColorTint = false;
    return *button;
}

// A wrapped, localized paragraph in the dark ink. It comes from UiKit::Term, so Settings can find
// a LocalizedLabel on it and give it a second term.
eng::ui::Text& Body(std::string_view name, eng::GameObject* parent, std::string_view term,
                    const eng::ui::RectDef& def, float size = BODY_TEXT) {
    eng::ui::Text& text = UiKit::Term(name, parent, term, def, size, UiKit::INK);
    text.WordWrap = true;
    return text;
}

// The "game over" title, its words drawn into the artwork; with a term, in the player's language.
eng::GameObject* TitleArt(std::string_view name, eng::GameObject* parent, std::string_view words,
                          std::string_view term = {}) {
    eng::ui::Image& banner =
        UiKit::Picture(name, parent, "ui_ribbon_red", UiKit::FromTop(0, 190, {860, 200}));
    const eng::ui::RectDef place = UiKit::Stretch(120, 40, 120, 30);
    // The words count only when there is no term. End passes both for "TitleEn", so there the term
    // decides the text and "GAME OVER" goes unused.
    if (term.empty()) {
        UiKit::Label("Words", &banner.GetGameObject(), place, 84.0f).SetText(std::string(words));
    } else {
        UiKit::Term("Words", &banner.GetGameObject(), term, place, 84.0f);
    }
    return &banner.GetGameObject();
}

}  // namespace

// Lays the rows out from the top of the card: music, sound, vibration, language, the controls
// hint, then the account button if there is one, with the version line held to the bottom edge.
SettingsPanel& ShellPrefabs::Settings(eng::GameObject* canvas, const ShellPanelsConfig& config) {
    auto& panel = PanelRoot<SettingsPanel>("Settings", canvas, UIState::Setting);
    eng::GameObject* root = &panel.GetGameObject();
    UiKit::Veil(root);
    // One answer decides both the card's height and whether the button is added. The version line
    // sits 70 above the bottom, which is 1130 from the top of a 1200 card and would meet the
    // button at 1120; the taller card moves it to 1270.
    const bool account = eng::Resources::HasPrefab("AccountButton");
    const float height = account ? 1340.0f : 1200.0f;
    eng::GameObject* card =
        UiKit::Object(UiKit::Card("Card", root, UiKit::Centered(0, 20, {920, height}), "settings"));
    panel._close = &UiKit::RoundButton("Close", card, "red", "icon_close",
                                       UiKit::Pin({1, 1}, {-36, -30}, {ROUND_W, ROUND_H}));
    panel.BackButton = panel._close;

    // The signs span -380 to -260 and the sliders -200 to 360, measured from the card's middle,
    // which leaves 60 between the columns.
    const float signX = -320.0f;
    const float controlX = 80.0f;
    Sign(card, "icon_music_on", signX, 270);
    panel._musicVolume = &VolumeSlider("Music", card, "ui_bar_fill_blue", controlX, 270);
    Sign(card, "icon_sound_on", signX, 440);
    panel._soundVolume = &VolumeSlider("Sound", card, "ui_bar_fill_orange", controlX, 440);

    Sign(card, "icon_vibration", signX, 610);
    eng::ui::Image& track = UiKit::Picture("Vibration", card, "ui_toggle_track_on",
                                           UiKit::FromTop(controlX - 170, 610, {240, 131}));
    eng::GameObject* toggle = &track.GetGameObject();
    // The two halves meet at the middle of the track without overlapping: off covers -112 to 0 and
    // on covers 0 to 112. Their centres, -56 and 56, are also the knob's two places.
    panel._off = &HitArea("Off", toggle, UiKit::Centered(-56, 0, {112, 131}));
    panel._on = &HitArea("On", toggle, UiKit::Centered(56, 0, {112, 131}));
    // Starts at the on place: a new record has vibration on.
    panel._toggleImg =
        UiKit::Picture("Knob", toggle, "ui_toggle_knob", UiKit::Centered(56, 0, {104, 104}))
            .GetComponent<eng::ui::RectTransform>();
    panel._toggleTrack = &track;
    // Both track pictures are looked up now, so the panel has one for each state of the switch;
    // the track is built with the on picture to match the knob.
    panel._trackOn = eng::SpriteLibrary::Find("ui_toggle_track_on");
    panel._trackOff = eng::SpriteLibrary::Find("ui_toggle_track_off");

    Sign(card, "icon_language", signX, 790);
    eng::ui::Image& chooser = UiKit::Picture("Language", card, "ui_panel_inset",
                                             UiKit::FromTop(controlX, 790, {600, 140}));
    eng::GameObject* row = &chooser.GetGameObject();
    panel._prevLanguage = &UiKit::RoundButton("Prev", row, "blue", "icon_arrow_left",
                                              UiKit::Pin({0, 0.5f}, {62, 4}, {104, 110}));
    panel._nextLanguage = &UiKit::RoundButton("Next", row, "blue", "icon_arrow_right",
                                              UiKit::Pin({1, 0.5f}, {-62, 4}, {104, 110}));
    // The arrows reach 62 + 52 = 114 in from either end, so the name keeps 120 clear on both
    // sides.
    eng::ui::Text& name = UiKit::Label("Name", row, UiKit::Stretch(120, 0, 120, 0), 52.0f);
    panel._languageText = &name;
    // The order of this list matters: LoadJson gives each language its index as its id, so sorting
    // or filtering it here would break the match.
    panel.dataList = config.Languages;

    // Keys for a mouse or keyboard player, the pad's once a pad was used.
    eng::ui::Text& controls =
        Body("Controls", card, "settings_controls_keys", UiKit::FromTop(0, 960, {820, 120}), 34.0f);
    controls.GetComponent<LocalizedLabel>()->PadTerm = "settings_controls_pad";

    if (account) {
        AccountButton(card, 0, 1120);
    }
    eng::ui::Text& version = UiKit::Label("Version", card, UiKit::FromBottom(0, 70, {820, 60}),
                                          28.0f, eng::Color::Hex(0x9C7F68));
    // Small, quiet print: the outline and the bold face are switched off for this line.
    version.OutlineWidth = 0.0f;
    version.Bold = false;
    // The field can be set after the component is added because the panel is still asleep, so
    // VersionView wakes with its text in place.
    version.GetGameObject().AddComponent<VersionView>()->_versionText = &version;
    return panel;
}

// Makes one row for each game in the config and sizes the card to suit. An empty list still gives
// a valid card with the title, the subtitle and the note.
OurGamesScreen& ShellPrefabs::OurGames(eng::GameObject* canvas, const ShellPanelsConfig& config) {
    auto& panel = PanelRoot<OurGamesScreen>("OurGames", canvas, UIState::OurGames);
    eng::GameObject* root = &panel.GetGameObject();
    UiKit::Veil(root);
    // Each game adds 250 to the card, the same step y takes below; the two must change together.
    // With two games the card is 960 high, the rows are centred at 400 and 650, and the note lands
    // at 910, which is 50 above the bottom edge as with any other number of games.
    const float rows = static_cast<float>(config.OurGames.size());
    const float height = 460.0f + 250.0f * rows;
    eng::GameObject* card =
        UiKit::Object(UiKit::Card("Card", root, UiKit::Centered(0, 0, {920, height}), "our_games"));
    panel._return = &UiKit::RoundButton("Close", card, "red", "icon_close",
                                        UiKit::Pin({1, 1}, {-36, -30}, {ROUND_W, ROUND_H}));
    panel.BackButton = panel._return;
    Body("Subtitle", card, "our_games_text", UiKit::FromTop(0, 230, {800, 80}));
    float y = 400.0f;
    for (const ShellPanelsConfig::OurGame& game : config.OurGames) {
        eng::GameObject* entry =
            &UiKit::Picture("Game", card, "ui_panel_inset", UiKit::FromTop(0, y, {800, 220}))
                 .GetGameObject();
        UiKit::Picture("Icon", entry, game.Icon, UiKit::Pin({0, 0.5f}, {115, 0}, {170, 170}));
        // A game with a Target is a place of this game and its Name is a localization term;
        // without one, Name is the title itself and is set as plain text below.
        eng::ui::Text& title =
            game.Target.empty()
                ? UiKit::Label("Name", entry, UiKit::Stretch(220, 20, 290, 20), 52.0f, UiKit::INK)
                : UiKit::Term("Name", entry, game.Name, UiKit::Stretch(220, 20, 290, 20), 52.0f,
                              UiKit::INK);
        title.Align = eng::TextAlign::Left;
        title.WordWrap = true;
        if (game.Target.empty()) {
            title.SetText(game.Name);
        }
        eng::ui::Button& get = UiKit::WideButton(
            "Get", entry, "green", "get", "", UiKit::Pin({1, 0.5f}, {-160, 0}, {280, 140}), 42.0f);
        // One record per row, in the order button, Android address, iOS address, target. Addresses
        // the config did not give are passed on as empty strings.
        panel._btns.push_back({&get, game.AndroidUrl, game.IosUrl, game.Target});
        y += 250.0f;
    }
    // Says so when a store page cannot be opened here.
    panel._note =
        &UiKit::Label("Note", card, UiKit::FromTop(0, y + 10.0f, {800, 60}), 34.0f, UiKit::INK);
    panel._note->WordWrap = true;
    return panel;
}

// Carries UIState::Game, where the other panels here have a state of their own. Going back means
// the same as "no thanks", since BackButton is the give-up button.
RewardBeforeEnd& ShellPrefabs::SecondChance(eng::GameObject* canvas) {
    auto& panel = PanelRoot<RewardBeforeEnd>("SecondChance", canvas, UIState::Game);
    eng::GameObject* root = &panel.GetGameObject();
    UiKit::Veil(root, 0.7f);
    eng::GameObject* card = UiKit::Object(UiKit::Card(
        "Card", root, UiKit::Centered(0, 0, {900, 1140}), "second_chance", "ui_ribbon_red"));
    // The pieces are stacked closely: the mascot ends at 510, the text takes 520 to 760, the ad
    // button 775 to 965 and the give-up button 980 to 1120 of the card's 1140. A taller text needs
    // the rest moved down.
    UiKit::Picture("Mascot", card, "mascot_cat_sad", UiKit::FromTop(0, 330, {360, 360}));
    Body("Text", card, "second_chance_text", UiKit::FromTop(0, 640, {820, 240}), 46.0f);
    panel._viewAd = &UiKit::WideButton("WatchAd", card, "green", "continue", "icon_ad",
                                       UiKit::FromTop(0, 870, {700, 190}), 72.0f);
    panel._close = &UiKit::WideButton("GiveUp", card, "grey", "no_thanks", "",
                                      UiKit::FromTop(0, 1050, {520, 140}), 54.0f);
    panel.BackButton = panel._close;
    return panel;
}

// The store links are only handed over here, one for each platform; "later" doubles as the back
// action.
RateUsScreen& ShellPrefabs::RateUs(eng::GameObject* canvas, const ShellPanelsConfig& config) {
    auto& panel = PanelRoot<RateUsScreen>("RateUs", canvas, UIState::RateUs);
    eng::GameObject* root = &panel.GetGameObject();
    UiKit::Veil(root);
    eng::GameObject* card =
        UiKit::Object(UiKit::Card("Card", root, UiKit::Centered(0, 0, {880, 1000}), "rate_title"));
    for (int i = 0; i < 5; ++i) {
        // Five stars in a shallow arch, side by side since the step equals their width: x runs
        // -300, -150, 0, 150, 300. The lift is taken off the distance from the top, giving 300,
        // 290, 276, 290, 300, so the middle star stands highest.
        const float x = -300.0f + 150.0f * static_cast<float>(i);
        const float lift = i == 2 ? 24.0f : (i == 1 || i == 3 ? 10.0f : 0.0f);
        UiKit::Picture("Star" + std::to_string(i), card, "star",
                       UiKit::FromTop(x, 300 - lift, {150, 150}));
    }
    Body("Text", card, "rate_text", UiKit::FromTop(0, 510, {800, 180}), 52.0f);
    panel._rate = &UiKit::WideButton("Rate", card, "green", "rate", "star",
                                     UiKit::FromTop(0, 720, {640, 180}), 76.0f);
    panel._return = &UiKit::WideButton("Later", card, "grey", "later", "",
                                       UiKit::FromTop(0, 900, {460, 130}), 52.0f);
    panel.BackButton = panel._return;
    panel._rateUrlAndroid = config.RateUrlAndroid;
    panel._rateUrlIos = config.RateUrlIos;
    return panel;
}

// A full screen rather than a card over a veil: the title, the result card and the buttons hang
// directly on the root. The title and the card are placed from the top edge and the buttons from
// the bottom, so the room between them varies with the screen's height.
EndGame& ShellPrefabs::End(eng::GameObject* canvas, const ShellFeatures& features) {
    auto& panel = PanelRoot<EndGame>("EndGame", canvas, UIState::End);
    eng::GameObject* root = &panel.GetGameObject();
    // The backdrop takes presses too, so a touch between the buttons stops at this screen.
    UiKit::Backdrop(root, "bg_game").RaycastTarget = true;

    // Both titles stand on the same spot, so one has to be hidden. The first follows the player's
    // language through its term and is the one left showing.
    panel._enImage = TitleArt("TitleEn", root, "GAME OVER", "game_over");
    panel._ruImage = TitleArt("TitleRu", root, "ИГРА ОКОНЧЕНА");
    panel._ruImage->SetActive(false);

    eng::GameObject* card =
        &UiKit::Picture("Card", root, "ui_panel", UiKit::FromTop(0, 860, {900, 1060}))
             .GetGameObject();
    Body("ScoreTitle", card, "score", UiKit::FromTop(0, 105, {700, 80}), 56.0f);
    panel._score =
        &UiKit::Label("Score", card, UiKit::FromTop(0, 200, {800, 140}), 130.0f, UiKit::GOLD, 9.0f);
    panel._score->SetText("0");
    panel._record =
        &UiKit::Label("Best", card, UiKit::FromTop(0, 305, {700, 70}), 50.0f, UiKit::INK);

    // The moment of a new best: a gold badge that jumps in between the title and the card.
    eng::ui::Image& badge =
        UiKit::Picture("NewBest", root, "ui_pill", UiKit::FromTop(0, 318, {520, 96}));
    // Sliced, with its aspect let go, so the pill can be drawn 520 wide without its ends being
    // stretched along with it.
    badge.SetType(eng::ui::ImageType::Sliced);
    badge.PreserveAspect = false;
    UiKit::Term("Words", &badge.GetGameObject(), "new_best", UiKit::Stretch(30, 10, 30, 14), 56.0f,
                UiKit::GOLD, 6.0f);
    badge.GetGameObject().SetActive(false);
    panel._newBest = &badge.GetGameObject();

    eng::GameObject* frame =
        &UiKit::Picture("PictureFrame", card, "ui_panel_inset", UiKit::FromTop(0, 705, {410, 690}))
             .GetGameObject();
    eng::GameObject* area =
        UiKit::Object(UiKit::Node("Area", frame, UiKit::Stretch(22, 22, 22, 22)));
    // The frame is 410 by 690 with an inset of 22 on each side, so the area is 366 by 646, the
    // size the picture starts with.
    eng::GameObject* picture =
        UiKit::Object(UiKit::Node("Picture", area, UiKit::Centered(0, 0, {366, 646})));
    panel._image = picture->AddComponent<eng::ui::RawImage>();
    // The picture is only for show and must not take presses.
    panel._image->RaycastTarget = false;
    panel._aspectRatioFitter = picture->AddComponent<eng::ui::RatioFitter>();
    panel._aspectRatioFitter->Mode = eng::ui::AspectMode::FitInParent;
    // A portrait ratio to begin with: fitted into the 366 by 646 area it gives a picture of about
    // 363 by 646. A picture of another shape needs its own ratio set here.
    panel._aspectRatioFitter->AspectRatio = 9.0f / 16.0f;
    // Where the shared picture went, over the foot of the picture until the screen closes.
    panel._shareNote = &UiKit::Label("ShareNote", frame, UiKit::FromBottom(0, 60, {440, 100}),
                                     30.0f, eng::Color::White(), 5.0f);
    panel._shareNote->WordWrap = true;
    // The boards' refusal of this game's score, over the head of the picture.
    panel._refusedNote = &UiKit::Label("RefusedNote", frame, UiKit::FromTop(0, 60, {440, 100}),
                                       30.0f, eng::Color::Hex(0xFFB4AB), 5.0f);
    panel._refusedNote->WordWrap = true;
    // Hidden until there is a refusal to tell of; the share note above it is left active, with no
    // text given yet.
    panel._refusedNote->GetGameObject().SetActive(false);

    // The way on for most players: the widest, over the others.
    panel._playAgain = &UiKit::WideButton("PlayAgain", root, "green", "play_again", "icon_restart",
                                          UiKit::FromBottom(0, 425, {760, 180}), 72.0f);
    // Two buttons of 450 centred 245 either side of the middle leave 40 between them, and their
    // tops at 327 stay just under the play button, which starts at 335.
    panel._share = &UiKit::WideButton("Share", root, "blue", "share", "icon_share",
                                      UiKit::FromBottom(-245, 252, {450, 150}), 44.0f);
    panel._retry = &UiKit::WideButton("Menu", root, "orange", "to_menu", "icon_home",
                                      UiKit::FromBottom(245, 252, {450, 150}), 44.0f);
    panel.BackButton = panel._retry;
    panel._ourGames = &UiKit::RoundButton("OurGames", root, "red", "icon_games",
                                          UiKit::FromBottom(-110, 92, {ROUND_W, ROUND_H}));
    panel._raiting = &UiKit::RoundButton("Rating", root, "yellow", "icon_leaderboard",
                                         UiKit::FromBottom(110, 92, {ROUND_W, ROUND_H}));
    // The button is made even without leaderboards, so _raiting always points at something; it is
    // only switched off.
    panel._raiting->GetGameObject().SetActive(features.Leaderboards);
    // The replay in the middle of the row, the round buttons either side of it.
    panel._watchReplay = &UiKit::WideButton("WatchReplay", root, "blue", "watch_replay", "",
                                            UiKit::FromBottom(0, 100, {460, 130}), 34.0f);
    // This replaces the places the two round buttons were built at. With their centres 320 from
    // the middle, their inner edges lie at 245, clear of the replay button, which reaches 230.
    UiKit::SpreadRow({panel._ourGames, panel._raiting}, 640.0f);
    // Without leaderboards the games button is alone in the row, and the middle belongs to the
    // replay button. It goes back to -320, half of the 640 spread, which is its place in the pair;
    // only x is changed and the height in the row is kept.
    if (!features.Leaderboards) {
        UiKit::SpreadRow({panel._ourGames}, 0.0f);
        auto* games = panel._ourGames->GetComponent<eng::ui::RectTransform>();
        games->SetAnchoredPosition({-320.0f, games->Values().AnchoredPosition.y});
    }
    return panel;
}

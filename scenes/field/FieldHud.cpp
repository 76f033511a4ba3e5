/*
 * Builds the interface over the glass as one tree of rectangles and returns pointers to the parts
 * that the session and its wiring need. Build works from back to front, starting with the touch
 * surface, so that later parts lie over it. On the way it connects the score keeper to its labels
 * and tells the hider which objects to swap for the end picture. What depends on the field, such
 * as the input's clamps and session, is left to FieldBuilder::Wire.
 */
#include "field/FieldHud.h"

#include <string>

#include "core/GameObject.h"
#include "merge/BestScoreView.h"
#include "merge/InputController.h"
#include "merge/NextSphereShower.h"
#include "merge/ScoreListner.h"
#include "merge/UiHider.h"
#include "render/SpriteLibrary.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace {

using eng::ui::RectDef;

// A rectangle pinned to the top centre of its parent, `down` reference pixels below the top.
RectDef TopCentre(float down, eng::Vector2 size) {
    RectDef def;
    def.AnchorMin = def.AnchorMax = {0.5f, 1.0f};
    // With the pivot on the top edge the height grows downwards: 40 down and 130 high covers 40 to
    // 170 below the parent's top.
    def.Pivot = {0.5f, 1.0f};
    // The y axis points up, so a distance downwards is negated.
    def.AnchoredPosition = {0.0f, -down};
    def.SizeDelta = size;
    return def;
}

// Sets neither anchors nor pivot, so it relies on RectDef's defaults to measure from the parent's
// centre.
RectDef Centred(eng::Vector2 at, eng::Vector2 size) {
    RectDef def;
    def.AnchoredPosition = at;
    def.SizeDelta = size;
    return def;
}

eng::ui::Image* Picture(eng::GameObject& object, const char* sprite, bool sliced = false) {
    auto* image = object.AddComponent<eng::ui::Image>();
    image->SetSprite(eng::SpriteLibrary::Find(sprite));
    image->SetType(sliced ? eng::ui::ImageType::Sliced : eng::ui::ImageType::Simple);
    // A sliced panel is meant to stretch to its rectangle, while a plain picture keeps its
    // proportions inside it.
    image->PreserveAspect = !sliced;
    // Decoration: touches pass through to the field underneath.
    image->RaycastTarget = false;
    return image;
}

// Gives the labels a common look; the caller can still change the result, as the best score does
// with a thinner outline.
eng::ui::Text* Label(eng::GameObject& object, float size, eng::Color color) {
    auto* text = object.AddComponent<eng::ui::Text>();
    text->FontSize = size;
    text->Bold = true;
    text->SetColor(color);
    text->OutlineColor = eng::Color::Hex(0x1B2A3A, 0.85f);
    text->OutlineWidth = 4.0f;
    text->WordWrap = false;
    text->RaycastTarget = false;
    return text;
}

InputController* InputArea(eng::GameObject& hud) {
    eng::ui::RectTransform& rect = eng::ui::RectTransform::Create("InputArea", &hud);
    rect.Stretch();
    eng::GameObject& area = rect.GetGameObject();
    auto* surface = area.AddComponent<eng::ui::Image>();
    // Invisible, but still there to catch touches for the button, so its RaycastTarget is not
    // switched off as in Picture.
    surface->SetColor(eng::Color::Clear());
    auto* button = area.AddComponent<eng::ui::Button>();
    button->UseColorTint = false;
    // The keys aim and drop on the field itself; the focus never stops on it.
    button->Navigable = false;
    // Only the button is set here; the start pose, clamps and session stay unset until Wire runs.
    auto* input = area.AddComponent<InputController>();
    input->_btn = button;
    return input;
}

NextSphereShower* NextRow(eng::GameObject& hud) {
    eng::GameObject& row =
        eng::ui::RectTransform::Create("NextSphere", &hud, TopCentre(190.0f, {540.0f, 120.0f}))
            .GetGameObject();
    Picture(row, "ui_panel_inset", true)->SetColor(eng::Color::Hex(0xFFFFFF, 0.65f));
    auto* shower = row.AddComponent<NextSphereShower>();
    for (int rank = 0; rank < FieldHud::SLOTS; ++rank) {
        // Centres run from -210 to 210 in steps of 105, so the 100-wide cells have gaps of 5 and
        // end at 260, inside the row's half width of 270. A sixth slot would be centred at 315,
        // outside the row.
        const float x = -210.0f + 105.0f * static_cast<float>(rank);
        eng::GameObject& cell = eng::ui::RectTransform::Create("Cell" + std::to_string(rank), &row,
                                                               Centred({x, 0.0f}, {100.0f, 100.0f}))
                                    .GetGameObject();
        eng::ui::RectTransform& slot =
            eng::ui::RectTransform::Create("Slot", &cell, Centred({}, {100.0f, 100.0f}));
        // Icons grow with rank, 44, 55, 66, 77 and 88, and so still fit the slot of 100.
        const float icon = 44.0f + 11.0f * static_cast<float>(rank);
        eng::GameObject& sphere =
            eng::ui::RectTransform::Create("Icon", &slot.GetGameObject(), Centred({}, {icon, icon}))
                .GetGameObject();
        Picture(sphere, ("sphere_" + std::to_string(rank) + "_face_1").c_str());
        // Added in rank order, so the index in the list is the rank.
        shower->_positions.push_back(&slot);
    }
    // Starts in the slot of rank 0, which needs at least one slot to exist; at 104 it reaches 2
    // pixels past the slot on each side.
    eng::ui::RectTransform& marker = eng::ui::RectTransform::Create(
        "Marker", &shower->_positions.front()->GetGameObject(), Centred({}, {104.0f, 104.0f}));
    Picture(marker.GetGameObject(), "next_marker");
    shower->_hendler = &marker;
    return shower;
}

}  // namespace

FieldHud::Parts FieldHud::Build(eng::GameObject* hudParent) {
    Parts parts;
    eng::ui::RectTransform& root = eng::ui::RectTransform::Create("FieldHud", hudParent);
    root.Stretch();
    eng::GameObject* hud = &root.GetGameObject();
    parts.Root = hud;
    // Must stay the first child, or it would lie over the parts added below.
    parts.Input = InputArea(*hud);

    eng::GameObject& score =
        eng::ui::RectTransform::Create("ScorePanel", hud, TopCentre(40.0f, {380.0f, 130.0f}))
            .GetGameObject();
    Picture(score, "ui_pill", true);
    parts.ScorePanel = &score;
    parts.Score = score.AddComponent<ScoreListner>();
    eng::ui::RectTransform& value = eng::ui::RectTransform::Create("Value", &score);
    value.Stretch({0.0f, 34.0f}, {0.0f, 4.0f});
    parts.ScoreLabel = Label(value.GetGameObject(), 66.0f, eng::Color::White());
    eng::ui::RectTransform& best = eng::ui::RectTransform::Create("Best", &score);
    best.Stretch({20.0f, 4.0f}, {20.0f, 88.0f});
    eng::ui::Text* bestLabel = Label(best.GetGameObject(), 30.0f, eng::Color::Hex(0xFFE9A8));
    bestLabel->OutlineWidth = 2.0f;
    // Reads from the score keeper by pointer, so it is added after parts.Score is set.
    auto* bestView = score.AddComponent<BestScoreView>();
    bestView->_text = bestLabel;
    bestView->_score = parts.Score;
    parts.ScoreLabel->SetText("0");
    parts.Score->_scoreText = parts.ScoreLabel;

    parts.NextSphere = NextRow(*hud);

    eng::GameObject& combo =
        eng::ui::RectTransform::Create("Combo", hud, TopCentre(560.0f, {700.0f, 120.0f}))
            .GetGameObject();
    parts.ComboLabel = Label(combo, 84.0f, eng::Color::Hex(0xFFD84A));
    parts.ComboLabel->SetText("combo x1");
    // Hidden from the start; the score keeper holds the label through _comboObj.
    combo.SetActive(false);
    parts.Score->_comboObj = parts.ComboLabel;

    // Only the end-of-game picture carries it: the game's name and the final score.
    eng::GameObject& stamp =
        eng::ui::RectTransform::Create("Stamp", hud, TopCentre(60.0f, {900.0f, 260.0f}))
            .GetGameObject();
    // The title takes 0 to 110 and the total 120 to 250, both within the stamp's height of 260.
    eng::ui::RectTransform& title =
        eng::ui::RectTransform::Create("Title", &stamp, TopCentre(0.0f, {900.0f, 110.0f}));
    Label(title.GetGameObject(), 80.0f, eng::Color::White())->SetText("MERGE GLASS");
    eng::ui::RectTransform& total =
        eng::ui::RectTransform::Create("Score", &stamp, TopCentre(120.0f, {900.0f, 130.0f}));
    parts.StampScoreLabel = Label(total.GetGameObject(), 104.0f, eng::Color::Hex(0xFFD84A));
    parts.StampScoreLabel->SetText("0");
    parts.Score->_scoreScreenText = parts.StampScoreLabel;
    // The stamp covers 60 to 320 below the top, across the score pill (40 to 170) and the
    // next-sphere row (190 to 310), so it must not be shown together with them.
    stamp.SetActive(false);

    RectDef chest;
    chest.AnchorMin = chest.AnchorMax = {0.0f, 1.0f};
    // Below the game panel's corner buttons, left of the next-sphere row.
    chest.AnchoredPosition = {110.0f, -300.0f};
    chest.SizeDelta = {130.0f, 136.0f};
    // An empty rectangle: only its transform is used, passed by Wire to the session as the chest's
    // place.
    parts.ChestSlot = &eng::ui::RectTransform::Create("ChestSlot", hud, chest).GetTransform();

    parts.Hider = hud->AddComponent<UiHider>();
    // Exactly the two parts the stamp would overlap; the combo label and the input area are in
    // neither list.
    parts.Hider->_hideObjList = {&score, &parts.NextSphere->GetGameObject()};
    parts.Hider->_unHideObjList = {&stamp};
    return parts;
}

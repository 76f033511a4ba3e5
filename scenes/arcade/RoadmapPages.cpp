/*
 * Holds the layouts of the roadmap pages as a table and turns them into prefabs. Register adds the
 * tail and one builder per table row, and returns the page names for the roadmap to choose from. A
 * builder places decorations, path stones and level dots on a page of fixed size, and gives
 * RoadmapElement pointers to the dots, the decorations and the start point. What a dot shows is
 * left to RoadmapLevelBtn, which gets the pictures and sprites for its states.
 */
#include "arcade/RoadmapPages.h"

#include <cmath>

#include "UiKit.h"
#include "arcade/RoadmapElement.h"
#include "arcade/RoadmapLevelBtn.h"
#include "arcade/RoadmapProp.h"
#include "core/GameObject.h"
#include "core/Resources.h"
#include "render/SpriteLibrary.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace {

// A point on a page; X counts from the vertical centre line, so negative is left.
struct Spot {
    float X;
    float Y;  // from the page's bottom
};

// A picture beside the path, drawn as a square with side Size and centred on At.
struct Decoration {
    const char* Sprite;
    Spot At;
    float Size;
};

// One page template. Dots run along the path from bottom to top. Listing fewer than DOTS still
// compiles, but the missing ones land at {0, 0}.
struct PageLook {
    const char* Name;
    Spot Dots[RoadmapPages::DOTS];
    std::vector<Decoration> Props;
};

// The order here is the order of the names Register returns. A page is 1080 wide, so X plus half
// the size should stay within 540: the gift at 420 with size 150 reaches 495.
const PageLook PAGES[] = {
    {"RoadmapMeadow",
     {{-260, 120},
      {-40, 260},
      {220, 400},
      {300, 570},
      {80, 720},
      {-200, 860},
      {-320, 1030},
      {-120, 1180},
      {160, 1320},
      {300, 1500}},
     {{"star", {-400, 300}, 110},
      {"sphere_2_face_1", {380, 220}, 150},
      {"gift", {420, 820}, 150},
      {"coin", {-420, 620}, 100},
      {"sphere_5_face_2", {-400, 1330}, 180},
      {"star", {420, 1160}, 90},
      {"cloud", {-60, 980}, 260}}},
    {"RoadmapLagoon",
     {{0, 110},
      {250, 240},
      {320, 420},
      {120, 560},
      {-160, 650},
      {-330, 820},
      {-220, 1010},
      {40, 1120},
      {280, 1290},
      {120, 1480}},
     {{"sphere_7_face_1", {-380, 260}, 190},
      {"crown", {-300, 480}, 120},
      {"coin", {400, 700}, 100},
      {"cloud", {100, 860}, 280},
      {"trophy", {410, 1050}, 140},
      {"sphere_3_face_2", {-380, 1250}, 150},
      {"star", {-120, 1420}, 100}}},
    {"RoadmapCandy",
     {{240, 120},
      {20, 230},
      {-240, 350},
      {-320, 540},
      {-100, 680},
      {180, 790},
      {330, 960},
      {160, 1130},
      {-140, 1250},
      {-300, 1440}},
     {{"sphere_9_face_1", {-380, 150}, 200},
      {"gift", {-80, 470}, 140},
      {"star", {400, 420}, 110},
      {"cloud", {-300, 1000}, 260},
      {"coin", {420, 1320}, 100},
      {"sphere_4_face_2", {60, 1000}, 150},
      {"crown", {160, 1560}, 110}}},
};

// Measures from the bottom centre of the parent, which is what makes Spot's coordinates work at
// any page height.
eng::ui::RectDef At(Spot spot, eng::Vector2 size) {
    eng::ui::RectDef def;
    def.AnchorMin = def.AnchorMax = {0.5f, 0.0f};
    def.AnchoredPosition = {spot.X, spot.Y};
    def.SizeDelta = size;
    return def;
}

// Anchored and pivoted at the bottom centre, so a page or tail is placed by its lower edge and
// pages can be stacked by adding heights.
eng::ui::RectDef Page(float height) {
    eng::ui::RectDef def;
    def.AnchorMin = def.AnchorMax = {0.5f, 0.0f};
    def.Pivot = {0.5f, 0.0f};
    def.SizeDelta = {1080.0f, height};
    return def;
}

// Builds one level dot with its possible looks stacked inside the button: the normal picture, the
// boss picture, the number and the lock. The boss picture and lock start hidden; RoadmapLevelBtn
// holds pointers to switch them. The index goes into the object's name, not into the component.
RoadmapLevelBtn* Dot(eng::GameObject* page, int index, Spot spot) {
    eng::ui::Button& button = UiKit::Button("Dot" + std::to_string(index), page,
                                            "roadmap_node_locked", At(spot, {150, 158}));
    eng::GameObject* object = &button.GetGameObject();
    // The button's own picture stays clear: the two looks below show instead.
    if (auto* own = object->GetComponent<eng::ui::Image>()) {
        // Made transparent rather than removed, so the button keeps its image.
        own->SetColor(eng::Color::Clear());
    }
    auto* dot = object->AddComponent<RoadmapLevelBtn>();
    dot->_lvlBtn = &button;
    eng::ui::Image& look =
        UiKit::Picture("Default", object, "roadmap_node_locked", UiKit::Stretch());
    dot->_defaultBtn = &look.GetGameObject();
    dot->_defaultBtnImage = &look;
    // The three sprites share one picture, _defaultBtnImage, while a boss level has a picture of
    // its own.
    dot->_default = eng::SpriteLibrary::Find("roadmap_node_locked");
    dot->_completed = eng::SpriteLibrary::Find("roadmap_node_done");
    dot->_current = eng::SpriteLibrary::Find("roadmap_node_current");
    eng::ui::Image& boss = UiKit::Picture("Boss", object, "roadmap_node_boss", UiKit::Stretch());
    dot->_bossBtnImage = &boss;
    dot->_bossBtn = &boss.GetGameObject();
    dot->_bossBtn->SetActive(false);
    dot->_lvlNum = &UiKit::Label("Number", object, UiKit::Stretch(0, 12, 0, 0), 54.0f);
    dot->_lockBadge =
        &UiKit::Picture("Lock", object, "icon_lock", UiKit::Pin({1, 0}, {-22, 26}, {64, 64}))
             .GetGameObject();
    dot->_lockBadge->SetActive(false);
    return dot;
}

// Small path stones from one dot to the next.
void Trail(eng::GameObject* page, Spot from, Spot to) {
    // Stones stand at a quarter, half and three quarters of the way, clear of both dots. From
    // {-260, 120} to {-40, 260} they land on {-205, 155}, {-150, 190} and {-95, 225}.
    for (int k = 1; k <= 3; ++k) {
        const float t = static_cast<float>(k) / 4.0f;
        const Spot at{from.X + (to.X - from.X) * t, from.Y + (to.Y - from.Y) * t};
        UiKit::Picture("Stone", page, "roadmap_dot", At(at, {34, 34}));
    }
}

// Creates decorations first, then stones, then dots, so that later siblings lie over earlier ones
// and the dots stay on top of the path.
eng::GameObject* BuildPage(const PageLook& look, eng::GameObject* parent) {
    eng::GameObject* page =
        UiKit::Object(UiKit::Node(look.Name, parent, Page(RoadmapPages::PAGE_HEIGHT)));
    auto* element = page->AddComponent<RoadmapElement>();
    for (const Decoration& d : look.Props) {
        eng::ui::Image& picture =
            UiKit::Picture("Prop", page, d.Sprite, At(d.At, {d.Size, d.Size}));
        element->_props.push_back(picture.GetGameObject().AddComponent<RoadmapProp>());
    }
    // Joins neighbours, so ten dots give nine trails; the bound keeps i + 1 inside the array.
    for (int i = 0; i + 1 < RoadmapPages::DOTS; ++i) {
        Trail(page, look.Dots[i], look.Dots[i + 1]);
    }
    // From the page below into this one.
    Trail(page, {look.Dots[0].X * 0.3f, -90.0f}, look.Dots[0]);
    for (int i = 0; i < RoadmapPages::DOTS; ++i) {
        // Added in path order, so an index in _btns is the dot's place on the page.
        element->_btns.push_back(Dot(page, i, look.Dots[i]));
    }
    // Beside the first dot on its outer side, and 70 lower: {-260, 120} gives {-410, 50}. A dot
    // exactly in the middle counts as left, so {0, 110} gives {-150, 40}.
    const Spot start{look.Dots[0].X + (look.Dots[0].X > 0 ? 150.0f : -150.0f),
                     look.Dots[0].Y - 70.0f};
    element->_startPoint = &UiKit::Node("StartPoint", page, At(start, {10, 10}));
    return page;
}

// The closing piece of the roadmap: two spheres and no dots, so it has no RoadmapElement.
eng::GameObject* BuildTail(eng::GameObject* parent) {
    eng::GameObject* tail =
        UiKit::Object(UiKit::Node(RoadmapPages::TAIL, parent, Page(RoadmapPages::TAIL_HEIGHT)));
    // Above the play button, which covers the lowest part of the screen. The arcade's name is on
    // the fixed header, so nothing here reads as a button that moves away.
    UiKit::Picture("Sphere", tail, "sphere_1_face_1", UiKit::FromBottom(-390, 450, {140, 140}));
    UiKit::Picture("Sphere2", tail, "sphere_6_face_2", UiKit::FromBottom(400, 470, {170, 170}));
    return tail;
}

}  // namespace

std::vector<std::string> RoadmapPages::Register() {
    std::vector<std::string> names;
    eng::Resources::RegisterPrefab(TAIL, &BuildTail);
    for (const PageLook& look : PAGES) {
        // Capturing the row by reference is sound because PAGES lives as long as the program; a
        // local copy would be gone when the prefab is built.
        eng::Resources::RegisterPrefab(
            look.Name, [&look](eng::GameObject* parent) { return BuildPage(look, parent); });
        // The tail is not in the list, so it cannot be picked as a level page.
        names.emplace_back(look.Name);
    }
    return names;
}

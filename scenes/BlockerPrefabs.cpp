/*
 * Builds two full-screen covers under a given canvas: clouds that close and open by animation, and
 * a veil with a spinner. For the clouds, a small state machine rests in Hidden, plays Open once on
 * its trigger and returns by itself. The layout component receives the wash, the cloud positions
 * and the animator, while the blocker component receives the animator alone. In both prefabs the
 * component sits on the root and the visible part is a child, so that part can be hidden while the
 * root stays active.
 */
#include <memory>
#include <string>

#include "CloudCover.h"
#include "ShellPrefabs.h"
#include "Spinner.h"
#include "UiKit.h"
#include "core/GameObject.h"
#include "render/Animator.h"
#include "render/AnimatorController.h"
#include "blockers/CloudBlocker.h"
#include "blockers/LoaderBlocker.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"

namespace {

// The cover closes in 0.4 s (when the callers go on), holds, and opens again by itself.
constexpr float CLOSED_AT = 0.4f;
// The cover stays closed for 0.25 s, from 0.4 to 0.65, and then takes 0.5 s to open, up to 1.15.
constexpr float OPENS_AT = 0.65f;
constexpr float CLIP_SECONDS = 1.15f;
constexpr int CLOUD_ROWS = 7;
// Smaller than the cloud height of 450, so neighbouring rows overlap by 130 units and leave no gap
// between their rectangles.
constexpr float ROW_STEP = 320.0f;

std::shared_ptr<const eng::AnimatorController> CloudController() {
    auto controller = std::make_shared<eng::AnimatorController>();
    controller->Parameters.push_back(
        {CloudBlocker::OPEN_TRIGGER, eng::AnimatorParameterType::Trigger, false});
    eng::AnimatorLayer layer;
    layer.Name = "Base";
    layer.DefaultState = "Hidden";
    eng::AnimatorState hidden;
    hidden.Name = "Hidden";
    eng::AnimatorState open;
    open.Name = "Open";
    open.Clip.Length = CLIP_SECONDS;
    // Must match the name of the child made in Clouds, which starts inactive.
    open.Clip.Show = {"Cover"};
    eng::AnimationCurve cover;
    cover.Property = eng::CurveProperty::Value;
    cover.Name = "cover";
    // The value rises from 0 to 1, holds, and falls back to 0 exactly at the end of the clip, so
    // the return to Hidden causes no jump.
    cover.Keys = {{0.0f, 0.0f}, {CLOSED_AT, 1.0f}, {OPENS_AT, 1.0f}, {CLIP_SECONDS, 0.0f}};
    open.Clip.Curves.push_back(cover);
    layer.States = {hidden, open};
    eng::AnimatorTransition toOpen;
    toOpen.To = "Open";
    toOpen.Trigger = CloudBlocker::OPEN_TRIGGER;
    eng::AnimatorTransition back;
    back.From = "Open";
    back.To = "Hidden";
    // No trigger is needed to go back: the transition is taken when the clip has ended.
    back.AtEnd = true;
    layer.Transitions = {toOpen, back};
    controller->Layers.push_back(layer);
    return controller;
}

}  // namespace

CloudBlocker& ShellPrefabs::Clouds(eng::GameObject* canvas) {
    eng::GameObject* root = UiKit::Object(UiKit::Node("Clouds", canvas, UiKit::Stretch()));
    eng::GameObject* cover = UiKit::Object(UiKit::Node("Cover", root, UiKit::Stretch()));
    eng::ui::Image& wash = UiKit::Fill("Wash", cover, eng::Color::Hex(0xEEF3FF),
                                       UiKit::Stretch(-100, -100, -100, -100));
    wash.RaycastTarget = true;  // the page under the clouds takes no touch while it changes
    auto* layout = root->AddComponent<CloudCover>();
    layout->Wash = &wash;
    for (int row = 0; row < CLOUD_ROWS; ++row) {
        // Rows run from y 900 down to -1020. With 225 units on either side of its centre, the
        // column of clouds spans 1125 to -1245.
        const float y = 960.0f - 60.0f - ROW_STEP * static_cast<float>(row);
        for (int side = -1; side <= 1; side += 2) {
            // Odd rows sit 90 units further out on both sides, so the clouds do not line up in
            // straight columns.
            const float stagger = (row % 2 == 0 ? 0.0f : 90.0f) * static_cast<float>(side);
            eng::ui::Image& cloud =
                UiKit::Picture("Cloud" + std::to_string(row) + (side < 0 ? "L" : "R"), cover,
                               "cloud", UiKit::Centered(0, y, {900, 450}));
            cloud.RaycastTarget = false;
            auto* rect = cloud.GetComponent<eng::ui::RectTransform>();
            // Each cloud gets a far and a near position: 1100 units from the centre, and 250 or
            // 340 for even and odd rows. At the near one the two 900-wide clouds of a row overlap
            // across the middle, by 400 or 220 units.
            layout->Clouds.push_back({rect,
                                      {static_cast<float>(side) * 1100.0f, y},
                                      {static_cast<float>(side) * 250.0f + stagger, y}});
        }
    }
    // Hidden at first, so the wash does not block touches before the clouds are called for.
    cover->SetActive(false);
    auto* animator = root->AddComponent<eng::Animator>(CloudController());
    layout->Anim = animator;
    auto* blocker = root->AddComponent<CloudBlocker>();
    blocker->_anim = animator;
    return *blocker;
}

LoaderBlocker& ShellPrefabs::Loader(eng::GameObject* canvas) {
    eng::GameObject* root = UiKit::Object(UiKit::Node("LoaderBlocker", canvas, UiKit::Stretch()));
    eng::GameObject* cover = UiKit::Object(UiKit::Node("Blocker", root, UiKit::Stretch()));
    // It covers the loading pages: a light veil that takes every touch, and a spinner between
    // their art and their bar.
    UiKit::Veil(cover, 0.4f);
    UiKit::Picture("Spinner", cover, "loading_spinner", UiKit::FromTop(0, 1362, {120, 120}))
        .GetGameObject()
        .AddComponent<Spinner>();
    auto* blocker = root->AddComponent<LoaderBlocker>();
    // The blocker is handed the child and not its own root, so switching the cover off leaves the
    // component itself active.
    blocker->_blocker = cover;
    return *blocker;
}

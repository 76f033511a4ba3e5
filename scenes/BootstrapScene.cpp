/*
 * Builds the objects that are needed before the game scene exists. One root carries the AppCoreUI
 * component and, as its children, a camera and two view canvases, for loading and for a lost
 * connection. A separate object carries the bootstrap, which receives the views and the
 * configuration. The views come first because the bootstrap points at them, and the bootstrap's
 * object is activated last, when its fields are complete.
 */
#include "BootstrapScene.h"

#include "ShellPrefabs.h"
#include "UiKit.h"
#include <optional>
#include <string>

#include "core/DeploymentSettings.h"
#include "core/GameObject.h"
#include "render/Camera.h"
#include "startup/AppBootstrap.h"
#include "startup/AppCoreConfig.h"
#include "startup/AppCoreUI.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace {

constexpr const char* NETWORK_GATE_SETTING = "startup.network_gate";

// Above everything a later scene builds and the ad banner (not the full-screen ad), so the views
// cover the switch of scenes.
constexpr int VIEWS_SORT_ORDER = 4500;

// The object is switched off before its canvas is added, and it is returned still inactive, so the
// caller can fill it while it is hidden. Build leaves both views that way and only stores pointers
// to them.
eng::GameObject* ViewCanvas(const char* name, eng::GameObject* parent, int order) {
    eng::ui::RectTransform& rect = UiKit::Node(name, parent, {});
    eng::GameObject* object = &rect.GetGameObject();
    object->SetActive(false);
    object->AddComponent<eng::ui::Canvas>()->SetSortOrder(order);
    return object;
}

}  // namespace

BootstrapScene::Parts BootstrapScene::Build() {
    Parts parts;
    eng::GameObject* viewsRoot = eng::GameObject::Create("AppCoreUI");
    AppCoreUI* views = viewsRoot->AddComponent<AppCoreUI>();

    eng::GameObject* cameraObject = eng::GameObject::Create("BootCamera", viewsRoot);
    cameraObject->GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
    auto* camera = cameraObject->AddComponent<eng::Camera>();
    camera->BackgroundColor = eng::Color::Hex(0x6A4FE0);
    camera->Depth = -1;
    // The camera starts disabled; the views component holds the pointer through which it can be
    // enabled.
    camera->SetEnabled(false);
    views->_camera = camera;

    eng::GameObject* loading = ViewCanvas("LoadingView", viewsRoot, VIEWS_SORT_ORDER);
    ShellPrefabs::Splash(loading, true);
    views->_loading = loading;

    // One order above the loading view, so this view covers it when both are up.
    eng::GameObject* offline = ViewCanvas("NoInternetView", viewsRoot, VIEWS_SORT_ORDER + 1);
    UiKit::Backdrop(offline, "bg_menu").RaycastTarget = true;
    UiKit::Veil(offline, 0.35f);
    eng::GameObject* card = UiKit::Object(UiKit::Card(
        "Card", offline, UiKit::Centered(0, 0, {880, 760}), "no_internet_title", "ui_ribbon_red"));
    UiKit::Picture("Mascot", card, "mascot_cat_sad", UiKit::FromTop(0, 320, {300, 300}));
    UiKit::Term("Text", card, "no_internet_text", UiKit::FromTop(0, 590, {780, 200}), 48.0f,
                UiKit::INK)
        .WordWrap = true;
    views->_noInternet = offline;

    eng::GameObject* bootObject = eng::GameObject::Create("AppBootstrap");
    // Inactive while the fields are set, so that the component does not wake without its views and
    // configuration.
    bootObject->SetActive(false);
    AppBootstrap* bootstrap = bootObject->AddComponent<AppBootstrap>();
    bootstrap->_appCoreUI = views;
    bootstrap->_appCoreConfig = AppCoreConfig::Load();
    // A deployment that must have the internet switches the gate on in its settings.
    if (std::optional<std::string> gate =
            eng::DeploymentSettings::Instance().Find(NETWORK_GATE_SETTING)) {
        // Only "true" and "1" switch the gate on. Another value, such as "yes" or "TRUE", switches
        // it off even if the loaded configuration had it on, while an absent setting leaves the
        // configuration as loaded.
        bootstrap->_appCoreConfig.SetNetworkConnectModuleEnabled(*gate == "true" || *gate == "1");
    }
    bootObject->SetActive(true);  // created: the loading view goes up

    parts.Views = views;
    parts.Bootstrap = bootstrap;
    return parts;
}

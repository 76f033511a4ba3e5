// The module's root: a canvas above the game's, the loading indicator and the technical-work
// notice (both hidden), and the components the module finds it by.
#include "AccountLook.h"
#include "AccountPrefabBuilders.h"
#include "account/ui/TechnicalWorkWindow.h"
#include "account/ui/VelmoraIdentityCanvas.h"
#include "account/ui/VelmoraIdentityRuntime.h"
#include "core/GameObject.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace VelmoraID {
namespace {

// Above every game panel and pop-up.
constexpr int SORT_ORDER = 500;

// Returns the bare object and not a component, because the canvas component is given the screen as
// a whole to show or hide.
eng::GameObject& LoadingScreen(eng::GameObject& root) {
    auto& screen = AccountLook::Node("LoadingScreen", root, AccountLook::Stretch());
    // The dim is made a touch target explicitly, so while the screen is active it takes the
    // touches that would otherwise reach what lies beneath.
    AccountLook::Dim(screen, 0.45f).RaycastTarget = true;
    AccountLook::Picture("Badge", screen, "ui_panel_dark", AccountLook::Centered({240, 240}));
    AccountLook::Spinner("Spinner", screen, 140.0f);
    // Switches off the screen itself, so its children are hidden with it. Finish later activates
    // the root, and this flag is what keeps the indicator from appearing at start-up.
    screen.SetActive(false);
    return screen;
}

TechnicalWorkWindow& TechnicalWork(eng::GameObject& root) {
    auto& screen = AccountLook::Node("TechnicalWorkWindow", root, AccountLook::Stretch());
    AccountLook::Dim(screen, 0.62f).RaycastTarget = true;
    // The card is 600 high, reaching 300 either way from its centre. The icon spans 125 to 235,
    // the text -100 to 120 and the button -256 to -124, so the three don't overlap; a taller text
    // box needs the others moved.
    auto& card = AccountLook::Picture("Card", screen, "ui_panel", AccountLook::Centered({860, 600}),
                                      eng::Color::Hex(0xfff8ee));
    card.RaycastTarget = true;
    AccountLook::Picture("Icon", card.GetGameObject(), "icon_info",
                         AccountLook::Centered({110, 110}, {0, 180}), eng::Color::Hex(0x5b7cf0));
    auto& content = AccountLook::Label("Content", card.GetGameObject(),
                                       AccountLook::Centered({740, 220}, {0, 10}), 44.0f,
                                       AccountLook::INK, true);
    auto& ok =
        AccountLook::Button("OkButton", card.GetGameObject(),
                            AccountLook::Centered({420, AccountLook::BUTTON_HEIGHT}, {0, -190}),
                            "ui_button_green", LocalizationKey::ok);
    // The Def is filled by position, text first and button second, so the order must match its
    // declaration.
    auto* window =
        screen.AddComponent<TechnicalWorkWindow>(TechnicalWorkWindow::Def{&content, &ok});
    screen.SetActive(false);
    return *window;
}

}  // namespace

eng::GameObject* BuildVelmoraCore(eng::GameObject* parent) {
    auto& root = AccountLook::BeginPrefab("VelmoraCore", parent);
    // The sort order applies to the one canvas on the root, and so to both overlays built beneath
    // it.
    root.AddComponent<eng::ui::Canvas>()->SetSortOrder(SORT_ORDER);
    auto& loading = LoadingScreen(root);
    auto& technicalWork = TechnicalWork(root);
    root.AddComponent<VelmoraIdentityRuntime>();
    // Added after both overlays exist, since it takes their addresses: an object for the loading
    // screen, a window component for the notice.
    root.AddComponent<VelmoraIdentityCanvas>(VelmoraIdentityCanvas::Def{&loading, &technicalWork});
    return AccountLook::Finish(root);
}

}  // namespace VelmoraID

/*
 * Builds the tutorial overlay and fills its TutorBrain with steps read from a JSON file. The
 * overlay is stacked from back to front: dimmer, highlight frame, tap surface, then a bubble and a
 * mascot for each entry of MASCOTS. The file's four scripts become four lists of TutorStep, and a
 * step may point to a zone rect that says what to highlight. Zones can copy the rects of buttons
 * found under the canvas, so the panels with those buttons have to exist first. Bad data is logged
 * or passed over and doesn't stop the build.
 */
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "ShellPrefabs.h"
#include "UiKit.h"
#include "core/GameObject.h"
#include "core/Json.h"
#include "core/Log.h"
#include "core/Resources.h"
#include "shell/audio/ButtonSound.h"
#include "shell/panels/LocalizedLabel.h"
#include "shell/tutorial/TutorBrain.h"
#include "shell/tutorial/TutorStep.h"
#include "ui/Button.h"
#include "ui/CanvasGroup.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace {

constexpr const char* SCRIPTS_FILE = "config/TutorScripts.json";

// Each mascot picture, and where it and its bubble stand: low over the bottom of the screen, or
// in the middle, clear of the menu's buttons.
struct Mascot {
    // A row's place in MASCOTS is the number a step gives as "cat", and also the index of its
    // picture, bubble and text in the brain's lists. Reordering the rows therefore changes the
    // mascot of existing steps: "cat": 2 means mascot_cat_cheer.
    const char* Sprite;
    bool Low;
};
constexpr std::array<Mascot, 4> MASCOTS = {{
    {"mascot_cat", true},
    {"mascot_cat_point", false},
    {"mascot_cat_cheer", false},
    {"mascot_cat_sad", true},
}};

// A picture that is only looked at. Bubbles and mascots lie in front of the tap surface, so with
// RaycastTarget left on they would swallow the taps meant for it.
eng::ui::Image& Visual(std::string_view name, eng::GameObject* parent, std::string_view sprite,
                       const eng::ui::RectValues& def) {
    eng::ui::Image& image = UiKit::Picture(name, parent, sprite, def);
    image.RaycastTarget = false;
    return image;
}

// A zone rect beside the highlight frame: a button's own rect (its parents stretch over the
// screen as the tutorial does), grown by the padding, or a rect given outright.
eng::ui::RectTransform* Zone(const eng::Json& def, eng::GameObject* canvas, eng::GameObject* zones,
                             const std::string& stepName) {
    eng::ui::RectValues values;
    std::string target;
    if (eng::json::Read(def, "target", target)) {
        // The target is an object name given in code, such as "Play", so renaming a button there
        // breaks the zones that refer to it.
        eng::GameObject* object = canvas->FindChild(target);
        auto* rect = object != nullptr ? object->GetComponent<eng::ui::RectTransform>() : nullptr;
        if (rect == nullptr) {
            eng::Log::Warning("Tutorial step " + stepName + ": no zone target " + target +
                              "; shown over the dimmed screen");
            // A null zone doesn't drop the step: Script still adds it, and its text is shown
            // without a highlight.
            return nullptr;
        }
        double pad = 0.0;
        eng::json::Read(def, "pad", pad);
        // Anchors and offset are copied as they are, which fits only a target whose parents fill
        // the screen; the icon inside a button would land in the wrong place. The padding is added
        // once to the whole width and height, so a pad of 40 turns a 200×209 slot into 240×249.
        values = rect->Values();
        values.SizeDelta.x += static_cast<float>(pad);
        values.SizeDelta.y += static_cast<float>(pad);
    } else {
        double x = 0, y = 0, w = 0, h = 0;
        // All four numbers are required; a rect with one missing is refused and not completed with
        // zeros.
        if (!eng::json::Read(def, "x", x) || !eng::json::Read(def, "y", y) ||
            !eng::json::Read(def, "w", w) || !eng::json::Read(def, "h", h)) {
            eng::Log::Warning("Tutorial step " + stepName +
                              ": a zone needs a target or x, y, w and h");
            return nullptr;
        }
        // x and y are measured from the centre of the screen with y up, so y = -300 puts the
        // zone's centre 300 below the middle.
        values = UiKit::Centered(static_cast<float>(x), static_cast<float>(y),
                                 {static_cast<float>(w), static_cast<float>(h)});
    }
    return &UiKit::Node(stepName, zones, values);
}

// Turns one named array of the file into steps, kept in the file's order. A missing script gives a
// warning and an empty list, and an entry without a name is skipped while the rest still load.
std::vector<TutorStep*> Script(const eng::Json& root, const char* name, eng::GameObject* steps,
                               eng::GameObject* zones, eng::GameObject* canvas) {
    std::vector<TutorStep*> script;
    auto it = root.find(name);
    if (it == root.end() || !it->is_array()) {
        eng::Log::Warning(std::string("Tutorial script ") + name + " is missing");
        return script;
    }
    for (const eng::Json& entry : *it) {
        std::string term;
        if (!entry.is_object() || !eng::json::Read(entry, "name", term) || term.empty()) {
            eng::Log::Warning(std::string("Tutorial script ") + name +
                              ": a step without a text is skipped");
            continue;
        }
        auto* step = eng::GameObject::Create(term, steps)->AddComponent<TutorStep>();
        step->_name = term;
        eng::json::Read(entry, "keys", step->_keysName);
        // This "pad" is a text stored in _padName; the "pad" inside a zone is a number that
        // enlarges its rect.
        eng::json::Read(entry, "pad", step->_padName);
        std::string type = "TextOnly";
        eng::json::Read(entry, "type", type);
        // The comparison is exact: any other spelling, "interactive" included, gives a TextOnly
        // step.
        step->_type = type == "Interactive" ? TutorType::Interactive : TutorType::TextOnly;
        int count = step->_interactiveCount;
        // A count of zero or less is ignored and the step keeps its own default.
        if (eng::json::Read(entry, "count", count) && count >= 1) {
            step->_interactiveCount = count;
        }
        int cat = 0;
        // Only 0 to 3 are accepted with the present four mascots, so _catType is not set to an
        // index past the end of the brain's lists.
        if (eng::json::Read(entry, "cat", cat) && cat >= 0 &&
            cat < static_cast<int>(MASCOTS.size())) {
            step->_catType = cat;
        }
        if (auto zone = entry.find("zone"); zone != entry.end() && zone->is_object()) {
            step->_zone = Zone(*zone, canvas, zones, term);
        }
        script.push_back(step);
    }
    return script;
}

}  // namespace

TutorBrain& ShellPrefabs::Tutorial(eng::GameObject* canvas) {
    eng::ui::RectTransform& rootRect = UiKit::Node("Tutorial", canvas, UiKit::Stretch());
    eng::GameObject* root = &rootRect.GetGameObject();
    // Switched off before the brain is added, so it can't wake while its fields are still empty.
    root->SetActive(false);
    auto* brain = root->AddComponent<TutorBrain>();
    brain->canv = root->AddComponent<eng::ui::CanvasGroup>();
    brain->canv->SetAlpha(0.0f);

    // Added first, so that the highlight, the bubbles and the mascots are drawn over the dimming.
    eng::ui::Image& dark = UiKit::Veil(root, 0.62f);
    dark.GetGameObject().SetActive(false);
    brain->_dark = &dark.GetGameObject();

    eng::ui::Image& frame =
        Visual("Highlight", root, "ui_highlight", UiKit::Centered(0, 0, {300, 300}));
    frame.GetGameObject().SetActive(false);
    brain->_interactive = frame.GetComponent<eng::ui::RectTransform>();

    // Taps anywhere count as the next button while a step is shown.
    eng::ui::Image& surface = UiKit::Fill("Next", root, eng::Color::Clear(), UiKit::Stretch());
    surface.RaycastTarget = true;
    brain->_nextBtn = surface.GetGameObject().AddComponent<eng::ui::Button>();
    brain->_nextBtn->UseColorTint = false;
    // This button is put together by hand, so it needs its own tap sound, which UiKit::Button
    // would have brought along.
    surface.GetGameObject().AddComponent<ButtonSound>()->soundButton = brain->_nextBtn;

    for (std::size_t i = 0; i < MASCOTS.size(); ++i) {
        const Mascot& mascot = MASCOTS[i];
        const std::string index = std::to_string(i);
        // The middle place is the menu's own mascot's, so the one over the dimmer hides it. The
        // low one stands above the row of boosters, which the tutorial talks about.
        const eng::ui::RectValues catAt = mascot.Low ? UiKit::FromBottom(-345, 450, {330, 330})
                                                     : UiKit::FromTop(0, 1040, {500, 500});
        const eng::ui::RectValues bubbleAt = mascot.Low ? UiKit::FromBottom(125, 690, {700, 430})
                                                        : UiKit::FromTop(150, 590, {720, 430});
        eng::ui::Image& bubble = Visual("Bubble" + index, root, "ui_bubble", bubbleAt);
        eng::GameObject* bubbleObject = &bubble.GetGameObject();
        // The bottom margin of 136 keeps the message off the tap hint; a 700×430 bubble leaves it
        // 592×264. Labels are single lines by default, so wrapping is turned on for the longer
        // texts.
        eng::ui::Text& text =
            UiKit::Label("Text", bubbleObject, UiKit::Stretch(58, 136, 50, 30), 48.0f, UiKit::INK);
        text.WordWrap = true;
        brain->_messeges.push_back(&text);
        eng::ui::Text& tap =
            UiKit::Term("Tap", bubbleObject, "tutor_tap",
                        UiKit::Pin({1, 0}, {-345, 100}, {600, 44}), 34.0f, UiKit::CREAM_TEXT);
        tap.Align = eng::TextAlign::Right;
        // Used without a check: this relies on UiKit::Term putting a LocalizedLabel on the text's
        // own object.
        auto* tapTerm = tap.GetComponent<LocalizedLabel>();
        tapTerm->KeysTerm = "tutor_tap_keys";
        tapTerm->PadTerm = "tutor_tap_pad";
        bubbleObject->SetActive(false);
        brain->_mesImg.push_back(bubbleObject);
        // Made after its bubble, so the mascot is drawn over the bubble's edge where the two
        // overlap.
        eng::ui::Image& cat = Visual("Mascot" + index, root, mascot.Sprite, catAt);
        cat.GetGameObject().SetActive(false);
        brain->_cats.push_back(&cat.GetGameObject());
    }

    eng::GameObject* steps = eng::GameObject::Create("Steps", root);
    eng::GameObject* zones = UiKit::Object(UiKit::Node("Zones", root, UiKit::Stretch()));
    // Zones only hold rects for the steps to point to, so their parent stays off.
    zones->SetActive(false);
    std::optional<std::string> text = eng::Resources::LoadText(SCRIPTS_FILE);
    // A file that can't be loaded and text that can't be parsed both end as an empty optional, so
    // the check below covers the two cases and also a root that isn't an object.
    std::optional<eng::Json> scripts = text ? eng::json::Parse(*text) : std::nullopt;
    if (!scripts || !scripts->is_object()) {
        eng::Log::Error(std::string("Tutorial scripts ") + SCRIPTS_FILE +
                        " are missing or unreadable; no tutorial is shown");
        // The overlay is complete at this point but the four step lists are empty, so the caller
        // still gets a valid reference.
        return *brain;
    }
    // Each script is read on its own: if "boss" is missing, just _stepsBoss is left empty. The key
    // "default" fills _steps.
    brain->_stepsMenu = Script(*scripts, "menu", steps, zones, canvas);
    brain->_steps = Script(*scripts, "default", steps, zones, canvas);
    brain->_stepsArcade = Script(*scripts, "arcade", steps, zones, canvas);
    brain->_stepsBoss = Script(*scripts, "boss", steps, zones, canvas);
    return *brain;
}

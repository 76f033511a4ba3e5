/*
 * Builds the shell's interface pieces in layers. Small helpers turn margins or pinned points into
 * rect values; Node makes an object from such a rect, Picture, Fill and Label put a graphic on it,
 * and buttons, cards and captions are put together from those. Graphics start out ignoring
 * touches, and the pieces that need them switch them on. Nothing is kept between calls: each piece
 * is built under the parent it is given and handed back by reference.
 */
#include "UiKit.h"

#include "FittedText.h"
#include "ScreenBleed.h"

#include <string>

#include "core/GameObject.h"
#include "render/SpriteLibrary.h"
#include "shell/audio/ButtonSound.h"
#include "shell/panels/LocalizedLabel.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

using eng::Vector2;
using eng::ui::RectDef;

namespace {
constexpr float BACKDROP_ASPECT = 720.0f / 1280.0f;
constexpr float PRESSED_SCALE = 0.94f;
constexpr float LABEL_OUTLINE = 5.0f;
}  // namespace

RectDef UiKit::Stretch(float left, float bottom, float right, float top) {
    RectDef def;
    def.AnchorMin = {0.0f, 0.0f};
    def.AnchorMax = {1.0f, 1.0f};
    // Half the difference of opposite margins shifts the centre. Stretch(58, 136, 50, 30) gives a
    // position of (4, 53) and a size of (-108, -166).
    def.AnchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
    // With the anchors spread over the parent the size is relative to it, so insets are negative
    // and negative margins reach outside.
    def.SizeDelta = {-(left + right), -(bottom + top)};
    return def;
}

RectDef UiKit::Pin(Vector2 anchor, Vector2 position, Vector2 size) {
    RectDef def;
    // Both anchors on one point make SizeDelta the real size, whatever the parent's.
    def.AnchorMin = def.AnchorMax = anchor;
    def.AnchoredPosition = position;
    def.SizeDelta = size;
    return def;
}

RectDef UiKit::FromTop(float x, float fromTop, Vector2 size) {
    return Pin({0.5f, 1.0f}, {x, -fromTop}, size);
}

RectDef UiKit::FromBottom(float x, float fromBottom, Vector2 size) {
    return Pin({0.5f, 0.0f}, {x, fromBottom}, size);
}

RectDef UiKit::Centered(float x, float y, Vector2 size) {
    return Pin({0.5f, 0.5f}, {x, y}, size);
}

eng::ui::RectTransform& UiKit::Node(std::string_view name, eng::GameObject* parent,
                                    const RectDef& def) {
    return eng::ui::RectTransform::Create(name, parent, def);
}

eng::GameObject* UiKit::Object(eng::ui::RectTransform& rect) {
    return &rect.GetGameObject();
}

eng::ui::Image& UiKit::Picture(std::string_view name, eng::GameObject* parent,
                               std::string_view sprite, const RectDef& def) {
    eng::ui::Image* image = Node(name, parent, def).GetGameObject().AddComponent<eng::ui::Image>();
    eng::Sprite art = eng::SpriteLibrary::Find(sprite);
    image->SetSprite(art);
    // Sliced art is stretched to the rect by its borders; other art keeps its proportions inside
    // it.
    image->SetType(art.IsSliced() ? eng::ui::ImageType::Sliced : eng::ui::ImageType::Simple);
    image->PreserveAspect = !art.IsSliced();
    image->RaycastTarget = false;
    return *image;
}

eng::ui::Image& UiKit::Fill(std::string_view name, eng::GameObject* parent, eng::Color color,
                            const RectDef& def) {
    eng::ui::Image* image = Node(name, parent, def).GetGameObject().AddComponent<eng::ui::Image>();
    image->SetColor(color);
    image->RaycastTarget = false;
    return *image;
}

eng::ui::Image& UiKit::Backdrop(eng::GameObject* parent, std::string_view sprite) {
    eng::ui::Image& image = Picture("Backdrop", parent, sprite, Centered(0, 0, {1080.0f, 1920.0f}));
    image.PreserveAspect = false;
    image.GetGameObject().AddComponent<ScreenBleed>()->Aspect = BACKDROP_ASPECT;
    return image;
}

eng::ui::Image& UiKit::Veil(eng::GameObject* parent, float alpha) {
    // The negative margins carry the veil 200 past every edge, and ScreenBleed gets the same
    // figure.
    eng::ui::Image& veil =
        Fill("Veil", parent, eng::Color::Hex(0x140F2E, alpha), Stretch(-200, -200, -200, -200));
    veil.RaycastTarget = true;
    veil.GetGameObject().AddComponent<ScreenBleed>()->Margin = 200.0f;
    return veil;
}

eng::ui::Text& UiKit::Label(std::string_view name, eng::GameObject* parent, const RectDef& def,
                            float size, eng::Color color, float outline) {
    eng::ui::Text* text = Node(name, parent, def).GetGameObject().AddComponent<FittedText>();
    text->FontSize = size;
    text->WordWrap = false;
    text->Bold = true;
    text->SetColor(color);
    text->RaycastTarget = false;
    // An outline above 0 is used as given. With 0, white text gets 5 and any other colour none, so
    // a white label without an outline can't be had by passing 0.
    float width = outline > 0.0f ? outline : (color == eng::Color::White() ? LABEL_OUTLINE : 0.0f);
    if (width > 0.0f) {
        text->OutlineColor = INK;
        text->OutlineWidth = width;
    }
    return *text;
}

eng::ui::Text& UiKit::Term(std::string_view name, eng::GameObject* parent, std::string_view term,
                           const RectDef& def, float size, eng::Color color, float outline) {
    eng::ui::Text& text = Label(name, parent, def, size, color, outline);
    auto* localized = text.GetGameObject().AddComponent<LocalizedLabel>();
    localized->Term = std::string(term);
    return text;
}

eng::ui::Button& UiKit::Button(std::string_view name, eng::GameObject* parent,
                               std::string_view sprite, const RectDef& def) {
    eng::ui::Image& image = Picture(name, parent, sprite, def);
    image.RaycastTarget = true;
    // Art that is not sliced would otherwise be fitted inside the rect, smaller than the area that
    // takes presses.
    image.PreserveAspect = false;
    eng::GameObject& object = image.GetGameObject();
    auto* button = object.AddComponent<eng::ui::Button>();
    button->PressedScale = PRESSED_SCALE;
    button->PressedColor = eng::Color{0.86f, 0.86f, 0.9f, 1.0f};
    object.AddComponent<ButtonSound>()->soundButton = button;
    return *button;
}

float UiKit::ContentOffset(std::string_view sprite, float height) {
    eng::SpriteLibrary* library = eng::SpriteLibrary::Current();
    eng::Sprite art = eng::SpriteLibrary::Find(sprite);
    // Without a library or a real height there is nothing to measure, and the height is divided by
    // below.
    if (library == nullptr || art.Height <= 0) {
        return 0.0f;
    }
    // Counted in art pixels from the top; without an entry the middle is used and the offset is 0.
    // For art 200 high with its centre at 90, drawn 100 high, the result is 5 upward.
    float centre =
        library->GetNumber(sprite, "content_center_y", static_cast<float>(art.Height) * 0.5f);
    // Art pixels above the middle, as a share of the drawn height.
    return (static_cast<float>(art.Height) * 0.5f - centre) / static_cast<float>(art.Height) *
           height;
}

eng::ui::Button& UiKit::RoundButton(std::string_view name, eng::GameObject* parent,
                                    std::string_view colour, std::string_view icon,
                                    const RectDef& def) {
    const std::string sprite = "ui_button_round_" + std::string(colour);
    eng::ui::Button& button = Button(name, parent, sprite, def);
    // The rect must be pinned, not stretched, for this to be the drawn height. At 150 the icon is
    // 84 square.
    const float size = def.SizeDelta.y;
    Picture("Icon", &button.GetGameObject(), icon,
            Centered(0, ContentOffset(sprite, size), {size * 0.56f, size * 0.56f}));
    return button;
}

eng::ui::Button& UiKit::WideButton(std::string_view name, eng::GameObject* parent,
                                   std::string_view colour, std::string_view term,
                                   std::string_view icon, const RectDef& def, float textSize) {
    const std::string sprite = "ui_button_" + std::string(colour);
    eng::ui::Button& button = Button(name, parent, sprite, def);
    const float height = def.SizeDelta.y;
    const float lift = ContentOffset(sprite, height);
    // Without an icon the caption's rect is inset by 40 on both sides. With one, a 150 high button
    // has a 78 icon from 56 to 134, and the text starts at 152.
    float textLeft = 40.0f;
    if (!icon.empty()) {
        const float iconSize = height * 0.52f;
        Picture("Icon", &button.GetGameObject(), icon,
                Pin({0.0f, 0.5f}, {56.0f + iconSize * 0.5f, lift}, {iconSize, iconSize}));
        // A gap between icon and words, whatever the language's length.
        textLeft = 56.0f + iconSize + 18.0f;
    }
    // Right of the icon, with a margin on the far side.
    RectDef caption = Stretch(textLeft, 0, icon.empty() ? 40.0f : 34.0f, 0);
    caption.AnchoredPosition.y += lift;
    // Replaces the zero from Stretch: the caption gets 80% of the button's height.
    caption.SizeDelta.y = -height * 0.2f;
    Term("Caption", &button.GetGameObject(), term, caption, textSize);
    return button;
}

eng::ui::RectTransform& UiKit::Card(std::string_view name, eng::GameObject* parent,
                                    const RectDef& def, std::string_view titleTerm,
                                    std::string_view ribbon) {
    eng::ui::Image& card = Picture(name, parent, "ui_panel", def);
    card.RaycastTarget = true;  // touches on the card never reach what lies beneath
    auto* rect = card.GetComponent<eng::ui::RectTransform>();
    if (!titleTerm.empty()) {
        const float width = def.SizeDelta.x * 0.94f;
        // Centred 10 above the card's top edge, the 170 high ribbon reaches 95 above it and 75
        // into the card, so content has to start lower.
        eng::ui::Image& banner = Picture("Ribbon", &card.GetGameObject(), ribbon,
                                         Pin({0.5f, 1.0f}, {0.0f, 10.0f}, {width, 170.0f}));
        Term("Title", &banner.GetGameObject(), titleTerm, Stretch(96, 34, 96, 22), 76.0f);
    }
    return *rect;
}

// Hidden buttons take no place and leave no gap, so the row has to be spread again when one is
// shown or hidden. Null entries are skipped. Each x counts from the button's own anchor, so the
// row needs a common one.
void UiKit::SpreadRow(const std::vector<eng::ui::Button*>& buttons, float spacing) {
    std::vector<eng::ui::RectTransform*> shown;
    for (eng::ui::Button* button : buttons) {
        if (button != nullptr && button->GetGameObject().ActiveSelf()) {
            shown.push_back(button->GetComponent<eng::ui::RectTransform>());
        }
    }
    // Three buttons 200 apart start at -200, two at -100. The size is unsigned, so an empty row
    // must not have 1 taken from it.
    const float first =
        -0.5f * spacing * static_cast<float>(shown.size() - (shown.empty() ? 0 : 1));
    for (std::size_t i = 0; i < shown.size(); ++i) {
        eng::ui::RectTransform* rect = shown[i];
        const eng::ui::RectValues& values = rect->Values();
        rect->SetAnchoredPosition(
            {first + spacing * static_cast<float>(i), values.AnchoredPosition.y});
    }
}

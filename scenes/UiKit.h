#pragma once

#include <string_view>
#include <vector>

#include "core/Math.h"
#include "ui/RectValues.h"

namespace eng {
class GameObject;
namespace ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace eng

// The shell's look, built from the generated art: rectangles, pictures (9-slice when the art has
// borders), labels with outlines, buttons with their tap sound. Positions are reference pixels of
// the 1080×1920 layout, y up from the anchor unless a helper says otherwise.
class UiKit {
  public:
    // The dark outline of the art, used for text outlines on light backgrounds.
    static constexpr eng::Color INK = eng::Color::Hex(0x2B2357);
    static constexpr eng::Color CREAM_TEXT = eng::Color::Hex(0x5A3E2B);
    static constexpr eng::Color GOLD = eng::Color::Hex(0xFFD54A);

    // Stretched over the parent, inset by the margins.
    static eng::ui::RectValues Stretch(float left = 0, float bottom = 0, float right = 0,
                                       float top = 0);
    // Pinned to a point of the parent (anchor as fractions), offset by `position`.
    static eng::ui::RectValues Pin(eng::Vector2 anchor, eng::Vector2 position, eng::Vector2 size);
    // Centre `fromTop` reference pixels below the parent's top edge, `x` from its centre line.
    static eng::ui::RectValues FromTop(float x, float fromTop, eng::Vector2 size);
    // Centre `fromBottom` above the parent's bottom edge.
    static eng::ui::RectValues FromBottom(float x, float fromBottom, eng::Vector2 size);
    // Centre offset from the parent's centre (y up).
    static eng::ui::RectValues Centered(float x, float y, eng::Vector2 size);

    static eng::ui::RectTransform& Node(std::string_view name, eng::GameObject* parent,
                                        const eng::ui::RectValues& def);
    static eng::GameObject* Object(eng::ui::RectTransform& rect);

    // A picture by sprite name; sliced when the art has borders.
    static eng::ui::Image& Picture(std::string_view name, eng::GameObject* parent,
                                   std::string_view sprite, const eng::ui::RectValues& def);
    // A plain coloured rectangle.
    static eng::ui::Image& Fill(std::string_view name, eng::GameObject* parent, eng::Color color,
                                const eng::ui::RectValues& def);
    // A full-screen background picture that covers the parent at the art's aspect ratio.
    static eng::ui::Image& Backdrop(eng::GameObject* parent, std::string_view sprite);
    // A dark veil over everything beneath that takes every touch.
    static eng::ui::Image& Veil(eng::GameObject* parent, float alpha = 0.6f);

    // One line of bold text (white ones get the ink outline), shrunk to fit when too long.
    static eng::ui::Text& Label(std::string_view name, eng::GameObject* parent,
                                const eng::ui::RectValues& def, float size,
                                eng::Color color = eng::Color::White(), float outline = 0.0f);
    // A label showing a localization term, following the language.
    static eng::ui::Text& Term(std::string_view name, eng::GameObject* parent,
                               std::string_view term, const eng::ui::RectValues& def, float size,
                               eng::Color color = eng::Color::White(), float outline = 0.0f);

    // A pressable picture with press feedback and the tap sound.
    static eng::ui::Button& Button(std::string_view name, eng::GameObject* parent,
                                   std::string_view sprite, const eng::ui::RectValues& def);
    // A round button with a centred icon.
    static eng::ui::Button& RoundButton(std::string_view name, eng::GameObject* parent,
                                        std::string_view colour, std::string_view icon,
                                        const eng::ui::RectValues& def);
    // A wide button with a caption (a term) and, optionally, an icon on its left.
    static eng::ui::Button& WideButton(std::string_view name, eng::GameObject* parent,
                                       std::string_view colour, std::string_view term,
                                       std::string_view icon, const eng::ui::RectValues& def,
                                       float textSize);

    // A card: the cream panel with a ribbon title (a term) across its top edge.
    static eng::ui::RectTransform& Card(std::string_view name, eng::GameObject* parent,
                                        const eng::ui::RectValues& def, std::string_view titleTerm,
                                        std::string_view ribbon = "ui_ribbon_blue");

    // Lays the active ones of a row of buttons out evenly about the row's centre, keeping their
    // heights.
    static void SpreadRow(const std::vector<eng::ui::Button*>& buttons, float spacing);

    // The part of a button's height above its lip where captions and icons are centred.
    static float ContentOffset(std::string_view sprite, float height);
};

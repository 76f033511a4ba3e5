/*
 * Records drawing calls as commands, so that one frame can be compared with the last and then
 * played back on a Renderer2D. The draw methods append to _commands, keeping text in one shared
 * string and texture ids in _pictures. Damage works out which part of the screen differs between
 * two lists, using Same to compare commands and Bounds to find how far each can reach. Replay
 * issues the commands in the order they were recorded. Clear has to come before a new frame is
 * recorded, or it is added to the old one.
 */
#include "render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace eng {
namespace {

// A field added to TextStyle must be compared here too, or a change to it goes unnoticed and the
// old pixels stay.
bool SameStyle(const TextStyle& a, const TextStyle& b) {
    return a.FontSize == b.FontSize && a.TextColor == b.TextColor && a.Align == b.Align &&
           a.VAlign == b.VAlign && a.Bold == b.Bold && a.WordWrap == b.WordWrap &&
           a.OutlineColor == b.OutlineColor && a.OutlineWidth == b.OutlineWidth;
}

// Pivot and PixelsPerUnit are recorded but not compared: a change in those alone counts as the
// same picture.
bool SamePicture(const Sprite& a, const Sprite& b) {
    return a.TextureId == b.TextureId && a.X == b.X && a.Y == b.Y && a.Width == b.Width &&
           a.Height == b.Height && a.BorderLeft == b.BorderLeft &&
           a.BorderBottom == b.BorderBottom && a.BorderRight == b.BorderRight &&
           a.BorderTop == b.BorderTop && a.Parts == b.Parts;
}

// Turns negative sizes round: x = 10 with width -4 becomes x = 6 with width 4. Union would
// otherwise take such a rectangle for empty.
Rect Normalized(Rect r) {
    if (r.width < 0.0f) {
        r.x += r.width;
        r.width = -r.width;
    }
    if (r.height < 0.0f) {
        r.y += r.height;
        r.height = -r.height;
    }
    return r;
}

Rect Union(const Rect& a, const Rect& b) {
    // An empty rectangle adds nothing, so Damage can start from {} without pulling the result
    // towards the origin.
    if (a.width <= 0.0f || a.height <= 0.0f) {
        return b;
    }
    if (b.width <= 0.0f || b.height <= 0.0f) {
        return a;
    }
    const float x0 = std::min(a.x, b.x);
    const float y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.x + a.width, b.x + b.width);
    const float y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

DrawList::DrawList(Renderer2D& device) : _device(device) {
    _commands.reserve(1024);
    _text.reserve(16 * 1024);
}

void DrawList::Clear() {
    // The vector keeps its capacity, so later frames need no new allocation until they outgrow it.
    _commands.clear();
    _text.clear();
    _pictures.clear();
    _sliceScale = 1.0f;
}

int DrawList::ScreenWidth() const {
    return _device.ScreenWidth();
}

int DrawList::ScreenHeight() const {
    return _device.ScreenHeight();
}

void DrawList::DrawSprite(const Sprite& sprite, const Rect& dst, Color color, float rotationDegrees,
                          Vector2 pivot) {
    if (!sprite.IsValid()) {
        return;  // draws nothing anywhere
    }
    // One id is added per sprite drawn, so ids can repeat. Replay hands the list to the device
    // before it draws.
    _pictures.push_back(sprite.TextureId);
    Command& c = _commands.emplace_back();
    c.What = Kind::Sprite;
    c.Dst = dst;
    c.Tint = color;
    c.Rotation = rotationDegrees;
    c.Pivot = pivot;
    c.SliceScale = _sliceScale;
    // Copied field by field: a field added to Sprite reaches Replay only if it is copied here as
    // well.
    c.Picture.TextureId = sprite.TextureId;
    c.Picture.X = sprite.X;
    c.Picture.Y = sprite.Y;
    c.Picture.Width = sprite.Width;
    c.Picture.Height = sprite.Height;
    c.Picture.Pivot = sprite.Pivot;
    c.Picture.PixelsPerUnit = sprite.PixelsPerUnit;
    c.Picture.BorderLeft = sprite.BorderLeft;
    c.Picture.BorderBottom = sprite.BorderBottom;
    c.Picture.BorderRight = sprite.BorderRight;
    c.Picture.BorderTop = sprite.BorderTop;
    c.Picture.Parts = sprite.Parts;
}

void DrawList::DrawSpriteFilled(const Sprite& sprite, const Rect& dst, Color color,
                                FillMethod method, float fill) {
    // DrawSprite records nothing for an invalid sprite, and back() would then change an earlier
    // command, or read an empty list.
    if (!sprite.IsValid()) {
        return;
    }
    DrawSprite(sprite, dst, color);
    Command& c = _commands.back();
    c.What = Kind::Filled;
    c.Method = method;
    c.Fill = fill;
}

void DrawList::FillRect(const Rect& dst, Color color) {
    Command& c = _commands.emplace_back();
    c.What = Kind::Fill;
    c.Dst = dst;
    c.Tint = color;
}

void DrawList::DrawText(std::string_view text, const Rect& dst, const TextStyle& style,
                        float sizeScale) {
    if (text.empty()) {
        return;
    }
    Command& c = _commands.emplace_back();
    c.What = Kind::Text;
    c.Dst = dst;
    // An offset and not a view, because _text may move as it grows. After "Score" and then "120",
    // the second command has begin 5 and length 3.
    c.TextBegin = static_cast<std::uint32_t>(_text.size());
    c.TextLength = static_cast<std::uint32_t>(text.size());
    c.Style = style;
    c.SizeScale = sizeScale;
    _text.append(text);
}

Vector2 DrawList::MeasureText(std::string_view text, const TextStyle& style, float wrapWidth,
                              float sizeScale) {
    return _device.MeasureText(text, style, wrapWidth, sizeScale);
}

void DrawList::PushClip(const Rect& screenRect) {
    Command& c = _commands.emplace_back();
    c.What = Kind::PushClip;
    c.Dst = screenRect;
}

void DrawList::PopClip() {
    _commands.emplace_back().What = Kind::PopClip;
}

std::string_view DrawList::TextOf(const Command& c) const {
    return std::string_view(_text).substr(c.TextBegin, c.TextLength);
}

bool DrawList::Same(const Command& a, const DrawList& other, const Command& b) const {
    // This also compares the clip rectangles, so the clip cases below have nothing left to check.
    if (a.What != b.What || !(a.Dst == b.Dst)) {
        return false;
    }
    switch (a.What) {
        case Kind::Sprite:
        case Kind::Filled:
            return a.Tint == b.Tint && a.Rotation == b.Rotation && a.Pivot == b.Pivot &&
                   a.SliceScale == b.SliceScale && SamePicture(a.Picture, b.Picture) &&
                   a.Method == b.Method && a.Fill == b.Fill;
        case Kind::Fill:
            return a.Tint == b.Tint;
        case Kind::Text:
            // The characters are compared, not the offsets, which shift when an earlier text
            // changes its length.
            return a.SizeScale == b.SizeScale && SameStyle(a.Style, b.Style) &&
                   TextOf(a) == other.TextOf(b);
        case Kind::PushClip:
        case Kind::PopClip:
            return true;
    }
    return false;
}

bool DrawList::SameAs(const DrawList& other) const {
    if (_commands.size() != other._commands.size()) {
        return false;
    }
    for (std::size_t i = 0; i < _commands.size(); ++i) {
        if (!Same(_commands[i], other, other._commands[i])) {
            return false;
        }
    }
    return true;
}

Rect DrawList::Bounds(const Command& c) const {
    Rect r = Normalized(c.Dst);
    switch (c.What) {
        case Kind::Sprite:
            if (c.Rotation != 0.0f) {
                // Any turn stays within the circle about the pivot through the farthest corner.
                const float px = c.Dst.x + c.Pivot.x * c.Dst.width;
                // The pivot is a fraction of the original rectangle, so it is taken from c.Dst; in
                // r, a negative size has already been turned round.
                const float py = c.Dst.y + c.Pivot.y * c.Dst.height;
                float reach = 0.0f;
                for (float cx : {r.x, r.x + r.width}) {
                    for (float cy : {r.y, r.y + r.height}) {
                        // A 60 by 80 rectangle turned about its centre has a reach of 50, which
                        // gives a 100 by 100 square.
                        reach = std::max(reach, std::hypot(cx - px, cy - py));
                    }
                }
                r = {px - reach, py - reach, 2.0f * reach, 2.0f * reach};
            }
            break;
        case Kind::Text: {
            // Text may run past its box (no wrap, tall lines, outline): allow its own size on
            // every side.
            const Vector2 size = _device.MeasureText(
                TextOf(c), c.Style, c.Style.WordWrap ? r.width : 0.0f, c.SizeScale);
            const float pad = c.Style.OutlineWidth + 2.0f;
            // With x = 100, width 50, a text 80 wide and a pad of 2, this gives x = 18 and width
            // 214, enough for text aligned to either side.
            r = {r.x - size.x - pad, r.y - size.y - pad, r.width + 2.0f * (size.x + pad),
                 r.height + 2.0f * (size.y + pad)};
            break;
        }
        default:
            break;
    }
    // Smoothing reaches a pixel beyond the rectangle.
    return {r.x - 2.0f, r.y - 2.0f, r.width + 4.0f, r.height + 4.0f};
}

Rect DrawList::Damage(const DrawList& previous) const {
    const Rect screen{0.0f, 0.0f, static_cast<float>(ScreenWidth()),
                      static_cast<float>(ScreenHeight())};
    Rect damage{};
    if (_commands.size() == previous._commands.size()) {
        for (std::size_t i = 0; i < _commands.size(); ++i) {
            const Command& now = _commands[i];
            const Command& before = previous._commands[i];
            if (Same(now, previous, before)) {
                continue;
            }
            // A changed clip affects the commands after it even where those are equal, so their
            // bounds would not tell the whole change.
            if (now.What != before.What || now.What == Kind::PushClip ||
                now.What == Kind::PopClip) {
                return screen;
            }
            // The old bounds count as well as the new: what moved away must be painted over where
            // it was.
            damage = Union(damage, Union(Bounds(now), previous.Bounds(before)));
        }
    } else {
        // Something appeared or went: what lies between the equal start and the equal end of
        // the two lists changed.
        const std::size_t n = _commands.size();
        const std::size_t m = previous._commands.size();
        std::size_t head = 0;
        while (head < n && head < m && Same(_commands[head], previous, previous._commands[head])) {
            ++head;
        }
        std::size_t tail = 0;
        // Stopping at n - head and m - head keeps a command out of both ends. From A to A A, head
        // is 1 and tail stays 0, so the second A counts as new.
        while (tail < n - head && tail < m - head &&
               Same(_commands[n - 1 - tail], previous, previous._commands[m - 1 - tail])) {
            ++tail;
        }
        // From A B C to A C, head and tail are both 1: the new list has nothing in between and the
        // old one has B, so only B's bounds are damaged.
        for (const auto& [list, end] :
             {std::pair{this, n - tail}, std::pair{&previous, m - tail}}) {
            for (std::size_t i = head; i < end; ++i) {
                const Command& c = list->_commands[i];
                if (c.What == Kind::PushClip || c.What == Kind::PopClip) {
                    return screen;
                }
                damage = Union(damage, list->Bounds(c));
            }
        }
    }
    if (damage.width <= 0.0f || damage.height <= 0.0f) {
        return {};
    }
    // Rounded outwards to whole pixels, so 10.4 to 20.2 becomes 10 to 21, and then cut to the
    // screen.
    const float x0 = std::max(std::floor(damage.x), 0.0f);
    const float y0 = std::max(std::floor(damage.y), 0.0f);
    const float x1 = std::min(std::ceil(damage.x + damage.width), screen.width);
    const float y1 = std::min(std::ceil(damage.y + damage.height), screen.height);
    // A change that lies wholly off the screen counts as no damage.
    if (x1 <= x0 || y1 <= y0) {
        return {};
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void DrawList::Replay(Renderer2D& device) const {
    device.PreparePictures(_pictures);
    // Sprites set the slice scale they were recorded with, so the device's own is kept here and
    // put back at the end.
    const float sliceScale = device.SliceScale();
    for (const Command& c : _commands) {
        switch (c.What) {
            case Kind::Sprite:
                device.SetSliceScale(c.SliceScale);
                device.DrawSprite(c.Picture, c.Dst, c.Tint, c.Rotation, c.Pivot);
                break;
            case Kind::Filled:
                device.SetSliceScale(c.SliceScale);
                device.DrawSpriteFilled(c.Picture, c.Dst, c.Tint, c.Method, c.Fill);
                break;
            case Kind::Fill:
                device.FillRect(c.Dst, c.Tint);
                break;
            case Kind::Text:
                device.DrawText(TextOf(c), c.Dst, c.Style, c.SizeScale);
                break;
            case Kind::PushClip:
                device.PushClip(c.Dst);
                break;
            case Kind::PopClip:
                device.PopClip();
                break;
        }
    }
    device.SetSliceScale(sliceScale);
}

}  // namespace eng

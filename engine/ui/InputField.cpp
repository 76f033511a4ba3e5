/*
 * Edits one line of text as an array of code points with a caret, and keeps a UTF-8 copy for
 * callers and listeners. Typed, pasted and assigned text all passes through Insert, which filters
 * each character with Accepts and enforces the length limit. Insert changes only _chars and
 * _caret, so its callers must then rebuild _text and refresh the label, through Edited or Replace.
 * Activating and deactivating keep _focused in step with the EventSystem, which delivers text and
 * keys while the field is being edited.
 */
#include "ui/InputField.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Time.h"
#include "draw/Renderer2D.h"
#include "ui/EventSystem.h"
#include "ui/Text.h"
#include "ui/UiDrawContext.h"
#include "ui/UiLayout.h"
#include "ui/Utf8.h"

namespace eng::ui {
namespace {

constexpr std::u32string_view EMAIL_SIGNS = U"!#$%&'*+-/=?^_`{|}~";

// Newline and tab lie below 0x20, so pasted text stays on a single line.
bool IsControl(char32_t ch) {
    return ch < 0x20 || (ch >= 0x7F && ch <= 0x9F) || ch == 0x2028 || ch == 0x2029;
}
bool IsAsciiLetterOrDigit(char32_t ch) {
    return (ch >= U'a' && ch <= U'z') || (ch >= U'A' && ch <= U'Z') || (ch >= U'0' && ch <= U'9');
}

}  // namespace

// Judges one character against the present content, so each accepted character must be inserted
// before the next is tested. In an e-mail field "a@b@c" becomes "a@bc", because the second @ finds
// the first.
bool InputField::Accepts(char32_t ch, std::size_t at) const {
    if (IsControl(ch)) {
        return false;
    }
    switch (_contentType) {
        case ContentType::Standard:
        case ContentType::Password:
            return true;
        case ContentType::IntegerNumber: {
            // With the caret in front of "-5" both a digit and another minus are refused; in front
            // of "5" a minus is accepted.
            if (at == 0 && !_chars.empty() && _chars[0] == U'-') {
                return false;  // nothing goes before the sign
            }
            return (ch >= U'0' && ch <= U'9') || (ch == U'-' && at == 0);
        }
        case ContentType::EmailAddress: {
            if (IsAsciiLetterOrDigit(ch) || EMAIL_SIGNS.find(ch) != std::u32string_view::npos) {
                return true;
            }
            if (ch == U'@') {
                return _chars.find(U'@') == std::u32string::npos;
            }
            if (ch == U'.') {
                // Both neighbours are looked at because the caret may stand in the middle of the
                // text: between "a" and ".b" a dot is refused.
                bool dotBefore = at > 0 && _chars[at - 1] == U'.';
                bool dotAfter = at < _chars.size() && _chars[at] == U'.';
                return !dotBefore && !dotAfter;
            }
            return false;
        }
    }
    return false;
}

// Zero or a negative limit means MAX_CHARACTERS, and a larger one is lowered to it. The limit
// counts code points, not bytes.
std::size_t InputField::EffectiveLimit() const {
    std::size_t limit = _limit > 0 ? static_cast<std::size_t>(_limit) : MAX_CHARACTERS;
    return std::min(limit, MAX_CHARACTERS);
}

// Returns whether at least one character went in. A refused character is skipped and the rest of
// the text still gets its turn.
bool InputField::Insert(std::string_view utf8) {
    std::size_t limit = EffectiveLimit();
    std::size_t skipped = 0;
    bool inserted = false;
    bool cut = false;
    // Decoded one character at a time, so a huge paste costs no more memory than the field holds.
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t ch = 0;
        std::size_t length = Utf8::DecodeOne(utf8, i, ch);
        // Moves on by a single byte after a malformed one, so decoding picks up again at the next
        // valid character.
        if (length == 0) {
            ++skipped;
            ++i;
            continue;
        }
        i += length;
        // Tested before the limit, so refused characters never count as overflow: "12ab" in an
        // integer field limited to 2 simply gives "12".
        if (!Accepts(ch, _caret)) {
            continue;
        }
        if (_chars.size() >= limit) {
            // Reaching the field's own smaller limit is ordinary and stays silent; only the
            // built-in maximum is logged.
            cut = limit == MAX_CHARACTERS;
            break;
        }
        _chars.insert(_caret, 1, ch);
        ++_caret;
        inserted = true;
    }
    if (skipped > 0) {
        Log::Warning("Input field " + GetGameObject().Path() + ": dropped " +
                     std::to_string(skipped) + " malformed UTF-8 bytes");
    }
    if (cut) {
        Log::Warning("Input field " + GetGameObject().Path() + ": text cut at " +
                     std::to_string(MAX_CHARACTERS) + " characters");
    }
    return inserted;
}

void InputField::Replace(std::string_view utf8, bool notify) {
    std::string before = _text;
    // Emptied first, so the filter and the limit judge the new text alone.
    _chars.clear();
    _caret = 0;
    Insert(utf8);
    _caret = _chars.size();
    _text = Utf8::Encode(_chars);
    ShowText();
    // Compares what was kept, not what was passed in: setting "12a" on an integer field that holds
    // "12" raises nothing.
    if (notify && _text != before && OnValueChanged.HasSubscribers()) {
        OnValueChanged.Raise(_text);
    }
}

void InputField::SetText(std::string_view utf8) {
    Replace(utf8, true);
}

void InputField::SetTextWithoutNotify(std::string_view utf8) {
    Replace(utf8, false);
}

// Characters already held are not filtered again; the new type applies to later input and to the
// masking.
void InputField::SetContentType(ContentType type) {
    _contentType = type;
    ShowText();
}

void InputField::SetTextComponent(Text* text) {
    _textComponent = text;
    ShowText();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
    _placeholder = placeholder;
    ShowText();
}

// A password shows one mask character for each real one, so the caret index fits both forms.
std::string InputField::DisplayText() const {
    if (_contentType != ContentType::Password) {
        return _text;
    }
    std::string masked;
    for (std::size_t i = 0; i < _chars.size(); ++i) {
        Utf8::Append(MASK_CHARACTER, masked);
    }
    return masked;
}

void InputField::ShowText() {
    if (Text* label = _textComponent.Get()) {
        label->SetText(DisplayText());
    }
    if (Graphic* placeholder = _placeholder.Get()) {
        placeholder->SetEnabled(_chars.empty());
    }
}

void InputField::Edited(bool notify) {
    // Encoded before the label and the listeners are served, so both see the new text.
    _text = Utf8::Encode(_chars);
    _blinkStart = Time::UnscaledTime();
    ShowText();
    if (notify && OnValueChanged.HasSubscribers()) {
        OnValueChanged.Raise(_text);
    }
}

void InputField::ActivateInputField() {
    // A second click on a field already being edited returns here and leaves the caret where it
    // was.
    if (_focused || !IsInteractable()) {
        return;
    }
    _focused = true;
    _caret = _chars.size();
    _blinkStart = Time::UnscaledTime();
    if (EventSystem::HasCurrent()) {
        EventSystem::Current().SetFocused(this);
    }
}

void InputField::DeactivateInputField() {
    if (!_focused) {
        return;
    }
    // Cleared before the listeners run, so a listener that calls this again returns at once and
    // OnEndEdit is not raised twice.
    _focused = false;
    if (EventSystem::HasCurrent()) {
        EventSystem::Current().ClearFocus(this);
    }
    if (OnEndEdit.HasSubscribers()) {
        OnEndEdit.Raise(_text);
    }
}

// Goes through activation and deactivation, so listeners hear the same events as after typing.
// Returns false, changing nothing, when the field is not interactable.
bool InputField::SetTextFromAutomation(std::string_view utf8) {
    if (!IsInteractable()) {
        return false;
    }
    ActivateInputField();
    std::string before = _text;
    _chars.clear();
    _caret = 0;
    Insert(utf8);
    // Insert's result would not do here: replacing "abc" with an empty text inserts nothing and is
    // still a change.
    if (Utf8::Encode(_chars) != before) {
        Edited(true);
    } else {
        ShowText();
    }
    DeactivateInputField();
    return true;
}

void InputField::ProcessText(std::string_view utf8) {
    if (!_focused) {
        return;
    }
    if (Insert(utf8)) {
        Edited(true);
    }
}

void InputField::ProcessKey(UiKey key) {
    if (!_focused) {
        return;
    }
    // Keeps the erase positions below within the text.
    _caret = std::min(_caret, _chars.size());
    switch (key) {
        case UiKey::Backspace:
            if (_caret > 0) {
                _chars.erase(_caret - 1, 1);
                --_caret;
                Edited(true);
            }
            break;
        case UiKey::Delete:
            if (_caret < _chars.size()) {
                _chars.erase(_caret, 1);
                Edited(true);
            }
            break;
        case UiKey::Left:
            _caret = _caret > 0 ? _caret - 1 : 0;
            _blinkStart = Time::UnscaledTime();
            break;
        case UiKey::Right:
            _caret = std::min(_caret + 1, _chars.size());
            _blinkStart = Time::UnscaledTime();
            break;
        case UiKey::Home:
            _caret = 0;
            break;
        case UiKey::End:
            _caret = _chars.size();
            break;
        case UiKey::Enter:
            DeactivateInputField();
            break;
        case UiKey::Up:
        case UiKey::Down:
        case UiKey::Space:  // typed as text
            break;
    }
}

void InputField::DrawCaret(const UiDrawContext& context, float groupAlpha) {
    Text* label = _textComponent.Get();
    if (!_focused || label == nullptr || !label->IsActiveAndEnabled()) {
        return;
    }
    // Blinks at 1 Hz of real time, restarting on every edit so the caret shows while typing.
    double phase = std::fmod(Time::UnscaledTime() - _blinkStart, 1.0);
    if (phase >= 0.5) {
        return;
    }
    // The layout is the label's, not the field's, because the caret must line up with the drawn
    // characters.
    RectLayout layout = UiLayout::Compute(label->GetGameObject());
    float scale = context.Scale * layout.ToCanvas.AxisScale().y;
    TextStyle style = label->StyleFor(scale, groupAlpha);
    std::string shown = DisplayText();
    std::u32string shownChars;
    Utf8::Decode(shown, shownChars);
    // Cut by characters after decoding, since a byte offset could fall inside a multi-byte
    // character.
    std::string prefix = Utf8::Encode(
        std::u32string_view(shownChars).substr(0, std::min(_caret, shownChars.size())));
    float before = context.Renderer.MeasureText(prefix, style, 0.0f, scale).x;
    float full = context.Renderer.MeasureText(shown, style, 0.0f, scale).x;
    Rect box = context.ToScreen(layout.CanvasBounds());
    float lineHeight = style.FontSize;
    // For a box at x 100 and 200 wide, text 80 wide with 30 of it before the caret, the caret
    // stands at 130 when left-aligned, 190 when centred and 250 when right-aligned.
    float x = box.x + before;
    if (label->Align == TextAlign::Center) {
        x = box.x + (box.width - full) * 0.5f + before;
    } else if (label->Align == TextAlign::Right) {
        x = box.x + box.width - full + before;
    }
    float y = box.y;
    if (label->VAlign == TextVAlign::Middle) {
        y = box.y + (box.height - lineHeight) * 0.5f;
    } else if (label->VAlign == TextVAlign::Bottom) {
        y = box.y + box.height - lineHeight;
    }
    // Three canvas units wide, but never under one pixel: a scale of 0.25 would give 0.75 and is
    // raised to 1.
    float width = std::max(1.0f, 3.0f * context.Scale);
    context.Renderer.FillRect({x, y, width, lineHeight}, style.TextColor);
}

// Editing starts on the click rather than the press, so a drag that begins on the field does not
// focus it.
void InputField::OnPointerClick(const PointerEventData&) {
    ActivateInputField();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    if (_focused) {
        // Dropped silently: the object is going away, no one is editing any more.
        _focused = false;
        if (EventSystem::HasCurrent()) {
            // Makes the event system's Focused() stop returning this field.
            EventSystem::Current().ClearFocus(this);
        }
    }
}

}  // namespace eng::ui

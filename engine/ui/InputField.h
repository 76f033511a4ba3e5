#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/Event.h"
#include "core/Object.h"
#include "ui/IPointerClickHandler.h"
#include "ui/Selectable.h"
#include "ui/UiInput.h"

namespace eng::ui {

class Graphic;
class Text;
struct UiDrawContext;

enum class ContentType {
    Standard,       // any printable character on one line
    IntegerNumber,  // digits, with one leading minus sign
    EmailAddress,   // ASCII letters, digits, one '@', the address signs, no ".."
    Password,       // any printable character, shown masked
};

// A single-line text entry. A tap focuses it; while focused, typed text and editing keys arrive
// from the event system and a caret is drawn. Every edit that changes the text raises
// OnValueChanged with the new text; losing focus (enter, a press elsewhere) raises OnEndEdit.
// Text arrives as UTF-8 of any quality: malformed bytes are dropped (and logged); characters the
// content type refuses, or beyond the limit, are left out.
class InputField : public Selectable, public IPointerClickHandler {
  public:
    // Hard cap of any field, whatever its limit.
    static constexpr std::size_t MAX_CHARACTERS = 10000;
    static constexpr char32_t MASK_CHARACTER = U'*';

    Event<const std::string&> OnValueChanged;
    Event<const std::string&> OnEndEdit;

    const std::string& GetText() const { return _text; }
    // Replaces the text, kept to the content type and the limit; raises OnValueChanged when it
    // changed. The caret goes to the end.
    void SetText(std::string_view utf8);
    void SetTextWithoutNotify(std::string_view utf8);
    // Characters (code points); 0 = no limit. Applies to later edits.
    int CharacterLimit() const { return _limit; }
    void SetCharacterLimit(int limit) { _limit = limit < 0 ? 0 : limit; }
    ContentType GetContentType() const { return _contentType; }
    void SetContentType(ContentType type);

    // The label that shows the (masked) text, and the graphic shown while the text is empty.
    Text* TextComponent() const { return _textComponent.Get(); }
    void SetTextComponent(Text* text);
    Graphic* Placeholder() const { return _placeholder.Get(); }
    void SetPlaceholder(Graphic* placeholder);

    bool IsFocused() const { return _focused; }
    // Takes the keyboard (nothing when not interactable); the caret goes to the end.
    void ActivateInputField();
    // Gives the keyboard back and raises OnEndEdit.
    void DeactivateInputField();
    // In characters from the start.
    std::size_t CaretPosition() const { return _caret; }
    // What the label shows: the text, or one mask character per character for passwords.
    std::string DisplayText() const;

    // As a player would: focus, replace the whole text by typing `utf8` (one edit), then leave the
    // field. Returns false (and changes nothing) when the field is inactive or not interactable.
    bool SetTextFromAutomation(std::string_view utf8);
    // The focused field's keyboard input, from the event system.
    void ProcessText(std::string_view utf8);
    void ProcessKey(UiKey key);

    // Render phase: the canvas draws the caret after the field's children.
    void DrawCaret(const UiDrawContext& context, float groupAlpha);

    void OnPointerClick(const PointerEventData& data) override;
    void OnDisable() override;

  private:
    bool Accepts(char32_t ch, std::size_t at) const;
    std::size_t EffectiveLimit() const;
    // Inserts at the caret what the rules let through; returns whether anything was inserted.
    bool Insert(std::string_view utf8);
    void Replace(std::string_view utf8, bool notify);
    void Edited(bool notify);
    void ShowText();

    std::u32string _chars;
    std::string _text;
    std::size_t _caret = 0;
    int _limit = 0;
    ContentType _contentType = ContentType::Standard;
    bool _focused = false;
    double _blinkStart = 0.0;
    Ref<Text> _textComponent;
    Ref<Graphic> _placeholder;
};

}  // namespace eng::ui

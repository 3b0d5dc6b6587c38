// Input fields: focus through the event system's selection, filtered typing, and the edit events.
#include "engine/ui/widgets/InputField.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/events/EventSystem.h"

namespace engine {

namespace {
// Keeps the text and focus of a one-line field. Typed input is split into UTF-8 code points,
// filtered by type and limit, then stored through SetText, which refreshes the display before
// raising the change event. Focus gates typing, and losing it raises onEndEdit. Lengths count code
// points by skipping continuation bytes, so "é" counts as 1 although it takes 2 bytes.
std::size_t CountCodePoints(const std::string& s) {
    std::size_t n = 0;
    for (const char c : s) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    }
    return n;
}

// Next code point of valid UTF-8 (a broken byte is skipped as none).
bool NextCodePoint(std::string_view s, std::size_t& i, char32_t& out, std::string_view& bytes) {
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        std::size_t len = b < 0x80             ? 1
                          : (b & 0xE0) == 0xC0 ? 2
                          : (b & 0xF0) == 0xE0 ? 3
                          : (b & 0xF8) == 0xF0 ? 4
                                               : 0;
        if (len == 0 || i + len > s.size()) {
            ++i;
            continue;
        }
        // Strips the length bits from the lead byte: for "é" (C3 A9), C3 & 1F is 3, and adding the
        // six bits 29 gives E9.
        char32_t c = len == 1 ? b : (b & (0x7F >> len));
        bool ok = true;
        for (std::size_t k = 1; k < len; ++k) {
            const auto n = static_cast<unsigned char>(s[i + k]);
            if ((n & 0xC0) != 0x80) ok = false;
            c = (c << 6) | (n & 0x3F);
        }
        if (!ok) {
            // Moves on by one byte only, so an intact character right after a broken lead byte is
            // still found.
            ++i;
            continue;
        }
        bytes = s.substr(i, len);
        out = c;
        i += len;
        return true;
    }
    return false;
}

bool IsDigit(char32_t c) {
    return c >= '0' && c <= '9';
}
bool IsAsciiLetter(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
} // namespace

void InputField::SetText(std::string value) {
    if (value == text_) return;
    text_ = std::move(value);
    ShowText();
    onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(std::string value) {
    text_ = std::move(value);
    ShowText();
}

void InputField::ActivateInputField() {
    // Repeated calls do nothing, so a tap may both select the field and activate it directly.
    if (focused_ || !isActiveAndEnabled() || !IsInteractable()) return;
    focused_ = true;
    UpdateState(false);
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the event, so a listener that deactivates the field again does not raise
    // onEndEdit twice.
    focused_ = false;
    UpdateState(false);
    onEndEdit.Invoke(text_);
}

bool InputField::Accepts(char32_t c, std::size_t at) const {
    if (c < 0x20 || c == 0x7F) return false; // one line; no control characters
    switch (contentType) {
    case ContentType::Standard:
    case ContentType::Name:
    case ContentType::EmailAddress:
    case ContentType::Password:
        return true;
    case ContentType::Pin:
        return IsDigit(c);
    case ContentType::Alphanumeric:
        return IsDigit(c) || IsAsciiLetter(c);
    case ContentType::IntegerNumber:
        return IsDigit(c) || (c == '-' && at == 0);
    case ContentType::DecimalNumber:
        return IsDigit(c) || (c == '-' && at == 0) || (c == '.' && text_.find('.') == std::string::npos);
    }
    return false;
}

// An integer field holding "12" with limit 4 turns an appended "3a45" into "1234": the letter is
// dropped and the 5 meets the limit. The whole call raises at most one change event.
void InputField::AppendText(std::string_view utf8) {
    if (!focused_) return;
    std::string next = text_;
    std::size_t i = 0;
    char32_t c = 0;
    std::string_view bytes;
    const std::string before = text_;
    while (NextCodePoint(utf8, i, c, bytes)) {
        if (characterLimit > 0 && CountCodePoints(next) >= static_cast<std::size_t>(characterLimit)) break;
        // Accepts reads text_ for the one-dot rule, so it sees what was typed so far.
        text_ = next;
        if (Accepts(c, CountCodePoints(next))) next.append(bytes);
    }
    // SetText compares with text_, so the old value must be back; otherwise a refused last
    // character would make both equal and suppress the event.
    text_ = before;
    SetText(std::move(next));
}

void InputField::Backspace() {
    if (!focused_ || text_.empty()) return;
    std::string next = text_;
    std::size_t cut = next.size() - 1;
    // Steps back over continuation bytes to the lead byte, so a whole code point goes and no
    // broken UTF-8 stays behind.
    while (cut > 0 && (static_cast<unsigned char>(next[cut]) & 0xC0) == 0x80)
        --cut;
    next.erase(cut);
    SetText(std::move(next));
}

void InputField::Submit() {
    if (!focused_) return;
    // Listeners run while the field is still focused, and onEndEdit follows.
    onSubmit.Invoke(text_);
    DeactivateInputField();
    // Listeners may have selected something else by now; that selection is kept.
    if (EventSystem::Current().currentSelectedGameObject() == gameObject()) {
        EventSystem::Current().SetSelectedGameObject(nullptr);
    }
}

void InputField::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    EventSystem::Current().SetSelectedGameObject(gameObject());
    ActivateInputField();
}

void InputField::OnDisable() {
    // Disabling a field during editing ends the edit and raises onEndEdit.
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::ShowText() {
    if (Text* t = textComponent.Get()) {
        if (contentType == ContentType::Password || contentType == ContentType::Pin) {
            // One star per code point, not per byte.
            t->text = std::string(CountCodePoints(text_), '*');
        } else {
            t->text = text_;
        }
    }
    if (Graphic* p = placeholder.Get()) p->SetEnabled(text_.empty());
}

void InputField::LateUpdate() {
    Selectable::LateUpdate();
    // Repeated each frame because contentType and textComponent are plain fields whose changes
    // notify nobody.
    ShowText();
}

} // namespace engine

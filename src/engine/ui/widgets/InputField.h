// A text entry field: focus on tap, typed text filtered by content type and limit, end-edit event.
#pragma once

#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/Text.h"
#include "engine/ui/widgets/Selectable.h"
#include "engine/ui/widgets/UiEvent.h"

#include <string>
#include <string_view>

namespace engine {

class InputField : public Selectable,
                   public IPointerClickHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class ContentType {
        Standard,
        IntegerNumber,
        DecimalNumber,
        Alphanumeric,
        Name,
        EmailAddress,
        Password,
        Pin
    };

    ContentType contentType = ContentType::Standard;
    int characterLimit = 0; // characters; 0: no limit
    // Shows the text (stars for passwords and pins); the placeholder shows while the text is empty.
    WeakRef<Text> textComponent;
    WeakRef<Graphic> placeholder;

    UiEvent<const std::string&> onValueChanged;
    // When editing ends: focus moved away, or submitted.
    UiEvent<const std::string&> onEndEdit;
    UiEvent<const std::string&> onSubmit;

    const std::string& text() const { return text_; }
    // Replaced as given (no filtering, as code sets it); raises the change event when it changes.
    void SetText(std::string value);
    void SetTextWithoutNotify(std::string value);

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    // Ends editing: raises onEndEdit when the field was focused.
    void DeactivateInputField();

    // Typing while focused: characters the content type refuses, or past the limit, are dropped.
    void AppendText(std::string_view utf8);
    void Backspace();
    // Enter: onSubmit, then editing ends.
    void Submit();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData&) override {}
    void OnSelect() override { ActivateInputField(); }
    void OnDeselect() override { DeactivateInputField(); }
    void OnDisable() override;
    void LateUpdate() override;

protected:
    bool IsSelected() const override { return focused_; }

private:
    bool Accepts(char32_t c, std::size_t insertAt) const;
    void ShowText();

    std::string text_;
    bool focused_ = false;
};

} // namespace engine

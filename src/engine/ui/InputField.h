#pragma once
// A one-line text field. A tap focuses it (and asks for the touch keyboard of `keyboardType`); while
// focused, typed text is added, Backspace removes the last character and Return ends the edit; a
// press elsewhere ends it too. `textComponent` shows the text, `placeholder` shows while it is empty.

#include "engine/ui/Button.h"
#include "engine/input/Input.h"

#include <string>

namespace engine {

class Text;
class Graphic;

class InputField final : public Selectable, public PointerDownHandler, public PointerClickHandler {
    QV_COMPONENT(InputField)
public:
    std::string text;
    int characterLimit = 0;  // 0: none
    KeyboardType keyboardType = KeyboardType::Default;
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    std::vector<BoundCall> onValueChanged;  // gets the text
    std::vector<BoundCall> onEndEdit;
    Event<const std::string&> ValueChanged;
    Event<const std::string&> EndEdit;

    const std::string& GetText() const { return text; }
    // Sets the text (cut to the limit) and raises the change when it differs.
    void SetText(std::string value);
    void ActivateInputField();
    void DeactivateInputField();
    bool IsFocused() const { return focused_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
    void Start() override { Show(); }
    void Update() override;
    void OnDisable() override;

private:
    void Show();

    bool focused_ = false;
    bool pressedHere_ = false;
};

}  // namespace engine

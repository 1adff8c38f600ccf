/*
 * Keeps a text, its label and its placeholder in step and raises events as an edit changes and
 * ends it. A click gives focus; from then on Update adds the frame's typing to a copy and hands it
 * to SetText, which applies the limit, the display and the change events. Return, a press
 * elsewhere and disabling the field end the edit through the same method.
 */
#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/Platform.h"

namespace engine {

QV_DEFINE_COMPONENT(InputField) {
    QV_BASE(Selectable);
    QV_FIELD(text);
    QV_FIELD(characterLimit);
    QV_FIELD(keyboardType);
    QV_FIELD(textComponent);
    QV_FIELD(placeholder);
    QV_FIELD(onValueChanged);
    QV_FIELD(onEndEdit);
}

namespace {
// Cuts to `limit` characters of UTF-8 (0: no limit).
std::string Limit(std::string s, int limit) {
    if (limit <= 0) return s;
    int count = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character, so only the others count and a cut
        // never splits one. Limit 2 on "aéb" stops at b and keeps three bytes.
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && count++ == limit) return s.substr(0, i);
    }
    return s;
}

void PopCharacter(std::string& s) {
    while (!s.empty()) {
        unsigned char c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xC0) != 0x80) break;
    }
}
}  // namespace

void InputField::SetText(std::string value) {
    value = Limit(std::move(value), characterLimit);
    // Update calls this even when nothing was typed, so unchanged text must stop before the
    // events.
    if (value == text) return;
    text = std::move(value);
    Show();
    ValueChanged.Invoke(text);
    InvokeAll(onValueChanged, text);
}

void InputField::Show() {
    if (Text* t = textComponent.Get()) t->SetText(text);
    if (Graphic* p = placeholder.Get()) p->SetEnabled(text.empty());
}

void InputField::ActivateInputField() {
    if (focused_ || !IsInteractable()) return;
    focused_ = true;
    Input::Of(GetPlatform()).OpenTouchKeyboard(text, keyboardType);
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the events, so a handler that disables the field can't end the edit twice.
    focused_ = false;
    Input::Of(GetPlatform()).CloseTouchKeyboard();
    EndEdit.Invoke(text);
    InvokeAll(onEndEdit, text);
}

void InputField::OnPointerDown(PointerEventData&) { pressedHere_ = true; }

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::OnDisable() { DeactivateInputField(); }

void InputField::Update() {
    Input& input = Input::Of(GetPlatform());
    bool pressedHere = pressedHere_;
    // Cleared even without focus, so an old press can't pass for one of a later frame.
    pressedHere_ = false;
    if (!focused_) return;
    if (input.PointerDownThisFrame() && !pressedHere) {
        DeactivateInputField();
        return;
    }
    std::string edited = text;
    edited += input.InputString();
    if (input.GetKeyDown(Key::Backspace)) PopCharacter(edited);
    SetText(std::move(edited));
    // Comes last, so the end event carries what was typed in the same frame.
    if (input.GetKeyDown(Key::Return)) DeactivateInputField();
}

}  // namespace engine

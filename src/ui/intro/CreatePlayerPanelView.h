#pragma once
// The intro's name entry for a guest without a name. The field starts as "Guest" followed by a random
// number of four digits (0000 to 9999) with the name-and-phone pad and the focus; the confirm button
// shows only while the field holds more than blanks. Confirm stores the name without its leading and
// trailing blanks and ends the intro.

#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "ui/base/BasePanelView.h"

#include <string>
#include <string_view>

namespace kvx {

class CreatePlayerPanelView : public BasePanelView {
    QV_COMPONENT(CreatePlayerPanelView)

public:
    static constexpr std::string_view kGuestPrefix = "Guest";

    // Set in the scene.
    engine::Ref<engine::InputField> PlayerNameText;
    engine::Ref<engine::Button> ConfirmButton;

    // Shows the panel with the open sound and a guest name in the field.
    void Init();
    // Shows the confirm button exactly when the field's text is not only blanks.
    void UpdateConfirmButton();
    // Bound to the field's change.
    void OnInputFieldUpdated();
    void OnConfirmButtonClick();

    // `text` without its leading and trailing blanks.
    static std::string TrimBlanks(std::string_view text);
    // "Guest" and `number` with four digits: 42 gives "Guest0042".
    static std::string GuestName(int number);
};

}  // namespace kvx

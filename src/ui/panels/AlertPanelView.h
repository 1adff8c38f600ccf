#pragma once
// The main scene's one-button message panel (ViewManager.AlertPanelView): a text, a title and a confirm
// button. The callback given to Init stays until the next Init and runs after every close, a close by
// code included.

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Graphic.h"
#include "ui/base/BasePanelView.h"

#include <functional>
#include <string>

namespace kvx {

class AlertPanelView : public BasePanelView {
    QV_COMPONENT(AlertPanelView)

public:
    using Action = std::function<void()>;

    engine::Ref<engine::Text> AlertTitleText;
    engine::Ref<engine::Text> AlertText;

    // Shows the panel with the open sound.
    void Init(std::string text, std::string titleText, Action callback);
    void OnConfirmButtonClick();
    void Close() override;

private:
    Action _callback;
};

}  // namespace kvx

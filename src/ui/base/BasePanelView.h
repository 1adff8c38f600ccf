#pragma once
// A panel: an object that stays in its scene and is shown and hidden, never made per use.
//
// Show() activates the panel, runs the transition in (when the scene gave it one) and lists the panel
// in the view manager's display-panel list. Close() drops the panel's subscriptions, deactivates it,
// stops its tasks and takes it off the list; subclasses extend it, and every caller goes through the
// virtual call. The close button plays the close sound and closes after the transition out, or at once
// without one.
//
// BaseStopTimePanelView is the modal kind: the game's time scale goes to 0 when it shows and back to 1
// when it closes. Open stop-time panels are not counted: closing any of them resumes the game.

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "ui/anim/UIAnimation.h"
#include "ui/base/BaseUIView.h"

namespace kvx {

class BasePanelView : public BaseUIView {
    QV_COMPONENT(BasePanelView)

public:
    engine::Ref<UIAnimation> TransitionAnimation;

    // The panel object's own active flag.
    bool IsShowing() const;
    virtual void Show();
    virtual void Close();
    virtual void OnCloseButtonClick();
};

class BaseStopTimePanelView : public BasePanelView {
    QV_COMPONENT(BaseStopTimePanelView)

public:
    void Show() override;
    void Close() override;
};

}  // namespace kvx

#pragma once
// One tutorial step on screen: the template "Prefabs/UI/Tutorial/Tutorial" + id, made by the tutorial
// overlay (TutorialListView.h) when the step starts and destroyed by it when any step finishes.
//
// Init(id) writes the step's text into the bubble, raises the pre-start blocker, makes the hand
// transparent, shows the skip buttons exactly when the skin enables developer cheats, and starts the
// entrance: a step with a bubble stops game time at once; after TutorialStartDelay seconds of real time
// the blocker goes, the hand fades in (0.2 s) and loops "Loop", and the bubble grows from 0.8 and fades
// in (0.4 s, OutBack) with "SFX_dialog_ui". Everything of the entrance runs in real time.
//
// The continue button lets time run, finishes the step and then: 103 starts 104 at once; 104 shows the
// map screen's hints; 501 shows the left menu button, hides the launch hint and shows the automatic
// shooting hint. The skip buttons finish the initial tutorial, or every tutorial, through the view
// manager. A template whose step is no longer started (its step finished, a button already pressed,
// the template about to go at the end of the frame) ignores its buttons.

#include "engine/anim/SkeletonComponent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/loop/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "ui/base/BaseUIView.h"

#include <string_view>
#include <vector>

namespace kvx {

class TutorialView : public BaseUIView {
    QV_COMPONENT(TutorialView)

public:
    static constexpr std::string_view kHandAnimation = "Loop";
    static constexpr std::string_view kDialogSound = "SFX_dialog_ui";
    static constexpr float kHandFadeSeconds = 0.2f;
    static constexpr float kBubbleSeconds = 0.4f;
    static constexpr float kBubbleStartScale = 0.8f;
    static constexpr float kUIHintDelaySeconds = 0.2f;  // the map screen's hints after step 104

    // Set on the template.
    float TutorialStartDelay = 0;  // seconds of real time
    engine::Ref<engine::GameObject> PreStartBlocker;
    engine::Ref<engine::UISkeletonComponent> TutorialHand;
    engine::Ref<engine::CanvasGroup> TutorialBubble;
    engine::Ref<engine::Text> TutorialBubbleText;
    std::vector<engine::Ref<engine::Button>> CheatButtonList;

    void Init(int tutorialId);
    int TutorialId() const { return _tutorialId; }
    // Puts the hand's tip on `target` (an object of the world) and the bubble on the other half of the
    // screen, so that it covers neither (for a step whose target is known only once the board is up).
    void PointHandAt(const engine::GameObject& target);

    void OnContinueButtonClick();
    void OnSkipInitTutorialButtonClick();
    void OnSkipAllTutorialButtonClick();

private:
    engine::Task StartTutorial();
    // True (once) while the step is started: the buttons act only then.
    bool TakePress();

    int _tutorialId = 0;
    bool _pressed = false;
};

}  // namespace kvx

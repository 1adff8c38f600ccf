#pragma once
// The top layer of the main scene, above every mode: the input blockers, the top currency bar, the
// scene transition that covers every mode switch and the colour black-out, and the parent of the
// pooled star effects.
//
// This is the layer's least form: the blockers switch their objects, and a transition runs its
// callbacks at once (the screen counts as covered at the call and as uncovered at the out call).

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "ui/UiTypes.h"
#include "ui/base/BaseUIView.h"

#include <functional>

namespace kvx {

class GameOverlayView : public BaseUIView {
    QV_COMPONENT(GameOverlayView)

public:
    using Action = std::function<void()>;

    // Set in the main scene.
    engine::Ref<engine::GameObject> UIBlocker;
    engine::Ref<engine::GameObject> LoadingBlocker;
    engine::Ref<engine::Transform> EffectParent;

    void Init();

    // Plain switches, not counted: one hide undoes any number of shows.
    void ShowUIBlocker();
    void HideUIBlocker();
    void ShowLoadingBlocker();
    void HideLoadingBlocker();

    void ShowTopCurrencyBar(bool animate);
    void HideTopCurrencyBar();

    // Covers the screen with the picture of `screen`, then runs `callback`.
    void ShowTransitionIn(TransitionScreen screen, Action callback);
    // Uncovers the screen when a transition covers it, then runs `callback`.
    void CheckShowTransitionOut(Action callback);
    void HideTransitionOverlay();
    // Fades the screen to `color` and back, running `callback` while it is covered.
    void ShowColorTransitionOverlay(engine::Color color, float delay = 0.05f, Action callback = {},
                                    float fadeOutPeriod = 0.2f);

private:
    static void SetActive(const engine::Ref<engine::GameObject>& object, bool active);
};

}  // namespace kvx

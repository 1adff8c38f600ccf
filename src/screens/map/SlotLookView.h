#pragma once
// The picture of a pocket's reward look. The pocket's skeleton (SlotAnimator) only keeps time; this view
// shows what it plays as a sprite of the map UI atlas, so the look can be seen: "slot_look_" + the
// rarity of "Idle1" to "Idle4" and "TransitionIn2" to "4", "slot_look_mp_" + the rarity of their
// map-piece forms; a pocket playing its exit ("TransitionOut..."), or nothing, shows no picture.

#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "ui/Animators.h"
#include "ui/base/BaseView.h"

#include <optional>
#include <string>
#include <string_view>

namespace kvx {

class SlotLookView : public BaseView {
    QV_COMPONENT(SlotLookView)

public:
    // Set in the scene.
    engine::Ref<::kvx::SlotAnimator> Animator;
    engine::Ref<engine::Image> Look;

    // The sprite of the look `animation` shows, or "" for none.
    static std::string SpriteOf(std::string_view animation);

    void LateUpdate() override;

private:
    std::optional<std::string> shown_;
};

}  // namespace kvx

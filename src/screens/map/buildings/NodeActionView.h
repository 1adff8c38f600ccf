#pragma once
// The pooled effect over a building that is being upgraded or repaired.

#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "ui/Animators.h"
#include "ui/UiTypes.h"
#include "ui/base/BaseView.h"

namespace kvx {

class NodeActionView : public BaseView {
    QV_COMPONENT(NodeActionView)

public:
    engine::Ref<::kvx::NodeActionAnimator> NodeActionAnimator;

    // "Upgrade" or "Repair", once; the last frame holds until the effect is despawned.
    void PlayAnimation(NodeActionType nodeActionType);
};

}  // namespace kvx

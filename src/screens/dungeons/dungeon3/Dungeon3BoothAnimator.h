#pragma once
// The animator of one booth and the enemy in it: the skeleton's animation events ("attack" at the strike)
// go to the callback given to AddAnimatorEvent, with this animator.

#include "engine/core/TypeRegistry.h"
#include "ui/BaseAnimator.h"

#include <functional>
#include <string>

namespace kvx {

class Dungeon3BoothAnimator final : public BaseAnimator {
    QV_COMPONENT(Dungeon3BoothAnimator)

public:
    using AnimatorEventCallback = std::function<void(Dungeon3BoothAnimator&, const std::string&)>;

    void AddAnimatorEvent(AnimatorEventCallback callback);
    void OnNodeAnimatorEvent(const std::string& name);

private:
    AnimatorEventCallback _callback;
};

}  // namespace kvx

/*
 * Passes the skeleton's animation events on to one stored callback, together with this animator; a
 * new callback replaces the old, and events without one are dropped.
 */
#include "screens/dungeons/dungeon3/Dungeon3BoothAnimator.h"

namespace kvx {

QV_DEFINE_COMPONENT(Dungeon3BoothAnimator) { QV_BASE(BaseAnimator); }

void Dungeon3BoothAnimator::AddAnimatorEvent(AnimatorEventCallback callback) {
    _callback = std::move(callback);
    SetEventCallback([this](const std::string& name) { OnNodeAnimatorEvent(name); });
}

void Dungeon3BoothAnimator::OnNodeAnimatorEvent(const std::string& name) {
    if (_callback) _callback(*this, name);
}

}  // namespace kvx

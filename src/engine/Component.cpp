/*
 * Both accessors forward to the owning object, so owner_ must be set before either is called.
 */
#include "engine/Component.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace engine {

Transform& Component::GetTransform() const { return owner_->GetTransform(); }
Platform& Component::GetPlatform() const { return owner_->GetPlatform(); }

}  // namespace engine

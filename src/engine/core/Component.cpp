#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

Transform& Component::GetTransform() const { return owner_->GetTransform(); }
Platform& Component::GetPlatform() const { return owner_->GetPlatform(); }

}  // namespace engine

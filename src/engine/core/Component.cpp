/*
 * Numbers component types for the cached lookups and reaches the transform and platform through
 * the owner.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace engine {

int detail::ComponentTypeNumber(const std::type_info& type) {
    static std::mutex mutex;
    static std::unordered_map<std::type_index, int> numbers;
    std::lock_guard lock(mutex);
    // The size is read before the insertion, so types get 0, 1, 2 in order of first request.
    return numbers.try_emplace(std::type_index(type), static_cast<int>(numbers.size())).first->second;
}

Transform& Component::GetTransform() const { return owner_->GetTransform(); }
Platform& Component::GetPlatform() const { return owner_->GetPlatform(); }

}  // namespace engine

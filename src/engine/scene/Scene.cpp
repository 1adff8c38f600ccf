/*
 * Reads the name and root objects from shared scene data, answering with empty values when the
 * handle holds none.
 */
#include "engine/scene/Scene.h"

namespace engine {

const std::string& Scene::Name() const {
    static const std::string kNone;
    return data_ ? data_->name : kNone;
}

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> out;
    if (!data_) return out;
    for (const auto& r : data_->roots) out.push_back(r.get());
    return out;
}

}  // namespace engine

#include "engine/anim/SkeletonSystem.h"

#include "engine/core/Log.h"
#include "engine/scene/Resources.h"
#include "engine/anim/SkeletonComponent.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

// The generic files that may stand in for `path`, nearest folder first.
std::vector<std::string> GenericCandidates(const std::string& path) {
    std::vector<std::string> out;
    std::string dir = path.substr(0, std::min(path.rfind('/'), path.size()));
    if (dir == path) dir.clear();
    for (;;) {
        std::string candidate = (dir.empty() ? "" : dir + "/") + std::string(SkeletonSystem::kGenericDataName);
        if (candidate != path) out.push_back(candidate);
        if (dir.empty()) break;
        auto slash = dir.rfind('/');
        dir = slash == std::string::npos ? std::string() : dir.substr(0, slash);
    }
    return out;
}

}  // namespace

std::shared_ptr<const SkeletonData> SkeletonSystem::LoadData(const std::string& path) {
    if (path.empty()) return nullptr;
    if (auto it = data_.find(path); it != data_.end()) return it->second;
    auto data = Read(path);
    data_.emplace(path, data);
    return data;
}

std::shared_ptr<const SkeletonData> SkeletonSystem::Read(const std::string& path) {
    if (auto text = resources_.LoadText(path)) return SkeletonData::Parse(*text, path);
    for (const std::string& candidate : GenericCandidates(path)) {
        if (!resources_.LoadText(candidate)) continue;
        Log::Warning("skeleton data not found: {}; using {}", path, candidate);
        // The generic file is read once and shared by every path it stands in for.
        return LoadData(candidate);
    }
    Log::Error("skeleton data not found: {}", path);
    return nullptr;
}

void SkeletonSystem::Add(SkeletonComponent& component) {
    for (const Member& m : components_)
        if (!m.left && m.component.Get() == &component) return;
    components_.push_back({Ref<SkeletonComponent>(&component)});
}

void SkeletonSystem::Remove(SkeletonComponent& component) {
    if (!updating_) {
        std::erase_if(components_, [&](const Member& m) { return m.component.Get() == &component; });
        return;
    }
    for (Member& m : components_)
        if (m.component.Get() == &component) m.left = swept_ = true;
}

std::size_t SkeletonSystem::Count() const {
    return static_cast<std::size_t>(std::count_if(components_.begin(), components_.end(), [](const Member& m) { return !m.left; }));
}

void SkeletonSystem::Update(float scaledDt, float unscaledDt) {
    // A handler may enable, disable or destroy skeletons meanwhile: the walk covers those that were
    // members when it began (one that left meanwhile is no longer active and enabled). Members that
    // left or were destroyed go when it ends.
    struct Walk {
        SkeletonSystem& system;
        explicit Walk(SkeletonSystem& s) : system(s) { system.updating_ = true; }
        ~Walk() {
            system.updating_ = false;
            if (std::exchange(system.swept_, false))
                std::erase_if(system.components_, [](const Member& m) { return m.left || !m.component; });
        }
    } walk(*this);
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        SkeletonComponent* c = components_[i].component.Get();
        if (!c) swept_ = true;
        if (!c || !c->IsActiveAndEnabled()) continue;
        c->Tick(c->realTime ? unscaledDt : scaledDt);
    }
}

}  // namespace engine

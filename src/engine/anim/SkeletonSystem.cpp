#include "engine/anim/SkeletonSystem.h"

#include "engine/core/Log.h"
#include "engine/scene/Resources.h"
#include "engine/anim/SkeletonComponent.h"

#include <algorithm>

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
    for (const auto& c : components_)
        if (c.Get() == &component) return;
    components_.emplace_back(&component);
}

void SkeletonSystem::Remove(SkeletonComponent& component) {
    std::erase_if(components_, [&](const Ref<SkeletonComponent>& c) { return c.Get() == &component; });
}

void SkeletonSystem::Update(float scaledDt, float unscaledDt) {
    std::erase_if(components_, [](const Ref<SkeletonComponent>& c) { return !c; });
    // A handler may enable, disable or destroy skeletons meanwhile: walk over a snapshot.
    auto snapshot = components_;
    for (const auto& ref : snapshot) {
        SkeletonComponent* c = ref.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        c->Advance(c->realTime ? unscaledDt : scaledDt);
        if (c->IsActiveAndEnabled()) c->ShowFrame();
    }
}

}  // namespace engine

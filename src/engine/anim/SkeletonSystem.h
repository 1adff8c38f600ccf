#pragma once
// Runs the skeleton components of a platform and keeps the skeleton data they read.
//
// Update (the frame loop's skeleton phase) advances every enabled skeleton component once, by the
// game (scaled) or the real (unscaled) frame time as its "realTime" flag says, and then shows the
// frame of what it plays on its object's picture (SkeletonComponent::ShowFrame).
//
// Skeleton data is read once per resource path and shared. Content may give one generic file for many
// objects: when the file at a path is missing, the nearest "Generic_SkeletonData" up the path's folders
// stands in ("Animations/SkeletonData/Pet/pet_7_SkeletonData" tries "Animations/SkeletonData/Pet/
// Generic_SkeletonData", then "Animations/SkeletonData/Generic_SkeletonData", and so on up to the
// content root). The stand-in is logged once per path as a warning; a path with neither is logged once
// as an error and answers none.

#include "engine/core/Ref.h"
#include "engine/anim/SkeletonData.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources;
class SkeletonComponent;

class SkeletonSystem {
public:
    static constexpr std::string_view kGenericDataName = "Generic_SkeletonData";

    explicit SkeletonSystem(Resources& resources) : resources_(resources) {}
    SkeletonSystem(const SkeletonSystem&) = delete;
    SkeletonSystem& operator=(const SkeletonSystem&) = delete;

    std::shared_ptr<const SkeletonData> LoadData(const std::string& path);

    // Enabled components join, disabled ones leave (their OnEnable and OnDisable).
    void Add(SkeletonComponent& component);
    void Remove(SkeletonComponent& component);
    std::size_t Count() const;

    void Update(float scaledDt, float unscaledDt);

private:
    std::shared_ptr<const SkeletonData> Read(const std::string& path);

    Resources& resources_;
    std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>> data_;  // none kept as well
    // In the order they joined. While Update walks them, one that leaves is only marked (and taken out
    // when the walk ends) and one that joins goes to the end, so the walk sees the components as they
    // were when it began, without a copy of them.
    struct Member {
        Ref<SkeletonComponent> component;
        bool left = false;
    };
    std::vector<Member> components_;
    bool updating_ = false;
    bool swept_ = false;  // a member left or was found destroyed during the walk
};

}  // namespace engine

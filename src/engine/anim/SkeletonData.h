#pragma once
// Skeleton data of the timeline-only animation runtime: the animations of one skeleton, each with a
// name, a duration, whether content means it to loop, and its key events. Read from a small JSON file:
//
//   { "animations": [
//       { "name": "Idle", "duration": 1.0, "loop": true },
//       { "name": "State1ToAttack", "duration": 1.2, "events": [ { "name": "attack", "time": 0.6 } ] } ] }
//
// "loop" is optional (false) and only a hint for content checks: whoever plays an animation says
// whether it loops. Event times lie within the animation.

#include "engine/scene/CatalogueFile.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AnimationEvent {
    std::string name;
    float time = 0;
};

struct Animation {
    std::string name;
    float duration = 0;
    bool loop = false;
    std::vector<AnimationEvent> events;  // by time
};

class SkeletonData {
public:
    // Parses a file's text; logs the first problem as an error and answers none for a bad file.
    static std::shared_ptr<const SkeletonData> Parse(std::string_view text, const std::string& path);
    static std::shared_ptr<const SkeletonData> Load(const std::string& path, const CatalogueLoader& loader);

    const std::string& Path() const { return path_; }
    const std::vector<Animation>& Animations() const { return animations_; }
    bool HasAnimation(std::string_view name) const;
    // The animation of that name, or an empty one (no name, duration 0) when there is none.
    const Animation& FindAnimation(std::string_view name) const;

private:
    std::string path_;
    std::vector<Animation> animations_;
};

}  // namespace engine

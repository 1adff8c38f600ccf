#pragma once
// Skeleton data of the timeline-only animation runtime: the animations of one skeleton, each with a
// name, a duration, whether content means it to loop, its key events and the pictures it shows. Read
// from a small JSON file:
//
//   { "atlas": "map_atlas",
//     "animations": [
//       { "name": "Idle", "duration": 1.0, "loop": true, "frames": ["hero_idle"] },
//       { "name": "State1ToAttack", "duration": 1.2, "events": [ { "name": "attack", "time": 0.6 } ],
//         "frames": ["hero_aim", "hero_shot"] } ] }
//
// "loop" is optional (false) and only a hint for content checks: whoever plays an animation says
// whether it loops. Event times lie within the animation. "frames" names the sprites of the atlas
// "atlas" (or, without one, of the atlas of the object's own sprite renderer or image) that the
// animation shows in turn, each for an equal share of its duration; the skeleton shows them through
// its object's sprite renderer or image (SkeletonComponent.h). An animation without frames leaves the
// object's picture as it is.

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
    std::vector<std::string> frames;     // sprite names, in turn over the duration

    // The frame shown `time` seconds into the animation (a one-shot that has ended holds its last);
    // none without frames.
    const std::string* FrameAt(float time) const;
};

class SkeletonData {
public:
    // Parses a file's text; logs the first problem as an error and answers none for a bad file.
    static std::shared_ptr<const SkeletonData> Parse(std::string_view text, const std::string& path);
    static std::shared_ptr<const SkeletonData> Load(const std::string& path, const CatalogueLoader& loader);

    const std::string& Path() const { return path_; }
    // The atlas the frames name sprites of; empty: the object's own.
    const std::string& Atlas() const { return atlas_; }
    const std::vector<Animation>& Animations() const { return animations_; }
    bool HasAnimation(std::string_view name) const;
    // The animation of that name, or an empty one (no name, duration 0) when there is none.
    const Animation& FindAnimation(std::string_view name) const;

private:
    std::string path_;
    std::string atlas_;
    std::vector<Animation> animations_;
};

}  // namespace engine

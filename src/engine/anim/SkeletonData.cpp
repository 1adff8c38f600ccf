/*
 * Turns the JSON text of a skeleton's animations into read-only SkeletonData and picks the frame
 * an animation shows at a given time. Load hands Parse to the catalogue loader; Parse reads the
 * atlas, then passes each entry to ReadAnimation, which returns its problem as text. The first
 * problem ends the parse with an empty pointer, so a caller gets the whole file or nothing.
 */
#include "engine/anim/SkeletonData.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

using nlohmann::json;

bool IsTime(const json& v) { return IsNumberFrom(v, 0); }

// The problem with one animation entry, or empty when it is fine.
std::string ReadAnimation(const json& item, Animation& out) {
    auto name = NonEmptyText(item, "name");
    if (!name) return "an animation without a name";
    out.name = *name;
    if (!item.contains("duration") || !IsTime(item["duration"]))
        return fmt::format("animation \"{}\" has no valid duration", out.name);
    // Read before the events, whose times are checked against it: an event at 1.3 in an animation
    // of 1.2 fails the file.
    out.duration = item["duration"].get<float>();
    if (item.contains("loop")) {
        if (!item["loop"].is_boolean())
            return fmt::format("animation \"{}\" has a loop flag that is not true or false", out.name);
        out.loop = item["loop"].get<bool>();
    }
    if (item.contains("events")) {
        if (!item["events"].is_array()) return fmt::format("animation \"{}\" has events that are not a list", out.name);
        for (const auto& e : item["events"]) {
            auto eventName = NonEmptyText(e, "name");
            if (!eventName) return fmt::format("animation \"{}\" has an event without a name", out.name);
            AnimationEvent event{*eventName, 0};
            if (!e.contains("time") || !IsTime(e["time"]) || e["time"].get<double>() > out.duration)
                return fmt::format("event \"{}\" of animation \"{}\" lies outside the animation", event.name, out.name);
            event.time = e["time"].get<float>();
            out.events.push_back(std::move(event));
        }
        // Stable, so events with equal times keep the order of the content.
        std::stable_sort(out.events.begin(), out.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
    if (item.contains("frames")) {
        const json& frames = item["frames"];
        // An empty list is refused too; an animation without pictures leaves the key out.
        if (!frames.is_array() || frames.empty())
            return fmt::format("animation \"{}\" has frames that are not a list of sprite names", out.name);
        for (const auto& f : frames) {
            if (!f.is_string() || f.get<std::string>().empty())
                return fmt::format("animation \"{}\" has frames that are not a list of sprite names", out.name);
            out.frames.push_back(f.get<std::string>());
        }
    }
    return {};
}

}  // namespace

std::shared_ptr<const SkeletonData> SkeletonData::Parse(std::string_view text, const std::string& path) {
    auto doc = ParseCatalogueJson(text, "skeleton data", path, "animations");
    if (!doc) return nullptr;
    auto fail = [&](const std::string& problem) {
        CatalogueError("skeleton data", path, problem);
        return nullptr;
    };
    auto data = std::make_shared<SkeletonData>();
    if (doc->contains("atlas")) {
        auto atlas = NonEmptyText(*doc, "atlas");
        if (!atlas) return fail("the atlas is not a name");
        data->atlas_ = *atlas;
    }
    for (const auto& item : (*doc)["animations"]) {
        Animation animation;
        if (auto problem = ReadAnimation(item, animation); !problem.empty()) return fail(problem);
        // Names must be unique because FindAnimation answers the first match.
        if (data->HasAnimation(animation.name))
            return fail(fmt::format("animation \"{}\" listed twice", animation.name));
        data->animations_.push_back(std::move(animation));
    }
    data->path_ = path;
    return data;
}

std::shared_ptr<const SkeletonData> SkeletonData::Load(const std::string& path, const CatalogueLoader& loader) {
    return LoadCatalogue(path, loader, "skeleton data", Parse);
}

const std::string* Animation::FrameAt(float time) const {
    if (frames.empty()) return nullptr;
    std::size_t index = frames.size() - 1;
    // Past the end, or with no duration, the last frame stands. Otherwise, with two frames over
    // 1.2 seconds, 0.3 gives 0.5 and so frame 0, while 0.9 gives 1.5 and so frame 1. A negative
    // time counts as 0, and the min keeps a product rounded up to the frame count inside the list.
    if (duration > 0 && time < duration)
        index = std::min(index, static_cast<std::size_t>(std::max(0.0f, time) / duration * static_cast<float>(frames.size())));
    // Points into this animation, so it lasts only as long as the data does; SkeletonComponent
    // compares the address to spot an unchanged frame.
    return &frames[index];
}

bool SkeletonData::HasAnimation(std::string_view name) const {
    return std::any_of(animations_.begin(), animations_.end(), [&](const Animation& a) { return a.name == name; });
}

const Animation& SkeletonData::FindAnimation(std::string_view name) const {
    // Static, so the reference stays valid after the return.
    static const Animation none;
    for (const auto& a : animations_)
        if (a.name == name) return a;
    return none;
}

}  // namespace engine

/*
 * Reports skeletons whose frames would not appear as their data intends. CheckSkeletonLook passes
 * over those that show nothing, finds the component on the same object that would draw the frames,
 * and hands that component's atlas to CheckFrames. CheckFrames then looks up every frame name in
 * the sheet that the caller's lookup returns. It can also be called with a list of animation
 * names, to judge only those.
 */
#include "devtools/checks/LookCheck.h"

#include "engine/anim/SkeletonComponent.h"
#include "engine/anim/SkeletonData.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteSheet.h"
#include "engine/ui/Graphic.h"

#include <fmt/format.h>

#include <algorithm>

namespace kvx {

void CheckFrames(const engine::SkeletonData& data, const std::vector<std::string>& animations,
                 const std::string& ownAtlas, const std::string& where, const SheetLookup& sheets,
                 std::vector<std::string>& problems) {
    if (!Framed(data)) return;  // the object's picture stands as it is
    // The atlas named by the data goes first; the drawing component's own atlas is used only when
    // the data names none.
    const std::string& atlas = data.Atlas().empty() ? ownAtlas : data.Atlas();
    auto check = [&](const engine::Animation& a) {
        // Some animation in this data has frames, or the function would have returned above. One
        // without frames is therefore a gap: with frames for "idle" and none for "hit", playing
        // "hit" would leave an "idle" picture standing.
        if (a.frames.empty()) {
            problems.push_back(
                fmt::format("{}: skeleton \"{}\" has no frames for \"{}\", so it would keep the look shown before it",
                            where, data.Path(), a.name));
            return;
        }
        if (atlas.empty()) {
            problems.push_back(
                fmt::format("{}: skeleton \"{}\" names no atlas for the frames of \"{}\"", where, data.Path(), a.name));
            return;
        }
        // The lookup receives `where` along with the atlas name. When it returns null, the
        // animation's frames are skipped without a line from here, as there is nothing to compare
        // them with.
        const engine::SpriteSheet* sheet = sheets(atlas, where);
        if (!sheet) return;
        for (const std::string& frame : a.frames)
            if (!sheet->Find(frame))
                problems.push_back(fmt::format("{}: frame \"{}\" of \"{}\" in skeleton \"{}\" is not in atlas \"{}\"",
                                               where, frame, a.name, data.Path(), atlas));
    };
    if (animations.empty()) {
        for (const engine::Animation& a : data.Animations()) check(a);
        return;
    }
    for (const std::string& name : animations)
        if (data.HasAnimation(name)) check(data.FindAnimation(name));  // a missing one is reported on its own
}

bool Framed(const engine::SkeletonData& data) {
    return std::any_of(data.Animations().begin(), data.Animations().end(),
                       [](const engine::Animation& a) { return !a.frames.empty(); });
}

// Only a UI skeleton can qualify, when it does not use its image and its colour's alpha is 0 or
// less. A world skeleton gives false whatever its colour.
bool ShowsNothing(const engine::SkeletonComponent& skeleton) {
    const auto* ui = dynamic_cast<const engine::UISkeletonComponent*>(&skeleton);
    return ui && !ui->imageLook && ui->GetColor().a <= 0;
}

void CheckSkeletonLook(const engine::SkeletonComponent& skeleton, const engine::SkeletonData* data,
                       const std::string& file, const SheetLookup& sheets, std::vector<std::string>& problems) {
    if (ShowsNothing(skeleton)) return;
    const engine::GameObject& object = skeleton.GetGameObject();
    const std::string where = fmt::format("{}: {}", file, object.Path());
    // The label quoted in the messages is the first animation's name, or the object's name when
    // there is no data or it holds no animations.
    const std::string shown = data && !data->Animations().empty() ? data->Animations().front().name : object.Name();
    std::string ownAtlas;
    // A skeleton of neither kind passes both branches with an empty ownAtlas, so its frames then
    // depend on the atlas its data names.
    if (dynamic_cast<const engine::WorldSkeletonComponent*>(&skeleton)) {
        const auto* renderer = object.GetComponent<engine::SpriteRenderer>();
        if (!renderer) {
            problems.push_back(
                fmt::format("{} would be drawn as a labelled box \"{}\": its world skeleton has no sprite "
                            "renderer to show its frames",
                            where, shown));
            return;
        }
        ownAtlas = renderer->atlas;
    } else if (const auto* ui = dynamic_cast<const engine::UISkeletonComponent*>(&skeleton)) {
        const auto* image = object.GetComponent<engine::Image>();
        // Both conditions are needed: an image that the skeleton does not use would not show the
        // frames either. The message tells the two cases apart by whether `image` is null.
        if (!image || !ui->imageLook) {
            problems.push_back(
                fmt::format("{} would be drawn as a labelled box \"{}\": its UI skeleton {}", where, shown,
                            image ? "does not show its image (imageLook)" : "has no image to show its frames"));
            return;
        }
        ownAtlas = image->atlas;
    }
    // A file without frames leaves the picture as it stands; one with frames shows them in every animation.
    if (data) CheckFrames(*data, {}, ownAtlas, where, sheets, problems);
}

}  // namespace kvx

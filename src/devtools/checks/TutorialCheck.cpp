/*
 * Checks the built template of one tutorial step and returns its problems: first that the root has
 * its view, then the bubble, then the hand and its animation. Files are read through the given
 * resources.
 */
#include "devtools/checks/TutorialCheck.h"

#include "engine/anim/SkeletonComponent.h"
#include "engine/anim/SkeletonData.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Resources.h"
#include "framework/Constants.h"
#include "ui/tutorial/TutorialView.h"

#include <fmt/format.h>

namespace kvx {

std::vector<std::string> CheckTutorialTemplate(int tutorialId, const std::string& file, const engine::GameObject& root,
                                               engine::Resources& resources) {
    std::vector<std::string> problems;
    const auto* view = root.GetComponent<TutorialView>();
    // The later checks all read the view, so its absence ends the check with this one problem.
    if (!view) {
        problems.push_back(fmt::format("{}: the template of tutorial {} has no TutorialView on {}", file, tutorialId,
                                       root.Name()));
        return problems;
    }
    const bool handOnly = tutorialId == TutorialId::AttackArrow || tutorialId == TutorialId::EarnCardButtonArrow;
    // Independent of the next check: a hand-only step whose bubble also lacks its text gets two
    // problems.
    if (view->TutorialBubble && handOnly)
        problems.push_back(fmt::format("{}: tutorial {} points with the hand alone and must have no bubble", file,
                                       tutorialId));
    if (view->TutorialBubble && !view->TutorialBubbleText)
        problems.push_back(fmt::format("{}: tutorial {} has a bubble without its TutorialBubbleText", file, tutorialId));
    // A view without a hand is accepted.
    if (const engine::UISkeletonComponent* hand = view->TutorialHand.Get()) {
        const std::string path = hand->skeletonDataPath;
        // An empty path, a file that cannot be read, data that does not parse and a missing
        // animation all end in the same problem.
        auto text = path.empty() ? std::nullopt : resources.ReadFile(path + ".json");
        auto data = text ? engine::SkeletonData::Parse(*text, path) : nullptr;
        if (!data || !data->HasAnimation(TutorialView::kHandAnimation))
            problems.push_back(fmt::format("{}: the hand of tutorial {} has no skeleton data with \"{}\"", file,
                                           tutorialId, TutorialView::kHandAnimation));
    }
    return problems;
}

}  // namespace kvx

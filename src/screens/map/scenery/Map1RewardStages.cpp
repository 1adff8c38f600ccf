// The three-stage looks of map 1's blacksmith and farm, by the node's hit count (0, 1, 2 for stages 1 to
// 3): what each plays after a counted hit (animated) and when the look is set at once.
#include "data/entities/Entities.h"
#include "screens/map/buildings/BuildingLooks.h"
#include "screens/map/scenery/Map1Blacksmith.h"
#include "screens/map/scenery/Map1Farm.h"
#include "screens/map/scenery/Map2Digger.h"

#include <array>

namespace kvx {

QV_DEFINE_COMPONENT(Map1Blacksmith) { QV_BASE(RewardNodeView); }
QV_DEFINE_COMPONENT(Map1Farm) { QV_BASE(RewardNodeView); }
QV_DEFINE_COMPONENT(Map2Digger) { QV_BASE(RewardNodeView); }

namespace {

using A = NodeAnimationType;

// `once` played, then `loop` queued looping; without `once`, `loop` played looping at once.
struct StageLook {
    std::string_view once;
    std::string_view loop;
};
// By hit count, then set at once (0) or animated (1).
using StageTable = std::array<std::array<StageLook, 2>, 3>;

constexpr StageTable kBlacksmith{{
    {StageLook{{}, A::State1}, StageLook{A::State3Collect, A::State1}},  // collects only from stage 3
    {StageLook{{}, A::State2}, StageLook{{}, A::State2}},
    {StageLook{{}, A::State3}, StageLook{A::State2To3, A::State3}},
}};
constexpr StageTable kFarm{{
    {StageLook{{}, A::State1}, StageLook{A::State3Collect, A::State1}},
    {StageLook{{}, A::State2}, StageLook{A::State1To2, A::State2}},
    {StageLook{{}, A::State3}, StageLook{A::State2To3, A::State3}},
}};

// The stage of `count` (a count of 3 or more keeps the look).
void ShowStage(NodeAnimator& animator, const StageTable& table, int count, bool animate) {
    if (count < 0 || count > 2) return;
    const StageLook& look = table[count][animate ? 1 : 0];
    if (look.once.empty())
        animator.PlayAnimation(look.loop, true);
    else
        PlayThen(animator, look.once, look.loop);
}

// The blacksmith's look, which map 2's digger shares.
void ShowBlacksmithStage(NodeAnimator* animator, int count, bool animate) {
    if (!animator) return;
    // The reward paid from another look than stage 3 (a reload with a count of 0) only queues stage 1.
    if (count == 0 && animate && animator->CurrentAnimation != A::State3) {
        animator->AppendAnimation(A::State1, true);
        return;
    }
    ShowStage(*animator, kBlacksmith, count, animate);
}

}  // namespace

void Map1Blacksmith::UpdateNodeAppearance(bool animate) {
    ShowBlacksmithStage(NodeAnimator.Get(), UserNode->CurrentHitCount(), animate);
}

void Map2Digger::UpdateNodeAppearance(bool animate) {
    ShowBlacksmithStage(NodeAnimator.Get(), UserNode->CurrentHitCount(), animate);
}

void Map1Farm::UpdateNodeAppearance(bool animate) {
    if (NodeAnimator) ShowStage(*NodeAnimator, kFarm, UserNode->CurrentHitCount(), animate);
}

}  // namespace kvx

#pragma once
// One reward cell of the reward panel (EarnRewardPanelView), made from the panel's template.
//
// Init(reward, parent) shows the reward and moves the cell under `parent` (keeping its world scale), at
// the parent's origin, then fades it in: "SFX_reward_appear", the appear burst ("TransitionIn" once), the
// glow and the sparkle looping "Loop", and after 0.1 s the content fading from 0 to 1 in 0.3 s, all on
// real time.
// - A card: its face (CardFace.h), the "new" mark when the reward is new; the glows at scale 0.65.
// - Any other kind: its icon (RewardIcon.h), the glows at scale 0.4, and below it the amount ("n0",
//   coloured by kind through ViewManager.UpdateRewardText), or for the two launch-energy kinds the
//   duration in at most two units without seconds; a pet or a chest shows neither.
// PlayEarnStarAnimation sends one star per rarity point of a card to the star counter (CardFace.h).

#include "data/entities/Records.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/loop/Task.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "ui/Animators.h"
#include "ui/base/BaseElementView.h"
#include "ui/reveal/CardFace.h"

#include <memory>
#include <vector>

namespace kvx {

class EarnRewardElementView : public BaseElementView {
    QV_COMPONENT(EarnRewardElementView)

public:
    // Scales, spacings and real-time seconds.
    static constexpr float kCardGlowScale = 0.65f;
    static constexpr float kGlowScale = 0.4f;
    static constexpr float kFadeDelaySeconds = 0.1f;
    static constexpr float kFadeSeconds = 0.3f;

    // Set on the template.
    engine::Ref<engine::CanvasGroup> TopContainer;
    engine::Ref<::kvx::TransitionAnimator> BackgroundGlow;
    engine::Ref<::kvx::TransitionAnimator> ForegroundStar;
    engine::Ref<::kvx::TransitionAnimator> AppearAnimator;
    engine::Ref<engine::GameObject> RewardContainer;
    engine::Ref<engine::Image> RewardIcon;
    engine::Ref<engine::Image> RewardIconOutline;
    engine::Ref<engine::Text> RewardAmountText;
    engine::Ref<engine::Text> RewardTimerText;
    engine::Ref<engine::GameObject> CardContainer;
    engine::Ref<engine::Image> CardIcon;
    engine::Ref<engine::Image> CardFrame;
    engine::Ref<engine::HorizontalLayoutGroup> CardStarGrid;
    std::vector<engine::Ref<engine::GameObject>> CardStarList;
    engine::Ref<engine::GameObject> CardNewContainer;

    void Init(std::shared_ptr<::kvx::Reward> reward, engine::Transform* parent);
    void PlayEarnStarAnimation();

    // The reward on show.
    const std::shared_ptr<::kvx::Reward>& Reward() const { return _reward; }

private:
    void ShowCard(const ::kvx::Reward& reward);
    CardFace Face() const;
    void ShowOther(const ::kvx::Reward& reward);
    void ScaleGlows(float scale);
    engine::Task Appear();

    std::shared_ptr<::kvx::Reward> _reward;
    int _rarity = 0;  // the card's, or 0
};

}  // namespace kvx

#pragma once
// The reveal of one quest level's reward, a panel of the main scene: the reward's icon flies in from
// where its caller shows it (normally the map screen's quest button) and the shared backdrop comes up
// behind it.
//
// Init places the icon at `targetPosition` (world) with the uniform scale `targetScale`, stops game time
// when asked, and reveals on real time, with the overlay's blocker up: after `delay` the glow behind the
// icon fades in (0.2 s); 1 s later the icon grows to scale 1 (0.5 s, OutQuad) while it flies to anchored
// (0, 50) (x linear, y InBack 1, 0.4 s); then the backdrop comes up, 0.5 s later the banner unrolls
// (0.3 s, OutBack 1.5), its caption shows 0.3 s later, and 1.15 s after that the confirm button shows and
// the blocker goes.
//
// The close of a shown panel continues the chain with its one reward: a chest is opened and shown, a pet
// is revealed, anything else ends the chain (RewardChain.h).

#include "data/entities/Records.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/loop/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "ui/base/BasePanelView.h"

#include <functional>

namespace kvx {

class EarnQuestRewardPanelView : public BasePanelView {
    QV_COMPONENT(EarnQuestRewardPanelView)

public:
    using Action = std::function<void()>;

    // Real-time seconds and canvas units of the reveal.
    static constexpr float kGlowSeconds = 0.2f;
    static constexpr float kGlowHoldSeconds = 1;
    static constexpr float kGrowSeconds = 0.5f;
    static constexpr float kFlySeconds = 0.4f;
    static constexpr float kFlyOvershoot = 1;
    static constexpr float kRestY = 50;
    static constexpr float kBackdropSeconds = 0.5f;  // the banner's own times are in RevealSteps.h

    // Set in the main scene.
    engine::Ref<engine::RectTransform> BannerRect;
    engine::Ref<engine::Text> BannerText;
    engine::Ref<engine::Button> ConfirmButton;
    engine::Ref<engine::RectTransform> RewardContainerRect;
    engine::Ref<engine::CanvasGroup> BackgroundGlow;
    engine::Ref<engine::Image> RewardIcon;
    engine::Ref<engine::Image> RewardIconOutline;
    engine::Ref<engine::Text> RewardAmountText;

    void Init(const QuestReward& questReward, engine::Vec3 targetPosition, float targetScale, float delay,
              bool pauseGame = false, Action callback = nullptr);
    void OnConfirmButtonClick();
    void Close() override;

    const QuestReward& Reward() const { return _questReward; }

private:
    engine::Task Reveal();

    QuestReward _questReward;
    float _delay = 0;
    bool _pauseGame = false;
    Action _callback;
};

}  // namespace kvx

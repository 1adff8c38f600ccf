#pragma once
// The reveal of rewards that a caller has already granted (a bought product, a card-set reward, a daily
// deal, a rewarded video, a pet's instant skill), a panel of the main scene over the shared backdrop.
//
// Init shows the panel and the backdrop, stops game time when asked (`pauseGame`), and reveals on real
// time, with the overlay's blocker up: after 0.5 s the banner unrolls to 400 x 110 (0.3 s, OutBack 1.5),
// its caption shows 0.3 s later, then after 0.5 s the cells appear one every 0.15 s at the places of
// entry n - 1 of RewardSpotList for n rewards; 0.15 s after the last, every new card sends its stars,
// and 0.5 s later the confirm button shows and the blocker goes. An empty list shows its button 1.95 s
// after Init.
//
// The panel has five cells, made from ElementTemplate under ElementParent at the first Init and reused.
// A list of more than five rewards logs "reward count > 5" and shows the first five; its close still
// hands every reward on.
//
// The confirm button plays the button sound and closes the panel; the close of a shown panel continues
// the chain (RewardChain.h) with the whole list, then closes the panel itself.

#include "data/entities/Records.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/loop/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "ui/base/BasePanelView.h"
#include "ui/fit/LevelSpot.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kvx {

class EarnRewardElementView;
class UserDailyDeal;

class EarnRewardPanelView : public BasePanelView {
    QV_COMPONENT(EarnRewardPanelView)

public:
    using Action = std::function<void()>;
    using RewardList = std::vector<std::shared_ptr<::kvx::Reward>>;

    static constexpr std::size_t kCellCount = 5;
    static constexpr float kStartSeconds = 0.5f;  // real time, to the banner (RevealSteps.h for the rest)

    // Set in the main scene.
    engine::Ref<engine::RectTransform> BannerRect;
    engine::Ref<engine::Text> BannerText;
    std::vector<LevelSpot> RewardSpotList;
    engine::Ref<engine::Transform> ElementParent;
    engine::Ref<engine::GameObject> ElementTemplate;
    engine::Ref<engine::Button> ConfirmButton;

    // The rewards of a list (a reward group's rows, a product's rewards).
    void Init(const RewardList& rewardList, bool pauseGame = false, Action callback = nullptr);
    // One reward made here.
    void Init(const std::string& rewardType, int rewardAmount, int rewardReferenceId, bool pauseGame = false,
              Action callback = nullptr);
    // The reward of a bought daily deal; new when the deal's card was new to the player.
    void Init(const UserDailyDeal& userDailyDeal, bool pauseGame = false, Action callback = nullptr);
    // The backdrop, the five cells (first call), and game time stopped when the reveal stops it.
    void CheckInit();
    void CreateElementView();

    void OnConfirmButtonClick();
    void Close() override;

    const RewardList& Rewards() const { return _rewardList; }
    const std::vector<engine::Ref<EarnRewardElementView>>& Elements() const { return _elementList; }

private:
    void Open(RewardList rewardList, bool pauseGame, Action callback);
    engine::Task EarnRewardAnimation();
    // The place of cell `index` among `count` cells; the cells' parent when the scene has none.
    engine::Transform* SpotOf(std::size_t count, std::size_t index) const;

    RewardList _rewardList;
    std::vector<engine::Ref<EarnRewardElementView>> _elementList;
    bool _inited = false;
    bool _pauseGame = false;
    Action _callback;
};

}  // namespace kvx

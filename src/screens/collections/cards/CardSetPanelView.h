#pragma once
// The nine cards of one card set, in the map scene: the set's reward (up to three cells, "icon_" + the
// reward kind with its amount), the progress look (the set's name and "n/9", the reward tinted) or the
// complete look (name + " Complete!", the reward white, the collect button), and a cell per card of the
// set in the order of the player's cards. The nine cells are made at the first opening and reused; cells
// beyond a smaller set show the empty look, and cards beyond nine are left out with a warning.
//
// Collecting turns a complete set into its reward through the rules (CollectCardSetReward, recorded
// under "rewards"), shows the set's new state and opens the reward reveal; an incomplete set is refused
// with a warning and no reveal. Opened for no set (a pet whose set is unknown) it warns and stays shut.
// Closing it while the index shows refreshes the index first.

#include "data/entities/Records.h"
#include "data/entities/UserCard.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "ui/base/BasePanelView.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace kvx {

class CardSetElementView;

class CardSetPanelView : public BasePanelView {
    QV_COMPONENT(CardSetPanelView)

public:
    static constexpr std::size_t kCellCount = 9;
    static constexpr std::size_t kRewardCellCount = 3;
    static constexpr engine::Vec2 kCompleteRewardPosition{0, -115};
    static constexpr engine::Vec2 kProgressRewardPosition{0, -146};
    static constexpr engine::Color kProgressRewardTint{163 / 255.f, 157 / 255.f, 142 / 255.f, 1};

    // The set shown.
    std::shared_ptr<::kvx::CardSet> CardSet;

    // Set in the scene.
    engine::Ref<engine::RectTransform> RewardGridRect;
    std::vector<engine::Ref<engine::Image>> CardSetRewardList;      // three reward cells
    std::vector<engine::Ref<engine::Image>> CardSetRewardIconList;  // their icons
    std::vector<engine::Ref<engine::Text>> CardSetRewardTextList;   // their amounts
    engine::Ref<engine::GameObject> ProgressContainer;
    engine::Ref<engine::Text> CardSetNameText;
    engine::Ref<engine::Text> CardSetProgressText;
    engine::Ref<engine::GameObject> RemainTimeContainer;
    engine::Ref<engine::Text> RemainTimeText;
    engine::Ref<engine::GameObject> CompleteContainer;
    engine::Ref<engine::Text> CompleteCardSetNameText;
    engine::Ref<engine::GridLayoutGroup> ElementGrid;
    engine::Ref<engine::GameObject> ElementTemplate;

    // Shows `cardSet`; null warns and shows nothing.
    void Init(std::shared_ptr<::kvx::CardSet> cardSet);
    void OnCollectButtonClick();
    // Refreshes the index when it shows, then closes.
    void Close() override;
    // One cell made from the template under ElementGrid and initialised; null without a template.
    CardSetElementView* CreateElementView(std::shared_ptr<::kvx::UserCard> userCard);

    const std::vector<engine::Ref<CardSetElementView>>& Elements() const { return _elementList; }

private:
    std::vector<engine::Ref<CardSetElementView>> _elementList;
    bool _inited = false;
};

}  // namespace kvx

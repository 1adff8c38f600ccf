/*
 * Fills one building's tile and turns its presses into upgrades or repairs. Init stores the owning
 * panel and the building, then Resubscribe attaches a handler to the next level and one to the
 * repair flag and runs both at once, so the first fill and later changes take the same path. Both
 * handlers end in UpdateButtons, which decides what the foot of the tile offers. A press passes
 * the currency gate, closes the panel and passes the node id to the map view; while the balancing
 * report runs it goes straight to the rules.
 */
#include "screens/map/panels/UpgradeNodeElementView.h"

#include "data/entities/UserNode.h"
#include "engine/core/Log.h"
#include "framework/Constants.h"
#include "framework/PropertyWeakSubscription.h"
#include "framework/TextFormat.h"
#include "screens/map/board/MapView.h"
#include "screens/map/panels/UpgradeNodePanelView.h"
#include "rules/UserService.h"
#include "ui/ViewManager.h"
#include "ui/anim/ButtonScale.h"
#include "ui/base/SetShown.h"
#include "ui/reveal/RewardIcon.h"
#include "ui/sound/SoundManager.h"

#include <string>
#include <utility>

namespace kvx {

QV_DEFINE_COMPONENT(UpgradeNodeElementView) {
    QV_BASE(BaseElementView);
    QV_FIELD(Background);
    QV_FIELD(NodeIconFrame);
    QV_FIELD(NodeIcon);
    QV_FIELD(NodeDescriptionText);
    QV_FIELD(DamagedFrame);
    QV_FIELD(DisabledContainer);
    QV_FIELD(LevelProgressContainer);
    QV_FIELD(LevelProgress);
    QV_FIELD(LevelStarList);
    QV_FIELD(UpgradeButton);
    QV_FIELD(UpgradeButtonBackground);
    QV_FIELD(UnlockAmountText);
    QV_FIELD(RepairButton);
    QV_FIELD(RepairAmountText);
    QV_FIELD(CompleteContainer);
    QV_METHOD(OnUpgradeButtonClick);
    QV_METHOD(OnRepairButtonClick);
}

namespace {

constexpr std::string_view kUpgradeSound = "SFX_upgrade_kaching";

// The description of a building at `level`: its text with the first reward's amount and the hits per
// payout filled in.
std::string NodeDescription(UserService& rules, const Node& node, int level) {
    std::string text = rules.GetOtherText(OtherTextType::NodeDescription, node.NodeId);
    const auto rewards = rules.GetNodeRewardList(node.NodeId, level);
    if (rewards.empty())
        engine::Log::Warning("node {} level {} has no reward row; its description shows no amount", node.NodeId, level);
    return UpgradeNodeElementView::FillDescription(
        std::move(text), rewards.empty() ? std::nullopt : std::optional<float>(rewards.front()->RewardAmount),
        node.TriggerHitCount);
}

// The developer balancing report is running.
bool InReport(ViewManager* views) { return views && views->MapReportControllerView; }

}  // namespace

// Both placeholders are replaced by plain text search. Without an amount and with 3 hits,
// "[AMOUNT] per [TRIGGER_HIT_COUNT] hits" becomes " per 3 hits".
std::string UpgradeNodeElementView::FillDescription(std::string text, std::optional<float> amount, int triggerHitCount) {
    text = ReplaceAll(std::move(text), "[AMOUNT]", amount ? FormatGeneral(*amount) : std::string());
    return ReplaceAll(std::move(text), "[TRIGGER_HIT_COUNT]", std::to_string(triggerHitCount));
}

void UpgradeNodeElementView::Init(UpgradeNodePanelView& parent, std::shared_ptr<::kvx::UserNode> userNode) {
    _parent = &parent;
    UserNode = std::move(userNode);
    Resubscribe();
}

void UpgradeNodeElementView::Resubscribe() {
    ClearDisposables();
    // A tile without a building ends up with no subscriptions. The two handlers and UpdateButtons
    // read UserNode without testing it, so they may only run once it is set.
    if (!UserNode) return;
    AddDisposable(tavro::PropertyWeakSubscription::Subscribe(UserNode, ::kvx::UserNode::NextNodeLevelProperty,
                                                             [this] { OnNodeLevelChanged(); }));
    OnNodeLevelChanged();
    AddDisposable(tavro::PropertyWeakSubscription::Subscribe(UserNode, ::kvx::UserNode::NeedRepairProperty,
                                                             [this] { OnNeedRepairChanged(); }));
    OnNeedRepairChanged();
}

// Runs on a change of the next level but also reads Level and CurrentNodeLevel, so those must
// already hold their new values when the next level is announced.
void UpgradeNodeElementView::OnNodeLevelChanged() {
    auto rules = UserService();
    const auto& node = UserNode->Node();
    const int level = UserNode->Level();
    auto* views = ViewManager();
    if (node && NodeDescriptionText) NodeDescriptionText->SetText(NodeDescription(*rules, *node, level));

    // Level 1 shows no star; level 3 shows the stars at index 0 and 1. The progress bar follows
    // the same count: (3 - 1) * 40 gives a width of 80, and level 1 gives 0.
    for (std::size_t k = 0; k < LevelStarList.size(); ++k) SetShown(LevelStarList[k], static_cast<int>(k) + 1 < level);
    if (LevelProgress)
        LevelProgress->SetSizeDelta({static_cast<float>(level - 1) * kLevelProgressStep, LevelProgress->SizeDelta().y});

    if (NodeIcon && views) {
        // The sprite name carries both node id and level, as in "icon_node_12_3". The native size
        // is taken after the sprite is set, because it comes from that sprite.
        ShowAtlasSprite(NodeIcon.Get(), views->MapUIAtlas,
                        "icon_node_" + std::to_string(UserNode->NodeId()) + "_" + std::to_string(level));
        NodeIcon->SetNativeSize();
    }
    if (const auto& current = UserNode->CurrentNodeLevel(); current && RepairAmountText)
        RepairAmountText->SetText(FormatGrouped(current->RepairCoin));

    // At the top level there is no next row. The price and the button keep their last look, which
    // does not show because UpdateButtons hides the button.
    if (const auto& next = UserNode->NextNodeLevel()) {
        if (UnlockAmountText) UnlockAmountText->SetText(FormatGrouped(next->UnlockAmount));
        const bool open =
            rules->CanSpendCoin(next->UnlockAmount) || rules->IsTutorialFinished(TutorialId::UpgradeNodeDialog);
        if (views) ShowAtlasSprite(UpgradeButtonBackground.Get(), views->UIAtlas, open ? "button_build_green" : "button_build_grey");
        if (UpgradeButton) {
            UpgradeButton->SetEnabled(open);
            // ButtonScale is a component of its own, so it is switched together with the button to
            // keep the two in the same state.
            if (auto* press = UpgradeButton->GetComponent<ButtonScale>()) press->SetEnabled(open);
        }
    }
    UpdateButtons();
}

void UpgradeNodeElementView::OnNeedRepairChanged() {
    const bool damaged = UserNode->NeedRepair();
    SetShown(DamagedFrame, damaged);
    SetShown(DisabledContainer, damaged);
    SetShown(LevelProgressContainer, !damaged);
    if (auto* views = ViewManager()) {
        ShowAtlasSprite(Background.Get(), views->UIAtlas, damaged ? "build_frame_box_disable" : "build_frame_box");
        const int mapId = UserNode->Node() ? UserNode->Node()->MapId : 0;
        // A damaged building of map 2 gets "map_2_build_frame_disable", an intact one
        // "map_2_build_frame". Without a node row the map id falls back to 0.
        ShowAtlasSprite(NodeIconFrame.Get(), views->MapUIAtlas,
                        "map_" + std::to_string(mapId) + (damaged ? "_build_frame_disable" : "_build_frame"));
    }
    UpdateButtons();
}

// Shows exactly one of the three: repair when damaged, upgrade when intact with a next level,
// complete when intact without one. Damage wins, so a damaged building at its top level still
// offers the repair. Both handlers call this because either value can change the result.
void UpgradeNodeElementView::UpdateButtons() {
    const bool damaged = UserNode->NeedRepair();
    const bool hasNext = static_cast<bool>(UserNode->NextNodeLevel());
    SetShown(UpgradeButton, !damaged && hasNext);
    SetShown(RepairButton, damaged);
    SetShown(CompleteContainer, !damaged && !hasNext);
}

void UpgradeNodeElementView::OnUpgradeButtonClick() {
    // A shared pointer of its own keeps the price row alive and unchanged here, even after
    // UpgradeUserNode has moved the building on to another level.
    const auto next = UserNode ? UserNode->NextNodeLevel() : nullptr;
    auto* views = ViewManager();
    if (!next || !views) return;
    auto rules = UserService();
    if (InReport(views)) {
        rules->EarnCurrency(next->UnlockType, next->UnlockAmount);
        rules->UpgradeUserNode(UserNode);
        if (_parent) _parent->Close();
        return;
    }
    // The gate's callback holds a Ref instead of a bare pointer and does nothing if the tile has
    // gone by the time it is called.
    engine::Ref<UpgradeNodeElementView> self(this);
    views->CheckCanSpendCurrency(next->UnlockType, next->UnlockAmount, [self] {
        if (!self) return;
        if (auto* sound = self->SoundManager()) sound->Play(kUpgradeSound);
        auto rules = self->UserService();
        // The tutorial has to be finished before Close is called: the panel refuses to close while
        // UpgradeNodeDialog is started, so the reverse order would leave it open over the board.
        if (rules->IsTutorialStarted(TutorialId::UpgradeNodeDialog))
            rules->CheckFinishTutorial(TutorialId::UpgradeNodeDialog);
        if (self->_parent) self->_parent->Close();
        auto* views = self->ViewManager();
        if (views && views->MapView) views->MapView->InitHandleNodeAction(self->UserNode->NodeId(), NodeActionType::Upgrade);
    });
}

// The repair price comes from the current level and is paid in coins, whereas an upgrade uses the
// next level's price and currency. The click sound plays on the press itself; the upgrade sound
// waits until the gate has let the purchase through.
void UpgradeNodeElementView::OnRepairButtonClick() {
    const auto current = UserNode ? UserNode->CurrentNodeLevel() : nullptr;
    auto* views = ViewManager();
    if (!current || !views) return;
    if (auto* sound = SoundManager()) sound->PlayButtonGeneral();
    if (InReport(views)) {
        auto rules = UserService();
        rules->EarnCoin(current->RepairCoin);
        rules->RepairUserNode(UserNode);
        if (_parent) _parent->Close();
        return;
    }
    engine::Ref<UpgradeNodeElementView> self(this);
    views->CheckCanSpendCurrency(std::string(CurrencyType::Coin), current->RepairCoin, [self] {
        if (!self) return;
        if (self->_parent) self->_parent->Close();
        auto* views = self->ViewManager();
        if (views && views->MapView) views->MapView->InitHandleNodeAction(self->UserNode->NodeId(), NodeActionType::Repair);
    });
}

}  // namespace kvx

/*
 * Shows one card set with its reward, state and cards, and lets the player collect it. Init does
 * all the drawing from the rules' current data, so OnCollectButtonClick simply calls it again once
 * the rules accept the collection. The card cells come from CreateElementView at the first Init
 * and are only refilled afterwards. CardSet holds the set between calls and is what the collect
 * button acts on.
 */
#include "screens/collections/cards/CardSetPanelView.h"

#include "engine/core/Log.h"
#include "framework/Constants.h"
#include "framework/TextFormat.h"
#include "rules/UserService.h"
#include "screens/collections/cards/CardSetElementView.h"
#include "screens/collections/cards/CardSetIndexPanelView.h"
#include "ui/ViewManager.h"
#include "ui/base/CallLog.h"
#include "ui/base/SetShown.h"
#include "ui/reveal/EarnRewardPanelView.h"
#include "ui/reveal/RewardIcon.h"
#include "ui/sound/SoundManager.h"

#include <string>
#include <utility>

namespace kvx {

QV_DEFINE_COMPONENT(CardSetPanelView) {
    QV_BASE(BasePanelView);
    QV_FIELD(RewardGridRect);
    QV_FIELD(CardSetRewardList);
    QV_FIELD(CardSetRewardIconList);
    QV_FIELD(CardSetRewardTextList);
    QV_FIELD(ProgressContainer);
    QV_FIELD(CardSetNameText);
    QV_FIELD(CardSetProgressText);
    QV_FIELD(RemainTimeContainer);
    QV_FIELD(RemainTimeText);
    QV_FIELD(CompleteContainer);
    QV_FIELD(CompleteCardSetNameText);
    QV_FIELD(ElementGrid);
    QV_FIELD(ElementTemplate);
    QV_METHOD(OnCollectButtonClick);
}

void CardSetPanelView::Init(std::shared_ptr<::kvx::CardSet> cardSet) {
    // Tested before Show and before the member changes, so a null set leaves both the panel and
    // the set it held untouched.
    if (!cardSet) {
        engine::Log::Warning("CardSetPanelView: no card set to show; the panel stays closed");
        return;
    }
    Show();
    // Logged before the next line moves the pointer away.
    LogCall("CardSetPanelView.Init", cardSet);
    CardSet = std::move(cardSet);
    auto rules = UserService();
    auto* views = ViewManager();
    if (!_inited) {
        _inited = true;
        // A cell that cannot be made is not stored, so the list may be shorter than kCellCount;
        // the loops below therefore go by the list's size.
        for (std::size_t i = 0; i < kCellCount; ++i)
            if (CardSetElementView* cell = CreateElementView(nullptr)) _elementList.emplace_back(cell);
    }
    const int id = CardSet->CardSetId;

    // The reward: a cell per row of the group, as far as there are cells.
    const auto rewards = rules->GetRewardList(CardSet->RewardGroup);
    if (!rewards.empty()) {
        // With two rewards and three cells, cells 0 and 1 are filled and cell 2 is hidden.
        for (std::size_t k = 0; k < CardSetRewardList.size(); ++k) {
            const bool shown = k < rewards.size();
            SetShown(CardSetRewardList[k], shown);
            if (!shown) continue;
            // The icon and text lists run parallel to the cells but are filled in the scene, so
            // their lengths are checked separately.
            if (k < CardSetRewardIconList.size() && views)
                ShowAtlasSprite(CardSetRewardIconList[k].Get(), views->UIAtlas, IconSpriteName(rewards[k]->RewardType));
            if (k < CardSetRewardTextList.size() && CardSetRewardTextList[k])
                CardSetRewardTextList[k]->SetText(FormatGeneral(rewards[k]->RewardAmount));
        }
    }

    const std::string name = rules->GetOtherText(OtherTextType::CardSetName, id);
    const bool complete = rules->IsCardSetComplete(id);
    // The reward grid has its own place in each look: y -115 when complete, y -146 while in
    // progress.
    if (RewardGridRect) RewardGridRect->SetAnchoredPosition(complete ? kCompleteRewardPosition : kProgressRewardPosition);
    SetShown(CompleteContainer, complete);
    SetShown(ProgressContainer, !complete);
    for (const auto& cell : CardSetRewardList)
        if (cell) cell->SetColor(complete ? engine::Color{1, 1, 1, 1} : kProgressRewardTint);
    if (complete) {
        if (CompleteCardSetNameText) CompleteCardSetNameText->SetText(name + " Complete!");
    } else {
        if (CardSetNameText) CardSetNameText->SetText(name);
        if (CardSetProgressText) CardSetProgressText->SetText(std::to_string(rules->GetCardSetProgress(id)) + "/9");
    }

    // The set's cards in the order of the player's cards; the cells left over show the empty look.
    std::size_t next = 0;
    int leftOut = 0;
    for (const auto& [cardId, userCard] : rules->UserCardDict()) {
        // Cards of other sets, and cards without a configuration row, take no cell.
        if (!userCard->Card() || userCard->Card()->CardSetId != id) continue;
        // Counting goes on after the cells run out, so the warning can give the number: 11 cards
        // for 9 cells leave 2 out.
        if (next >= _elementList.size()) {
            ++leftOut;
            continue;
        }
        if (const auto& cell = _elementList[next]) cell->Init(userCard);
        ++next;
    }
    // Continues from the first unused cell: after six cards, cells 6 to 8 are emptied. Without
    // this, a reused panel would still show cards of the set before.
    for (; next < _elementList.size(); ++next)
        if (const auto& cell = _elementList[next]) cell->Init(nullptr);
    if (leftOut > 0)
        engine::Log::Warning("card set {} has {} cards more than the panel's {} cells; they are not shown", id, leftOut,
                             _elementList.size());

    rules->CheckStartTutorial(TutorialId::EarnCardFinishDialog);
}

CardSetElementView* CardSetPanelView::CreateElementView(std::shared_ptr<::kvx::UserCard> userCard) {
    if (!ElementTemplate) {
        engine::Log::Error("CardSetPanelView on \"{}\" has no cell template", GetGameObject().Path());
        return nullptr;
    }
    engine::Transform* parent = ElementGrid ? &ElementGrid->GetTransform() : nullptr;
    engine::GameObject& made = engine::GameObject::Instantiate(*ElementTemplate, parent);
    // The caller appends the cell only after this returns, so the size is still the number of
    // earlier cells and the names run from "Card1".
    made.SetName("Card" + std::to_string(_elementList.size() + 1));
    made.SetActive(true);
    auto* cell = made.GetComponent<CardSetElementView>();
    if (!cell) {
        engine::Log::Error("the card-set panel's cell template has no CardSetElementView");
        return nullptr;
    }
    cell->Init(std::move(userCard));
    return cell;
}

void CardSetPanelView::OnCollectButtonClick() {
    if (auto* sound = SoundManager()) sound->PlayButtonGeneral();
    if (!CardSet) return;
    auto rules = UserService();
    // The rules decide whether the set can be collected; on a refusal the panel is neither redrawn
    // nor closed.
    if (!rules->CollectCardSetReward(CardSet)) {
        engine::Log::Warning("card set {} could not be collected; no reward is shown", CardSet->CardSetId);
        return;
    }
    // Redraws from the data as it stands after the collection, before the reveal opens. Init
    // receives its own copy of the pointer, so its move back into the member loses nothing.
    Init(CardSet);
    auto* views = ViewManager();
    if (views && views->EarnRewardPanelView)
        views->EarnRewardPanelView->Init(rules->GetRewardList(CardSet->RewardGroup), false, nullptr);
}

void CardSetPanelView::Close() {
    auto* views = ViewManager();
    // A hidden index is skipped, because its next Init refreshes the rows anyway.
    if (views && views->CardSetIndexPanelView && views->CardSetIndexPanelView->IsShowing())
        views->CardSetIndexPanelView->RefreshProgress();
    BasePanelView::Close();
}

}  // namespace kvx

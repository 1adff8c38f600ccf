/*
 * Builds the quest's task rows once and redraws the experience bar and reward at each opening.
 * Init keeps the quest it found, and that pointer decides whether rows still have to be made;
 * later calls read the experience and reward from the same object. Each call ends either in
 * ShowComplete or in the progress branch, which switch the same two containers in opposite ways.
 */
#include "screens/collections/quests/QuestPanelView.h"

#include "engine/core/Log.h"
#include "framework/Constants.h"
#include "rules/UserService.h"
#include "screens/collections/quests/QuestTaskElementView.h"
#include "ui/ViewManager.h"
#include "ui/base/CallLog.h"
#include "ui/base/SetShown.h"
#include "ui/reveal/RewardIcon.h"

#include <set>
#include <string>
#include <utility>

namespace kvx {

QV_DEFINE_COMPONENT(QuestPanelView) {
    QV_BASE(BasePanelView);
    QV_FIELD(Background);
    QV_FIELD(QuestCompleteContainer);
    QV_FIELD(QuestExpContainer);
    QV_FIELD(QuestExpIcon);
    QV_FIELD(QuestExpProgress);
    QV_FIELD(QuestExpText);
    QV_FIELD(RewardIcon);
    QV_FIELD(RewardText);
    QV_FIELD(CardRewardContainer);
    QV_FIELD(CardRewardStarList);
    QV_FIELD(QuestDescriptionText1);
    QV_FIELD(QuestDescriptionText2);
    QV_FIELD(ConfirmButtonText);
    QV_FIELD(RemainTimeText);
    QV_FIELD(ElementParent);
    QV_FIELD(ElementTemplate);
    QV_METHOD(OnConfirmButtonClick);
}

void QuestPanelView::Init() {
    // Comes before the data is looked at, so the early returns below still leave the panel open.
    Show();
    LogCall("QuestPanelView.Init");
    auto rules = UserService();
    // The kept quest doubles as the mark that the rows were made. A call that finds no quest tries
    // again at the next opening; once one is found this block is skipped, so rows are not added
    // twice.
    if (!_userQuest) {
        _userQuest = rules->GetUserQuestByEventType(kQuestEventType);
        if (_userQuest && _userQuest->QuestTaskList()) {
            const auto& tasks = *_userQuest->QuestTaskList();
            std::set<int> groups;
            for (const auto& task : tasks)
                if (task) groups.insert(task->QuestTaskGroup);
            // The number of distinct groups stands in for the last group's number, which fits
            // groups numbered from 1 without gaps. With groups 1, 2 and 3 it is 3, so rows 1 and 2
            // get the separator and row 3 does not.
            const int n = static_cast<int>(groups.size());
            for (int g = 1; g <= kGroupCount; ++g) {
                std::vector<std::shared_ptr<QuestTask>> inGroup;
                for (const auto& task : tasks)
                    if (task && task->QuestTaskGroup == g) inGroup.push_back(task);
                // A group without tasks makes no row, which also keeps inGroup[0] below valid.
                if (inGroup.empty()) continue;
                // A null row is left out, so the list holds only rows that were made and
                // initialised.
                if (auto* row = CreateElementView(inGroup[0], inGroup.size() > 1 ? inGroup[1] : nullptr,
                                                  g < kGroupCount && n > g))
                    _elementList.emplace_back(row);
            }
        }
    }
    if (!_userQuest) {
        engine::Log::Warning("quest panel: the player has no quest of event type {}; the complete state is shown",
                             kQuestEventType);
        ShowComplete();
        return;
    }
    const auto& reward = _userQuest->QuestReward();
    // A missing reward is the ordinary end of the quest, so unlike the two neighbouring cases it
    // is not logged.
    if (!reward) {
        ShowComplete();
        return;
    }
    // Must stay ahead of the progress bar, which divides by this value.
    if (reward->RequireExp <= 0) {
        engine::Log::Warning("quest panel: level {} of event {} asks no experience; the complete state is shown",
                             reward->Level, reward->EventId);
        ShowComplete();
        return;
    }
    // Both containers are set again because an earlier opening may have left the complete state
    // showing.
    SetShown(QuestCompleteContainer, false);
    SetShown(QuestExpContainer, true);
    const int exp = _userQuest->Exp();
    if (QuestExpText) QuestExpText->SetText(std::to_string(exp) + "/" + std::to_string(reward->RequireExp));
    // The casts keep the fraction: 30 of 120 gives 0.25, where integer division would give 0.
    if (QuestExpProgress) QuestExpProgress->SetFillAmount(static_cast<float>(exp) / static_cast<float>(reward->RequireExp));
    auto* views = ViewManager();
    if (reward->RewardType == RewardType::Card) {
        SetShown(RewardIcon, false);
        SetShown(CardRewardContainer, true);
        // For a card reward the reference id is used as a star count: 3 shows the stars at index 0
        // to 2 and hides the rest.
        for (std::size_t i = 0; i < CardRewardStarList.size(); ++i)
            SetShown(CardRewardStarList[i], static_cast<int>(i) < reward->RewardReferenceId);
    } else {
        SetShown(RewardIcon, true);
        if (views) ShowAtlasSprite(RewardIcon.Get(), views->UIAtlas, RewardSpriteName(reward->RewardType));
        SetShown(CardRewardContainer, false);
        if (views && RewardText) views->UpdateRewardText(*RewardText, reward->RewardType, reward->RewardAmount, true);
    }
}

void QuestPanelView::ShowComplete() {
    SetShown(QuestCompleteContainer, true);
    SetShown(QuestExpContainer, false);
}

void QuestPanelView::OnConfirmButtonClick() { Close(); }

QuestTaskElementView* QuestPanelView::CreateElementView(std::shared_ptr<QuestTask> task1, std::shared_ptr<QuestTask> task2,
                                                        bool showBottomFrame) {
    if (!ElementTemplate) {
        engine::Log::Error("QuestPanelView on \"{}\" has no row template", GetGameObject().Path());
        return nullptr;
    }
    engine::GameObject& made = engine::GameObject::Instantiate(*ElementTemplate, ElementParent.Get());
    // The caller adds the row to the list only after this returns, hence the + 1: the first row is
    // named "QuestTask1".
    made.SetName("QuestTask" + std::to_string(_elementList.size() + 1));
    made.SetActive(true);
    auto* row = made.GetComponent<QuestTaskElementView>();
    if (!row) {
        engine::Log::Error("the quest panel's row template has no QuestTaskElementView");
        return nullptr;
    }
    row->Init(std::move(task1), std::move(task2), showBottomFrame);
    return row;
}

}  // namespace kvx

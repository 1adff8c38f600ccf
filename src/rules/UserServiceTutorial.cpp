// Tutorial state: the player's step rows, starting and finishing steps, the start-up repairs and the skips.
#include "data/dao/Daos.h"
#include "engine/core/Log.h"
#include "engine/Platform.h"
#include "framework/CommonString.h"
#include "framework/Constants.h"
#include "framework/StatsType.h"
#include "framework/TextFormat.h"
#include "rules/UserService.h"

#include <mutex>
#include <string>

namespace kvx {

namespace {
// The last step of the initial tutorial, and the first id past it.
constexpr int kInitTutorialEnd = TutorialId::AutoShootDialog + 1;
// The card and pet chains: ids above the first and below the second bound.
constexpr int kCardAndPetTutorialAfter = 800;
// Both bounds are excluded, so SkipCardAndPetTutorial covers the ids 801 to 903.
constexpr int kCardAndPetTutorialBefore = 904;

void LogNoTutorialRow(int tutorialId) { engine::Log::Warning("tutorial {} has no player row", tutorialId); }

// A missing row matches no action type, so a positive answer also tells the caller that the row is
// not null.
bool HasActionType(const std::shared_ptr<::kvx::UserTutorial>& row, std::string_view actionType) {
    return row && row->ActionType() == actionType;
}
}  // namespace

std::shared_ptr<::kvx::Tutorial> UserService::GetTutorial(int tutorialId) {
    return FindRecord(TutorialDict(), tutorialId);
}

std::shared_ptr<::kvx::UserTutorial> UserService::GetUserTutorial(int tutorialId) {
    return FindRecord(UserTutorialDict(), tutorialId);
}

// Prepares the player's rows before other tutorial methods look them up, then repairs steps that
// were left as Started. Rows come first because the repairs read them.
void UserService::InitUserTutorial() {
    for (const auto& [tutorialId, tutorial] : TutorialDict()) {
        // The link to the configuration is set outside the lambda, so it is renewed for rows that
        // already existed as well as for new ones.
        RowOrCreate<UserTutorialDao>(UserTutorialDict(), tutorialId, [&](::kvx::UserTutorial& row) {
            row.SetTutorialId(tutorialId);
            row.SetActionType(std::string(TutorialActionType::None));
            row.SetRecorded(false);
        })->SetTutorial(tutorial);
    }

    // Steps the previous run left half done. The initial tutorial needs none: until it is finished every
    // start begins from fresh progress.
    if (HasActionType(GetUserTutorial(TutorialId::DungeonReadyDialog), TutorialActionType::Started))
        CheckFinishTutorial(TutorialId::DungeonReadyDialog);
    // This step goes back to None rather than to Finished, since CheckStartTutorial accepts a step
    // in None alone and the player can then start it again.
    if (const auto row = GetUserTutorial(TutorialId::DungeonStartDialog);
        HasActionType(row, TutorialActionType::Started))
        SetTutorialActionType(row, TutorialActionType::None);
    if (HasActionType(GetUserTutorial(TutorialId::FrenzyDialog), TutorialActionType::Started))
        CheckFinishTutorial(TutorialId::FrenzyDialog);
    RepairTutorialChain(TutorialId::EarnCardStartDialog, TutorialId::EarnCardButtonArrow,
                        TutorialId::EarnCardFinishDialog);
    RepairTutorialChain(TutorialId::PetStartDialog, TutorialId::PetFeedDialog, TutorialId::PetFinishDialog);
}

// Handles a chain that was interrupted between its first and last step. If one of the three rows
// is missing, the chain is left untouched.
void UserService::RepairTutorialChain(int firstTutorialId, int secondTutorialId, int lastTutorialId) {
    const auto first = GetUserTutorial(firstTutorialId);
    const auto second = GetUserTutorial(secondTutorialId);
    const auto last = GetUserTutorial(lastTutorialId);
    if (!first || !second || !last) return;
    // With the first step Finished and the second Started, the first becomes Started and the
    // second None. With the first two Finished and the last Started, the branch below finishes the
    // last one.
    if (first->ActionType() != TutorialActionType::None && second->ActionType() != TutorialActionType::Finished) {
        // The chain starts again at its first step, also when that one had been finished.
        SetTutorialActionType(first, TutorialActionType::Started);
        SetTutorialActionType(second, TutorialActionType::None);
    } else if (last->ActionType() == TutorialActionType::Started) {
        CheckFinishTutorial(lastTutorialId);
    }
}

// Writes and saves the state without checking the transition, taking _tutorialLock or sending an
// event. The row must not be null. The skip methods use it directly, so skipped steps are not
// reported as finished to analytics.
void UserService::SetTutorialActionType(const std::shared_ptr<::kvx::UserTutorial>& userTutorial,
                                        std::string_view actionType) {
    userTutorial->SetActionType(std::string(actionType));
    UserTutorialDao::Save(*userTutorial);
}

// Returns true for the call that moves the step from None to Started, so the caller knows that it
// has to show it; a step already started or finished gives false.
bool UserService::CheckStartTutorial(int tutorialId) {
    std::lock_guard lock(_tutorialLock);
    const auto row = GetUserTutorial(tutorialId);
    if (!row) {
        LogNoTutorialRow(tutorialId);
        return false;
    }
    if (row->ActionType() != TutorialActionType::None) return false;
    // The configuration linked to the row is preferred, with the dictionary as the second source.
    // If neither has it, the step counts as having no required step, the same as id 0.
    const auto tutorial = row->Tutorial() ? row->Tutorial() : GetTutorial(tutorialId);
    const int requireTutorialId = tutorial ? tutorial->RequireTutorialId : 0;
    if (requireTutorialId != 0 && !IsTutorialFinished(requireTutorialId)) return false;
    SetTutorialActionType(row, TutorialActionType::Started);
    return true;
}

// Finishing does not require that the step was started; a step still in None is finished as well.
// A second call for a finished step returns without effect.
void UserService::CheckFinishTutorial(int tutorialId) {
    std::lock_guard lock(_tutorialLock);
    const auto row = GetUserTutorial(tutorialId);
    if (!row) {
        LogNoTutorialRow(tutorialId);
        return;
    }
    if (row->ActionType() == TutorialActionType::Finished) return;
    // Recorded is separate from the action type because RepairTutorialChain can reopen a finished
    // step. When that step is finished again, the flag prevents a second event.
    if (!row->Recorded()) {
        TrackStats(StatsType::Tutorial, UserStats()->SessionCount(), {FormatPadded(tutorialId, 3)});
        // The flag is not saved here; SetTutorialActionType below saves the same row and writes it
        // along with the new state.
        row->SetRecorded(true);
    }
    SetTutorialActionType(row, TutorialActionType::Finished);
    // This has to follow the state change: CompleteInitTutorial commits the finished step, and its
    // pack checks ask whether AutoShootDialog is Finished.
    if (tutorialId == TutorialId::AutoShootDialog) CompleteInitTutorial();
}

void UserService::CompleteInitTutorial() {
    // The setting stops start-up from taking a fresh progress file, so the finished steps must be on file
    // before it is written.
    CommitUnitOfWork();
    CommitDatabase();
    engine::SettingsStore& settings = engine::Platform::Current().GetSettings();
    settings.SetInt(CommonString::InitTutorialFinish, 1);
    settings.Save();
    // Both slots can get their first pack now. The checks return at once unless AutoShootDialog is
    // Finished, so callers set that state before they come here.
    CheckUpdateNextBundlePackConfig(1);
    CheckUpdateNextBundlePackConfig(2);
}

// A missing row gives a warning and counts as not started.
bool UserService::IsTutorialStarted(int tutorialId) {
    const auto row = GetUserTutorial(tutorialId);
    if (!row) LogNoTutorialRow(tutorialId);
    return HasActionType(row, TutorialActionType::Started);
}

bool UserService::IsTutorialFinished(int tutorialId) {
    const auto row = GetUserTutorial(tutorialId);
    if (!row) LogNoTutorialRow(tutorialId);
    return HasActionType(row, TutorialActionType::Finished);
}

// Asked on every clock step: quiet without a row.
bool UserService::IsInitTutorialFinished() {
    return HasActionType(GetUserTutorial(TutorialId::AutoShootDialog), TutorialActionType::Finished);
}

// Steps still in None count as unfinished too, and with no rows at all the answer is true.
bool UserService::IsAllTutorialFinished() {
    for (const auto& [tutorialId, row] : UserTutorialDict())
        if (row->ActionType() != TutorialActionType::Finished) return false;
    return true;
}

// True while one row is short of Finished, even if no step has been started.
bool UserService::HasTutorialActivated() { return !IsAllTutorialFinished(); }

void UserService::SkipTutorialSlotRewardQueue() {
    const auto cursor = GetUserSlotRewardQueue(RewardQueue::Tutorial);
    if (!cursor) {
        engine::Log::Warning("reward queue {} has no cursor row; there is no tutorial reward to skip",
                             RewardQueue::Tutorial);
        return;
    }
    // Moves the cursor one past the number of rows: for a queue of 12 rows the index becomes 13.
    cursor->SetCurrentIndex(CountSlotRewardQueueRows(RewardQueue::Tutorial) + 1);
    UserSlotRewardQueueDao::Save(*cursor);
}

// Finishes the steps up to and including AutoShootDialog, whose id is one below the bound, and
// leaves later steps as they are.
void UserService::SkipInitTutorial() {
    for (const auto& [tutorialId, row] : UserTutorialDict())
        if (tutorialId < kInitTutorialEnd) SetTutorialActionType(row, TutorialActionType::Finished);
    // The queue moves before the commit, so the file never holds a skipped tutorial with its queue unspent.
    SkipTutorialSlotRewardQueue();
    CompleteInitTutorial();
}

// Every row is Finished before CompleteInitTutorial runs, so its commit covers them and its pack
// checks pass.
void UserService::SkipAllTutorial() {
    for (const auto& [tutorialId, row] : UserTutorialDict()) SetTutorialActionType(row, TutorialActionType::Finished);
    SkipTutorialSlotRewardQueue();
    CompleteInitTutorial();
}

// Changes the states alone: the tutorial reward queue stays where it is and CompleteInitTutorial
// is not called, as these chains lie outside the initial tutorial.
void UserService::SkipCardAndPetTutorial() {
    for (const auto& [tutorialId, row] : UserTutorialDict())
        if (tutorialId > kCardAndPetTutorialAfter && tutorialId < kCardAndPetTutorialBefore)
            SetTutorialActionType(row, TutorialActionType::Finished);
}

}  // namespace kvx

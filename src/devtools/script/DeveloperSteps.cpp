// Developer actions on the player record and the process (group "developer" of --script-help).
#include "devtools/script/BuiltInSteps.h"
#include "devtools/script/Ledger.h"
#include "devtools/script/ScriptContext.h"
#include "engine/Platform.h"
#include "engine/render/RenderSystem.h"
#include "data/dao/Daos.h"
#include "data/entities/Entities.h"
#include "framework/SC.h"
#include "rules/UserService.h"
#include "ui/ViewManager.h"
#include "ui/reveal/EarnRewardPanelView.h"

#include <fmt/format.h>

#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <signal.h>
#include <unistd.h>

namespace kvx::script {

namespace {

// A file name of letters, digits, '_', '-' and '.', not starting with '.': it stays in the data folder.
bool IsPlainFileName(const std::string& name) {
    // The empty test must come first, since front() on an empty string is undefined. Refusing a
    // leading dot also refuses "." and "..", and the loop lets no slash through, so "a/b" and
    // "../a" both fail.
    if (name.empty() || name.front() == '.') return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.')) return false;
    return true;
}

// A step that runs `action` on the rules service, what it moves in the player record recorded for the
// ledger; it fails while start-up has not made the player.
std::unique_ptr<Step> WithRules(std::function<StepResult(UserService&)> action) {
    // The service is looked up when the step runs, not when its arguments are read, so a script
    // may name these steps before start-up has made the player.
    return Do([action = std::move(action)](ScriptContext& context) {
        std::shared_ptr<UserService> rules = context.Rules();
        if (!rules) return StepResult::Failed("the rules service has not started");
        StepResult result;
        // The action's result comes out through the captured local. This relies on the callback
        // having run by the time RecordDeveloperMoves returns, because `result` is returned
        // straight after it.
        RecordDeveloperMoves(*rules, [&] { result = action(*rules); });
        return result;
    });
}

// Logs first, flushes second and kills last; the order is what gets the announcement out before
// the process is gone.
void KillNow() {
    engine::Log::Info("script: crash: the process is killed now (SIGKILL)");
    // A null argument flushes all open C output streams. SIGKILL cannot be handled and runs no
    // exit code, so whatever still sat in those buffers would be lost.
    std::fflush(nullptr);
    ::kill(::getpid(), SIGKILL);
}

// Kills the process inside the first log line that contains the armed text.
class KillAtLogLine final : public engine::LogSink {
public:
    // The log was given a raw pointer to this object, so a registered sink has to be taken out
    // before its memory goes.
    ~KillAtLogLine() override {
        if (added_) engine::Log::RemoveSink(this);
    }
    // Arming again replaces the text and does not register the sink a second time. Only one text
    // waits at a time: after "A" and then "B", a line with only "A" no longer kills.
    void Arm(std::string part) {
        part_ = std::move(part);
        if (!added_) engine::Log::AddSink(this);
        added_ = true;
    }
    // Runs within the call that logs, so the kill lands in the middle of the logging code's work.
    // An empty text means unarmed and needs its own test, because find() reports an empty string
    // at position 0 of any message.
    void Write(engine::LogLevel, std::string_view message) override {
        // The script's own lines (among them this step's, which quotes the text) do not count.
        if (part_.empty() || message.starts_with("script: ") || message.find(part_) == std::string_view::npos) return;
        part_.clear();  // the kill's own line does not match again
        KillNow();
    }

private:
    std::string part_;
    // Set by the first Arm and never cleared: it keeps later calls from registering again and
    // tells the destructor whether there is a sink to remove.
    bool added_ = false;
};

// An AMOUNT that fits a 32-bit column.
int SmallAmount(StepArgs& args) {
    // Read at 64 bits so that the range test sees the number as written. 3000000000 is refused
    // here, where a bare cast to a 32-bit int would make it -1294967296. Negative amounts pass, so
    // a caller that needs a lower bound tests for it itself.
    const std::int64_t amount = args.Integer("AMOUNT");
    if (amount < std::numeric_limits<int>::min() || amount > std::numeric_limits<int>::max())
        args.Fail("AMOUNT is out of range");
    return static_cast<int>(amount);
}

// Gives `quantity` copies of each card, then runs the completion check of their sets.
StepResult EarnCards(UserService& rules, const std::vector<std::shared_ptr<UserCard>>& cards, int quantity) {
    // Tested before the first card is given, so a quantity of 0 or less changes nothing.
    if (quantity < 1) return StepResult::Stop("QUANTITY must be 1 or more");
    // Holds only the cards for which EarnCard returned true. With 12 cards given and 10 accepted,
    // the completion check gets 10 and the step reports "10 cards".
    std::vector<std::shared_ptr<Card>> earned;
    for (const auto& userCard : cards)
        if (rules.EarnCard(userCard, quantity)) earned.push_back(userCard->Card());
    // Called once after the whole loop, so a set finished only by its last card is judged with all
    // its new cards in place.
    rules.CheckUpdateUserCardSetCompleteByCard(earned);
    return StepResult::Passed(fmt::format("{} cards, {} copies each", earned.size(), quantity));
}

}  // namespace

// In each entry the outer lambda reads and checks the arguments, and the step it returns does the
// work later. Steps therefore capture their values by copy; a reference to a parsing local would
// dangle. Those built with WithRules are recorded as developer moves, while the ones built with Do
// handle the context themselves.
void AddDeveloperSteps(StepRegistry& registry) {
    registry.BeginGroup("developer",
                        "Developer actions, made through the game's own operations. What they move in the player "
                        "record is recorded under the ledger source developer.");
    registry.AddStep("screenshot", "screenshot NAME",
                     "write NAME.png into the data folder (drawn offscreen when headless); NAME is a plain file name",
                     [](StepArgs& args) {
        const std::string name = args.Text("NAME");
        if (!IsPlainFileName(name))
            args.Fail(fmt::format("NAME must be a plain file name (letters, digits, _ - .), not \"{}\"", name));
        return Do([name](ScriptContext& context) {
            const std::filesystem::path folder = context.Platform().Options().dataDir;
            // With an empty folder the joined path would be just NAME.png, which resolves against
            // the working directory.
            if (folder.empty()) return StepResult::Failed("the run has no data folder");
            // The ending is added as text and does not replace one already there: "a.b" gives
            // "a.b.png", and "shot.png" gives "shot.png.png".
            const std::filesystem::path file = folder / (name + ".png");
            if (!engine::RenderSystem::Of(context.Platform()).SaveScreenshot(file))
                return StepResult::Failed(fmt::format("cannot write {}", file.string()));
            return StepResult::Passed(file.string());
        });
    });
    registry.AddStep("crash", "crash [at-log TEXT]",
                     "end the game at once with SIGKILL, as the system kills a game: no quit notice, no save, no "
                     "ledger, so a run can show what reached the disk before it; with at-log the step passes at "
                     "once and the kill comes inside the first later log line containing TEXT (the script's own "
                     "lines aside), in the middle of whatever logs it", [](StepArgs& args) {
        std::optional<std::string> atLog;
        // TEXT is read only after the keyword. Without it the optional stays empty, which the step
        // takes as the order to kill at once.
        if (args.Keyword("at-log")) atLog = args.Text("TEXT");
        return Do([atLog](ScriptContext&) {
            if (atLog) {
                // Lives to the kill; a run that never logs the line ends as it would have.
                static KillAtLogLine sink;
                // All armed crash steps share this one sink, so a later "crash at-log" moves the
                // trigger to its own text instead of adding a second one.
                sink.Arm(*atLog);
                return StepResult::Passed(fmt::format("armed: the kill comes with the log line containing \"{}\"", *atLog));
            }
            KillNow();
            // Reached only if the signal did not end the process, for example because the kill
            // call failed.
            return StepResult::Failed("the process outlived SIGKILL");
        });
    });
    registry.AddStep("skip-tutorials", "skip-tutorials", "finish every tutorial through the rules", [](StepArgs&) {
        return WithRules([](UserService& rules) {
            rules.SkipAllTutorial();
            return StepResult::Passed();
        });
    });
    registry.AddStep("skip-init-tutorial", "skip-init-tutorial",
                     "finish the initial tutorial through the rules", [](StepArgs&) {
        return WithRules([](UserService& rules) {
            rules.SkipInitTutorial();
            return StepResult::Passed();
        });
    });
    registry.AddStep("reveal-rewards", "reveal-rewards GROUP... [paused]",
                     "grant the reward groups through the rules (EarnRewardGroup) and open one reveal of all their "
                     "rows, as a card-set reward or a bought product does (paused: the reveal stops game time); the "
                     "chain's callback logs \"reveal: the chain has ended\"", [](StepArgs& args) {
        std::vector<int> groups;
        bool paused = false;
        // The keyword is tried before each number, or "paused" would be read as a GROUP. The
        // assignment inside the condition both ends the loop and keeps the answer: "12 15 paused"
        // gives groups 12 and 15 with paused true, and "12 15" ends at the last word with it
        // false.
        while (!args.AtEnd() && !(paused = args.Keyword("paused"))) {
            const std::int64_t group = args.Integer("GROUP");
            if (group < std::numeric_limits<int>::min() || group > std::numeric_limits<int>::max())
                args.Fail("GROUP is out of range");
            groups.push_back(static_cast<int>(group));
        }
        // Catches both a bare "reveal-rewards" and "reveal-rewards paused", which leave the list
        // empty.
        if (groups.empty()) args.Fail("at least one GROUP is needed");
        // Built with Do, not WithRules, so the grants are not wrapped in RecordDeveloperMoves; the
        // test for a started service has to be made here.
        return Do([groups, paused](ScriptContext& context) {
            std::shared_ptr<UserService> rules = context.Rules();
            std::shared_ptr<ViewManager> views;
            if (!rules) return StepResult::Failed("the rules service has not started");
            // The panel is checked before any group is granted, so a failure here leaves the
            // player without rewards that no reveal would show.
            if (!tavro::SC::TryResolve(views) || !views || !views->EarnRewardPanelView)
                return StepResult::Failed("the view manager has no reward panel");
            // The rules record what the groups pay (under "rewards").
            std::vector<std::shared_ptr<Reward>> rewards;
            // Groups are granted in the order written, and a repeated number is granted again: "12
            // 12" calls EarnRewardGroup(12) twice. The rows are gathered into one list so that a
            // single Init shows them all.
            for (int group : groups) {
                auto rows = rules->EarnRewardGroup(group);
                rewards.insert(rewards.end(), rows.begin(), rows.end());
            }
            views->EarnRewardPanelView->Init(rewards, paused, [] { engine::Log::Info("reveal: the chain has ended"); });
            return StepResult::Passed(fmt::format("{} rewards", rewards.size()));
        });
    });
    registry.AddStep("earn", "earn coins|gems|energy|food AMOUNT", "earn through the rules", [](StepArgs& args) {
        const std::string currency = args.Choice("CURRENCY", {"coins", "gems", "energy", "food"});
        const std::int64_t amount = args.Integer("AMOUNT");
        // Coins are passed on at 64 bits; the other three are cast to int below and must fit
        // first. 3000000000 is accepted for coins and refused for gems.
        if (currency != "coins" && (amount < std::numeric_limits<int>::min() || amount > std::numeric_limits<int>::max()))
            args.Fail(fmt::format("{} AMOUNT is out of range", currency));
        return WithRules([currency, amount](UserService& rules) {
            // The last branch can stand for energy without a test because Choice was given just
            // these four words.
            if (currency == "coins") rules.EarnCoin(amount);
            else if (currency == "gems") rules.EarnGem(static_cast<int>(amount));
            else if (currency == "food") rules.EarnFood(static_cast<int>(amount));
            else rules.EarnEnergy(static_cast<int>(amount));
            return StepResult::Passed();
        });
    });
    registry.AddStep("spend", "spend coins|gems|food AMOUNT",
                     "spend through the rules (recorded under \"developer\"); fails when the player holds less",
                     [](StepArgs& args) {
        const std::string currency = args.Choice("CURRENCY", {"coins", "gems", "food"});
        const std::int64_t amount = args.Integer("AMOUNT");
        // The balance test below would not catch a negative amount: -5 is not more than a holding
        // of 100, so it would go on to the spend call.
        if (amount < 0) args.Fail("AMOUNT must not be negative");
        // Only the upper limit is left to test, as negative amounts have been refused above.
        if (currency != "coins" && amount > std::numeric_limits<int>::max())
            args.Fail(fmt::format("{} AMOUNT is out of range", currency));
        return WithRules([currency, amount](UserService& rules) {
            const auto& data = *rules.UserData();
            // Held at 64 bits whichever currency is read, so the comparison with the amount is
            // made without narrowing. What is neither coins nor gems is food.
            const std::int64_t held = currency == "coins" ? data.UserCoin()
                                      : currency == "gems" ? data.UserGem()
                                                           : data.UserFood();
            // Compared before anything is spent. Spending the exact balance is allowed: with 100
            // held, 100 goes through and 101 fails with the record unchanged.
            if (amount > held) return StepResult::Failed(fmt::format("the player holds only {} {}", held, currency));
            if (currency == "coins") rules.SpendCoin(amount);
            else if (currency == "gems") rules.SpendGem(static_cast<int>(amount));
            else rules.SpendFood(static_cast<int>(amount));
            return StepResult::Passed();
        });
    });
    registry.AddStep("earn-card", "earn-card CARD [QUANTITY]",
                     "give QUANTITY copies (1 when left out) of card CARD through the rules (EarnCard), then the card "
                     "set's completion check; fails naming an unknown card", [](StepArgs& args) {
        const auto card = static_cast<int>(args.Integer("CARD"));
        const int quantity = args.AtEnd() ? 1 : SmallAmount(args);
        return WithRules([card, quantity](UserService& rules) {
            auto userCard = rules.GetUserCard(card);
            // The inner Card() is tested as well because EarnCards hands it on to the set's
            // completion check.
            if (!userCard || !userCard->Card()) return StepResult::Stop(fmt::format("the player has no card {}", card));
            return EarnCards(rules, {userCard}, quantity);
        });
    });
    registry.AddStep("earn-card-set", "earn-card-set SET [QUANTITY]",
                     "give QUANTITY copies (1 when left out) of every card of card set SET as earn-card does; fails "
                     "naming a set without cards", [](StepArgs& args) {
        const auto set = static_cast<int>(args.Integer("SET"));
        const int quantity = args.AtEnd() ? 1 : SmallAmount(args);
        return WithRules([set, quantity](UserService& rules) {
            auto cards = rules.GetUserCardList(set);
            // Without this test a set with no cards would pass with "0 cards", since EarnCards
            // simply loops over nothing.
            if (cards.empty()) return StepResult::Stop(fmt::format("card set {} has no cards", set));
            return EarnCards(rules, cards, quantity);
        });
    });
    registry.AddStep("set-energy", "set-energy AMOUNT",
                     "make the energy exactly AMOUNT, none stacked above the cap, and save it", [](StepArgs& args) {
        const int amount = SmallAmount(args);
        return WithRules([amount](UserService& rules) {
            const auto& data = rules.UserData();
            // Sets the value on the player record itself instead of earning or spending a
            // difference, so the result does not depend on the energy held before.
            data->SetUserEnergy(amount);
            data->SetStackEnergy(0);
            // Saved after both setters, so the stored record gets the new energy and the emptied
            // stack together.
            UserDataDao::Save(*data);
            return StepResult::Passed();
        });
    });
    registry.AddStep("slot-rewards", "slot-rewards on|off",
                     "the slot pockets pay their rewards, or (off) are only refilled, so a run can follow the board "
                     "alone", [](StepArgs& args) {
        const bool on = args.Choice("SWITCH", {"on", "off"}) == "on";
        return WithRules([on](UserService& rules) {
            // The rules offer a toggle and the flag has the opposite sense, so the two being equal
            // means the state is wrong. For "on" with the flag true, one toggle makes it false;
            // for "on" with it already false, nothing is called and repeating the step changes
            // nothing.
            if (rules.DisableSlotReward == on) rules.ToggleDisableSlotReward();
            return StepResult::Passed();
        });
    });
    registry.AddStep("set-slot", "set-slot SLOT|all TYPE AMOUNT RARITY",
                     "the current reward of slot SLOT (the slot number, 1 to 5, not the pocket) or of every slot: its "
                     "type, amount and rarity (1 to 4), saved, and the map pieces riding on it dropped; the pocket "
                     "shows its new look", [](StepArgs& args) {
        // 0 stands for every slot. It cannot clash with a real choice, because a written SLOT must
        // be at least 1.
        int slot = 0;
        if (!args.Keyword("all")) {
            const std::int64_t number = args.Integer("SLOT");
            if (number < 1 || number > UserService::kSlotCount)
                args.Fail(fmt::format("SLOT must be 1 to {}, or all", UserService::kSlotCount));
            slot = static_cast<int>(number);
        }
        const std::string type = args.Text("TYPE");
        const int amount = SmallAmount(args);
        const std::int64_t rarity = args.Integer("RARITY");
        if (rarity < 1 || rarity > 4) args.Fail("RARITY must be 1 to 4");
        args.End();
        return WithRules([slot, type, amount, rarity](UserService& rules) {
            int set = 0;
            for (const auto& userSlot : rules.UserSlotList()) {
                if (slot != 0 && userSlot->Slot() != slot) continue;
                // Riding map pieces would keep their own look on the pocket and be paid first.
                userSlot->SetMapPieceRarity(0);
                userSlot->SetMapPieceAmount(0);
                userSlot->SetCurrentSlotRewardType(type);
                userSlot->SetCurrentRewardAmount(amount);
                userSlot->SetCurrentRarity(static_cast<int>(rarity));
                // Each matching slot is saved by itself, once its map piece and reward fields are
                // all set, so no half-changed slot is written.
                UserSlotDao::Save(*userSlot);
                ++set;
            }
            // Reached with a number when no slot of the player carries it, and with "all" only
            // when the slot list is empty.
            if (set == 0) return StepResult::Failed("the player has no such slot");
            return StepResult::Passed(fmt::format("{} slots", set));
        });
    });
    registry.AddStep("set-launch-energy", "set-launch-energy AMOUNT",
                     "the energy a shot takes, through the rules; an amount without a launch-energy row fails",
                     [](StepArgs& args) {
        const int amount = SmallAmount(args);
        return WithRules([amount](UserService& rules) {
            // The rules decide whether the amount is allowed; a false return is turned into a
            // failure, so the run does not go on with a different shot cost than the script asked
            // for.
            if (!rules.UpdateLaunchEnergy(amount))
                return StepResult::Failed(fmt::format("launch energy {} has no launch energy config", amount));
            return StepResult::Passed();
        });
    });

}

}  // namespace kvx::script

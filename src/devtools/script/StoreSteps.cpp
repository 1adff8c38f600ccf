// The store and its details as a script opens them (group "store" of --script-help).
#include "data/entities/Entities.h"
#include "devtools/script/BuiltInSteps.h"
#include "devtools/script/ScriptContext.h"
#include "devtools/script/ScriptViews.h"
#include "framework/Constants.h"
#include "rules/UserService.h"
#include "screens/collections/cards/CardDetailPanelView.h"
#include "screens/collections/chests/ChestDetailPanelView.h"
#include "screens/collections/store/EventPackPanelView.h"
#include "screens/collections/store/MultiplierDetailPanelView.h"
#include "screens/collections/store/PurchaseMapPiecePanelView.h"
#include "screens/collections/store/StoreProductPanelView.h"
#include "screens/map/panels/UpgradeNodePanelView.h"
#include "ui/sound/SoundManager.h"

#include <fmt/format.h>

#include <charconv>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace kvx::script {

// Registers the script steps that open the store, its detail panels and the card detail, and the
// step that moves the daily deals on. Each step works in two stages: the outer lambda reads the
// arguments and captures them by value, and the inner one runs later and only then looks up the
// views and the rules, so it meets the scene loaded at that moment. Inside a step the panel and
// the data rows are checked before a sound plays or Init is called. The steps share no state of
// their own; what they change lives in the panels and in UserService.
void AddStoreSteps(StepRegistry& registry) {
    registry.BeginGroup("store", "The store's tabs and the chest and card details, opened as their buttons open them.");
    registry.AddStep("open-store", "open-store TAB",
                     "open the store on tab TAB (Energy, Coin, Chest, Gem, ...) as the buttons that lead to it do; "
                     "the \"Chest\" tab shows the daily deals, rows DailyDeal1 to DailyDeal3",
                     [](StepArgs& args) {
        std::string tab = args.Text("TAB");
        return Do([tab](ScriptContext&) {
            ViewManager* views = RunningViews();
            if (!views || !views->StoreProductPanelView) return StepResult::Stop("the main scene has no store panel");
            views->StoreProductPanelView->Init(tab);
            return StepResult::Passed();
        });
    });
    registry.AddStep("open-chest-detail", "open-chest-detail PRODUCT [no-buy]",
                     "open the chest detail of the first \"Chest\" reward of store product PRODUCT's current reward "
                     "group, with the buy button as a chest tile of the store opens it, or with no-buy without, as "
                     "a pack describes its chest; fails naming the product when the group names no chest",
                     [](StepArgs& args) {
        // The captured number is only a product id. The row, its reward group and the chest are
        // looked up when the step runs, so they reflect the player's state at that point of the
        // script.
        const auto product = static_cast<int>(args.Integer("PRODUCT"));
        // The keyword turns the button off, so its absence means buy: "open-chest-detail 12" gives
        // true, "open-chest-detail 12 no-buy" gives false.
        const bool buy = !args.Keyword("no-buy");
        return Do([product, buy](ScriptContext& context) {
            ViewManager* views = RunningViews();
            std::shared_ptr<UserService> rules = context.Rules();
            if (!views || !rules || !views->ChestDetailPanelView)
                return StepResult::Stop("the main scene has no chest detail panel");
            std::shared_ptr<StoreProduct> row = rules->GetStoreProduct(product);
            if (!row) return StepResult::Stop(fmt::format("no store product {}", product));
            // The group comes from the rules and not from a field of the row, so the chest opened
            // belongs to the group the rules give for this product now.
            const int group = rules->GetStoreProductRewardGroup(row);
            std::shared_ptr<Chest> chest;
            // The first Chest reward in list order decides. The type is tested before the id is
            // used, because RewardReferenceId is looked up as a chest id only for that type. With
            // rewards Coin, Chest 4, Chest 7 the step opens chest 4.
            for (const auto& reward : rules->GetRewardList(group))
                if (reward->RewardType == RewardType::Chest) {
                    chest = rules->GetChest(reward->RewardReferenceId);
                    break;
                }
            // The pointer is null here when no reward has the Chest type, and also when the lookup
            // of the first one returned nothing, since the loop ends at that reward either way.
            if (!chest)
                return StepResult::Stop(
                    fmt::format("store product {}: its reward group {} names no chest", product, group));
            // Sound is optional: without a sound manager the panel still opens and the step still
            // passes.
            if (auto* sound = views->SoundManager()) sound->PlayPanelOpen();
            views->ChestDetailPanelView->Init(row, chest, buy);
            return StepResult::Passed(fmt::format("chest {}", chest->ChestId));
        });
    });
    registry.AddStep("offer-map-pieces", "offer-map-pieces COUNT",
                     "open the map-piece pop-up for COUNT pieces as the upgrade panel's map-piece button opens it; "
                     "while that panel is open its map-piece box refreshes after a purchase",
                     [](StepArgs& args) {
        const std::int64_t wanted = args.Integer("COUNT");
        // The bounds are tested on the 64-bit value, before the cast to int. A count such as
        // 4294967297 is therefore seen as too large and not as the 1 it could narrow to.
        if (wanted < 0 || wanted > 100000) args.Fail("COUNT must be 0 to 100000");
        const auto count = static_cast<int>(wanted);
        return Do([count](ScriptContext&) {
            ViewManager* views = RunningViews();
            if (!views || !views->PurchaseMapPiecePanelView)
                return StepResult::Stop("no map scene with a map-piece pop-up is loaded");
            engine::Ref<UpgradeNodePanelView> upgrade = views->UpgradeNodePanelView;
            // Stays empty unless the upgrade panel is showing. The pop-up is then given an empty
            // function, so Init has to accept one.
            std::function<void()> refresh;
            // Decided once, when the pop-up opens: an upgrade panel shown afterwards gets no
            // refresh from this purchase.
            if (upgrade && upgrade->IsShowing())
                refresh = [upgrade] {
                    // Tested again because the callback runs after the step has ended, and the
                    // panel held by the captured handle may be gone by then.
                    if (upgrade) upgrade->UpdateMapPieceContainer();
                };
            views->PurchaseMapPiecePanelView->Init(count, std::move(refresh));
            // The price is read after Init, which receives the count, so the result text gives the
            // price for this opening.
            return StepResult::Passed(fmt::format("{} gems", views->PurchaseMapPiecePanelView->Price()));
        });
    });
    registry.AddStep("open-multiplier-detail", "open-multiplier-detail TYPE SECONDS",
                     "open the prize-multiplier detail of TYPE (TimesFive, TimesFiveAndTen) for SECONDS as a pack's "
                     "reward button opens it", [](StepArgs& args) {
        std::string type = args.Text("TYPE");
        const std::int64_t seconds = args.Integer("SECONDS");
        // SECONDS stays 64-bit until this test has run; the upper bound, 2147483647, is what makes
        // the later cast to int lossless.
        if (seconds < 0 || seconds > std::numeric_limits<int>::max()) args.Fail("SECONDS is out of range");
        return Do([type, seconds](ScriptContext&) {
            ViewManager* views = RunningViews();
            if (!views || !views->MultiplierDetailPanelView)
                return StepResult::Stop("the main scene has no multiplier detail panel");
            if (auto* sound = views->SoundManager()) sound->PlayPanelOpen();
            views->MultiplierDetailPanelView->Init(type, static_cast<int>(seconds));
            return StepResult::Passed();
        });
    });
    registry.AddStep("open-event-pack", "open-event-pack PACK...",
                     "open the event pack panel, game time stopped, with one row per PACK: a store product, or "
                     "PRODUCT/REQUIRED for a pack locked until product REQUIRED is bought in the event; rows of an "
                     "earlier opening go (nothing in the game opens this panel yet)",
                     [](StepArgs& args) {
        std::vector<EventPackConfig> packs;
        // The body runs before AtEnd is asked, so a line with no PACK at all reaches args.Text and
        // is not turned into a step with zero rows.
        do {
            const std::string pack = args.Text("PACK");
            EventPackConfig row;
            const auto slash = pack.find('/');
            // Accepts a whole positive decimal number and nothing else. from_chars stops at the
            // first character it can't use, so the test on end rejects "12x"; empty text gives an
            // error code, and 0 or -3 fails the last test. The lambda captures pack by reference
            // to quote the full argument in the message.
            const auto number = [&](std::string_view digits) {
                int value = 0;
                const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
                if (error != std::errc() || end != digits.data() + digits.size() || value <= 0)
                    args.Fail(fmt::format("PACK \"{}\" is not PRODUCT or PRODUCT/REQUIRED", pack));
                return value;
            };
            // Without a slash, find returns npos and substr(0, npos) is the whole text, so "12"
            // sets only the product. "12/7" sets product 12 and required product 7. "12/" fails on
            // the empty second half, and "1/2/3" fails because "2/3" isn't one number.
            row.StoreProductId = number(std::string_view(pack).substr(0, slash));
            if (slash != std::string::npos) row.RequireStoreProductId = number(std::string_view(pack).substr(slash + 1));
            // Computed before the push, so slots count from 1 in the order the packs are written.
            row.Slot = static_cast<int>(packs.size()) + 1;
            packs.push_back(row);
        } while (!args.AtEnd());
        return Do([packs](ScriptContext& context) {
            ViewManager* views = RunningViews();
            std::shared_ptr<UserService> rules = context.Rules();
            if (!views || !rules || !views->EventPackPanelView)
                return StepResult::Stop("the main scene has no event pack panel");
            EventPackPanelView& panel = *views->EventPackPanelView;
            // Every product of every pack is checked before the panel is touched, so an unknown id
            // in the last pack leaves the rows of an earlier opening in place. The test for a
            // positive id skips the required product of a pack that names none.
            for (const auto& pack : packs)
                for (int product : {pack.StoreProductId, pack.RequireStoreProductId})
                    if (product > 0 && !rules->GetUserStoreProduct(product))
                        return StepResult::Stop(fmt::format("no store product {}", product));
            // Old rows go first, or the new ones would be added below them. The index counts
            // upwards over the live child list, which works only while Destroy leaves a child in
            // the list for now; if it detached the child at once, every second row would be
            // skipped.
            if (panel.ElementParent)
                for (std::size_t i = 0; i < panel.ElementParent->ChildCount(); ++i)
                    engine::GameObject::Destroy(&panel.ElementParent->GetChild(i).GetGameObject());
            if (auto* sound = views->SoundManager()) sound->PlayPanelOpen();
            panel.Init({}, true, nullptr);
            // The rows are made here, after Init, one call per pack in slot order. A stop at this
            // point differs from those above: the sound has played and Init has already run.
            for (const auto& pack : packs)
                if (!panel.CreateElementView(pack)) return StepResult::Stop("the event pack panel has no row template");
            return StepResult::Passed(fmt::format("{} rows", packs.size()));
        });
    });
    registry.AddStep("open-card-detail", "open-card-detail CARD",
                     "open the card detail of the player's card CARD as a card cell does (the map scene's panel)",
                     [](StepArgs& args) {
        const auto card = static_cast<int>(args.Integer("CARD"));
        return Do([card](ScriptContext& context) {
            ViewManager* views = RunningViews();
            std::shared_ptr<UserService> rules = context.Rules();
            if (!views || !rules || !views->CardDetailPanelView)
                return StepResult::Stop("no map scene with a card detail panel is loaded");
            // Looks among the player's own cards, so a card that exists in the game but that the
            // player doesn't have stops the step.
            std::shared_ptr<UserCard> userCard = rules->GetUserCard(card);
            if (!userCard) return StepResult::Stop(fmt::format("the player has no card {}", card));
            if (auto* sound = views->SoundManager()) sound->PlayButtonGeneral();
            views->CardDetailPanelView->Init(userCard);
            return StepResult::Passed();
        });
    });
    registry.AddStep("refresh-daily-deals", "refresh-daily-deals",
                     "the next day's daily deals, as the rules give them at a day's start "
                     "(CheckRefreshAllUserDailyDeal); a taken deal's row shows its next deal at once",
                     [](StepArgs&) {
        // Needs only the rules and no view, so it has no panel check and can run whichever scene
        // is loaded.
        return Do([](ScriptContext& context) {
            std::shared_ptr<UserService> rules = context.Rules();
            if (!rules) return StepResult::Stop("the rules service has not started");
            rules->CheckRefreshAllUserDailyDeal(false);
            // Read after the refresh, so the text shows the position the new deals start from.
            return StepResult::Passed(fmt::format("deal position {}", rules->UserData()->DailyDealIndex()));
        });
    });
}

}  // namespace kvx::script

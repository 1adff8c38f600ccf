// Real-money purchases as a script makes them (group "purchases" of --script-help).
#include "data/entities/Entities.h"
#include "devtools/script/BuiltInSteps.h"
#include "devtools/script/ScriptContext.h"
#include "framework/SC.h"
#include "rules/UserService.h"
#include "sdk/StorePurchaseSdk.h"
#include "ui/ViewManager.h"

#include <fmt/format.h>


namespace kvx::script {

namespace {

// Gives null both when TryResolve fails and when it leaves the pointer empty, so the steps below
// need one test for a view manager that is not there yet.
std::shared_ptr<ViewManager> Views() {
    std::shared_ptr<ViewManager> views;
    if (!tavro::SC::TryResolve(views)) return nullptr;
    return views;
}

}  // namespace

void AddPurchaseSteps(StepRegistry& registry) {
    registry.BeginGroup("purchases");
    registry.AddStep("buy", "buy SKU [completed|failed|cancelled] [after SECONDS]",
                     "press a buy button of SKU: the view manager starts the real-money purchase (a press while one "
                     "is under way is ignored, and the step says so) and the store's stand-in answers as given "
                     "(default completed) at the earliest in the next frame; a completed purchase is granted and "
                     "logged as \"purchase granted: SKU (store product ID, reward group G: the group's rows)\"",
                     [](StepArgs& args) {
        using Outcome = sdk::StorePurchaseSdk::Outcome;
        const std::string sku = args.Text("SKU");
        Outcome outcome = Outcome::Completed;
        // The delay is tried first because the answer word may be left out: "buy gems after 2" is
        // completed with a delay of 2. For "buy gems failed after 2" this call takes nothing,
        // Choice takes "failed" and the second SecondsAfter takes the 2.
        std::optional<double> after = args.SecondsAfter("after");
        if (!after && !args.AtEnd()) {
            const std::string word = args.Choice("ANSWER", {"completed", "failed", "cancelled"});
            outcome = word == "completed" ? Outcome::Completed : word == "failed" ? Outcome::Failed : Outcome::Cancelled;
            after = args.SecondsAfter("after");
        }
        // The arguments are read before the run starts, so the lambda keeps copies and looks up
        // the services when the step is polled.
        return Do([sku, outcome, delay = after.value_or(0)](ScriptContext& context) {
            std::shared_ptr<ViewManager> views = Views();
            if (!views || !context.Rules()) return StepResult::Failed("the view manager has not started");
            sdk::StorePurchaseSdk::Script& script = sdk::StorePurchaseSdk::Instance().Scripted();
            // Outcome and delay are in place before StartPurchase is called, because the press may
            // set the purchase going at once.
            script.outcome = outcome;
            // Without "after" the delay is 0 seconds, which FramesFor turns into 1 frame, hence an
            // answer in the next frame at the earliest.
            script.latencyFrames = context.FramesFor(delay);
            // A refused press still passes and tells so in its detail, which lets a script press
            // twice on purpose.
            if (!views->StartPurchase(sku)) return StepResult::Passed("ignored: a purchase is under way");
            return StepResult::Passed("started");
        });
    });
    registry.AddProbe("purchasing", "purchasing",
                      "true while a purchase is under way", false, [](ScriptContext&, const std::string&) {
        std::shared_ptr<ViewManager> views = Views();
        if (!views) return ProbeReading::Unreadable("the view manager has not started");
        return ProbeReading::Of(views->IsPurchasing ? "true" : "false");
    });
    registry.AddProbe("purchase-count", "purchase-count PRODUCT",
                      "how often the store product of that id was bought",
                      true, [](ScriptContext& context, const std::string& product) {
        // The optional is tested, not the number, so a 0 that parses still goes on to the lookup.
        // Each missing thing gets its own unreadable text, so it cannot be mistaken for a count of
        // 0.
        const auto id = ParseWhole<int>(product);
        if (!id) return ProbeReading::Unreadable(fmt::format("\"{}\" is not a store product id", product));
        std::shared_ptr<UserService> rules = context.Rules();
        if (!rules) return ProbeReading::Unreadable("the rules service has not started");
        std::shared_ptr<UserStoreProduct> row = rules->GetUserStoreProduct(*id);
        if (!row) return ProbeReading::Unreadable(fmt::format("no store product {}", *id));
        return ProbeReading::Of(std::to_string(row->PurchaseCount()));
    });
}

}  // namespace kvx::script

// Expectations, the stored settings and the probes of the player record (group "expectations" of
// --script-help).
#include "data/entities/Entities.h"
#include "devtools/script/BuiltInSteps.h"
#include "devtools/script/ScriptContext.h"
#include "engine/Platform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "rules/UserService.h"

#include <fmt/format.h>

#include <cmath>

namespace kvx::script {

namespace {

ProbeReading ReadObject(ScriptContext& context, const std::string& path,
                        const std::function<ProbeReading(engine::GameObject&)>& read) {
    // The path is looked up anew at each reading, so no pointer to an object is kept between the
    // polls of a wait-for.
    engine::GameObject* object = context.Platform().GetScenes().FindPath(path, true);
    // The callback takes a reference and is only called with an object, so the probes built on
    // this need no null check of their own.
    if (!object) return ProbeReading::Unreadable(fmt::format("no object \"{}\"", path));
    return read(*object);
}

// A value of the player's rules record, once start-up has made it.
ProbeReading ReadRules(ScriptContext& context, const std::function<std::string(UserService&)>& read) {
    std::shared_ptr<UserService> rules = context.Rules();
    // Unreadable, so an expect placed before start-up has finished fails with this text, while a
    // wait-for keeps trying until the service is there.
    if (!rules) return ProbeReading::Unreadable("the rules service has not started");
    return ProbeReading::Of(read(*rules));
}

// What an expectation of a probe reads: PROBE [ARGUMENT] VALUE.
struct ProbeExpectation {
    // A copy of the probe's function, so the step does not hold on to the registry's entry.
    StepRegistry::ProbeRead read;
    // Empty for a probe that takes no argument; it is handed to the probe all the same.
    std::string argument;
    std::string expected;
};

// The order of reading matters: only the probe's entry tells whether the next word is its argument
// or already the value. In "expect coins 120" the 120 is VALUE, while in "expect text PATH Play"
// the word after the probe is the argument.
ProbeExpectation ReadExpectation(StepArgs& args) {
    const std::string probeName = args.Text("PROBE");
    const StepRegistry::ProbeEntry* probe = args.Registry().FindProbe(probeName);
    // Fail must not return, as the next line reads through `probe`.
    if (!probe) args.Fail(fmt::format("no probe \"{}\"", probeName));
    std::string argument = probe->takesArgument ? args.Text(probe->usage) : std::string();
    return {probe->read, std::move(argument), args.Text("VALUE")};
}

}  // namespace

void AddProbeSteps(StepRegistry& registry) {
    registry.BeginGroup("expectations",
                        "PROBE is any probe of this reference; ARGUMENT is its own argument where it takes one (PATH, "
                        "KEY, ...).");
    registry.AddStep("expect", "expect PROBE [ARGUMENT] VALUE",
                     "the probe reads VALUE now", [](StepArgs& args) {
        // The capture reads the arguments while the step is being made, so an unknown probe is
        // reported then and not when the run reaches the step.
        return Do([e = ReadExpectation(args)](ScriptContext& context) {
            ProbeReading reading = e.read(context, e.argument);
            // Tested before the value is used, as an unreadable probe has only a problem text. It
            // fails even when the script expects "none" or "false".
            if (!reading.value) return StepResult::Failed(reading.problem);
            // The comparison is of exact text, without any notion of numbers: "1" and "1.00"
            // differ.
            if (*reading.value != e.expected)
                return StepResult::Failed(fmt::format("is \"{}\", expected \"{}\"", *reading.value, e.expected));
            return StepResult::Passed(fmt::format("is \"{}\"", *reading.value));
        });
    });
    registry.AddStep("wait-for", "wait-for PROBE [ARGUMENT] VALUE [timeout SECONDS]",
                     "wait (default 30 s) until the probe reads VALUE", [](StepArgs& args) {
        // The expectation has to be taken off first, since the optional timeout stands after
        // VALUE; End then closes the list.
        ProbeExpectation e = ReadExpectation(args);
        const double timeout = args.SecondsAfter("timeout").value_or(30);
        args.End();
        return Until(timeout, [e = std::move(e)](ScriptContext& context) {
            ProbeReading reading = e.read(context, e.argument);
            if (reading.value && *reading.value == e.expected)
                return StepResult::Passed(fmt::format("is \"{}\"", e.expected));
            // An unreadable probe is no failure here but one more reason to wait, so a script can
            // wait for the text of a screen that is not open yet. The returned text tells what the
            // last reading was.
            return StepResult::Running(reading.value ? fmt::format("is \"{}\"", *reading.value) : reading.problem);
        });
    });
    // The value's form gives its type: a quoted text is a string, a whole number an integer, another
    // number a float, any other word a string.
    registry.AddStep("set-setting", "set-setting KEY VALUE",
                     "store a setting: a quoted VALUE as text, a whole number as an integer, another number as a "
                     "float", [](StepArgs& args) {
        const std::string key = args.Text("KEY");
        // Taken as a token rather than as text because the quotes decide the type: 5 is stored as
        // an integer, "5" in quotes as a string.
        const Token value = args.Next("VALUE");
        std::function<void(engine::SettingsStore&)> store;
        const auto whole = value.quoted ? std::nullopt : ParseWhole<int>(value.text);
        const auto real = value.quoted ? std::nullopt : ParseWhole<float>(value.text);
        // The integer is tried first, since 5 would also do as a float. 0.5 fails as an integer
        // and becomes a float. A number that is not finite falls through to the last branch and is
        // stored as the word it was written as.
        if (whole)
            store = [key, v = *whole](engine::SettingsStore& s) { s.SetInt(key, v); };
        else if (real && std::isfinite(*real))
            store = [key, v = *real](engine::SettingsStore& s) { s.SetFloat(key, v); };
        else
            store = [key, v = value.text](engine::SettingsStore& s) { s.SetString(key, v); };
        // The type was settled while the step was made; the settings themselves are touched only
        // when it runs.
        return Do([store](ScriptContext& context) {
            store(context.Platform().GetSettings());
            return StepResult::Passed();
        });
    });

    registry.AddProbe("text", "text PATH",
                      "the text of the label or input field at PATH",
                      true, [](ScriptContext& context, const std::string& path) {
        return ReadObject(context, path, [&](engine::GameObject& object) {
            // A label goes before an input field, so an object carrying both reads as its label.
            if (auto* label = object.GetComponent<engine::Text>()) return ProbeReading::Of(label->GetText());
            if (auto* field = object.GetComponent<engine::InputField>()) return ProbeReading::Of(field->GetText());
            return ProbeReading::Unreadable(fmt::format("\"{}\" has no text", path));
        });
    });
    registry.AddProbe("active", "active PATH",
                      "true or false: the object's own active flag",
                      true, [](ScriptContext& context, const std::string& path) {
        return ReadObject(context, path, [](engine::GameObject& object) {
            // Only the object's own flag counts, so an object under an inactive parent can still
            // read "true". A missing object is unreadable, not "false"; the probe `exists` is the
            // one for that.
            return ProbeReading::Of(object.ActiveSelf() ? "true" : "false");
        });
    });
    registry.AddProbe("setting", "setting KEY",
                      "a stored setting, as text", true, [](ScriptContext& context, const std::string& key) {
        std::optional<std::string> text = context.Platform().GetSettings().GetText(key);
        // A key that is not stored is a problem, which keeps it apart from a setting stored as an
        // empty text.
        return text ? ProbeReading::Of(*text) : ProbeReading::Unreadable(fmt::format("no stored setting \"{}\"", key));
    });
    registry.AddProbe("coins", "coins", "the player's coins", false, [](ScriptContext& context, const std::string&) {
        // This and the probes like it read the player's record, not a label; what a screen shows
        // is read with `text`.
        return ReadRules(context, [](UserService& rules) { return std::to_string(rules.UserData()->UserCoin()); });
    });
    registry.AddProbe("gems", "gems", "the player's gems", false, [](ScriptContext& context, const std::string&) {
        return ReadRules(context, [](UserService& rules) { return std::to_string(rules.UserData()->UserGem()); });
    });
    registry.AddProbe("energy", "energy",
                      "the player's energy with the stacked energy above the cap",
                      false, [](ScriptContext& context, const std::string&) {
        return ReadRules(context, [](UserService& rules) {
            const auto& data = rules.UserData();
            // The cast comes before the addition so that the sum is made in 64 bits. Energy 50
            // with 20 stacked reads "70".
            return std::to_string(static_cast<std::int64_t>(data->UserEnergy()) + data->StackEnergy());
        });
    });
    registry.AddProbe("launch-energy", "launch-energy",
                      "the energy a shot takes (the launch-energy sheet's choice)",
                      false, [](ScriptContext& context, const std::string&) {
        return ReadRules(context, [](UserService& rules) { return std::to_string(rules.UserData()->LaunchEnergy()); });
    });
    registry.AddProbe("shoot-count", "shoot-count",
                      "the shots the rules have counted", false, [](ScriptContext& context, const std::string&) {
        // The count is kept in the player's statistics, not in the player data the probes around
        // it read.
        return ReadRules(context, [](UserService& rules) { return std::to_string(rules.UserStats()->ShootCount()); });
    });
    registry.AddProbe("food", "food", "the player's pet food", false, [](ScriptContext& context, const std::string&) {
        return ReadRules(context, [](UserService& rules) { return std::to_string(rules.UserData()->UserFood()); });
    });
    registry.AddProbe("daily-spins", "daily-spins", "the player's free daily spins", false,
                      [](ScriptContext& context, const std::string&) {
        return ReadRules(context, [](UserService& rules) { return std::to_string(rules.UserData()->DailySpinEnergy()); });
    });
    registry.AddProbe("pet-level", "pet-level PET",
                      "the level of the player's pet of that id, or none",
                      true, [](ScriptContext& context, const std::string& pet) {
        const auto id = ParseWhole<int>(pet);
        // The id is checked before the rules are asked for, so a mistyped id is named even before
        // start-up has finished.
        if (!id) return ProbeReading::Unreadable(fmt::format("\"{}\" is not a pet id", pet));
        return ReadRules(context, [id](UserService& rules) {
            const auto userPet = rules.GetUserPet(*id);
            // A pet the player lacks reads "none", so a script can expect its absence. The
            // building probes of the progress group differ: a missing building is unreadable
            // there.
            return userPet ? std::to_string(userPet->Level()) : std::string("none");
        });
    });
    registry.AddProbe("name", "name", "the player's name", false, [](ScriptContext& context, const std::string&) {
        return ReadRules(context, [](UserService& rules) { return rules.UserPlayer()->PlayerName(); });
    });
}

}  // namespace kvx::script

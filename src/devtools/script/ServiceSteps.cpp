// The network and the SDK stand-ins (group "services" of --script-help).
#include "devtools/script/BuiltInSteps.h"
#include "devtools/script/ScriptContext.h"
#include "devtools/script/ScriptHttpClient.h"
#include "engine/Platform.h"
#include "engine/core/Log.h"
#include "sdk/RewardedVideoSdk.h"
#include "sdk/SocialNetworkSdk.h"
#include "sdk/StandInScript.h"

#include <fmt/format.h>

#include <optional>
#include <string>

namespace kvx::script {

void AddServiceSteps(StepRegistry& registry) {
    registry.BeginGroup("services",
                        "The network and the SDK stand-ins as a script sets them up. Answers come at the earliest in "
                        "the next frame; after SECONDS delays them.");
    registry.AddStep("http",
                     "http PATH STATUS [BODY] [after SECONDS] | http PATH timeout | http PATH refused [after SECONDS]",
                     "answer requests of that URL path, whatever the host, in order, the last answer staying (other "
                     "paths go to the network): an answer of that status and body, a time-out once the request's own "
                     "time-out has passed, or a refused connection", [](StepArgs& args) {
        std::string path = args.Text("PATH");
        // The empty test must come first: a script can write "" as PATH, and front() of an empty
        // string is undefined.
        if (path.empty() || path.front() != '/') args.Fail(fmt::format("PATH must start with \"/\", not \"{}\"", path));
        ScriptHttpClient::Answer answer;
        // The two keywords are tried before STATUS because Integer() throws on a word, while
        // Keyword() takes the argument only when it matches.
        if (args.Keyword("timeout")) {
            answer.response.error = engine::HttpError::Timeout;
            answer.response.errorMessage = "scripted time-out";
            // No "after" is read here: the request's own time-out decides when this answer comes.
            answer.afterTimeout = true;
        } else if (args.Keyword("refused")) {
            answer.response.error = engine::HttpError::ConnectionFailed;
            answer.response.errorMessage = "scripted refusal";
            answer.delaySeconds = args.SecondsAfter("after").value_or(0);
        } else {
            const std::int64_t status = args.Integer("STATUS");
            // The range is checked on the 64-bit value, so the narrowing to int below cannot
            // change it.
            if (status < 100 || status > 599) args.Fail("STATUS must be an HTTP status from 100 to 599");
            answer.response.status = static_cast<int>(status);
            // "after" is looked for before BODY, so "http /a 200 after 2" means an empty body
            // after 2 seconds, not the body "after". With "http /a 200 ok after 2" the first look
            // finds nothing, "ok" becomes the body and the second look takes the delay. A body
            // that is the word after itself must be quoted.
            std::optional<double> after = args.SecondsAfter("after");
            if (!after && !args.AtEnd()) {
                answer.response.body = args.Text("BODY");
                after = args.SecondsAfter("after");
            }
            answer.delaySeconds = after.value_or(0);
        }
        return Do([path, answer](ScriptContext& context) {
            context.Http().Script(path, answer);
            return StepResult::Passed();
        });
    });
    registry.AddStep("reachability", "reachability none|carrier|lan", "the network reachability", [](StepArgs& args) {
        const std::string word = args.Choice("REACHABILITY", {"none", "carrier", "lan"});
        // Choice() has already refused other words, so the last branch can only be "lan".
        const engine::NetworkReachability value = word == "none"      ? engine::NetworkReachability::None
                                                  : word == "carrier" ? engine::NetworkReachability::Carrier
                                                                      : engine::NetworkReachability::Lan;
        return Do([value](ScriptContext& context) {
            context.Platform().GetNetwork().SetReachability(value);
            return StepResult::Passed();
        });
    });
    registry.AddStep("social-login", "social-login succeed|fail [after SECONDS]",
                     "how the social network answers the next logins, and how long it takes to answer (its "
                     "initialisation too)", [](StepArgs& args) {
        const bool succeed = args.Choice("RESULT", {"succeed", "fail"}) == "succeed";
        const double delay = args.SecondsAfter("after").value_or(0);
        return Do([succeed, delay](ScriptContext& context) {
            sdk::SocialNetworkSdk::Script& script = sdk::SocialNetworkSdk::Instance().Scripted();
            script.login = succeed ? sdk::SocialNetworkSdk::LoginOutcome::Accept : sdk::SocialNetworkSdk::LoginOutcome::Refuse;
            // Written by each social-login line, so one without "after" replaces the delay of an
            // earlier line.
            script.latencyFrames = context.FramesFor(delay);
            return StepResult::Passed();
        });
    });
    registry.AddStep("sdk-script", "sdk-script JSON",
                     "script the SDK stand-ins with one JSON object (a quoted text), as the file of --sdk-script "
                     "holds it; members left out take the stand-ins' defaults; an unknown key warns, and a text that "
                     "is not such an object is a line that cannot be read", [](StepArgs& args) {
        std::string error;
        std::optional<sdk::StandInScript> standIns = sdk::StandInScript::Parse(args.Text("JSON"), error);
        // Fail() throws, so standIns holds a value when it is moved from below.
        if (!standIns) args.Fail(error);
        return Do([standIns = std::move(*standIns)](ScriptContext&) {
            // Unknown keys are logged when the step runs, not when the line is read, and do not
            // fail it.
            for (const std::string& warning : standIns.Warnings) engine::Log::Warning("sdk-script: {}", warning);
            standIns.Apply();
            return StepResult::Passed();
        });
    });
    registry.AddStep("video", "video watched|closed|fails|unavailable [after SECONDS]",
                     "what the next rewarded videos do: watched through, closed early, failing to show, or none ready",
                     [](StepArgs& args) {
        const std::string word = args.Choice("OUTCOME", {"watched", "closed", "fails", "unavailable"});
        const double delay = args.SecondsAfter("after").value_or(0);
        return Do([word, delay](ScriptContext& context) {
            using Event = sdk::RewardedVideoSdk::VideoEvent;
            sdk::RewardedVideoSdk::Script& script = sdk::RewardedVideoSdk::Instance().Scripted();
            // For "unavailable" only this flag changes; the shows set by an earlier line stay as
            // they were.
            script.available = word != "unavailable";
            // Replaces the whole list with a single show. Only "watched" contains Rewarded; the
            // last branch is "fails", since "unavailable" does not get here.
            if (script.available)
                script.shows = {word == "watched"  ? sdk::RewardedVideoSdk::Show{Event::Rewarded, Event::Ended, Event::Closed}
                                : word == "closed" ? sdk::RewardedVideoSdk::Show{Event::Closed}
                                                   : sdk::RewardedVideoSdk::Show{Event::ShowFailed}};
            script.latencyFrames = context.FramesFor(delay);
            return StepResult::Passed();
        });
    });
}

}  // namespace kvx::script

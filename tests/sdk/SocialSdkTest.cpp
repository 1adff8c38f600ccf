// The social network's stand-in: answers come on the main thread in the frame of the script's latency,
// never inside the call; logins are accepted, refused or cancelled; the graph answers from the requests
// kept between the player and the friends; scripted failures give an error text; the token is never
// recorded.
#include "sdk/SocialNetworkSdk.h"
#include "sdk/StandInScript.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

using Sdk = sdk::SocialNetworkSdk;

// Gives each test a new agent and its own frame loop. The harness is built before the constructor
// body runs and destroyed after the destructor body, so both resets happen while it is alive.
struct SocialWorld {
    SocialWorld() { Sdk::ResetForTests(); }
    ~SocialWorld() { Sdk::ResetForTests(); }
    static Sdk& social() { return Sdk::Instance(); }
    // Initialises and logs in, as scripted, and runs the frames of both answers.
    void Open() {
        // Empty callbacks are accepted; Open is for tests that need the session and not the
        // answers. It advances the clock by twice the latency.
        social().Init({}, {});
        h.RunFrames(social().Scripted().latencyFrames);
        social().LogInWithReadPermissions({"public_profile", "email"}, {});
        h.RunFrames(social().Scripted().latencyFrames);
    }
    // Turns the callback into a return value by running exactly the latency's frames. A missing
    // answer is recorded as a failure, and an empty result is returned so that the test can go on.
    sdk::GraphResult Graph(const std::string& query, sdk::HttpMethod method) {
        std::optional<sdk::GraphResult> result;
        social().GraphRequest(query, method, [&](const sdk::GraphResult& r) { result = r; });
        h.RunFrames(social().Scripted().latencyFrames);
        EXPECT_TRUE(result.has_value()) << query;
        return result.value_or(sdk::GraphResult{});
    }

    engine::Harness h;
};

TEST(SocialSdk, EveryAnswerComesInTheFrameOfItsLatencyNeverInsideTheCall) {
    for (int latency : {1, 4}) {
        SocialWorld w;
        w.social().Scripted().latencyFrames = latency;
        std::vector<std::string> answered;
        // The returned lambda accepts and drops any arguments, so one helper serves five callbacks
        // with different signatures. It copies `what`, because it is called after the helper has
        // returned.
        auto note = [&](const char* what) { return [&answered, what](auto&&...) { answered.push_back(what); }; };
        w.social().Init(note("init"), {});
        // Asked before the init has answered. This works because answers due in the same frame
        // come in the order of the calls, so the init is done first.
        w.social().LogInWithReadPermissions({"public_profile"}, note("login"));
        w.social().GraphRequest("/me?fields=id", sdk::HttpMethod::Get, note("graph"));
        w.social().AppRequest("m", {}, {}, {}, 50, "", "t", note("app request"));
        w.social().ShareLink("https://example.invalid/x", "title", "description", "", note("share"));
        EXPECT_TRUE(answered.empty());
        // With a latency of 1 this runs no frame, and with 4 it runs three; in both cases the next
        // single frame must bring all the answers.
        w.h.RunFrames(latency - 1);
        EXPECT_TRUE(answered.empty()) << latency;
        w.h.RunFrames(1);
        EXPECT_EQ(answered, (std::vector<std::string>{"init", "login", "graph", "app request", "share"}));
        EXPECT_TRUE(w.social().IsLoggedIn()) << "the init answered before the login";
    }
}

TEST(SocialSdk, LoginIsAcceptedRefusedOrCancelledAndCarriesTheTokenOnlyWhenAccepted) {
    using Outcome = Sdk::LoginOutcome;
    struct Case {
        Outcome outcome;
        bool initialised;
        bool loggedIn, cancelled, error;
    };
    // The fields are the outcome, whether Init was called, and then the expected login, cancel and
    // error. The last case is scripted to accept but has no Init, so it ends in an error.
    for (const Case& c : {Case{Outcome::Accept, true, true, false, false}, Case{Outcome::Refuse, true, false, false, true},
                          Case{Outcome::Cancel, true, false, true, false}, Case{Outcome::Accept, false, false, false, true}}) {
        // Puts the outcome and the init flag into one number, which tells the two accepting cases
        // apart.
        SCOPED_TRACE(static_cast<int>(c.outcome) * 10 + c.initialised);
        SocialWorld w;
        w.social().Scripted().login = c.outcome;
        w.social().Scripted().user.Token = "secret-token";
        if (c.initialised) w.social().Init({}, {});
        std::optional<sdk::LoginResult> result;
        w.social().LogInWithReadPermissions({"public_profile", "email"}, [&](const sdk::LoginResult& r) { result = r; });
        // One frame is enough here, as the script keeps its default latency.
        w.h.RunFrames(1);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(w.social().IsLoggedIn(), c.loggedIn);
        EXPECT_EQ(result->Cancelled, c.cancelled);
        EXPECT_EQ(!result->Error.empty(), c.error) << result->Error;
        EXPECT_EQ(result->Token.has_value(), c.loggedIn);
        if (c.loggedIn) {
            EXPECT_EQ(result->Token->TokenString, "secret-token");
            EXPECT_EQ(w.social().CurrentAccessToken()->UserId, w.social().Scripted().user.Id);
        }
        // The token may appear only in the typed result; neither the raw text nor the list of
        // recorded calls may hold it.
        EXPECT_EQ(result->RawResult.find("secret-token"), std::string::npos);
        for (const std::string& call : w.social().Calls()) EXPECT_EQ(call.find("secret-token"), std::string::npos);
    }
    SocialWorld w;
    w.Open();
    w.social().LogOut();
    EXPECT_FALSE(w.social().IsLoggedIn());
    EXPECT_FALSE(w.social().CurrentAccessToken().has_value());
}

TEST(SocialSdk, AnInvitationTakenUpLeavesThePendingAnswer) {
    SocialWorld w;
    w.social().Scripted().friends = {"201", "202", "203"};
    w.social().Scripted().chosenFriends = {"201", "202"};
    w.Open();
    std::optional<sdk::AppRequestResult> sent;
    std::vector<bool> shown;
    // Init is called again only to pass the visibility callback; the login from Open stays in
    // force.
    w.social().Init({}, [&](bool visible) { shown.push_back(visible); });
    w.h.RunFrames(1);
    // No recipients are named, so the dialog picks the scripted chosen friends 201 and 202, and
    // 203 gets nothing.
    w.social().AppRequest("Play with me", {}, {"app_non_users"}, {}, 50, "", "Invite",
                          [&](const sdk::AppRequestResult& r) { sent = r; });
    w.h.RunFrames(1);
    ASSERT_TRUE(sent.has_value());
    EXPECT_EQ(shown, (std::vector<bool>{false, true})) << "the dialog hides the game and shows it again";
    const std::string request = sent->ResultDictionary["request"];
    EXPECT_EQ(sent->ResultDictionary["to"], "201,202");

    // Each id is the request id and the friend's id joined by an underscore. The pair 9_9 matches
    // nothing and is left out of the answer without an error, so two entries come back.
    const std::string query = "/?ids=" + request + "_201," + request + "_202,9_9&method=get";
    sdk::GraphResult pending = w.Graph(query, sdk::HttpMethod::Post);
    EXPECT_TRUE(pending.Error.empty());
    EXPECT_EQ(pending.ResultDictionary.size(), 2u) << pending.RawResult;

    // Taking up the request removes only this friend's entry; 201 stays pending under the same
    // request id.
    EXPECT_TRUE(w.social().FriendTakesUp(request, "202"));
    EXPECT_FALSE(w.social().FriendTakesUp(request, "202")) << "taken up once";
    pending = w.Graph(query, sdk::HttpMethod::Post);
    EXPECT_TRUE(pending.ResultDictionary.contains(request + "_201"));
    EXPECT_FALSE(pending.ResultDictionary.contains(request + "_202"));
}

TEST(SocialSdk, ReceivedRequestsAreListedAndDeleted) {
    SocialWorld w;
    w.Open();
    const std::string mine = w.social().FriendSendsRequest("301");
    // The second argument gives the request another application's id. The listing does not filter
    // by application, so the caller sees both and has to tell them apart by that field.
    const std::string other = w.social().FriendSendsRequest("302", std::string("999"));
    sdk::GraphResult listed = w.Graph("/me/apprequests", sdk::HttpMethod::Get);
    ASSERT_EQ(listed.ResultDictionary["data"].size(), 2u);
    EXPECT_EQ(listed.ResultDictionary["data"][0]["id"], mine);
    EXPECT_EQ(listed.ResultDictionary["data"][0]["to"]["id"], w.social().Scripted().user.Id);
    EXPECT_EQ(listed.ResultDictionary["data"][1]["application"]["id"], "999");

    // Deleting answers with the id mapped to true and removes that request alone.
    sdk::GraphResult deleted = w.Graph("/?ids=" + mine, sdk::HttpMethod::Delete);
    EXPECT_EQ(deleted.ResultDictionary[mine], true);
    ASSERT_EQ(w.social().ReceivedRequests().size(), 1u);
    EXPECT_EQ(w.social().ReceivedRequests()[0].Id, other);
}

TEST(SocialSdk, TheGraphGivesAnErrorTextForAScriptedFailureAnUnknownQueryOrNoSession) {
    SocialWorld w;
    // Runs before Open, so this is the case without a session.
    sdk::GraphResult loggedOut = w.Graph("/me?fields=id", sdk::HttpMethod::Get);
    EXPECT_FALSE(loggedOut.Error.empty());
    w.Open();
    // The key is the method, a space and the path. A scripted error takes the place of the answer
    // that this query would otherwise give.
    w.social().Scripted().graphErrors["GET /me/apprequests"] = "scripted graph failure";
    EXPECT_EQ(w.Graph("/me/apprequests", sdk::HttpMethod::Get).Error, "scripted graph failure");
    EXPECT_FALSE(w.Graph("/me/friends", sdk::HttpMethod::Get).Error.empty());
    EXPECT_FALSE(w.Graph("/?ids=1_2&method=get", sdk::HttpMethod::Get).Error.empty()) << "the ids query is a POST";

    sdk::GraphResult profile = w.Graph("/me?fields=id,name,email,picture", sdk::HttpMethod::Get);
    const Sdk::User& user = w.social().Scripted().user;
    EXPECT_TRUE(profile.Error.empty());
    EXPECT_EQ(profile.ResultDictionary["id"], user.Id);
    EXPECT_EQ(profile.ResultDictionary["email"], user.Email);
    EXPECT_EQ(profile.ResultDictionary["picture"]["data"]["url"], user.Picture);
    // Only the fields named in the query come back, so the email asked for above is missing here.
    EXPECT_FALSE(w.Graph("/me?fields=id", sdk::HttpMethod::Get).ResultDictionary.contains("email"));
}

TEST(SocialSdk, DialogsEndDoneCancelledOrFailing) {
    using Dialog = Sdk::DialogOutcome;
    for (Dialog outcome : {Dialog::Done, Dialog::Cancel, Dialog::Error}) {
        SocialWorld w;
        w.social().Scripted().friends = {"201"};
        // Sets both dialogs to the same outcome in one statement.
        w.social().Scripted().appRequest = w.social().Scripted().share = outcome;
        w.Open();
        std::optional<sdk::AppRequestResult> request;
        std::optional<sdk::ShareResult> share;
        w.social().AppRequest("m", {}, {}, {}, 50, "", "t", [&](const sdk::AppRequestResult& r) { request = r; });
        w.social().ShareLink("https://example.invalid/x", "title", "description", "", [&](const sdk::ShareResult& r) { share = r; });
        w.h.RunFrames(1);
        ASSERT_TRUE(request && share);
        EXPECT_EQ(request->Cancelled, outcome == Dialog::Cancel);
        EXPECT_EQ(share->Cancelled, outcome == Dialog::Cancel);
        EXPECT_EQ(request->Error.empty(), outcome != Dialog::Error);
        EXPECT_EQ(share->Error.empty(), outcome != Dialog::Error);
        // Only a finished dialog leaves a sent request and names its recipients. A cancelled one
        // reports the cancellation without an error text, and a failed one an error without the
        // cancellation.
        EXPECT_EQ(w.social().SentRequests().size(), outcome == Dialog::Done ? 1u : 0u);
        EXPECT_EQ(request->ResultDictionary.contains("to"), outcome == Dialog::Done);
    }
}

TEST(SocialSdk, AnAgentReplacedBeforeItsAnswerAnswersNothing) {
    engine::Harness h;
    bool answered = false;
    // The answer is still waiting when the reset replaces the agent. Two frames are more than the
    // default latency, so a late answer would show.
    Sdk::Instance().Init([&] { answered = true; }, {});
    Sdk::ResetForTests();
    h.RunFrames(2);
    EXPECT_FALSE(answered);
}

TEST(StandInScript, TheSocialSectionScriptsTheStandInAndUnknownKeysWarn) {
    std::string error;
    // The user id and one friend are given as numbers and are kept as strings. The keys "age" and
    // "vibration" are unknown at two depths, and the warnings give the full path of each.
    auto script = sdk::StandInScript::Parse(R"({"social": {"init": "fail", "login": "cancel", "latency_frames": 3,
        "user": {"id": 1234567890, "name": "N", "email": "e@example.invalid", "picture": "p", "token": "t", "age": 3},
        "friends": ["11", 12], "app_id": "77"}, "vibration": {}})",
                                            error);
    ASSERT_TRUE(script.has_value()) << error;
    ASSERT_TRUE(script->Social.has_value());
    const Sdk::Script& social = *script->Social;
    EXPECT_FALSE(social.initSucceeds);
    EXPECT_EQ(social.login, Sdk::LoginOutcome::Cancel);
    EXPECT_EQ(social.latencyFrames, 3);
    EXPECT_EQ(social.user.Id, "1234567890");
    EXPECT_EQ(social.user.Token, "t");
    EXPECT_EQ(social.friends, (std::vector<std::string>{"11", "12"}));
    EXPECT_EQ(social.appId, "77");
    EXPECT_EQ(script->Warnings, (std::vector<std::string>{"unknown key \"social.user.age\"", "unknown key \"vibration\""}));

    // Built before Apply, because its constructor resets the agent and would wipe out the applied
    // script.
    SocialWorld w;
    script->Apply();
    EXPECT_EQ(w.social().Scripted().user.Name, "N");
    auto empty = sdk::StandInScript::Parse("{}", error);
    ASSERT_TRUE(empty.has_value());
    empty->Apply();
    EXPECT_EQ(w.social().Scripted().user.Name, "N") << "a script without \"social\" leaves the stand-in alone";
}

// Covers broken JSON, a list at the top level, an unknown login word, a negative latency, and
// values of the wrong kind. A number is refused for the user's name although it is accepted for
// the id.
TEST(StandInScript, TextThatDoesNotParseOrAValueOfTheWrongKindIsAnError) {
    for (const char* text : {"", "{\"social\": ", "[]", R"({"social": {"login": "maybe"}})",
                             R"({"social": {"latency_frames": -1}})", R"({"social": {"friends": "11"}})",
                             R"({"social": {"user": {"name": 5}}})", R"({"social": 3})"}) {
        // Declared inside the loop, so an error text left from the case before cannot satisfy the
        // check.
        std::string error;
        EXPECT_FALSE(sdk::StandInScript::Parse(text, error).has_value()) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

}  // namespace

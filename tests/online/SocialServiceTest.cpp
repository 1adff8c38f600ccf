// The framework's social-network component on the SDK stand-in: start-up with the game code, login and
// its follow-ups, the profile, the invitation records in the stored settings, received requests, sharing,
// logout, and a log that never holds the player's personal data or the token.
#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "online/FacebookService.h"
#include "sdk/SocialNetworkSdk.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

using Sdk = sdk::SocialNetworkSdk;

struct ServiceWorld {
    // The reset comes first, because it would discard a script written before it. The mode and the
    // links are set on the component before Init, which derives the game code from IsDev.
    explicit ServiceWorld(bool dev = true) {
        Sdk::ResetForTests();
        social().Scripted().friends = {"201", "202", "203"};
        social().Scripted().user = {"1234567890", "Ann Example", "ann@example.invalid",
                                    "https://pictures.example.invalid/ann.png?sig=abc", "token-of-ann"};
        service = &engine::GameObject::Create("FacebookService").AddComponent<tavro::FacebookService>();
        service->IsDev = dev;
        service->GraphApiLink = "https://graph.example.invalid";
        service->DefaultProfileUrl = "https://graph.example.invalid/default.png";
    }
    ~ServiceWorld() { Sdk::ResetForTests(); }
    static Sdk& social() { return Sdk::Instance(); }
    engine::SettingsStore& settings() { return h.GetPlatform().GetSettings(); }

    // The SDK answers a frame later, so one frame is run here. Tests that look at the moment
    // before the answer call the service's own Init instead.
    void Init() {
        service->Init("kvx", {});
        h.RunFrames(1);
    }
    // Logs in and runs the frames of the answer and of the follow-ups (and of a DELETE after them).
    std::optional<bool> LogIn() {
        // An empty optional means no answer came, which differs from an answer of false. The
        // callback refers to this local, so the answer has to arrive within the three frames; the
        // test with a longer latency calls the service directly.
        std::optional<bool> result;
        service->Login([&](bool ok) { result = ok; });
        h.RunFrames(3);
        return result;
    }
    // Sends an invitation and runs the frame of its answer.
    std::optional<bool> Invite() {
        // The same rule holds here: the callback writes to a local, so the answer must come within
        // the one frame that is run.
        std::optional<bool> result;
        service->InviteFriend("Invite", "Come and play", [&](bool ok) { result = ok; });
        h.RunFrames(1);
        return result;
    }
    // Keeps the recorded calls that start with the prefix, in call order. "graph" therefore finds
    // every graph request and "graph POST" just the invitation checks.
    std::vector<std::string> Calls(std::string_view prefix) const {
        std::vector<std::string> found;
        for (const std::string& call : social().Calls())
            if (call.rfind(prefix, 0) == 0) found.push_back(call);
        return found;
    }
    void CheckInvites() {
        bool done = false;
        service->CheckInviteSuccess([&] { done = true; });
        h.RunFrames(1);
        EXPECT_TRUE(done);
    }

    engine::Harness h;
    tavro::FacebookService* service = nullptr;
};

// Init fixes the game code and the platform name at once, while success or failure comes from the
// SDK a frame later. The app is activated after a success alone.
TEST(SocialService, InitKeepsTheGameCodeWithTheDevSuffixInDevelopmentModeAndActivatesTheApp) {
    struct Case {
        bool dev;
        bool initSucceeds;
        const char* gameCode;
        const char* modeLine;
    };
    for (const Case& c : {Case{true, true, "kvx_dev", "social service: development mode, game code kvx_dev"},
                          Case{false, true, "kvx", "social service: release mode, game code kvx"},
                          Case{true, false, "kvx_dev", "social service: development mode, game code kvx_dev"}}) {
        SCOPED_TRACE(c.gameCode + std::to_string(c.initSucceeds));
        ServiceWorld w(c.dev);
        w.social().Scripted().initSucceeds = c.initSucceeds;
        EXPECT_EQ(w.service->SocialPlatform(), tavro::SocialPlatform::Facebook);
        EXPECT_TRUE(w.service->PlatformName().empty());
        std::optional<bool> result;
        w.service->Init("kvx", [&](bool ok) { result = ok; });
        EXPECT_FALSE(result.has_value()) << "the SDK answers later";
        EXPECT_EQ(w.service->GameCode(), c.gameCode);
        EXPECT_EQ(w.service->PlatformName(), "android");
        EXPECT_TRUE(w.h.Log().Has(c.modeLine));
        w.h.RunFrames(1);
        EXPECT_EQ(result, c.initSucceeds);
        EXPECT_EQ(w.h.Log().Has("FB can't init"), !c.initSucceeds);
        EXPECT_EQ(w.Calls("activate app").size(), c.initSucceeds ? 1u : 0u);
        // The rest needs an SDK that is already initialised, so the failing case ends here.
        if (!c.initSucceeds) continue;

        // Already initialised: activated again and answered at once.
        std::optional<bool> again;
        // No frame is run before the check: on an initialised SDK the answer comes inside the
        // call.
        w.service->Init("kvx", [&](bool ok) { again = ok; });
        EXPECT_EQ(again, true);
        EXPECT_EQ(w.Calls("activate app").size(), 2u);
        // The suffix goes onto the argument and not onto the stored code, so the result stays
        // "kvx_dev" and does not become "kvx_dev_dev".
        EXPECT_EQ(w.service->GameCode(), c.gameCode) << "the suffix is added once to the code given";
    }
}

// Uses a bare component, since ServiceWorld would overwrite the very defaults that are checked.
// The game code is an empty optional until Init sets it.
TEST(SocialService, TheSettingsDefaultToDevelopmentModeAndTheFirstVersion) {
    engine::Harness h;
    auto& service = engine::GameObject::Create("FacebookService").AddComponent<tavro::FacebookService>();
    EXPECT_TRUE(service.IsDev);
    EXPECT_EQ(service.Version, "1_0_0");
    EXPECT_TRUE(service.FBApiLink.empty() && service.GraphApiLink.empty() && service.DefaultProfileUrl.empty());
    EXPECT_FALSE(service.GameCode().has_value());
}

TEST(SocialService, TheHideOrShowHandlerOnlyLogs) {
    ServiceWorld w;
    w.Init();
    // Clears what start-up logged, so the count below covers the share dialog alone.
    w.h.Log().Clear();
    w.service->SharePost("https://example.invalid/post", {});
    w.h.RunFrames(1);
    EXPECT_EQ(w.h.Log().Count("social network: the game was hidden or shown"), 2u);
}

TEST(SocialService, LoginWhileLoggedInAnswersTrueAtOnceBeforeTheFollowUpsAnswer) {
    ServiceWorld w;
    w.Init();
    EXPECT_EQ(w.LogIn(), true);
    // The number of graph calls so far is the baseline; the difference shows what the second login
    // adds.
    const std::size_t graphCalls = w.Calls("graph").size();
    std::optional<bool> again;
    w.service->Login([&](bool ok) { again = ok; });
    EXPECT_EQ(again, true) << "inside the call";
    // The follow-ups are sent inside the call, although their answers have not arrived. With no
    // invitation stored there is no POST, which leaves two requests.
    EXPECT_EQ(w.Calls("graph").size(), graphCalls + 2) << "profile and received requests (no invitation to check)";
    EXPECT_EQ(w.Calls("graph").back(), "graph GET /me/apprequests");
    // The one login call is that of the first login; the second did not go to the SDK.
    EXPECT_EQ(w.Calls("login").size(), 1u);
}

TEST(SocialService, ANewLoginDropsThePendingCallbackAndAFailedLoginAnswersFalse) {
    using Outcome = Sdk::LoginOutcome;
    for (bool dev : {true, false}) {
        ServiceWorld w(dev);
        w.Init();
        w.social().Scripted().login = Outcome::Refuse;
        // The tens digit names the caller and the units digit the answer, so 20 reads as the
        // second caller hearing false. An answer to the first caller would appear as 10 or 11.
        std::vector<int> answers;
        w.service->Login([&](bool ok) { answers.push_back(10 + ok); });
        w.service->Login([&](bool ok) { answers.push_back(20 + ok); });
        w.h.RunFrames(2);
        EXPECT_EQ(answers, std::vector<int>{20}) << "only the newest caller hears the answer";
        EXPECT_EQ(w.h.Log().Contains("the player refused the login"), dev) << "raw SDK results only in development mode";
        EXPECT_TRUE(w.Calls("graph").empty()) << "no follow-ups without a session";

        // A cancelled login ends like a refused one: the answer is false and no session exists.
        w.social().Scripted().login = Outcome::Cancel;
        EXPECT_EQ(w.LogIn(), false);
        EXPECT_FALSE(w.service->IsLoggedIn());
    }
}

// Separates the two sources of the id by changing the scripted user between the login answer and
// the profile answer. The token keeps 1234567890 while the profile reports 555.
TEST(SocialService, TheProfileFillsTheDetailsAndTheUserIdComesFromTheToken) {
    ServiceWorld w;
    w.Init();
    EXPECT_EQ(w.service->ProfileUrl(), "https://graph.example.invalid/default.png");
    EXPECT_EQ(w.service->FbId(), "") << "logged out";
    w.service->Login([](bool) {});
    // One frame delivers the login answer, which fixes the token. The profile is still on its way,
    // so the change of id below reaches the profile alone.
    w.h.RunFrames(1);
    w.social().Scripted().user.Id = "555";  // the profile now answers another id than the token's
    w.h.RunFrames(2);
    EXPECT_EQ(w.service->Email(), "ann@example.invalid");
    EXPECT_EQ(w.service->Name(), "Ann Example");
    // The picture address is put together from the graph link and the profile's id, not taken from
    // the picture address in the scripted user.
    EXPECT_EQ(w.service->ProfileUrl(), "https://graph.example.invalid/555/picture");
    EXPECT_EQ(w.service->FbId(), "1234567890");
    EXPECT_EQ(w.service->GetFBId(), "1234567890");
    // The lines record that a value arrived, without the value itself.
    for (const char* line : {"fb email:(received)", "fb name:(received)", "fb profile pic::(received)"})
        EXPECT_TRUE(w.h.Log().Has(line)) << line;
    EXPECT_EQ(w.h.Log().Count("fb id:555 1234567890"), 3u);

    w.social().Scripted().graphErrors["GET /me"] = "graph down";
    // The new address is scripted together with the error. Finding the old one afterwards shows
    // that the failed answer was not read.
    w.social().Scripted().user.Email = "new@example.invalid";
    w.service->GetUserInfoFromFB();
    w.h.RunFrames(1);
    EXPECT_TRUE(w.h.Log().Has("fb get email error:graph down"));
    EXPECT_EQ(w.service->Email(), "ann@example.invalid") << "an error keeps the old values";
}

// One sent request becomes one record per recipient, written as request id, underscore and
// recipient id. A check asks for all pending records, and those that are no longer pending move to
// the accepted set.
TEST(SocialService, InvitationsAreStoredPerRecipientAndATakenUpOneMovesToTheAcceptedSet) {
    ServiceWorld w;
    w.social().Scripted().chosenFriends = {"201", "202"};
    w.Init();
    w.LogIn();
    EXPECT_EQ(w.Invite(), true);
    ASSERT_EQ(w.social().SentRequests().size(), 1u);
    const std::string request = w.social().SentRequests()[0].Id;
    const std::string first = request + "_201", second = request + "_202";
    EXPECT_EQ(w.service->RequestIds(), (std::vector<std::string>{first, second}));
    // The records are in the stored settings as a comma-separated list, in the order of the
    // recipients.
    EXPECT_EQ(w.settings().GetString("fbRequestKey"), first + "," + second);
    EXPECT_EQ(w.service->AcceptedInviteCount(), 0);

    w.social().FriendTakesUp(request, "202");
    w.CheckInvites();
    // Both records go into one query, although just one of them has been taken up.
    EXPECT_EQ(w.Calls("graph POST").back(), "graph POST /?ids=" + first + "," + second + "&method=get");
    EXPECT_EQ(w.settings().GetString("fbRequestKey"), first);
    // The accepted set keeps the recipient's id without the request's, so the same friend counts
    // once however many invitations were sent.
    EXPECT_EQ(w.settings().GetString("fbAcceptedKey"), "202");
    EXPECT_EQ(w.service->AcceptedInviteCount(), 1);
    EXPECT_TRUE(w.h.Log().Has("remove request:" + second));
    EXPECT_TRUE(w.h.Log().Has("accept count:1"));

    // Clears the pending and the accepted records, in memory and in the settings.
    w.service->ResetInviteData();
    EXPECT_EQ(w.service->AcceptedInviteCount(), 0);
    EXPECT_EQ(w.settings().GetString("fbRequestKey"), "");
    EXPECT_EQ(w.settings().GetString("fbAcceptedKey"), "");
}

TEST(SocialService, StoredEntriesThatAreNotIdsAreDroppedAndNeverReachAQuery) {
    ServiceWorld w;
    // Of the five pending entries two are dropped: the one with query text and "123", which has no
    // underscore. The repeated "3_4" is merged without being counted. In the accepted list "&x" is
    // dropped and the second 9 merged.
    w.settings().SetString("fbRequestKey", "1_2,x&method=delete,3_4,123,3_4");
    w.settings().SetString("fbAcceptedKey", "9,9,&x");
    w.Init();
    w.LogIn();
    // The stored text becomes part of a query address, so an entry with an ampersand would add
    // parameters of its own if it got through.
    EXPECT_EQ(w.Calls("graph POST"), std::vector<std::string>{"graph POST /?ids=1_2,3_4&method=get"});
    EXPECT_TRUE(w.h.Log().Has(engine::LogLevel::Warning, "fbRequestKey: dropped 2 stored entries that are not ids"));
    EXPECT_TRUE(w.h.Log().Has(engine::LogLevel::Warning, "fbAcceptedKey: dropped 1 stored entries that are not ids"));
    // Nothing of those invitations is pending at the stand-in: both count as taken up; "123" never did.
    EXPECT_EQ(w.service->AcceptedInviteIds(), (std::vector<std::string>{"9", "2", "4"}));
    EXPECT_EQ(w.settings().GetString("fbRequestKey"), "");
}

TEST(SocialService, ReceivedIdsThatAreNotNumbersAreDroppedAndNeverReachAQuery) {
    {
        // An invitation whose recipients include one that is not a number.
        ServiceWorld w;
        // The second recipient carries query text. Its record must be refused when the invitation
        // is stored, before a later check builds a query from it.
        w.social().Scripted().chosenFriends = {"201", "2&method=delete"};
        w.Init();
        w.LogIn();
        EXPECT_EQ(w.Invite(), true);
        const std::string request = w.social().SentRequests()[0].Id;
        // The bad recipient does not void the invitation: the answer is still true and the record
        // of 201 is kept.
        EXPECT_EQ(w.service->RequestIds(), std::vector<std::string>{request + "_201"});
        EXPECT_EQ(w.settings().GetString("fbRequestKey"), request + "_201");
        EXPECT_TRUE(w.h.Log().Has(engine::LogLevel::Warning, "invitation: dropped a recipient id that is not a number"));
        w.CheckInvites();
        EXPECT_EQ(w.Calls("graph POST").back(), "graph POST /?ids=" + request + "_201&method=get");
    }

    // A received request whose id is not a request id is dropped: no DELETE asks for it.
    ServiceWorld other;
    // The odd player id makes the request received by this player carry an id that fails the
    // check. A DELETE built from it would hold text that is not an id.
    other.social().Scripted().user.Id = "77x";
    other.Init();
    other.social().FriendSendsRequest("301");
    other.LogIn();
    EXPECT_TRUE(other.Calls("graph DELETE").empty());
    EXPECT_TRUE(other.h.Log().Has(engine::LogLevel::Warning, "received request: dropped an id that is not a request id"));
}

// The pending record is removed even though its recipient is already accepted; otherwise each
// later check would ask for it again. The stored duplicate 202 counts once.
TEST(SocialService, ARecipientAlreadyAcceptedLeavesTheAcceptedKeyUnwritten) {
    ServiceWorld w;
    w.settings().SetString("fbRequestKey", "7_202");
    w.settings().SetString("fbAcceptedKey", "202,202");  // a rewrite would store "202"
    w.Init();
    w.LogIn();
    EXPECT_EQ(w.settings().GetString("fbRequestKey"), "");
    EXPECT_EQ(w.settings().GetString("fbAcceptedKey"), "202,202");
    EXPECT_EQ(w.service->AcceptedInviteCount(), 1);
}

TEST(SocialService, AGraphErrorOfTheCheckChangesNothing) {
    ServiceWorld w;
    w.settings().SetString("fbRequestKey", "8_203");
    // The error is tied to the POST of the check alone, so the login and its other follow-ups run
    // as usual.
    w.social().Scripted().graphErrors["POST /"] = "graph down";
    w.Init();
    w.LogIn();
    EXPECT_TRUE(w.h.Log().Has("handle invite error:graph down"));
    // An error must not be taken for an empty answer. An empty answer would mean the invitation
    // was taken up and would move 203 to the accepted set.
    EXPECT_EQ(w.service->RequestIds(), std::vector<std::string>{"8_203"});
    EXPECT_EQ(w.settings().GetString("fbRequestKey"), "8_203");
}

TEST(SocialService, InviteFriendAnswersFalseLoggedOutCancelledOrFailingAndRecordsOnlyWhatWasSent) {
    using Dialog = Sdk::DialogOutcome;
    struct Case {
        bool loggedIn;
        Dialog outcome;
        std::vector<std::string> chosen;
        std::optional<bool> answer;
        std::size_t recorded;
    };
    // In the first case the dialog is scripted to succeed, so its false comes from the missing
    // login. Just the last case sends something, and its one recipient gives one record.
    for (const Case& c : {Case{false, Dialog::Done, {}, false, 0}, Case{true, Dialog::Cancel, {}, false, 0},
                          Case{true, Dialog::Error, {}, false, 0}, Case{true, Dialog::Done, {"203"}, true, 1}}) {
        // Names the case by its outcome plus 10 when logged in, which tells the logged-out case
        // apart from the logged-in one with the same outcome.
        SCOPED_TRACE(static_cast<int>(c.outcome) + 10 * c.loggedIn);
        ServiceWorld w;
        w.social().Scripted().appRequest = c.outcome;
        w.social().Scripted().chosenFriends = c.chosen;
        w.Init();
        if (c.loggedIn) w.LogIn();
        EXPECT_EQ(w.Invite(), c.answer);
        EXPECT_EQ(w.service->RequestIds().size(), c.recorded);
    }
    // Development mode offers the invitation to every friend; release mode only to those who do not play.
    for (bool dev : {true, false}) {
        ServiceWorld w(dev);
        w.Init();
        w.LogIn();
        w.Invite();
        // In development mode the filter list is empty; in release mode it holds app_non_users.
        // The limit of 50 recipients is the same in both.
        EXPECT_EQ(w.Calls("app request"), std::vector<std::string>{dev ? "app request Invite: filters , max 50"
                                                                       : "app request Invite: filters app_non_users, max 50"});
    }
}

TEST(SocialService, AnInvitationResultWithoutRecipientsAnswersTrueAndRecordsNothing) {
    ServiceWorld w;
    w.social().Scripted().friends.clear();  // the request goes to nobody: it has an id and no "to"
    w.Init();
    w.LogIn();
    // The request itself went out, so the answer is true, but a record needs a recipient and there
    // is none.
    EXPECT_EQ(w.Invite(), true);
    EXPECT_TRUE(w.service->RequestIds().empty());
    // Without a callback nothing is recorded either.
    w.social().Scripted().friends = {"201"};
    // A recipient exists this time, so the missing callback is what keeps the record from being
    // stored.
    w.service->InviteFriend("Invite", "Come", {});
    w.h.RunFrames(1);
    EXPECT_TRUE(w.service->RequestIds().empty());
}

// A received request is deleted when it belongs to this game and is addressed to this player. Both
// conditions are needed, and each of the two requests left over fails one of them.
TEST(SocialService, ReceivedRequestsOfThisGameToThisPlayerAreDeletedInOneRequest) {
    ServiceWorld w;
    w.Init();
    const std::string a = w.social().FriendSendsRequest("301");
    const std::string b = w.social().FriendSendsRequest("302");
    const std::string otherApp = w.social().FriendSendsRequest("303", std::string("424242"));
    const std::string otherPlayer = w.social().FriendSendsRequest("304", std::nullopt, std::string("999"));
    w.LogIn();
    // The two ids share one DELETE, in the order in which the requests arrived.
    EXPECT_EQ(w.Calls("graph DELETE"), std::vector<std::string>{"graph DELETE /?ids=" + a + "," + b});
    ASSERT_EQ(w.social().ReceivedRequests().size(), 2u);
    EXPECT_EQ(w.social().ReceivedRequests()[0].Id, otherApp);
    EXPECT_EQ(w.social().ReceivedRequests()[1].Id, otherPlayer);

    // HandleInvitedRequest runs the check and the received requests again.
    const std::string c = w.social().FriendSendsRequest("305");
    w.service->HandleInvitedRequest();
    // Two frames are run because the DELETE can be sent after the list of received requests has
    // arrived.
    w.h.RunFrames(2);
    EXPECT_EQ(w.Calls("graph DELETE").back(), "graph DELETE /?ids=" + c);
}

// A cancelled share and a failed one both answer false; the callback does not tell them apart.
TEST(SocialService, SharePostAnswersTrueOnlyForAShareThatHappened) {
    using Dialog = Sdk::DialogOutcome;
    for (Dialog outcome : {Dialog::Done, Dialog::Cancel, Dialog::Error}) {
        ServiceWorld w;
        w.social().Scripted().share = outcome;
        w.Init();
        std::optional<bool> result;
        w.service->SharePost("https://example.invalid/post", [&](bool ok) { result = ok; });
        // The result is still empty inside the call, since the dialog answers a frame later.
        EXPECT_FALSE(result.has_value());
        w.h.RunFrames(1);
        EXPECT_EQ(result, outcome == Dialog::Done);
        EXPECT_EQ(w.Calls("share"), std::vector<std::string>{"share https://example.invalid/post title"});
    }
}

TEST(SocialService, LogoutAnswersTrueAtTheEndOfTheFrameAndForgetsTheUserId) {
    ServiceWorld w;
    w.Init();
    w.LogIn();
    EXPECT_EQ(w.service->FbId(), "1234567890");
    std::vector<bool> answers;
    w.service->Logout([&](bool ok) { answers.push_back(ok); });
    EXPECT_TRUE(answers.empty());
    // The user id is empty right after the call, before the callback has been heard.
    EXPECT_EQ(w.service->FbId(), "");
    w.h.RunFrames(1);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_FALSE(w.service->IsLoggedIn());
    EXPECT_EQ(w.service->Name(), "Ann Example") << "the profile is kept";
    // Further frames would reveal a logout that answers again each frame.
    w.h.RunFrames(2);
    EXPECT_EQ(answers.size(), 1u);
}

// Walks through the steps that handle personal data in both modes. Development mode matters most
// here, because it also logs raw SDK results.
TEST(SocialService, ALoginProfileInvitationAndCheckCycleLogsNoPersonalDataAndNoToken) {
    for (bool dev : {true, false}) {
        ServiceWorld w(dev);
        w.social().Scripted().chosenFriends = {"201", "202"};
        w.Init();
        w.LogIn();
        w.Invite();
        w.social().FriendTakesUp(w.social().SentRequests()[0].Id, "201");
        w.CheckInvites();
        w.service->SubmitScore(5, 1, {});
        EXPECT_TRUE(w.h.Log().Has("fb email:(received)"));
        const Sdk::User& user = w.social().Scripted().user;
        // These are the address, the picture link with its signature and the token. The name and
        // the id are not in the list; the id does appear in the log, as the profile test shows.
        for (const std::string& secret : {user.Email, user.Picture, user.Token})
            EXPECT_FALSE(w.h.Log().Contains(secret)) << secret << " dev " << dev;
    }
}

TEST(SocialService, AnAnswerAfterTheComponentWasDestroyedCallsNobody) {
    ServiceWorld w;
    w.Init();
    // A latency of 3 frames leaves time to destroy the component while the login is under way.
    w.social().Scripted().latencyFrames = 3;
    bool called = false;
    w.service->Login([&](bool) { called = true; });
    engine::GameObject::Destroy(&w.service->GetGameObject());
    // Runs exactly the latency, so the SDK's answer falls due with no component left to receive
    // it.
    w.h.RunFrames(3);
    EXPECT_FALSE(called);
}

}  // namespace

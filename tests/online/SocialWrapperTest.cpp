// The game's social wrapper over the framework component and the SDK stand-in: the silent login after an
// earlier one, the attempt statistic, the stored flag, the attribution event, logout, the forwarded
// share and invitation, and empty callbacks.
#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "framework/SC.h"
#include "online/AppsFlyerService.h"
#include "online/FacebookService.h"
#include "online/KVXFacebookService.h"
#include "sdk/SocialNetworkSdk.h"
#include "support/RulesWorld.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using Sdk = sdk::SocialNetworkSdk;
using Events = std::vector<std::pair<std::string, std::map<std::string, std::string>>>;

// The wrapper on a rules service, with the component and the attribution service as each case wants.
struct WrapperWorld {
    // The SDK is one process-wide instance, so it is reset before anything is created on it;
    // otherwise the script and recorded calls of an earlier case would leak into this one. The
    // members, the rules world first, are built before this body runs.
    explicit WrapperWorld(bool withComponent = true, bool withAppsFlyer = true) {
        Sdk::ResetForTests();
        appsFlyer = &engine::GameObject::Create("AppsFlyerService").AddComponent<kvx::AppsFlyerService>();
        appsFlyer->Init();
        // The attribution component exists either way and only its registration is optional, so a
        // case without it can still look into its client and see that nothing was sent.
        if (withAppsFlyer) tavro::SC::RegisterSingleton(tavro::ShareComponent(*appsFlyer));
        if (withComponent) {
            component = &engine::GameObject::Create("FacebookService").AddComponent<tavro::FacebookService>();
            // Without a component this pointer stays null, and Init hands that null on to the
            // wrapper as its service.
            shared = tavro::ShareComponent<tavro::IFacebookService>(*component);
        }
    }
    // This body runs before the members are destroyed, so the SDK is reset while the wrapper and
    // the harness still exist.
    ~WrapperWorld() { Sdk::ResetForTests(); }
    static Sdk& social() { return Sdk::Instance(); }
    engine::Harness& h() { return rules.harness; }
    engine::SettingsStore& settings() { return h().GetPlatform().GetSettings(); }
    // The session count is read at the moment of the call, so the expected line has to be built
    // while the count is the one the login used.
    std::string attempt() const {
        return "track stats: facebook_connect_attempt " + std::to_string(rules.rules->UserStats()->SessionCount());
    }
    // Init with the player's stored flag; answers the init callback's result once it came (or none).
    std::optional<bool> Init(int hadLogined, int frames) {
        // The flag is stored before the wrapper starts, because the wrapper's start reads it to
        // decide on the silent login.
        settings().SetInt("FBHadLogined", hadLogined);
        // The callback writes to a member and not to a local, so an answer that comes after this
        // method returned still has a valid place to go.
        wrapper->Init(shared, [this](bool ok) { initResult = ok; });
        h().RunFrames(frames);
        return initResult;
    }

    rulestest::RulesWorld rules;
    kvx::AppsFlyerService* appsFlyer = nullptr;
    tavro::FacebookService* component = nullptr;
    std::shared_ptr<tavro::IFacebookService> shared;
    std::shared_ptr<kvx::KVXFacebookService> wrapper = std::make_shared<kvx::KVXFacebookService>();
    // Empty means that the callback has not run, which the cases must tell apart from an answer of
    // false.
    std::optional<bool> initResult;
};

// A social service that starts and answers every logout with false.
struct RefusingService : tavro::IFacebookService {
    // This service calls back inside the call itself, so a case using it needs no frames.
    void Init(const std::string&, std::function<void(bool)> callback) override { callback(true); }
    void Login(std::function<void(bool)> callback) override { callback(false); }
    void Logout(std::function<void(bool)> callback) override { callback(false); }
    bool IsLoggedIn() const override { return false; }
    tavro::SocialPlatform SocialPlatform() const override { return tavro::SocialPlatform::Facebook; }
    void SharePost(const std::string&, std::function<void(bool)>) override {}
    void FBSave(const std::string&, tavro::FBSaveCallback) override {}
    void FBGetSave(tavro::FBGetSaveCallback) override {}
    void GetRank(std::int32_t, std::int32_t, std::int32_t, std::int32_t, tavro::FBRankCallback) override {}
    void SubmitScore(std::int64_t, std::int32_t, std::function<void(bool)>) override {}
    void InviteFriend(const std::string&, const std::string&, std::function<void(bool)>) override {}
    int AcceptedInviteCount() override { return 0; }
    void ResetInviteData() override {}
    void CheckInviteSuccess(std::function<void()>) override {}
    std::string GetFBId() override { return {}; }
};

TEST(SocialWrapper, AFirstStartAnswersTheInitResultWithoutALogin) {
    for (bool initSucceeds : {true, false}) {
        WrapperWorld w;
        w.social().Scripted().initSucceeds = initSucceeds;
        // An empty optional equals neither true nor false, so this also fails if the callback
        // never ran within the one frame.
        EXPECT_EQ(w.Init(0, 1), initSucceeds);
        // The wrapper supplies the game code itself, as Init gets only the service and a callback;
        // the suffix is the one the component adds in development mode.
        EXPECT_EQ(w.component->GameCode(), "kvx_dev");
        EXPECT_FALSE(w.h().Log().Contains("facebook_connect_attempt"));
        EXPECT_FALSE(w.wrapper->IsLoggedIn());
    }
}

TEST(SocialWrapper, AStartAfterALoginLogsInSilentlyAndAnswersTheInitResultWhateverTheLogin) {
    using Outcome = Sdk::LoginOutcome;
    for (Outcome login : {Outcome::Accept, Outcome::Refuse, Outcome::Cancel}) {
        WrapperWorld w;
        w.social().Scripted().login = login;
        // The first frame brings the start-up answer and begins the login, and the second brings
        // the login's answer. The init callback is held back until then.
        EXPECT_EQ(w.Init(1, 1), std::nullopt) << "the answer waits for the login";
        EXPECT_TRUE(w.h().Log().Has(w.attempt()));
        w.h().RunFrames(1);
        const bool accepted = login == Outcome::Accept;
        EXPECT_EQ(w.wrapper->IsLoggedIn(), accepted);
        // The flag was stored as 1 by Init, so reading false after a refusal or a cancel proves
        // that the wrapper wrote it back.
        EXPECT_EQ(w.wrapper->IsFBHadLogined(), accepted) << "a refused silent login is not tried again";
        EXPECT_EQ(w.appsFlyer->Client()->SentTableEvents(), (accepted ? Events{{"facebook_login", {}}} : Events{}));
    }
    // The init result itself.
    WrapperWorld w;
    w.social().Scripted().login = Outcome::Refuse;
    // The login is refused here and the answer is still true, so it can only come from the
    // start-up.
    EXPECT_EQ(w.Init(1, 2), true);
    // A failed start-up does not log in.
    WrapperWorld failed;
    failed.social().Scripted().initSucceeds = false;
    EXPECT_EQ(failed.Init(1, 2), false);
    // The stored flag is 1, so the single recorded call shows that the failed start-up alone held
    // the login back.
    EXPECT_EQ(failed.social().Calls(), std::vector<std::string>{"init"});
}

TEST(SocialWrapper, LoginCountsTheAttemptStoresTheResultAndReportsASuccess) {
    struct Case {
        bool component;
        Sdk::LoginOutcome login;
        bool appsFlyer;
        bool result;
    };
    using Outcome = Sdk::LoginOutcome;
    // The rows are an accepted login, a refused one, an accepted one without the attribution
    // service, and one without a component. The last expects false although the script would
    // accept.
    for (const Case& c : {Case{true, Outcome::Accept, true, true}, Case{true, Outcome::Refuse, true, false},
                          Case{true, Outcome::Accept, false, true}, Case{false, Outcome::Accept, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.component << static_cast<int>(c.login) << c.appsFlyer);
        WrapperWorld w(c.component, c.appsFlyer);
        w.social().Scripted().login = c.login;
        w.Init(0, 1);
        // Init ran with 0 to avoid a silent login. The flag is then set to 1 by hand, so that a
        // refused login has something to clear and a login without a component has something to
        // leave alone.
        w.settings().SetInt("FBHadLogined", 1);
        std::optional<bool> result;
        w.wrapper->Login([&](bool ok) { result = ok; });
        // The attempt is logged before the component is looked at, so this holds for the row
        // without one too.
        EXPECT_TRUE(w.h().Log().Has(w.attempt()));
        if (!c.component) {
            EXPECT_EQ(result, false) << "at once";
            EXPECT_TRUE(w.wrapper->IsFBHadLogined()) << "nothing was tried";
            continue;
        }
        EXPECT_FALSE(result.has_value()) << "the network answers later";
        w.h().RunFrames(1);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(w.settings().GetInt("FBHadLogined"), c.result ? 1 : 0);
        EXPECT_EQ(w.appsFlyer->Client()->SentTableEvents(), (c.result && c.appsFlyer ? Events{{"facebook_login", {}}} : Events{}));
    }
}

TEST(SocialWrapper, TheRulesServiceIsResolvedOnFirstUseAndTheAttributionServiceWhileUnset) {
    WrapperWorld w(true, false);
    // A null rules service is registered before the first login, so the first lookup finds nothing
    // and the wrapper keeps that result.
    tavro::SC::RegisterSingleton<kvx::UserService>(nullptr);
    w.Init(0, 1);
    w.wrapper->Login({});
    w.h().RunFrames(1);
    tavro::SC::RegisterSingleton(w.rules.rules);
    tavro::SC::RegisterSingleton(tavro::ShareComponent(*w.appsFlyer));
    // The second login runs with both services registered. The rules service is not looked up
    // again, so no attempt is logged, while the attribution service is, so two successful logins
    // give exactly one event.
    w.wrapper->Login({});
    w.h().RunFrames(1);
    EXPECT_FALSE(w.h().Log().Contains("facebook_connect_attempt")) << "the first resolution is kept";
    EXPECT_EQ(w.appsFlyer->Client()->SentTableEvents(), (Events{{"facebook_login", {}}})) << "asked again while unset";
}

TEST(SocialWrapper, LogoutClearsTheStoredFlagWhateverTheServiceAnswered) {
    WrapperWorld w;
    w.Init(0, 1);
    EXPECT_EQ(w.wrapper->IsFBHadLogined(), false);
    w.wrapper->Login({});
    w.h().RunFrames(3);
    EXPECT_TRUE(w.wrapper->IsFBHadLogined());
    std::optional<bool> result;
    w.wrapper->Logout([&](bool ok) { result = ok; });
    w.h().RunFrames(1);
    EXPECT_EQ(result, true);
    EXPECT_FALSE(w.wrapper->IsFBHadLogined());
    EXPECT_FALSE(w.wrapper->IsLoggedIn());

    // A service that answers false: the flag is cleared all the same.
    auto refusing = std::make_shared<RefusingService>();
    auto other = std::make_shared<kvx::KVXFacebookService>();
    other->Init(refusing, {});
    // The flag is set directly because this service refuses logins; without it the check after the
    // logout would pass with nothing cleared.
    other->SetHadLogined(true);
    std::optional<bool> refused;
    other->Logout([&](bool ok) { refused = ok; });
    EXPECT_EQ(refused, false);
    EXPECT_FALSE(other->IsFBHadLogined());
}

TEST(SocialWrapper, WithoutAServiceEveryOperationAnswersFalseAtOnce) {
    WrapperWorld w(false);
    // The stored flag asks for a silent login, yet with no service the answer is already false.
    EXPECT_EQ(w.Init(1, 1), false);
    std::vector<bool> answers;
    auto note = [&](bool ok) { answers.push_back(ok); };
    w.wrapper->Login(note);
    w.wrapper->Logout(note);
    w.wrapper->SharePost("https://example.invalid/post", note);
    w.wrapper->InviteFriend("Invite", "Come", note);
    // No frame runs between the four calls and this check, so each answer must have come inside
    // its own call.
    EXPECT_EQ(answers, (std::vector<bool>{false, false, false, false}));
    EXPECT_FALSE(w.wrapper->IsLoggedIn());

    // A component destroyed later counts as none.
    WrapperWorld gone;
    gone.Init(0, 1);
    engine::GameObject::Destroy(&gone.component->GetGameObject());
    // The frame lets the destruction take effect. The world's shared pointer is still not null
    // afterwards, so a plain null check on it would not notice that the component is gone.
    gone.h().RunFrames(1);
    std::optional<bool> login;
    gone.wrapper->Login([&](bool ok) { login = ok; });
    EXPECT_EQ(login, false);
}

TEST(SocialWrapper, ShareAndInvitationAreForwardedAndEmptyCallbacksAreAccepted) {
    WrapperWorld w;
    w.social().Scripted().friends = {"201"};
    w.Init(0, 1);
    w.wrapper->Login({});
    w.h().RunFrames(3);
    std::optional<bool> shared, invited;
    w.wrapper->SharePost("https://example.invalid/post", [&](bool ok) { shared = ok; });
    w.wrapper->InviteFriend("Invite", "Come", [&](bool ok) { invited = ok; });
    w.h().RunFrames(1);
    EXPECT_EQ(shared, true);
    EXPECT_EQ(invited, true);

    // Empty callbacks: the work is done and the answer dropped.
    w.wrapper->SharePost("https://example.invalid/second", {});
    w.wrapper->InviteFriend("Invite", "Again", {});
    w.h().RunFrames(1);
    // One request comes from the invitation with a callback and one from the invitation without;
    // the two shares add none.
    EXPECT_EQ(w.social().SentRequests().size(), 2u);
    EXPECT_EQ(w.component->RequestIds().size(), 2u) << "an invitation without a callback is recorded too";
    w.wrapper->Logout({});
    w.h().RunFrames(1);
    // With no callback to observe, the stored flag is the proof that logout and login did their
    // own work.
    EXPECT_FALSE(w.wrapper->IsFBHadLogined());
    w.wrapper->Login({});
    w.h().RunFrames(1);
    EXPECT_TRUE(w.wrapper->IsFBHadLogined());
}

TEST(SocialWrapper, TheStoredFlagsReadAboveZeroAsTrue) {
    WrapperWorld w;
    // The values -1 and 7 separate "above zero" from "not zero" and from "equal to one". Both keys
    // get the same value, since both getters follow the same rule.
    for (int stored : {-1, 0, 1, 7}) {
        w.settings().SetInt("FBHadLogined", stored);
        w.settings().SetInt("HasSaveToRestoreKey", stored);
        EXPECT_EQ(w.wrapper->IsFBHadLogined(), stored > 0);
        EXPECT_EQ(w.wrapper->HasSaveToRestore(), stored > 0);
    }
    w.wrapper->SetHadLogined(true);
    w.wrapper->SetHasSaveToRestore(true);
    EXPECT_EQ(w.settings().GetInt("FBHadLogined"), 1);
    EXPECT_EQ(w.settings().GetInt("HasSaveToRestoreKey"), 1);
    w.wrapper->SetHadLogined(false);
    EXPECT_EQ(w.settings().GetInt("FBHadLogined"), 0);
}

}  // namespace

// The placeholder game server: every request and every Init answered SUCCESS once, at the end of the frame
// it was asked in, to its own callback; the player id; and the one instance, kept across scene loads.
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/SceneManager.h"
#include "online/KVXServerService.h"
#include "support/GameState.h"
#include "support/Harness.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using kvx::ServerReponseIndex;

// One callback call as Asker saw it. The callback of Init carries no result, so its entries have
// emptyObject set to true and pass the same check as the other requests.
struct Answer {
    std::string request;
    std::int64_t frame;
    ServerReponseIndex index;
    bool emptyObject;
};

// Asks everything of the server in its first Update and notes, in its LateUpdate, what had been answered.
class Asker : public engine::Behaviour {
public:
    // Not owned. The test sets it before the first frame, because Update uses it without a null
    // check.
    kvx::IKVXServerService* server = nullptr;
    std::vector<Answer> answers;
    // Stays -1 until the requests have been made, then holds the number of that frame, which every
    // answer is compared with.
    std::int64_t askedIn = -1;
    std::size_t answeredByLateUpdate = 0;

    void Update() override {
        // Update runs in each of the four frames of the test. Without this guard the requests
        // would be repeated and the list of answers would no longer match.
        if (askedIn >= 0) return;
        askedIn = GetPlatform().GetClock().FrameCount();
        // Builds a callback that remembers its request's name. The name is captured by value
        // because the parameter is gone by the time the answer comes; the captured pointer needs
        // the Asker to be still alive then.
        auto init = [this](std::string name) {
            return [this, name](ServerReponseIndex index) { answers.push_back({name, Frame(), index, true}); };
        };
        // The same for requests that carry a result. Both conditions are needed: a JSON null or an
        // empty list also counts as empty, but neither is an object.
        auto cb = [this](std::string name) {
            return [this, name](ServerReponseIndex index, const nlohmann::json& result) {
                answers.push_back({name, Frame(), index, result.is_object() && result.empty()});
            };
        };
        server->Init(init("Init 1"));
        // A second Init while the first is still unanswered must get its own answer and not be
        // swallowed as already done.
        server->Init(init("Init 2"));
        server->LoginWithGuest(cb("LoginWithGuest"));
        server->LoginWithFacebook(cb("LoginWithFacebook"));
        server->UpgradeNode(3, cb("UpgradeNode"));
        server->RepairNode(3, cb("RepairNode"));
        server->SlotEarnReward(100, 1, 5, 2, cb("SlotEarnReward"));
        server->OpenMap(1, cb("OpenMap"));
        server->FinishDungeon(3, cb("FinishDungeon"));
        server->StealPlayer("p2", 500, cb("StealPlayer"));
        server->AttackPlayer("p2", 4, cb("AttackPlayer"));
        server->FeedPet(2, cb("FeedPet"));
        server->PurchaseStoreProduct(9, cb("PurchaseStoreProduct"));
        server->CollectCardSetReward(1, cb("CollectCardSetReward"));
        server->UpdateAttribute({{"level", 3}}, cb("UpdateAttribute"));
        server->GetOtherPlayerInfo("p2", cb("GetOtherPlayerInfo"));
        // Repeats a request made above with another argument and another callback, to show that
        // requests of the same kind are not merged.
        server->OpenMap(2, cb("OpenMap again"));
    }
    // LateUpdate follows Update within a frame, so this count shows whether anything was answered
    // early. The comparison holds in the asking frame alone, so later frames do not overwrite the
    // count.
    void LateUpdate() override {
        if (askedIn == GetPlatform().GetClock().FrameCount()) answeredByLateUpdate = answers.size();
    }

private:
    std::int64_t Frame() const { return GetPlatform().GetClock().FrameCount(); }
};

TEST(GameServer, EveryRequestAndEveryInitGetsSuccessOnceAtTheEndOfTheFrameItWasAskedIn) {
    testing_support::GameState state;
    engine::Harness h;
    auto& asker = engine::GameObject::Create("Asker").AddComponent<Asker>();
    asker.server = &kvx::KVXServerService::Instance();
    h.RunFrames(1);
    EXPECT_EQ(asker.answeredByLateUpdate, 0u) << "not before the end of the frame";
    // The answers are already due after the first frame. The extra frames give a repeated answer
    // the chance to appear, which would make the list longer than expected.
    h.RunFrames(3);
    const std::vector<std::string> expected{
        "Init 1",        "Init 2",        "LoginWithGuest",    "LoginWithFacebook",    "UpgradeNode",
        "RepairNode",    "SlotEarnReward", "OpenMap",          "FinishDungeon",        "StealPlayer",
        "AttackPlayer",  "FeedPet",       "PurchaseStoreProduct", "CollectCardSetReward", "UpdateAttribute",
        "GetOtherPlayerInfo", "OpenMap again"};
    std::vector<std::string> answered;
    for (const Answer& a : asker.answers) {
        answered.push_back(a.request);
        EXPECT_EQ(a.frame, asker.askedIn) << a.request;
        EXPECT_EQ(a.index, ServerReponseIndex::SUCCESS) << a.request;
        EXPECT_TRUE(a.emptyObject) << a.request;
    }
    EXPECT_EQ(answered, expected) << "each callback once, in the order asked";
    // Pins the numeric values of two enumerators, so that reordering the enumeration or inserting
    // a member before them is noticed.
    EXPECT_EQ(static_cast<int>(ServerReponseIndex::SUCCESS_DIFF_PLAYER), 1);
    EXPECT_EQ(static_cast<int>(ServerReponseIndex::ERROR_CONNECTION_TIMEOUT), 3);
}

TEST(GameServer, AnEmptyCallbackIsAcceptedAndThePlayerIdIsAbsentBeforeInitAndEmptyAfter) {
    testing_support::GameState state;
    engine::Harness h;
    kvx::IKVXServerService& server = kvx::KVXServerService::Instance();
    // Two states are told apart: no value at all before Init, and a value that is an empty string
    // after it.
    EXPECT_FALSE(server.PlayerId().has_value());
    server.Init({});
    ASSERT_TRUE(server.PlayerId().has_value());
    EXPECT_EQ(*server.PlayerId(), "");
    // Calling an empty std::function throws, so the service has to check for one before answering.
    // The frames run below are needed because the answers are not given inside these calls.
    server.LoginWithGuest({});
    server.UpdateAttribute(nlohmann::json::object(), {});
    h.RunFrames(2);

    // An inactive object still answers, a frame later.
    auto& inactive = engine::GameObject::Create("Inactive").AddComponent<kvx::KVXServerService>();
    inactive.GetGameObject().SetActive(false);
    std::vector<ServerReponseIndex> answers;
    inactive.OpenMap(1, [&](ServerReponseIndex index, const nlohmann::json&) { answers.push_back(index); });
    EXPECT_TRUE(answers.empty());
    h.RunFrames(2);
    EXPECT_EQ(answers, std::vector<ServerReponseIndex>{ServerReponseIndex::SUCCESS});
}

TEST(GameServer, InstanceMakesItsObjectOnceAndItSurvivesASceneLoad) {
    testing_support::GameState state;
    engine::TempDir content;
    // The index maps scene names to files. Main and Map hold no server component, so Instance has
    // to make one there; Placed names the component by its type.
    content.Write("scenes/scenes.json", R"({"Main": "scenes/Main.json", "Map": "scenes/Map.json",
                                           "Placed": "scenes/Placed.json"})");
    content.Write("scenes/Main.json", R"({"objects": [{"name": "ViewManager"}]})");
    content.Write("scenes/Map.json", R"({"objects": [{"name": "WorldRoot"}]})");
    content.Write("scenes/Placed.json", R"({"objects": [{"name": "Server", "components": [{"type": "KVXServerService"}]}]})");
    {
        // The inner scope ends this harness before the second one is built, so the last part of
        // the test starts with a new engine.
        engine::Harness h(content.Path());
        engine::SceneManager& scenes = h.GetPlatform().GetScenes();
        scenes.LoadScene("Main");
        h.RunFrames(1);
        kvx::IKVXServerService& made = kvx::KVXServerService::Instance();
        EXPECT_EQ(&kvx::KVXServerService::Instance(), &made);
        engine::GameObject* object = engine::GameObject::Find("KVX.ServerService.KVXServerService (Singleton)");
        ASSERT_NE(object, nullptr);
        // The reference can be tested after the scene load to see whether the object still exists,
        // which the raw pointer cannot tell.
        engine::Ref<engine::GameObject> kept = object;
        scenes.LoadScene("Map");
        h.RunFrames(1);
        EXPECT_TRUE(kept) << "a single load does not destroy it";
        // Shows that the load really replaced the objects of Main. Without this check the server's
        // survival could simply mean that nothing had been unloaded.
        EXPECT_EQ(engine::GameObject::Find("ViewManager"), nullptr);
        EXPECT_EQ(&kvx::KVXServerService::Instance(), &made);
        // Surviving is not enough: the kept instance must still answer requests in the new scene.
        std::vector<ServerReponseIndex> answers;
        made.OpenMap(1, [&](ServerReponseIndex index, const nlohmann::json&) { answers.push_back(index); });
        h.RunFrames(1);
        EXPECT_EQ(answers.size(), 1u);
        EXPECT_EQ(scenes.FindFirstActive<kvx::KVXServerService>(), kept->GetComponent<kvx::KVXServerService>())
            << "one object only";
    }
    // A fresh start whose scene holds the component: that one is the instance.
    engine::Harness h(content.Path());
    // The type is registered before the load, because the scene file refers to the component by
    // its type name.
    h.GetPlatform().GetTypes().Register<kvx::KVXServerService>();
    h.GetPlatform().GetScenes().LoadScene("Placed");
    h.RunFrames(1);
    // The instance must be the component on the scene's object "Server". A pointer remembered from
    // the first harness, or a newly made singleton object, would fail here or on the next line.
    EXPECT_EQ(&kvx::KVXServerService::Instance(), h.Get<kvx::KVXServerService>("Server"));
    EXPECT_EQ(engine::GameObject::Find("KVX.ServerService.KVXServerService (Singleton)"), nullptr);
}

}  // namespace

#pragma once
// The game-server interface and its local placeholder. The game keeps all progress on the phone; the
// interface fixes the shape of a server for callers written against it: one request per action that
// changes the player's progress and one that reads another player, each answered through the callback it
// takes last. The placeholder accepts every request and answers each one, and each Init, with SUCCESS
// (and no data) once, at the end of the frame it was asked in; it produces no other outcome. Nothing in
// the game calls it.

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/core/Ref.h"
#include "engine/loop/Task.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kvx {

// The outcome of a request (the name is spelled so).
enum class ServerReponseIndex { SUCCESS = 0, SUCCESS_DIFF_PLAYER = 1, ERROR = 2, ERROR_CONNECTION_TIMEOUT = 3 };

// The answer to a request: the outcome and a JSON object of answers.
using ServerResponseCallback = std::function<void(ServerReponseIndex index, const nlohmann::json& result)>;
using ServerInitCallback = std::function<void(ServerReponseIndex index)>;

class IKVXServerService {
public:
    virtual ~IKVXServerService() = default;
    // The player's server id: none before Init, empty text after it.
    virtual const std::optional<std::string>& PlayerId() const = 0;
    virtual void Init(ServerInitCallback cb) = 0;
    virtual void LoginWithGuest(ServerResponseCallback cb) = 0;
    virtual void LoginWithFacebook(ServerResponseCallback cb) = 0;
    virtual void UpgradeNode(int nodeId, ServerResponseCallback cb) = 0;
    virtual void RepairNode(int nodeId, ServerResponseCallback cb) = 0;
    virtual void SlotEarnReward(int nodeCoin, int slotRewardType, int slotRewardAmount, int energyMultiplier,
                                ServerResponseCallback cb) = 0;
    virtual void OpenMap(int mapId, ServerResponseCallback cb) = 0;
    // `star`: the crowns won.
    virtual void FinishDungeon(int star, ServerResponseCallback cb) = 0;
    virtual void StealPlayer(const std::string& targetPlayerId, int stealAmount, ServerResponseCallback cb) = 0;
    virtual void AttackPlayer(const std::string& targetPlayerId, int nodeId, ServerResponseCallback cb) = 0;
    virtual void FeedPet(int petId, ServerResponseCallback cb) = 0;
    virtual void PurchaseStoreProduct(int storeProductId, ServerResponseCallback cb) = 0;
    virtual void CollectCardSetReward(int cardSetId, ServerResponseCallback cb) = 0;
    // `attribute`: a JSON object of named values.
    virtual void UpdateAttribute(const nlohmann::json& attribute, ServerResponseCallback cb) = 0;
    virtual void GetOtherPlayerInfo(const std::string& targetPlayerId, ServerResponseCallback cb) = 0;
};

class KVXServerService : public engine::Behaviour, public IKVXServerService {
    QV_COMPONENT(KVXServerService)

public:
    // The name of the object Instance makes: the type's full name and " (Singleton)".
    static constexpr std::string_view kObjectName = "KVX.ServerService.KVXServerService (Singleton)";

    // The one kept, else the first found in the loaded scenes, else a new object of its own (kObjectName)
    // kept across scene loads. Needs a running engine platform.
    static IKVXServerService& Instance();

    const std::optional<std::string>& PlayerId() const override { return _playerId; }
    void Init(ServerInitCallback cb) override;
    void LoginWithGuest(ServerResponseCallback cb) override;
    void LoginWithFacebook(ServerResponseCallback cb) override;
    void UpgradeNode(int nodeId, ServerResponseCallback cb) override;
    void RepairNode(int nodeId, ServerResponseCallback cb) override;
    void SlotEarnReward(int nodeCoin, int slotRewardType, int slotRewardAmount, int energyMultiplier,
                        ServerResponseCallback cb) override;
    void OpenMap(int mapId, ServerResponseCallback cb) override;
    void FinishDungeon(int star, ServerResponseCallback cb) override;
    void StealPlayer(const std::string& targetPlayerId, int stealAmount, ServerResponseCallback cb) override;
    void AttackPlayer(const std::string& targetPlayerId, int nodeId, ServerResponseCallback cb) override;
    void FeedPet(int petId, ServerResponseCallback cb) override;
    void PurchaseStoreProduct(int storeProductId, ServerResponseCallback cb) override;
    void CollectCardSetReward(int cardSetId, ServerResponseCallback cb) override;
    void UpdateAttribute(const nlohmann::json& attribute, ServerResponseCallback cb) override;
    void GetOtherPlayerInfo(const std::string& targetPlayerId, ServerResponseCallback cb) override;

private:
    // Every request: SUCCESS and an empty object at the end of this frame, to its own callback.
    void Accept(ServerResponseCallback cb);
    // Runs `answer` at the end of this frame (an inactive object runs no task: in the next frame then).
    void AtEndOfFrame(std::function<void()> answer);
    engine::Task AnswerAtEndOfFrame(std::function<void()> answer);

    static inline engine::Ref<KVXServerService> _instance;
    std::optional<std::string> _playerId;
};

}  // namespace kvx

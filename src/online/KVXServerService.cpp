/*
 * Answers every server request locally with success, without looking at its arguments. The request
 * methods share Accept, and both Accept and Init hand their answer to AtEndOfFrame, so a callback
 * runs after the asking method has returned. The only state a request changes is the player id,
 * which Init sets.
 */
#include "online/KVXServerService.h"

#include "engine/Platform.h"
#include "engine/core/TypeRegistry.h"
#include "online/ServiceInstance.h"

namespace kvx {

QV_DEFINE_COMPONENT(KVXServerService) {}

IKVXServerService& KVXServerService::Instance() { return tavro::KeptFoundOrMade(_instance, kObjectName, true); }

void KVXServerService::AtEndOfFrame(std::function<void()> answer) {
    if (GetGameObject().ActiveInHierarchy()) {
        StartTask(AnswerAtEndOfFrame(std::move(answer)));
        return;
    }
    // Asked in frame 100, the answer is posted for frame 101. WhileAlive ties it to this
    // component, so it is dropped if the component goes first.
    GetPlatform().GetMainThread().PostAt(GetPlatform().GetClock().FrameCount() + 1, WhileAlive(std::move(answer)));
}

// The answer is taken by value so that the coroutine owns it across the wait; a reference would
// dangle once AtEndOfFrame returned.
engine::Task KVXServerService::AnswerAtEndOfFrame(std::function<void()> answer) {
    co_await engine::WaitEndOfFrame();
    answer();
}

void KVXServerService::Init(ServerInitCallback cb) {
    // Set at once, not with the answer: PlayerId already holds empty text when Init returns.
    _playerId = std::string();
    // The wrapping lambda is never empty even when cb is, so the code that runs it needs no check
    // of its own.
    AtEndOfFrame([cb = std::move(cb)] {
        if (cb) cb(ServerReponseIndex::SUCCESS);
    });
}

void KVXServerService::Accept(ServerResponseCallback cb) {
    AtEndOfFrame([cb = std::move(cb)] {
        // The empty object is a temporary that lives only for this call; a callback that needs it
        // later must copy it.
        if (cb) cb(ServerReponseIndex::SUCCESS, nlohmann::json::object());
    });
}

void KVXServerService::LoginWithGuest(ServerResponseCallback cb) { Accept(std::move(cb)); }
void KVXServerService::LoginWithFacebook(ServerResponseCallback cb) { Accept(std::move(cb)); }
void KVXServerService::UpgradeNode(int, ServerResponseCallback cb) { Accept(std::move(cb)); }
void KVXServerService::RepairNode(int, ServerResponseCallback cb) { Accept(std::move(cb)); }
void KVXServerService::SlotEarnReward(int, int, int, int, ServerResponseCallback cb) { Accept(std::move(cb)); }
void KVXServerService::OpenMap(int, ServerResponseCallback cb) { Accept(std::move(cb)); }
void KVXServerService::FinishDungeon(int, ServerResponseCallback cb) { Accept(std::move(cb)); }
void KVXServerService::StealPlayer(const std::string&, int, ServerResponseCallback cb) { Accept(std::move(cb)); }
void KVXServerService::AttackPlayer(const std::string&, int, ServerResponseCallback cb) { Accept(std::move(cb)); }
void KVXServerService::FeedPet(int, ServerResponseCallback cb) { Accept(std::move(cb)); }
void KVXServerService::PurchaseStoreProduct(int, ServerResponseCallback cb) { Accept(std::move(cb)); }
void KVXServerService::CollectCardSetReward(int, ServerResponseCallback cb) { Accept(std::move(cb)); }
void KVXServerService::UpdateAttribute(const nlohmann::json&, ServerResponseCallback cb) { Accept(std::move(cb)); }
void KVXServerService::GetOtherPlayerInfo(const std::string&, ServerResponseCallback cb) { Accept(std::move(cb)); }

}  // namespace kvx

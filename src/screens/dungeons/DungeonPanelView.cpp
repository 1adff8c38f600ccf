#include "screens/dungeons/DungeonPanelView.h"

#include "data/entities/Entities.h"
#include "engine/Platform.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "rules/UserService.h"
#include "screens/dungeons/DungeonControllerView.h"
#include "screens/dungeons/DungeonView.h"
#include "ui/ViewManager.h"
#include "ui/base/CallLog.h"
#include "ui/sound/SoundManager.h"

#include <optional>

namespace kvx {

QV_DEFINE_COMPONENT(DungeonPanelView) {
    QV_BASE(BasePanelView);
    QV_METHOD(OnQuitButtonClick);
}

namespace {

// The dungeon level the map's entrance opens (its building level - 1), or none without an entrance.
std::optional<int> EntranceDungeonLevel(UserService& rules, int mapId) {
    if (const auto entrance = rules.GetDungeonNode(mapId)) return entrance->Level() - 1;
    return std::nullopt;
}

}  // namespace

void DungeonPanelView::Init(int mapId) {
    Show();
    auto* views = ViewManager();
    const int forcedCrown = views ? views->ForcedResultCrown : -1;
    auto rules = UserService();
    const auto userMap = rules ? rules->GetUserMap(mapId) : nullptr;
    const bool prepared = userMap && rules->InitDungeon(userMap);
    LogCall("DungeonPanelView.Init", mapId, forcedCrown);
    if (!prepared) {
        const auto level = rules ? EntranceDungeonLevel(*rules, mapId) : std::nullopt;
        engine::Log::Error("DungeonPanelView: the dungeon of map {} at dungeon level {} cannot start", mapId,
                           level ? std::to_string(*level) : std::string("none"));
        return;
    }
    if (forcedCrown == -1) StartTask(StartBossNextFrame(this));
}

engine::Task DungeonPanelView::StartBossNextFrame(engine::Ref<DungeonPanelView> panel) {
    co_await engine::WaitFrame();
    if (!panel) co_return;
    auto* views = panel->ViewManager();
    if (views && views->DungeonView) views->DungeonView->StartDungeon();
}

void DungeonPanelView::Update() {
    auto* views = ViewManager();
    DungeonControllerView* controller = views ? views->DungeonControllerView.Get() : nullptr;
    if (!controller) return;
    const engine::Input& input = engine::Input::Of(GetPlatform());
    auto flip = [this] {
        if (auto* sound = SoundManager()) sound->Play(kFlipSound);
    };
    if (input.GetKeyDown(engine::Key::Left)) {
        controller->LeftFlipperUp();
        flip();
    }
    if (input.GetKeyUp(engine::Key::Left)) controller->LeftFlipperDown();
    if (input.GetKeyDown(engine::Key::Right)) {
        controller->RightFlipperUp();
        flip();
    }
    if (input.GetKeyUp(engine::Key::Right)) controller->RightFlipperDown();
}

void DungeonPanelView::OnQuitButtonClick() {
    if (auto* views = ViewManager()) views->CloseDungeon();
}

}  // namespace kvx

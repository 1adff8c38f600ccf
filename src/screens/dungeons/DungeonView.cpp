#include "screens/dungeons/DungeonView.h"

#include "rules/UserService.h"
#include "screens/dungeons/DungeonControllerView.h"

namespace kvx {

QV_DEFINE_COMPONENT(DungeonView) { QV_BASE(BaseView); }

void DungeonView::Init(DungeonControllerView* dungeonController, int mapId) {
    auto rules = UserService();
    UserMap = rules ? rules->GetUserMap(mapId) : nullptr;
    UserData = rules ? rules->UserData() : nullptr;
    DungeonController = dungeonController;
}

void DungeonView::PlayBossIntroAnimation(Callback) {}

void DungeonView::PlayBossDefeatAnimation(Callback) {}

void DungeonView::StopBoss() {}

void DungeonView::StartDungeon() {
    if (auto rules = UserService()) rules->StartDungeon();
}

void DungeonView::BossTakeDamage(int damage, engine::Vec3) {
    if (auto rules = UserService()) rules->BossTakeDamage(UserMap, damage);
}

void DungeonView::ObstacleTakeDamage(int, int) {}

}  // namespace kvx

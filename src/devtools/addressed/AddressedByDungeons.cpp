// The content that src/screens/dungeons addresses; what it assumes of that content beyond the names is
// the dungeon check's (devtools/checks/DungeonCheck.h).
#include "devtools/addressed/AddressedContent.h"
#include "screens/dungeons/DungeonBallImpact.h"
#include "screens/dungeons/DungeonControllerView.h"
#include "screens/dungeons/DungeonPanelView.h"

#include <string>

namespace kvx {

void AddAddressedByDungeons(AddressedContent& content) {
    Append(content.audio, {
                              {std::string(DungeonControllerView::kAppearSound), "DungeonControllerView.CheckSpawnBall"},
                              {"SFX_boss_hit", "RefBossTakeDamage.Hit"},
                              {"SFX_boss_hit_2", "RefBossTakeDamage.Hit"},
                              {std::string(DungeonPanelView::kFlipSound), "DungeonPanelView.Update"},
                          });
    content.resources.push_back(
        {std::string(DungeonControllerView::kBallPath), ResourceKind::Prefab, "DungeonControllerView.Init"});
    for (std::string_view impact : {DungeonBallImpact::kTemplate, DungeonBallImpact::kPowerUpTemplate})
        content.dungeonPoolTemplates.push_back(
            {std::string(impact), "RefBossTakeDamage.Hit", {"TransitionIn", "TransitionIn2"}});
    // The controller of every dungeon scene, placed with its table: the ball's container, its appear
    // effect, the two flipper joints and their pictures.
    for (int map = 1; map <= 5; ++map)
        content.fields.push_back({"Dungeon_" + std::to_string(map),
                                  "DungeonControllerView",
                                  {"DungeonContainer"},
                                  {{"DungeonBallAppear", {"TransitionIn", "TransitionOut"}}},
                                  "DungeonControllerView.Init",
                                  {{"LeftFlipper", "HingeJoint2D"},
                                   {"RightFlipper", "HingeJoint2D"},
                                   {"LeftFlipperSprite", "SpriteRenderer"},
                                   {"RightFlipperSprite", "SpriteRenderer"}}});
}

}  // namespace kvx

// The content that src/screens/dungeons addresses; what it assumes of that content beyond the names is
// the dungeon check's (devtools/checks/DungeonCheck.h).
#include "devtools/addressed/AddressedContent.h"
#include "screens/dungeons/Dungeon1.h"
#include "screens/dungeons/Dungeon1Fire.h"
#include "screens/dungeons/DungeonBallImpact.h"
#include "screens/dungeons/DungeonControllerView.h"
#include "screens/dungeons/DungeonPanelView.h"
#include "screens/dungeons/DungeonPowerUp.h"
#include "screens/dungeons/dungeon2/Dungeon2.h"
#include "screens/dungeons/dungeon2/Dungeon2Swirl.h"
#include "screens/dungeons/dungeon3/Dungeon3.h"
#include "screens/dungeons/dungeon3/Dungeon3Bomb.h"
#include "screens/dungeons/dungeon4/Dungeon4.h"
#include "screens/dungeons/dungeon4/Dungeon4ColorBox.h"
#include "ui/Animators.h"

#include <fmt/format.h>

#include <string>
#include <vector>

namespace kvx {

namespace {

// The tentacle fight of "Dungeon_2": its sounds, the cannon ball, explosion and whirlpool templates of its
// pool, and the boss's fields (what its records must hold is the dungeon check's, Dungeon2Check.h).
void AddAddressedByDungeon2(AddressedContent& content) {
    Append(content.audio, {
                              {std::string(Dungeon2::kRoarSound), "Dungeon2.PlayBossIntroAnimation"},
                              {std::string(Dungeon2::kTentacleAppearSound), "Dungeon2.RespawnTentacle"},
                              {std::string(Dungeon2::kCannonBallHitSound), "Dungeon2.FireCannonBall"},
                              {std::string(Dungeon2::kRageIntroSound), "Dungeon2.BossEnterRage"},
                              {std::string(Dungeon2::kRageLoopSound), "Dungeon2.BossEnterRage"},
                              {std::string(Dungeon2::kRageOutroSound), "Dungeon2.BossQuitRage"},
                              {std::string(Dungeon2Swirl::kIntroSound), "Dungeon2Swirl.PlayTransitionIn"},
                              {std::string(Dungeon2Swirl::kLoopSound), "Dungeon2Swirl.PlayLoopSound"},
                              {std::string(Dungeon2Swirl::kSuckSound), "Dungeon2Swirl.CheckCollision"},
                              {std::string(Dungeon2Swirl::kOutroSound), "Dungeon2Swirl.PlayDespawnAnimation"},
                          });
    content.dungeonPoolTemplates.push_back(
        {std::string(Dungeon2::kCannonBallTemplate), "Dungeon2.FireCannonBallAnimation", {}, "Dungeon_2"});
    content.dungeonPoolTemplates.push_back(
        {std::string(Dungeon2::kExplosionTemplate), "Dungeon2.FireCannonBallAnimation", {}, "Dungeon_2"});
    content.dungeonPoolTemplates.push_back(
        {"Dungeon2Swirl", "Dungeon2.SpawnSwirl", {"TransitionIn", "Loop", "TransitionOut"}, "Dungeon_2"});
    content.fields.push_back({"Dungeon_2",
                              "Dungeon2",
                              {"BossContainer", "CastContainer", "BossCollider"},
                              {{"BossAnimator", {"Intro", "Idle", "Attack", "Defeat"}}},
                              "Dungeon2.Init"});
}

// The colour boss of map 4: its roar and hit, its skeleton with every name it plays, the colour box of the
// world pool and the box skeleton of each colour (each a file of its own: the stand-in up the folders is a
// building look without the box's names).
void AddAddressedByDungeon4(AddressedContent& content) {
    using B = BossAnimationType;
    using T = TransitionAnimationType;
    Append(content.audio, {
                              {std::string(Dungeon4::kRoarSound), "Dungeon4.PlayBossIntroAnimation"},
                              {std::string(Dungeon4::kHitSound), "RefDungeon4BossTakeDamage.Hit"},
                          });
    std::vector<std::string> boss;
    for (std::string_view name :
         {B::Intro, B::Idle, B::Jump, B::Drop, B::Stunned, B::Defeat, B::IdleToRage1, B::IdleToRage2, B::IdleToRage3,
          B::Rage1, B::Rage2, B::Rage3, B::RageToStunned1, B::RageToStunned2, B::RageToStunned3, B::Rage1ToIdle,
          B::Rage2ToIdle, B::Rage3ToIdle})
        boss.emplace_back(name);
    content.resources.push_back({std::string(Dungeon4::kBossSkeleton), ResourceKind::Skeleton, "Dungeon4.Init", boss});
    const std::vector<std::string> box{std::string(T::Loop), std::string(T::TransitionOut), std::string(T::TransitionOut2)};
    for (int color = 1; color <= 3; ++color)
        content.resources.push_back(
            {Dungeon4ColorBox::SkeletonPath(color), ResourceKind::Skeleton, "Dungeon4ColorBox.Init", box, false});
    content.dungeonPoolTemplates.push_back(
        {std::string(Dungeon4ColorBox::kTemplate), "Dungeon4.DropColorBoxes", box, "Dungeon_4"});
}

}  // namespace

void AddAddressedByDungeons(AddressedContent& content) {
    AddAddressedByDungeon2(content);
    AddAddressedByDungeon4(content);
    Append(content.audio, {
                              {std::string(DungeonControllerView::kAppearSound), "DungeonControllerView.CheckSpawnBall"},
                              {"SFX_boss_hit", "RefBossTakeDamage.Hit"},
                              {"SFX_boss_hit_2", "RefBossTakeDamage.Hit"},
                              {std::string(DungeonPanelView::kFlipSound), "DungeonPanelView.Update"},
                              {std::string(Dungeon1::kRoarSound), "Dungeon1.PlayBossIntroAnimation"},
                              {std::string(Dungeon1Fire::kBreakSound), "Dungeon1Fire.DespawnFire"},
                              {std::string(DungeonPowerUp::kEarnSound), "DungeonPowerUp.PickUp"},
                          });
    for (int crowns = 0; crowns <= 3; ++crowns)
        content.audio.push_back({fmt::format("SFX_dungeon_result_{}_crown", crowns), "DungeonPanelView.PlayFinishAnimation"});
    // The flags of the hit-point bar: the scene's empty one, the lit one the panel gives it; the crowns of a
    // result; each map's dungeon on the start and result cards.
    for (std::string_view flag : {DungeonPanelView::kEmptyFlagSprite, DungeonPanelView::kFlagSprite})
        content.sprites.push_back({"ViewManager.UIAtlas", std::string(flag), "DungeonPanelView.OnBossHPChanged"});
    for (int crowns = 0; crowns <= 3; ++crowns)
        content.sprites.push_back(
            {"ViewManager.UIAtlas", DungeonPanelView::CrownSpriteName(crowns), "DungeonPanelView.PlayFinishAnimation"});
    for (int map = 1; map <= 5; ++map) {
        content.sprites.push_back({"ViewManager.IconAtlas",
                                   std::string(DungeonPanelView::kStartIconPrefix) + std::to_string(map),
                                   "DungeonPanelView.Init"});
        content.sprites.push_back({"ViewManager.IconAtlas",
                                   std::string(DungeonPanelView::kResultIconPrefix) + std::to_string(map),
                                   "DungeonPanelView.PlayFinishAnimation"});
    }
    content.resources.push_back(
        {std::string(DungeonControllerView::kBallPath), ResourceKind::Prefab, "DungeonControllerView.Init"});
    for (std::string_view impact : {DungeonBallImpact::kTemplate, DungeonBallImpact::kPowerUpTemplate})
        content.dungeonPoolTemplates.push_back(
            {std::string(impact), "RefBossTakeDamage.Hit", {"TransitionIn", "TransitionIn2"}});
    // The skeletons of the booths and of the bomb, each a file of its own: the generic one has the bomb's
    // names and would stand in silently. Every strike raises the "attack" its throw or explosion waits for.
    AddressedResource booth{"Animations/SkeletonData/Dungeon/Booth_SkeletonData", ResourceKind::Skeleton,
                            "Dungeon3BoothAnimator", {std::string(Dungeon3BoothAnimationType::Booth)}};
    for (int kind = 1; kind <= 3; ++kind) {
        for (EnemyPart part : {EnemyPart::Intro, EnemyPart::TransitionIn, EnemyPart::Idle, EnemyPart::IdleToPending,
                               EnemyPart::Pending, EnemyPart::Attack, EnemyPart::TransitionOut})
            booth.animations.emplace_back(Dungeon3BoothAnimationType::Of(kind, part));
        booth.events.push_back({std::string(Dungeon3BoothAnimationType::Of(kind, EnemyPart::Attack)),
                                std::string(Dungeon3::kAttackEvent)});
    }
    content.resources.push_back(std::move(booth));
    using T = TransitionAnimationType;
    const std::vector<std::string> bomb{std::string(T::Loop), std::string(T::Loop2), std::string(T::TransitionOut)};
    content.resources.push_back({"Animations/SkeletonData/Dungeon/Bomb_SkeletonData", ResourceKind::Skeleton,
                                 "Dungeon3Bomb", bomb});
    // The booth fight's bomb and the blast effect of its bombs and of the explosion at the flippers.
    content.dungeonPoolTemplates.push_back({std::string(Dungeon3Bomb::kTemplate),
                                            "Dungeon3.ApplyEnemyAttack",
                                            bomb,
                                            "Dungeon_3"});
    content.dungeonPoolTemplates.push_back(
        {std::string(Dungeon3::kExplosionTemplate), "Dungeon3.ApplyEnemyAttack", {}, "Dungeon_3"});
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
    // The panel of every dungeon scene: each field it takes, the three flags, and the looks of the result.
    for (int map = 1; map <= 5; ++map)
        content.fields.push_back(
            {"Dungeon_" + std::to_string(map),
             "DungeonPanelView",
             {"BossHPProgress", "BossRemainTimeText", "BossNameText", "DungeonLevelText", "PowerUpTextContainer",
              "PowerUpBackground", "PowerUpText", "MiddleText", "DungeonBlock", "StartDungeonContainer",
              "StartDungeonRect", "StartDungeonIcon", "StartDungeonBossNameText", "StartDungeonLevelText",
              "FinishDungeonContainer", "FinishDungeonIcon", "FinishDungeonLevelText", "FinishDungeonButton",
              "FinishDungeonButtonText"},
             {{"FinishGlowAnimator", {"TransitionIn", "Loop"}},
              {"FinishCrownAnimator", {"NoCrown", "OneCrown", "TwoCrown", "ThreeCrown"}}},
             "DungeonPanelView.Init",
             {{"FinishChestAnimator", "ChestAnimator"}},
             {{"MilestoneList", DungeonPanelView::kMilestoneCount}}});
}

}  // namespace kvx

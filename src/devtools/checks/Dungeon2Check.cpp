/*
 * Collects problem lines for each Dungeon2 component in the dungeon scenes, then looks once at the
 * sound its whirlpools share. For each boss, the level records and the whirlpool templates they
 * name are tested level by level, and the tentacles and cannons, which belong to the boss and not
 * to a level, once. All steps append to one list owned by the entry function. A missing part skips
 * only the tests that would need to dereference it.
 */
#include "devtools/checks/Dungeon2Check.h"

#include "devtools/checks/DungeonBossCheck.h"
#include "devtools/checks/DungeonLevels.h"
#include "engine/audio/AudioCatalogue.h"
#include "engine/core/GameObject.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Resources.h"
#include "screens/dungeons/RefObstacleTakeDamage.h"
#include "screens/dungeons/dungeon2/Dungeon2.h"
#include "screens/dungeons/dungeon2/Dungeon2Cannon.h"
#include "screens/dungeons/dungeon2/Dungeon2Swirl.h"

#include <fmt/format.h>

#include <algorithm>
#include <string_view>

namespace kvx {

namespace {

using T = TransitionAnimationType;

constexpr std::string_view kAudioCatalogue = "audio/AudioCatalogue.json";

class Dungeon2Checker {
public:
    Dungeon2Checker(engine::Resources& resources, std::vector<std::string>& problems)
        : resources_(resources), problems_(problems) {}

    void CheckScene(const DungeonCheckFile& f, const Dungeon2& boss, const std::vector<int>& levels) {
        const std::string where = fmt::format("{}: {} Dungeon2", f.file, boss.GetGameObject().Path());
        const engine::ObjectPool* pool = WorldPoolOf(f);
        // A missing pool is reported here, ahead of the level loop, so that it gives one line and
        // not one per level. The function goes on, because the records, tentacles and cannons can
        // be judged without a pool.
        if (!pool) problems_.push_back(fmt::format("{}: the scene has no world pool", where));
        for (int level : levels) {
            const std::string at = fmt::format("{}, level {}", where, level);
            // The boss record is kept in a variable because it is used twice: for the record
            // problems and, when it exists, for its whirlpool templates.
            const Dungeon2BossConfig* records = LevelRecord(boss.LevelBossConfigList, level);
            for (const std::string& problem :
                 Dungeon2RecordProblems({records, LevelRecord(boss.LevelTentacleConfigList, level),
                                         LevelRecord(boss.LevelCannonConfigList, level)}))
                problems_.push_back(fmt::format("{}: {}", at, problem));
            if (records && pool) CheckSwirlTemplates(at, *records, *pool);
        }
        CheckTentacles(where, boss);
        // An empty CannonList adds no problem here. Cannons are numbered from 1 in the message, so
        // the entry at index 0 is reported as cannon 1.
        for (std::size_t i = 0; i < boss.CannonList.size(); ++i) {
            const Dungeon2Cannon* cannon = boss.CannonList[i].Get();
            if (!cannon || !cannon->CannonAnimator || !cannon->Collider2D)
                problems_.push_back(
                    fmt::format("{}: CannonList: cannon {} has no CannonAnimator or Collider2D", where, i + 1));
            else
                CheckSkeletonAnimations(resources_, where, cannon->CannonAnimator->GetGameObject(),
                                        {T::Loop, T::Loop2, T::TransitionIn, T::TransitionOut}, problems_);
        }
    }

    // The whirlpools' loop sound, played again every 0.19 s and never stopped, must be a short one-shot.
    void CheckLoopSound() {
        // Each step passes emptiness on: an unreadable file gives no text, a failed parse no
        // catalogue, and either way clip ends up null and the function returns without a line of
        // its own.
        const auto text = resources_.ReadFile(std::string(kAudioCatalogue));
        const auto catalogue = text ? engine::AudioCatalogue::Parse(*text, std::string(kAudioCatalogue)) : std::nullopt;
        const engine::AudioClip* clip = catalogue ? catalogue->Find(Dungeon2Swirl::kLoopSound) : nullptr;
        if (!clip) return;  // a missing id is the addressed content's problem
        if (clip->loop)
            problems_.push_back(fmt::format("{}: \"{}\" loops; it is played again every {} s and never stopped",
                                            kAudioCatalogue, clip->id, Dungeon2Swirl::kLoopSoundPeriod));
        // Tested apart from the loop flag, so one clip can give both lines. The comparison is
        // strict: with a period of 0.19 s, a clip of 0.25 s is reported and one of exactly the
        // period passes.
        if (clip->length > Dungeon2Swirl::kLoopSoundPeriod)
            problems_.push_back(fmt::format("{}: \"{}\" lasts {} s, longer than the {} s between its plays",
                                            kAudioCatalogue, clip->id, clip->length, Dungeon2Swirl::kLoopSoundPeriod));
    }

private:
    // Runs once per level, so a bad template shared by the records of three levels is reported
    // three times, each with its level in front.
    void CheckSwirlTemplates(const std::string& at, const Dungeon2BossConfig& records, const engine::ObjectPool& pool) {
        for (std::size_t i = 0; i < records.SwirlTemplateList.size(); ++i) {
            const auto& templ = records.SwirlTemplateList[i];
            if (!templ) continue;  // Dungeon2RecordProblems names it
            // Compares object addresses, not names: an object that merely has the same name as a
            // pool template does not count as pooled.
            const bool pooled = std::any_of(pool.templates.begin(), pool.templates.end(),
                                            [&](const auto& t) { return t.Get() == templ.Get(); });
            // Either fault gives the same line: the template is outside the pool, or it is in the
            // pool but lacks the Dungeon2Swirl component. The spot number in it is the list index
            // counted from 0, unlike the cannon and tentacle numbers.
            if (!pooled || !templ->GetComponent<Dungeon2Swirl>())
                problems_.push_back(
                    fmt::format("{}: SwirlTemplateList: \"{}\" (whirlpool spot {}) is no template of the "
                                "world pool \"{}\" with a Dungeon2Swirl",
                                at, templ->Path(), i, pool.PoolName()));
        }
    }

    // Four tentacles, each hit through a relay that carries its place in the list.
    void CheckTentacles(const std::string& where, const Dungeon2& boss) {
        // A wrong count does not end the check; the entries that are there are still tested one by
        // one. A fifth tentacle carrying Index 5 would pass the relay test below, so only this
        // line reports it.
        if (boss.TentacleList.size() != Dungeon2::kTentacleCount)
            problems_.push_back(fmt::format("{}: TentacleList: {} tentacles, the fight has {}", where,
                                            boss.TentacleList.size(), Dungeon2::kTentacleCount));
        for (std::size_t i = 0; i < boss.TentacleList.size(); ++i) {
            const Dungeon2Tentacle& tentacle = boss.TentacleList[i];
            // The relay's Index counts from 1 while the list counts from 0. If the second and
            // third tentacles were swapped in the list, the relays would carry 3 and 2 where 2 and
            // 3 are expected, giving two problems.
            const int index = static_cast<int>(i) + 1;
            if (!tentacle.TentacleAnimator || !tentacle.TentacleCollider) {
                // Both the animator and the collider are dereferenced below, so a tentacle lacking
                // either is skipped after this line.
                problems_.push_back(fmt::format(
                    "{}: TentacleList: tentacle {} has no TentacleAnimator or TentacleCollider", where, index));
                continue;
            }
            CheckSkeletonAnimations(resources_, where, tentacle.TentacleAnimator->GetGameObject(),
                                    {T::TransitionIn, T::Loop, T::Loop2, T::TransitionOut, T::None}, problems_);
            const auto* relay = tentacle.TentacleCollider->GetComponent<RefObstacleTakeDamage>();
            if (!relay)
                problems_.push_back(
                    fmt::format("{}: TentacleList: tentacle {}'s collider {} has no RefObstacleTakeDamage", where,
                                index, tentacle.TentacleCollider->GetGameObject().Path()));
            else if (relay->Index != index)
                problems_.push_back(fmt::format("{}: TentacleList: tentacle {}'s relay {} carries Index {}", where,
                                                index, relay->GetGameObject().Path(), relay->Index));
        }
    }

    engine::Resources& resources_;
    std::vector<std::string>& problems_;
};

}  // namespace

std::vector<std::string> CheckDungeon2(const std::vector<DungeonCheckFile>& files, engine::Resources& resources,
                                       const std::filesystem::path& configFile) {
    std::vector<std::string> problems;
    Dungeon2Checker checker(resources, problems);
    // The catalogue entry is the same for all scenes, so it is checked once after the loops, and
    // only if some scene holds this boss. Content without a Dungeon2 therefore gets no complaint
    // about its sound.
    bool any = false;
    for (const auto& scene : DungeonScenesWithLevels(files, configFile))
        for (const auto& root : *scene.file->roots)
            for (const auto* boss : root->GetComponentsInChildren<Dungeon2>(true)) {
                checker.CheckScene(*scene.file, *boss, scene.levels);
                any = true;
            }
    if (any) checker.CheckLoopSound();
    return problems;
}

}  // namespace kvx

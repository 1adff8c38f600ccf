/*
 * Runs the dungeon frame's rules over the built files and returns the problems in the order found.
 * Run picks rules by the kind of file: scene rules for names with the dungeon prefix, and joint,
 * collider name and skeleton file rules for those scenes and the dungeon prefabs alike. The ball
 * prefab is only noted during that pass. Its own check and the layer check come after it, because
 * the layer check compares the ball's layer with colliders from many files. Lines collect in
 * problems_, which Run moves out, so a checker serves one run.
 */
#include "devtools/checks/DungeonCheck.h"

#include "engine/anim/SkeletonComponent.h"
#include "engine/anim/SkeletonData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Graphic.h"
#include "screens/dungeons/DungeonBall.h"
#include "screens/dungeons/DungeonBottomZone.h"
#include "screens/dungeons/DungeonContacts.h"
#include "screens/dungeons/DungeonControllerView.h"
#include "screens/dungeons/DungeonPanelView.h"
#include "screens/dungeons/DungeonView.h"
#include "screens/dungeons/RefBossTakeDamage.h"
#include "screens/dungeons/RefObstacleTakeDamage.h"
#include "ui/Animators.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <set>
#include <string_view>

namespace kvx {

namespace {

// These are compared with DungeonCheckFile::file as plain text, so they must stay relative to the
// content root and use forward slashes.
constexpr std::string_view kBallFile = "Prefabs/World/Dungeon/DungeonBall.json";
constexpr std::string_view kDungeonPrefabs = "Prefabs/World/Dungeon/";
constexpr std::string_view kDungeonScene = "Dungeon_";

// Every name the ball's buff plays (DungeonBall::BuffAnimations).
constexpr std::string_view kBuffAnimations[] = {
    BallBuffAnimationType::None,           BallBuffAnimationType::TransitionIn,
    BallBuffAnimationType::TransitionIn2,  BallBuffAnimationType::Loop,
    BallBuffAnimationType::Loop2,          BallBuffAnimationType::TransitionOut,
    BallBuffAnimationType::TransitionOut2, BallBuffAnimationType::ColorTransitionIn1,
    BallBuffAnimationType::ColorLoop1,     BallBuffAnimationType::ColorTransitionOut1,
    BallBuffAnimationType::ColorTransitionIn2, BallBuffAnimationType::ColorLoop2,
    BallBuffAnimationType::ColorTransitionOut2, BallBuffAnimationType::ColorTransitionIn3,
    BallBuffAnimationType::ColorLoop3,     BallBuffAnimationType::ColorTransitionOut3,
};

// Visits an object before its children, depth first. It reaches objects whatever components they
// carry, which the layer check needs because a layer belongs to the object and not to a component.
template <class Visit>
void VisitObjects(const engine::GameObject& object, const Visit& visit) {
    visit(object);
    const engine::Transform& t = object.GetTransform();
    for (std::size_t i = 0; i < t.ChildCount(); ++i) VisitObjects(t.GetChild(i).GetGameObject(), visit);
}

// Collects the components of one file across all its roots, in root order. The pointers are
// borrowed from the scene objects and last as long as those do.
template <class T>
std::vector<T*> All(const DungeonCheckFile& f) {
    std::vector<T*> out;
    for (const auto& root : *f.roots)
        for (T* c : root->GetComponentsInChildren<T>(true)) out.push_back(c);
    return out;
}

// Keeps references to the caller's files and resources, so it must not outlive either of them.
class DungeonChecker {
public:
    DungeonChecker(const std::vector<DungeonCheckFile>& files, engine::Resources& resources)
        : files_(files), resources_(resources) {}

    std::vector<std::string> Run() {
        const engine::GameObject* ball = nullptr;
        for (const auto& f : files_) {
            const bool scene = f.scene.starts_with(kDungeonScene);
            const bool prefab = std::string_view(f.file).starts_with(kDungeonPrefabs);
            // The first root of the prefab stands for the ball. When the file is absent or has no
            // roots, `ball` stays null: CheckBall is skipped and CheckLayers leaves out its
            // collision part.
            if (f.file == kBallFile && !f.roots->empty()) ball = f.roots->front().get();
            if (scene) CheckScene(f);
            if (scene || prefab) {
                CheckJoints(f);
                CheckBallNamedColliders(f);
                CheckSkeletonFiles(f);
            }
        }
        if (ball) CheckBall(*ball);
        CheckLayers(ball);
        return std::move(problems_);
    }

private:
    template <class... A>
    void Problem(fmt::format_string<A...> pattern, A&&... args) {
        problems_.push_back(fmt::format(pattern, std::forward<A>(args)...));
    }

    // The skeleton data of `object`'s skeleton that its own file holds, or none.
    std::shared_ptr<const engine::SkeletonData> OwnSkeleton(const engine::GameObject& object) {
        const auto* skeleton = object.GetComponent<engine::SkeletonComponent>();
        if (!skeleton) return nullptr;
        auto text = resources_.ReadFile(skeleton->skeletonDataPath + ".json");
        return text ? engine::SkeletonData::Parse(*text, skeleton->skeletonDataPath) : nullptr;
    }

    // The name, body, collider and trail are judged independently of each other. From DungeonBall
    // on, a missing piece ends the check, because the tests after it read through that pointer.
    void CheckBall(const engine::GameObject& ball) {
        const std::string where = fmt::format("{}: {}", kBallFile, ball.Path());
        if (!IsDungeonBall(ball)) Problem("{}: the ball's name has no \"Ball\" in it (the contact rule)", where);
        if (!ball.GetComponent<engine::Rigidbody2D>()) Problem("{}: the ball has no Rigidbody2D", where);
        if (!ball.GetComponent<engine::Collider2D>()) Problem("{}: the ball has no collider", where);
        bool trail = false;
        // The comparison discards a TrailRenderer on the ball object itself; only one on another
        // object below it counts.
        for (const auto* t : ball.GetComponentsInChildren<engine::TrailRenderer>(true))
            trail = trail || &t->GetGameObject() != &ball;
        if (!trail) Problem("{}: the ball has no TrailRenderer on a child", where);
        const auto* view = ball.GetComponent<DungeonBall>();
        if (!view) {
            Problem("{}: the ball has no DungeonBall", where);
            return;
        }
        if (!view->BallSprite) Problem("{}: DungeonBall's BallSprite is not set", where);
        if (!view->BallBuff) {
            Problem("{}: DungeonBall's BallBuff is not set", where);
            return;
        }
        const auto data = OwnSkeleton(view->BallBuff->GetGameObject());
        if (!data) {
            Problem("{}: the buff {} has no skeleton data", where, view->BallBuff->GetGameObject().Path());
            return;
        }
        for (std::string_view name : kBuffAnimations)
            if (!data->HasAnimation(std::string(name)))
                Problem("{}: the buff's skeleton has no animation \"{}\" (played by DungeonBall.OnPowerUpChanged)",
                        where, name);
    }

    void CheckScene(const DungeonCheckFile& f) {
        const auto views = All<DungeonView>(f);
        if (views.size() != 1)
            Problem("{}: a dungeon scene needs one DungeonView (the boss), not {}", f.file, views.size());
        int drains = 0;
        for (const auto* zone : All<DungeonBottomZone>(f)) {
            const auto* trigger = zone->GetComponent<engine::Collider2D>();
            // Only zones on a trigger are counted. One trigger zone beside a plain one gives a
            // line for the plain zone and none for the total, while a lone plain zone gives both
            // lines, since the count is then 0.
            if (trigger && trigger->IsTrigger())
                ++drains;
            else
                Problem("{}: {} DungeonBottomZone: the drain is no trigger", f.file, zone->GetGameObject().Path());
        }
        if (drains != 1) Problem("{}: a dungeon scene needs one DungeonBottomZone on a trigger, not {}", f.file, drains);
        for (const auto* relay : All<RefBossTakeDamage>(f))
            if (!relay->DungeonView)
                Problem("{}: {} RefBossTakeDamage names no DungeonView", f.file, relay->GetGameObject().Path());
        for (const auto* relay : All<RefObstacleTakeDamage>(f))
            if (!relay->DungeonView)
                Problem("{}: {} RefObstacleTakeDamage names no DungeonView", f.file, relay->GetGameObject().Path());
        // A flag lights only from a sprite whose name says it is empty.
        for (const auto* panel : All<DungeonPanelView>(f))
            for (std::size_t i = 0; i < panel->MilestoneList.size(); ++i) {
                const engine::Image* flag = panel->MilestoneList[i].Get();
                // An unset flag is passed over here. The search is case-sensitive and accepts the
                // word anywhere in the name: "flag_empty" passes, "flag_Empty" is reported. The
                // message counts flags from 1, so index 0 appears as flag 1.
                if (flag && flag->SpriteName().find("empty") == std::string::npos)
                    Problem("{}: {} DungeonPanelView: flag {} ({}) starts on \"{}\", which has no \"empty\" in its "
                            "name: it would never light",
                            f.file, panel->GetGameObject().Path(), i + 1, flag->GetGameObject().Path(),
                            flag->SpriteName());
            }
    }

    void CheckJoints(const DungeonCheckFile& f) {
        // Each joint is paired with its field's name so that one test serves both flippers and the
        // message can still tell them apart.
        for (const auto* controller : All<DungeonControllerView>(f))
            for (const auto& [name, joint] : {std::pair{"LeftFlipper", controller->LeftFlipper.Get()},
                                              std::pair{"RightFlipper", controller->RightFlipper.Get()}}) {
                if (!joint) continue;  // the fields' check names a missing joint
                if (!joint->useMotor || !joint->useLimits)
                    Problem("{}: {} HingeJoint2D ({} of the DungeonControllerView): the motor and the limits must be "
                            "on",
                            f.file, joint->GetGameObject().Path(), name);
            }
    }

    void CheckBallNamedColliders(const DungeonCheckFile& f) {
        if (f.file == kBallFile) return;  // the ball itself (its children are checked with it below)
        // A matching name alone is harmless to this rule: objects without a collider are not
        // looked at, as they cannot produce a contact.
        for (const auto* collider : All<engine::Collider2D>(f))
            if (IsDungeonBall(collider->GetGameObject()))
                Problem("{}: {} has a collider and a name with \"Ball\" in it: the dungeon's contacts would take it "
                        "for the ball",
                        f.file, collider->GetGameObject().Path());
    }

    void CheckSkeletonFiles(const DungeonCheckFile& f) {
        // Only the presence of the file is tested. Whether its text parses is left to the checks
        // that read the data, as CheckBall does for the buff through OwnSkeleton.
        for (const auto* skeleton : All<engine::SkeletonComponent>(f))
            if (!resources_.ReadFile(skeleton->skeletonDataPath + ".json"))
                Problem("{}: {}: skeleton data \"{}\" has no file of its own", f.file,
                        skeleton->GetGameObject().Path(), skeleton->skeletonDataPath);
    }

    void CheckLayers(const engine::GameObject* ball) {
        const std::string file = engine::PhysicsWorld::kSettingsFile;
        auto text = resources_.ReadFile(file);
        if (!text) {
            // Without it every layer meets every other: enough for content without dungeons.
            if (HasDungeons()) Problem("{} is missing: every layer would meet every other", file);
            return;
        }
        // The last argument turns parse exceptions off, so malformed text comes back as a
        // discarded value and is reported instead of ending the whole check with a throw.
        const auto document = nlohmann::json::parse(*text, nullptr, false);
        if (document.is_discarded()) {
            Problem("{} is not valid JSON", file);
            return;
        }
        // The capture has to exist before Parse runs, because the parser's complaints reach this
        // check through the log. Warnings and errors become problems in their own words; Info
        // lines are dropped.
        engine::LogCapture log;
        const engine::PhysicsSettings settings = engine::PhysicsSettings::Parse(document, file);
        for (const auto& line : log.Lines())
            if (line.level != engine::LogLevel::Info) problems_.push_back(line.text);
        // The negative test must come before the cast, which would turn -1 into a huge index. With
        // the names "Default", "" and "Ball", layers 0 and 2 are named, while 1, 3 and -1 are not.
        auto named = [&](int layer) {
            return layer >= 0 && static_cast<std::size_t>(layer) < settings.layerNames.size() &&
                   !settings.layerNames[static_cast<std::size_t>(layer)].empty();
        };
        std::set<std::pair<std::string, int>> reported;  // each layer once per file
        for (const auto& f : files_)
            for (const auto& root : *f.roots)
                VisitObjects(*root, [&](const engine::GameObject& object) {
                    const int layer = object.Layer();
                    // The set is touched only for unnamed layers, and `second` is false on a
                    // repeat. Ten objects on an unnamed layer 9 in one file give one line, with
                    // the path of the first one visited.
                    if (!named(layer) && reported.emplace(f.file, layer).second)
                        Problem("{}: {} is on layer {}, which {} does not name", f.file, object.Path(), layer, file);
                });
        // Layer names are checked for all files even without a ball; the rest needs the ball's
        // layer to compare with.
        if (!ball) return;
        const int ballLayer = ball->Layer();
        auto name = [&](int layer) { return named(layer) ? settings.layerNames[static_cast<std::size_t>(layer)] : "?"; };
        for (const auto& f : files_) {
            // A table is a dungeon prefab whose path ends in "Table.json". Other dungeon prefabs
            // are not held to meeting the ball's layer.
            const bool table = std::string_view(f.file).starts_with(kDungeonPrefabs) && f.file.ends_with("Table.json");
            if (!f.scene.starts_with(kDungeonScene) && !table) continue;
            for (const auto* collider : All<engine::Collider2D>(f)) {
                const int layer = collider->GetGameObject().Layer();
                // There is no set here as there is for unnamed layers: each collider the ball
                // would pass through gets its own line, so that each object can be found by its
                // path.
                if (!settings.LayersCollide(ballLayer, layer))
                    Problem("{}: {}: the ball's layer {} ({}) does not meet its layer {} ({})", f.file,
                            collider->GetGameObject().Path(), ballLayer, name(ballLayer), layer, name(layer));
            }
        }
    }

    // A dungeon prefab counts as much as a scene, so content holding only such prefabs needs the
    // settings file too.
    bool HasDungeons() const {
        for (const auto& f : files_)
            if (f.scene.starts_with(kDungeonScene) || std::string_view(f.file).starts_with(kDungeonPrefabs)) return true;
        return false;
    }

    const std::vector<DungeonCheckFile>& files_;
    engine::Resources& resources_;
    std::vector<std::string> problems_;
};

}  // namespace

std::vector<std::string> CheckDungeons(const std::vector<DungeonCheckFile>& files, engine::Resources& resources) {
    return DungeonChecker(files, resources).Run();
}

}  // namespace kvx

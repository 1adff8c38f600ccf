// The board of map 1 in the running game (bench/MapGame.h), headless, with 1 or 10 balls in flight over
// the board. BM_MapBoardFrame is one whole frame of the game; BM_MapBoardStep the engine's physics step of
// the same world (bodies and colliders synchronised, the bumper fields, the solver, the bodies written
// back), without handing its contacts to the game's views; BM_MapBoardBareStep a step of Box2D alone on a
// copy of that world (the same bodies, shapes, masses and hinges, the layers as Box2D's filter bits, no
// listener, the lost balls put back through Box2D), the floor of a frame's physics (a frame of 1/60 s holds
// 5/6 of a step of 0.02 s on average). Every building kind plays its part when a ball touches it (the blade
// spins and pays its turns, the multiplier switches on, the spawn building sends its collectibles out, the
// jester stops and drops coins, the toggles and reward buildings pay).
//
// BM_SceneryFrame/MAP/BALLS is the frame of the board of map 2, 3, 4 or 5 with its scenery running: map 2's
// ships sailing and firing, map 3's carts, cowboy with his cow and duellists, map 4's flying swing kept
// grown (its field at the grown scale and paying by the second) and viking ship kept in its wide swing,
// by a hit whenever either has gone back to rest, map 5's volcanoes throwing lava balls, the spikes, the
// explorer, the flame and the valkyrie's switch.
#include "Instructions.h"
#include "MapGame.h"
#include "engine/physics/Collider2D.h"
#include "screens/map/scenery/Map4FlyingSwing.h"
#include "screens/map/scenery/Map4VikingShip.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using bench::MapGame;

// A copy of the game's Box2D world that Box2D alone steps.
class BareWorld {
public:
    explicit BareWorld(MapGame& game) : game_(game), world_(game.World().World().GetGravity()) {
        b2World& from = game.World().World();
        const engine::PhysicsSettings& settings = game.World().Settings();
        // The layers in use, each given a filter bit of its own.
        std::set<int> layers;
        for (b2Body* b = from.GetBodyList(); b; b = b->GetNext())
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
                if (auto* c = Collider(f)) layers.insert(c->BuiltLayer());
        std::map<int, std::uint16_t> bit;
        for (int layer : layers) bit[layer] = static_cast<std::uint16_t>(1u << std::min<std::size_t>(bit.size(), 15));
        fitsFilterBits_ = layers.size() <= 16;
        std::map<const b2Body*, b2Body*> copies;
        for (b2Body* b = from.GetBodyList(); b; b = b->GetNext()) {
            b2BodyDef def;
            def.type = b->GetType();
            def.position = b->GetPosition();
            def.angle = b->GetAngle();
            def.linearVelocity = b->GetLinearVelocity();
            def.angularVelocity = b->GetAngularVelocity();
            def.linearDamping = b->GetLinearDamping();
            def.angularDamping = b->GetAngularDamping();
            def.allowSleep = b->IsSleepingAllowed();
            def.awake = b->IsAwake();
            def.fixedRotation = b->IsFixedRotation();
            def.bullet = b->IsBullet();
            def.enabled = b->IsEnabled();
            def.gravityScale = b->GetGravityScale();
            b2Body* copy = world_.CreateBody(&def);
            copies[b] = copy;
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
                b2FixtureDef fd;
                fd.shape = f->GetShape();
                fd.density = f->GetDensity();
                fd.friction = f->GetFriction();
                fd.restitution = f->GetRestitution();
                fd.restitutionThreshold = f->GetRestitutionThreshold();
                fd.isSensor = f->IsSensor();
                if (auto* c = Collider(f)) {
                    const int layer = c->BuiltLayer();
                    fd.filter.categoryBits = bit[layer];
                    fd.filter.maskBits = 0;
                    for (int other : layers)
                        if (settings.LayersCollide(layer, other)) fd.filter.maskBits |= bit[other];
                }
                copy->CreateFixture(&fd);
            }
            b2MassData mass;
            b->GetMassData(&mass);
            if (b->GetType() == b2_dynamicBody) copy->SetMassData(&mass);
        }
        for (b2Joint* j = from.GetJointList(); j; j = j->GetNext()) {
            if (j->GetType() != e_revoluteJoint) continue;
            auto* r = static_cast<b2RevoluteJoint*>(j);
            b2RevoluteJointDef def;
            def.bodyA = copies[r->GetBodyA()];
            def.bodyB = copies[r->GetBodyB()];
            def.collideConnected = r->GetCollideConnected();
            def.localAnchorA = r->GetLocalAnchorA();
            def.localAnchorB = r->GetLocalAnchorB();
            def.referenceAngle = r->GetReferenceAngle();
            def.enableLimit = r->IsLimitEnabled();
            def.lowerAngle = r->GetLowerLimit();
            def.upperAngle = r->GetUpperLimit();
            def.enableMotor = r->IsMotorEnabled();
            def.motorSpeed = r->GetMotorSpeed();
            def.maxMotorTorque = r->GetMaxMotorTorque();
            world_.CreateJoint(&def);
        }
        for (engine::Rigidbody2D* ball : game.Balls())
            if (ball->Body()) balls_.push_back(copies[ball->Body()]);
    }

    // Every layer had a filter bit of its own (Box2D has 16).
    bool FitsFilterBits() const { return fitsFilterBits_; }

    void Step() {
        for (b2Body* ball : balls_)
            if (ball->GetPosition().y < bench::kLostY) {
                const engine::Vec2 at = game_.StartPlace();
                ball->SetTransform({at.x, at.y}, ball->GetAngle());
                ball->SetLinearVelocity({MapGame::kStartVelocity.x, MapGame::kStartVelocity.y});
                ball->SetAwake(true);
            }
        world_.Step(bench::kStep, engine::physics::kVelocityIterations, engine::physics::kPositionIterations);
    }

private:
    static engine::Collider2D* Collider(b2Fixture* f) { return reinterpret_cast<engine::Collider2D*>(f->GetUserData().pointer); }

    MapGame& game_;
    b2World world_;
    std::vector<b2Body*> balls_;
    bool fitsFilterBits_ = true;
};

void BM_MapBoardFrame(benchmark::State& state) {
    MapGame game(static_cast<int>(state.range(0)));
    if (!game.Ready()) {
        state.SkipWithError("the map did not open with its ball at the launcher");
        return;
    }
    {
        bench::CountedLoop counted(state, "BM_MapBoardFrame/" + std::to_string(state.range(0)));
        for (auto _ : state) game.RunFrame();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_MapBoardStep(benchmark::State& state) {
    MapGame game(static_cast<int>(state.range(0)));
    if (!game.Ready()) {
        state.SkipWithError("the map did not open with its ball at the launcher");
        return;
    }
    {
        bench::CountedLoop counted(state, "BM_MapBoardStep/" + std::to_string(state.range(0)));
        for (auto _ : state) game.Step();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_MapBoardBareStep(benchmark::State& state) {
    MapGame game(static_cast<int>(state.range(0)));
    if (!game.Ready()) {
        state.SkipWithError("the map did not open with its ball at the launcher");
        return;
    }
    BareWorld bare(game);
    if (!bare.FitsFilterBits()) {
        state.SkipWithError("the board uses more layers than Box2D has filter bits");
        return;
    }
    {
        bench::CountedLoop counted(state, "BM_MapBoardBareStep/" + std::to_string(state.range(0)));
        for (auto _ : state) bare.Step();
    }
    state.SetItemsProcessed(state.iterations());
}

// The board of a map after the first with its scenery running: arguments map id, balls in flight. Map 4's
// swing is kept grown and its ship kept in its wide swing.
void BM_SceneryFrame(benchmark::State& state) {
    MapGame game(static_cast<int>(state.range(1)), static_cast<int>(state.range(0)));
    if (!game.Ready()) {
        state.SkipWithError("the map did not open with its ball at the launcher");
        return;
    }
    std::vector<kvx::Map4FlyingSwing*> swings;
    std::vector<kvx::Map4VikingShip*> ships;
    for (const auto& view : game.Board()->NodeViewList) {
        if (auto* swing = dynamic_cast<kvx::Map4FlyingSwing*>(view.Get())) swings.push_back(swing);
        if (auto* ship = dynamic_cast<kvx::Map4VikingShip*>(view.Get())) ships.push_back(ship);
    }
    bench::CountedLoop counted(state, "BM_SceneryFrame/" + std::to_string(state.range(0)) + "/" + std::to_string(state.range(1)));
    for (auto _ : state) {
        for (auto* swing : swings)
            if (swing->ActiveRemainTime() <= 0) swing->HandleNormalCollision(game.AnyBall());
        for (auto* ship : ships)
            if (ship->ActiveRemainTime() == 0) ship->HandleNormalCollision(game.AnyBall());
        game.RunFrame();
    }
    state.SetItemsProcessed(state.iterations());
}

// Each ball count runs the frame, the engine's step and Box2D's, so they stand side by side.
[[maybe_unused]] const bool kRegistered = [] {
    for (int balls : {1, 10}) {
        benchmark::RegisterBenchmark("BM_MapBoardFrame", BM_MapBoardFrame)->Arg(balls);
        benchmark::RegisterBenchmark("BM_MapBoardStep", BM_MapBoardStep)->Arg(balls);
        benchmark::RegisterBenchmark("BM_MapBoardBareStep", BM_MapBoardBareStep)->Arg(balls);
    }
    for (int map : {2, 3, 4, 5})
        for (int balls : {1, 10}) benchmark::RegisterBenchmark("BM_SceneryFrame", BM_SceneryFrame)->Args({map, balls});
    return true;
}();

}  // namespace

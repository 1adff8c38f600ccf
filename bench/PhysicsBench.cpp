// The physics sandbox: one fixed step with 1, 10 and 50 balls added to the board, beside the same world
// built and stepped on bare Box2D (the wrapper's overhead is the ratio of the two), and one whole
// headless frame (with and without drawing to the offscreen surface).
#include "engine/physics/Collider2D.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/Platform.h"
#include "engine/render/RenderSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/SceneManager.h"
#include "engine/core/Settings.h"
#include "engine/core/Transform.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

const std::string kContent = std::string(QUORVELL_TESTS_DIR) + "/engine/content";
constexpr float kStep = 0.02f;
constexpr float kBallRadius = 0.2f;

// The added balls' start positions: the same for both worlds.
std::vector<b2Vec2> BallStarts(int balls) {
    std::mt19937 random(3);
    std::uniform_real_distribution<float> x(-2.9f, 2.9f), y(-3.0f, 5.4f);
    std::vector<b2Vec2> out;
    for (int i = 0; i < balls; ++i) {
        float bx = x(random);
        out.push_back({bx, y(random)});
    }
    return out;
}

std::unique_ptr<engine::Platform> Sandbox(int balls) {
    engine::Log::SetConsoleEnabled(false);
    engine::PlatformOptions o;
    o.contentRoot = kContent;
    o.settings = std::make_unique<engine::MemorySettings>();
    auto platform = std::make_unique<engine::Platform>(std::move(o));
    platform->GetScenes().LoadScene("Sandbox");
    platform->RunFrame();
    std::vector<b2Vec2> starts = BallStarts(balls);
    for (int i = 0; i < balls; ++i) {
        auto& ball = engine::GameObject::Create("Ball" + std::to_string(i));
        ball.GetTransform().SetPosition({starts[i].x, starts[i].y, 0});
        ball.AddComponent<engine::Rigidbody2D>().bullet = true;
        ball.AddComponent<engine::CircleCollider2D>().radius = kBallRadius;
    }
    platform->RunFrame();
    return platform;
}

// ---- the same board on bare Box2D -------------------------------------------------------------------

nlohmann::json ReadJson(const std::string& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in);
}

b2Vec2 Vec(const nlohmann::json& j) { return {j[0].get<float>(), j[1].get<float>()}; }

// The sandbox scene built straight from its file as the engine builds it: a bullet body of mass 1 per
// rigid body, then a static body per collider without one, fixtures of density 1 in the order of the
// colliders, and per point effector a constant push from its centre on every dynamic body inside its
// trigger, kept from the contact events. The scene uses no more than is read here (positions without
// rotation or scale; circle, box and edge colliders; the bumpers' force mode). Stepped from the same
// start, both worlds move every ball alike to the last bit.
class BareSandbox final : public b2ContactListener {
public:
    explicit BareSandbox(int balls) {
        nlohmann::json settings = ReadJson(kContent + "/settings/physics2d.json");
        world_ = std::make_unique<b2World>(Vec(settings["gravity"]));
        world_->SetContactListener(this);
        nlohmann::json scene = ReadJson(kContent + "/scenes/Sandbox.json");
        for (const auto& object : scene["objects"]) Collect(object, {0, 0}, -1);
        for (const b2Vec2& at : BallStarts(balls)) {
            bodies_.push_back({at});
            colliders_.push_back({Collider::Circle, static_cast<int>(bodies_.size()) - 1, {0, 0}, {}, nlohmann::json::object(), kBallRadius});
        }
        Build();
    }

    void Step() {
        for (const Effector& e : effectors_)
            for (const auto& [body, count] : e.inside) {
                b2Vec2 d = body->GetWorldCenter() - e.center;
                float distance = std::hypot(d.x, d.y);
                if (distance > 1e-6f) body->ApplyForceToCenter({d.x / distance * e.magnitude, d.y / distance * e.magnitude}, true);
            }
        world_->Step(kStep, engine::physics::kVelocityIterations, engine::physics::kPositionIterations);
    }

    void BeginContact(b2Contact* contact) override { Touch(contact, +1); }
    void EndContact(b2Contact* contact) override { Touch(contact, -1); }

private:
    struct Body {
        b2Vec2 position;
        b2Body* made = nullptr;
    };
    struct Collider {
        enum Kind { Circle, Box, Edge } kind;
        int body;  // index into bodies_, or -1: its own static body at `position`
        b2Vec2 position;
        std::vector<b2Vec2> points;  // box: the size; edge: the chain
        nlohmann::json material;
        float radius = 0;
        bool trigger = false;
        int effector = -1;
    };
    struct Effector {
        b2Vec2 center;
        float magnitude;
        std::vector<std::pair<b2Body*, int>> inside;  // dynamic bodies and their touching fixtures
    };

    void Collect(const nlohmann::json& object, b2Vec2 parent, int body) {
        b2Vec2 at = parent;
        if (auto p = object.find("position"); p != object.end()) at += Vec(*p);
        const nlohmann::json components = object.value("components", nlohmann::json::array());
        int effector = -1;
        for (const auto& c : components) {
            if (c["type"] == "Rigidbody2D") {
                bodies_.push_back({at});
                body = static_cast<int>(bodies_.size()) - 1;
            } else if (c["type"] == "PointEffector2D") {
                effectors_.push_back({at, c.value("forceMagnitude", 0.0f), {}});
                effector = static_cast<int>(effectors_.size()) - 1;
            }
        }
        for (const auto& c : components) {
            std::string type = c["type"];
            Collider made{Collider::Circle, body, at, {}, c.value("material", nlohmann::json::object())};
            made.trigger = c.value("isTrigger", false);
            if (c.value("usedByEffector", false)) made.effector = effector;
            if (type == "CircleCollider2D") {
                made.radius = c.value("radius", 0.5f);
            } else if (type == "BoxCollider2D") {
                made.kind = Collider::Box;
                made.points = {Vec(c["size"])};
            } else if (type == "EdgeCollider2D") {
                made.kind = Collider::Edge;
                for (const auto& p : c["points"]) made.points.push_back(Vec(p));
            } else {
                continue;
            }
            colliders_.push_back(std::move(made));
        }
        for (const auto& child : object.value("children", nlohmann::json::array())) Collect(child, at, body);
    }

    void Build() {
        for (Body& b : bodies_) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position = b.position;
            def.angularDamping = 0.05f;  // the rigid body's default angular drag
            def.bullet = true;
            b.made = world_->CreateBody(&def);
        }
        for (const Collider& c : colliders_) {
            b2Body* body = c.body >= 0 ? bodies_[c.body].made : nullptr;
            if (!body) {
                b2BodyDef def;
                def.position = c.position;
                body = world_->CreateBody(&def);
            }
            b2FixtureDef def;
            def.density = 1;
            def.friction = c.material.value("friction", 0.4f);
            def.restitution = c.material.value("bounciness", 0.0f);
            def.isSensor = c.trigger;
            def.userData.pointer = static_cast<std::uintptr_t>(c.effector + 1);
            if (c.kind == Collider::Circle) {
                b2CircleShape shape;
                shape.m_radius = c.radius;
                def.shape = &shape;
                body->CreateFixture(&def);
            } else if (c.kind == Collider::Box) {
                float hx = c.points[0].x * 0.5f, hy = c.points[0].y * 0.5f;
                b2Vec2 corners[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
                b2PolygonShape shape;
                shape.Set(corners, 4);
                def.shape = &shape;
                body->CreateFixture(&def);
            } else {
                for (std::size_t i = 1; i < c.points.size(); ++i) {
                    b2EdgeShape shape;
                    shape.SetTwoSided(c.points[i - 1], c.points[i]);
                    def.shape = &shape;
                    body->CreateFixture(&def);
                }
            }
        }
        for (Body& b : bodies_) {  // mass 1 with the inertia of the shapes
            b2MassData data;
            b.made->GetMassData(&data);
            data.I *= 1 / data.mass;
            data.mass = 1;
            b.made->SetMassData(&data);
        }
    }

    void Touch(b2Contact* contact, int delta) {
        b2Fixture* fixtures[2] = {contact->GetFixtureA(), contact->GetFixtureB()};
        for (int i = 0; i < 2; ++i) {
            auto effector = static_cast<int>(fixtures[i]->GetUserData().pointer) - 1;
            b2Body* other = fixtures[1 - i]->GetBody();
            if (effector < 0 || other->GetType() != b2_dynamicBody) continue;
            auto& inside = effectors_[static_cast<std::size_t>(effector)].inside;
            auto it = std::find_if(inside.begin(), inside.end(), [other](const auto& e) { return e.first == other; });
            if (it == inside.end()) it = inside.insert(inside.end(), {other, 0});
            if ((it->second += delta) <= 0) inside.erase(it);
        }
    }

    std::unique_ptr<b2World> world_;
    std::vector<Body> bodies_;
    std::vector<Collider> colliders_;
    std::vector<Effector> effectors_;
};

// ---- benchmarks ---------------------------------------------------------------------------------------

void BM_PhysicsStep(benchmark::State& state) {
    auto platform = Sandbox(static_cast<int>(state.range(0)));
    auto& world = engine::PhysicsWorld::Of(*platform);
    for (auto _ : state) {
        world.Step(kStep);
        world.DispatchContacts();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_BareBox2DStep(benchmark::State& state) {
    BareSandbox world(static_cast<int>(state.range(0)));
    for (auto _ : state) world.Step();
    state.SetItemsProcessed(state.iterations());
}

// Each ball count runs the engine's step and then the bare one, so the two stand side by side.
[[maybe_unused]] const bool kRegistered = [] {
    for (int balls : {1, 10, 50}) {
        benchmark::RegisterBenchmark("BM_PhysicsStep", BM_PhysicsStep)->Arg(balls);
        benchmark::RegisterBenchmark("BM_BareBox2DStep", BM_BareBox2DStep)->Arg(balls);
    }
    return true;
}();

void BM_SandboxFrame(benchmark::State& state) {
    auto platform = Sandbox(10);
    auto& render = engine::RenderSystem::Of(*platform);
    if (state.range(0)) render.SetBackend(engine::MakeSdlOffscreen(*platform, 640, 1136));
    for (auto _ : state) {
        platform->RunFrame();
        if (state.range(0)) render.Draw();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SandboxFrame)->Arg(0)->Arg(1);  // 0: headless, 1: drawn offscreen

}  // namespace

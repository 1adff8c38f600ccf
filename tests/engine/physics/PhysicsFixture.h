#pragma once
// The shared fixture of the 2D physics tests: a headless harness with a physics world under gravity, objects,
// balls and boxes made in one call, fixed steps with their contact dispatch, and a log of contact callbacks.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/Harness.h"

#include <box2d/b2_world.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace physicstest {

using namespace engine;

// Writes every contact callback it gets as "<object> <kind> <other>".
class ContactLog : public Behaviour {
public:
    std::vector<std::string>* lines = nullptr;
    bool worldLocked = false;
    void OnCollisionEnter2D(GameObject& other) override { Add("hit", other); }
    void OnTriggerEnter2D(GameObject& other) override { Add("enter", other); }
    void OnTriggerExit2D(GameObject& other) override { Add("exit", other); }

private:
    void Add(const char* kind, GameObject& other) {
        if (PhysicsWorld::Of(GetPlatform()).World().IsLocked()) worldLocked = true;
        lines->push_back(GetGameObject().Name() + " " + kind + " " + other.Name());
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    Harness h;
    PhysicsWorld& world = PhysicsWorld::Of(h.GetPlatform());
    std::vector<std::string> lines;

    void SetUp() override { world.SetGravity({0, -12}); }

    GameObject& Object(const std::string& name, Vec2 at) {
        auto& o = GameObject::Create(name);
        o.GetTransform().SetPosition({at.x, at.y, 0});
        return o;
    }
    ContactLog& Listen(GameObject& o) {
        auto& l = o.AddComponent<ContactLog>();
        l.lines = &lines;
        return l;
    }
    GameObject& Ball(const std::string& name, Vec2 at, float radius = 0.2f) {
        auto& o = Object(name, at);
        o.AddComponent<Rigidbody2D>().bullet = true;
        o.AddComponent<CircleCollider2D>().radius = radius;
        return o;
    }
    GameObject& Box(const std::string& name, Vec2 at, Vec2 size, bool trigger) {
        auto& o = Object(name, at);
        auto& box = o.AddComponent<BoxCollider2D>();
        box.size = size;
        box.isTrigger = trigger;
        return o;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) {
            world.Step(0.02f);
            world.DispatchContacts();
        }
    }
};

}  // namespace physicstest

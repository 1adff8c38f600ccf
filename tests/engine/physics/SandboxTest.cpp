// The physics sandbox board: balls dropped from seeded positions all come to rest in a pocket, and the
// same seed gives the same event log.
#include "engine/render/Camera.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/core/Transform.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace engine;

// Writes the trigger events of a pocket or bumper with the physics step.
class BoardLog : public Behaviour {
public:
    // Belongs to the caller and has to be set straight after AddComponent, because Add
    // dereferences it without a check on the first trigger event.
    std::vector<std::string>* lines = nullptr;
    // Keyed by object name, so the count is right only while the names differ; DropBalls numbers
    // its balls for that.
    std::set<std::string> inside;
    void OnTriggerEnter2D(GameObject& other) override { Add("enter", other), inside.insert(other.Name()); }
    void OnTriggerExit2D(GameObject& other) override { Add("exit", other), inside.erase(other.Name()); }

private:
    void Add(const char* kind, GameObject& other) {
        // A line reads like "120 Pocket3 enter Ball7". The leading step count makes two logs equal
        // only if each event falls on the same physics step, not merely in the same order.
        lines->push_back(std::to_string(PhysicsWorld::Of(GetPlatform()).StepCount()) + " " + GetGameObject().Name() +
                         " " + kind + " " + other.Name());
    }
};

struct DropRun {
    std::vector<std::string> lines;
    std::size_t inPockets = 0;
    std::uint64_t quads = 0;
};

DropRun DropBalls(std::uint64_t seed, int balls) {
    Harness h(HarnessOptions{std::filesystem::path(QUORVELL_TESTS_DIR) / "engine/content"});
    h.LoadSceneAdditive("Sandbox");
    DropRun run;
    h.Find("Sandbox/Balls")->SetActive(false);
    std::vector<BoardLog*> pockets;
    for (int i = 1; i <= 5; ++i) {
        auto& log = h.Find("Sandbox/Pockets/Pocket" + std::to_string(i))->AddComponent<BoardLog>();
        log.lines = &run.lines;
        pockets.push_back(&log);
    }
    for (int i = 1; i <= 3; ++i) h.Find("Sandbox/Bumpers/Bumper" + std::to_string(i))->AddComponent<BoardLog>().lines = &run.lines;
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<float> x(-2.9f, 2.9f), y(4.2f, 5.4f);
    for (int i = 0; i < balls; ++i) {
        auto& ball = GameObject::Create("Ball" + std::to_string(i));
        // Braces evaluate their elements from left to right, so x is drawn before y for each ball
        // and the seed fixes every position.
        ball.GetTransform().SetPosition({x(random), y(random), 0});
        ball.AddComponent<Rigidbody2D>().bullet = true;
        auto& c = ball.AddComponent<CircleCollider2D>();
        c.radius = 0.2f;
        c.material = {0.2f, 0.3f};
        // The world runs between drops, so the balls enter one by one: 20 balls take 5 seconds,
        // before the 8 seconds of settling below.
        h.RunSeconds(0.25);
    }
    h.RunSeconds(8);
    // Counts the balls still inside at the end; one that entered and left again has been erased.
    for (BoardLog* p : pockets) run.inPockets += p->inside.size();
    auto& render = RenderSystem::Of(h.GetPlatform());
    render.SetBackend(MakeSdlOffscreen(h.GetPlatform(), 640, 1136));
    render.Draw();
    run.quads = render.QuadsDrawn();
    return run;
}

TEST(Sandbox, TwentyBallsAllEndInAPocketAndTheSameSeedGivesTheSameLog) {
    DropRun first = DropBalls(7, 20);
    EXPECT_EQ(first.inPockets, 20u);
    EXPECT_GE(first.quads, 3u + 5u);  // bumpers and pockets drawn; the balls have no renderer here
    DropRun second = DropBalls(7, 20);
    EXPECT_EQ(first.lines, second.lines);
    // Two empty logs would also compare equal, so the check above means something only together
    // with this one.
    EXPECT_FALSE(first.lines.empty());
}

}  // namespace

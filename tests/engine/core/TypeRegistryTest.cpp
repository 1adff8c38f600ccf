#include "engine/core/BoundCall.h"
#include "engine/core/Behaviour.h"
#include "engine/scene/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "support/Harness.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace enginetest {

enum class Mode { Normal = 0, Steal = 1, Report = 2 };

struct Spot {
    engine::Ref<engine::GameObject> target;
    float weight = 0;
    std::vector<int> levels;
    QV_RECORD(Spot)
};
QV_DEFINE_RECORD(Spot) {
    QV_FIELD(target);
    QV_FIELD(weight);
    QV_FIELD(levels);
}

class Board : public engine::Behaviour {
    QV_COMPONENT(Board)
public:
    bool flag = false;
    int count = 0;
    std::int64_t coins = 0;
    std::string label;
    Mode mode = Mode::Normal;
    engine::Vec2 size;
    engine::Vec3 offset;
    engine::Color tint;
    engine::Ref<engine::GameObject> ball;
    engine::Ref<Board> other;
    std::vector<Spot> spots;
    std::vector<engine::BoundCall> onClick;

    std::vector<std::string> calls;
    void OnLaunchButtonDown() { calls.push_back("down"); }
    void OnInputFieldUpdated(std::string text) { calls.push_back("text " + text); }
};
QV_DEFINE_COMPONENT(Board) {
    QV_FIELD(flag);
    QV_FIELD(count);
    QV_FIELD(coins);
    QV_FIELD(label);
    QV_FIELD(mode);
    QV_FIELD(size);
    QV_FIELD(offset);
    QV_FIELD(tint);
    QV_FIELD(ball);
    QV_FIELD(other);
    QV_FIELD(spots);
    QV_FIELD(onClick);
    QV_METHOD(OnLaunchButtonDown);
    QV_METHOD(OnInputFieldUpdated);
}

class BigBoard : public Board {
    QV_COMPONENT(BigBoard)
public:
    float extra = 0;
};
QV_DEFINE_COMPONENT(BigBoard) {
    QV_BASE(Board);
    QV_FIELD(extra);
}

}  // namespace enginetest

namespace {

using enginetest::BigBoard;
using enginetest::Board;

const char* kScene = R"({
  "objects": [
    { "name": "WorldRoot", "children": [
        { "name": "Ball" },
        { "name": "Main", "components": [ {
            "type": "Board", "flag": true, "count": 7, "coins": 5000000000, "label": "hello", "mode": 2,
            "size": [640, 1136], "offset": [1, 2, -1], "tint": [1, 0.5, 0.25],
            "ball": "WorldRoot/Ball", "other": "WorldRoot/Second",
            "spots": [ { "target": "WorldRoot/Ball", "weight": 0.5, "levels": [1, 2, 3] } ],
            "onClick": [ { "target": "WorldRoot/Second", "component": "BigBoard", "method": "OnInputFieldUpdated" } ],
            "unknown": 1, "count2": "x" } ] },
        { "name": "Second", "components": [ { "type": "BigBoard", "extra": 2.5, "count": 3, "label": 12 } ] }
    ] } ] })";

struct Fixture {
    engine::TempDir content;
    std::unique_ptr<engine::Harness> h;
    Fixture() {
        content.Write("scenes/scenes.json", R"({"Test": "scenes/Test.json"})");
        content.Write("scenes/Test.json", kScene);
        h = std::make_unique<engine::Harness>(content.Path());
        h->GetPlatform().GetTypes().Register<Board>();
        h->GetPlatform().GetTypes().Register<BigBoard>();
        h->LoadSceneAdditive("Test");
    }
};

TEST(TypeRegistry, ContentSetsEveryKindOfField) {
    Fixture f;
    auto* board = f.h->Get<Board>("WorldRoot/Main");
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->flag);
    EXPECT_EQ(board->count, 7);
    EXPECT_EQ(board->coins, 5000000000);
    EXPECT_EQ(board->label, "hello");
    EXPECT_EQ(board->mode, enginetest::Mode::Report);
    EXPECT_EQ(board->size, (engine::Vec2{640, 1136}));
    EXPECT_EQ(board->offset, (engine::Vec3{1, 2, -1}));
    EXPECT_EQ(board->tint, (engine::Color{1, 0.5f, 0.25f, 1}));
    EXPECT_EQ(board->ball.Get(), f.h->Find("WorldRoot/Ball"));
    EXPECT_EQ(board->other.Get(), f.h->Get<BigBoard>("WorldRoot/Second"));
    ASSERT_EQ(board->spots.size(), 1u);
    EXPECT_EQ(board->spots[0].target.Get(), f.h->Find("WorldRoot/Ball"));
    EXPECT_FLOAT_EQ(board->spots[0].weight, 0.5f);
    EXPECT_EQ(board->spots[0].levels, (std::vector<int>{1, 2, 3}));

    auto* second = f.h->Get<BigBoard>("WorldRoot/Second");
    EXPECT_FLOAT_EQ(second->extra, 2.5f);
    EXPECT_EQ(second->count, 3) << "fields of the base are set too";

    EXPECT_TRUE(f.h->LogContains("Board: unknown field \"unknown\""));
    EXPECT_TRUE(f.h->LogContains("field \"label\" cannot take the value 12"));
}

TEST(TypeRegistry, BoundMethodsAreCalledByName) {
    Fixture f;
    auto* board = f.h->Get<Board>("WorldRoot/Main");
    auto* second = f.h->Get<BigBoard>("WorldRoot/Second");
    auto& types = f.h->GetPlatform().GetTypes();

    EXPECT_TRUE(types.Invoke(*board, "OnLaunchButtonDown"));
    EXPECT_TRUE(board->onClick.at(0).Invoke(std::string("abc")));
    EXPECT_TRUE(board->onClick.at(0).Invoke());
    EXPECT_FALSE(types.Invoke(*board, "NoSuchMethod"));
    EXPECT_EQ(board->calls, (std::vector<std::string>{"down"}));
    EXPECT_EQ(second->calls, (std::vector<std::string>{"text abc", "text "})) << "inherited method, then the default";
    EXPECT_TRUE(f.h->LogContains("no bound method \"NoSuchMethod\""));

    engine::GameObject::Destroy(f.h->Find("WorldRoot/Second"));
    f.h->RunFrames(1);
    EXPECT_FALSE(board->onClick.at(0).Invoke());
}

TEST(TypeRegistry, FieldsReadBackAsContent) {
    Fixture f;
    const engine::TypeInfo* info = f.h->GetPlatform().GetTypes().Find("Board");
    ASSERT_NE(info, nullptr);
    auto* board = f.h->Get<Board>("WorldRoot/Main");
    auto fields = info->record.Write(info->self(*board));
    EXPECT_EQ(fields["ball"], "WorldRoot/Ball");
    EXPECT_EQ(fields["other"], "WorldRoot/Second");
    EXPECT_EQ(fields["spots"][0]["levels"], nlohmann::json::parse("[1,2,3]"));
    EXPECT_EQ(fields["mode"], 2);
}

TEST(Instantiate, RemapsInnerReferencesAndKeepsOuterOnes) {
    Fixture f;
    engine::Harness& h = *f.h;
    auto* outside = h.Find("WorldRoot/Ball");
    auto& tmpl = engine::GameObject::Create("Template");
    auto& inner = engine::GameObject::Create("Inner", &tmpl.GetTransform());
    auto& board = tmpl.AddComponent<Board>();
    auto& innerBoard = inner.AddComponent<Board>();
    board.ball = &inner;
    board.other = &innerBoard;
    board.spots = {{outside, 1, {4}}, {&inner, 2, {}}};
    board.label = "copied";
    innerBoard.ball = outside;
    innerBoard.SetEnabled(false);

    auto* parent = h.Find("WorldRoot");
    auto& clone = engine::GameObject::Instantiate(tmpl, &parent->GetTransform());
    auto* cloneBoard = clone.GetComponent<Board>();
    auto* cloneInner = clone.FindChild("Inner");
    ASSERT_NE(cloneBoard, nullptr);
    ASSERT_NE(cloneInner, nullptr);
    EXPECT_EQ(clone.Name(), "Template");
    EXPECT_EQ(cloneBoard->label, "copied");
    EXPECT_EQ(cloneBoard->ball.Get(), cloneInner);
    EXPECT_EQ(cloneBoard->other.Get(), cloneInner->GetComponent<Board>());
    EXPECT_EQ(cloneBoard->spots[0].target.Get(), outside);
    EXPECT_EQ(cloneBoard->spots[1].target.Get(), cloneInner);
    EXPECT_EQ(cloneInner->GetComponent<Board>()->ball.Get(), outside);
    EXPECT_FALSE(cloneInner->GetComponent<Board>()->Enabled());
    EXPECT_EQ(clone.GetScene(), parent->GetScene());
}

}  // namespace

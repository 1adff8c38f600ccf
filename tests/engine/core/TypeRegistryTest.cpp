// The type registry: content sets every kind of field and calls bound methods by name, and a clone remaps
// the references inside it (fields read back as content: TypeRegistryWriteTest.cpp).
#include "ReflectedBoard.h"
#include "engine/scene/SceneManager.h"
#include "engine/core/TypeRegistry.h"

#include <gtest/gtest.h>

namespace {

using enginetest::BigBoard;
using enginetest::Board;
using enginetest::BoardScene;

// Reads back what the scene's JSON set on Main and Second, one check for each kind of field, then
// looks in the log for the entries that could not be used.
TEST(TypeRegistry, ContentSetsEveryKindOfField) {
    BoardScene f;
    auto* board = f.h->Get<Board>("WorldRoot/Main");
    // Stops the test if the component is missing, as the lines below go through the pointer.
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->flag);
    EXPECT_EQ(board->count, 7);
    // 5000000000 does not fit 32 bits, so this fails if the number passes through an int on the
    // way.
    EXPECT_EQ(board->coins, 5000000000);
    EXPECT_EQ(board->label, "hello");
    EXPECT_EQ(board->mode, enginetest::Mode::Report);
    EXPECT_EQ(board->size, (engine::Vec2{640, 1136}));
    EXPECT_EQ(board->offset, (engine::Vec3{1, 2, -1}));
    // The content gives three numbers only; the alpha is then 1, fully opaque.
    EXPECT_EQ(board->tint, (engine::Color{1, 0.5f, 0.25f, 1}));
    EXPECT_EQ(board->ball.Get(), f.h->Find("WorldRoot/Ball"));
    // The field refers to a Board and the object holds a BigBoard: a derived component is
    // accepted.
    EXPECT_EQ(board->other.Get(), f.h->Get<BigBoard>("WorldRoot/Second"));
    ASSERT_EQ(board->spots.size(), 1u);
    EXPECT_EQ(board->spots[0].target.Get(), f.h->Find("WorldRoot/Ball"));
    EXPECT_FLOAT_EQ(board->spots[0].weight, 0.5f);
    EXPECT_EQ(board->spots[0].levels, (std::vector<int>{1, 2, 3}));

    auto* second = f.h->Get<BigBoard>("WorldRoot/Second");
    EXPECT_FLOAT_EQ(second->extra, 2.5f);
    EXPECT_EQ(second->count, 3) << "fields of the base are set too";

    EXPECT_TRUE(f.h->LogContains("Board: unknown field \"unknown\""));
    // The value of the wrong type is reported and the load goes on, since the other fields of the
    // same component were still set.
    EXPECT_TRUE(f.h->LogContains("field \"label\" cannot take the value 12"));
}

TEST(TypeRegistry, BoundMethodsAreCalledByName) {
    BoardScene f;
    auto* board = f.h->Get<Board>("WorldRoot/Main");
    auto* second = f.h->Get<BigBoard>("WorldRoot/Second");
    auto& types = f.h->GetPlatform().GetTypes();

    EXPECT_TRUE(types.Invoke(*board, "OnLaunchButtonDown"));
    // The entry is stored on Main but names Second as its target, so the call is recorded in
    // second->calls, not in board's.
    EXPECT_TRUE(board->onClick.at(0).Invoke(std::string("abc")));
    // Without an argument the string parameter gets an empty text, which is recorded as "text ".
    EXPECT_TRUE(board->onClick.at(0).Invoke());
    // An unknown name gives false and a log message, and nothing is added to the calls.
    EXPECT_FALSE(types.Invoke(*board, "NoSuchMethod"));
    EXPECT_EQ(board->calls, (std::vector<std::string>{"down"}));
    EXPECT_EQ(second->calls, (std::vector<std::string>{"text abc", "text "})) << "inherited method, then the default";
    EXPECT_TRUE(f.h->LogContains("no bound method \"NoSuchMethod\""));

    engine::GameObject::Destroy(f.h->Find("WorldRoot/Second"));
    f.h->RunFrames(1);
    // The bound call outlives its target: once Second is destroyed it must return false and not
    // reach the dead component.
    EXPECT_FALSE(board->onClick.at(0).Invoke());
}

// The template mixes references to its own child with references to an object outside it, both in
// plain fields and within records in a list. In the clone the first kind must point to the clone's
// own child, and the second must stay as it was.
TEST(Instantiate, RemapsInnerReferencesAndKeepsOuterOnes) {
    BoardScene f;
    engine::Harness& h = *f.h;
    auto* outside = h.Find("WorldRoot/Ball");
    auto& tmpl = engine::GameObject::Create("Template");
    auto& inner = engine::GameObject::Create("Inner", &tmpl.GetTransform());
    auto& board = tmpl.AddComponent<Board>();
    auto& innerBoard = inner.AddComponent<Board>();
    board.ball = &inner;
    board.other = &innerBoard;
    // One outer and one inner target in the same list show that each reference is decided on its
    // own.
    board.spots = {{outside, 1, {4}}, {&inner, 2, {}}};
    board.label = "copied";
    innerBoard.ball = outside;
    // Switched off here so that the clone can show that the enabled state is copied too.
    innerBoard.SetEnabled(false);

    auto* parent = h.Find("WorldRoot");
    auto& clone = engine::GameObject::Instantiate(tmpl, &parent->GetTransform());
    auto* cloneBoard = clone.GetComponent<Board>();
    auto* cloneInner = clone.FindChild("Inner");
    // Both pointers are followed below, so a missing one ends the test here.
    ASSERT_NE(cloneBoard, nullptr);
    ASSERT_NE(cloneInner, nullptr);
    EXPECT_EQ(clone.Name(), "Template");
    EXPECT_EQ(cloneBoard->label, "copied");
    EXPECT_EQ(cloneBoard->ball.Get(), cloneInner);
    // A reference to a component is moved to the matching component on the cloned child, not to
    // the one in the template.
    EXPECT_EQ(cloneBoard->other.Get(), cloneInner->GetComponent<Board>());
    EXPECT_EQ(cloneBoard->spots[0].target.Get(), outside);
    EXPECT_EQ(cloneBoard->spots[1].target.Get(), cloneInner);
    EXPECT_EQ(cloneInner->GetComponent<Board>()->ball.Get(), outside);
    EXPECT_FALSE(cloneInner->GetComponent<Board>()->Enabled());
    // The clone takes its scene from the parent it was placed under.
    EXPECT_EQ(clone.GetScene(), parent->GetScene());
}

}  // namespace

#pragma once
// The reflected types of the type registry's tests: a component with a field of every kind and two bound
// methods, a derived one, and a record; BoardScene loads a scene that sets them all (ReflectedBoard.cpp).

#include "engine/core/Behaviour.h"
#include "engine/core/BoundCall.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "support/Harness.h"
#include "support/TempDir.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace enginetest {

enum class Mode { Normal = 0, Steal = 1, Report = 2 };

struct Spot {
    engine::Ref<engine::GameObject> target;
    float weight = 0;
    std::vector<int> levels;
    QV_RECORD(Spot)
};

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

class BigBoard : public Board {
    QV_COMPONENT(BigBoard)
public:
    float extra = 0;
};

// A harness with both components registered and the scene "Test" loaded: WorldRoot with Ball, Main (a
// Board set from every kind of field, with one unknown field and one bad value) and Second (a BigBoard).
struct BoardScene {
    BoardScene();

    engine::TempDir content;
    std::unique_ptr<engine::Harness> h;
};

}  // namespace enginetest

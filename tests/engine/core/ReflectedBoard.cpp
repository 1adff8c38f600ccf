/*
 * Tells the type registry which fields and methods of the test types content may use by name, and
 * builds the scene that uses them. BoardScene writes the scene list and the scene into a temporary
 * folder, starts a harness on it, registers the components and then loads the scene.
 */
#include "ReflectedBoard.h"

#include "engine/core/TypeRegistry.h"

namespace enginetest {

QV_DEFINE_RECORD(Spot) {
    QV_FIELD(target);
    QV_FIELD(weight);
    QV_FIELD(levels);
}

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

QV_DEFINE_COMPONENT(BigBoard) {
    // Makes the fields and methods of Board available on BigBoard too, such as the "count" of
    // Second in the scene.
    QV_BASE(Board);
    QV_FIELD(extra);
}

namespace {

// Main refers to Second, which stands later in the text, so paths must resolve whatever the order.
// The number given for Second's "label" is there to be refused.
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

}  // namespace

BoardScene::BoardScene() {
    content.Write("scenes/scenes.json", R"({"Test": "scenes/Test.json"})");
    content.Write("scenes/Test.json", kScene);
    h = std::make_unique<engine::Harness>(content.Path());
    // Registration has to come before the load, which looks components up by their type name.
    h->GetPlatform().GetTypes().Register<Board>();
    h->GetPlatform().GetTypes().Register<BigBoard>();
    h->LoadSceneAdditive("Test");
}

}  // namespace enginetest

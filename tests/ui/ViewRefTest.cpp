// The weak handle the view manager keeps a screen's view in: the screens read the view, ui/ its interface,
// and both read as empty once the view has been destroyed.
#include "engine/core/GameObject.h"
#include "support/Harness.h"
#include "ui/ViewRef.h"
#include "ui/base/BaseView.h"

#include <gtest/gtest.h>

namespace {

struct IGreeter {
    virtual ~IGreeter() = default;
    virtual int Greet() = 0;
};

// A view whose interface is not its first base, so the handle's interface pointer differs from the view's.
struct GreeterView : kvx::BaseView, IGreeter {
    int Greet() override { return 7; }
};

TEST(ViewRef, GivesTheViewAndItsInterfaceUntilTheViewIsDestroyed) {
    engine::Harness h;
    auto& view = engine::GameObject::Create("Greeter").AddComponent<GreeterView>();
    kvx::ViewRef<GreeterView, IGreeter> ref;
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.Interface(), nullptr);
    ref = &view;
    engine::Ref<GreeterView> plain = ref;
    EXPECT_EQ(ref.Get(), &view);
    ASSERT_NE(ref.Interface(), nullptr);
    EXPECT_EQ(ref.Interface(), static_cast<IGreeter*>(&view));
    EXPECT_EQ(ref.Interface()->Greet(), 7);

    engine::GameObject::Destroy(&view.GetGameObject());
    h.RunFrames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(plain);
    EXPECT_EQ(ref.Interface(), nullptr);
    ref = nullptr;
    EXPECT_EQ(ref.Interface(), nullptr);
}

// A stand-in that is not a GreeterView, as the tests of ui/ put a screen.
struct StandInView : kvx::BaseView, IGreeter {
    int Greet() override { return 8; }
};

TEST(ViewRef, AStandInIsSeenOnlyThroughTheInterfaceUntilItIsDestroyed) {
    engine::Harness h;
    auto& standIn = engine::GameObject::Create("StandIn").AddComponent<StandInView>();
    auto ref = kvx::ViewRef<GreeterView, IGreeter>::StandIn(standIn);
    EXPECT_FALSE(ref) << "no GreeterView";
    ASSERT_NE(ref.Interface(), nullptr);
    EXPECT_EQ(ref.Interface()->Greet(), 8);
    engine::GameObject::Destroy(&standIn.GetGameObject());
    h.RunFrames(1);
    EXPECT_EQ(ref.Interface(), nullptr);
}

}  // namespace

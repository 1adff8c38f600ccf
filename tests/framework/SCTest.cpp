/*
 * Exercises a static service container that stores one shared pointer per registration type. A
 * service is registered under a type, then fetched by Resolve, which throws when it is absent, by
 * TryResolve, which reports absence, or through a LazyService field that looks it up on demand.
 * Components owned elsewhere are registered through ShareComponent, and once destroyed they count
 * as absent. The registrations are shared static state, so the fixture resets them around each
 * test.
 */
#include "framework/SC.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace {

using tavro::SC;

struct IUnitOfWork {
    virtual ~IUnitOfWork() = default;
};
struct UnitOfWork : IUnitOfWork {};
struct UserService {
    // Tells two instances of the same service apart in the replacement tests.
    int generation = 0;
};

class SCTest : public ::testing::Test {
protected:
    void SetUp() override { SC::ResetForTests(); }
    void TearDown() override { SC::ResetForTests(); }
};

TEST_F(SCTest, KeysByTheRegistrationTypeOnly) {
    auto unit = std::make_shared<UnitOfWork>();
    // The pointer is converted to the interface here, and the interface alone becomes the key; the
    // concrete type stays unknown to the container.
    SC::RegisterSingleton<IUnitOfWork>(unit);
    EXPECT_EQ(SC::Resolve<IUnitOfWork>().get(), unit.get());
    try {
        SC::Resolve<UnitOfWork>();
        ADD_FAILURE() << "resolved an unregistered type";
    } catch (const tavro::KeyNotFoundException& e) {
        EXPECT_NE(std::string(e.what()).find("UnitOfWork"), std::string::npos) << e.what();
    }
    // Starts out non-null so that the check below proves the failed lookup cleared it.
    std::shared_ptr<UnitOfWork> concrete = std::make_shared<UnitOfWork>();
    EXPECT_FALSE(SC::TryResolve(concrete));
    EXPECT_EQ(concrete, nullptr);
}

TEST_F(SCTest, TryResolveTellsAbsentFromStoredNull) {
    std::shared_ptr<UserService> result = std::make_shared<UserService>();
    EXPECT_FALSE(SC::TryResolve(result));
    EXPECT_EQ(result, nullptr);

    SC::RegisterSingleton<UserService>(nullptr);
    result = std::make_shared<UserService>();
    // A stored null counts as found, so callers must check the pointer as well as the return
    // value.
    EXPECT_TRUE(SC::TryResolve(result));
    EXPECT_EQ(result, nullptr);
    EXPECT_EQ(SC::Resolve<UserService>(), nullptr);
}

TEST_F(SCTest, ASecondRegistrationReplacesTheFirstForLaterCallersOnly) {
    auto first = std::make_shared<UserService>(UserService{1});
    SC::RegisterSingleton(first);
    auto heldByEarlierCaller = SC::Resolve<UserService>();
    SC::RegisterSingleton(std::make_shared<UserService>(UserService{2}));
    EXPECT_EQ(SC::Resolve<UserService>()->generation, 2);
    // Replacing a registration does not touch pointers already handed out; the earlier caller
    // keeps its instance alive and in use.
    EXPECT_EQ(heldByEarlierCaller->generation, 1);
}

TEST_F(SCTest, LazyServiceAsksAgainUntilRegisteredThenKeepsIt) {
    tavro::LazyService<UserService> service;
    // A miss is not remembered, otherwise the registration that follows would go unnoticed.
    EXPECT_EQ(service.Get(), nullptr);
    SC::RegisterSingleton(std::make_shared<UserService>(UserService{1}));
    ASSERT_NE(service.Get(), nullptr);
    SC::RegisterSingleton(std::make_shared<UserService>(UserService{2}));
    // After a successful lookup the field keeps its service, so the second registration does not
    // reach it.
    EXPECT_EQ(service->generation, 1);
}

// A component-like object: owned by its scene, destroyed without the container's say.
struct IViews {
    virtual ~IViews() = default;
    virtual int Id() const = 0;
};
struct Views : engine::Object, IViews {
    int Id() const override { return 7; }
};

TEST_F(SCTest, ADestroyedComponentReadsAsAbsentEverywhere) {
    auto views = std::make_unique<Views>();
    SC::RegisterSingleton<Views>(tavro::ShareComponent(*views));
    // Registers the same object a second time under its interface, as each key is looked up
    // separately.
    SC::RegisterSingleton<IViews>(tavro::ShareComponent<IViews>(*views));
    tavro::LazyService<IViews> lazy;
    ASSERT_NE(lazy.Get(), nullptr);
    std::shared_ptr<IViews> kept = lazy.Get();
    EXPECT_TRUE(tavro::IsAlive(kept));
    EXPECT_EQ(kept->Id(), 7);

    // The unique_ptr is the real owner, so this destroys the component even though shared pointers
    // to it remain. From here on, kept must be tested with IsAlive and not dereferenced.
    views.reset();
    EXPECT_FALSE(tavro::IsAlive(kept));
    std::shared_ptr<Views> found;
    EXPECT_FALSE(SC::TryResolve(found));
    EXPECT_THROW(SC::Resolve<IViews>(), tavro::KeyNotFoundException);
    EXPECT_EQ(lazy.Get(), nullptr);

    // A new component under the same type is found by the same lazy field.
    auto next = std::make_unique<Views>();
    SC::RegisterSingleton<IViews>(tavro::ShareComponent<IViews>(*next));
    // The cast gives the address of the IViews part, which may differ from the address of the
    // whole object because Views has two bases.
    EXPECT_EQ(lazy.Get().get(), static_cast<IViews*>(next.get()));
    // A pointer to something that is not a component is alive as long as it is non-null.
    EXPECT_TRUE(tavro::IsAlive(std::make_shared<int>(1)));
}

TEST_F(SCTest, RegistrationsAreAnnouncedWithTheirKeyType) {
    std::vector<std::type_index> seen;
    // std::type_info cannot be copied, so its std::type_index wrapper is stored for the
    // comparison.
    auto subscription = SC::Registered().Subscribe([&](const std::type_info& t) { seen.emplace_back(t); });
    SC::RegisterSingleton<IUnitOfWork>(std::make_shared<UnitOfWork>());
    SC::RegisterSingleton(std::make_shared<UserService>());
    EXPECT_EQ(seen, (std::vector<std::type_index>{typeid(IUnitOfWork), typeid(UserService)}));
}

}  // namespace

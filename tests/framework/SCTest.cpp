#include "framework/SC.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using tavro::SC;

struct IUnitOfWork {
    virtual ~IUnitOfWork() = default;
};
struct UnitOfWork : IUnitOfWork {};
struct UserService {
    int generation = 0;
};

class SCTest : public ::testing::Test {
protected:
    void SetUp() override { SC::ResetForTests(); }
    void TearDown() override { SC::ResetForTests(); }
};

TEST_F(SCTest, KeysByTheRegistrationTypeOnly) {
    auto unit = std::make_shared<UnitOfWork>();
    SC::RegisterSingleton<IUnitOfWork>(unit);
    EXPECT_EQ(SC::Resolve<IUnitOfWork>().get(), unit.get());
    try {
        SC::Resolve<UnitOfWork>();
        ADD_FAILURE() << "resolved an unregistered type";
    } catch (const tavro::KeyNotFoundException& e) {
        EXPECT_NE(std::string(e.what()).find("UnitOfWork"), std::string::npos) << e.what();
    }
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
    EXPECT_EQ(heldByEarlierCaller->generation, 1);
}

TEST_F(SCTest, LazyServiceAsksAgainUntilRegisteredThenKeepsIt) {
    tavro::LazyService<UserService> service;
    EXPECT_EQ(service.Get(), nullptr);
    SC::RegisterSingleton(std::make_shared<UserService>(UserService{1}));
    ASSERT_NE(service.Get(), nullptr);
    SC::RegisterSingleton(std::make_shared<UserService>(UserService{2}));
    EXPECT_EQ(service->generation, 1);
}

}  // namespace

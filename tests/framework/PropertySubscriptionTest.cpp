/*
 * Follows property notices from a setter, through the PropertyChanged event of its object, to the
 * callbacks registered for that property. Subscribe returns a handle that owns the registration:
 * disposing or destroying it ends the callbacks. The tests cover which callbacks run and in what
 * order, changes to the list while a notice is being delivered, nested notices, a source that dies
 * first, and refused arguments. Notices run synchronously, so the recorded calls can be compared
 * right after a setter returns.
 */
#include "framework/PropertyChanged.h"
#include "framework/PropertyWeakSubscription.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace Subscription = tavro::PropertyWeakSubscription;
using tavro::PropertyChangedExtensions::RaisePropertyChanged;

// An entity with two compare-then-raise properties and one raise-always property.
class Wallet : public tavro::NotifyPropertyChanged {
public:
    static constexpr tavro::PropertyId<Wallet> UserCoinProperty{"UserCoin"};
    static constexpr tavro::PropertyId<Wallet> UserGemProperty{"UserGem"};
    static constexpr tavro::PropertyId<Wallet> StackCountProperty{"StackCount"};

    std::int64_t UserCoin() const { return coin_; }
    void SetUserCoin(std::int64_t value) {
        // Stops before raising when nothing changes, which also ends a callback loop that sets the
        // same value again.
        if (value == coin_) return;
        // The field is stored before the notice, so a callback that reads UserCoin sees the new
        // value.
        coin_ = value;
        RaisePropertyChanged(*this, UserCoinProperty.Name, PropertyChanged);
    }
    void SetUserGem(int value) {
        if (value == gem_) return;
        gem_ = value;
        RaisePropertyChanged(*this, UserGemProperty.Name, PropertyChanged);
    }
    // There is no comparison here on purpose of contrast with the two setters above: setting 0
    // over the initial 0 still raises.
    void SetStackCount(int value) {
        stack_ = value;
        RaisePropertyChanged(*this, StackCountProperty.Name, PropertyChanged);
    }

private:
    std::int64_t coin_ = 0;
    int gem_ = 0;
    int stack_ = 0;
};

TEST(PropertySubscription, CallsBackForItsPropertyOnlyAndInSubscriptionOrder) {
    auto wallet = std::make_shared<Wallet>();
    std::vector<std::string> calls;
    // The handle has to be kept in a local; dropping the result would end the subscription at
    // once.
    auto first = Subscription::Subscribe(wallet, Wallet::UserCoinProperty, [&] { calls.push_back("first"); });
    auto second = Subscription::Subscribe(wallet, Wallet::UserCoinProperty, [&] { calls.push_back("second"); });
    auto stack = Subscription::Subscribe(wallet, Wallet::StackCountProperty, [&] { calls.push_back("stack"); });

    wallet->SetUserCoin(10);
    wallet->SetUserGem(5);
    wallet->SetUserCoin(10);  // unchanged: no notice
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));

    calls.clear();
    wallet->SetStackCount(0);  // raise-always: a notice even for the same value
    wallet->SetStackCount(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"stack", "stack"}));
}

TEST(PropertySubscription, PassesTheParameterOfTheSecondForm) {
    auto wallet = std::make_shared<Wallet>();
    std::vector<int> seen;
    // The trailing 7 is kept with the subscription and passed to the callback; it is unrelated to
    // the gem value of 1.
    auto sub = Subscription::Subscribe(
        wallet, Wallet::UserGemProperty, [&](int slot) { seen.push_back(slot); }, 7);
    wallet->SetUserGem(1);
    EXPECT_EQ(seen, (std::vector<int>{7}));
}

TEST(PropertySubscription, ADisposedSubscriptionIsNeverCalledAgain) {
    auto wallet = std::make_shared<Wallet>();
    int calls = 0;
    auto sub = Subscription::Subscribe(wallet, Wallet::UserCoinProperty, [&] { ++calls; });
    wallet->SetUserCoin(1);
    sub.Dispose();
    sub.Dispose();  // nothing the second time
    wallet->SetUserCoin(2);
    EXPECT_EQ(calls, 1);
    // An empty event shows that the entry was really removed, not just skipped when the notice
    // ran.
    EXPECT_TRUE(wallet->PropertyChanged.Empty());

    {
        auto scoped = Subscription::Subscribe(wallet, Wallet::UserCoinProperty, [&] { ++calls; });
        auto moved = std::move(scoped);  // the registration moves; the empty source disposes nothing
        wallet->SetUserCoin(3);
    }
    wallet->SetUserCoin(4);
    // One call comes from before the disposal and one from the inner block. Had the moved-from
    // handle kept the registration, or the block's end not released it, the count or the emptiness
    // check below would differ.
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(wallet->PropertyChanged.Empty());
}

TEST(PropertySubscription, DisposingOrSubscribingDuringANoticeTakesEffectAtOnce) {
    auto wallet = std::make_shared<Wallet>();
    std::vector<std::string> calls;
    // Both handles are declared ahead of the first callback because it captures them by reference.
    // At that point they are empty and are filled in later.
    tavro::DisposeAction later;
    tavro::DisposeAction added;
    auto first = Subscription::Subscribe(wallet, Wallet::UserCoinProperty, [&] {
        calls.push_back("first");
        later.Dispose();
        // Limits the new subscription to the first notice. Without the test, the second notice
        // would assign a fresh one over the handle that is about to be called.
        if (wallet->UserCoin() == 1)
            added = Subscription::Subscribe(wallet, Wallet::UserCoinProperty, [&] { calls.push_back("added"); });
    });
    later = Subscription::Subscribe(wallet, Wallet::UserCoinProperty, [&] { calls.push_back("later"); });

    wallet->SetUserCoin(1);  // "later" is disposed before its turn; "added" waits for the next notice
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    wallet->SetUserCoin(2);
    // On the second notice "first" disposes "later" again, which has no effect, and "added" now
    // has its turn.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first", "added"}));
}

TEST(PropertySubscription, NestedNoticesRunInsideTheSetter) {
    auto wallet = std::make_shared<Wallet>();
    std::vector<std::string> calls;
    auto coin = Subscription::Subscribe(wallet, Wallet::UserCoinProperty, [&] {
        calls.push_back("coin begins");
        // Raises the gem notice from inside the coin callback; it finishes before this call
        // returns, so "gem" lands between the two coin entries.
        wallet->SetUserGem(static_cast<int>(wallet->UserCoin()));
        calls.push_back("coin ends");
    });
    auto gem = Subscription::Subscribe(wallet, Wallet::UserGemProperty, [&] { calls.push_back("gem"); });
    wallet->SetUserCoin(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"coin begins", "gem", "coin ends"}));
}

TEST(PropertySubscription, OutlivingTheSourceIsSafe) {
    auto wallet = std::make_shared<Wallet>();
    int calls = 0;
    auto sub = Subscription::Subscribe(wallet, Wallet::UserCoinProperty, [&] { ++calls; });
    std::weak_ptr<Wallet> weak = wallet;
    // Releases the sole owner while the handle still exists. A strong reference inside the
    // subscription would keep the wallet alive and fail the next check.
    wallet.reset();
    EXPECT_TRUE(weak.expired());  // the subscription does not keep its source alive
    sub.Dispose();                // and disposing after the source is gone does nothing
    EXPECT_EQ(calls, 0);
}

TEST(PropertySubscription, RefusesNullArgumentsInOrderBeforeAddingAnything) {
    auto wallet = std::make_shared<Wallet>();
    const std::function<void()> none;
    // Runs one Subscribe call and returns the parameter named by the exception, or a readable text
    // when nothing was thrown, so a mismatch explains itself in the test output.
    const auto paramName = [](auto subscribe) {
        try {
            auto sub = subscribe();
        } catch (const tavro::ArgumentNullException& e) {
            return e.ParamName();
        }
        return std::string("no failure");
    };
    // All three arguments are invalid here, so the answer reveals which is checked first. The
    // following calls repair one argument at a time to reach the next check.
    EXPECT_EQ(paramName([&] { return Subscription::Subscribe(std::shared_ptr<Wallet>(), {}, none); }), "source");
    EXPECT_EQ(paramName([&] { return Subscription::Subscribe(wallet, {}, none); }), "propertySelector");
    EXPECT_EQ(paramName([&] { return Subscription::Subscribe(wallet, Wallet::UserCoinProperty, none); }), "onChanged");
    EXPECT_EQ(paramName([&] {
                  return Subscription::Subscribe(wallet, Wallet::UserCoinProperty, std::function<void(int)>(), 1);
              }),
              "onChanged");
    using Callback = void (*)(int);
    // A null function pointer must be refused as well, not only an empty std::function.
    EXPECT_EQ(paramName([&] { return Subscription::Subscribe(wallet, Wallet::UserCoinProperty, Callback{}, 1); }),
              "onChanged");
    // The refused calls left no half-made registration behind on the wallet.
    EXPECT_TRUE(wallet->PropertyChanged.Empty());
}

}  // namespace

/*
 * Checks a map that iterates in insertion order yet finds entries by key, and a read-only
 * dictionary laid over it. The map tests change the contents and then compare both views of them,
 * the key order and the lookups, since a removal can break one while the other still looks right.
 * The dictionary test shares its map with the view, so later additions show through while changes
 * made through the view throw.
 */
#include "framework/OrderedMap.h"
#include "framework/ReadOnlyDictionary.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Collects the keys by iterating, so the result shows the stored order, which lookups alone cannot
// reveal.
template <class K, class V>
std::vector<K> Keys(const kvx::OrderedMap<K, V>& map) {
    std::vector<K> keys;
    for (const auto& [k, v] : map) keys.push_back(k);
    return keys;
}

TEST(OrderedMap, KeepsInsertionOrderAndTheFirstOfDuplicateKeys) {
    kvx::OrderedMap<int, std::string> map;
    EXPECT_TRUE(map.TryAdd(30, "a"));
    EXPECT_TRUE(map.TryAdd(10, "b"));
    EXPECT_TRUE(map.TryAdd(20, "c"));
    // A refused add must leave both the value and the position of the existing key alone, which
    // the next two checks confirm.
    EXPECT_FALSE(map.TryAdd(10, "duplicate"));
    EXPECT_EQ(Keys(map), (std::vector<int>{30, 10, 20}));
    EXPECT_EQ(map.At(10), "b");
    EXPECT_EQ(map.Count(), 3u);

    // Set replaces in place, or appends a new key.
    map.Set(30, "A");
    map.Set(5, "d");
    EXPECT_EQ(Keys(map), (std::vector<int>{30, 10, 20, 5}));
    EXPECT_EQ(map.At(30), "A");
    *map.Find(20) = "C";
    // Find returns a pointer into the map, so the write through it shows up when the entry is read
    // by position.
    EXPECT_EQ(map.EntryAt(2).second, "C");
}

TEST(OrderedMap, RemoveKeepsTheOrderAndTheIndexOfTheRest) {
    kvx::OrderedMap<int, int> map;
    for (int k : {1, 2, 3, 4}) map.TryAdd(k, k * 100);
    EXPECT_TRUE(map.Remove(2));
    EXPECT_FALSE(map.Remove(2));
    EXPECT_EQ(Keys(map), (std::vector<int>{1, 3, 4}));
    // Removing key 2 moves key 3 from position 2 to 1. A lookup still using the old position would
    // read 400 here.
    EXPECT_EQ(map.At(3), 300);
    EXPECT_EQ(map.At(4), 400);
    EXPECT_FALSE(map.Contains(2));
    map.TryAdd(2, 2);
    // A key added again after removal goes to the end and does not regain its former place.
    EXPECT_EQ(Keys(map), (std::vector<int>{1, 3, 4, 2}));
    map.Clear();
    EXPECT_TRUE(map.Empty());
    EXPECT_EQ(map.Find(1), nullptr);
}

TEST(OrderedMap, LooksUpStringKeysByViewAndCompositeKeys) {
    kvx::OrderedMap<std::string, int> byName;
    byName.TryAdd("InitialCoin", 500);
    constexpr std::string_view key = "InitialCoin";
    ASSERT_NE(byName.Find(key), nullptr);
    EXPECT_EQ(*byName.Find(key), 500);
    EXPECT_EQ(byName.Find("initialcoin"), nullptr);  // case-sensitive
    EXPECT_THROW(byName.At("Missing"), tavro::KeyNotFoundException);

    kvx::OrderedMap<std::pair<int, int>, int> byMapAndLevel;
    byMapAndLevel.TryAdd({2, 1}, 21);
    byMapAndLevel.TryAdd({1, 2}, 12);
    EXPECT_EQ(byMapAndLevel.At(std::pair{1, 2}), 12);
    // {2, 1} sorts after {1, 2} but was added first, so it still leads the iteration.
    EXPECT_EQ(byMapAndLevel.begin()->second, 21);
}

TEST(ReadOnlyDictionary, ReadsThroughAndRefusesEveryChange) {
    auto map = std::make_shared<kvx::OrderedMap<std::string, int>>();
    map->TryAdd("a", 1);
    tavro::ReadOnlyDictionary<std::string, int> view(map);
    map->TryAdd("b", 2);  // a view, not a copy
    EXPECT_EQ(view.Count(), 2u);
    EXPECT_TRUE(view.ContainsKey("b"));
    int value = -1;
    EXPECT_TRUE(view.TryGetValue("a", value));
    EXPECT_EQ(value, 1);
    EXPECT_FALSE(view.TryGetValue("z", value));
    // A failed lookup overwrites the caller's variable with the default value, so the earlier 1
    // does not linger.
    EXPECT_EQ(value, 0);

    // Takes the change as a callable so that one handler checks both the exception type and its
    // text. A change that returns normally is reported as a failure.
    const auto expectReadOnly = [](auto change) {
        try {
            change();
            ADD_FAILURE() << "no failure";
        } catch (const tavro::NotSupportedException& e) {
            EXPECT_STREQ(e.what(), "This dictionary is read-only");
        }
    };
    expectReadOnly([&] { view.Add("c", 3); });
    expectReadOnly([&] { view.Set("a", 3); });
    expectReadOnly([&] { view.Remove("a"); });
    expectReadOnly([&] { view.Clear(); });
    // The shared map must still hold both entries after the refused calls; a Clear that threw too
    // late would show up here.
    EXPECT_EQ(map->Count(), 2u);
}

}  // namespace

// The game's map screen content: its pockets' looks stand in the order of the board's slot pockets.
#include "screens/map/MapPanelWorld.h"

#include "engine/ui/RectTransform.h"
#include "screens/map/board/SlotIndexZone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

namespace {

using maptest::MapPanelWorld;

// Canvas units (the 640 x 1136 layout) per world unit of the boards.
constexpr float kUnitsPerWorldUnit = 100;
// The looks' anchored x counts from the left edge of the layout, so taking off half this width,
// 320, puts its zero at the middle, where the boards' world x is measured from.
constexpr float kLayoutWidth = 640;

TEST(MapScreenContent, EachPocketLookStandsOverTheBoardsPocketOfItsIndex) {
    // Passing false leaves out SetUp; the list of looks is already filled without it.
    MapPanelWorld s(false);
    ASSERT_EQ(s.screen->SlotAnimatorList.size(), static_cast<std::size_t>(kvx::UserService::kSlotCount));
    int boards = 0;
    for (int map = 1; map <= 5; ++map) {
        const std::string board = "Prefabs/World/Map/Map" + std::to_string(map);
        // The board must be in the test's package before Load asks for it, so it is copied there
        // from the assets under the same relative path.
        const auto to = s.b.w.package.Content() / (board + ".json");
        std::filesystem::create_directories(to.parent_path());
        std::filesystem::copy_file(testing_support::kAssetDir / (board + ".json"), to,
                                   std::filesystem::copy_options::overwrite_existing);
        engine::GameObject* prefab = s.b.platform().GetResources().Load(board);
        ASSERT_NE(prefab, nullptr) << board;
        const auto zones = prefab->GetComponentsInChildren<kvx::SlotIndexZone>(true);
        if (zones.empty()) continue;  // a board whose pockets are not laid out yet
        ++boards;
        EXPECT_EQ(zones.size(), s.screen->SlotAnimatorList.size()) << board;
        for (const kvx::SlotIndexZone* zone : zones) {
            SCOPED_TRACE(board + " pocket " + std::to_string(zone->Index));
            ASSERT_GE(zone->Index, 1);
            ASSERT_LE(zone->Index, static_cast<int>(s.screen->SlotAnimatorList.size()));
            // Pocket indices start at 1 and the list at 0, so pocket 1 reads entry 0; the two
            // range asserts above keep this access inside the list.
            const auto& look = s.screen->SlotAnimatorList[static_cast<std::size_t>(zone->Index - 1)];
            const auto& rect = static_cast<const engine::RectTransform&>(look->GetTransform());
            const float lookX = (rect.AnchoredPosition().x - kLayoutWidth / 2) / kUnitsPerWorldUnit;
            // An anchored x of 420 gives (420 - 320) / 100 = 1.0 in world units. The tolerance of
            // 0.3 allows 30 canvas units; only x is compared.
            EXPECT_NEAR(lookX, zone->GetTransform().Position().x, 0.3f);
        }
    }
    // Boards without pockets are skipped above, so without this check the test would pass having
    // compared nothing.
    EXPECT_GE(boards, 1);
}

}  // namespace

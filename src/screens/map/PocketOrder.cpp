/*
 * Sorts the slot rows through a list of positions, leaving the rules' own list untouched.
 */
#include "screens/map/PocketOrder.h"

#include "data/entities/Entities.h"
#include "rules/UserService.h"

#include <algorithm>
#include <cstddef>

namespace kvx {

std::vector<std::shared_ptr<UserSlot>> SlotsInPocketOrder(UserService& rules, int mapId) {
    std::vector<std::shared_ptr<UserSlot>> slots(rules.UserSlotList().begin(), rules.UserSlotList().end());
    std::vector<int> order;
    for (const auto& slot : slots) order.push_back(rules.GetSlotIndex(mapId, slot->Slot())->Index);
    std::vector<std::size_t> positions(slots.size());
    for (std::size_t i = 0; i < positions.size(); ++i) positions[i] = i;
    // Sorting positions keeps rows and indices paired: indices 3, 1, 2 turn positions 0, 1, 2 into
    // 1, 2, 0, so the second row comes first.
    std::stable_sort(positions.begin(), positions.end(), [&](std::size_t a, std::size_t b) { return order[a] < order[b]; });
    std::vector<std::shared_ptr<UserSlot>> sorted;
    for (std::size_t i : positions) sorted.push_back(slots[i]);
    return sorted;
}

}  // namespace kvx

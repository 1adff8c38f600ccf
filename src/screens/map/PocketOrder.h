#pragma once
// The order of the board's pockets: the player's slot rows sorted by the slot-index row of the map for
// each slot (UserService::GetSlotIndex), so that pocket k of the board (the slot zone with 1-based Index
// k) is entry k - 1. The map screen and the developer report's panel show the slots in this order.

#include <memory>
#include <vector>

namespace kvx {

class UserService;
class UserSlot;

// The rows of UserService::UserSlotList in pocket order for map `mapId` (equal indices keep their order).
std::vector<std::shared_ptr<UserSlot>> SlotsInPocketOrder(UserService& rules, int mapId);

}  // namespace kvx

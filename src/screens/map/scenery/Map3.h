#pragma once
// The board of map 3. Its carts (the once-reward buildings of the board) carry a reward in a fixed
// rotation counted across the whole board: CartRewardInterval empty carts between two loaded ones. The
// rotation hands every cart a flag once the board is set up, and a cart again whenever it leaves the
// first waypoint of its path. At every turn end of the own and report boards the duellists count down
// their rest, before the board's own turn end.

#include "engine/core/TypeRegistry.h"
#include "screens/map/board/MapView.h"

namespace kvx {

class EarnOnceRewardNodeView;

class Map3 : public MapView {
    QV_COMPONENT(Map3)

public:
    int CartRewardInterval = 1;

    void Init(::kvx::MapMode mapMode, const std::vector<std::shared_ptr<UserNode>>* targetNodeList) override;
    using MapView::MoveToNextWaypoint;
    void MoveToNextWaypoint(MovingNodeConfig& movingNodeConfig, int nodeIndex) override;
    void OnBallDespawned() override;

private:
    // Loads `cart` or leaves it empty, by the rotation.
    void HandOutCartFlag(EarnOnceRewardNodeView& cart);

    int _currentCartRewardInterval = 0;
};

}  // namespace kvx

/*
 * Deals loaded and empty flags to the carts from one shared counter, first in node list order at
 * set-up and then in the order in which carts leave waypoint 0. It also passes each turn end to
 * the duellists on two kinds of board.
 */
#include "screens/map/scenery/Map3.h"

#include "screens/map/buildings/EarnOnceRewardNodeView.h"
#include "screens/map/scenery/Map3Duel.h"

namespace kvx {

QV_DEFINE_COMPONENT(Map3) {
    QV_BASE(MapView);
    QV_FIELD(CartRewardInterval);
}

void Map3::Init(::kvx::MapMode mapMode, const std::vector<std::shared_ptr<UserNode>>* targetNodeList) {
    MapView::Init(mapMode, targetNodeList);
    _currentCartRewardInterval = 0;
    for (const auto& view : NodeViewList)
        if (auto* cart = view ? view->As<EarnOnceRewardNodeView>() : nullptr) HandOutCartFlag(*cart);
}

void Map3::HandOutCartFlag(EarnOnceRewardNodeView& cart) {
    // The counter holds the empty carts dealt since the last loaded one. With an interval of 2 the
    // carts get empty, empty, loaded, then the same again; with 0 each cart is loaded.
    if (_currentCartRewardInterval < CartRewardInterval) {
        ++_currentCartRewardInterval;
        cart.UpdateHasReward(false);
    } else {
        _currentCartRewardInterval = 0;
        cart.UpdateHasReward(true);
    }
}

void Map3::MoveToNextWaypoint(MovingNodeConfig& movingNodeConfig, int nodeIndex) {
    const MovingNodeElement& element = movingNodeConfig.NodeList.at(nodeIndex);
    // The waypoint index is read before the base call moves the node on.
    if (element.CurrentWaypointIndex == 0 && element.NodeView)
        if (auto* cart = element.NodeView->As<EarnOnceRewardNodeView>()) HandOutCartFlag(*cart);
    MapView::MoveToNextWaypoint(movingNodeConfig, nodeIndex);
}

void Map3::OnBallDespawned() {
    if (MapMode == ::kvx::MapMode::Normal || MapMode == ::kvx::MapMode::Report)
        for (const auto& view : NodeViewList)
            if (auto* duel = view ? view->As<Map3Duel>() : nullptr) duel->UpdateRemainTurnCount();
    MapView::OnBallDespawned();
}

}  // namespace kvx

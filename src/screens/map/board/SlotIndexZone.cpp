/*
 * Turns a ball leaving the pocket's trigger into a BallPocketed event on the current board, with
 * the ball's kind read from its object name.
 */
#include "screens/map/board/SlotIndexZone.h"

#include "screens/map/board/MapView.h"
#include "ui/ViewManager.h"

#include <optional>
#include <string>

namespace kvx {

QV_DEFINE_COMPONENT(SlotIndexZone) {
    QV_BASE(BaseView);
    QV_FIELD(Index);
}

namespace {

// Matching part of the name also accepts names with additions, such as "MapBall(Clone)".
std::optional<BallType> BallTypeOf(const engine::GameObject& ball) {
    if (ball.Name().find("MapBall") != std::string::npos) return BallType::Map;
    if (ball.Name().find("FrenzyBall") != std::string::npos) return BallType::Frenzy;
    return std::nullopt;
}

}  // namespace

void SlotIndexZone::OnTriggerExit2D(engine::GameObject& other) {
    const std::optional<BallType> ballType = BallTypeOf(other);
    if (!ballType) return;
    // With no board loaded the exit is dropped.
    auto* views = ViewManager();
    if (MapView* board = views ? views->MapView.Get() : nullptr) board->BallPocketed.Invoke(Index, *ballType, other);
}

}  // namespace kvx

// The developer balancing report on a board: its launcher takes the map balls the pockets announce and
// its panel the pocket, and the panel counts the dungeon entrance's hits the board announces.
#include "screens/map/BoardWorld.h"

#include "devtools/report/MapReportControllerView.h"
#include "devtools/report/MapReportPanelView.h"
#include "screens/map/board/SlotIndexZone.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using maptest::BoardWorld;

struct ReportBoard {
    ReportBoard() : board(w.MakeBoard()) {
        w.views->MapReportPanelView = &engine::GameObject::Create("ReportPanel").AddComponent<kvx::MapReportPanelView>();
        w.views->MapReportControllerView =
            &engine::GameObject::Create("Report").AddComponent<kvx::MapReportControllerView>();
        w.views->MapReportPanelView->Init(kvx::MapReportType::Map, 1);
        w.views->MapReportControllerView->Init(kvx::MapReportType::Map, 1);
        zone = &engine::GameObject::Create("Zone").AddComponent<kvx::SlotIndexZone>();
        zone->Index = 3;
        turnEnded = board.TurnEnded.Subscribe([this] { ++turnEnds; });
    }
    // Turns the board ended when a ball named `ball` went through the pocket.
    int Pocket(const std::string& ball) {
        turnEnds = 0;
        zone->OnTriggerExit2D(BoardWorld::MakeBall(ball, {0, -4}));
        return turnEnds;
    }

    BoardWorld w;
    kvx::MapView& board;
    kvx::SlotIndexZone* zone = nullptr;
    int turnEnds = 0;
    engine::Subscription turnEnded;
};

TEST(MapReport, ItsLauncherTakesTheMapBallsThePocketsAnnounceButNoFrenzyBall) {
    ReportBoard r;
    kvx::MapReportControllerView& launcher = *r.w.views->MapReportControllerView;
    ASSERT_TRUE(launcher.HasMapBall());
    launcher.CheckLaunchBall();
    ASSERT_FALSE(launcher.HasMapBall());
    // The launcher ends the turn on the board; the panel (no slots on this board) hands the turn back, so
    // the ball waits again.
    EXPECT_EQ(r.Pocket("MapBall"), 1);
    EXPECT_TRUE(launcher.HasMapBall());
    EXPECT_EQ(r.Pocket("FrenzyBall"), 0);
    EXPECT_EQ(r.Pocket("Rock"), 0);
}

TEST(MapReport, ThePanelCountsTheDungeonHitsItsBoardAnnounces) {
    ReportBoard r;
    r.board.DungeonHitInReport.Invoke();
    r.board.DungeonHitInReport.Invoke();
    EXPECT_EQ(r.w.views->MapReportPanelView->DungeonHitCount(), 2);
    r.w.views->MapReportPanelView->ClearCounts();
    EXPECT_EQ(r.w.views->MapReportPanelView->DungeonHitCount(), 0);
}

}  // namespace

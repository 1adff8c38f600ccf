// The developer balancing report on a board: its launcher takes the map balls the pockets announce and
// its panel the pocket, and the panel counts the dungeon entrance's hits the board announces.
#include "screens/map/BoardWorld.h"

#include "devtools/report/MapReportControllerView.h"
#include "devtools/report/MapReportPanelView.h"
#include "screens/map/board/SlotIndexZone.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
    }
    // The pocket calls a ball named `ball` makes through the pocket.
    std::vector<std::string> Pocket(const std::string& ball) {
        const std::size_t before = w.harness().Log().Texts().size();
        zone->OnTriggerExit2D(BoardWorld::MakeBall(ball, {0, -4}));
        const auto texts = w.harness().Log().Texts();
        std::vector<std::string> calls;
        for (std::size_t i = before; i < texts.size(); ++i)
            if (texts[i].find("DespawnBall") != std::string::npos || texts[i].find("SlotIndexZone") != std::string::npos)
                calls.push_back(texts[i]);
        return calls;
    }

    BoardWorld w;
    kvx::MapView& board;
    kvx::SlotIndexZone* zone = nullptr;
};

TEST(MapReport, ItsLauncherTakesTheMapBallsAndItsPanelThePocketButNoFrenzyBall) {
    ReportBoard r;
    EXPECT_EQ(r.Pocket("MapBall"), (std::vector<std::string>{"MapReportControllerView.DespawnBall(\"MapBall\")",
                                                              "MapReportPanelView.BallReachSlotIndexZone(3)"}));
    EXPECT_TRUE(r.Pocket("FrenzyBall").empty());
    EXPECT_TRUE(r.Pocket("Rock").empty());
}

TEST(MapReport, ThePanelCountsTheDungeonHitsItsBoardAnnounces) {
    ReportBoard r;
    r.board.DungeonHitInReport.Invoke();
    r.board.DungeonHitInReport.Invoke();
    EXPECT_EQ(r.w.views->MapReportPanelView->DungeonHitCount(), 2);
}

}  // namespace

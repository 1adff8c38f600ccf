// The prize-multiplier detail of the main scene: the multiplier's picture at its own size on both images,
// its duration, and the banner and description of each multiplier kind.
#include "screens/collections/store/MultiplierDetailPanelView.h"
#include "support/StoreWorld.h"
#include "ui/ViewManager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testing_support::StoreWorld;

TEST(MultiplierDetail, EachKindShowsItsPictureDurationBannerAndDescription) {
    StoreWorld w;
    ASSERT_TRUE(w.started);
    auto& panel = *w.views().MultiplierDetailPanelView;
    struct Case {
        std::string type;
        int seconds;
        std::string sprite;
        std::string duration;
        std::string banner, description;
    };
    const Case cases[] = {
        {"TimesFive", 900, "reward_timesfive", "15m", "x5 Prize Multiplier",
         "Spend more energy to multiply every prize you collect by 5!"},
        {"TimesFiveAndTen", 3600, "reward_timesfiveandten", "1h", "x5 and x10 Prize Multiplier",
         "Spend more energy to multiply every prize you collect by 5 and 10!"},
    };
    for (const auto& c : cases) {
        // A size the template may have had; the picture's own replaces it.
        panel.MultiplierIcon->Rect().SetSizeDelta({7, 7});
        panel.MultiplierIconOutline->Rect().SetSizeDelta({7, 7});
        panel.Init(c.type, c.seconds);
        EXPECT_TRUE(panel.IsShowing());
        for (const auto* image : {&panel.MultiplierIcon, &panel.MultiplierIconOutline}) {
            EXPECT_EQ(StoreWorld::SpriteOf(*image), c.sprite) << c.type;
            ASSERT_NE((*image)->GetSprite(), nullptr);
            EXPECT_EQ((*image)->Rect().SizeDelta(), (*image)->GetSprite()->PixelSize()) << c.type << ": native size";
        }
        EXPECT_EQ(panel.MultiplierDurationText->GetText(), c.duration) << c.type;
        EXPECT_EQ(panel.BannerText->GetText(), c.banner);
        EXPECT_EQ(panel.DescriptionText->GetText(), c.description);
        panel.Close();
    }
}

}  // namespace

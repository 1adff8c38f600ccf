/*
 * Explains one kind of prize multiplier: Init turns the reward type into a picture, a title and a
 * description, and the duration into a timer text. The type is a string compared with the two
 * known ones; another type still gets its picture lookup and its duration.
 */
#include "screens/collections/store/MultiplierDetailPanelView.h"

#include "framework/Constants.h"
#include "framework/Converters.h"
#include "ui/ViewManager.h"
#include "ui/base/CallLog.h"
#include "ui/reveal/RewardIcon.h"

namespace kvx {

QV_DEFINE_COMPONENT(MultiplierDetailPanelView) {
    QV_BASE(BasePanelView);
    QV_FIELD(MultiplierIcon);
    QV_FIELD(MultiplierIconOutline);
    QV_FIELD(MultiplierDurationText);
    QV_FIELD(BannerText);
    QV_FIELD(DescriptionText);
}

void MultiplierDetailPanelView::Init(const std::string& rewardType, int duration) {
    Show();
    LogCall("MultiplierDetailPanelView.Init", rewardType, duration);
    if (auto* views = ViewManager())
        for (engine::Image* image : {MultiplierIconOutline.Get(), MultiplierIcon.Get()}) {
            ShowAtlasSprite(image, views->UIAtlas, RewardSpriteName(rewardType));
            // Comes after the sprite is set, since the native size is taken from the sprite; an
            // image without one keeps its size.
            if (image && image->GetSprite()) image->SetNativeSize();
        }
    if (MultiplierDurationText) MultiplierDurationText->SetText(Converters::UnitTimerText(duration, false, 2));
    const char* banner = nullptr;
    const char* description = nullptr;
    if (rewardType == RewardType::TimesFive) {
        banner = "x5 Prize Multiplier";
        description = "Spend more energy to multiply every prize you collect by 5!";
    } else if (rewardType == RewardType::TimesFiveAndTen) {
        banner = "x5 and x10 Prize Multiplier";
        description = "Spend more energy to multiply every prize you collect by 5 and 10!";
    }
    // Both pointers stay null for an unknown type, and the labels then keep the text they had,
    // which may come from an earlier Init.
    if (banner && BannerText) BannerText->SetText(banner);
    if (description && DescriptionText) DescriptionText->SetText(description);
}

}  // namespace kvx

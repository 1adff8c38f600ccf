/*
 * Shows the panel and fills both texts from one truncated configuration value, so a setting of
 * 20.7 reads "+20" and "You get 20 extra balls!".
 */
#include "ui/social/EarnFBEnergyPanelView.h"

#include "framework/Constants.h"
#include "framework/Numeric.h"
#include "framework/TextFormat.h"
#include "rules/UserService.h"

#include <string>

namespace kvx {

QV_DEFINE_COMPONENT(EarnFBEnergyPanelView) {
    QV_BASE(BaseStopTimePanelView);
    QV_FIELD(RewardAmountText);
    QV_FIELD(DescriptionText);
}

void EarnFBEnergyPanelView::Init() {
    Show();
    const std::string amount = std::to_string(TruncateToInt32(UserService()->GetGeneralConfig(GeneralConfigKey::FBLoginEarnEnergy)));
    // Each text is optional; a scene lacking one still fills the other.
    if (RewardAmountText) RewardAmountText->SetText("+" + amount);
    if (DescriptionText) DescriptionText->SetText(FormatComposite("You get {0} extra balls!", {amount}));
}

}  // namespace kvx

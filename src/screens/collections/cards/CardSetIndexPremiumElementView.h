#pragma once
// One premium card set of the card-set index (a set of no map): its icon, banner, name and progress
// ("n/9"). Premium sets never lock. A tap opens the set.

#include "data/entities/Records.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "ui/base/BaseElementView.h"

#include <memory>

namespace kvx {

class CardSetIndexPremiumElementView : public BaseElementView {
    QV_COMPONENT(CardSetIndexPremiumElementView)

public:
    std::shared_ptr<::kvx::CardSet> CardSet;

    // Set in the template.
    engine::Ref<engine::Image> CardSetIcon;
    engine::Ref<engine::Image> CardSetBanner;
    engine::Ref<engine::Text> CardSetNameText;
    engine::Ref<engine::Text> CardSetProgressText;

    void Init(std::shared_ptr<::kvx::CardSet> cardSet);
    // The progress text.
    void UpdateUI();
    // "SFX_panel_open", then the card-set panel on the set.
    void OnCardSetButtonClick();
};

}  // namespace kvx

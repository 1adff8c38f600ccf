#pragma once
// The index of the card sets, in the map scene (a stop-time panel), opened from the left menu: a button
// per premium set (map 0), then a row per ordinary map with up to three of its sets and their progress,
// locked rows for maps not yet opened, and a shortcut to the store's chests. The rows are built at the
// first opening, in the order of the configuration's card sets (event maps get none), and kept: later
// openings refresh their progress and locks only, so a set added later gets no row. Every opening tries
// to start the earn-card finish dialog (803).
//
// The close button updates the shown stars after the base close; the store shortcut closes the index
// behind a black transition and opens the store on "Chest" (the stars are not refreshed on that path).

#include "data/entities/Records.h"
#include "data/entities/UserMap.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/LayoutGroup.h"
#include "ui/base/BasePanelView.h"

#include <memory>
#include <vector>

namespace kvx {

class CardSetIndexMapElementView;
class CardSetIndexPremiumElementView;

class CardSetIndexPanelView : public BaseStopTimePanelView {
    QV_COMPONENT(CardSetIndexPanelView)

public:
    static constexpr float kStoreTransitionDelay = 0.1f;
    static constexpr float kStoreTransitionFadeOut = 0.2f;

    // Set in the scene.
    engine::Ref<engine::GameObject> NormalContainer;
    engine::Ref<engine::HorizontalLayoutGroup> PremiumElementGrid;
    engine::Ref<engine::GameObject> PremiumElementTemplate;
    engine::Ref<engine::VerticalLayoutGroup> MapElementGrid;
    engine::Ref<engine::GameObject> MapElementTemplate;
    engine::Ref<engine::GameObject> EventContainer;

    // Shows the index (rows built at the first opening, refreshed at the later ones).
    void Init();
    void RefreshProgress();
    CardSetIndexPremiumElementView* CreatePremiumElementView(std::shared_ptr<CardSet> cardSet);
    CardSetIndexMapElementView* CreateMapElementView(std::shared_ptr<UserMap> userMap,
                                                     std::vector<std::shared_ptr<CardSet>> cardSetList);
    void OnCloseButtonClick() override;
    void OnStoreProductButtonClick();
    void OnNormalButtonClick();
    void OnEventButtonClick();

    const std::vector<engine::Ref<CardSetIndexPremiumElementView>>& PremiumElements() const { return _premiumElementList; }
    const std::vector<engine::Ref<CardSetIndexMapElementView>>& MapElements() const { return _mapElementList; }

private:
    std::vector<engine::Ref<CardSetIndexPremiumElementView>> _premiumElementList;
    std::vector<engine::Ref<CardSetIndexMapElementView>> _mapElementList;
    bool _inited = false;
};

}  // namespace kvx

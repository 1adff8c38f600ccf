#pragma once
// One map's row of the card-set index: up to three of the map's card sets, each with its icon, banner,
// name and progress ("n/9"). A locked map shows "Unlock with Map " + its id over the filled slots and no
// set buttons; slots beyond the map's sets are hidden. A map with more sets than slots shows its first
// three. A set button opens its set.

#include "data/entities/Records.h"
#include "data/entities/UserMap.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "ui/base/BaseElementView.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace kvx {

class CardSetIndexMapElementView : public BaseElementView {
    QV_COMPONENT(CardSetIndexMapElementView)

public:
    static constexpr std::size_t kSlotCount = 3;

    std::shared_ptr<::kvx::UserMap> UserMap;
    std::vector<std::shared_ptr<::kvx::CardSet>> CardSetList;

    // Set in the template: three of each.
    std::vector<engine::Ref<engine::GameObject>> CardSetButtonList;
    std::vector<engine::Ref<engine::Image>> CardSetIconList;
    std::vector<engine::Ref<engine::Image>> CardSetBannerList;
    std::vector<engine::Ref<engine::Text>> CardSetNameTextList;
    std::vector<engine::Ref<engine::Text>> CardSetProgressTextList;
    engine::Ref<engine::GameObject> LockedContainer;
    engine::Ref<engine::Text> LockedText;

    void Init(std::shared_ptr<::kvx::UserMap> userMap, std::vector<std::shared_ptr<::kvx::CardSet>> cardSetList);
    // The lock, the set buttons and the progress texts.
    void UpdateUI();
    void OnCardSetButton1Click();
    void OnCardSetButton2Click();
    void OnCardSetButton3Click();

private:
    void OpenSet(std::size_t slot);
};

}  // namespace kvx

/*
 * Shows the card sets of one map as numbered slots, where slot k takes the k-th set and the k-th
 * entry of each widget list. Init stores the map and its sets and draws what depends only on the
 * set, then UpdateUI adds the lock state and the progress. A tap on a button goes through OpenSet,
 * which turns the slot back into its set.
 */
#include "screens/collections/cards/CardSetIndexMapElementView.h"

#include "rules/UserService.h"
#include "screens/collections/cards/CardSetLook.h"
#include "ui/base/SetShown.h"

#include <string>
#include <utility>

namespace kvx {

QV_DEFINE_COMPONENT(CardSetIndexMapElementView) {
    QV_BASE(BaseElementView);
    QV_FIELD(CardSetButtonList);
    QV_FIELD(CardSetIconList);
    QV_FIELD(CardSetBannerList);
    QV_FIELD(CardSetNameTextList);
    QV_FIELD(CardSetProgressTextList);
    QV_FIELD(LockedContainer);
    QV_FIELD(LockedText);
    QV_METHOD(OnCardSetButton1Click);
    QV_METHOD(OnCardSetButton2Click);
    QV_METHOD(OnCardSetButton3Click);
}

namespace {

// Gives null for a slot the list does not reach, so a template with fewer widgets than slots is
// not read past its end.
template <class T>
T* At(const std::vector<engine::Ref<T>>& list, std::size_t k) {
    return k < list.size() ? list[k].Get() : nullptr;
}

}  // namespace

void CardSetIndexMapElementView::Init(std::shared_ptr<::kvx::UserMap> userMap,
                                      std::vector<std::shared_ptr<::kvx::CardSet>> cardSetList) {
    UserMap = std::move(userMap);
    CardSetList = std::move(cardSetList);
    if (LockedText && UserMap) LockedText->SetText("Unlock with Map " + std::to_string(UserMap->MapId()));
    auto rules = UserService();
    // Both limits are needed: sets beyond the slot count are not drawn, and slots beyond the last
    // set are left alone.
    for (std::size_t k = 0; k < kSlotCount && k < CardSetList.size(); ++k)
        ShowCardSetLook(ViewManager(), *rules, *CardSetList[k], At(CardSetIconList, k), At(CardSetBannerList, k),
                        At(CardSetNameTextList, k));
    UpdateUI();
}

void CardSetIndexMapElementView::UpdateUI() {
    // A missing map counts as locked, so its buttons stay hidden.
    const bool locked = !UserMap || !UserMap->IsUnlocked();
    SetShown(LockedContainer, locked);
    // Runs over the buttons rather than the sets so that spare ones are hidden: with two sets on
    // an unlocked map, buttons 0 and 1 show and button 2 does not.
    for (std::size_t k = 0; k < CardSetButtonList.size(); ++k)
        SetShown(CardSetButtonList[k], k < CardSetList.size() && !locked);
    auto rules = UserService();
    for (std::size_t k = 0; k < kSlotCount && k < CardSetList.size(); ++k)
        if (engine::Text* text = At(CardSetProgressTextList, k))
            text->SetText(CardSetProgressText(*rules, CardSetList[k]->CardSetId));
}

// A slot without a set is ignored. The lock is not tested again here; UpdateUI hides the buttons
// of a locked map.
void CardSetIndexMapElementView::OpenSet(std::size_t slot) {
    if (slot < CardSetList.size()) OpenCardSetPanel(ViewManager(), CardSetList[slot]);
}

// The handlers are numbered from 1 but the slots from 0, so button 1 opens slot 0.
void CardSetIndexMapElementView::OnCardSetButton1Click() { OpenSet(0); }
void CardSetIndexMapElementView::OnCardSetButton2Click() { OpenSet(1); }
void CardSetIndexMapElementView::OnCardSetButton3Click() { OpenSet(2); }

}  // namespace kvx

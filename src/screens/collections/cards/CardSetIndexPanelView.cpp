/*
 * Builds the card-set index from the rules' card sets and leads on to the store. The first Init
 * scans CardSetDict: a set of map 0 becomes a premium row at once, while other map ids are
 * gathered first and become map rows in a second step. Both kinds of row are cloned by MakeRow and
 * filled by their own Init, then held in two lists. RefreshProgress walks those lists, and the
 * card-set panel calls it too, so progress changes reach rows that already exist.
 */
#include "screens/collections/cards/CardSetIndexPanelView.h"

#include "engine/core/Log.h"
#include "framework/Constants.h"
#include "rules/UserService.h"
#include "screens/collections/cards/CardSetIndexMapElementView.h"
#include "screens/collections/cards/CardSetIndexPremiumElementView.h"
#include "screens/collections/store/StoreProductPanelView.h"
#include "ui/ViewManager.h"
#include "ui/base/CallLog.h"
#include "ui/overlay/GameOverlayView.h"
#include "ui/sound/SoundManager.h"

#include <algorithm>
#include <string>
#include <utility>

namespace kvx {

QV_DEFINE_COMPONENT(CardSetIndexPanelView) {
    QV_BASE(BaseStopTimePanelView);
    QV_FIELD(NormalContainer);
    QV_FIELD(PremiumElementGrid);
    QV_FIELD(PremiumElementTemplate);
    QV_FIELD(MapElementGrid);
    QV_FIELD(MapElementTemplate);
    QV_FIELD(EventContainer);
    QV_METHOD(OnStoreProductButtonClick);
    QV_METHOD(OnNormalButtonClick);
    QV_METHOD(OnEventButtonClick);
}

namespace {

constexpr engine::Color kBlack{0, 0, 0, 1};

// A row made from `original` under `grid`, named `name`; its view, or null with an error.
template <class View, class Grid>
View* MakeRow(const engine::Ref<engine::GameObject>& original, const engine::Ref<Grid>& grid, std::string name) {
    if (!original) {
        engine::Log::Error("CardSetIndexPanelView has no template for {}", View::kTypeName);
        return nullptr;
    }
    // A missing grid is tolerated, unlike a missing template: the row is then made without a
    // parent.
    engine::GameObject& made =
        engine::GameObject::Instantiate(*original, grid ? &grid->GetTransform() : nullptr);
    made.SetName(std::move(name));
    // Switched on explicitly, so the row shows even when the template itself is kept inactive.
    made.SetActive(true);
    auto* view = made.GetComponent<View>();
    if (!view) engine::Log::Error("the card-set index's row template has no {}", View::kTypeName);
    return view;
}

}  // namespace

void CardSetIndexPanelView::Init() {
    Show();
    LogCall("CardSetIndexPanelView.Init");
    auto rules = UserService();
    if (_inited) {
        RefreshProgress();
    } else {
        // Set before the rows are built, so building runs once: a row that cannot be made now is
        // not tried again at a later opening.
        _inited = true;
        std::vector<int> mapIds;
        // Each map id is kept once, in order of first appearance. Sets with map ids 0, 2, 1, 2
        // give one premium row and mapIds {2, 1}.
        for (const auto& [id, cardSet] : rules->CardSetDict()) {
            if (cardSet->MapId == 0) {
                // A null row is not stored, so the lists hold only rows that were really made.
                if (auto* row = CreatePremiumElementView(cardSet)) _premiumElementList.emplace_back(row);
            } else if (std::find(mapIds.begin(), mapIds.end(), cardSet->MapId) == mapIds.end()) {
                mapIds.push_back(cardSet->MapId);
            }
        }
        for (int mapId : mapIds) {
            auto userMap = rules->GetUserMap(mapId);
            if (!userMap) {
                engine::Log::Warning("card-set index: map {} of a card set has no player row; it gets no row", mapId);
                continue;
            }
            // Only a map whose configuration is found and names an event is left out; a map with a
            // null Map() still gets its row.
            if (userMap->Map() && userMap->Map()->EventId != 0) continue;
            std::vector<std::shared_ptr<CardSet>> sets;
            // The second pass keeps the dictionary's order, which decides the sets that land in
            // the map row's three slots.
            for (const auto& [id, cardSet] : rules->CardSetDict())
                if (cardSet->MapId == mapId) sets.push_back(cardSet);
            if (auto* row = CreateMapElementView(std::move(userMap), std::move(sets))) _mapElementList.emplace_back(row);
        }
    }
    rules->CheckStartTutorial(TutorialId::EarnCardFinishDialog);
}

void CardSetIndexPanelView::RefreshProgress() {
    for (const auto& row : _premiumElementList)
        if (row) row->UpdateUI();
    for (const auto& row : _mapElementList)
        if (row) row->UpdateUI();
}

CardSetIndexPremiumElementView* CardSetIndexPanelView::CreatePremiumElementView(std::shared_ptr<CardSet> cardSet) {
    if (!cardSet) return nullptr;
    // The id is read for the row's name before the pointer is moved into the row's Init below.
    auto* row = MakeRow<CardSetIndexPremiumElementView>(PremiumElementTemplate, PremiumElementGrid,
                                                        "Premium" + std::to_string(cardSet->CardSetId));
    if (row) row->Init(std::move(cardSet));
    return row;
}

CardSetIndexMapElementView* CardSetIndexPanelView::CreateMapElementView(std::shared_ptr<UserMap> userMap,
                                                                        std::vector<std::shared_ptr<CardSet>> cardSetList) {
    if (!userMap) return nullptr;
    auto* row = MakeRow<CardSetIndexMapElementView>(MapElementTemplate, MapElementGrid,
                                                    "Map" + std::to_string(userMap->MapId()));
    if (row) row->Init(std::move(userMap), std::move(cardSetList));
    return row;
}

void CardSetIndexPanelView::OnCloseButtonClick() {
    BaseStopTimePanelView::OnCloseButtonClick();
    UserService()->UpdateDisplayStar();
}

void CardSetIndexPanelView::OnStoreProductButtonClick() {
    if (auto* sound = SoundManager()) sound->PlayButtonGeneral();
    auto* views = ViewManager();
    if (!views) return;
    // The overlay may run the lambda after this method has returned, so it holds references and
    // tests both again instead of using raw pointers.
    engine::Ref<CardSetIndexPanelView> self(this);
    engine::Ref<::kvx::ViewManager> manager(views);
    auto open = [self, manager] {
        if (self) self->Close();
        if (manager && manager->StoreProductPanelView) manager->StoreProductPanelView->Init("Chest");
    };
    // Without an overlay the same steps run at once, so the shortcut still works, only without the
    // transition.
    if (views->GameOverlayView)
        views->GameOverlayView->ShowColorTransitionOverlay(kBlack, kStoreTransitionDelay, open, kStoreTransitionFadeOut);
    else
        open();
}

void CardSetIndexPanelView::OnNormalButtonClick() {}

void CardSetIndexPanelView::OnEventButtonClick() {}

}  // namespace kvx

/*
 * Runs the store through two steps: Init ties the top bar to the player's data and then selects a
 * tab, and SelectStore builds a tab once and afterwards only switches what is shown. The tab
 * buttons go straight to SelectStore, so changing tabs leaves the subscriptions alone. Tiles are
 * copied from templates, and the number really made sets each section's height. The built flags
 * belong to the panel and are not reset here, so a tab keeps the products of its first selection
 * even when the store is opened again.
 */
#include "screens/collections/store/StoreProductPanelView.h"

#include "data/entities/UserData.h"
#include "engine/core/Log.h"
#include "framework/Constants.h"
#include "framework/Converters.h"
#include "framework/PropertyWeakSubscription.h"
#include "framework/TextFormat.h"
#include "rules/UserService.h"
#include "screens/collections/store/DailyDealElementView.h"
#include "screens/collections/store/StoreProductChestElementView.h"
#include "screens/collections/store/StoreProductElementView.h"
#include "ui/ViewManager.h"
#include "ui/base/CallLog.h"
#include "ui/base/SetShown.h"
#include "ui/sound/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kvx {

QV_DEFINE_COMPONENT(StoreProductPanelView) {
    QV_BASE(BaseStopTimePanelView);
    QV_FIELD(EnergyText);
    QV_FIELD(GemText);
    QV_FIELD(CoinText);
    QV_FIELD(EnergyButton);
    QV_FIELD(CoinButton);
    QV_FIELD(ChestButton);
    QV_FIELD(GemButton);
    QV_FIELD(EnergyButtonHighlight);
    QV_FIELD(CoinButtonHighlight);
    QV_FIELD(ChestButtonHighlight);
    QV_FIELD(GemButtonHighlight);
    QV_FIELD(ElementGrid);
    QV_FIELD(EnergyLayout);
    QV_FIELD(EnergyElementGrid);
    QV_FIELD(DailySpinButton);
    QV_FIELD(DailySpinTextRect);
    QV_FIELD(DailySpinRemainTimeText);
    QV_FIELD(CoinLayout);
    QV_FIELD(CoinElementGrid);
    QV_FIELD(ChestSpecialLayout);
    QV_FIELD(ChestSpecialElementGrid);
    QV_FIELD(DailyDealLayout);
    QV_FIELD(DailyDealElementGrid);
    QV_FIELD(DailyDealRemainTimeText);
    QV_FIELD(ChestLayout);
    QV_FIELD(ChestLockedContainer);
    QV_FIELD(ChestElementGrid);
    QV_FIELD(GemLayout);
    QV_FIELD(GemElementGrid);
    QV_FIELD(StoreProductElementTemplate);
    QV_FIELD(StoreProductChestElementTemplate);
    QV_FIELD(DailyDealElementTemplate);
    QV_METHOD(OnEnergyButtonClick);
    QV_METHOD(OnCoinButtonClick);
    QV_METHOD(OnChestButtonClick);
    QV_METHOD(OnGemButtonClick);
    QV_METHOD(OnDailySpinButtonClick);
}

namespace {

// The products of one section by ascending Order; equal orders keep the list's order.
std::vector<std::shared_ptr<StoreProduct>> SectionProducts(UserService& rules, std::string_view storeType) {
    std::vector<std::shared_ptr<StoreProduct>> products;
    // Null products are dropped here because the sort below dereferences both of its arguments.
    for (const auto& product : rules.StoreProductList())
        if (product && product->StoreType == storeType) products.push_back(product);
    // Products A, B and C with orders 2, 1 and 1 come out as B, C, A; a plain sort would be free
    // to swap B and C.
    std::stable_sort(products.begin(), products.end(),
                     [](const auto& a, const auto& b) { return a->Order < b->Order; });
    return products;
}

// A copy of `elementTemplate` under `parent`, named and shown; null without a template.
engine::GameObject* Spawn(engine::GameObject* elementTemplate, engine::Transform* parent, std::string name) {
    if (!elementTemplate) return nullptr;
    engine::GameObject& made = engine::GameObject::Instantiate(*elementTemplate, parent);
    made.SetName(std::move(name));
    // Activated explicitly, so that the copy shows even when the template itself is kept inactive.
    made.SetActive(true);
    return &made;
}

// Lets an unset grid reference reach Spawn as a null parent instead of being dereferenced.
engine::Transform* TransformOf(engine::Component* component) {
    return component ? &component->GetTransform() : nullptr;
}

// Reports two cases alike: the template is not set, or its copy lacks the view component the
// caller needs.
void NoTemplate(const engine::GameObject& panel, std::string_view field) {
    engine::Log::Error("StoreProductPanelView on \"{}\" has no {}", panel.Path(), field);
}

}  // namespace

void StoreProductPanelView::Init(const std::string& storeType) {
    Show();
    LogCall("StoreProductPanelView.Init", storeType);
    auto rules = UserService();
    _userData = rules ? rules->UserData() : nullptr;
    // Followed while the store is open: closing drops the subscriptions, and opening it again while it is
    // open follows each balance once.
    for (auto& subscription : _userDataSubscriptions) RemoveDisposable(subscription);
    // Emptied after the removal above, so that the list holds just the handles of the current Init
    // and the next one does not remove old handles again.
    _userDataSubscriptions.clear();
    if (_userData) {
        // Ties one property to one refresh method. The handle is stored twice: with the panel's
        // disposables, and in the list that lets the next Init take it out again. The callback
        // captures this, so a subscription must not outlive the panel.
        auto follow = [this](tavro::PropertyId<UserData> property, void (StoreProductPanelView::*refresh)()) {
            _userDataSubscriptions.push_back(AddDisposable(
                tavro::PropertyWeakSubscription::Subscribe(_userData, property, [this, refresh] { (this->*refresh)(); })));
        };
        follow(UserData::UserCoinProperty, &StoreProductPanelView::OnUserCoinChanged);
        // Each refresh is also called directly, so the label shows the present value at once and
        // does not have to wait for the first change. The two energy properties share one refresh
        // because the label shows their sum.
        OnUserCoinChanged();
        follow(UserData::UserGemProperty, &StoreProductPanelView::OnUserGemChanged);
        OnUserGemChanged();
        follow(UserData::UserEnergyProperty, &StoreProductPanelView::OnEnergyChanged);
        follow(UserData::StackEnergyProperty, &StoreProductPanelView::OnEnergyChanged);
        OnEnergyChanged();
        follow(UserData::RemainSecondToNextDayProperty, &StoreProductPanelView::OnRemainSecondToNextDayChanged);
        OnRemainSecondToNextDayChanged();
        follow(UserData::DailySpinEnergyProperty, &StoreProductPanelView::OnDailySpinEnergyChanged);
        OnDailySpinEnergyChanged();
    }
    // Runs without user data too: the tab still opens, and the top bar keeps the texts it had.
    SelectStore(storeType);
}

void StoreProductPanelView::SelectStore(const std::string& storeType) {
    // Hidden first for every tab and shown again further down just for "Chest"; without this the
    // special chests would stay visible after a switch to another tab.
    SetShown(ChestSpecialLayout, false);
    auto rules = UserService();
    const bool chest = storeType == StoreType::Chest;
    if (rules) {
        struct Tab {
            std::string_view name;
            bool& inited;
            engine::LayoutElement* layout;
            engine::LayoutGroup* grid;
        };
        // The inited member is a reference to the panel's own flag, so setting it through the
        // const Tab still marks the tab as built for later selections.
        for (const Tab& tab : {Tab{StoreType::Energy, _energyInited, EnergyLayout.Get(), EnergyElementGrid.Get()},
                               Tab{StoreType::Coin, _coinInited, CoinLayout.Get(), CoinElementGrid.Get()},
                               Tab{StoreType::Gem, _gemInited, GemLayout.Get(), GemElementGrid.Get()}})
            if (storeType == tab.name && !tab.inited) {
                // Set before the tiles are made and whatever their number, so a section that
                // yields no tiles is not built again on the next selection.
                tab.inited = true;
                const int tiles = CreateSectionTiles(tab.name, tab.grid);
                UpdateLayoutElementHeight(tab.layout, tiles, kSectionHeaderHeight);
                engine::Log::Info("store: built tab {} ({} tiles)", tab.name, tiles);
            }
        if (chest && !_chestInited) {
            _chestInited = true;
            int chests = 0;
            // The comparison adds 1 for a tile that was made and 0 for a null result, so the
            // height follows the tiles that exist and not the length of the product list.
            for (const auto& product : SectionProducts(*rules, StoreType::Chest)) chests += CreateChestElementView(product) != nullptr;
            UpdateLayoutElementHeight(ChestLayout.Get(), chests, kSectionHeaderHeight);
            _chestSpecialTileCount = CreateSectionTiles(StoreType::ChestSpecial, ChestSpecialElementGrid.Get());
            UpdateLayoutElementHeight(ChestSpecialLayout.Get(), _chestSpecialTileCount, kSectionHeaderHeight);
            for (const auto& deal : rules->UserDailyDealList()) CreateDailyDealElementView(deal);
            engine::Log::Info("store: built tab Chest ({} chests, {} special, {} daily deals)", chests,
                              _chestSpecialTileCount, _dailyDealElementList.size());
        } else if (chest) {
            // Reached from the second selection of "Chest" on; in the first one the rows have just
            // been through their own Init.
            for (const auto& row : _dailyDealElementList)
                if (row) row->Resubscribe();
        }
    }
    // Only the tiles the panel made count: the grid holds its header too.
    if (chest) SetShown(ChestSpecialLayout, _chestSpecialTileCount > 0);

    struct Button {
        std::string_view tab;
        engine::GameObject* button;
        engine::GameObject* highlight;
    };
    // For "Coin", CoinButton is hidden and its highlight shown, while the other three tabs show
    // their button and hide their highlight.
    for (const Button& b : {Button{StoreType::Energy, EnergyButton.Get(), EnergyButtonHighlight.Get()},
                            Button{StoreType::Coin, CoinButton.Get(), CoinButtonHighlight.Get()},
                            Button{StoreType::Chest, ChestButton.Get(), ChestButtonHighlight.Get()},
                            Button{StoreType::Gem, GemButton.Get(), GemButtonHighlight.Get()}}) {
        if (b.button) b.button->SetActive(storeType != b.tab);
        if (b.highlight) b.highlight->SetActive(storeType == b.tab);
    }
    SetShown(EnergyLayout, storeType == StoreType::Energy);
    SetShown(CoinLayout, storeType == StoreType::Coin);
    SetShown(GemLayout, storeType == StoreType::Gem);
    SetShown(DailySpinButton, false);
    // Missing rules count as locked. The lock decides visibility alone: the chest tiles and deal
    // rows are built either way, so once the tutorial has finished, selecting the tab again is
    // enough to reveal them.
    const bool unlocked = rules && rules->IsTutorialFinished(TutorialId::EarnCardFinishDialog);
    SetShown(ChestLayout, chest && unlocked);
    SetShown(DailyDealLayout, chest && unlocked);
    SetShown(ChestLockedContainer, chest && !unlocked);
}

int StoreProductPanelView::CreateSectionTiles(std::string_view storeType, engine::LayoutGroup* grid) {
    auto rules = UserService();
    if (!rules) return 0;
    int made = 0;
    for (const auto& product : SectionProducts(*rules, storeType))
        made += CreateElementView(product, StoreProductElementTemplate.Get(), grid) != nullptr;
    return made;
}

void StoreProductPanelView::OnEnergyButtonClick() {
    if (auto* sound = SoundManager()) sound->PlayButtonGeneral();
    SelectStore(std::string(StoreType::Energy));
}

void StoreProductPanelView::OnCoinButtonClick() {
    if (auto* sound = SoundManager()) sound->PlayButtonGeneral();
    SelectStore(std::string(StoreType::Coin));
}

void StoreProductPanelView::OnChestButtonClick() {
    if (auto* sound = SoundManager()) sound->PlayButtonGeneral();
    SelectStore(std::string(StoreType::Chest));
}

void StoreProductPanelView::OnGemButtonClick() {
    if (auto* sound = SoundManager()) sound->PlayButtonGeneral();
    SelectStore(std::string(StoreType::Gem));
}

void StoreProductPanelView::OnCloseButtonClick() {
    // The override replaces the base handler, so this call is what keeps the normal closing
    // behaviour.
    BaseStopTimePanelView::OnCloseButtonClick();
    if (auto rules = UserService()) rules->UpdateDisplayStar();
}

void StoreProductPanelView::OnDailySpinButtonClick() {
    // The store closes before the daily spin opens, so the two panels are not asked to stand open
    // together.
    Close();
    if (auto* sound = SoundManager()) sound->PlayButtonGeneral();
    if (auto* views = ViewManager()) views->OpenDailySpin();
}

StoreProductElementView* StoreProductPanelView::CreateElementView(std::shared_ptr<StoreProduct> storeProduct,
                                                                  engine::GameObject* elementTemplate,
                                                                  engine::LayoutGroup* layoutGroup) {
    if (!storeProduct) return nullptr;
    engine::GameObject* tile = Spawn(elementTemplate, TransformOf(layoutGroup),
                                     std::string(kTileName) + std::to_string(storeProduct->StoreProductId));
    // A failed copy and a copy without the component both end as a null view, so one check covers
    // them.
    auto* view = tile ? tile->GetComponent<StoreProductElementView>() : nullptr;
    if (!view) {
        NoTemplate(GetGameObject(), "product tile template with a StoreProductElementView");
        return nullptr;
    }
    // The pointer is moved last, because the tile's name above still reads the product's id from
    // it.
    view->Init(std::move(storeProduct));
    return view;
}

StoreProductChestElementView* StoreProductPanelView::CreateChestElementView(std::shared_ptr<StoreProduct> storeProduct) {
    if (!storeProduct) return nullptr;
    engine::GameObject* tile = Spawn(StoreProductChestElementTemplate.Get(), TransformOf(ChestElementGrid.Get()),
                                     std::string(kChestTileName) + std::to_string(storeProduct->StoreProductId));
    auto* view = tile ? tile->GetComponent<StoreProductChestElementView>() : nullptr;
    if (!view) {
        NoTemplate(GetGameObject(), "StoreProductChestElementTemplate");
        return nullptr;
    }
    view->Init(std::move(storeProduct));
    return view;
}

DailyDealElementView* StoreProductPanelView::CreateDailyDealElementView(std::shared_ptr<UserDailyDeal> userDailyDeal) {
    if (!userDailyDeal) return nullptr;
    engine::GameObject* row = Spawn(DailyDealElementTemplate.Get(), TransformOf(DailyDealElementGrid.Get()),
                                    std::string(kDailyDealRowName) + std::to_string(userDailyDeal->Slot()));
    auto* view = row ? row->GetComponent<DailyDealElementView>() : nullptr;
    if (!view) {
        NoTemplate(GetGameObject(), "DailyDealElementTemplate");
        return nullptr;
    }
    // Listed so that a later selection of "Chest" can reach the row and have it follow its deal
    // again. Rows are added in call order, which is the order of the rules' deal list.
    _dailyDealElementList.emplace_back(view);
    view->Init(std::move(userDailyDeal));
    return view;
}

void StoreProductPanelView::UpdateLayoutElementHeight(engine::LayoutElement* layoutElement, int elementCount,
                                                      float initialHeight) {
    if (!layoutElement) return;
    // Integer division rounded up: 3 tiles give (3 + 2) / 3 = 1 row and 4 give 2, so a section
    // with the 40 header becomes 40 + 275 * 2 = 590 high. With no tiles the header height alone
    // remains.
    const int rows = (std::max(elementCount, 0) + kTilesPerRow - 1) / kTilesPerRow;
    layoutElement->SetMinHeight(initialHeight + kRowHeight * static_cast<float>(rows));
}

// Reads the balance from the user data instead of taking it as an argument, so the same method
// serves both the subscription and the direct call in Init.
void StoreProductPanelView::OnUserCoinChanged() {
    if (CoinText && _userData) CoinText->SetText(FormatGrouped(_userData->UserCoin()));
}

void StoreProductPanelView::OnUserGemChanged() {
    if (GemText && _userData) GemText->SetText(FormatGrouped(_userData->UserGem()));
}

void StoreProductPanelView::OnEnergyChanged() {
    // The first operand is widened before the addition, so the sum is formed in 64 bits:
    // 2,000,000,000 + 500,000,000 gives 2,500,000,000, which a 32-bit int could not hold.
    if (EnergyText && _userData)
        EnergyText->SetText(FormatGrouped(static_cast<std::int64_t>(_userData->UserEnergy()) + _userData->StackEnergy()));
}

void StoreProductPanelView::OnRemainSecondToNextDayChanged() {
    if (!_userData) return;
    // One text serves both labels, since the deals and the free spin wait for the same change of
    // day.
    const std::string left = Converters::UnitTimerText(_userData->RemainSecondToNextDay(), true, 2);
    if (DailyDealRemainTimeText) DailyDealRemainTimeText->SetText("Refresh in: " + left);
    if (DailySpinRemainTimeText) DailySpinRemainTimeText->SetText("Free spin in " + left);
}

void StoreProductPanelView::OnDailySpinEnergyChanged() {
    if (!_userData) return;
    const int freeSpins = _userData->DailySpinEnergy();
    // With 0 free spins the label stands at y = 20 and the timer shows; with 1 or more it stands
    // at y = 0 and the timer is hidden.
    if (DailySpinTextRect)
        DailySpinTextRect->SetAnchoredPosition(freeSpins <= 0 ? kDailySpinTextPositionNoFreeSpin : kDailySpinTextPosition);
    SetShown(DailySpinRemainTimeText, freeSpins == 0);
}

}  // namespace kvx

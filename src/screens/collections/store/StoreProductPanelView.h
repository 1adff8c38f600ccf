#pragma once
// The store, in the main scene (a stop-time panel), opened on one of its four tabs: "Energy", "Coin",
// "Chest" or "Gem". Its top bar follows the player's coins, gems and energy (with the stacked energy)
// while it is open. A tab lists its section's products (the store products of that StoreType by
// ascending Order, equal orders in list order) as tiles three to a row in one scroll view; the "Chest"
// tab lists the chest tiles, the special chests ("ChestSpecial", product tiles) and the three daily
// deals ("Refresh in: " and the time to the next day's deals above them). A tab is built the first time
// it is selected and kept: tiles are named "Tile" + product id, chest tiles "ChestTile" + product id,
// deal rows "DailyDeal" + slot, and the build is logged ("store: built tab Energy (3 tiles)"). A later
// selection of "Chest" has the deal rows follow their deals again.
//
// The chests and deals stay hidden behind the locked container until the earn-card tutorial (803) has
// finished; the special chests show whenever the panel made tiles for them. The daily-spin shortcut is
// hidden by every selection; its label and "Free spin in " timer still follow the free spins and the day.
// Closing the store lets game time run again and brings the shown star count up to date.

#include "data/entities/UserDailyDeal.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "ui/base/BasePanelView.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

class DailyDealElementView;
class StoreProductChestElementView;
class StoreProductElementView;
class UserData;
struct StoreProduct;

class StoreProductPanelView : public BaseStopTimePanelView {
    QV_COMPONENT(StoreProductPanelView)

public:
    static constexpr std::string_view kTileName = "Tile";
    static constexpr std::string_view kChestTileName = "ChestTile";
    static constexpr std::string_view kDailyDealRowName = "DailyDeal";
    // A section: a header this high above rows of three tiles this high.
    static constexpr float kSectionHeaderHeight = 40;
    static constexpr float kRowHeight = 275;
    static constexpr int kTilesPerRow = 3;
    // Where the daily-spin shortcut's label stands with free spins left and without.
    static constexpr engine::Vec2 kDailySpinTextPosition{0, 0};
    static constexpr engine::Vec2 kDailySpinTextPositionNoFreeSpin{0, 20};

    // Set in the scene.
    engine::Ref<engine::Text> EnergyText;
    engine::Ref<engine::Text> GemText;
    engine::Ref<engine::Text> CoinText;
    engine::Ref<engine::GameObject> EnergyButton;
    engine::Ref<engine::GameObject> CoinButton;
    engine::Ref<engine::GameObject> ChestButton;
    engine::Ref<engine::GameObject> GemButton;
    engine::Ref<engine::GameObject> EnergyButtonHighlight;
    engine::Ref<engine::GameObject> CoinButtonHighlight;
    engine::Ref<engine::GameObject> ChestButtonHighlight;
    engine::Ref<engine::GameObject> GemButtonHighlight;
    engine::Ref<engine::LayoutGroup> ElementGrid;  // the column of sections; not used by the panel
    engine::Ref<engine::LayoutElement> EnergyLayout;
    engine::Ref<engine::LayoutGroup> EnergyElementGrid;
    engine::Ref<engine::GameObject> DailySpinButton;
    engine::Ref<engine::RectTransform> DailySpinTextRect;
    engine::Ref<engine::Text> DailySpinRemainTimeText;
    engine::Ref<engine::LayoutElement> CoinLayout;
    engine::Ref<engine::LayoutGroup> CoinElementGrid;
    engine::Ref<engine::LayoutElement> ChestSpecialLayout;
    engine::Ref<engine::LayoutGroup> ChestSpecialElementGrid;
    engine::Ref<engine::LayoutElement> DailyDealLayout;
    engine::Ref<engine::LayoutGroup> DailyDealElementGrid;
    engine::Ref<engine::Text> DailyDealRemainTimeText;
    engine::Ref<engine::LayoutElement> ChestLayout;
    engine::Ref<engine::GameObject> ChestLockedContainer;
    engine::Ref<engine::LayoutGroup> ChestElementGrid;
    engine::Ref<engine::LayoutElement> GemLayout;
    engine::Ref<engine::LayoutGroup> GemElementGrid;
    engine::Ref<engine::GameObject> StoreProductElementTemplate;
    engine::Ref<engine::GameObject> StoreProductChestElementTemplate;
    engine::Ref<engine::GameObject> DailyDealElementTemplate;

    // Shows the panel, follows the top bar's balances and selects the tab of `storeType`.
    void Init(const std::string& storeType);
    // Shows the tab of `storeType`, built on its first selection; an unknown name builds nothing, hides
    // every section and shows every tab button.
    void SelectStore(const std::string& storeType);
    void OnEnergyButtonClick();
    void OnCoinButtonClick();
    void OnChestButtonClick();
    void OnGemButtonClick();
    void OnCloseButtonClick() override;
    void OnDailySpinButtonClick();

    // A tile of `storeProduct` from `elementTemplate` under `layoutGroup`, initialised; null without a
    // template.
    StoreProductElementView* CreateElementView(std::shared_ptr<StoreProduct> storeProduct,
                                               engine::GameObject* elementTemplate, engine::LayoutGroup* layoutGroup);
    // A chest tile of `storeProduct` under ChestElementGrid; null without a template.
    StoreProductChestElementView* CreateChestElementView(std::shared_ptr<StoreProduct> storeProduct);
    // A daily-deal row for `userDailyDeal` under DailyDealElementGrid; null without a template.
    DailyDealElementView* CreateDailyDealElementView(std::shared_ptr<UserDailyDeal> userDailyDeal);
    // The section's minimum height for `elementCount` tiles: initialHeight + a row height per started row
    // of three.
    void UpdateLayoutElementHeight(engine::LayoutElement* layoutElement, int elementCount, float initialHeight);

    void OnUserCoinChanged();
    void OnUserGemChanged();
    void OnEnergyChanged();
    void OnRemainSecondToNextDayChanged();
    void OnDailySpinEnergyChanged();

    // The daily-deal rows made so far, in the rules' slot order.
    const std::vector<engine::Ref<DailyDealElementView>>& DailyDealElements() const { return _dailyDealElementList; }

private:
    // The tiles of section `storeType` under `grid`, in order; answers how many were made.
    int CreateSectionTiles(std::string_view storeType, engine::LayoutGroup* grid);

    std::shared_ptr<UserData> _userData;
    std::vector<engine::Ref<DailyDealElementView>> _dailyDealElementList;
    bool _energyInited = false;
    bool _coinInited = false;
    bool _chestInited = false;
    bool _gemInited = false;
    // The special-chest tiles the panel made (the grid may hold other children).
    int _chestSpecialTileCount = 0;
    std::vector<std::shared_ptr<engine::Disposable>> _userDataSubscriptions;
};

}  // namespace kvx

/*
 * Builds and refreshes the upgrade panel of a map: the building tiles, the map experience, the
 * dungeon levels, the coin video offer and the map piece box. The first Init looks up the data and
 * creates the tiles; later ones only resubscribe them, while the damaged count, the panel's own
 * subscriptions and the two offers are renewed at each opening. The handlers for map experience
 * and dungeon level redraw their parts and are also called directly by Init. Tiles close the panel
 * through Close, which refuses while the upgrade tutorial is started.
 */
#include "screens/map/panels/UpgradeNodePanelView.h"

#include "screens/collections/store/PurchaseMapPiecePanelView.h"
#include "data/entities/UserData.h"
#include "data/entities/UserMap.h"
#include "data/entities/UserNode.h"
#include "engine/core/Log.h"
#include "engine/ui/LayoutGroup.h"
#include "framework/Constants.h"
#include "framework/PropertyWeakSubscription.h"
#include "framework/TextFormat.h"
#include "screens/map/RewardedVideo.h"
#include "screens/map/panels/UpgradeNodeElementView.h"
#include "rules/UserService.h"
#include "ui/ViewManager.h"
#include "ui/base/SetShown.h"
#include "ui/overlay/GameOverlayView.h"
#include "ui/reveal/EarnRewardPanelView.h"
#include "ui/reveal/RewardIcon.h"
#include "ui/sound/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kvx {

QV_DEFINE_COMPONENT(UpgradeNodePanelView) {
    QV_BASE(BaseStopTimePanelView);
    QV_FIELD(ElementTemplate);
    QV_FIELD(ElementGrid);
    QV_FIELD(ScrollView);
    QV_FIELD(NodeContainerRect);
    QV_FIELD(MapExpText);
    QV_FIELD(DamagedFrame);
    QV_FIELD(DamagedText);
    QV_FIELD(NextMapIcon);
    QV_FIELD(NextMapBase);
    QV_FIELD(NextMapBar);
    QV_FIELD(NextMapLockIcon);
    QV_FIELD(NextMapText);
    QV_FIELD(NextMapUnlockExpText);
    QV_FIELD(DungeonBaseList);
    QV_FIELD(DungeonLockIconList);
    QV_FIELD(DungeonNextLevelBarList);
    QV_FIELD(DungeonDisableContainerList);
    QV_FIELD(DungeonIconList);
    QV_FIELD(DungeonUnlockExpTextList);
    QV_FIELD(DungeonLevelTextList);
    QV_FIELD(CoinVideoButton);
    QV_FIELD(VideoEarnCoinAmountText);
    QV_FIELD(MapPieceContainer);
    QV_FIELD(MapPieceAmountText);
    QV_FIELD(MapPieceProgress);
    QV_FIELD(MapPieceButton);
    QV_FIELD(MapPieceComplete);
    QV_METHOD(OnCoinVideoButtonClick);
    QV_METHOD(OnMapPieceButtonClick);
}

namespace {

constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};
constexpr std::size_t kDungeonTiles = 3;  // the dungeon building's levels 2, 3 and 4
constexpr std::string_view kDungeonBaseLocked = "build_dungeon_bg_1";
constexpr std::string_view kDungeonBaseOpen = "build_dungeon_bg_2";

// Gives null for an index past the end as well as for an empty entry, so a list set shorter in the
// scene is tolerated. SetColor and SetText accept that null and do nothing.
template <class T>
T* At(const std::vector<engine::Ref<T>>& list, std::size_t k) {
    return k < list.size() ? list[k].Get() : nullptr;
}

void SetColor(engine::Image* image, const engine::Color& color) {
    if (image) image->SetColor(color);
}

void SetText(engine::Text* label, std::string text) {
    if (label) label->SetText(std::move(text));
}

template <class T>
void SetShownAt(const std::vector<engine::Ref<T>>& list, std::size_t k, bool shown) {
    if (k < list.size()) SetShown(list[k], shown);
}

}  // namespace

// The map, the dungeon node and the tiles are bound to the id of the first opening; later calls
// use `mapId` for the damaged count alone. One panel therefore has to be opened with the same map
// each time.
void UpgradeNodePanelView::Init(int mapId) {
    Show();
    auto* views = ViewManager();
    if (views && views->GameOverlayView) views->GameOverlayView->ShowTopCurrencyBar(true);
    auto rules = UserService();

    if (!_inited) {
        _inited = true;
        _userData = rules->UserData();
        _userMap = rules->GetUserMap(mapId);
        _dungeonNode = rules->GetDungeonNode(mapId);
        std::vector<std::shared_ptr<UserNode>> tiles;
        // A tile is made for a building of this map that has a row for its current level and whose
        // display type is Normal; others are left out of the grid.
        for (const auto& [id, userNode] : rules->UserNodeDict()) {
            const auto& node = userNode->Node();
            const auto& level = userNode->CurrentNodeLevel();
            if (node && node->MapId == mapId && level && level->DisplayType == NodeDisplayType::Normal)
                tiles.push_back(userNode);
        }
        // Buildings with equal Order keep the sequence in which the dictionary yielded them,
        // because the sort is stable.
        std::stable_sort(tiles.begin(), tiles.end(),
                         [](const auto& a, const auto& b) { return a->Node()->Order < b->Node()->Order; });
        for (const auto& userNode : tiles) CreateElementView(userNode);
        // The grid height depends on the number of created tiles, so it is fitted after the loop
        // has filled _elementList.
        FitElementGrid();
        if (_userMap) SetText(NextMapUnlockExpText.Get(), std::to_string(_userMap->TotalMapExp()));
        if (_dungeonNode) {
            const int dungeonId = _dungeonNode->NodeId();
            for (std::size_t k = 0; k < kDungeonTiles; ++k) {
                // Tile 0 stands for node level 2 but is labelled "Lv 1", and tile 2 for level 4
                // labelled "Lv 3". The icon and the required experience use the node level, the
                // label uses the tile's position.
                const int level = static_cast<int>(k) + 2;
                if (views)
                    ShowAtlasSprite(At(DungeonIconList, k), views->MapUIAtlas,
                                    "icon_node_" + std::to_string(dungeonId) + "_" + std::to_string(level));
                const auto row = rules->GetNodeLevel(dungeonId, level);
                SetText(At(DungeonUnlockExpTextList, k), row ? std::to_string(row->UnlockAmount) : std::string());
                SetText(At(DungeonLevelTextList, k), "Lv " + std::to_string(k + 1));
            }
        }
    } else {
        // The tiles live on between openings, so they are not created again; resubscribing also
        // refills them with the current values.
        for (const auto& tile : _elementList)
            if (tile) tile->Resubscribe();
    }

    // Must be set before OnMapExpChanged runs below, which chooses the colouring of the experience
    // text by this count.
    _damagedCount = rules->GetDamagedNodeCount(mapId);
    SetShown(DamagedFrame, _damagedCount > 0);
    if (_damagedCount > 0) SetText(DamagedText.Get(), FormatComposite("Damaged: {0}", {std::to_string(_damagedCount)}));

    if (_userMap)
        AddDisposable(tavro::PropertyWeakSubscription::Subscribe(_userMap, UserMap::MapExpProperty,
                                                                 [this] { OnMapExpChanged(); }));
    if (_dungeonNode)
        AddDisposable(tavro::PropertyWeakSubscription::Subscribe(_dungeonNode, UserNode::LevelProperty,
                                                                 [this] { OnDungeonLevelChanged(); }));
    // Subscribing is followed by a direct call to each handler, so the first drawing does not wait
    // for a change. Both return at once when the data they need is missing.
    OnMapExpChanged();
    OnDungeonLevelChanged();

    // The tutorial may start on this very opening, so the check comes before the scroll view is
    // locked. The enabled flag is written both ways, which frees the scrolling again at an opening
    // after the tutorial.
    rules->CheckStartTutorial(TutorialId::UpgradeNodeDialog);
    if (ScrollView) ScrollView->SetEnabled(!rules->IsTutorialStarted(TutorialId::UpgradeNodeDialog));

    UpdateCoinVideoButton();
    // Comes last because it can close the panel when the map pieces are complete.
    UpdateMapPieceContainer();
}

void UpgradeNodePanelView::Close() {
    // Through the upgrade tutorial the player stays here; once it is over (or never began) the panel closes.
    if (UserService()->IsTutorialStarted(TutorialId::UpgradeNodeDialog)) return;
    auto* views = ViewManager();
    // The currency bar that Init showed is hidden only when the panel really closes; a refused
    // Close returns before this and leaves it up.
    if (views && views->GameOverlayView) views->GameOverlayView->HideTopCurrencyBar();
    BaseStopTimePanelView::Close();
}

// Copies the template into the grid and activates the copy, whatever state the template is in.
// Only a tile with an UpgradeNodeElementView enters _elementList, the list that Init resubscribes
// and FitElementGrid counts.
void UpgradeNodePanelView::CreateElementView(const std::shared_ptr<UserNode>& userNode) {
    if (!ElementTemplate) {
        engine::Log::Error("UpgradeNodePanelView on \"{}\" has no ElementTemplate", GetGameObject().Path());
        return;
    }
    engine::GameObject& tile = engine::GameObject::Instantiate(*ElementTemplate, ElementGrid.Get());
    tile.SetName("Node" + std::to_string(userNode->NodeId()));
    tile.SetActive(true);
    auto* element = tile.GetComponent<UpgradeNodeElementView>();
    if (!element) {
        engine::Log::Error("the upgrade tile template \"{}\" has no UpgradeNodeElementView", ElementTemplate->Path());
        return;
    }
    element->Init(*this, userNode);
    _elementList.emplace_back(element);
}

// Sets the grid's height to what its rows need, using the layout group's own padding, cell size
// and spacing. Without a grid or a layout group the size stays as the scene has it.
void UpgradeNodePanelView::FitElementGrid() {
    if (!ElementGrid) return;
    const auto* grid = ElementGrid->GetComponent<engine::GridLayoutGroup>();
    if (!grid) return;
    const float width = ElementGrid->GetRect().width - static_cast<float>(grid->padding.left + grid->padding.right);
    // One gap is added to the width because the last column has none after it: 640 wide with cells
    // of 200 and gaps of 20 gives 660 / 220 = 3 columns. The minimum of 1 protects the division
    // below from zero.
    const int columns = grid->constraint == engine::GridConstraint::FixedColumnCount
                            ? std::max(1, grid->constraintCount)
                            : std::max(1, static_cast<int>(std::floor((width + grid->spacing.x) /
                                                                      (grid->cellSize.x + grid->spacing.x))));
    const int count = static_cast<int>(_elementList.size());
    // Rounds up, so 7 tiles in 3 columns give (7 + 2) / 3 = 3 rows. With cells 100 high and gaps
    // of 20 that makes 3 * 100 + 2 * 20 = 340 plus padding. No tiles give 0 rows, and the max
    // below keeps the gap count from becoming -1.
    const int rows = (count + columns - 1) / columns;
    const float height = static_cast<float>(grid->padding.top + grid->padding.bottom) +
                         static_cast<float>(rows) * grid->cellSize.y +
                         static_cast<float>(std::max(0, rows - 1)) * grid->spacing.y;
    ElementGrid->SetSizeDelta({ElementGrid->SizeDelta().x, height});
}

void UpgradeNodePanelView::OnMapExpChanged() {
    if (!_userMap) return;
    const std::string available = std::to_string(_userMap->AvailableMapExp());
    const std::string total = std::to_string(_userMap->TotalMapExp());
    // Without damage the whole text is white. With damage the available part stays outside the tag
    // and takes the label's own colour: 30 of 50 becomes "30<color=#ffffff>/50</color>".
    SetText(MapExpText.Get(), _damagedCount < 1 ? "<color=#ffffff>" + available + "/" + total + "</color>"
                                                 : available + "<color=#ffffff>/" + total + "</color>");
    // Compares the earned experience, not the available one, so damaged buildings do not lock the
    // next map's tile again.
    const bool complete = _userMap->MapExp() == _userMap->TotalMapExp();
    SetColor(NextMapIcon.Get(), complete ? kWhite : kGrey);
    if (auto* views = ViewManager())
        ShowAtlasSprite(NextMapBase.Get(), views->UIAtlas, complete ? kDungeonBaseOpen : kDungeonBaseLocked);
    SetShown(NextMapLockIcon, !complete);
    SetShown(NextMapBar, complete);
    SetShown(NextMapUnlockExpText, !complete);
    SetShown(NextMapText, complete);
}

// Puts each dungeon tile into one of three states by its required experience. With a need of 40,
// MapExp 30 is locked, MapExp 50 with 30 available is earned but lost, and 50 with 50 available is
// open. A missing level row counts as a need of 0.
void UpgradeNodePanelView::OnDungeonLevelChanged() {
    if (!_userMap || !_dungeonNode) return;
    auto rules = UserService();
    auto* views = ViewManager();
    for (std::size_t k = 0; k < kDungeonTiles; ++k) {
        const auto row = rules->GetNodeLevel(_dungeonNode->NodeId(), static_cast<int>(k) + 2);
        const int need = row ? row->UnlockAmount : 0;
        engine::Image* base = At(DungeonBaseList, k);
        if (_userMap->MapExp() < need) {
            SetShownAt(DungeonLockIconList, k, true);
            SetShownAt(DungeonDisableContainerList, k, false);
            SetShownAt(DungeonUnlockExpTextList, k, true);
            SetShownAt(DungeonLevelTextList, k, false);
            SetColor(At(DungeonIconList, k), kGrey);
            if (views) ShowAtlasSprite(base, views->UIAtlas, kDungeonBaseLocked);
            // Bar 1 follows the third tile alone: it is shown once that tile's experience has been
            // earned, and loss through damage does not hide it.
            if (k == 2) SetShownAt(DungeonNextLevelBarList, 1, false);
            continue;
        }
        SetShownAt(DungeonLockIconList, k, false);
        if (views) ShowAtlasSprite(base, views->UIAtlas, kDungeonBaseOpen);
        if (k == 2) SetShownAt(DungeonNextLevelBarList, 1, true);
        // Experience earned but lost again to damaged buildings.
        const bool lost = _userMap->AvailableMapExp() < need;
        // A lost tile keeps the open base and has no lock, but shows the disabled container, its
        // required experience instead of the level, and a grey icon.
        SetShownAt(DungeonDisableContainerList, k, lost);
        SetShownAt(DungeonLevelTextList, k, !lost);
        SetShownAt(DungeonUnlockExpTextList, k, lost);
        SetColor(At(DungeonIconList, k), lost ? kGrey : kWhite);
    }
}

// A player with any recorded purchase value above 0 gets the paid amount of the map, others the
// normal one. Without a map row the amount is 0.
int UpgradeNodePanelView::VideoCoinAmount() {
    const auto map = _userMap ? _userMap->Map() : nullptr;
    if (!map) return 0;
    return UserService()->UserStats()->HighestPurchasedIAPValue() > 0 ? map->PaidWatchVideoEarnCoin : map->WatchVideoEarnCoin;
}

void UpgradeNodePanelView::UpdateCoinVideoButton() {
    const bool offered = UserService()->CanWatchVideo();
    SetShown(CoinVideoButton, offered);
    if (offered) SetText(VideoEarnCoinAmountText.Get(), "+" + FormatGrouped(VideoCoinAmount()));
}

void UpgradeNodePanelView::OnCoinVideoButtonClick() {
    auto* views = ViewManager();
    // One video at a time: the flag stays set from the press until the player callback below
    // clears it, so repeated presses do nothing.
    if (_isWatching || !views) return;
    _isWatching = true;
    if (auto* sound = SoundManager()) sound->PlayButtonGeneral();
    const int amount = VideoCoinAmount();
    // The grant and the reveal belong to the main scene: they happen even when the map has gone meanwhile.
    auto grant = [manager = engine::Ref<::kvx::ViewManager>(views), rules = UserService(), userMap = _userMap, amount] {
        // The rules grant the coins from the map they are given; `amount`, read at the press, only
        // feeds the reveal. The shared map pointer is captured by value, so the grant needs
        // nothing from the panel.
        rules->WatchVideoEarnCoin(userMap);
        if (manager && manager->EarnRewardPanelView)
            manager->EarnRewardPanelView->Init(std::string(RewardType::Coin), amount, 0, false, nullptr);
    };
    engine::Ref<UpgradeNodePanelView> self(this);
    PlayRewardedVideo(*views, engine::Ref<BaseView>(this), std::move(grant), [self](bool watched) {
        self->_isWatching = false;
        // Watching can use up the offer, so the button is checked again; an unwatched video leaves
        // it as it was.
        if (watched) self->UpdateCoinVideoButton();
    });
}

void UpgradeNodePanelView::UpdateMapPieceContainer() {
    auto rules = UserService();
    const int mapId = _userMap ? _userMap->MapId() : 0;
    const bool nextUnlocked = rules->IsNextMapUnlocked(mapId);
    // The box is hidden when the stats do not ask for it or the next map is already open. The
    // list's top edge moves with it, between kListTopOffset and kListTopOffsetWithMapPieces, so
    // the list makes room for the box.
    if (!rules->UserStats()->ShowMapPieceRequirement() || nextUnlocked) {
        SetShown(MapPieceContainer, false);
        if (NodeContainerRect) {
            NodeContainerRect->SetOffsetMin({0, 0});
            NodeContainerRect->SetOffsetMax({0, kListTopOffset});
        }
    } else {
        const auto& currentMap = _userData ? _userData->CurrentMap() : nullptr;
        const int need = currentMap ? currentMap->RequireMapPieceCount : 0;
        // Capped at the need, so a surplus still counts as complete: 12 pieces for a need of 10
        // show "10/10", and the equality tests below hold. With 6 pieces the bar fills to 0.6.
        const int have = std::min(_userData ? _userData->UserMapPiece() : 0, need);
        SetShown(MapPieceContainer, true);
        SetText(MapPieceAmountText.Get(), std::to_string(have) + "/" + std::to_string(need));
        // A map that gates no successor needs no pieces: its box is full and complete.
        if (MapPieceProgress)
            MapPieceProgress->SetFillAmount(need > 0 ? static_cast<float>(have) / static_cast<float>(need) : 1.0f);
        SetShown(MapPieceComplete, have == need);
        SetShown(MapPieceButton, have < need);
        if (NodeContainerRect) {
            NodeContainerRect->SetOffsetMin({0, 0});
            NodeContainerRect->SetOffsetMax({0, kListTopOffsetWithMapPieces});
        }
        // With the pieces complete the map is updated first and then the view manager is asked to
        // move on; the panel closes only if that reports true.
        if (have == need && _userMap) {
            rules->CheckUpdateMap(_userMap);
            auto* views = ViewManager();
            if (views && views->CheckProgressNextMap(mapId)) Close();
        }
    }
    if (NextMapBase) NextMapBase->GetGameObject().SetActive(!nextUnlocked);
}

void UpgradeNodePanelView::OnMapPieceButtonClick() {
    auto* views = ViewManager();
    const auto map = _userMap ? _userMap->Map() : nullptr;
    if (!views || !views->PurchaseMapPiecePanelView || !map || !_userData) return;
    engine::Ref<UpgradeNodePanelView> self(this);
    // Asks for the missing pieces: a requirement of 10 with 7 owned opens the purchase for 3. The
    // callback redraws the box, which can in turn complete the map and close this panel.
    views->PurchaseMapPiecePanelView->Init(map->RequireMapPieceCount - _userData->UserMapPiece(), [self] {
        if (self) self->UpdateMapPieceContainer();
    });
}

}  // namespace kvx

#pragma once
// The opening of a chest the rules have already granted (UserService.EarnChest), in the main scene over
// the shared reward backdrop: every chest the player earns is staged here (a reward reveal's chest, a
// bought chest product, the attack's bonus chest, the dungeon result, the bonus chest banner).
//
// Init shows the panel, stops game time when asked, brings up the backdrop, lays the record on the
// tiles and starts the show (OpenChestAnimation), all on real time with the overlay's input blocker up:
//   0.5 s   the chest appears and bursts: "OpenOne" for exactly one tile, else "OpenMultiple" (with
//           "Premium" when a card of rarity 4 or 5 is in it; gems and food never make it premium), with
//           its sound; 2.133 s for one tile, else 2.433 s;
//   0.2 s   then the tiles drop one by one onto their spots of LevelSpotlist (entry n - 1 for n tiles),
//           each from 30 above in 0.15 s (OutBack 1) with "SFX_card_drop", 0.1 s apart;
//   0.2 s   after the last, "SFX_card_reveal" and every tile turns over (EarnChestElementView);
//   0.5 s   later the confirm button shows and the blocker comes down.
// So n tiles show the confirm 0.5 + (2.133 for n = 1, else 2.433) + 0.2 + 0.1 n + 0.2 + 0.5 s after Init.
// The tiles are the cards in draw order, then one gem tile, then one food tile (each when it pays).
// There are nine tiles, made from the template the first time and reused by every later chest. A chest
// of more rewards is warned of and its first nine are shown (the rules granted them all). Without a
// record (a chest the rules do not know) nothing is staged: the panel logs an error and goes on at once
// as its confirm would.
//
// The close goes on with the chain, only from a shown panel and so once: a chain with more chests gives
// the panel a hand-on, which its close runs (the next chest panel, over the same backdrop); else to the
// pet hatch when a pet was won (which then owns the backdrop, the time scale and the callback); else it
// closes the backdrop, gives the game its time back when it had stopped it, lets the map screen (when
// it is up) check its earn-card tutorial, and runs the callback, or without one shows the stars. A close
// during the show (from outside; the confirm is hidden then) takes the show's input blocker down first.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/loop/Task.h"
#include "engine/ui/Button.h"
#include "rules/InfoRecords.h"
#include "screens/collections/chests/RevealTweens.h"
#include "ui/Animators.h"
#include "ui/base/BasePanelView.h"
#include "ui/fit/LevelSpot.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace kvx {

class EarnChestElementView;

class EarnChestPanelView : public BasePanelView {
    QV_COMPONENT(EarnChestPanelView)

public:
    static constexpr std::size_t kTileCount = 9;
    // A card of this rarity or above makes the chest premium.
    static constexpr int kPremiumRarity = 4;
    // Real-time seconds of the show, and world units.
    static constexpr float kStartSeconds = 0.5f;
    static constexpr float kOpenOneSeconds = 2.133f;
    static constexpr float kOpenMultipleSeconds = 2.433f;
    static constexpr float kDropPauseSeconds = 0.2f;
    static constexpr float kDropHeight = 30;
    static constexpr float kDropSeconds = 0.15f;
    static constexpr float kDropOvershoot = 1;
    static constexpr float kTileSeconds = 0.1f;
    static constexpr float kRevealPauseSeconds = 0.2f;
    static constexpr float kRevealSeconds = 0.5f;

    // Set in the main scene.
    engine::Ref<::kvx::ChestAnimator> ChestAnimator;
    std::vector<LevelSpot> LevelSpotlist;
    engine::Ref<engine::Transform> ElementParent;
    engine::Ref<engine::GameObject> ElementTemplate;
    engine::Ref<engine::Button> ConfirmButton;

    void Init(std::shared_ptr<ChestInfo> chestInfo, int earnPetId, bool pauseGame, std::function<void()> callback);
    void Init(std::shared_ptr<ChestInfo> chestInfo, int earnPetId, bool pauseGame, std::function<void()> callback,
              std::function<void()> handOn);
    void OnConfirmButtonClick();
    void Close() override;
    // One tile made from the template under ElementParent; null without a template.
    EarnChestElementView* CreateElementView();
    engine::Task OpenChestAnimation();

    // The nine tiles (once made), tile 0 first, and how many the shown chest uses.
    const std::vector<engine::Ref<EarnChestElementView>>& Elements() const { return _elementList; }
    int CardCount() const { return _cardCount; }
    // Whether the show plays "...Premium" for the record.
    static bool IsPremium(const ChestInfo& chestInfo);

private:
    // Tiles 0, 1, ... given the cards, then the gems, then the food, as far as there are tiles.
    void LayTiles();
    void HideBlocker();

    std::vector<engine::Ref<EarnChestElementView>> _elementList;
    std::shared_ptr<::kvx::ChestInfo> _chestInfo;
    int _cardCount = 0;
    bool _inited = false;
    int _earnPetId = 0;
    std::function<void()> _callback;
    bool _pauseGame = false;
    std::function<void()> _handOn;
    bool _blocking = false;  // the show has the overlay's input blocker up
    double _initAt = 0;      // real time of the last Init
    RevealTweens _drops;
};

}  // namespace kvx

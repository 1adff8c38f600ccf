#pragma once
// The packs of a game event, in the main scene: one row per pack (EventPackElementView), made from the
// row template under ElementParent by CreateElementView. Init shows the panel over the reward backdrop and
// stops game time when asked (`pauseGame`); the callback it takes is kept and not run. Closing takes the
// backdrop down and, when Init stopped game time, lets it run again.

#include "data/entities/Entities.h"
#include "data/entities/Records.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "ui/base/BasePanelView.h"

#include <functional>
#include <memory>
#include <vector>

namespace kvx {

class EarnRewardElementView;
class EventPackElementView;

class EventPackPanelView : public BasePanelView {
    QV_COMPONENT(EventPackPanelView)

public:
    // Set in the scene.
    engine::Ref<engine::RectTransform> BannerRect;
    engine::Ref<engine::Text> BannerText;
    engine::Ref<engine::RectTransform> ElementParent;
    engine::Ref<engine::GameObject> ElementTemplate;

    // `rewardList` is not shown.
    void Init(const std::vector<Reward>& rewardList, bool pauseGame, std::function<void()> callback);
    // The reward backdrop up, and game time stopped when Init was asked to.
    void CheckInit();
    // A row of the pack `eventPackConfig` under ElementParent; null without a template.
    EventPackElementView* CreateElementView(const EventPackConfig& eventPackConfig);
    void Close() override;

    bool HasCallback() const { return static_cast<bool>(_callback); }

private:
    std::vector<engine::Ref<EarnRewardElementView>> _elementList;
    bool _inited = false;
    bool _pauseGame = false;
    std::function<void()> _callback;
};

}  // namespace kvx

#pragma once
// A ball of the map boards (the map ball and the frenzy balls): a rolling picture drawn with upright
// sprite frames. After every frame's updates the child sprite is turned upright again and shows the
// frame of the ball's spin, SkinName + "_01" to "_36" with the defaults (one frame per 10 degrees), from
// the view manager's map atlas.

#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "ui/base/BaseView.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Atlas;
}

namespace kvx {

class MapBall : public BaseView {
    QV_COMPONENT(MapBall)

public:
    engine::Ref<engine::SpriteRenderer> BallSprite;
    int _totalFrameCount = 36;
    std::string SkinName = "pinball";
    // Set by scenery triggers that act once per ball; cleared whenever the ball is placed at the launcher.
    bool TriggerFlag = false;

    void Init() { TriggerFlag = false; }
    void LateUpdate() override;

    // The frame (1 to `totalFrameCount`) of a ball turned by `degrees` (0 to below 360).
    static int FrameNumber(float degrees, int totalFrameCount);

private:
    // The frame last shown and its sprite, so an unchanged frame costs nothing; the frames of the skin
    // from the atlas they came from, each looked up once.
    int _shownFrame = 0;
    const engine::Sprite* _shownSprite = nullptr;
    const engine::Atlas* _framesAtlas = nullptr;
    std::string _framesSkin;
    std::vector<std::optional<std::shared_ptr<const engine::Sprite>>> _frames;
};

}  // namespace kvx

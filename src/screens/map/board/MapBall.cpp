/*
 * Turns a ball's rotation into a choice of sprite. LateUpdate cancels the rotation on the child
 * sprite, reads the angle from the ball itself, and sets a sprite only when the frame, the skin or
 * the sprite on show has changed.
 */
#include "screens/map/board/MapBall.h"

#include "engine/core/Transform.h"
#include "engine/render/Atlas.h"
#include "engine/render/Sprite.h"
#include "ui/ViewManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace kvx {

QV_DEFINE_COMPONENT(MapBall) {
    QV_BASE(BaseView);
    QV_FIELD(BallSprite);
    QV_FIELD(_totalFrameCount);
    QV_FIELD(SkinName);
}

int MapBall::FrameNumber(float degrees, int totalFrameCount) {
    if (totalFrameCount <= 0) return 1;
    // With 36 frames, 95 degrees gives floor(9.5) + 1 = 10. The clamp keeps 360 degrees, which
    // would give 37, at 36.
    const int frame = static_cast<int>(std::floor(degrees / (360.0f / static_cast<float>(totalFrameCount)))) + 1;
    return std::clamp(frame, 1, totalFrameCount);
}

void MapBall::LateUpdate() {
    if (!BallSprite) return;
    BallSprite->GetTransform().SetEulerAngles({0, 0, 0});
    const int frame = FrameNumber(GetTransform().LocalEulerAngles().z, _totalFrameCount);
    const auto& shown = BallSprite->GetSprite();
    if (shown && shown.get() == _shownSprite && frame == _shownFrame && SkinName == _framesSkin) return;
    auto* views = ViewManager();
    if (!views || !views->MapAtlas) return;
    const engine::Atlas* atlas = views->MapAtlas.Get();
    if (atlas != _framesAtlas || SkinName != _framesSkin || _frames.size() != static_cast<std::size_t>(_totalFrameCount)) {
        _framesAtlas = atlas;
        _framesSkin = SkinName;
        _frames.assign(static_cast<std::size_t>(std::max(_totalFrameCount, 1)), std::nullopt);
    }
    auto& cached = _frames[static_cast<std::size_t>(frame - 1)];
    // The optional also remembers a lookup that returned null, so a missing sprite is not searched
    // for again until the atlas, skin or frame count changes.
    if (!cached) cached = atlas->GetSprite(fmt::format("{}_{:02}", SkinName, frame));
    if (shown != *cached) BallSprite->SetSprite(*cached);
    _shownFrame = frame;
    _shownSprite = BallSprite->GetSprite().get();
}

}  // namespace kvx

#pragma once
// A rewarded video asked for by a view of the map scene: the upgrade panel's coin video and the map
// screen's energy video.
//
// The sound is paused and the advert service plays a video at the default placement of the current
// application details. The service answers later, possibly after the map scene has unloaded, so the
// answer is split by what it may touch: it always resumes the sound and, when the video was watched,
// runs `grant` (the rules' grant and the reveal, both of the main scene); `done` runs only while the
// asking view is still a live object, with whether the video was watched. Without an advert service
// the answer is "not watched", at once.

#include "engine/core/Ref.h"

#include <functional>

namespace kvx {

class BaseView;
class ViewManager;

void PlayRewardedVideo(ViewManager& views, engine::Ref<BaseView> view, std::function<void()> grant,
                       std::function<void(bool watched)> done);

}  // namespace kvx

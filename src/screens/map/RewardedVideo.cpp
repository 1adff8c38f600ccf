/*
 * Wraps one advert in a pause and resume of the sound and turns its outcome into the caller's two
 * callbacks.
 */
#include "screens/map/RewardedVideo.h"

#include "framework/ProjectApplicationDetails.h"
#include "online/IronSourceService.h"
#include "ui/ViewManager.h"
#include "ui/base/BaseView.h"
#include "ui/sound/SoundManager.h"

#include <memory>
#include <string>
#include <utility>

namespace kvx {

void PlayRewardedVideo(ViewManager& views, engine::Ref<BaseView> view, std::function<void()> grant,
                       std::function<void(bool watched)> done) {
    if (auto* sound = views.SoundManager()) sound->Pause();
    engine::Ref<ViewManager> manager(views);
    // Owns both callbacks and holds the manager and the view as Refs, so a late answer can test
    // which still exist. The grant runs before done, so done already sees its effects.
    auto answer = [manager, view, grant = std::move(grant), done = std::move(done)](bool watched) {
        if (manager)
            if (auto* sound = manager->SoundManager()) sound->Resume();
        if (watched && grant) grant();
        if (view && done) done(watched);
    };
    const std::shared_ptr<tavro::IAdsService> ads = views.AdsService();
    if (!ads) {
        answer(false);
        return;
    }
    const auto details = ProjectApplicationDetails::CurrentDetails();
    ads->PlayAd(details ? details->DefaultAdZoneKey() : std::string(), std::move(answer));
}

}  // namespace kvx

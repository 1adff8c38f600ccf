// What scripts read and set of the mode navigation:
//   check-host HOST      the host the view manager's connectivity check asks ("" for none), as the
//                        ConnectionCheckHost field of the main scene sets it; answers come from `http`
//   cheats on|off        the current skin's cheat switch, as a developer build's skin sets it: the map
//                        screen shows its cheat button when it opens with cheats on
//   probes               scenes (the loaded scenes, in load order, joined by ","), music (the music
//                        the sound manager last started, or "none"), exists PATH ("true" while an
//                        object is at PATH, "false" once it is gone), picture PATH (the resource path
//                        of the picture an image shows, or "none"), time-scale (the game's time scale),
//                        sound-plays ID (how often that sound has been played, headless runs only)
#include "devtools/script/BuiltInSteps.h"
#include "devtools/script/ScriptContext.h"
#include "engine/Platform.h"
#include "engine/audio/AudioBackend.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "framework/ProjectApplicationDetails.h"
#include "engine/scene/SceneManager.h"
#include "framework/SC.h"
#include "ui/ViewManager.h"
#include "ui/sound/SoundManager.h"

#include <fmt/format.h>

namespace kvx::script {

void AddNavigationSteps(StepRegistry& registry) {
    registry.AddStep("check-host", "check-host HOST", [](StepArgs& args) {
        std::string host = args.Text("HOST");
        return Do([host](ScriptContext&) {
            std::shared_ptr<ViewManager> views;
            if (!tavro::SC::TryResolve(views) || !views) return StepResult::Failed("the view manager has not started");
            views->ConnectionCheckHost = host;
            return StepResult::Passed();
        });
    });
    registry.AddStep("cheats", "cheats on|off", [](StepArgs& args) {
        const bool on = args.Choice("SWITCH", {"on", "off"}) == "on";
        return Do([on](ScriptContext&) {
            std::shared_ptr<ProjectApplicationDetails> details;
            try {
                details = ProjectApplicationDetails::CurrentDetails();
            } catch (const std::exception&) {
            }
            if (!details) return StepResult::Failed("no skin is selected yet");
            details->EnableCheat = on;
            return StepResult::Passed();
        });
    });
    registry.AddProbe("scenes", "scenes", false, [](ScriptContext& context, const std::string&) {
        std::string names;
        for (const engine::Scene& scene : context.Platform().GetScenes().LoadedScenes())
            if (scene.IsLoaded()) names += (names.empty() ? "" : ",") + scene.Name();
        return ProbeReading::Of(names);
    });
    registry.AddProbe("music", "music", false, [](ScriptContext&, const std::string&) {
        std::shared_ptr<SoundManager> sound;
        if (!tavro::SC::TryResolve(sound) || !sound) return ProbeReading::Unreadable("no sound manager");
        const auto& music = sound->CurrentMusic();
        return ProbeReading::Of(music ? *music : "none");
    });
    registry.AddProbe("exists", "exists PATH", true, [](ScriptContext& context, const std::string& path) {
        return ProbeReading::Of(context.Platform().GetScenes().FindPath(path, true) ? "true" : "false");
    });
    registry.AddProbe("picture", "picture PATH", true, [](ScriptContext& context, const std::string& path) {
        engine::GameObject* object = context.Platform().GetScenes().FindPath(path, true);
        auto* image = object ? object->GetComponent<engine::Image>() : nullptr;
        if (!image) return ProbeReading::Unreadable(fmt::format("no image \"{}\"", path));
        const auto& sprite = image->GetSprite();
        return ProbeReading::Of(sprite ? sprite->texture : "none");
    });
    registry.AddProbe("sound-plays", "sound-plays ID", true, [](ScriptContext& context, const std::string& id) {
        auto* recorder = dynamic_cast<engine::NullAudioBackend*>(&context.Platform().GetAudioBackend());
        if (!recorder) return ProbeReading::Unreadable("the sounds are played, not recorded (not headless)");
        long plays = 0;
        for (const auto& call : recorder->Calls()) plays += call.op == "play" && call.id == id;
        return ProbeReading::Of(std::to_string(plays));
    });
    registry.AddProbe("time-scale", "time-scale", false, [](ScriptContext& context, const std::string&) {
        return ProbeReading::Of(fmt::format("{}", context.Platform().GetClock().TimeScale()));
    });
}

}  // namespace kvx::script

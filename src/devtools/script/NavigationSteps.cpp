// The mode navigation's connectivity check and cheat switch, and what scripts read of the scenes and
// the sound (group "navigation" of --script-help).
#include "devtools/script/BuiltInSteps.h"
#include "devtools/script/ScriptContext.h"
#include "engine/Platform.h"
#include "engine/audio/AudioBackend.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Graphic.h"
#include "framework/ProjectApplicationDetails.h"
#include "engine/scene/SceneManager.h"
#include "framework/SC.h"
#include "ui/ViewManager.h"
#include "ui/sound/SoundManager.h"

#include <fmt/format.h>

#include <functional>
#include <string>

namespace kvx::script {

namespace {

// What `read` takes of the sprite of the image (or, with `renderers`, the sprite renderer) at `path`;
// "none" while it shows none.
ProbeReading ReadSprite(ScriptContext& context, const std::string& path,
                        const std::function<std::string(const engine::Sprite&)>& read, bool renderers = false) {
    // The pointer stays null when nothing is found at the path; the two lookups below test it
    // before use, so a missing object and one without the component end in the same problem text.
    engine::GameObject* object = context.Platform().GetScenes().FindPath(path, true);
    std::shared_ptr<const engine::Sprite> sprite;
    // An image goes before a sprite renderer: an object with both is read through its image, even
    // when that image shows no sprite. With `renderers` false, an object that has only a sprite
    // renderer is unreadable.
    if (auto* image = object ? object->GetComponent<engine::Image>() : nullptr)
        sprite = image->GetSprite();
    else if (auto* renderer = renderers && object ? object->GetComponent<engine::SpriteRenderer>() : nullptr)
        sprite = renderer->GetSprite();
    else
        return ProbeReading::Unreadable(renderers ? fmt::format("no image or sprite renderer \"{}\"", path)
                                                  : fmt::format("no image \"{}\"", path));
    // "none" is a value, not a problem, so a script can expect it of an image that is there but
    // empty; a missing image is unreadable and fails the same expectation.
    return ProbeReading::Of(sprite ? read(*sprite) : "none");
}

}  // namespace

// In a step, the outer lambda reads the arguments and the one given to Do acts on the running
// game. The inner one must capture by value, since `args` is only a reference of the outer call.
void AddNavigationSteps(StepRegistry& registry) {
    registry.BeginGroup("navigation");
    registry.AddStep("check-host", "check-host HOST",
                     "the host the connectivity check asks, as the view manager's ConnectionCheckHost field sets it "
                     "(\"\" for none); its answers come from http /kvx/check.txt ...", [](StepArgs& args) {
        std::string host = args.Text("HOST");
        return Do([host](ScriptContext&) {
            std::shared_ptr<ViewManager> views;
            // Both a failed lookup and a null result count as not started, so the host is never
            // written through a null pointer.
            if (!tavro::SC::TryResolve(views) || !views) return StepResult::Failed("the view manager has not started");
            views->ConnectionCheckHost = host;
            return StepResult::Passed();
        });
    });
    registry.AddStep("cheats", "cheats on|off",
                     "the current skin's cheat switch: a map screen opened with cheats on shows its cheat button",
                     [](StepArgs& args) {
        // Choice is given the two words allowed, so comparing with "on" is enough: "off" is what
        // makes this false.
        const bool on = args.Choice("SWITCH", {"on", "off"}) == "on";
        return Do([on](ScriptContext&) {
            std::shared_ptr<ProjectApplicationDetails> details;
            try {
                // Resolved when the step runs, so the switch goes to the skin current at that
                // moment. A standard exception is swallowed and leaves `details` null, which lets
                // the check below answer both for a throw and for a null result.
                details = ProjectApplicationDetails::CurrentDetails();
            } catch (const std::exception&) {
            }
            if (!details) return StepResult::Failed("no skin is selected yet");
            details->EnableCheat = on;
            return StepResult::Passed();
        });
    });
    registry.AddProbe("scenes", "scenes",
                      "the loaded scenes in load order, joined by \",\"",
                      false, [](ScriptContext& context, const std::string&) {
        // The comma is added only once a name is there: scenes A and B give "A,B". With no scene
        // loaded the reading is an empty text, not "none".
        std::string names;
        for (const engine::Scene& scene : context.Platform().GetScenes().LoadedScenes())
            if (scene.IsLoaded()) names += (names.empty() ? "" : ",") + scene.Name();
        return ProbeReading::Of(names);
    });
    registry.AddProbe("music", "music",
                      "the music the sound manager last started, or none",
                      false, [](ScriptContext&, const std::string&) {
        std::shared_ptr<SoundManager> sound;
        // Unreadable rather than "none", which is kept for a running sound manager without music.
        // A wait-for on this probe goes on waiting through both.
        if (!tavro::SC::TryResolve(sound) || !sound) return ProbeReading::Unreadable("no sound manager");
        const auto& music = sound->CurrentMusic();
        return ProbeReading::Of(music ? *music : "none");
    });
    registry.AddProbe("exists", "exists PATH",
                      "true while an object is at PATH, false once it is gone",
                      true, [](ScriptContext& context, const std::string& path) {
        // This probe is readable whether or not the object is found, so a script can wait for
        // "false" to see an object go. The other probes that take a path report a missing object
        // as a problem.
        return ProbeReading::Of(context.Platform().GetScenes().FindPath(path, true) ? "true" : "false");
    });
    registry.AddProbe("picture", "picture PATH",
                      "the resource path of the picture the image at PATH shows, or none",
                      true, [](ScriptContext& context, const std::string& path) {
        // `renderers` keeps its default here, so this probe reads images only.
        return ReadSprite(context, path, [](const engine::Sprite& sprite) { return sprite.texture; });
    });
    registry.AddProbe("sprite", "sprite PATH",
                      "the name of the sprite the image or sprite renderer at PATH shows (\"shop_frame_card_2\"), "
                      "the resource path of a picture loaded by its path, or none",
                      true, [](ScriptContext& context, const std::string& path) {
        engine::Resources& resources = context.Platform().GetResources();
        // The lambda may hold `resources` by reference because ReadSprite calls it before it
        // returns and does not keep it.
        return ReadSprite(
            context, path,
            [&resources](const engine::Sprite& sprite) {
                // A picture loaded by path is the whole texture of that path; an atlas's sprite is a part of one.
                const bool picture = !sprite.texture.empty() && resources.LoadTexture(sprite.texture).get() == &sprite;
                // The test compares addresses, so it relies on LoadTexture giving the same object
                // for the same path. A sprite cut from an atlas has a texture path too, but is
                // another object than the whole texture, and so reads as its name.
                return picture ? sprite.texture : sprite.name;
            },
            true);
    });
    registry.AddProbe("sound-plays", "sound-plays ID",
                      "how often the sound of that audio id has been played (headless runs only)",
                      true, [](ScriptContext& context, const std::string& id) {
        // The cast is made on a pointer so that another backend gives null here instead of an
        // exception.
        auto* recorder = dynamic_cast<engine::NullAudioBackend*>(&context.Platform().GetAudioBackend());
        if (!recorder) return ProbeReading::Unreadable("the sounds are played, not recorded (not headless)");
        long plays = 0;
        // Each comparison adds 1 or 0, and only a "play" call with exactly this id adds 1: play a,
        // play b, play a reads "2" for a. An id that was never played, or is misspelt, reads "0"
        // and is no problem.
        for (const auto& call : recorder->Calls()) plays += call.op == "play" && call.id == id;
        return ProbeReading::Of(std::to_string(plays));
    });
    registry.AddProbe("time-scale", "time-scale",
                      "the game's time scale", false, [](ScriptContext& context, const std::string&) {
        // Written in the shortest form that reads back as the same number. Expectations compare
        // text, so half speed is "0.5" and not "0.50".
        return ProbeReading::Of(fmt::format("{}", context.Platform().GetClock().TimeScale()));
    });
}

}  // namespace kvx::script

/*
 * Checks the audio catalogue, the manager that plays its clips, and the back ends beneath it. Most
 * manager tests use a NullAudioBackend, which records each command as a line of text, so a test
 * compares the exact commands sent as well as what the manager reports as playing. Sounds end by
 * the clip lengths in the catalogue as Update advances time, so no audio device is needed. The
 * last two tests cover audio inside a whole harness and how the mixer back end turns clip names
 * into paths.
 */
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioCatalogue.h"
#include "engine/audio/AudioManager.h"
#include "engine/audio/AudioSdlBackend.h"
#include "engine/core/Log.h"

#include "support/AssetFile.h"
#include "support/Harness.h"
#include "support/TempDir.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::AudioCatalogue;
using engine::AudioManager;
using engine::NullAudioBackend;
using Lines = std::vector<std::string>;

using testing_support::ReadAssetFile;

// Joins a manager with the shipped catalogue to a recording back end. The back end is declared
// first because members are built in order and the manager is constructed with it.
struct Audio {
    NullAudioBackend backend;
    AudioManager audio{*AudioCatalogue::Load("audio/AudioCatalogue.json", ReadAssetFile), backend};

    // Returns the recorded lines and clears them, so each call shows only what was sent since the
    // last one. Tests also call it just to drop the lines of their setup.
    Lines Take() {
        Lines lines = backend.Lines();
        backend.Clear();
        return lines;
    }
};

TEST(AudioCatalogue, LoadsClipsAndRejectsBadOnes) {
    auto catalogue = AudioCatalogue::Load("audio/AudioCatalogue.json", ReadAssetFile);
    ASSERT_TRUE(catalogue);
    const auto* rage = catalogue->Find("SFX_dungeon_2_boss_rage_loop");
    ASSERT_TRUE(rage);
    EXPECT_EQ(rage->category, "Sound");
    EXPECT_TRUE(rage->loop);
    EXPECT_FLOAT_EQ(catalogue->Find("SFX_coin")->length, 0.4f);

    struct Case {
        const char* text;
        const char* error;
    };
    // Each text has one fault and must give its own message. The second argument of Parse is the
    // name that appears in the message, here "bad". An id listed twice is refused even when the
    // two entries differ in category.
    const Case cases[] = {
        {"[", "audio catalogue bad: not JSON"},
        {R"({"clips": [{"category": "Sound", "length": 1}]})", "audio catalogue bad: a clip without an id"},
        {R"({"clips": [{"id": "A", "category": "Voice", "length": 1}]})",
         "audio catalogue bad: clip \"A\" is neither \"Music\" nor \"Sound\""},
        {R"({"clips": [{"id": "A", "category": "Sound"}]})", "audio catalogue bad: clip \"A\" has no valid length"},
        {R"({"clips": [{"id": "A", "category": "Sound", "length": 1}, {"id": "A", "category": "Music", "length": 1}]})",
         "audio catalogue bad: clip \"A\" listed twice"},
    };
    for (const auto& c : cases) {
        // A new capture for every case, so an error logged by an earlier one cannot satisfy the
        // check.
        engine::LogCapture log;
        EXPECT_FALSE(AudioCatalogue::Parse(c.text, "bad")) << c.text;
        EXPECT_TRUE(log.Has(engine::LogLevel::Error, c.error)) << c.text;
    }
}

// The ids the game builds from a rarity, a map id or a crown count must all be in the shipped catalogue,
// as must the music of every mode.
TEST(AudioCatalogue, ShippedCatalogueHoldsEveryMusicAndEveryComposedId) {
    auto catalogue = AudioCatalogue::Load("audio/AudioCatalogue.json", ReadAssetFile);
    ASSERT_TRUE(catalogue);
    std::vector<std::pair<std::string, std::string>> expected;  // id, category
    for (const char* music : {"BG_map", "BG_dungeon", "BG_steal", "BG_attack", "BG_frenzy"})
        expected.emplace_back(music, "Music");
    // The ids are composed from number ranges: rarities 1 to 4, maps 1 to 5 and crowns 0 to 3,
    // where 0 crowns needs a sound too.
    for (int rarity = 1; rarity <= 4; ++rarity) expected.emplace_back(fmt::format("SFX_slot_coin_{}", rarity), "Sound");
    for (int map = 1; map <= 5; ++map) expected.emplace_back(fmt::format("SFX_map_{}_dungeon_ready", map), "Sound");
    for (int crowns = 0; crowns <= 3; ++crowns)
        expected.emplace_back(fmt::format("SFX_dungeon_result_{}_crown", crowns), "Sound");
    for (const auto& [id, category] : expected) {
        const auto* clip = catalogue->Find(id);
        ASSERT_TRUE(clip) << id;
        EXPECT_EQ(clip->category, category) << id;
    }
    // The count is exact: a further music clip in the shipped catalogue fails here until the list
    // above and this number are extended.
    EXPECT_EQ(std::count_if(catalogue->Clips().begin(), catalogue->Clips().end(),
                            [](const engine::AudioClip& c) { return c.category == "Music"; }),
              5);
    // The whirlpool repeats its loop sound itself every 0.19 s: a short one-shot; the rage loop loops.
    EXPECT_FALSE(catalogue->Find("SFX_dungeon_2_whirlpool_loop")->loop);
    EXPECT_LE(catalogue->Find("SFX_dungeon_2_whirlpool_loop")->length, 0.19f);
    EXPECT_TRUE(catalogue->Find("SFX_dungeon_2_boss_rage_loop")->loop);
}

TEST(AudioManager, SoundsPlayForTheirLengthAndLoopsUntilStopped) {
    Audio a;
    a.audio.Play("SFX_coin");
    a.audio.Play("SFX_dungeon_2_boss_rage_loop");
    EXPECT_EQ(a.Take(), (Lines{"play SFX_coin 1", "play SFX_dungeon_2_boss_rage_loop 1"}));
    a.audio.Update(0.3f);
    EXPECT_TRUE(a.audio.IsPlaying("SFX_coin"));
    // Brings the time to 0.4 s, the full length of the coin sound, so it ends in this step.
    a.audio.Update(0.1f);
    EXPECT_FALSE(a.audio.IsPlaying("SFX_coin"));
    a.audio.Update(10);
    EXPECT_TRUE(a.audio.IsPlaying("SFX_dungeon_2_boss_rage_loop"));
    a.audio.Stop("SFX_dungeon_2_boss_rage_loop");
    EXPECT_FALSE(a.audio.IsPlaying("SFX_dungeon_2_boss_rage_loop"));
    // Only the loop has a stop line. The coin ran out by itself, and a sound that ends that way
    // sends no command.
    EXPECT_EQ(a.Take(), (Lines{"stop SFX_dungeon_2_boss_rage_loop 0"}));
}

TEST(AudioManager, OneMusicAtATime) {
    Audio a;
    // Nothing is playing yet, so this sends no line; the volume shows up in the music lines that
    // follow.
    a.audio.SetCategoryVolume("Music", 0.8f);
    a.audio.PlayMusic("BG_map");
    a.audio.PlayMusic("BG_dungeon");
    EXPECT_FALSE(a.audio.IsPlaying("BG_map"));
    EXPECT_TRUE(a.audio.IsPlaying("BG_dungeon"));
    // Starting the music that already plays is not ignored: it is stopped and started again.
    a.audio.PlayMusic("BG_dungeon");  // from its beginning again
    EXPECT_EQ(a.Take(), (Lines{"music BG_map 0.8", "stop BG_map 0", "music BG_dungeon 0.8", "stop BG_dungeon 0",
                               "music BG_dungeon 0.8"}));
}

TEST(AudioManager, PlaylistPlaysItsTracksInTurnUntilOtherMusicStarts) {
    auto catalogue = AudioCatalogue::Parse(R"({"clips": [{"id": "A", "category": "Music", "length": 1},
        {"id": "B", "category": "Music", "length": 2}]})", "playlist");
    ASSERT_TRUE(catalogue);
    NullAudioBackend backend;
    AudioManager audio(*catalogue, backend);
    engine::LogCapture log;
    // With no tracks set, this logs a warning and sends nothing to the back end.
    audio.PlayMusicPlaylist();
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "music playlist is empty"));

    audio.SetMusicPlaylist({"A", "B"});
    audio.PlayMusicPlaylist();
    // The tracks last 1 s and 2 s, so each step ends exactly one of them. A track that runs out
    // gets no stop line before the next one starts.
    audio.Update(1);  // A ends: B follows
    audio.Update(2);  // B ends: from the first again
    EXPECT_TRUE(audio.IsPlaying("A"));
    audio.PlayMusic("B");  // other music ends the list
    // Longer than B lasts. If the list were still in force, A would have been started again, and
    // both the check and the recorded lines would show it.
    audio.Update(5);
    EXPECT_FALSE(audio.IsPlaying("A"));
    EXPECT_EQ(backend.Lines(), (Lines{"music A 1", "music B 1", "music A 1", "stop A 0", "music B 1"}));
}

TEST(AudioManager, StopCategoryFadesOnlyThatCategory) {
    Audio a;
    a.audio.PlayMusic("BG_map");
    a.audio.Play("SFX_dungeon_2_boss_rage_loop");
    a.audio.Play("SFX_coin");
    a.Take();
    // A fading sound still counts as playing until the fade is over, and the fade time is passed
    // on in the stop line.
    a.audio.StopCategory("Sound", 0.5f);
    a.audio.StopCategory("Sound", 0.5f);  // already fading: nothing more
    EXPECT_EQ(a.Take(), (Lines{"stop SFX_dungeon_2_boss_rage_loop 0.5", "stop SFX_coin 0.5"}));
    // At 0.45 s the coin has passed its own 0.4 s, while the loop still has 0.05 s of its fade
    // left.
    a.audio.Update(0.45f);
    EXPECT_TRUE(a.audio.IsPlaying("SFX_dungeon_2_boss_rage_loop"));
    EXPECT_FALSE(a.audio.IsPlaying("SFX_coin"));  // its own end came first
    a.audio.Update(0.05f);
    EXPECT_FALSE(a.audio.IsPlaying("SFX_dungeon_2_boss_rage_loop"));
    EXPECT_TRUE(a.audio.IsPlaying("BG_map"));
    // A fade of 0 ends the music within the call, without waiting for an Update.
    a.audio.StopCategory("Music", 0);
    EXPECT_FALSE(a.audio.IsPlaying("BG_map"));
    EXPECT_EQ(a.Take(), (Lines{"stop BG_map 0"}));
}

TEST(AudioManager, CategoryVolumesApplyToWhatPlaysAndWhatStarts) {
    Audio a;
    EXPECT_EQ(a.audio.CategoryVolume("Sound"), 1);
    a.audio.PlayMusic("BG_map");
    a.audio.Play("SFX_dungeon_2_boss_rage_loop");
    a.Take();
    // Reaches the loop already playing at once and the coin started afterwards, but sends nothing
    // for the music.
    a.audio.SetCategoryVolume("Sound", 0.01f);
    a.audio.Play("SFX_coin");
    // Volumes are limited to 1, so 1.5 is stored and sent as 1. The line is sent although the
    // music was already at that volume.
    a.audio.SetCategoryVolume("Music", 1.5f);
    EXPECT_EQ(a.audio.CategoryVolume("Music"), 1);
    EXPECT_FLOAT_EQ(a.audio.CategoryVolume("Sound"), 0.01f);
    EXPECT_EQ(a.Take(), (Lines{"volume SFX_dungeon_2_boss_rage_loop 0.01", "play SFX_coin 0.01", "volume BG_map 1"}));
}

TEST(AudioManager, PauseHoldsEverySoundAndItsClock) {
    Audio a;
    a.audio.Play("SFX_coin");
    a.audio.Pause();
    // Far longer than the coin's 0.4 s, but a paused manager does not count the time, so the sound
    // is still playing afterwards.
    a.audio.Update(5);
    EXPECT_TRUE(a.audio.IsPlaying("SFX_coin"));
    EXPECT_TRUE(a.audio.IsPaused());
    a.audio.Resume();
    a.audio.Update(0.5f);
    EXPECT_FALSE(a.audio.IsPlaying("SFX_coin"));
    EXPECT_EQ(a.Take(), (Lines{"play SFX_coin 1", "pause", "resume"}));
}

TEST(AudioManager, UnknownIdLogsAWarningAndDoesNothing) {
    engine::LogCapture log;
    Audio a;
    a.audio.Play("SFX_map_9_dungeon_ready");
    a.audio.PlayMusic("BG_nowhere");
    a.audio.Stop("SFX_nope");
    EXPECT_FALSE(a.audio.IsPlaying("SFX_nope"));
    EXPECT_TRUE(a.Take().empty());
    // One warning for each call, including the question whether the sound is playing, which is why
    // the last id appears twice.
    EXPECT_EQ(log.Texts(engine::LogLevel::Warning),
              (Lines{"audio id not found: SFX_map_9_dungeon_ready", "audio id not found: BG_nowhere",
                     "audio id not found: SFX_nope", "audio id not found: SFX_nope"}));
}

TEST(PlatformAudio, CatalogueFromTheContentRealTimeAndPlaceholdersWhenLenient) {
    engine::TempDir content;
    content.Write("audio/AudioCatalogue.json", R"({"clips": [
        {"id": "SFX_coin", "category": "Sound", "length": 0.4},
        {"id": "BG_map", "category": "Music", "length": 90, "loop": true}]})");
    // Both modes log the warning for an unknown id. They differ in that the lenient one still
    // sends a play line to the back end, while the strict one sends nothing.
    for (bool lenient : {true, false}) {
        engine::HarnessOptions o;
        o.content = content.Path();
        o.lenientContent = lenient;
        engine::Harness h(o);
        AudioManager& audio = h.GetPlatform().GetAudio();
        h.GetClock().SetTimeScale(0);  // sounds keep real time
        audio.PlayMusic("BG_map");
        audio.Play("SFX_coin");
        audio.Play("SFX_slot_coin_9");
        EXPECT_TRUE(h.Log().Has(engine::LogLevel::Warning, "audio id not found: SFX_slot_coin_9"));
        Lines expected = {"music BG_map 1", "play SFX_coin 1"};
        if (lenient) expected.push_back("play SFX_slot_coin_9 1");
        EXPECT_EQ(h.Audio().Lines(), expected) << (lenient ? "lenient" : "strict");
        // Even in lenient mode the unknown sound is not tracked as playing.
        EXPECT_FALSE(audio.IsPlaying("SFX_slot_coin_9"));
        // The game clock stands still, yet the coin ends after 0.3 + 0.1 s, its catalogue length,
        // because audio runs on real time.
        h.RunSeconds(0.3);
        EXPECT_TRUE(audio.IsPlaying("SFX_coin"));
        h.RunSeconds(0.1);
        EXPECT_FALSE(audio.IsPlaying("SFX_coin"));
        EXPECT_TRUE(audio.IsPlaying("BG_map"));
    }

    // Default options name no content folder. A missing catalogue then gives an empty one without
    // logging an error.
    engine::Harness bare;
    EXPECT_TRUE(bare.GetPlatform().GetAudio().Catalogue().Clips().empty()) << "no catalogue file: an empty one";
    EXPECT_TRUE(bare.Log().Texts(engine::LogLevel::Error).empty());
}

// The mixer back end opens a clip's file only inside its audio folder, whatever the catalogue names.
TEST(SdlMixerAudio, ClipFilesResolveOnlyInsideTheAudioFolder) {
    engine::SdlMixerAudioBackend backend("/package/assets/audio");
    // A null second entry means that no path may be returned. Going up is allowed as long as the
    // result stays in the folder: "sfx/../music.ogg" does, while "sfx/../../../secret" ends two
    // levels above it. Absolute and empty names are refused as well.
    const std::pair<const char*, const char*> cases[] = {
        {"sfx/coin.wav", "/package/assets/audio/sfx/coin.wav"},
        {"sfx/../music.ogg", "/package/assets/audio/music.ogg"},
        {"../scenes/Map.json", nullptr},
        {"sfx/../../../secret", nullptr},
        {"/etc/passwd", nullptr},
        {"", nullptr},
    };
    for (const auto& [file, expected] : cases) {
        const auto path = backend.PathOf(file);
        if (expected) {
            ASSERT_TRUE(path) << file;
            // The path is normalised before comparing, so the back end may return it with its ".."
            // parts still in place.
            EXPECT_EQ(path->lexically_normal(), std::filesystem::path(expected)) << file;
        } else {
            EXPECT_FALSE(path) << file;
        }
    }
}

}  // namespace

// The sound manager: the stored volumes, music by id that is not restarted, and the near-silence of
// Pause/Resume with its remembered volumes.
#include "engine/audio/AudioManager.h"
#include "ui/UiWorld.h"
#include "ui/sound/SoundManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ui_testing::UiWorld;

TEST(SoundManager, AppliesTheStoredVolumesOrOne) {
    UiWorld w;
    // Stored before Init, which reads it. No sound volume is stored, so that one falls back to 1.
    w.Platform().GetSettings().SetFloat("music_volume", 0.25f);
    w.sound->Init();
    EXPECT_FLOAT_EQ(w.sound->MusicVolume(), 0.25f);
    EXPECT_FLOAT_EQ(w.sound->SoundVolume(), 1.0f);
    // Init also hands the volume to the audio category; it doesn't just remember it.
    EXPECT_FLOAT_EQ(w.Platform().GetAudio().CategoryVolume("Music"), 0.25f);
}

TEST(SoundManager, TheMusicLastStartedIsNotStartedAgainEvenOnceStopped) {
    UiWorld w;
    w.sound->PlayMusic("BG_map");
    w.sound->PlayMusic("BG_map");
    EXPECT_EQ(w.Count("music BG_map 1"), 1);
    // Stops the sound by id but leaves the remembered music id, which is what PlayMusic compares
    // with, so the next call starts nothing.
    w.sound->Stop("BG_map");
    w.sound->PlayMusic("BG_map");
    EXPECT_EQ(w.Count("music BG_map 1"), 1) << "stopping by other means does not forget the current music";
    // Another id replaces the remembered one, so BG_map counts as new again.
    w.sound->PlayMusic("BG_steal");
    w.sound->PlayMusic("BG_map");
    EXPECT_EQ(w.Count("music BG_map 1"), 2);
    w.sound->ResumeMusic();
    EXPECT_EQ(w.Count("music BG_map 1"), 3) << "ResumeMusic starts the current music from its beginning";
}

TEST(SoundManager, PauseRemembersTheVolumesFromBeforeTheFirstPauseAndResumeNeedsAPause) {
    struct Case {
        std::string calls;  // P = Pause, R = Resume
        float music, sound;
    };
    // In PPR the second Pause must not store the 0.01 set by the first, or Resume would bring back
    // 0.01 in place of 0.8 and 0.4. A Resume with no Pause before it, as in R or the second one of
    // PRR, changes nothing.
    for (const Case& c : {Case{"P", 0.01f, 0.01f}, Case{"PR", 0.8f, 0.4f}, Case{"PPR", 0.8f, 0.4f},
                          Case{"R", 0.8f, 0.4f}, Case{"RPR", 0.8f, 0.4f}, Case{"PRR", 0.8f, 0.4f},
                          Case{"PRP", 0.01f, 0.01f}}) {
        UiWorld w;
        // Two different volumes, so that swapping them on Resume would show.
        w.sound->SetMusicVolume(0.8f);
        w.sound->SetSoundVolume(0.4f);
        for (char call : c.calls) call == 'P' ? w.sound->Pause() : w.sound->Resume();
        EXPECT_FLOAT_EQ(w.sound->MusicVolume(), c.music) << c.calls;
        EXPECT_FLOAT_EQ(w.sound->SoundVolume(), c.sound) << c.calls;
    }
}

TEST(SoundManager, PlaysStopsAndAsksBySoundId) {
    UiWorld w;
    w.sound->PlayButtonGeneral();
    w.sound->PlayPanelOpen();
    w.sound->PlayButtonClose();
    w.sound->Play("SFX_coin");
    // The close button plays the panel's closing sound; it has no id of its own here.
    EXPECT_EQ(w.Sounds(), (std::vector<std::string>{"play SFX_button_general 1", "play SFX_panel_open 1",
                                                    "play SFX_panel_close 1", "play SFX_coin 1"}));
}

}  // namespace

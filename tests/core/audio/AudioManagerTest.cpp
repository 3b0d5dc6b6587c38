// Music and effects: switches, loops that stay alive but silent, fades in real time, scene loads.
#include "core/audio/AudioManager.h"
#include "core/container/ManagerContainer.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "support/EngineFixture.h"
#include "support/TempDataFolder.h"

using namespace game;

namespace {

// Runs the audio manager inside a real container and checks what its sources do as switches, time
// limits and scene loads act on them. The constructor registers two clips, hands the manager to
// the container through the "Splash" scene and runs three frames, so each test starts with the
// manager in place. Fades are given 1.1 s before their result is read.
class AudioTest : public testsupport::EngineFixture {
protected:
    AudioTest() {
        // Members are built before this body, so the temporary folder is already there when the
        // preferences are read again.
        engine::PlayerPrefs::Reload();
        theme = engine::AudioClipLibrary::Current().Register("Audio/theme.wav", 30);
        loopClip = engine::AudioClipLibrary::Current().Register("Audio/saw.wav", 2);
        audio = std::make_shared<AudioManager>();
        audio->defaultMusic = theme;
        // The scene callback holds its own shared pointer to the manager, so it doesn't depend on
        // the fixture's member.
        engine.RegisterScene("Splash", [a = audio] {
            engine::GameObject::Create("ManagerContainer")->AddComponent<ManagerContainer>()->managerGroups =
                {{{a}}};
        });
        engine.RegisterScene("MAP_1", [] {});
        engine.LoadScene("Splash");
        Frames(3);
    }
    testsupport::TempDataFolder folder;
    engine::AudioClipPtr theme, loopClip;
    std::shared_ptr<AudioManager> audio;
};

TEST_F(AudioTest, StartsTheDefaultMusicLoopingUnderTheContainer) {
    auto* music = audio->musicSource();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(music->loop);
    EXPECT_EQ(music->gameObject()->parent(), ManagerContainer::Instance()->gameObject());
    EXPECT_EQ(audio->sfxSource()->gameObject()->name(), "SFXSource");
}

TEST_F(AudioTest, EffectsOffKeepLoopsAliveButSilentAndCreateNone) {
    audio->PlaySfx(loopClip, true, 0);
    ASSERT_EQ(audio->LoopingCopies(loopClip).size(), 1u);
    // Scaled time stands still from here on. A fade that followed it would never end, so reaching
    // volume 0 within 1.1 s shows that real time drives it.
    engine.SetTimeScale(0);
    audio->SetSFX(false);
    engine.RunSeconds(1.1);
    auto copies = audio->LoopingCopies(loopClip);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_TRUE(copies[0]->isPlaying());
    EXPECT_FLOAT_EQ(copies[0]->volume(), 0.0f) << "the fade runs in real time";
    audio->PlaySfx(loopClip, true, 0);
    EXPECT_EQ(audio->LoopingCopies(loopClip).size(), 1u) << "no copy while effects are off";
    audio->SetSFX(true);
    engine.RunSeconds(1.1);
    // The copy from the start of the test is the one that gets its volume back. It kept playing at
    // volume 0, so no new copy was needed.
    EXPECT_FLOAT_EQ(copies[0]->volume(), 1.0f);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("sfx_audio"), 1);
}

TEST_F(AudioTest, SceneLoadRemovesEveryLoop) {
    audio->PlaySfx(loopClip, true, 0);
    engine.LoadScene("MAP_1");
    Frames(1);
    EXPECT_TRUE(audio->LoopingCopies(loopClip).empty());
}

TEST_F(AudioTest, LimitedLoopsLastWholeClipLengths) {
    // The limit of 5 s holds two whole 2 s clips, so the loop lasts 4 s: it is there at 3.9 s and
    // gone at 4.1 s. A limit of 1 s holds none.
    audio->PlaySfx(loopClip, true, 5); // two whole loops of 2 s
    engine.RunSeconds(3.9);
    EXPECT_EQ(audio->LoopingCopies(loopClip).size(), 1u);
    engine.RunSeconds(0.2);
    EXPECT_TRUE(audio->LoopingCopies(loopClip).empty());
    audio->PlaySfx(loopClip, true, 1); // shorter than one loop: gone at once
    Frames(1);
    EXPECT_TRUE(audio->LoopingCopies(loopClip).empty());
}

TEST_F(AudioTest, MusicSwitchFadesAndPlayMusicKeepsTheSameClip) {
    audio->SetMusic(false);
    engine.RunSeconds(1.1);
    EXPECT_FALSE(audio->musicSource()->isPlaying());
    audio->SetMusic(true);
    engine.RunSeconds(1.1);
    EXPECT_TRUE(audio->musicSource()->isPlaying());
    EXPECT_FLOAT_EQ(audio->musicSource()->volume(), audio->originVol);
    audio->PlayMusic(theme, true);
    EXPECT_FLOAT_EQ(audio->musicSource()->volume(), audio->originVol) << "the same clip changes nothing";
    // Muting also ends with the source stopped, not just silent, once its fade is over;
    // RestoreVolume then has to start it playing again.
    audio->ForceMuteAll();
    engine.RunSeconds(1.1);
    EXPECT_FALSE(audio->musicSource()->isPlaying());
    audio->RestoreVolume();
    engine.RunSeconds(1.1);
    EXPECT_TRUE(audio->musicSource()->isPlaying());
}

} // namespace

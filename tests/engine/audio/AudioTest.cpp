// Sound stand-in: clip lengths from content, play and loop, overlapping one-shots, volume and mute,
// real-time playback and fades, copies, and the record of what played.
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/GameObject.h"
#include "support/EngineFixture.h"

#include <cstring>
#include <map>
#include <string>

using namespace engine;

namespace {

// Builds wave files in memory, reads their lengths back, and plays them through sources while
// frames advance at 1/60 s. The helper here writes a valid header with silent data, so a clip's
// length is simply data bytes divided by byte rate. The fixture serves such files and a JSON
// length list from a map, which the clip library reads by path. Sources start sounds, and the
// audio system lists what is playing and keeps a history of what has played; the tests compare
// both with frame counts.
std::string Wav(uint32_t byteRate, uint32_t dataBytes, bool withList = false) {
    // Wave files store numbers with the low byte first, so 1000 is written as the bytes E8 03 00
    // 00.
    auto u32 = [](uint32_t v) {
        return std::string{char(v & 255), char(v >> 8 & 255), char(v >> 16 & 255), char(v >> 24)};
    };
    auto u16 = [](uint16_t v) { return std::string{char(v & 255), char(v >> 8)}; };
    // Format 1 is plain PCM. Two channels of 16 bits make 4 bytes per sample frame, which is why
    // the sample rate is the byte rate divided by 4.
    std::string fmt = u16(1) + u16(2) + u32(byteRate / 4) + u32(byteRate) + u16(4) + u16(16);
    std::string body = "WAVE" + std::string("fmt ") + u32(16) + fmt;
    if (withList) body += "LIST" + u32(3) + "abc" + std::string(1, '\0'); // odd size: padded
    body += "data" + u32(dataBytes) + std::string(dataBytes, '\0');
    // The size after "RIFF" counts everything behind it, including "WAVE", but not the 8 bytes of
    // the tag and the size itself.
    return "RIFF" + u32(static_cast<uint32_t>(body.size())) + body;
}

TEST(AudioClipTest, WaveLengthFromItsHeaderAndSafeOnBrokenFiles) {
    EXPECT_DOUBLE_EQ(*AudioClip::WavLength(Wav(176400, 88200)), 0.5);
    // 250 bytes at 1000 per second are 0.25 s. The extra chunk holds 3 bytes plus one of padding;
    // a reader that skipped only 3 would miss the data chunk behind it.
    EXPECT_DOUBLE_EQ(*AudioClip::WavLength(Wav(1000, 250, true)), 0.25);
    const std::string good = Wav(1000, 500);
    // The first 12 bytes are "RIFF", the size and "WAVE". The format chunk's content covers bytes
    // 20 to 35, so a cut at 30 leaves it incomplete.
    const std::string broken[] = {
        "",
        "RIFF",
        "RIFF....WAVX",
        good.substr(0, 30),                                               // cut inside "fmt "
        good.substr(0, 12) + "data" + std::string("\xff\xff\xff\x7f", 4), // data before fmt
    };
    for (const auto& bytes : broken)
        EXPECT_FALSE(AudioClip::WavLength(bytes).has_value());
    // A data chunk that claims more than the file holds counts what is there.
    std::string truncated = good.substr(0, good.size() - 100);
    // The header still claims 500 bytes but 400 are left, and 400 / 1000 gives 0.4 s.
    EXPECT_DOUBLE_EQ(*AudioClip::WavLength(truncated), 0.4);
}

class AudioTest : public testsupport::EngineFixture {
protected:
    AudioTest() {
        // 0.25 s, which is 15 frames; the playback tests count on this.
        files["Audio/click.wav"] = Wav(1000, 250);
        // Gives the lengths of clips that have no wave file in the map. The second entry is a
        // string on purpose, to be refused as a length.
        files["Audio/clips.json"] = R"({"Audio/theme.ogg": 10, "Audio/bad.ogg": "long"})";
        AudioClipLibrary::Current().SetFileSource(
            [this](const std::string& path) -> std::optional<std::string> {
                auto it = files.find(path);
                return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
            });
        source = GameObject::Create("SFXSource")->AddComponent<AudioSource>();
    }
    AudioSystem& audio() { return AudioSystem::Current(); }

    std::map<std::string, std::string> files;
    AudioSource* source = nullptr;
};

TEST_F(AudioTest, ClipsByAddressFromWaveFilesOrTheLengthList) {
    auto& clips = AudioClipLibrary::Current();
    ASSERT_NE(clips.Load("Audio/click.wav"), nullptr);
    EXPECT_DOUBLE_EQ(clips.Load("Audio/click.wav")->length, 0.25);
    // No file with this name is in the map, so the length can only come from the list.
    EXPECT_DOUBLE_EQ(clips.Load("Audio/theme.ogg")->length, 10);
    EXPECT_EQ(clips.Load("Audio/bad.ogg"), nullptr);
    EXPECT_EQ(clips.Load("Audio/none.wav"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "Audio clip not found: Audio/none.wav"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "bad length for 'Audio/bad.ogg'"), 1);
    source->SetClip("Audio/none.wav");
    source->Play(); // no clip: nothing plays
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, AClipPlaysOnceForItsLengthInRealTimeOrLoops) {
    source->SetClip("Audio/click.wav");
    engine.SetTimeScale(0); // sound ignores the game's time scale
    source->Play();
    // 14 frames reach about 0.233 s, and the fifteenth reaches the end at 0.25 s.
    Frames(14);
    EXPECT_TRUE(source->isPlaying());
    Frames(1);
    EXPECT_FALSE(source->isPlaying());
    ASSERT_EQ(audio().history().size(), 1u);
    EXPECT_NEAR(audio().history()[0].Duration(engine.unscaledTime()), 0.25, 1e-9);
    source->loop = true;
    source->Play();
    Frames(60);
    EXPECT_TRUE(source->isPlaying());
    // After 1 s the position has wrapped back to the start of the clip.
    EXPECT_NEAR(source->time(), 0, 1e-6); // four loops of 0.25 s
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(audio().Playing().empty());
}

TEST_F(AudioTest, OneShotsOverlapAndFollowTheVolume) {
    auto click = AudioClipLibrary::Current().Load("Audio/click.wav");
    source->SetVolume(0.8f);
    source->PlayOneShot(click);
    Frames(5);
    source->PlayOneShot(click, 0.5f);
    EXPECT_EQ(source->oneShotsPlaying(), 2);
    EXPECT_FALSE(source->isPlaying()); // one-shots leave the source's own clip alone
    EXPECT_EQ(audio().Playing().size(), 2u);
    // The source's volume times the shot's own: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(audio().Playing()[1].volume, 0.4f);
    source->SetMute(true);
    // Muting reaches sounds that are already playing, not just later ones.
    EXPECT_EQ(audio().Playing()[0].volume, 0.f);
    // The first shot began at frame 0 and ends at 15, the second began at frame 5 and ends at 20,
    // so they drop out one after the other.
    Frames(10);
    EXPECT_EQ(source->oneShotsPlaying(), 1);
    Frames(5);
    EXPECT_EQ(source->oneShotsPlaying(), 0);
    EXPECT_EQ(audio().CountStarts("Audio/click.wav"), 2);
    // Volumes above 1 are cut to 1.
    source->SetVolume(3);
    EXPECT_EQ(source->volume(), 1.f);
}

TEST_F(AudioTest, CopiesLoopOnTheirOwnAndEndWithTheirObject) {
    // Looping effects play on copies of the shared source, one object each.
    source->SetVolume(0.6f);
    GameObject* container = GameObject::Create("Container");
    AudioSource* copy = source->Duplicate(container);
    EXPECT_EQ(copy->gameObject()->name(), "SFXSource");
    EXPECT_EQ(copy->gameObject()->parent(), container);
    EXPECT_EQ(copy->volume(), 0.6f);
    copy->clip = AudioClipLibrary::Current().Load("Audio/theme.ogg");
    copy->loop = true;
    copy->Play();
    Frames(30);
    EXPECT_TRUE(copy->isPlaying());
    EXPECT_FALSE(source->isPlaying());
    Object::Destroy(copy->gameObject());
    Frames(1);
    EXPECT_TRUE(audio().Playing().empty());
    // 30 frames before the destruction and the one that carries it out. The result does not depend
    // on the 0 passed in, because the sound has already ended.
    EXPECT_NEAR(audio().history().back().Duration(0), 0.5 + 1.0 / 60, 1e-9);
}

TEST_F(AudioTest, FadesRunInRealTimeAndDisablingStops) {
    source->clip = AudioClipLibrary::Current().Load("Audio/theme.ogg");
    source->loop = true;
    source->Play();
    engine.SetTimeScale(0);
    source->FadeVolume(0, 1.0);
    // 60 frames are the full second of the fade, even though the game's time scale is 0.
    Frames(60);
    EXPECT_EQ(source->volume(), 0.f);
    EXPECT_EQ(audio().Playing().at(0).volume, 0.f);
    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    source->Play(); // a disabled source plays nothing
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(log.Count(LogLevel::Warning, "inactive or disabled"), 1);
}

TEST_F(AudioTest, ALaterFadeEndsTheOneRunningWithoutItsCompletion) {
    source->clip = AudioClipLibrary::Current().Load("Audio/theme.ogg");
    source->loop = true;
    source->Play();
    // A fade-out that stops the source, overtaken by a fade-in: the stop must not come.
    int stopped = 0;
    source->FadeVolume(0, 1.0).OnComplete([&] {
        ++stopped;
        source->Stop();
    });
    // The first fade is only 0.1 s into its second when the next one takes over.
    Frames(6);
    source->FadeVolume(1, 1.0);
    // Runs past frame 60, where the first fade would have completed and stopped the source, and
    // past frame 66, where the second one ends at full volume.
    Frames(70);
    EXPECT_EQ(stopped, 0);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->volume(), 1.f);
}

} // namespace

// Sound through the mixer on SDL's silent audio driver: clips with files sound, others stay silent,
// volume follows, stops stop only their own voice, and the engine's sources reach the mixer.
#include "app/MixerAudioBackend.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/GameObject.h"
#include "support/EngineFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

using namespace engine;
using game::MixerAudioBackend;

namespace {

// A silent 8-bit mono WAVE file of the given length.
void WriteWav(const std::filesystem::path& path, double seconds) {
    const uint32_t rate = 8000;
    // One byte per sample, so this is also the size of the data: 60 seconds make 480000 bytes.
    const auto samples = static_cast<uint32_t>(seconds * rate);
    std::ofstream out(path, std::ios::binary);
    // Writes the number as it lies in memory, which fits the little-endian fields of a WAVE file
    // on a little-endian machine.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size counts what follows this field: 4 bytes for WAVE, 24 for the format chunk, 8
    // for the data chunk's header, then the samples.
    u32(36 + samples);
    out.write("WAVEfmt ", 8);
    // The format chunk has 16 bytes: PCM, one channel, the sample rate, bytes per second, bytes
    // per sample frame and bits per sample. With 8-bit mono, bytes per second equal the rate.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate);
    u16(1);
    u16(8);
    out.write("data", 4);
    u32(samples);
    // 8-bit WAVE samples are unsigned, so silence is the middle value 128, not 0.
    const std::string silence(samples, static_cast<char>(128));
    out.write(silence.data(), static_cast<std::streamsize>(silence.size()));
}

class MixerAudioBackendTest : public testsupport::EngineFixture {
protected:
    MixerAudioBackendTest() {
        // Has to be set before a test constructs its mixer, which opens the audio device; the 1
        // replaces a value already in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1); // no device needed, nothing heard
        std::random_device rd;
        // The random suffix keeps test runs at the same time out of each other's folder.
        dir = std::filesystem::temp_directory_path() / ("island-mixer-test-" + std::to_string(rd()));
        std::filesystem::create_directories(dir / "Audio");
        WriteWav(dir / "Audio" / "theme.wav", 60); // far longer than any test runs
        WriteWav(dir / "Audio" / "click.wav", 60);
    }
    ~MixerAudioBackendTest() override {
        // With an error code, a failed removal is ignored instead of throwing out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;
};

TEST_F(MixerAudioBackendTest, ClipsWithFilesSoundAndTheRestStaysSilent) {
    MixerAudioBackend mixer(dir.string());
    ASSERT_TRUE(mixer.ok()) << mixer.error();
    mixer.Play(1, AudioClip{"Audio/theme.wav", 60}, true, 0.5f);
    mixer.Play(2, AudioClip{"Audio/missing.wav", 1}, false, 1);
    // Neither this path, which climbs out of the content folder, nor the missing file above may
    // sound or fail the mixer.
    mixer.Play(3, AudioClip{"../outside.wav", 1}, false, 1);
    mixer.Play(4, AudioClip{"Audio/click.wav", 60}, false, 1);
    EXPECT_TRUE(mixer.IsSounding(1));
    EXPECT_FALSE(mixer.IsSounding(2));
    EXPECT_FALSE(mixer.IsSounding(3));
    // The mixer counts volume from 0 to 128, so 0.5 becomes 64.
    EXPECT_EQ(mixer.MixerVolume(1), 64);
    mixer.SetVolume(1, 2.0f);
    EXPECT_EQ(mixer.MixerVolume(1), 128) << "clamped";
    mixer.SetVolume(1, 0);
    EXPECT_EQ(mixer.MixerVolume(1), 0);
    mixer.Stop(1);
    EXPECT_FALSE(mixer.IsSounding(1));
    EXPECT_TRUE(mixer.IsSounding(4)) << "a stop ends its own voice only";
    mixer.Stop(1); // twice, or for a voice never heard: nothing happens
    mixer.Stop(77);
    mixer.SetVolume(77, 1);
}

TEST_F(MixerAudioBackendTest, ABusyMixerSkipsSoundsAndKeepsTheOnesPlaying) {
    MixerAudioBackend mixer(dir.string());
    ASSERT_TRUE(mixer.ok()) << mixer.error();
    // Five voices more than there are channels. The clips last 60 seconds, so no channel frees
    // itself during the test.
    for (uint64_t voice = 1; voice <= MixerAudioBackend::kChannels + 5; ++voice) {
        mixer.Play(voice, AudioClip{"Audio/click.wav", 60}, false, 1);
    }
    EXPECT_TRUE(mixer.IsSounding(1));
    EXPECT_TRUE(mixer.IsSounding(MixerAudioBackend::kChannels));
    // The late voice is dropped; it does not take the channel of one already playing.
    EXPECT_FALSE(mixer.IsSounding(MixerAudioBackend::kChannels + 1));
    EXPECT_TRUE(log.Contains("every mixer channel is busy"));
    // A freed channel takes the next voice; stopping the old voice then leaves the new one alone.
    mixer.Stop(3);
    mixer.Play(100, AudioClip{"Audio/click.wav", 60}, false, 1);
    EXPECT_TRUE(mixer.IsSounding(100));
    // Voice 100 can only have got the channel voice 3 gave up, as all others are busy. The mixer
    // must have forgotten voice 3, or this stop would silence 100.
    mixer.Stop(3);
    EXPECT_TRUE(mixer.IsSounding(100));
}

TEST_F(MixerAudioBackendTest, EngineSourcesPlayAndStopThroughTheMixer) {
    auto owned = std::make_unique<MixerAudioBackend>(dir.string());
    ASSERT_TRUE(owned->ok()) << owned->error();
    // The audio system takes ownership below; this plain pointer is only for looking at the mixer
    // and holds until the backend is replaced.
    MixerAudioBackend* mixer = owned.get();
    AudioSystem::Current().SetBackend(std::move(owned));
    auto* go = GameObject::Create("Music");
    auto* source = go->AddComponent<AudioSource>();
    source->clip = AudioClipLibrary::Current().Register("Audio/theme.wav", 60);
    source->loop = true;
    source->SetVolume(0.25f);
    source->Play();
    Frames(1);
    // The newest history entry is the play just made; its voice number is the one the mixer was
    // given.
    const uint64_t voice = AudioSystem::Current().history().back().voice;
    EXPECT_TRUE(mixer->IsSounding(voice));
    // 0.25 * 128 = 32.
    EXPECT_EQ(mixer->MixerVolume(voice), 32);
    source->SetMute(true);
    // Muting reaches the playing voice as volume 0 at once, without a frame in between.
    EXPECT_EQ(mixer->MixerVolume(voice), 0);
    source->Stop();
    EXPECT_FALSE(mixer->IsSounding(voice));
    // Takes the mixer out of the shared audio system, so the pointer must not be used after this.
    AudioSystem::Current().SetBackend(nullptr);
}

} // namespace

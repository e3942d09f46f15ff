// Sound effects on the eight mixer channels and the three-step volume control, watched
// through the mixer itself and through the screen.
#include "support/GameHarness.h"

#include "engine/BrovikEngine.h"
#include "engine/EventSource.h"
#include "engine/Sound.h"
#include "game/model/Board.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

namespace {

// The fixture's effects are 1.5 s long, so everything started in a test still plays when the
// test looks at the channels.
std::array<Mix_Chunk*, 11> allSounds()
{
    std::array<Mix_Chunk*, 11> sounds{};
    for (std::size_t i = 0; i < SOUND_SLOTS.size(); ++i)
        sounds[i] = game.*SOUND_SLOTS[i].slot;
    return sounds;
}

// Puts a global back when the test leaves, also when an assertion ends it early.
struct RestoreInt {
    int& value;
    int saved;
    explicit RestoreInt(int& v) : value(v), saved(v) {}
    ~RestoreInt() { value = saved; }
};

void fillScreenWithBackground() { SDL_BlitSurface(background, nullptr, screen, nullptr); }

enum VolumePicture { HIGH, MEDIUM, LOW };

// The fixture's three volume pictures differ in size and colour, so the picture in
// volumeIcon tells which file was loaded.
void expectVolumePicture(VolumePicture picture)
{
    ASSERT_NE(volumeIcon, nullptr);
    EXPECT_EQ(volumeIcon->w, fixture::VOLUME_SIZES[picture][0]);
    EXPECT_EQ(volumeIcon->h, fixture::VOLUME_SIZES[picture][1]);
    EXPECT_EQ(surfacePixel(volumeIcon, 0, 0), fixture::volumeColour(picture));
}

void expectMixerVolumeEverywhere(int expected)
{
    for (int channel = 0; channel < MIXER_CHANNELS; ++channel)
        EXPECT_EQ(Mix_Volume(channel, -1), expected) << "channel " << channel;
}

} // namespace

class SoundTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        ASSERT_EQ(audioUnavailable, 0) << "the dummy audio driver should open the mixer";
        for (Mix_Chunk* sound : allSounds())
            ASSERT_NE(sound, nullptr);
        ASSERT_EQ(Mix_Playing(-1), 0);
    }
};

// Told by their samples: the fixture gives every file a tone of its own.
TEST_F(SoundTest, EverySlotHoldsTheSoundOfItsFile)
{
    for (const SoundSlot& sound : SOUND_SLOTS)
        EXPECT_EQ(soundFileOf(game.*sound.slot), sound.file);
}

TEST_F(SoundTest, EffectsTakeTheChannelsInStrictRotation)
{
    const auto sounds = allSounds();

    playSound(sounds[0]);
    EXPECT_TRUE(Mix_Playing(0));
    EXPECT_EQ(Mix_GetChunk(0), sounds[0]);
    EXPECT_EQ(Mix_Playing(-1), 1) << "the first effect plays on channel 0 only";

    for (int i = 1; i < 8; ++i)
        playSound(sounds[static_cast<std::size_t>(i)]);
    for (int channel = 0; channel < 8; ++channel) {
        EXPECT_TRUE(Mix_Playing(channel)) << "channel " << channel;
        EXPECT_EQ(Mix_GetChunk(channel), sounds[static_cast<std::size_t>(channel)]) << "channel " << channel;
    }

    // The ninth effect goes back to channel 0 and cuts off the first, which still plays.
    playSound(sounds[8]);
    EXPECT_EQ(Mix_GetChunk(0), sounds[8]);
    EXPECT_TRUE(Mix_Playing(0));
    EXPECT_EQ(Mix_GetChunk(1), sounds[1]);

    playSound(sounds[9]);
    EXPECT_EQ(Mix_GetChunk(1), sounds[9]);
    EXPECT_EQ(Mix_GetChunk(2), sounds[2]);
}

TEST_F(SoundTest, NullSoundPlaysNothingAndKeepsTheRotation)
{
    const auto sounds = allSounds();
    playSound(sounds[0]);
    playSound(sounds[1]);
    playSound(sounds[2]);

    playSound(nullptr);
    EXPECT_EQ(Mix_Playing(-1), 3);
    EXPECT_FALSE(Mix_Playing(3));

    playSound(sounds[4]);
    EXPECT_TRUE(Mix_Playing(3));
    EXPECT_EQ(Mix_GetChunk(3), sounds[4]) << "the null sound must not use up channel 3";
    EXPECT_FALSE(Mix_Playing(4));
}

TEST_F(SoundTest, WithoutMixerNothingPlaysAndTheRotationStays)
{
    const auto sounds = allSounds();
    playSound(sounds[0]);
    {
        RestoreInt restore(audioUnavailable);
        audioUnavailable = 1;
        playSound(sounds[5]);
        playSound(sounds[6]);
    }
    EXPECT_EQ(Mix_Playing(-1), 1);
    EXPECT_FALSE(Mix_Playing(1));

    playSound(sounds[7]);
    EXPECT_EQ(Mix_GetChunk(1), sounds[7]) << "effects skipped without a mixer must not move the rotation";
}

TEST_F(SoundTest, LevelReachesTheMixerOnEveryChannel)
{
    struct Case {
        int level;
        int mixerVolume;
    };
    // The mixer's scale ends at 128; 230 is clamped there, and the lowest level is not silent.
    const Case cases[] = {{230, 128}, {1, 1}, {50, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        Mix_Volume(-1, 77);
        setVolume(c.level);
        expectMixerVolumeEverywhere(c.mixerVolume);
    }
}

TEST_F(SoundTest, SetVolumeWithoutMixerLeavesTheMixerAlone)
{
    Mix_Volume(-1, 77);
    RestoreInt restore(audioUnavailable);
    audioUnavailable = 1;
    setVolume(1);
    expectMixerVolumeEverywhere(77);
}

TEST_F(SoundTest, CycleStepsHighMediumLowAndBackToHigh)
{
    struct Step {
        int storedLevel;
        int mixerVolume;
        VolumePicture picture;
    };
    const Step steps[] = {{50, 50, MEDIUM}, {1, 1, LOW}, {230, 128, HIGH}};
    ASSERT_EQ(volume, 230);
    expectVolumePicture(HIGH);
    for (const Step& step : steps) {
        SCOPED_TRACE("towards level " + std::to_string(step.storedLevel));
        cycleVolume();
        EXPECT_EQ(volume, step.storedLevel) << "the stored level is the table's, not the mixer's";
        expectMixerVolumeEverywhere(step.mixerVolume);
        expectVolumePicture(step.picture);
    }
}

TEST_F(SoundTest, CycleWithoutMixerStillSwapsThePictures)
{
    Mix_Volume(-1, 77);
    RestoreInt restore(audioUnavailable);
    audioUnavailable = 1;
    const VolumePicture pictures[] = {MEDIUM, LOW, HIGH};
    const int levels[] = {50, 1, 230};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("cycle " + std::to_string(i + 1));
        cycleVolume();
        EXPECT_EQ(volume, levels[i]);
        expectVolumePicture(pictures[i]);
        expectMixerVolumeEverywhere(77);
    }
}

TEST_F(SoundTest, CycleDrawsNothing)
{
    fillScreenWithBackground();
    cycleVolume();
    EXPECT_TRUE(screenShowsBackground(0, 0, 800, 600))
        << "the new picture shows only with the next full redraw";
}

TEST_F(SoundTest, VolumePictureIsDrawnAt140And40WhateverItsSize)
{
    for (VolumePicture picture : {HIGH, MEDIUM, LOW}) {
        SCOPED_TRACE("picture " + std::to_string(picture));
        expectVolumePicture(picture);
        const int w = fixture::VOLUME_SIZES[picture][0];
        const int h = fixture::VOLUME_SIZES[picture][1];
        fillScreenWithBackground();
        drawVolumeIcon();
        EXPECT_TRUE(screenIsNearly(140, 40, w, h, fixture::volumeColour(picture)));
        EXPECT_TRUE(screenShowsBackground(139, 39, w + 2, 1)) << "row above";
        EXPECT_TRUE(screenShowsBackground(139, 40 + h, w + 2, 1)) << "row below";
        EXPECT_TRUE(screenShowsBackground(139, 40, 1, h)) << "column left";
        EXPECT_TRUE(screenShowsBackground(140 + w, 40, 1, h)) << "column right";
        cycleVolume();
    }
}

TEST_F(SoundTest, FailedVolumeBlitIsReportedAndDrawingGoesOn)
{
    fillScreenWithBackground();
    SDL_LockSurface(screen); // SDL refuses to blit onto a locked surface
    testing::internal::CaptureStderr();
    drawVolumeIcon();
    const std::string errors = testing::internal::GetCapturedStderr();
    SDL_UnlockSurface(screen);
    EXPECT_EQ(errors, "BrovikEngine Error: A blit failed.\n");
    EXPECT_TRUE(screenShowsBackground(140, 40, 60, 50));
}

TEST_F(SoundTest, MissingLevelPictureEndsTheProgram)
{
    // The child process of a death test has its own fixture tree, so removing the file there
    // leaves this process's tree whole.
    EXPECT_EXIT(
        {
            fixtureTree().remove("pics/sound_medium.png");
            cycleVolume();
        },
        ::testing::ExitedWithCode(1), "BrovikEngine Error: Unable to load: pics/sound_medium.png");
}

// The audio device closes once nothing has sounded for a while, and opens again for the next
// effect or the input before it. The wall clock is the harness's, moved by hand.
class SoundRestTest : public SoundTest {
protected:
    // An effect now, then silence long enough for the device to rest.
    void rest()
    {
        playSound(allSounds()[0]);
        silenceFor(SOUND_REST_AFTER_MS);
    }
    // Silence for `ms` from now, as the loops see it when they go to sleep.
    void silenceFor(std::int64_t ms)
    {
        Mix_HaltChannel(-1);
        pinnedWallClockMs += ms;
        waitForInput(NO_DEADLINE);
    }
    static bool deviceOpen() { return Mix_QuerySpec(nullptr, nullptr, nullptr) != 0; }
};

TEST_F(SoundRestTest, SilenceClosesTheDeviceAndTheNextEffectOpensItAtItsLevel)
{
    const auto sounds = allSounds();
    cycleVolume(); // 50
    playSound(sounds[0]);
    silenceFor(SOUND_REST_AFTER_MS - 1);
    EXPECT_TRUE(deviceOpen()) << "rested before its time";
    silenceFor(1);
    EXPECT_TRUE(soundDeviceResting());
    EXPECT_FALSE(deviceOpen());

    playSound(sounds[1]);
    ASSERT_TRUE(deviceOpen());
    EXPECT_FALSE(soundDeviceResting());
    EXPECT_TRUE(Mix_Playing(1));
    EXPECT_EQ(Mix_GetChunk(1), sounds[1]) << "the rotation goes on across the rest";
    expectMixerVolumeEverywhere(50);
}

TEST_F(SoundRestTest, AnEffectStillSoundingPutsTheRestOff)
{
    const auto sounds = allSounds();
    playSound(sounds[8]);
    // The fixture's effects last 1.5 s of real time; the pinned clock says the rest is due.
    pinnedWallClockMs += SOUND_REST_AFTER_MS;
    waitForInput(NO_DEADLINE);
    EXPECT_TRUE(deviceOpen());
    EXPECT_TRUE(Mix_Playing(0));
}

TEST_F(SoundRestTest, InputOpensTheRestingDeviceBeforeAnyEffect)
{
    struct Case {
        const char* input;
        SDL_Event event;
        bool wakes;
    };
    const Case cases[] = {
        {"pointer motion", motionEvent(10, 10), true},
        {"a press", pressEvent(10, 10), true},
        {"a key", keyEvent(SDLK_x), true},
        {"a key let go", keyEvent(SDLK_x, false), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        rest();
        ASSERT_FALSE(deviceOpen());
        push(c.event);
        SDL_Event taken;
        ASSERT_EQ(pollEvent(&taken), 1);
        EXPECT_EQ(deviceOpen(), c.wakes);
        EXPECT_FALSE(deviceOpen() && Mix_Playing(-1) > 0) << "waking plays nothing";
        wakeSoundDevice();
    }
}

TEST_F(SoundRestTest, ADeviceThatCannotOpenAgainSaysSoOnceAndTheGameGoesOnSilent)
{
    const auto sounds = allSounds();
    rest();
    ASSERT_TRUE(soundDeviceResting());
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i)
        playSound(sounds[static_cast<std::size_t>(i)]);
    const std::string errors = testing::internal::GetCapturedStderr();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const bool silent = audioUnavailable != 0;
    // Back to the sound the other tests expect.
    audioUnavailable = 0;
    openMixer();
    setVolume(volume);
    EXPECT_TRUE(silent);
    EXPECT_EQ(errors.rfind("Could not initialize SDL_Mixer: ", 0), 0u) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
}

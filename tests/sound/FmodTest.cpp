// The FSOUND stand-in on its manual clock: WAV decoding, resampling, mixing,
// channel handles and the channel states the sound library relies on.

#include "platform/fmod/FmodTestHooks.h"
#include "platform/fmod/fmod.h"
#include "tests/sound/SoundFolder.h"
#include "tests/sound/TestWav.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

// Frames per second of the output. A sample written at this rate advances one of its frames per
// mixed frame, so frame counts in the tests need no conversion.
constexpr int kRate = 44100;

// Every test starts with an open output of 32 channels on the manual clock. Play positions then
// move when a test mixes, so the end of a sample can be pinned to an exact frame.
class FmodTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock is switched while the output is closed: before Init here, after Close in
        // TearDown.
        FSOUND_Test_UseManualClock(true);
        ASSERT_TRUE(FSOUND_Init(kRate, 32, 0));
    }
    void TearDown() override {
        // Close also drops the samples a test left loaded, so tests need not free them.
        FSOUND_Close();
        FSOUND_Test_UseManualClock(false);
        FSOUND_Test_FailInit(false);
    }

    // Reopens the output with another channel count. Init refuses while an output is open, so
    // Close comes first; samples loaded earlier are gone, so call this before Load.
    void Restart(int channels) {
        FSOUND_Close();
        ASSERT_TRUE(FSOUND_Init(kRate, channels, 0));
    }

    // Writes the bytes to a new file and loads it; null means the file was refused. The counter
    // gives names s0.wav, s1.wav and so on, so one Load does not overwrite the file of another in
    // the same test.
    FSOUND_SAMPLE* Load(const std::vector<std::uint8_t>& bytes) {
        std::string name = "s" + std::to_string(m_nFiles++) + ".wav";
        m_Folder.Write(name, bytes);
        return FSOUND_Sample_Load(FSOUND_FREE, (m_Folder.Prefix() + name).c_str(), FSOUND_2D, 0, 0);
    }

    // Starts an unpaused play and returns its handle, or -1 when no channel is free.
    int Start(FSOUND_SAMPLE* sample) { return FSOUND_PlaySoundEx(FSOUND_FREE, sample, nullptr, false); }

    // Left/right pairs of the next frames.
    static std::vector<std::pair<int, int>> Mix(int frames) {
        // The filler is not zero, so a frame left unwritten by the mixer cannot pass for silence.
        std::vector<short> out(static_cast<std::size_t>(frames) * 2, 0x5555);
        // Mixing also moves the running plays on by this many frames, so the next call continues
        // from there.
        FSOUND_Test_Mix(out.data(), frames);
        std::vector<std::pair<int, int>> pairs;
        for (int i = 0; i < frames; ++i) pairs.emplace_back(out[2 * i], out[2 * i + 1]);
        return pairs;
    }

    SoundFolder m_Folder;
    int m_nFiles = 0;
};

// Mono goes to both sides, and 8-bit values are scaled by 256 to the 16-bit range: 32 gives 8192
// and -64 gives -16384.
TEST_F(FmodTest, DecodesEachPcmLayoutToStereoLevels) {
    struct Case {
        const char* what;
        int channels;
        int bits;
        std::vector<int> frame;  // one frame, repeated
        std::pair<int, int> expected;
    };
    const Case cases[] = {
        {"16-bit mono", 1, 16, {8000}, {8000, 8000}},
        {"16-bit mono negative", 1, 16, {-12345}, {-12345, -12345}},
        {"16-bit stereo", 2, 16, {4000, -4000}, {4000, -4000}},
        {"8-bit mono", 1, 8, {32}, {8192, 8192}},
        {"8-bit stereo", 2, 8, {-64, 64}, {-16384, 16384}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> values;
        // Twenty equal frames match the twenty mixed below, so the play must be over once the
        // levels have been compared.
        for (int i = 0; i < 20; ++i) values.insert(values.end(), c.frame.begin(), c.frame.end());
        FSOUND_SAMPLE* sample = Load(TestWav::Pcm(kRate, c.channels, c.bits, values));
        ASSERT_NE(sample, nullptr);
        int channel = Start(sample);
        ASSERT_NE(channel, -1);
        for (const auto& pair : Mix(20)) EXPECT_EQ(pair, c.expected);
        EXPECT_FALSE(FSOUND_IsPlaying(channel));
        FSOUND_Sample_Free(sample);
    }
}

// A play lasts frames * 44100 / rate output frames: 50 frames at 22050 last 100, and 100 frames at
// 88200 last 50.
TEST_F(FmodTest, PlayLastsTheSampleLengthAtAnyRate) {
    struct Case {
        int rate;
        int frames;
        int outputFrames;
    };
    const Case cases[] = {{44100, 441, 441}, {22050, 50, 100}, {11025, 100, 400}, {88200, 100, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        FSOUND_SAMPLE* sample = Load(TestWav::Constant(c.rate, 1, 16, c.frames, 1000));
        ASSERT_NE(sample, nullptr);
        int channel = Start(sample);
        // Going to one frame before the end and then one further catches an error of a single
        // frame either way. A null buffer advances the plays without returning levels.
        FSOUND_Test_Mix(nullptr, c.outputFrames - 1);
        EXPECT_TRUE(FSOUND_IsPlaying(channel));
        FSOUND_Test_Mix(nullptr, 1);
        EXPECT_FALSE(FSOUND_IsPlaying(channel));
        FSOUND_Sample_Free(sample);
    }
}

// At half the output rate each source frame covers two output frames, the second lying halfway to
// the next source frame: 0, 500, 1000. The last frame has no successor, so 3000 is held once more.
// Four source frames thus give eight output frames, then silence.
TEST_F(FmodTest, ResamplesByLinearInterpolation) {
    FSOUND_SAMPLE* sample = Load(TestWav::Pcm(kRate / 2, 1, 16, {0, 1000, 2000, 3000}));
    ASSERT_NE(sample, nullptr);
    Start(sample);
    std::vector<int> left;
    for (const auto& pair : Mix(10)) left.push_back(pair.first);
    EXPECT_EQ(left, (std::vector<int>{0, 500, 1000, 1500, 2000, 2500, 3000, 3000, 0, 0}));
}

TEST_F(FmodTest, RefusesFilesItCannotPlay) {
    auto valid = TestWav::Constant(kRate, 1, 16, 10, 100);
    // In the valid file the fmt fields fill bytes 20 to 35 and the data chunk starts at 36. A cut
    // at 30 therefore falls inside the fields, and one at 36 leaves a whole fmt chunk with nothing
    // after it.
    auto chopped = [&](std::size_t size) { return std::vector<std::uint8_t>(valid.begin(), valid.begin() + size); };
    // No fmt chunk comes before the two data bytes, so there is no format to decode them with.
    std::vector<std::uint8_t> dataFirst = {'R', 'I', 'F', 'F', 20, 0, 0, 0, 'W', 'A', 'V', 'E',
                                           'd', 'a', 't', 'a', 2,  0, 0, 0, 1,   2};
    std::vector<std::uint8_t> noWave = valid;
    // Byte 8 is the first letter of the WAVE tag.
    noWave[8] = 'X';
    // The rows built by WithFormat have a block size that fits their channels and bits, so each is
    // refused for the reason it names. The exception is the block size row: 16-bit stereo needs 4
    // bytes a frame and it says 2.
    const std::pair<const char*, std::vector<std::uint8_t>> cases[] = {
        {"empty file", {}},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}},
        {"RIFF head only", chopped(8)},
        {"not WAVE", noWave},
        {"fmt cut short", chopped(30)},
        {"no data chunk", chopped(36)},
        {"data before fmt", dataFirst},
        {"24 bits", TestWav::WithFormat(1, 1, kRate, 3, 24, {0, 0, 0})},
        {"three channels", TestWav::WithFormat(1, 3, kRate, 6, 16, {0, 0, 0, 0, 0, 0})},
        {"float samples", TestWav::WithFormat(3, 1, kRate, 4, 32, {0, 0, 0, 0})},
        {"block size wrong", TestWav::WithFormat(1, 2, kRate, 2, 16, {0, 0})},
        {"rate zero", TestWav::WithFormat(1, 1, 0, 2, 16, {0, 0})},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        EXPECT_EQ(Load(bytes), nullptr);
    }
    EXPECT_EQ(FSOUND_Sample_Load(FSOUND_FREE, (m_Folder.Prefix() + "absent.wav").c_str(), FSOUND_2D, 0, 0),
              nullptr);
    // The prefix alone names the folder itself, which exists but is not a file to load.
    EXPECT_EQ(FSOUND_Sample_Load(FSOUND_FREE, m_Folder.Prefix().c_str(), FSOUND_2D, 0, 0), nullptr);
    // A refused load must not leave a sample behind.
    EXPECT_EQ(FSOUND_Test_SampleCount(), 0);
}

TEST_F(FmodTest, SkipsOtherChunksAndPlaysTruncatedData) {
    // A LIST chunk of odd size (with its pad byte) ahead of the data.
    auto bytes = TestWav::Constant(kRate, 1, 16, 100, 700);
    // The size field says 3 although 4 bytes follow, because RIFF chunks start at even offsets. A
    // reader that ignored the pad byte would look for the data tag one byte too early.
    std::vector<std::uint8_t> list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    // The data chunk starts at 36: 12 bytes of RIFF head and 24 of fmt chunk come before it.
    bytes.insert(bytes.begin() + 36, list.begin(), list.end());
    // The data chunk claims 100 frames; only 60 are in the file.
    bytes.resize(bytes.size() - 80);
    FSOUND_SAMPLE* sample = Load(bytes);
    ASSERT_NE(sample, nullptr);
    int channel = Start(sample);
    // The 80 bytes cut off are 40 mono frames of two bytes, so the play still sounds at frame 59
    // and is over after frame 60.
    auto frames = Mix(59);
    EXPECT_EQ(frames.back(), std::make_pair(700, 700));
    EXPECT_TRUE(FSOUND_IsPlaying(channel));
    FSOUND_Test_Mix(nullptr, 1);
    EXPECT_FALSE(FSOUND_IsPlaying(channel));
}

// The file is written with a forward slash and requested with a backslash, which the loader has to
// accept as a folder separator.
TEST_F(FmodTest, ReadsBackslashSeparatedNames) {
    std::filesystem::create_directory(m_Folder.Root() / "sub");
    m_Folder.Write("sub/x.wav", TestWav::Constant(kRate, 1, 16, 10, 1));
    std::string name = m_Folder.Prefix() + "sub\\x.wav";
    EXPECT_NE(FSOUND_Sample_Load(FSOUND_FREE, name.c_str(), FSOUND_2D, 0, 0), nullptr);
}

// The plays last 100 frames, so all earlier ones still sound at each check. 30000 - 5000 gives
// 25000; a second loud play makes 55000, clipped to 32767; three plays at -32000 bring the sum to
// -41000, clipped to -32768.
TEST_F(FmodTest, SumsChannelsAndClips) {
    FSOUND_SAMPLE* loud = Load(TestWav::Constant(kRate, 1, 16, 100, 30000));
    FSOUND_SAMPLE* low = Load(TestWav::Constant(kRate, 2, 16, 100, -5000));
    Start(loud);
    Start(low);
    EXPECT_EQ(Mix(1).front(), std::make_pair(25000, 25000));
    Start(loud);
    EXPECT_EQ(Mix(1).front(), std::make_pair(32767, 32767));
    Start(Load(TestWav::Constant(kRate, 1, 16, 100, -32000)));
    Start(Load(TestWav::Constant(kRate, 1, 16, 100, -32000)));
    Start(Load(TestWav::Constant(kRate, 1, 16, 100, -32000)));
    EXPECT_EQ(Mix(1).front(), std::make_pair(-32768, -32768));
}

// With a single channel the second play has to reuse the first one's, and only the handle tells
// them apart. Calls with the old handle must fail; if they matched the channel alone, stopping the
// first sound would cut off the second.
TEST_F(FmodTest, HandleOfAnEndedPlayDoesNotReachItsChannelsNextPlay) {
    Restart(1);
    FSOUND_SAMPLE* sample = Load(TestWav::Constant(kRate, 1, 16, 10, 900));
    int first = Start(sample);
    FSOUND_Test_Mix(nullptr, 10);
    int second = Start(sample);
    ASSERT_NE(second, -1);
    EXPECT_NE(first, second);
    EXPECT_FALSE(FSOUND_IsPlaying(first));
    EXPECT_FALSE(FSOUND_StopSound(first));
    EXPECT_FALSE(FSOUND_SetMute(first, true));
    EXPECT_TRUE(FSOUND_IsPlaying(second));
    EXPECT_EQ(Mix(1).front(), std::make_pair(900, 900));
}

TEST_F(FmodTest, NoFreeChannelGivesMinusOne) {
    Restart(2);
    FSOUND_SAMPLE* sample = Load(TestWav::Constant(kRate, 1, 16, 100, 1));
    EXPECT_NE(Start(sample), -1);
    int second = Start(sample);
    EXPECT_NE(second, -1);
    EXPECT_EQ(Start(sample), -1);
    // Stopping frees the channel at once: the next play starts without any mixing in between.
    FSOUND_StopSound(second);
    EXPECT_NE(Start(sample), -1);
}

TEST_F(FmodTest, PausedPlayWaitsAndMutedPlayRunsSilently) {
    FSOUND_SAMPLE* sample = Load(TestWav::Constant(kRate, 1, 16, 10, 2000));
    int paused = FSOUND_PlaySoundEx(FSOUND_FREE, sample, nullptr, true);
    // Twenty frames are twice the sample's length, so a play that moved on while paused would have
    // ended here.
    EXPECT_EQ(Mix(20).front(), std::make_pair(0, 0));
    EXPECT_TRUE(FSOUND_IsPlaying(paused));
    FSOUND_SetPaused(paused, false);
    EXPECT_EQ(Mix(1).front(), std::make_pair(2000, 2000));

    int muted = Start(sample);
    // The first play still has 9 frames left. Pausing it keeps its 2000 out of the mix, so the
    // zeros below depend on the mute alone.
    FSOUND_SetPaused(paused, true);
    FSOUND_SetMute(muted, true);
    // A muted play keeps moving: 9 silent frames and one more use up its 10.
    EXPECT_EQ(Mix(9).back(), std::make_pair(0, 0));
    EXPECT_TRUE(FSOUND_IsPlaying(muted));
    FSOUND_Test_Mix(nullptr, 1);
    EXPECT_FALSE(FSOUND_IsPlaying(muted));
}

// A play starts with the loop mode of its sample and can be given another one while it runs.
TEST_F(FmodTest, LoopModeOfSampleAndChannel) {
    FSOUND_SAMPLE* sample = Load(TestWav::Pcm(kRate, 1, 16, {100, 200, 300}));
    ASSERT_TRUE(FSOUND_Sample_SetMode(sample, FSOUND_LOOP_NORMAL));
    int channel = Start(sample);
    std::vector<int> left;
    for (const auto& pair : Mix(7)) left.push_back(pair.first);
    EXPECT_EQ(left, (std::vector<int>{100, 200, 300, 100, 200, 300, 100}));
    FSOUND_Test_Mix(nullptr, 3000);
    EXPECT_TRUE(FSOUND_IsPlaying(channel));

    // After 7 + 3000 frames the play stands one frame into its three, so two are left once looping
    // is off and three more frames are enough to end it.
    ASSERT_TRUE(FSOUND_SetLoopMode(channel, FSOUND_LOOP_OFF));
    FSOUND_Test_Mix(nullptr, 3);
    EXPECT_FALSE(FSOUND_IsPlaying(channel));

    ASSERT_TRUE(FSOUND_Sample_SetMode(sample, FSOUND_LOOP_OFF));
    channel = Start(sample);
    // A refused mode leaves the play as it was, so it still ends after one pass.
    EXPECT_FALSE(FSOUND_SetLoopMode(channel, 0x40));
    FSOUND_Test_Mix(nullptr, 3);
    EXPECT_FALSE(FSOUND_IsPlaying(channel));
}

// Freeing a sample ends each play of it and leaves plays of other samples alone. The old handles
// may still be asked about and report that nothing plays; the level of 7 shows that no 5 is left
// in the mix.
TEST_F(FmodTest, FreeingASampleEndsItsPlays) {
    FSOUND_SAMPLE* sample = Load(TestWav::Constant(kRate, 1, 16, 100, 5));
    FSOUND_SAMPLE* other = Load(TestWav::Constant(kRate, 1, 16, 100, 7));
    int a = Start(sample);
    int b = Start(sample);
    int c = Start(other);
    FSOUND_Sample_Free(sample);
    EXPECT_FALSE(FSOUND_IsPlaying(a));
    EXPECT_FALSE(FSOUND_IsPlaying(b));
    EXPECT_TRUE(FSOUND_IsPlaying(c));
    EXPECT_EQ(FSOUND_Test_SampleCount(), 1);
    EXPECT_EQ(Mix(1).front(), std::make_pair(7, 7));
}

// While the output is open, choosing another output and a second Init are refused. Close ends the
// plays and drops the samples, after which the settings can be changed.
TEST_F(FmodTest, CloseEndsEverythingAndSettingsWaitForIt) {
    FSOUND_SAMPLE* sample = Load(TestWav::Constant(kRate, 1, 16, 100, 5));
    int channel = Start(sample);
    EXPECT_FALSE(FSOUND_SetOutput(FSOUND_OUTPUT_NOSOUND));
    EXPECT_FALSE(FSOUND_Init(kRate, 32, 0));
    FSOUND_Close();
    EXPECT_FALSE(FSOUND_IsPlaying(channel));
    EXPECT_EQ(FSOUND_Test_SampleCount(), 0);
    // The file Load wrote is still on disk, so the null result comes from the closed output.
    std::string name = m_Folder.Prefix() + "s0.wav";
    EXPECT_EQ(FSOUND_Sample_Load(FSOUND_FREE, name.c_str(), FSOUND_2D, 0, 0), nullptr);
    EXPECT_TRUE(FSOUND_SetOutput(FSOUND_OUTPUT_SYSTEM));
    EXPECT_TRUE(FSOUND_SetDriver(0));
    EXPECT_FALSE(FSOUND_SetDriver(1));
    EXPECT_TRUE(FSOUND_SetMixer(FSOUND_MIXER_AUTO));
    // An Init that fails, whether forced or because of a zero rate or channel count, leaves the
    // output closed, so the last call can succeed.
    FSOUND_Test_FailInit(true);
    EXPECT_FALSE(FSOUND_Init(kRate, 32, 0));
    FSOUND_Test_FailInit(false);
    EXPECT_FALSE(FSOUND_Init(0, 32, 0));
    EXPECT_FALSE(FSOUND_Init(kRate, 0, 0));
    EXPECT_TRUE(FSOUND_Init(kRate, 32, 0));
}

TEST_F(FmodTest, WithoutARealDeviceTheOutputRunsSilent) {
    // SDL's dummy driver opens but plays nothing: no device, as on a server.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // SetUp opened an output on the manual clock; it has to be closed before the clock and the
    // output type can change.
    FSOUND_Close();
    FSOUND_Test_UseManualClock(false);
    for (int output : {FSOUND_OUTPUT_SYSTEM, FSOUND_OUTPUT_NOSOUND}) {
        SCOPED_TRACE(output);
        ASSERT_TRUE(FSOUND_SetOutput(output));
        ASSERT_TRUE(FSOUND_Init(kRate, 32, 0));
        EXPECT_TRUE(FSOUND_Test_IsSilent());
        // Time passes by itself here, so the sound lasts five seconds to be still playing when it
        // is asked about.
        FSOUND_SAMPLE* sample = Load(TestWav::Constant(kRate, 1, 16, kRate * 5, 5));
        int channel = Start(sample);
        EXPECT_TRUE(FSOUND_IsPlaying(channel));
        FSOUND_Close();
    }
    // Puts the output choice back after the NOSOUND turn and leaves an open output for TearDown to
    // close.
    FSOUND_SetOutput(FSOUND_OUTPUT_SYSTEM);
    ASSERT_TRUE(FSOUND_Init(kRate, 32, 0));
}

}  // namespace

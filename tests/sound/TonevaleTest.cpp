// The sound singleton: playing by id and path, handles, reference counts,
// releasing sources and samples, muting and tearing down.

#include "tests/sound/SoundTestBase.h"

#include <climits>
#include <cstring>
#include <set>

namespace {

// Ids of the list below.
constexpr int kShort = 1;  // 10 ms
constexpr int kLong = 2;   // 1 s
constexpr int kQuiet = 3;  // 1 s at a lower level
// Listed, but StartDefault writes no such file.
constexpr int kMissing = 4;
// Begins like a WAV file, with text where the format should be.
constexpr int kCorrupt = 5;
// The empty line of the list, whose path is the folder alone.
constexpr int kEmptyName = 6;
constexpr int kWide = 7;  // 24-bit, not playable

class TonevaleTest : public SoundTestBase {
protected:
    Tonevale& StartDefault() {
        WriteSound("short.wav", 10);
        WriteSound("long.wav", 1000);
        WriteSound("quiet.wav", 1000, 1000);
        m_Folder.WriteText("corrupt.wav", "RIFF....WAVEfmt garbage");
        m_Folder.Write("wide.wav", TestWav::WithFormat(1, 1, kRate, 3, 24, {0, 0, 0}));
        return Start("zero.wav\nshort.wav\nlong.wav\nquiet.wav\nmissing.wav\ncorrupt.wav\n\nwide.wav");
    }

    // For a sound already in use Buffer_Create returns the existing buffer, so the count is read
    // without being changed. The result is not checked for null, so pass only ids whose files
    // load.
    static int Refs(Tonevale& sound, int id) { return sound.Buffer_Create(id)->GetRefrence(); }
};

// Each source counts once on the buffer it shares. Stop takes its count away at once, and a handle
// that is no longer known changes nothing.
TEST_F(TonevaleTest, SourcesCountOnTheirBufferUntilStoppedOrReleased) {
    Tonevale& sound = StartDefault();
    int first = sound.Play2D(kLong, kEffect, false);
    int second = sound.Play2D(kLong, kEffect, false);
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    EXPECT_EQ(Refs(sound, kLong), 2);
    EXPECT_EQ(FSOUND_Test_SampleCount(), 1);  // both play one sample

    sound.Stop(first);
    EXPECT_EQ(Refs(sound, kLong), 1);
    sound.Stop(first);  // already destroyed: finds nothing
    sound.Stop(-1);
    EXPECT_EQ(Refs(sound, kLong), 1);

    sound.Update(SVector3());
    EXPECT_EQ(Refs(sound, kLong), 1);  // still playing
    FSOUND_Test_AdvanceTime(1000);
    // A single Update both releases the source that has ended and frees the sample nobody refers
    // to any more.
    sound.Update(SVector3());
    EXPECT_EQ(FSOUND_Test_SampleCount(), 0);
}

// A sample outlives its play until the next Update. Playing the id again after that has to load
// the file once more.
TEST_F(TonevaleTest, OneShotEndsThenUpdateFreesItsSampleAndItPlaysAgain) {
    Tonevale& sound = StartDefault();
    ASSERT_GT(sound.Play2D(kShort, kEffect, false), 0);
    EXPECT_EQ(NextLevel(), 8000);
    FSOUND_Test_AdvanceTime(5);
    sound.Update(SVector3());
    EXPECT_EQ(FSOUND_Test_SampleCount(), 1);  // not over yet

    FSOUND_Test_AdvanceTime(10);
    EXPECT_EQ(FSOUND_Test_SampleCount(), 1);  // over, but only Update frees
    sound.Update(SVector3());
    EXPECT_EQ(FSOUND_Test_SampleCount(), 0);

    EXPECT_GT(sound.Play2D(kShort, kEffect, false), 0);
    EXPECT_EQ(FSOUND_Test_SampleCount(), 1);
    EXPECT_EQ(NextLevel(), 8000);
}

TEST_F(TonevaleTest, HandlesAreDistinctAndStopOnlyTheirOwnSource) {
    Tonevale& sound = StartDefault();
    int loud = sound.Play2D(kLong, kEffect, false);
    int quiet = sound.Play2D(kQuiet, kEffect, false);
    std::set<int> handles = {loud, quiet};
    for (int i = 0; i < 5; ++i) handles.insert(sound.Play2D(kShort, kEffect, false));
    EXPECT_EQ(handles.size(), 7u);
    // The set is sorted, so its first element is the smallest handle; if that is above 0, no play
    // returned -1 or 0.
    EXPECT_GT(*handles.begin(), 0);

    FSOUND_Test_AdvanceTime(20);  // the short ones end
    // The two long plays remain, 8000 + 1000. The levels after each Stop show which of them was
    // ended.
    EXPECT_EQ(NextLevel(), 9000);
    sound.Stop(quiet);
    EXPECT_EQ(NextLevel(), 8000);
    sound.Stop(loud);
    EXPECT_EQ(NextLevel(), 0);
}

// The list holds ids 0 to 7, so -1 and 8 lie just outside it. A path counts as listed only with
// the folder in front.
TEST_F(TonevaleTest, UnlistedIdsAndPathsGiveMinusOne) {
    Tonevale& sound = StartDefault();
    for (int id : {-1, 8, 35, 1000, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(sound.Play2D(id, kEffect, false), -1);
        EXPECT_EQ(sound.Play(id, kEffect, SVector3(1, 2, 3), true), -1);
    }
    EXPECT_EQ(sound.Play("long.wav", kEffect, SVector3(), false), -1);  // without the folder
    EXPECT_GT(sound.Play(m_Folder.Prefix() + "long.wav", kEffect, SVector3(), false), 0);
}

// Zero and negative ids give null, while a positive id beyond the list is thrown as an int.
// Callers of Play2D do not see that exception: they get -1 for the same kind of id.
TEST_F(TonevaleTest, BufferCreateByIdSkipsZeroAndThrowsUnlistedIds) {
    Tonevale& sound = StartDefault();
    EXPECT_EQ(sound.Buffer_Create(0), nullptr);
    EXPECT_EQ(sound.Buffer_Create(-4), nullptr);
    try {
        sound.Buffer_Create(99);
        ADD_FAILURE() << "no throw";
    } catch (int id) {
        EXPECT_EQ(id, 99);
    }
    EXPECT_EQ(sound.Buffer_Create(nullptr), nullptr);
    SoundBuffer* byId = sound.Buffer_Create(kLong);
    ASSERT_NE(byId, nullptr);
    // The id and the full path lead to the same buffer object, so mixing the two ways of asking
    // does not load a file twice.
    EXPECT_EQ(sound.Buffer_Create((m_Folder.Prefix() + "long.wav").c_str()), byId);
}

// Whether the file is missing, damaged or in a format that is not played, the caller sees the same
// -1 or null. The Update and the play at the end show that such failures leave the singleton
// usable.
TEST_F(TonevaleTest, FilesThatDoNotLoadGiveMinusOneAndLeaveNoBuffer) {
    Tonevale& sound = StartDefault();
    for (int id : {kMissing, kCorrupt, kEmptyName, kWide, 0}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(sound.Play2D(id, kEffect, false), -1);
        EXPECT_EQ(sound.Buffer_Create(id), nullptr);
    }
    EXPECT_EQ(FSOUND_Test_SampleCount(), 0);
    sound.Update(SVector3());
    EXPECT_GT(sound.Play2D(kShort, kEffect, false), 0);
}

// Zero is a third result beside a handle and -1: the play was skipped because of the mute, and
// nothing was created or loaded. Sources already playing keep their references and run on
// silently, so they are heard again once the mute is lifted.
TEST_F(TonevaleTest, MutedPlay2DReturnsZeroAndMuteSilencesPlayingSources) {
    Tonevale& sound = StartDefault();
    ASSERT_GT(sound.Play2D(kLong, kEffect, false), 0);
    EXPECT_EQ(NextLevel(), 8000);
    EXPECT_FLOAT_EQ(sound.GetTypeVolume(kEffect), 1.0f);

    sound.MuteAll(true);
    EXPECT_EQ(NextLevel(), 0);
    EXPECT_FLOAT_EQ(sound.GetTypeVolume(kEffect), 0.0f);
    EXPECT_EQ(sound.Play2D(kQuiet, kEffect, false), 0);
    EXPECT_EQ(FSOUND_Test_SampleCount(), 1);  // nothing loaded for it
    EXPECT_EQ(Refs(sound, kLong), 1);

    sound.MuteAll(false);
    EXPECT_EQ(NextLevel(), 8000);
    EXPECT_GT(sound.Play2D(kQuiet, kEffect, false), 0);
}

TEST_F(TonevaleTest, LoopingPlaySurvivesUpdatesUntilStopped) {
    Tonevale& sound = StartDefault();
    int handle = sound.Play(kShort, kEffect, SVector3(), true);
    ASSERT_GT(handle, 0);
    // 3000 ms are 300 rounds of the 10 ms sound, so Update has every chance to mistake the source
    // for a finished one.
    FSOUND_Test_AdvanceTime(3000);
    sound.Update(SVector3());
    EXPECT_EQ(Refs(sound, kShort), 1);
    EXPECT_EQ(NextLevel(), 8000);
    sound.Stop(handle);
    EXPECT_EQ(Refs(sound, kShort), 0);
}

TEST_F(TonevaleTest, StopSpecialSoundsDestroysThatTypeAndClearsOwnerSlots) {
    Tonevale& sound = StartDefault();
    SoundBuffer* buffer = sound.Buffer_Create(kLong);
    const SoundSource::Type other = SoundSource::Type(3);
    // The singleton stores the address of each slot and writes null through it when the source is
    // destroyed, so a slot has to outlive its source.
    SoundSource* kept = nullptr;
    SoundSource* manual = nullptr;
    SoundSource* automatic = nullptr;
    // Each owner keeps the source in the slot it hands over.
    manual = sound.Source_Create(other, false, false, &manual);
    kept = sound.Source_Create(kEffect, false, false, &kept);
    automatic = sound.Source_Create(other, false, true, &automatic);
    // The buffer has to be attached first, since Play does nothing without one.
    for (SoundSource* source : {manual, kept, automatic}) {
        source->SetBuffer(buffer);
        source->Play();
    }
    EXPECT_EQ(buffer->GetRefrence(), 3);

    // Auto-release makes no difference here: both sources of the type go and their slots become
    // null. The count falls from 3 to 1, and the level is that of the one source kept.
    sound.StopSpecialSounds(other);
    EXPECT_EQ(manual, nullptr);
    EXPECT_EQ(automatic, nullptr);
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(kept->IsPlaying());
    EXPECT_EQ(buffer->GetRefrence(), 1);
    EXPECT_EQ(NextLevel(), 8000);
}

TEST_F(TonevaleTest, UpdateClearsTheOwnerSlotOfASourceItReleases) {
    Tonevale& sound = StartDefault();
    SoundSource* source = nullptr;
    source = sound.Source_Create(kEffect, false, true, &source);
    source->SetBuffer(sound.Buffer_Create(kShort));
    // A new source loops by default, so a one-shot has to turn that off or it would not end.
    source->SetLooping(false);
    source->Play();
    FSOUND_Test_AdvanceTime(20);
    // 20 ms is past the end of the 10 ms sound. As the source is auto-released, this one call
    // destroys it, clears the slot and frees the sample.
    sound.Update(SVector3());
    EXPECT_EQ(source, nullptr);
    EXPECT_EQ(FSOUND_Test_SampleCount(), 0);
}

// Without auto-release a finished source stays and keeps its reference, which also keeps the
// sample loaded for another play. Whoever created it has to destroy it to give the reference back.
TEST_F(TonevaleTest, UpdateKeepsFinishedSourcesThatAreNotAutoReleased) {
    Tonevale& sound = StartDefault();
    SoundSource* source = sound.Source_Create(kEffect, false, false);
    source->SetBuffer(sound.Buffer_Create(kShort));
    source->SetLooping(false);
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    FSOUND_Test_AdvanceTime(20);
    sound.Update(SVector3());
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(source->IsStopped());
    EXPECT_EQ(Refs(sound, kShort), 1);
    source->Play();  // plays again on the same buffer
    EXPECT_EQ(NextLevel(), 8000);
    sound.Source_Destroy(source);
    EXPECT_EQ(Refs(sound, kShort), 0);
}

TEST_F(TonevaleTest, PlaysBeyondTheChannelsEndAtTheNextUpdate) {
    Tonevale& sound = StartDefault();
    // The plays loop so that none of them ends by itself. The 33rd still gets a handle and counts
    // on the buffer, although it has no channel; the caller is not told.
    for (int i = 0; i < 33; ++i) ASSERT_GT(sound.Play(kShort, kEffect, SVector3(), true), 0);
    EXPECT_EQ(Refs(sound, kShort), 33);
    sound.Update(SVector3());
    EXPECT_EQ(Refs(sound, kShort), 32);  // the one without a channel went
    sound.Update(SVector3());
    EXPECT_EQ(Refs(sound, kShort), 32);  // the looping ones stay
}

// Sources created with and without an owner slot are numbered separately, each from 1, so an id
// alone can stand for two sources. Destroying by id removes one match per call, which is why id 2
// is destroyed twice.
TEST_F(TonevaleTest, EachSourceCreateOverloadNumbersItsOwnSources) {
    Tonevale& sound = StartDefault();
    SoundSource* slots[2] = {};
    std::vector<int> plain, owned;
    for (int i = 0; i < 3; ++i) plain.push_back(sound.Source_Create(kEffect, false, false)->GetID());
    // The loop variable is a reference, so the address handed over is that of the array element
    // and stays valid after the loop.
    for (SoundSource*& slot : slots) {
        slot = sound.Source_Create(kEffect, false, false, &slot);
        owned.push_back(slot->GetID());
    }
    EXPECT_EQ(plain, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(owned, (std::vector<int>{1, 2}));

    sound.Source_Destroy(2);  // the first source with id 2: the plain one
    EXPECT_NE(slots[1], nullptr);
    sound.Source_Destroy(2);
    EXPECT_EQ(slots[1], nullptr);
    sound.Source_Destroy(slots[0]);
    EXPECT_EQ(slots[0], nullptr);
    // An unknown id and a null pointer are both accepted and change nothing.
    sound.Source_Destroy(77);
    sound.Source_Destroy(static_cast<SoundSource*>(nullptr));
}

// ReleaseAll destroys the sources, clears their slots, frees the samples and empties the list. The
// object itself survives in its uninitialised state: plays give -1 until Initialize is called
// again, which then takes effect.
TEST_F(TonevaleTest, ReleaseAllEmptiesEverythingAndTwiceIsHarmless) {
    Tonevale& sound = StartDefault();
    SoundSource* owned = nullptr;
    owned = sound.Source_Create(kEffect, false, false, &owned);
    owned->SetBuffer(sound.Buffer_Create(kLong));
    owned->Play();
    sound.Play2D(kShort, kEffect, false);

    sound.ReleaseAll();
    EXPECT_EQ(owned, nullptr);
    EXPECT_EQ(FSOUND_Test_SampleCount(), 0);
    std::string path;
    int id = -1;
    EXPECT_FALSE(sound.EnumSoundFile(0, path, id));
    EXPECT_EQ(sound.Play2D(kShort, kEffect, false), -1);
    sound.ReleaseAll();
    sound.Update(SVector3());

    sound.Initialize(m_Folder.Prefix(), "Sound.ini");
    EXPECT_TRUE(sound.EnumSoundFile(kLong, path, id));
    EXPECT_GT(sound.Play2D(kLong, kEffect, false), 0);
    EXPECT_EQ(NextLevel(), 8000);
}

TEST_F(TonevaleTest, ReleaseDestroysTheSingletonWithItsSources) {
    Tonevale& sound = StartDefault();
    SoundSource* owned = nullptr;
    owned = sound.Source_Create(kEffect, false, false, &owned);
    owned->SetBuffer(sound.Buffer_Create(kLong));
    owned->Play();
    // This destroys the object behind the reference above, so the test must not use it from here
    // on and asks GetInstance for a new one.
    Tonevale::Release();
    EXPECT_EQ(owned, nullptr);
    EXPECT_EQ(FSOUND_Test_SampleCount(), 0);
    // With no singleton left, a second Release does nothing.
    Tonevale::Release();
    // A new singleton starts from the defaults, not initialised.
    std::string path;
    int id = -1;
    EXPECT_FALSE(Tonevale::GetInstance()->EnumSoundFile(0, path, id));
}

// Initialize throws its message as a C string, so a handler for std::exception would not catch it.
// After the failure nothing is listed, and the same object can be initialised once the output
// opens.
TEST_F(TonevaleTest, FailedStartThrowsItsTextAndStaysUninitialised) {
    WriteSound("a.wav", 10);
    m_Folder.WriteText("Sound.ini", "a.wav");
    Tonevale* sound = Tonevale::GetInstance();
    FSOUND_Test_FailInit(true);
    try {
        sound->Initialize(m_Folder.Prefix(), "Sound.ini");
        ADD_FAILURE() << "no throw";
    } catch (const char* text) {
        EXPECT_STREQ(text, "Failed to create the FMod driver object");
    }
    std::string path;
    int id = -1;
    EXPECT_FALSE(sound->EnumSoundFile(0, path, id));
    FSOUND_Test_FailInit(false);
    sound->Initialize(m_Folder.Prefix(), "Sound.ini");
    EXPECT_TRUE(sound->EnumSoundFile(0, path, id));
}

// A second Initialize is ignored without an error, so the list still comes from the first folder.
// To switch folders, ReleaseAll or Release has to come first.
TEST_F(TonevaleTest, InitializeRunsOnce) {
    Tonevale& sound = StartDefault();
    SoundFolder elsewhere;
    elsewhere.WriteText("Other.ini", "x.wav");
    sound.Initialize(elsewhere.Prefix(), "Other.ini");
    std::string path;
    int id = -1;
    ASSERT_TRUE(sound.EnumSoundFile(kLong, path, id));
    EXPECT_EQ(path, m_Folder.Prefix() + "long.wav");
}

TEST_F(TonevaleTest, ShortArgumentsKeepTheDefaultFolderAndList) {
    std::filesystem::create_directory(m_Folder.Root() / "Sound");
    WriteSound("Sound/tick.wav", 10);
    m_Folder.WriteText("Sound/Sound.ini", "tick.wav");
    auto previous = std::filesystem::current_path();
    // Neither four-character argument is taken over. The default folder and list are relative
    // paths, so the test folder has to be the working directory while they are used.
    std::filesystem::current_path(m_Folder.Root());
    Tonevale* sound = Tonevale::GetInstance();
    sound->Initialize("Snd/", "a.in");
    std::string path;
    int id = -1;
    // Results are kept and checked only after the working directory is restored. An assertion that
    // returned early would leave later tests in a folder that is about to be removed.
    bool listed = sound->EnumSoundFile(0, path, id);
    int handle = sound->Play2D(0, kEffect, false);
    std::filesystem::current_path(previous);

    ASSERT_TRUE(listed);
    EXPECT_EQ(path, "Sound\\tick.wav");
    EXPECT_EQ(id, 0);
    EXPECT_GT(handle, 0);  // the Windows separator still finds the file
}

// The position passed to Update becomes the listener's, and Listener_SetPos replaces it without an
// Update.
TEST_F(TonevaleTest, UpdateAndListenerKeepThePosition) {
    Tonevale& sound = StartDefault();
    sound.Update(SVector3(1.5f, -2.0f, 3.0f));
    EXPECT_FLOAT_EQ(sound.Listener_GetPos().x, 1.5f);
    EXPECT_FLOAT_EQ(sound.Listener_GetPos().y, -2.0f);
    EXPECT_FLOAT_EQ(sound.Listener_GetPos().z, 3.0f);
    sound.Listener_SetPos(SVector3(0.0f, 4.0f, 0.0f));
    EXPECT_FLOAT_EQ(sound.Listener_GetPos().y, 4.0f);
}

class SoundSourceTest : public SoundTestBase {};

TEST_F(SoundSourceTest, AttachingMovesTheReferenceAndDestructionDetaches) {
    // The buffers are declared outside the source's block because its destructor still lowers the
    // count of the attached one, which is read afterwards.
    SoundBuffer first, second;
    {
        SoundSource source(1, SoundSource::TYPE_EFFECT, false);
        source.SetBuffer(&first);
        EXPECT_EQ(first.GetRefrence(), 1);
        source.SetBuffer(&second);
        EXPECT_EQ(first.GetRefrence(), 0);
        EXPECT_EQ(second.GetRefrence(), 1);
    }
    EXPECT_EQ(second.GetRefrence(), 0);
}

TEST_F(SoundSourceTest, StartsStoppedLoopingAndAtTheOrigin) {
    SoundSource source(7, SoundSource::Type(5), true);
    EXPECT_EQ(source.GetID(), 7);
    EXPECT_EQ(source.GetType(), SoundSource::Type(5));
    EXPECT_TRUE(source.GetLooping());
    EXPECT_TRUE(source.IsStopped());
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_FLOAT_EQ(source.GetPos().x + source.GetPos().y + source.GetPos().z, 0.0f);
    source.Play();  // no buffer: nothing to play
    EXPECT_TRUE(source.IsStopped());
}

// Play marks the source as playing even when its buffer has no sample to start. Only the status
// update finds that nothing runs and stops it, so IsPlaying right after Play does not prove that a
// sound is heard.
TEST_F(SoundSourceTest, PlayWithoutASampleEndsAtItsStatusUpdate) {
    SoundBuffer empty;
    SoundSource source(1, SoundSource::TYPE_EFFECT, false);
    source.SetBuffer(&empty);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    source.UpdateStatus();
    EXPECT_TRUE(source.IsStopped());
}

TEST_F(SoundSourceTest, LoopingChangedWhilePlaying) {
    WriteSound("short.wav", 10);
    Tonevale& sound = Start("zero.wav\nshort.wav");
    SoundSource* source = sound.Source_Create(SoundSource::TYPE_EFFECT, false, false);
    source->SetBuffer(sound.Buffer_Create(1));
    source->Play();
    // Ten rounds of the 10 ms sound: the default looping keeps it playing.
    FSOUND_Test_AdvanceTime(100);
    source->UpdateStatus();
    EXPECT_TRUE(source->IsPlaying());
    // The change reaches the play that is already running. At most one round of 10 ms is left, so
    // the time added below is enough to end it.
    source->SetLooping(false);
    FSOUND_Test_AdvanceTime(10);
    source->UpdateStatus();
    EXPECT_FALSE(source->IsPlaying());
    // Stopping a source that has already ended leaves it stopped.
    source->Stop();
    EXPECT_TRUE(source->IsStopped());
}

}  // namespace

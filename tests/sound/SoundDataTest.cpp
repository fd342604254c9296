// The work directory's sound list and sounds as installed from data/Sound.

#include "tests/sound/SoundTestBase.h"

namespace {

class SoundDataTest : public SoundTestBase {};

TEST_F(SoundDataTest, ListNamesThirtyFiveSoundsThatAllPlay) {
    Tonevale* sound = Tonevale::GetInstance();
    sound->Initialize(std::string(KESTRIMO_SOURCE_DIR) + "/data/Sound/", "Sound.ini");

    std::string path;
    int id = -1;
    EXPECT_FALSE(sound->EnumSoundFile(35, path, id));
    for (int n = 0; n < 35; ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(sound->EnumSoundFile(n, path, id));
        EXPECT_EQ(id, n);
        EXPECT_NE(path.back(), '/');
        int handle = sound->Play2D(id, SoundSource::TYPE_EFFECT, false);
        EXPECT_GT(handle, 0) << path;
        sound->Stop(handle);
    }
    // Every sound is a short effect: all are over within 3 seconds.
    for (int n = 0; n < 35; ++n) sound->Play2D(n, SoundSource::TYPE_EFFECT, false);
    FSOUND_Test_AdvanceTime(3000);
    sound->Update(SVector3());
    EXPECT_EQ(FSOUND_Test_SampleCount(), 0);
}

}  // namespace

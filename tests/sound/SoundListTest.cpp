// Reading the sound list file: line n is sound n, nothing trimmed, lines
// capped at 255 characters, 8-bit names passed through as bytes.

#include "tests/sound/SoundTestBase.h"

#include <optional>
#include <vector>

namespace {

class SoundListTest : public SoundTestBase {
protected:
    // Names of the listed sounds in id order, the folder taken off.
    std::vector<std::string> Names(Tonevale& sound) const {
        std::vector<std::string> names;
        std::string path;
        int id = -1;
        // EnumSoundFile returns false past the last entry, which ends the loop; ids must run from
        // 0 without gaps.
        for (int n = 0; sound.EnumSoundFile(n, path, id); ++n) {
            EXPECT_EQ(id, n);
            // Searching backwards from position 0 can match only at the start, so this checks that
            // the path begins with the folder.
            EXPECT_EQ(path.rfind(m_Folder.Prefix(), 0), 0u) << path;
            names.push_back(path.substr(m_Folder.Prefix().size()));
        }
        return names;
    }
};

// Separates s0.wav, s1.wav and so on with line breaks and puts end after the last name, so the
// caller decides whether the text closes with a break.
std::string Lines(int count, const std::string& end) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "s" + std::to_string(i) + ".wav" + (i + 1 < count ? "\n" : end);
    return text;
}

std::vector<std::string> Numbered(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back("s" + std::to_string(i) + ".wav");
    return names;
}

std::vector<std::string> Plus(std::vector<std::string> names, const std::string& last) {
    names.push_back(last);
    return names;
}

// Breaks separate lines rather than end them: a final break adds an entry with an empty name, and
// an empty file has one such entry. A missing file has none.
TEST_F(SoundListTest, ListFileLayouts) {
    // The longest name that fits. A longer line keeps its first 255 characters and ends the list,
    // so next.wav is not read after it.
    const std::string x255(255, 'x');
    struct Case {
        const char* what;
        std::optional<std::string> text;  // none: no list file
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"35 lines", Lines(35, ""), Numbered(35)},
        {"35 lines and a final break", Lines(35, "\n"), Plus(Numbered(35), "")},
        {"no list file", std::nullopt, {}},
        {"empty list file", "", {""}},
        {"empty lines keep their ids", "a.wav\n\n\nb.wav", {"a.wav", "", "", "b.wav"}},
        {"nothing trimmed", " a b.wav\t\n  ", {" a b.wav\t", "  "}},
        {"Windows line ends", "a.wav\r\nb.wav\r\n", {"a.wav", "b.wav", ""}},
        {"255 characters fit", x255 + "\nnext.wav", {x255, "next.wav"}},
        {"256 characters end the list", x255 + "y\nnext.wav", {x255}},
        {"a long line ends the list", std::string(1000, 'z') + "\nnext.wav", {std::string(255, 'z')}},
        {"8-bit names", "\xC9\xF9\xD2\xF4.wav\n\xE5\xA3\xB0.wav", {"\xC9\xF9\xD2\xF4.wav", "\xE5\xA3\xB0.wav"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one folder, so without this the case with no list file would read the
        // previous one's.
        std::filesystem::remove(m_Folder.Root() / "Sound.ini");
        if (c.text) m_Folder.WriteText("Sound.ini", *c.text);
        Tonevale* sound = Tonevale::GetInstance();
        sound->Initialize(m_Folder.Prefix(), "Sound.ini");
        EXPECT_EQ(Names(*sound), c.names);
        // Initialize takes effect once per singleton, so each case needs a new one.
        Tonevale::Release();
    }
}

TEST_F(SoundListTest, PlaysFilesWithEightBitNames) {
    const std::string gbk = "\xC9\xF9\xD2\xF4.wav";
    const std::string utf8 = "\xE5\xA3\xB0.wav";
    WriteSound(gbk, 10, 111);
    WriteSound(utf8, 10, 222);
    Tonevale& sound = Start(gbk + "\n" + utf8);
    EXPECT_GT(sound.Play2D(0, kEffect, false), 0);
    EXPECT_GT(sound.Play(m_Folder.Prefix() + utf8, kEffect, SVector3(), false), 0);
    // 111 + 222 = 333 shows that both files were found under their raw bytes, one by id and one by
    // path.
    EXPECT_EQ(NextLevel(), 333);
}

TEST_F(SoundListTest, EveryIdOfALineThatNamesTheSameFilePlaysIt) {
    WriteSound("same.wav", 10);
    Tonevale& sound = Start("same.wav\nother.wav\nsame.wav");
    EXPECT_GT(sound.Play2D(0, kEffect, false), 0);
    EXPECT_GT(sound.Play2D(2, kEffect, false), 0);
    EXPECT_EQ(FSOUND_Test_SampleCount(), 1);
    EXPECT_EQ(NextLevel(), 16000);
}

}  // namespace

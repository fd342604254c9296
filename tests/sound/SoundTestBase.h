#pragma once
// Fixture of the sound library tests: a temporary sound folder, the FSOUND
// stand-in on its manual clock, and a fresh singleton for every test.

#include "platform/fmod/FmodTestHooks.h"
#include "sound/Tonevale.h"
#include "tests/sound/SoundFolder.h"
#include "tests/sound/TestWav.h"

#include <gtest/gtest.h>

#include <string>

class SoundTestBase : public ::testing::Test {
protected:
    static constexpr int kRate = 44100;
    static constexpr SoundSource::Type kEffect = SoundSource::TYPE_EFFECT;

    void SetUp() override { FSOUND_Test_UseManualClock(true); }
    void TearDown() override {
        Tonevale::Release();
        FSOUND_Test_UseManualClock(false);
        FSOUND_Test_FailInit(false);
    }

    // Writes the list file and starts the singleton on the folder.
    Tonevale& Start(const std::string& list) {
        m_Folder.WriteText("Sound.ini", list);
        Tonevale* sound = Tonevale::GetInstance();
        sound->Initialize(m_Folder.Prefix(), "Sound.ini");
        return *sound;
    }

    // A mono 16-bit sound of the given length and level.
    void WriteSound(const std::string& name, int milliseconds, int level = 8000) {
        m_Folder.Write(name, TestWav::Constant(kRate, 1, 16, kRate * milliseconds / 1000, level));
    }

    // Left level of the next mixed frame.
    static int NextLevel() {
        short frame[2] = {0, 0};
        FSOUND_Test_Mix(frame, 1);
        return frame[0];
    }

    SoundFolder m_Folder;
};

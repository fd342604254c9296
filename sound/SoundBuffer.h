#pragma once
// One loaded sound file, shared by the sources that play it. The count of
// attached sources tells the singleton when the sample can go.

#include "platform/fmod/fmod.h"

class SoundSource;

class SoundBuffer {
public:
    SoundBuffer() = default;
    virtual ~SoundBuffer();
    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;

    // Loads the file as a one-shot (not looping) sample; false when it cannot be.
    virtual bool ReadWavBuffer(const char* path);
    // Frees the sample.
    virtual void Release();

    void AddRefrence(SoundSource* source);
    void DecRefrence(SoundSource* source);
    int GetRefrence() const { return m_nRefCount; }

    FSOUND_SAMPLE* GetSample() const { return m_pSample; }

private:
    FSOUND_SAMPLE* m_pSample = nullptr;
    int m_nRefCount = 0;
};

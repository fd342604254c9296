/*
 * Holds at most one FSOUND sample: a load frees the previous one first, and Release nulls the
 * pointer, so releasing again, as the destructor may, does nothing.
 */
#include "sound/SoundBuffer.h"

SoundBuffer::~SoundBuffer() {
    Release();
}

bool SoundBuffer::ReadWavBuffer(const char* path) {
    Release();
    m_pSample = FSOUND_Sample_Load(FSOUND_FREE, path, FSOUND_2D, 0, 0);
    if (m_pSample == nullptr) return false;
    FSOUND_Sample_SetMode(m_pSample, FSOUND_LOOP_OFF);
    return true;
}

void SoundBuffer::Release() {
    if (m_pSample == nullptr) return;
    FSOUND_Sample_Free(m_pSample);
    m_pSample = nullptr;
}

void SoundBuffer::AddRefrence(SoundSource*) {
    ++m_nRefCount;
}

void SoundBuffer::DecRefrence(SoundSource*) {
    --m_nRefCount;
}

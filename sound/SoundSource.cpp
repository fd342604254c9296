/*
 * Plays a buffer's sample on an FSOUND channel, tracked by m_nState and by m_nChannel, which is -1
 * when there is none. SetBuffer comes before Play, and a sound's end is noticed only when
 * UpdateStatus is called.
 */
#include "sound/SoundSource.h"

#include "sound/SoundBuffer.h"
#include "sound/Tonevale.h"
#include "platform/fmod/fmod.h"

#include <cassert>

SoundSource::SoundSource(int id, Type type, bool flag) : m_nID(id), m_bFlag(flag), m_eType(type) {}

// Reaches into the buffer to detach, so the buffer must outlive the source.
SoundSource::~SoundSource() {
    if (m_pBuffer != nullptr) m_pBuffer->DecRefrence(this);
    if (m_nChannel != -1) FSOUND_StopSound(m_nChannel);
}

void SoundSource::SetBuffer(SoundBuffer* buffer) {
    if (buffer == nullptr) {
        assert(!"buffer");
        return;
    }
    // Detaching frees nothing, so setting the same buffer again is harmless: its count goes from 1
    // to 0 and back to 1.
    if (m_pBuffer != nullptr) m_pBuffer->DecRefrence(this);
    m_pBuffer = buffer;
    m_pBuffer->AddRefrence(this);
}

void SoundSource::Play() {
    Stop();
    if (m_pBuffer == nullptr) return;
    Tonevale::GetInstance();
    // Set before a channel is sought, so that UpdateStatus also ends a play that never got one.
    m_nState = STATE_PLAYING;
    if (m_pBuffer->GetSample() == nullptr) return;
    // Starts paused, so the loop mode is in place before anything is heard.
    m_nChannel = FSOUND_PlaySoundEx(FSOUND_FREE, m_pBuffer->GetSample(), nullptr, true);
    if (m_nChannel == -1) return;
    ApplyLoopMode();
    FSOUND_SetPaused(m_nChannel, false);
}

void SoundSource::Stop() {
    m_nState = STATE_STOPPED;
    if (m_nChannel == -1) return;
    FSOUND_StopSound(m_nChannel);
    m_nChannel = -1;
}

void SoundSource::SetLooping(bool looping) {
    if (looping == m_bLooping) return;
    m_bLooping = looping;
    if (m_nChannel == -1) return;
    FSOUND_SetPaused(m_nChannel, true);
    ApplyLoopMode();
    FSOUND_SetPaused(m_nChannel, false);
}

void SoundSource::ApplyLoopMode() {
    FSOUND_SetLoopMode(m_nChannel, m_bLooping ? FSOUND_LOOP_NORMAL : FSOUND_LOOP_OFF);
}

void SoundSource::UpdateStatus() {
    // NOTE: a play that got no channel (all busy) has nothing left to wait
    // for, so it ends too; otherwise its source and sample would stay forever.
    if (m_nState == STATE_PLAYING && (m_nChannel == -1 || !FSOUND_IsPlaying(m_nChannel))) {
        m_nState = STATE_FINISHED;
    }
}

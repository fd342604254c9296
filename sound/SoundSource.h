#pragma once
// One playing (or playable) instance of a sound buffer on an FSOUND channel.

#include "sound/SVector3.h"

#include <cstdint>

class SoundBuffer;
class Tonevale;

class SoundSource {
public:
    enum Type : std::int32_t {
        TYPE_EFFECT = 2,  // the only type the client plays
    };

    enum State : int {
        STATE_STOPPED = 0,
        STATE_PLAYING = 1,
        STATE_FINISHED = 2,
    };

    SoundSource(int id, Type type, bool flag);
    ~SoundSource();
    SoundSource(const SoundSource&) = delete;
    SoundSource& operator=(const SoundSource&) = delete;

    // Detaches the current buffer and attaches this one; never null.
    void SetBuffer(SoundBuffer* buffer);
    void Play();
    void Stop();
    void SetLooping(bool looping);

    bool IsPlaying() const { return m_nState == STATE_PLAYING; }
    bool IsStopped() const { return m_nState == STATE_STOPPED || m_nState == STATE_FINISHED; }
    // A play whose channel has ended becomes finished.
    void UpdateStatus();

    void SetPos(const SVector3& pos) { m_vPos = pos; }
    const SVector3& GetPos() const { return m_vPos; }
    int GetID() const { return m_nID; }
    bool GetLooping() const { return m_bLooping; }
    Type GetType() const { return m_eType; }
    void UpdateVolume() {}

protected:
    friend class Tonevale;
    int GetFModChannel() const { return m_nChannel; }

private:
    void ApplyLoopMode();

    int m_nState = STATE_STOPPED;
    int m_nID;
    SoundBuffer* m_pBuffer = nullptr;  // not owned
    int m_nChannel = -1;
    bool m_bFlag;  // kept as given at creation
    bool m_bLooping = true;
    SVector3 m_vPos;
    Type m_eType;
};

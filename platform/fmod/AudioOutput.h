#pragma once
// Where the mixer's frames go: an SDL2 audio device, or a silent output that
// renders (and throws away) as much as the wall clock says has been played.
// A silent output on a manual clock moves only when Advance is called.

#include <chrono>
#include <cstdint>

class Mixer;

class AudioOutput {
public:
    enum class Mode { Device, Silent, ManualClock };

    explicit AudioOutput(Mixer& mixer);
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Device mode falls back to silent when no real device opens.
    void Open(Mode mode);
    bool IsSilent() const { return m_DeviceID == 0; }

    // Silent wall-clock output: catch up with the time passed.
    void Pump();
    // Manual clock: mix frames (into out when not null).
    void Advance(std::int16_t* out, std::size_t frames);

private:
    bool OpenDevice();
    static void Callback(void* self, std::uint8_t* stream, int bytes);

    Mixer& m_Mixer;
    Mode m_Mode = Mode::Silent;
    std::uint32_t m_DeviceID = 0;
    bool m_bAudioInit = false;
    std::chrono::steady_clock::time_point m_Start;
    std::uint64_t m_nFramesDone = 0;
};

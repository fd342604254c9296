#pragma once
// Software mixer: a fixed set of channels, each playing one sample,
// resampled to the output rate and summed into 16-bit stereo frames.
// Thread-safe: the device's callback thread renders while the UI thread
// starts and stops plays.

#include <cstdint>
#include <mutex>
#include <vector>

class PcmSample;

class Mixer {
public:
    Mixer(int outputRate, int channelCount);

    // A free channel (index -1) or the given one; returns the play's handle or -1.
    int Play(int index, const PcmSample* sample, bool paused);
    bool Stop(int handle);
    bool SetPaused(int handle, bool paused);
    bool SetMute(int handle, bool mute);
    bool SetLoopMode(int handle, unsigned int mode);
    bool IsPlaying(int handle) const;
    // Ends every play of the sample, before it is freed.
    void StopSample(const PcmSample* sample);

    // Mixes frames of left/right pairs into out, or only advances when out is null.
    void Render(std::int16_t* out, std::size_t frames);

    int GetOutputRate() const { return m_nOutputRate; }

private:
    struct Channel {
        const PcmSample* sample = nullptr;  // null: free
        int generation = 0;
        double position = 0.0;  // in sample frames
        double step = 0.0;      // sample frames per output frame
        bool paused = false;
        bool muted = false;
        bool looping = false;
    };

    // The channel that a handle names while its play runs, else null.
    Channel* Find(int handle);
    const Channel* Find(int handle) const;
    static int HandleOf(int index, const Channel& channel);

    const int m_nOutputRate;
    std::vector<Channel> m_Channels;
    mutable std::mutex m_Lock;
};

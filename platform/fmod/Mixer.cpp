/*
 * Plays samples on a fixed array of channels and mixes the running ones to 16-bit stereo. Play
 * claims a channel and returns a handle; the control methods resolve that handle through Find, and
 * Render moves each unpaused play forward until it ends or wraps. A null sample pointer marks a
 * free channel, which is how both Stop and the end of a sound release it. The public methods that
 * touch the channels take m_Lock, while Find expects it to be held already, since the mutex is not
 * recursive.
 */
#include "platform/fmod/Mixer.h"

#include "platform/fmod/PcmSample.h"
#include "platform/fmod/fmod.h"

#include <algorithm>
#include <cmath>

namespace {

// A handle is the channel index in the low bits and the play's generation
// above it, so a handle of an ended play never reaches a later one.
constexpr int kIndexBits = 8;
constexpr int kIndexMask = (1 << kIndexBits) - 1;
// Twenty-three bits of generation over eight of index keep the handle within a positive int,
// leaving -1 free for failure.
constexpr int kMaxGeneration = 0x7FFFFF;

}  // namespace

Mixer::Mixer(int outputRate, int channelCount)
    : m_nOutputRate(outputRate), m_Channels(static_cast<std::size_t>(std::clamp(channelCount, 1, kIndexMask))) {}

int Mixer::HandleOf(int index, const Channel& channel) {
    return (channel.generation << kIndexBits) | index;
}

Mixer::Channel* Mixer::Find(int handle) {
    return const_cast<Channel*>(static_cast<const Mixer*>(this)->Find(handle));
}

const Mixer::Channel* Mixer::Find(int handle) const {
    if (handle < 0) return nullptr;
    std::size_t index = static_cast<std::size_t>(handle & kIndexMask);
    if (index >= m_Channels.size()) return nullptr;
    const Channel& channel = m_Channels[index];
    // The generation must match too: channel 3 in generation 2 has the handle 2 * 256 + 3 = 515,
    // which is refused once the channel is in generation 3.
    if (channel.sample == nullptr || HandleOf(static_cast<int>(index), channel) != handle) return nullptr;
    return &channel;
}

int Mixer::Play(int index, const PcmSample* sample, bool paused) {
    std::lock_guard guard(m_Lock);
    if (index == FSOUND_FREE) {
        auto free = std::find_if(m_Channels.begin(), m_Channels.end(),
                                 [](const Channel& c) { return c.sample == nullptr; });
        if (free == m_Channels.end()) return -1;
        index = static_cast<int>(free - m_Channels.begin());
    } else if (index < 0 || static_cast<std::size_t>(index) >= m_Channels.size()) {
        return -1;
    }
    Channel& channel = m_Channels[static_cast<std::size_t>(index)];
    // Runs from 1 to kMaxGeneration and then starts at 1 again. It is read before the reset below,
    // which clears it.
    int generation = channel.generation % kMaxGeneration + 1;
    // A play already on a channel asked for by index is replaced here; its pause, mute and
    // position do not carry over.
    channel = Channel{};
    channel.sample = sample;
    channel.generation = generation;
    // A 22050 Hz sample on a 44100 Hz output moves 0.5 sample frames per output frame.
    channel.step = static_cast<double>(sample->GetRate()) / m_nOutputRate;
    channel.paused = paused;
    // Copied at the start, so a later change of the sample's mode leaves this play as it is.
    channel.looping = sample->GetLoopMode() == FSOUND_LOOP_NORMAL;
    return HandleOf(index, channel);
}

bool Mixer::Stop(int handle) {
    std::lock_guard guard(m_Lock);
    Channel* channel = Find(handle);
    if (channel == nullptr) return false;
    channel->sample = nullptr;
    return true;
}

bool Mixer::SetPaused(int handle, bool paused) {
    std::lock_guard guard(m_Lock);
    Channel* channel = Find(handle);
    if (channel == nullptr) return false;
    channel->paused = paused;
    return true;
}

bool Mixer::SetMute(int handle, bool mute) {
    std::lock_guard guard(m_Lock);
    Channel* channel = Find(handle);
    if (channel == nullptr) return false;
    channel->muted = mute;
    return true;
}

bool Mixer::SetLoopMode(int handle, unsigned int mode) {
    if (mode != FSOUND_LOOP_OFF && mode != FSOUND_LOOP_NORMAL) return false;
    std::lock_guard guard(m_Lock);
    Channel* channel = Find(handle);
    if (channel == nullptr) return false;
    channel->looping = mode == FSOUND_LOOP_NORMAL;
    return true;
}

bool Mixer::IsPlaying(int handle) const {
    std::lock_guard guard(m_Lock);
    return Find(handle) != nullptr;
}

void Mixer::StopSample(const PcmSample* sample) {
    // The lock waits for a running Render, so after the return no channel reads the sample any
    // more.
    std::lock_guard guard(m_Lock);
    for (Channel& channel : m_Channels) {
        if (channel.sample == sample) channel.sample = nullptr;
    }
}

void Mixer::Render(std::int16_t* out, std::size_t frames) {
    std::lock_guard guard(m_Lock);
    // 32-bit sums may exceed the 16-bit range until the final clamp. With a null out the vector is
    // empty and the last loop does nothing.
    std::vector<std::int32_t> sum(out != nullptr ? frames * 2 : 0, 0);
    for (Channel& channel : m_Channels) {
        if (channel.sample == nullptr || channel.paused) continue;
        const PcmSample& sample = *channel.sample;
        const std::size_t length = sample.GetFrames();
        const double end = static_cast<double>(length);
        for (std::size_t f = 0; f < frames && channel.sample != nullptr; ++f) {
            // Ends an empty sample before a frame is read or fmod gets a zero divisor.
            if (length == 0) {
                channel.sample = nullptr;
                break;
            }
            if (out != nullptr && !channel.muted) {
                // Linear interpolation towards the next frame (the first one when looping).
                std::size_t at = static_cast<std::size_t>(channel.position);
                // Position 2.5 between frames of 100 and 200 gives 150.
                double frac = channel.position - static_cast<double>(at);
                std::size_t next = at + 1 < length ? at + 1 : (channel.looping ? 0 : at);
                for (int side = 0; side < 2; ++side) {
                    int c = std::min(side, sample.GetChannels() - 1);
                    double value = sample.At(at, c) + (sample.At(next, c) - sample.At(at, c)) * frac;
                    sum[f * 2 + static_cast<std::size_t>(side)] += static_cast<std::int32_t>(std::lround(value));
                }
            }
            // Muted plays and plays without an output buffer advance too, so a sound takes the
            // same time whether or not it is heard.
            channel.position += channel.step;
            if (channel.position >= end) {
                if (channel.looping) {
                    // Keeps the overshoot: with 100 frames, position 100.25 continues at 0.25.
                    channel.position = std::fmod(channel.position, end);
                } else {
                    channel.sample = nullptr;
                }
            }
        }
    }
    for (std::size_t i = 0; i < sum.size(); ++i) {
        out[i] = static_cast<std::int16_t>(std::clamp(sum[i], -32768, 32767));
    }
}

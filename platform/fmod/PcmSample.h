#pragma once
// A decoded sound: 16-bit frames, one or two channels, at the file's rate.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class PcmSample {
public:
    // Null when the file is missing, too large or not a WAV we play.
    static std::unique_ptr<PcmSample> FromWavFile(const std::string& path);
    static std::unique_ptr<PcmSample> FromWavBytes(const std::vector<std::uint8_t>& bytes);

    int GetChannels() const { return m_nChannels; }
    int GetRate() const { return m_nRate; }
    std::size_t GetFrames() const { return m_Data.size() / static_cast<std::size_t>(m_nChannels); }
    // Channel c of frame f.
    std::int16_t At(std::size_t frame, int channel) const { return m_Data[frame * m_nChannels + channel]; }

    unsigned int GetLoopMode() const { return m_nLoopMode; }
    void SetLoopMode(unsigned int mode) { m_nLoopMode = mode; }

private:
    PcmSample(int channels, int rate, std::vector<std::int16_t> data);

    int m_nChannels;
    int m_nRate;
    std::vector<std::int16_t> m_Data;
    unsigned int m_nLoopMode;
};

#pragma once
// WAV files written byte by byte for the sound tests.

#include <cstdint>
#include <vector>

class TestWav {
public:
    // PCM frames, channels interleaved; 8-bit values are given signed (-128..127).
    static std::vector<std::uint8_t> Pcm(int rate, int channels, int bits, const std::vector<int>& values);
    // Frames of one value in every channel.
    static std::vector<std::uint8_t> Constant(int rate, int channels, int bits, int frames, int value);
    // A file with the given fmt chunk fields, exactly as given.
    static std::vector<std::uint8_t> WithFormat(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate,
                                                std::uint16_t blockAlign, std::uint16_t bits,
                                                const std::vector<std::uint8_t>& data);
};

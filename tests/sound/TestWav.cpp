/*
 * Builds complete WAV files in memory. Constant repeats one value and hands the list to Pcm, which
 * encodes it and works out the block size; WithFormat then puts the 44-byte header in front.
 * WithFormat does not check its fields, so tests can also ask for headers that a loader has to
 * refuse.
 */
#include "tests/sound/TestWav.h"

#include <string>

namespace {

// Low byte first, as RIFF stores numbers, whatever the host's byte order.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

void PutTag(std::vector<std::uint8_t>& out, const std::string& tag) {
    out.insert(out.end(), tag.begin(), tag.end());
}

}  // namespace

std::vector<std::uint8_t> TestWav::WithFormat(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate,
                                              std::uint16_t blockAlign, std::uint16_t bits,
                                              const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> out;
    PutTag(out, "RIFF");
    // The size counts what follows this field: 36 bytes of tags, chunk heads and format, plus the
    // data.
    Put32(out, static_cast<std::uint32_t>(4 + 8 + 16 + 8 + data.size()));
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, tag);
    Put16(out, channels);
    Put32(out, rate);
    Put32(out, rate * blockAlign);
    Put16(out, blockAlign);
    Put16(out, bits);
    PutTag(out, "data");
    Put32(out, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

std::vector<std::uint8_t> TestWav::Pcm(int rate, int channels, int bits, const std::vector<int>& values) {
    std::vector<std::uint8_t> data;
    for (int v : values) {
        if (bits == 8) {
            // 8-bit WAV samples are unsigned with silence at 128, so -64 is stored as 64.
            data.push_back(static_cast<std::uint8_t>(v + 128));
        } else {
            Put16(data, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
        }
    }
    // Bytes per frame: 16-bit stereo gives 2 * 16 / 8 = 4.
    auto block = static_cast<std::uint16_t>(channels * bits / 8);
    return WithFormat(1, static_cast<std::uint16_t>(channels), static_cast<std::uint32_t>(rate), block,
                      static_cast<std::uint16_t>(bits), data);
}

std::vector<std::uint8_t> TestWav::Constant(int rate, int channels, int bits, int frames, int value) {
    return Pcm(rate, channels, bits, std::vector<int>(static_cast<std::size_t>(frames * channels), value));
}

/*
 * Decodes WAV data into interleaved 16-bit samples. FromWavFile reads the whole file into memory
 * and hands it to FromWavBytes, which walks the chunks with a ByteReader, keeps the format once
 * ReadFormat and IsPlayable accept it, and converts the first data chunk it meets. A failure gives
 * a null pointer, so a decoded PcmSample has one or two channels and a rate within the accepted
 * range.
 */
#include "platform/fmod/PcmSample.h"

#include "platform/fmod/fmod.h"

#include <algorithm>
#include <fstream>
#include <optional>

namespace {

// Sound effects are small; anything larger is not one of ours.
constexpr std::size_t kMaxFileBytes = 64u << 20;

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Little-endian reads inside a byte range; every read checks the bytes left.
class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::size_t size) : m_pData(data), m_nSize(size) {}

    // m_nPos never passes m_nSize, so the subtraction cannot wrap; Skip keeps to this by stopping
    // at the end.
    bool Has(std::size_t count) const { return m_nSize - m_nPos >= count; }
    std::size_t Left() const { return m_nSize - m_nPos; }
    const std::uint8_t* Here() const { return m_pData + m_nPos; }

    std::optional<std::uint16_t> U16() {
        if (!Has(2)) return std::nullopt;
        std::uint16_t v = static_cast<std::uint16_t>(m_pData[m_nPos] | (m_pData[m_nPos + 1] << 8));
        m_nPos += 2;
        return v;
    }
    std::optional<std::uint32_t> U32() {
        if (!Has(4)) return std::nullopt;
        std::uint32_t v = 0;
        // Goes from the highest byte down: 44 AC 00 00 becomes 0x0000AC44, which is 44100.
        for (int i = 3; i >= 0; --i) v = (v << 8) | m_pData[m_nPos + i];
        m_nPos += 4;
        return v;
    }
    // Reads a four-character chunk tag; empty when fewer bytes are left.
    std::string Tag() {
        if (!Has(4)) return {};
        std::string tag(reinterpret_cast<const char*>(m_pData + m_nPos), 4);
        m_nPos += 4;
        return tag;
    }
    void Skip(std::size_t count) { m_nPos += std::min(count, Left()); }

private:
    const std::uint8_t* m_pData;
    std::size_t m_nSize;
    std::size_t m_nPos = 0;
};

struct WavFormat {
    std::uint16_t tag = 0;
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bits = 0;
    std::uint16_t subFormat = 0;  // extensible files only
};

std::optional<WavFormat> ReadFormat(const std::uint8_t* data, std::size_t size) {
    ByteReader fmt(data, size);
    WavFormat f;
    auto tag = fmt.U16();
    auto channels = fmt.U16();
    auto rate = fmt.U32();
    auto byteRate = fmt.U32();
    auto blockAlign = fmt.U16();
    auto bits = fmt.U16();
    if (!tag || !channels || !rate || !byteRate || !blockAlign || !bits) return std::nullopt;
    f.tag = *tag;
    f.channels = *channels;
    f.rate = *rate;
    f.blockAlign = *blockAlign;
    f.bits = *bits;
    if (f.tag == kFormatExtensible) {
        // cbSize, valid bits, channel mask, then the sub-format GUID.
        fmt.Skip(8);
        // The GUID of a standard sub-format begins with the plain format tag, so two bytes are
        // enough to recognise PCM.
        auto sub = fmt.U16();
        if (!sub) return std::nullopt;
        f.subFormat = *sub;
    }
    return f;
}

// The decoding loop relies on these limits: it converts only 8 and 16 bits, and the exact
// blockAlign, 2 * 16 / 8 = 4 for 16-bit stereo, rules out a zero divisor when frames are counted.
bool IsPlayable(const WavFormat& f) {
    bool pcm = f.tag == kFormatPcm || (f.tag == kFormatExtensible && f.subFormat == kFormatPcm);
    return pcm && (f.channels == 1 || f.channels == 2) && (f.bits == 8 || f.bits == 16) &&
           f.rate >= 1000 && f.rate <= 384000 && f.blockAlign == f.channels * f.bits / 8;
}

}  // namespace

PcmSample::PcmSample(int channels, int rate, std::vector<std::int16_t> data)
    : m_nChannels(channels), m_nRate(rate), m_Data(std::move(data)), m_nLoopMode(FSOUND_LOOP_OFF) {}

std::unique_ptr<PcmSample> PcmSample::FromWavFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return nullptr;
    file.seekg(0, std::ios::end);
    std::streamoff size = file.tellg();
    // tellg gives -1 on failure, so the sign is tested before the cast to an unsigned size.
    if (size < 0 || static_cast<std::size_t>(size) > kMaxFileBytes) return nullptr;
    file.seekg(0, std::ios::beg);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!file.read(reinterpret_cast<char*>(bytes.data()), size)) return nullptr;
    return FromWavBytes(bytes);
}

std::unique_ptr<PcmSample> PcmSample::FromWavBytes(const std::vector<std::uint8_t>& bytes) {
    ByteReader riff(bytes.data(), bytes.size());
    // The operands run left to right and move the reader on as they go. The RIFF size only has to
    // be present; its value is not used.
    if (riff.Tag() != "RIFF" || !riff.U32() || riff.Tag() != "WAVE") return nullptr;

    std::optional<WavFormat> format;
    while (riff.Has(8)) {
        std::string tag = riff.Tag();
        // Has(8) covers both tag and size, so the optional is never empty here.
        std::uint32_t chunkSize = *riff.U32();
        // A data chunk may claim more than the file holds; play what is there.
        std::size_t size = std::min<std::size_t>(chunkSize, riff.Left());
        const std::uint8_t* chunk = riff.Here();
        if (tag == "fmt ") {
            format = ReadFormat(chunk, size);
            if (!format || !IsPlayable(*format)) return nullptr;
        } else if (tag == "data") {
            // The sample layout comes from the format chunk, so that one has to come first.
            if (!format) return nullptr;
            // Drops an incomplete last frame: 10 bytes at 4 per frame give 2 frames.
            std::size_t frames = size / format->blockAlign;
            std::vector<std::int16_t> data(frames * format->channels);
            for (std::size_t i = 0; i < data.size(); ++i) {
                if (format->bits == 8) {
                    // 8-bit WAV data is unsigned with silence at 128: 0 becomes -32768, 128
                    // becomes 0 and 255 becomes 32512.
                    data[i] = static_cast<std::int16_t>((chunk[i] - 128) * 256);
                } else {
                    data[i] = static_cast<std::int16_t>(chunk[2 * i] | (chunk[2 * i + 1] << 8));
                }
            }
            return std::unique_ptr<PcmSample>(
                new PcmSample(format->channels, static_cast<int>(format->rate), std::move(data)));
        }
        // Chunks are padded to an even size.
        riff.Skip(size + (chunkSize & 1u));
    }
    return nullptr;
}

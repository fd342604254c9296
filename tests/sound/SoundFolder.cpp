/*
 * Claims a randomly named directory under the system's temporary folder, writes files into it byte
 * for byte and removes it with its contents on destruction.
 */
#include "tests/sound/SoundFolder.h"

#include <fstream>
#include <random>
#include <stdexcept>

SoundFolder::SoundFolder() {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = std::filesystem::temp_directory_path() / ("tonevale-" + std::to_string(random()));
        // The result is false for a name that already exists, so another test's folder is not
        // taken over; a new name is tried instead.
        if (std::filesystem::create_directory(candidate)) {
            m_Root = candidate;
            return;
        }
    }
    throw std::runtime_error("no temporary folder");
}

SoundFolder::~SoundFolder() {
    // With an error code a failed removal does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_Root, ignored);
}

void SoundFolder::Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    std::ofstream file(m_Root / name, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void SoundFolder::WriteText(const std::string& name, const std::string& text) const {
    std::ofstream file(m_Root / name, std::ios::binary);
    file << text;
}

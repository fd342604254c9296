#pragma once
// A temporary folder for one test's list file and sounds, removed afterwards.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class SoundFolder {
public:
    SoundFolder();
    ~SoundFolder();
    SoundFolder(const SoundFolder&) = delete;
    SoundFolder& operator=(const SoundFolder&) = delete;

    // The folder with a trailing separator, as the sound list prefixes it.
    std::string Prefix() const { return m_Root.string() + "/"; }
    const std::filesystem::path& Root() const { return m_Root; }

    void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const;
    void WriteText(const std::string& name, const std::string& text) const;

private:
    std::filesystem::path m_Root;
};

/*
 * Passes rendered frames from the mixer to an SDL device, or drives the mixer without one so that
 * plays still advance and end. Open picks the path: on a device SDL's audio thread pulls frames
 * through Callback, otherwise the owner moves time forward through Pump or Advance. Those two
 * return at once in a mode that is not theirs, so callers need not know which one is active.
 */
#include "platform/fmod/AudioOutput.h"

#include "platform/fmod/Mixer.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace {

// Drivers that open without playing anything count as no device.
bool IsSilentDriver(const char* name) {
    return name == nullptr || std::strcmp(name, "dummy") == 0 || std::strcmp(name, "disk") == 0;
}

// NOTE: a silent output left alone for long catches up at most this much at
// once; sounds longer than that only end later, nothing else is lost.
constexpr std::uint64_t kMaxCatchUpSeconds = 60;

}  // namespace

AudioOutput::AudioOutput(Mixer& mixer) : m_Mixer(mixer) {}

AudioOutput::~AudioOutput() {
    // The device closes first, which ends the callbacks into this object, before the subsystem
    // shuts down.
    if (m_DeviceID != 0) SDL_CloseAudioDevice(m_DeviceID);
    if (m_bAudioInit) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::Open(Mode mode) {
    m_Mode = mode;
    if (mode == Mode::Device && OpenDevice()) return;
    if (m_Mode == Mode::Device) m_Mode = Mode::Silent;
    m_Start = std::chrono::steady_clock::now();
    m_nFramesDone = 0;
}

bool AudioOutput::OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // Recorded before the driver check, so the destructor also releases the subsystem when a later
    // step fails.
    m_bAudioInit = true;
    if (IsSilentDriver(SDL_GetCurrentAudioDriver())) return false;

    SDL_AudioSpec want{};
    want.freq = m_Mixer.GetOutputRate();
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &AudioOutput::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // SDL converts rate and layout when the device differs.
    m_DeviceID = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (m_DeviceID == 0) return false;
    SDL_PauseAudioDevice(m_DeviceID, 0);
    return true;
}

void AudioOutput::Callback(void* self, std::uint8_t* stream, int bytes) {
    auto* output = static_cast<AudioOutput*>(self);
    // A frame is two 16-bit values, so 4096 bytes make 1024 frames.
    std::size_t frames = static_cast<std::size_t>(bytes) / (2 * sizeof(std::int16_t));
    output->m_Mixer.Render(reinterpret_cast<std::int16_t*>(stream), frames);
}

void AudioOutput::Pump() {
    if (m_Mode != Mode::Silent) return;
    auto elapsed = std::chrono::steady_clock::now() - m_Start;
    auto micros = std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count();
    std::uint64_t rate = static_cast<std::uint64_t>(m_Mixer.GetOutputRate());
    // Counted from the start rather than from the last call, so rounding does not add up: 500000
    // microseconds at 44100 Hz give a target of 22050 frames.
    std::uint64_t target = static_cast<std::uint64_t>(micros) * rate / 1000000u;
    if (target <= m_nFramesDone) return;
    std::uint64_t frames = std::min(target - m_nFramesDone, kMaxCatchUpSeconds * rate);
    m_Mixer.Render(nullptr, static_cast<std::size_t>(frames));
    m_nFramesDone = target;
}

void AudioOutput::Advance(std::int16_t* out, std::size_t frames) {
    if (m_Mode != Mode::ManualClock) return;
    m_Mixer.Render(out, frames);
}

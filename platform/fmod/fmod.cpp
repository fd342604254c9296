/*
 * Implements the FSOUND functions over one Running object that owns the mixer, the loaded samples
 * and the output. FSOUND_Init builds it from the stored settings and FSOUND_Close destroys it;
 * outside that span the calls that need it fail or do nothing. Calls on samples and plays go
 * through Live, then look the sample up in the list or leave the handle to the mixer. No lock
 * guards gRunning or the list, so these functions rely on being called from one thread; the device
 * thread reaches samples only through the mixer.
 */
#include "platform/fmod/fmod.h"

#include "platform/fmod/AudioOutput.h"
#include "platform/fmod/FmodTestHooks.h"
#include "platform/fmod/Mixer.h"
#include "platform/fmod/PcmSample.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// The running output; exists between FSOUND_Init and FSOUND_Close.
struct Running {
    Running(int rate, int channels) : mixer(rate, channels), output(mixer) {}

    Mixer mixer;
    std::vector<std::unique_ptr<PcmSample>> samples;
    AudioOutput output;  // declared last: the device closes before what it plays goes
};

struct Settings {
    int output = FSOUND_OUTPUT_SYSTEM;
    bool manualClock = false;
    bool failInit = false;
};

// Kept apart from Running, so the choices outlive FSOUND_Close and apply to the next FSOUND_Init.
Settings gSettings;
std::unique_ptr<Running> gRunning;

// The running output, caught up with the wall clock; null before FSOUND_Init.
Running* Live() {
    // Matters on a silent output: a sound started after five idle seconds would otherwise be moved
    // on by those five seconds at the next Pump, and FSOUND_IsPlaying would still report sounds
    // that are over.
    if (gRunning) gRunning->output.Pump();
    return gRunning.get();
}

auto FindSample(Running& running, const PcmSample* sample) {
    // Compares addresses without dereferencing the sample, so a null or unknown pointer is simply
    // not found.
    return std::find_if(running.samples.begin(), running.samples.end(),
                        [sample](const std::unique_ptr<PcmSample>& s) { return s.get() == sample; });
}

}  // namespace

float FSOUND_GetVersion() {
    return 3.75f;
}

bool FSOUND_SetOutput(int output) {
    if (gRunning || (output != FSOUND_OUTPUT_NOSOUND && output != FSOUND_OUTPUT_SYSTEM)) return false;
    gSettings.output = output;
    return true;
}

bool FSOUND_SetDriver(int driver) {
    return !gRunning && driver == 0;
}

bool FSOUND_SetMixer(int mixer) {
    return !gRunning && mixer == FSOUND_MIXER_AUTO;
}

void FSOUND_3D_SetRolloffFactor(float) {
    // Every sound plays in 2D, where roll-off has no effect.
}

bool FSOUND_Init(int mixRate, int maxChannels, unsigned int) {
    // maxChannels has no upper limit here; the Mixer constructor clamps it to 255.
    if (gRunning || gSettings.failInit || mixRate < 4000 || mixRate > 192000 || maxChannels < 1) return false;
    gRunning = std::make_unique<Running>(mixRate, maxChannels);
    AudioOutput::Mode mode = AudioOutput::Mode::Device;
    if (gSettings.manualClock) {
        mode = AudioOutput::Mode::ManualClock;
    } else if (gSettings.output == FSOUND_OUTPUT_NOSOUND) {
        mode = AudioOutput::Mode::Silent;
    }
    // Opened only once Running is complete, because the device may call the mixer right away. The
    // result is true even without a device, as Open falls back to silence.
    gRunning->output.Open(mode);
    return true;
}

void FSOUND_Close() {
    gRunning.reset();
}

FSOUND_SAMPLE* FSOUND_Sample_Load(int, const char* name, unsigned int, int offset, int length) {
    Running* running = Live();
    if (running == nullptr || name == nullptr || offset != 0 || length != 0) return nullptr;
    std::string path(name);
    std::replace(path.begin(), path.end(), '\\', '/');
    std::unique_ptr<PcmSample> sample = PcmSample::FromWavFile(path);
    if (!sample) return nullptr;
    running->samples.push_back(std::move(sample));
    // The list owns the sample. It holds pointers, so its growth does not move samples that
    // callers already know.
    return running->samples.back().get();
}

bool FSOUND_Sample_SetMode(FSOUND_SAMPLE* sample, unsigned int mode) {
    Running* running = Live();
    if (running == nullptr || FindSample(*running, sample) == running->samples.end()) return false;
    if (mode != FSOUND_LOOP_OFF && mode != FSOUND_LOOP_NORMAL) return false;
    // Takes effect for plays started later; FSOUND_SetLoopMode changes one that is running.
    sample->SetLoopMode(mode);
    return true;
}

void FSOUND_Sample_Free(FSOUND_SAMPLE* sample) {
    Running* running = Live();
    if (running == nullptr) return;
    auto it = FindSample(*running, sample);
    if (it == running->samples.end()) return;
    // Must come before the erase, since a channel may still point to the sample.
    running->mixer.StopSample(sample);
    running->samples.erase(it);
}

int FSOUND_PlaySoundEx(int channel, FSOUND_SAMPLE* sample, FSOUND_DSPUNIT* dsp, bool startPaused) {
    Running* running = Live();
    if (running == nullptr || dsp != nullptr || FindSample(*running, sample) == running->samples.end()) return -1;
    // Here channel is a plain index or FSOUND_FREE; the functions below take the handle returned
    // from here instead.
    return running->mixer.Play(channel, sample, startPaused);
}

bool FSOUND_SetLoopMode(int channel, unsigned int mode) {
    Running* running = Live();
    return running != nullptr && running->mixer.SetLoopMode(channel, mode);
}

bool FSOUND_SetPaused(int channel, bool paused) {
    Running* running = Live();
    return running != nullptr && running->mixer.SetPaused(channel, paused);
}

bool FSOUND_SetMute(int channel, bool mute) {
    Running* running = Live();
    return running != nullptr && running->mixer.SetMute(channel, mute);
}

bool FSOUND_StopSound(int channel) {
    Running* running = Live();
    return running != nullptr && running->mixer.Stop(channel);
}

bool FSOUND_IsPlaying(int channel) {
    Running* running = Live();
    return running != nullptr && running->mixer.IsPlaying(channel);
}

void FSOUND_Test_UseManualClock(bool manual) {
    gSettings.manualClock = manual;
}

void FSOUND_Test_Mix(short* out, int frames) {
    if (gRunning && frames > 0) gRunning->output.Advance(out, static_cast<std::size_t>(frames));
}

void FSOUND_Test_AdvanceTime(unsigned int milliseconds) {
    if (!gRunning) return;
    // Rounds down to whole frames: 250 ms at 44100 Hz make 11025.
    std::size_t frames = static_cast<std::size_t>(milliseconds) *
                         static_cast<std::size_t>(gRunning->mixer.GetOutputRate()) / 1000u;
    gRunning->output.Advance(nullptr, frames);
}

void FSOUND_Test_FailInit(bool fail) {
    gSettings.failInit = fail;
}

bool FSOUND_Test_IsSilent() {
    return !gRunning || gRunning->output.IsSilent();
}

int FSOUND_Test_SampleCount() {
    return gRunning ? static_cast<int>(gRunning->samples.size()) : 0;
}

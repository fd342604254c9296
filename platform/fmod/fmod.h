#pragma once
// The FSOUND calls the sound library makes, played through SDL2 audio.
// When no audio device can be opened the same mixer runs on a silent output
// whose time still passes, so sounds end as they would on a device.

class PcmSample;
using FSOUND_SAMPLE = PcmSample;
struct FSOUND_DSPUNIT;

// Any free channel (FSOUND_PlaySoundEx) or any free sample slot (FSOUND_Sample_Load).
constexpr int FSOUND_FREE = -1;

// Outputs for FSOUND_SetOutput.
constexpr int FSOUND_OUTPUT_NOSOUND = 0;  // silent output only
constexpr int FSOUND_OUTPUT_SYSTEM = 1;   // the system's audio device, silent when none opens

// Mixers for FSOUND_SetMixer; there is only the one software mixer.
constexpr int FSOUND_MIXER_AUTO = 0;

// Sample and channel modes.
constexpr unsigned int FSOUND_LOOP_OFF = 0x0001;
constexpr unsigned int FSOUND_LOOP_NORMAL = 0x0002;
constexpr unsigned int FSOUND_2D = 0x1000;  // no 3D placement

float FSOUND_GetVersion();

// Settings taken before FSOUND_Init; each fails once the output runs.
bool FSOUND_SetOutput(int output);
bool FSOUND_SetDriver(int driver);  // 0: the default device, the only one offered
bool FSOUND_SetMixer(int mixer);
void FSOUND_3D_SetRolloffFactor(float factor);

bool FSOUND_Init(int mixRate, int maxChannels, unsigned int flags);
// Stops every channel, frees every sample and closes the output.
void FSOUND_Close();

// Loads a WAV file (PCM, 8 or 16 bits, mono or stereo, any common rate).
// Backslashes in the name separate folders. Offset and length must be 0.
FSOUND_SAMPLE* FSOUND_Sample_Load(int index, const char* name, unsigned int mode, int offset, int length);
// Sets the sample's loop mode (FSOUND_LOOP_OFF or FSOUND_LOOP_NORMAL).
bool FSOUND_Sample_SetMode(FSOUND_SAMPLE* sample, unsigned int mode);
// Stops the channels that play the sample, then frees it.
void FSOUND_Sample_Free(FSOUND_SAMPLE* sample);

// Returns a channel handle, or -1. A handle names one play: once its channel
// is reused, the old handle no longer reaches it.
int FSOUND_PlaySoundEx(int channel, FSOUND_SAMPLE* sample, FSOUND_DSPUNIT* dsp, bool startPaused);
bool FSOUND_SetLoopMode(int channel, unsigned int mode);
bool FSOUND_SetPaused(int channel, bool paused);
bool FSOUND_SetMute(int channel, bool mute);
bool FSOUND_StopSound(int channel);
// True while the play runs, paused or not.
bool FSOUND_IsPlaying(int channel);

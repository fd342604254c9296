#pragma once
// Test controls of the FSOUND stand-in. Nothing in the client calls these.

// From the next FSOUND_Init on, the output is silent and its time moves only
// through FSOUND_Test_Mix, never by the wall clock.
void FSOUND_Test_UseManualClock(bool manual);

// Mixes the given number of stereo frames at the mixing rate and advances
// playback by that much; out (left, right interleaved) may be null.
void FSOUND_Test_Mix(short* out, int frames);

// Advances playback by whole milliseconds of the mixing rate.
void FSOUND_Test_AdvanceTime(unsigned int milliseconds);

// While set, FSOUND_Init fails.
void FSOUND_Test_FailInit(bool fail);

// True when the output runs silent (no device opened).
bool FSOUND_Test_IsSilent();

// Number of samples currently loaded.
int FSOUND_Test_SampleCount();

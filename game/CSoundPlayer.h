#pragma once
// Plays the game's sounds by id through the sound library. Tests install a
// listener in its place to learn which ids were played.

#include <functional>

class CSoundPlayer {
public:
  using Listener = std::function<void(int soundID)>;

  // Source type 2 (effect), no looping; to the listener instead when set.
  static void Play(int soundID);
  // An empty listener gives the sounds back to the sound library.
  static void SetListener(Listener listener);
};

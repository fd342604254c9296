/*
 * Sends each sound id either to the installed listener or to the sound library, never to both.
 */
#include "game/CSoundPlayer.h"

#include <utility>

#include "sound/Tonevale.h"

namespace {

CSoundPlayer::Listener& CurrentListener() {
  // Made on first use, so start-up order does not matter.
  static CSoundPlayer::Listener listener;
  return listener;
}

}  // namespace

void CSoundPlayer::Play(int soundID) {
  if (const CSoundPlayer::Listener& listener = CurrentListener()) {
    listener(soundID);
    return;
  }
  Tonevale::GetInstance()->Play2D(soundID, SoundSource::TYPE_EFFECT, false);
}

void CSoundPlayer::SetListener(Listener listener) { CurrentListener() = std::move(listener); }

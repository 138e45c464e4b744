/*
 * Answers sound requests with one line on standard error in place of audio.
 */
#include "platform/ui/PlaySound.h"

#include <cstdint>
#include <cstdio>

BOOL PlaySoundA(LPCSTR sound, HMODULE /*module*/, DWORD flags) {
  if (sound == nullptr) return TRUE;  // stopping what plays: nothing does
  // SND_RESOURCE sets two bits, so both are tested; a resource given by name prints as text.
  if ((flags & SND_RESOURCE) == SND_RESOURCE && IS_INTRESOURCE(sound))
    std::fprintf(stderr, "sound #%u not played (no sound output)\n",
                 static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(sound)));
  else
    std::fprintf(stderr, "sound %s not played (no sound output)\n", sound);
  return FALSE;
}

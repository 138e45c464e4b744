#include "platform/win/Rand.h"

namespace platform {
namespace {
thread_local unsigned t_state = 1;
}

int Rand() {
  t_state = t_state * 214013u + 2531011u;
  return static_cast<int>((t_state >> 16) & 0x7FFF);
}

void SRand(unsigned seed) { t_state = seed; }

}  // namespace platform

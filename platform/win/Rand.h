// The desktop platform's C runtime generator: 15-bit results (RAND_MAX 32767), state per
// thread, starting as if seeded with 1. The system relies on the 15-bit range (ids built
// from two draws keep bits 15 and 31 clear), so it draws through these and not through the
// C library's rand(), whose range is 31 bits.
//
// They are not named rand/srand: a second ::rand beside the C library's either conflicts
// with its declaration or replaces it for every library in the process, and a macro named
// rand breaks std::rand and the standard headers included after it.
#pragma once

namespace platform {

constexpr int kRandMax = 32767;

// state = state * 214013 + 2531011; the result is bits 16 to 30 of the new state.
int Rand();
void SRand(unsigned seed);

}  // namespace platform

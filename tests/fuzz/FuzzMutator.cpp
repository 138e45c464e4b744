/*
 * Turns one stream of random numbers into edited byte strings: Next copies a seed, Mutate picks
 * one of eight edits for each step, and the result is cut to the size cap. Every choice draws from
 * the same 64-bit state, so adding, dropping or reordering a draw changes all the inputs after it.
 * The seed list is held by reference and must outlive the mutator.
 */
#include "FuzzMutator.h"

#include <algorithm>
#include <cstring>

namespace {

// PickSeed returns a reference, so the empty case needs an object that lasts.
const FuzzBytes kEmptySeed;

// Values at the edges of signed and unsigned bytes, and the text bytes that loaders treat
// specially.
const std::uint8_t kInterestingBytes[] = {0x00, 0x01, 0x7F, 0x80, 0xFF, 0xFE, 0x20, 0x09, 0x0A, 0x0D, '"', '\\', '0', '9'};

}  // namespace

FuzzMutator::FuzzMutator(std::uint64_t seed, const std::vector<FuzzBytes>& seeds, const FuzzToken* tokens)
    : m_state(seed), m_seeds(seeds) {
  // A null list leaves m_tokens empty. Only views are stored, so the token bytes must outlive the
  // mutator.
  for (const FuzzToken* token = tokens; token && !token->empty(); ++token) m_tokens.push_back(*token);
}

FuzzBytes FuzzMutator::Next() {
  FuzzBytes bytes = PickSeed();
  const std::size_t steps = 1 + Below(4);
  for (std::size_t i = 0; i < steps; ++i) Mutate(bytes);
  // Cut after the last step, so long seeds are edited whole; exactly 4096 bytes is kept.
  if (bytes.size() > kMaxInputSize) bytes.resize(kMaxInputSize);
  return bytes;
}

// splitmix64: small, fast and the same on every platform.
std::uint64_t FuzzMutator::Random() {
  std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

const FuzzBytes& FuzzMutator::PickSeed() { return m_seeds.empty() ? kEmptySeed : m_seeds[Below(m_seeds.size())]; }

void FuzzMutator::Mutate(FuzzBytes& bytes) {
  switch (Below(8)) {
    case 0: FlipBit(bytes); return;
    case 1: SetInterestingByte(bytes); return;
    case 2: InsertRandomByte(bytes); return;
    case 3: EraseRange(bytes); return;
    case 4: DuplicateRange(bytes); return;
    case 5: InsertToken(bytes); return;
    case 6: SpliceSeed(bytes); return;
    default: Truncate(bytes); return;
  }
}

void FuzzMutator::FlipBit(FuzzBytes& bytes) {
  if (bytes.empty()) return InsertRandomByte(bytes);
  bytes[Below(bytes.size())] ^= static_cast<std::uint8_t>(1u << Below(8));
}

void FuzzMutator::SetInterestingByte(FuzzBytes& bytes) {
  if (bytes.empty()) return InsertRandomByte(bytes);
  bytes[Below(bytes.size())] = kInterestingBytes[Below(sizeof(kInterestingBytes))];
}

void FuzzMutator::InsertRandomByte(FuzzBytes& bytes) {
  const auto position = bytes.begin() + static_cast<std::ptrdiff_t>(Below(bytes.size() + 1));
  bytes.insert(position, static_cast<std::uint8_t>(Random()));
}

void FuzzMutator::EraseRange(FuzzBytes& bytes) {
  if (bytes.empty()) return;
  const std::size_t start = Below(bytes.size());
  // The start lies inside the input, so at least one byte remains: with 20 bytes and start 15, the
  // count is 1 to 5.
  const std::size_t count = 1 + Below(std::min<std::size_t>(bytes.size() - start, 16));
  bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(start),
              bytes.begin() + static_cast<std::ptrdiff_t>(start + count));
}

void FuzzMutator::DuplicateRange(FuzzBytes& bytes) {
  if (bytes.empty()) return;
  const std::size_t start = Below(bytes.size());
  const std::size_t count = 1 + Below(std::min<std::size_t>(bytes.size() - start, 64));
  // Copied out first, because a vector may not insert a range of its own elements.
  const FuzzBytes range(bytes.begin() + static_cast<std::ptrdiff_t>(start),
                        bytes.begin() + static_cast<std::ptrdiff_t>(start + count));
  const auto position = bytes.begin() + static_cast<std::ptrdiff_t>(Below(bytes.size() + 1));
  bytes.insert(position, range.begin(), range.end());
}

void FuzzMutator::InsertToken(FuzzBytes& bytes) {
  if (m_tokens.empty()) return InsertRandomByte(bytes);
  const FuzzToken token = m_tokens[Below(m_tokens.size())];
  const auto position = bytes.begin() + static_cast<std::ptrdiff_t>(Below(bytes.size() + 1));
  bytes.insert(position, token.begin(), token.end());
}

// The front of this input joined to the back of another seed.
void FuzzMutator::SpliceSeed(FuzzBytes& bytes) {
  // This refers to a stored seed, never to the working copy, so the resize cannot disturb it. It
  // may be the seed this input came from.
  const FuzzBytes& other = PickSeed();
  bytes.resize(Below(bytes.size() + 1));
  const std::size_t from = Below(other.size() + 1);
  bytes.insert(bytes.end(), other.begin() + static_cast<std::ptrdiff_t>(from), other.end());
}

// The + 1 lets the length run from zero to the full size, so the input may end up empty or
// unchanged.
void FuzzMutator::Truncate(FuzzBytes& bytes) { bytes.resize(Below(bytes.size() + 1)); }

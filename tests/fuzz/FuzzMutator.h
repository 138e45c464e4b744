// Makes new inputs from an entry's seeds, the same ones on every run: a fixed-seed
// generator picks a seed and stacks one to four mutations on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzEntry.h"

using FuzzBytes = std::vector<std::uint8_t>;

class FuzzMutator {
 public:
  // Inputs stay below this size, so that a run of many mutations stays short.
  static constexpr std::size_t kMaxInputSize = 4096;

  FuzzMutator(std::uint64_t seed, const std::vector<FuzzBytes>& seeds, const FuzzToken* tokens);

  FuzzBytes Next();

 private:
  std::uint64_t Random();
  std::size_t Below(std::size_t bound) { return bound ? static_cast<std::size_t>(Random() % bound) : 0; }
  const FuzzBytes& PickSeed();

  void Mutate(FuzzBytes& bytes);
  void FlipBit(FuzzBytes& bytes);
  void SetInterestingByte(FuzzBytes& bytes);
  void InsertRandomByte(FuzzBytes& bytes);
  void EraseRange(FuzzBytes& bytes);
  void DuplicateRange(FuzzBytes& bytes);
  void InsertToken(FuzzBytes& bytes);
  void SpliceSeed(FuzzBytes& bytes);
  void Truncate(FuzzBytes& bytes);

  std::uint64_t m_state;
  const std::vector<FuzzBytes>& m_seeds;
  std::vector<FuzzToken> m_tokens;
};

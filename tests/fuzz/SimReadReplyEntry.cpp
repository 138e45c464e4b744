// A slave's reply to one of the simulation master's read requests, as its poll takes it: the
// first five bytes describe the block (function 1 or 3 by the low bit, first address and
// count, high byte first); the rest is the reply as it arrived. What is taken is stored into
// a memory holding a run of that block.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "FuzzEntry.h"
#include "simulation/HMICombinScrsNumberGroup.h"
#include "simulation/HMICommManager.h"

extern const FuzzToken kSimReadReplyTokens[] = {"\x01\x03"sv, "\x01\x01"sv, "\x01\x83"sv, "\x80"sv, "\xFA"sv, {}};

namespace {

void Fail(const char* what) {
  std::fprintf(stderr, "sim-read-reply: %s\n", what);
  std::abort();
}

}  // namespace

void FuzzTakeSimReadReply(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kHead = 5;
  if (size < kHead) return;
  CHMICommManager::tagReadBlock block;
  block.function = (data[0] & 1) != 0 ? 3 : 1;
  block.station = 1;
  block.first = static_cast<WORD>(data[1] << 8 | data[2]);
  block.count = static_cast<WORD>(data[3] << 8 | data[4]);
  const std::size_t length = size - kHead < CHMICommManager::kBufferSize ? size - kHead : CHMICommManager::kBufferSize;
  std::vector<BYTE> reply(data + kHead, data + kHead + length);
  constexpr int kCapacity = CHMICommManager::kWordScratch;
  std::vector<WORD> values(kCapacity + 8, 0xEEEE);
  const int unpacked = CHMICommManager::UnpackReadReply(block, 1, reply.data(), static_cast<int>(reply.size()),
                                                        values.data(), kCapacity);
  if (unpacked > static_cast<int>(block.count)) Fail("more values than asked for");
  for (int i = kCapacity; i < kCapacity + 8; ++i)
    if (values[static_cast<std::size_t>(i)] != 0xEEEE) Fail("unpacked past the scratch");
  if (unpacked <= 0) return;
  if (block.function == 1)
    for (int i = 0; i < unpacked; ++i)
      if (values[static_cast<std::size_t>(i)] > 1) Fail("a coil that is neither 0 nor 1");
  CHMICombinScrsNumberGroup memory;
  auto* run = memory.AddRegisterRange(1, block.first, block.count);
  memory.Store(1, true, block.first, values.data(), static_cast<DWORD>(unpacked));
  if (run == nullptr || run->values.size() != static_cast<std::size_t>(run->last - run->first + 1))
    Fail("the run's values do not cover it");
}

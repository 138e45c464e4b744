// Reading and writing of binary records: the inner loop of every project load and save.
#include <benchmark/benchmark.h>

#include <vector>

#include "foundation/common/ByteReader.h"
#include "foundation/common/ByteWriter.h"

// Times a record of one 32-bit word and one double going into and out of a memory buffer. Both
// benches size the buffer once for 12 bytes a record, 4 + 8, so 65,536 records take 786,432 bytes,
// and start a fresh writer or reader in each iteration.
static void WriteRecords(benchmark::State& state) {
  std::vector<BYTE> buffer(static_cast<std::size_t>(state.range(0)) * 12);
  for (auto _ : state) {
    COMMON_EX::CByteWriter writer(buffer.data(), buffer.size());
    for (int64_t i = 0; i < state.range(0); ++i) {
      writer.WriteU32(static_cast<DWORD>(i));
      writer.WriteDouble(static_cast<double>(i));
    }
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(buffer.size()));
}
BENCHMARK(WriteRecords)->Arg(1 << 16);

static void ReadRecords(benchmark::State& state) {
  std::vector<BYTE> buffer(static_cast<std::size_t>(state.range(0)) * 12, 1);
  for (auto _ : state) {
    COMMON_EX::CByteReader reader(buffer.data(), buffer.size());
    DWORD word = 0;
    double real = 0;
    // Summing keeps the reads from being optimised away; the loop ends when the buffer runs out.
    double sum = 0;
    while (reader.ReadU32(word) && reader.ReadDouble(real)) sum += word + real;
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(buffer.size()));
}
BENCHMARK(ReadRecords)->Arg(1 << 16);

// A CSV file of address values as the simulation imports it, read against the area lists
// of an FX-type PLC. Whatever the bytes, every write it gives stays on a 16-bit address of a
// known area, with a count and value its data type allows.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "FuzzEntry.h"
#include "simulation/DataImportReader.h"
#include "tests/simulation/support/ImportAreas.h"

extern const FuzzToken kSimCsvImportTokens[] = {"station,address,type,data,"sv, "X17"sv, "D100"sv, "Bit"sv,
                                                "Float "sv, "Unsigned Double Word"sv, "\r\n"sv, "\t"sv, {}};

namespace {

void Fail(const char* what) {
  std::fprintf(stderr, "sim-csv-import: %s\n", what);
  std::abort();
}

}  // namespace

void FuzzReadSimCsvImport(const std::uint8_t* data, std::size_t size) {
  std::vector<tagImportWrite> writes;
  CDataImportReader(sim_test::FxImportAreas()).ReadText(reinterpret_cast<const char*>(data), size, writes);
  for (const tagImportWrite& write : writes) {
    if (write.address < 0 || write.address > 0xFFFF) Fail("an address past 16 bits");
    if (write.station < 0 || write.station > 255) Fail("a station past one byte");
    if (write.area < 0 || write.area >= (write.coil ? 6 : 3)) Fail("an unknown area");
    if (write.dataType < 0 || write.dataType > 5) Fail("an unknown data type");
    const int count = write.dataType >= 3 ? 2 : 1;
    if (write.count != count) Fail("a count that is not the data type's");
    if (write.dataType == 0 && write.value > 1) Fail("a bit that is neither 0 nor 1");
    if ((write.dataType == 1 || write.dataType == 2) && write.value > 0xFFFF) Fail("a word past 16 bits");
  }
}

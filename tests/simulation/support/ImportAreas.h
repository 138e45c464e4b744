// The area lists of an FX-type PLC (X and Y numbered in octal) and the English names, as the
// simulation's CSV import reads them.
#pragma once

#include "simulation/DataImportReader.h"

namespace sim_test {

inline tagImportAreas FxImportAreas() {
  tagImportAreas areas;
  areas.registerNames = {"D", "T", "C"};
  areas.coilNames = {"X", "Y", "T", "C", "S", "M"};
  areas.coilOctal = {true, true, false, false, false, false};
  const char* types[] = {"Bit", "Signed Word", "Unsigned Word", "Signed Double Word", "Unsigned Double Word", "Float "};
  for (int i = 0; i < 6; ++i) areas.typeNames[i] = types[i];
  const char* columns[] = {"station", "address", "type", "data"};
  for (int i = 0; i < 4; ++i) areas.columnNames[i] = columns[i];
  return areas;
}

}  // namespace sim_test

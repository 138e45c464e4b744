// Reads a CSV file of address values (station, address, type, data) into the writes it asks
// for. The file comes from anywhere, so every line is checked: a line without an address or
// value, with an unknown area, or with an address the PLC cannot hold is left out. The first
// line may be a header in the current language, which then names the columns.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/win/WinTypes.h"

struct tagImportAreas {
  std::vector<std::string> registerNames;  // by area number, without the panel's own area
  std::vector<std::string> coilNames;
  std::vector<bool> coilOctal;
  std::string typeNames[6];    // "Bit" … "Float" in the current language
  std::string columnNames[4];  // station, address, type, data in the current language
};

struct tagImportWrite {
  bool coil = false;
  int area = 0;
  int station = 0;
  int address = 0;
  int dataType = 0;
  int count = 0;
  DWORD value = 0;
};

class CDataImportReader {
 public:
  static constexpr int kDefaultStation = 10;
  static constexpr BYTE kNoColumn = 255;

  explicit CDataImportReader(tagImportAreas areas);

  // Splits the text at CR and LF and reads every line; the writes in file order.
  void ReadText(const char* data, std::size_t size, std::vector<tagImportWrite>& writes);
  // False for a header line and for a line that is left out.
  bool ReadLine(const std::string& line, tagImportWrite& write);

 private:
  bool TakeHeader(const std::vector<std::string>& fields);
  bool ParseAddress(const std::string& field, tagImportWrite& write) const;

  tagImportAreas m_areas;
  BYTE m_columns[4] = {0, 1, 2, 3};
  bool m_firstLine = true;
};

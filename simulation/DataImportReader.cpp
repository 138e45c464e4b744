/*
 * Turns delimited text into register and coil writes. ReadText cuts the text into lines and
 * ReadLine turns one line into one write: it splits the fields, finds them through m_columns, then
 * checks address, station and value in turn. The first line read may be a header that rearranges
 * m_columns, so a reader carries state from line to line and a new text with its own header needs
 * a new reader.
 */
#include "simulation/DataImportReader.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// These index both m_columns and the columnNames of the areas, so the two must keep this order.
enum : int { kStation = 0, kAddress = 1, kType = 2, kData = 3 };

// Empty fields are not kept, so positions count the non-empty ones: "10,,D5" gives "10" and "D5".
// Splitting stops at four fields and ignores the rest of the line.
std::vector<std::string> SplitFields(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  for (char c : line) {
    if (c == ',' || c == '\t') {
      if (!field.empty()) fields.push_back(std::move(field));
      // A moved-from string has no defined content, so it is emptied before the next field is
      // gathered.
      field.clear();
      if (fields.size() == 4) return fields;
      continue;
    }
    field += c;
  }
  if (!field.empty() && fields.size() < 4) fields.push_back(std::move(field));
  return fields;
}

// The whole field as a number in the base; false for anything else or a number past 32 bits.
bool ParseNumber(const std::string& text, int base, long long& out) {
  if (text.empty()) return false;
  // strtoll sets errno on overflow but does not reset it on success, so an old value would look
  // like an error. ERANGE here means past long long; callers check their own narrower ranges.
  errno = 0;
  char* end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, base);
  if (end == text.c_str() || errno == ERANGE) return false;
  while (*end == ' ') ++end;
  if (*end != 0) return false;
  out = value;
  return true;
}

}  // namespace

CDataImportReader::CDataImportReader(tagImportAreas areas) : m_areas(std::move(areas)) {}

// CR and LF each end a line; the empty line between the two of a CR LF pair is dropped by finish.
void CDataImportReader::ReadText(const char* data, std::size_t size, std::vector<tagImportWrite>& writes) {
  std::string line;
  auto finish = [&] {
    tagImportWrite write;
    if (!line.empty() && ReadLine(line, write)) writes.push_back(write);
    line.clear();
  };
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == '\r' || data[i] == '\n') {
      finish();
    } else {
      line += data[i];
    }
  }
  // The last line may have no line end.
  finish();
}

bool CDataImportReader::TakeHeader(const std::vector<std::string>& fields) {
  // Gathered in a local array first, so a first line that is no header leaves the default column
  // order in place. A header naming just address and data, in that order, gives {255, 0, 255, 1}.
  BYTE columns[4] = {kNoColumn, kNoColumn, kNoColumn, kNoColumn};
  for (std::size_t i = 0; i < fields.size(); ++i) {
    for (int name = 0; name < 4; ++name)
      if (!m_areas.columnNames[name].empty() && fields[i] == m_areas.columnNames[name])
        columns[name] = static_cast<BYTE>(i);
  }
  if (columns[kAddress] == kNoColumn || columns[kData] == kNoColumn) return false;
  std::memcpy(m_columns, columns, sizeof m_columns);
  return true;
}

// The area is found by the first character alone, registers before coils, so a letter both use
// means the register. The rest of the field is the number.
bool CDataImportReader::ParseAddress(const std::string& field, tagImportWrite& write) const {
  if (field.empty()) return false;
  int area = -1;
  bool coil = false;
  for (std::size_t i = 0; i < m_areas.registerNames.size() && area < 0; ++i)
    if (!m_areas.registerNames[i].empty() && m_areas.registerNames[i][0] == field[0]) area = static_cast<int>(i);
  for (std::size_t i = 0; i < m_areas.coilNames.size() && area < 0; ++i) {
    if (!m_areas.coilNames[i].empty() && m_areas.coilNames[i][0] == field[0]) {
      area = static_cast<int>(i);
      coil = true;
    }
  }
  if (area < 0) return false;
  // In an octal coil area "X17" is address 15, and "X18" is refused because 8 is no octal digit.
  const bool octal = coil && static_cast<std::size_t>(area) < m_areas.coilOctal.size() &&
                     m_areas.coilOctal[static_cast<std::size_t>(area)];
  long long number = 0;
  // An address past 16 bits would land on another address once stored: the line is left out.
  if (!ParseNumber(field.substr(1), octal ? 8 : 10, number) || number < 0 || number > 0xFFFF) return false;
  write.coil = coil;
  write.area = area;
  write.address = static_cast<int>(number);
  return true;
}

bool CDataImportReader::ReadLine(const std::string& line, tagImportWrite& write) {
  const std::vector<std::string> fields = SplitFields(line);
  if (m_firstLine) {
    // Cleared before the test, so no later line is taken for a header, whatever this one holds.
    m_firstLine = false;
    if (TakeHeader(fields)) return false;
  }
  auto column = [&](int name) -> const std::string* {
    const BYTE at = m_columns[name];
    // There are at most four fields, so kNoColumn (255) fails this test just as a column past the
    // end of a short line does.
    return at < fields.size() ? &fields[at] : nullptr;
  };
  const std::string* address = column(kAddress);
  const std::string* data = column(kData);
  if (address == nullptr || data == nullptr) return false;
  // Filled apart from `write`, which stays unchanged when the line is refused.
  tagImportWrite out;
  if (!ParseAddress(*address, out)) return false;
  long long number = kDefaultStation;
  if (const std::string* station = column(kStation)) {
    if (!ParseNumber(*station, 10, number) || number < 0 || number > 255) return false;
  }
  out.station = static_cast<int>(number);
  // Used when the type is absent or its text matches no name: 0 for a coil, 1 for a register.
  out.dataType = out.coil ? 0 : 1;
  if (const std::string* type = column(kType)) {
    for (int i = 0; i < 6; ++i)
      if (!m_areas.typeNames[i].empty() && *type == m_areas.typeNames[i]) out.dataType = i;
  }
  if (out.dataType == 5) {
    char* end = nullptr;
    const float value = std::strtof(data->c_str(), &end);
    if (end == data->c_str()) return false;
    // The float's bit pattern is stored, not its rounded value: 1.0 becomes 0x3F800000 and takes
    // two words.
    std::memcpy(&out.value, &value, sizeof value);
    out.count = 2;
  } else {
    char* end = nullptr;
    const double value = std::strtod(data->c_str(), &end);
    // The limit lies just under 2^63 (about 9.22e18); converting a larger double to a 64-bit
    // integer would be undefined.
    if (end == data->c_str() || !std::isfinite(value) || std::fabs(value) > 9.2e18) return false;
    // Going through a signed integer keeps negative values in two's complement: -1 becomes 0xFFFF
    // as a word and 0xFFFFFFFF as a double word.
    const auto bits = static_cast<std::uint64_t>(static_cast<std::int64_t>(value));
    out.value = out.dataType == 0 ? (value != 0 ? 1 : 0)
                : out.dataType <= 2 ? static_cast<WORD>(bits)
                                    : static_cast<DWORD>(bits);
    out.count = out.dataType == 3 || out.dataType == 4 ? 2 : 1;
  }
  write = out;
  return true;
}

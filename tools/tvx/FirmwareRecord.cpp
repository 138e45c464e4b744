/*
 * Turns a binary download record into text: a fixed header, a run of marked frames, an end mark
 * and a CRC in the last two bytes. Once the size allows a header, a fault adds a line or clears
 * the result flag but does not stop the description, so a damaged record is still shown as far as
 * its frames can be followed. The command reads the file under a size cap, prints the text for
 * good and bad records alike and derives its exit code from the flag.
 */
#include "tools/tvx/FirmwareRecord.h"

#include <cstdio>
#include <vector>

#include "ivrana/DownloadRecorder.h"
#include "ivrana/ModbusCrc.h"

namespace {

constexpr std::size_t kHeaderSize = 28;
// Larger than any record the recorder writes; a bigger file is not a record.
constexpr long kLargestFile = 2 * 1048576;

// Low byte first: 0x34 0x12 gives 0x1234. Reading byte by byte makes alignment and the host's byte
// order irrelevant.
std::uint16_t Word(const std::uint8_t* at) { return static_cast<std::uint16_t>(at[0] | (at[1] << 8)); }
std::uint32_t Dword(const std::uint8_t* at) { return Word(at) | (static_cast<std::uint32_t>(Word(at + 2)) << 16); }

// snprintf cuts a line at 159 characters, so a single call must stay short.
template <typename... Values>
void Add(std::string& out, const char* format, Values... values) {
  char line[160];
  std::snprintf(line, sizeof line, format, values...);
  out += line;
}

// One call for each byte, since a full frame of 255 bytes takes 764 characters and would not fit
// Add's buffer.
void AddBytes(std::string& out, const std::uint8_t* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) Add(out, i == 0 ? "%02X" : " %02X", static_cast<unsigned>(bytes[i]));
  out += "\n";
}

// Reads up to offset 27 without a check; the caller must have tested the size first.
void AddHeader(const std::uint8_t* data, std::string& out) {
  Add(out, "record number %u, format %u %u\n", unsigned{Word(data + 8)}, unsigned{Word(data + 10)}, unsigned{data[12]});
  Add(out, "device type 0x%02X, loader version 0x%04X\n", unsigned{data[13]}, unsigned{Word(data + 14)});
  Add(out, "line %u baud, %u data bits, parity %u, stop bits %u\n", unsigned{Dword(data + 20)}, unsigned{data[19]},
      unsigned{data[17]}, unsigned{data[18]});
  Add(out, "transform 0x%04X 0x%04X\n", unsigned{Word(data + 24)}, unsigned{Word(data + 26)});
}

}  // namespace

bool DescribeFirmwareRecord(const std::uint8_t* data, std::size_t size, std::string& out) {
  // The 4 extra bytes are the end mark and the CRC, so a record with no frames just passes. The
  // test also keeps size - 2 below from wrapping.
  if (size < kHeaderSize + 4) {
    out += "too short for a record\n";
    return false;
  }
  const std::uint32_t magic = Dword(data);
  const std::uint32_t length = Dword(data + 4);
  Add(out, "magic 0x%08X\n", unsigned{magic});
  if (magic != ivrana::CDownloadRecorder::kMagic) out += "not a download record\n";
  Add(out, "length %u, file %zu bytes\n", unsigned{length}, size);
  AddHeader(data, out);
  bool whole = magic == ivrana::CDownloadRecorder::kMagic && length == size && length % 2 == 0;
  // Frames lie between the header and the CRC.
  const std::size_t limit = size - 2;
  std::size_t at = kHeaderSize;
  bool ended = false;
  std::size_t frames = 0;
  while (at + 2 <= limit) {
    if (data[at] == 0x59 && data[at + 1] == 0xA6) {
      ended = true;
      at += 2;
      break;
    }
    const bool sent = data[at] == 0x69 && data[at + 1] == 0x96;
    const bool received = data[at] == 0xAA && data[at + 1] == 0x55;
    // The order of the tests matters: the count byte at offset at + 2 may be read only once at + 3
    // is known to be within the limit. A frame at 28 with count 8 ends at 39.
    if ((!sent && !received) || at + 3 > limit || at + 3 + data[at + 2] > limit) {
      Add(out, "damaged at offset %zu\n", at);
      whole = false;
      break;
    }
    const std::size_t count = data[at + 2];
    Add(out, "%s %zu bytes: ", sent ? "sent" : "received", count);
    AddBytes(out, data + at + 3, count);
    at += 3 + count;
    ++frames;
  }
  Add(out, "%zu frames\n", frames);
  // One byte may follow the end mark, because the total length must be even. A single frame of 8
  // bytes gives 28 + 11 + 2 + 2 = 43, so one filler byte makes it 44.
  if (!ended) {
    out += "no end mark\n";
    whole = false;
  } else if (limit - at > 1) {
    Add(out, "%zu bytes after the end mark\n", limit - at);
    whole = false;
  }
  const std::uint16_t stored = Word(data + size - 2);
  // The CRC covers everything before its own two bytes, header and marks included.
  const std::uint16_t computed = ivrana::ModbusCrc16(data, static_cast<int>(size - 2));
  const bool crcHolds = stored == computed;
  Add(out, "crc 0x%04X, computed 0x%04X: %s\n", unsigned{stored}, unsigned{computed}, crcHolds ? "holds" : "does not hold");
  return whole && crcHolds;
}

int RunFirmwareRecord(int argc, char** argv) {
  if (argc != 1) {
    std::fprintf(stderr, "usage: tvx fw-record FILE\n");
    return 2;
  }
  FILE* file = std::fopen(argv[0], "rb");
  if (file == nullptr) {
    std::fprintf(stderr, "tvx fw-record: cannot open %s\n", argv[0]);
    return 1;
  }
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[65536];
  std::size_t got;
  // The size test stops the loop soon after the cap is passed, so a huge file is never held whole
  // in memory.
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0 && bytes.size() <= static_cast<std::size_t>(kLargestFile))
    bytes.insert(bytes.end(), chunk, chunk + got);
  std::fclose(file);
  if (bytes.size() > static_cast<std::size_t>(kLargestFile)) {
    std::fprintf(stderr, "tvx fw-record: %s is too large for a record\n", argv[0]);
    return 1;
  }
  std::string text;
  const bool whole = DescribeFirmwareRecord(bytes.data(), bytes.size(), text);
  std::fputs(text.c_str(), stdout);
  return whole ? 0 : 1;
}

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Describes a download record file (header, frames, end mark, CRC) into `out`, one line per
// item; true when the record is whole and its CRC holds. Reads nothing past `size`.
bool DescribeFirmwareRecord(const std::uint8_t* data, std::size_t size, std::string& out);

// tvx fw-record FILE: prints the record's header, frames and whether its CRC holds. Exit 0
// for a whole record with a good CRC, 1 otherwise, 2 for a wrong command line.
int RunFirmwareRecord(int argc, char** argv);

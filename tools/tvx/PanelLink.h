#pragma once

#include <string>
#include <vector>

#include "platform/win/WinTypes.h"

class CSerialComm;

// Hexadecimal digits (blanks and colons between them allowed) into bytes; false for anything
// else or an odd number of digits.
bool ParseHex(const std::string& text, std::vector<BYTE>& bytes);
// "A.B.C.D:PORT" into an IPv4 address in network byte order and a port.
bool ParseEndpoint(const std::string& text, DWORD& address, WORD& port);
// A serial driver on DEVICE (a COM name, or a device path through a port number of the
// tool's own) at the baud rate, 8 data bits, even parity, one stop bit.
void AimSerialLine(CSerialComm& line, const std::string& device, int baud);

// tvx ports: the COM names with their device paths, and the attached panels with their
// display names and whether they run their boot loader.
int RunPorts(int argc, char** argv);
// tvx rtu --tcp HOST:PORT | --serial DEVICE [--baud B] HEX: sends one RTU frame (its CRC
// appended) and prints the reply. Exit 0 with a reply, 1 with the driver's error code,
// 2 for a wrong command line.
int RunRtu(int argc, char** argv);

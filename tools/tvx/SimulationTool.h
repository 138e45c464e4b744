#pragma once

#include <vector>

#include "platform/win/WinTypes.h"

class CProject;
namespace COM_HARDWARE_ATTRIBUTES_EX {
class CHADEXSerialAttri;
}

// tvx modbus-slave --tcp PORT | --rtu DEVICE [--baud N] [--parity N|E|O] [--station N]
// [--seconds S]: serves a Modbus slave whose registers count up once a second.
int RunModbusSlave(int argc, char** argv);

// tvx sim-run FILE.RVLM --tcp HOST:PORT | --serial DEVICE [line options] [--page N] [--seconds S]: runs the
// project's simulated communication against a PLC and prints the read plan, the link's state
// and the page's values once a second; exit 0 when a good reply came.
int RunSimRun(int argc, char** argv);

// A panel point "X,Y" of the command line; false for anything else.
bool ParsePanelPoint(const char* text, POINT& point);
// The whole project file; false when it cannot be read or is empty.
bool ReadProjectBytes(const char* path, std::vector<BYTE>& bytes);

// What the command line says of the serial line to the PLC; -1 where it says nothing.
struct tagSimulationLine {
  int baud = -1;
  int parity = -1;  // 0 none, 1 odd, 2 even
  int stopBits = -1;  // 0 one, 2 two
  int station = -1;
};
// The line options --baud N, --parity N|E|O, --stop 1|2 and --station N: 1 when argv[i] is
// one of them and its value was taken (i moves past it), 0 when it is none, -1 for a bad value.
int ParseLineOption(int argc, char** argv, int& i, tagSimulationLine& line);
// The line and station of the project's PLC on its default port (as the panel reaches it),
// with what the command line gave in their place; the station is 1 to 255.
void TakeProjectLine(CProject& project, const tagSimulationLine& given,
                     COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri& settings, int& station);
// "9600 8E1, station 10".
void PrintLine(const char* tool, COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri& settings, int station);

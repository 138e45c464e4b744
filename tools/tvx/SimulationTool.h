#pragma once

#include <vector>

#include "platform/win/WinTypes.h"

// tvx modbus-slave --tcp PORT | --rtu DEVICE [--station N] [--seconds S]: serves a Modbus
// slave whose registers count up once a second.
int RunModbusSlave(int argc, char** argv);

// tvx sim-run FILE.RVLM --tcp HOST:PORT | --serial DEVICE [--page N] [--seconds S]: runs the
// project's simulated communication against a PLC and prints the read plan, the link's state
// and the page's values once a second; exit 0 when a good reply came.
int RunSimRun(int argc, char** argv);

// A panel point "X,Y" of the command line; false for anything else.
bool ParsePanelPoint(const char* text, POINT& point);
// The whole project file; false when it cannot be read or is empty.
bool ReadProjectBytes(const char* path, std::vector<BYTE>& bytes);

#pragma once

// tvx plc-addr --plc PROTOCOL [--coil] ADDRESS: the device address a PLC address maps to.
int RunPlcAddr(int argc, char** argv);

#pragma once

// tvx ports: the COM names with their device paths, and the attached panels with their
// display names and whether they run their boot loader.
int RunPorts(int argc, char** argv);
// tvx rtu --tcp HOST:PORT | --serial DEVICE [--baud B] HEX: sends one RTU frame (its CRC
// appended) and prints the reply. Exit 0 with a reply, 1 with the driver's error code,
// 2 for a wrong command line.
int RunRtu(int argc, char** argv);

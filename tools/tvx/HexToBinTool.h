#pragma once

// tvx hex2bin IN.hex OUT.bin: converts an Intel HEX file as the firmware tool loads it and
// writes the image; prints the base address and the length. Exit 0 when converted, 1 when
// the file cannot be read or converted or the image not written, 2 for a wrong command line.
int RunHexToBin(int argc, char** argv);

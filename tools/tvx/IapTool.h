#pragma once

// tvx iap --serial DEV | --usb [--baud B] enter | switch | download FILE | launch | meter-test |
// read OFFSET LEN OUT | load-hex FILE: runs one operation of the firmware tool's IAP session
// and prints each status text with its progress code. Exit 0 when the operation ends with its
// success text, 1 when not (or a file cannot be read or written), 2 for a wrong command line.
int RunIap(int argc, char** argv);

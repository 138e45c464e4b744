#pragma once

// tvx iap-rtu --serial DEV | --usb [--baud B] read SLAVE REG N | write SLAVE REG VALUE |
// flash-read WORDADDR N | flash-write WORDADDR HEX [--mask X,A]: one request of the firmware
// tool's Modbus master to a device's IAP loader or application. Prints the frame sent, the
// reply and the completion code. Exit 0 for code 0, 1 for any other code (or a request the
// master refuses), 2 for a wrong command line.
int RunIapRtu(int argc, char** argv);

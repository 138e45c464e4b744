#pragma once

// tvx modbus-frame --station N --function F --address A --count C: builds one request frame
// and prints it in hex with its lengths and state.
int RunModbusFrame(int argc, char** argv);

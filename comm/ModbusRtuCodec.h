// The editor's Modbus RTU routines: the CRC-16 of Modbus, the request record with its frame
// builder and reply parser, and the scramble that protects the panel download's data blocks.
// Free functions without state; station and function open every frame, addresses, counts and
// register values travel high byte first and the CRC closes the frame low byte first.
#pragma once

#include "platform/win/WinTypes.h"

// Request frames and replies share this buffer; the longest frame the one-byte lengths can
// describe is 255 bytes.
constexpr int kModbusFrameSize = 380;

enum : BYTE {
  kModbusStateBuilt = 1,
  kModbusStateRefused = 2,
  kModbusStateExamined = 3,  // a reply under examination, or one that was not accepted
  kModbusStateAccepted = 4,
};

// One request with its reply. A caller zeroes the whole record, fills station, function,
// addresses, counts and pointers, and calls ModbusBuildRequest.
struct tagModbusRequest {
  BYTE state;
  BYTE station;
  BYTE function;
  BYTE requestLength;   // bytes of the request frame with its CRC; 0: nothing to send
  BYTE expectedLength;  // bytes of a complete reply with its CRC
  BYTE receivedLength;  // bytes the last transaction received
  BYTE frame[kModbusFrameSize];
  DWORD elapsed;        // milliseconds the last transaction waited for its reply
  DWORD writeAddress;   // 32 bits used by functions 95 and 98, 16 otherwise
  DWORD readAddress;    // 32 bits used by function 94, 16 otherwise
  WORD writeCount;      // function 5: the coil value (non-zero: on)
  WORD readCount;
  BYTE* writeData;        // coil bytes for function 15, 16-bit values in host order otherwise
  BYTE* readDestination;  // where the parser unpacks the reply's data
  BYTE* successCounter;   // may be null; one more for each accepted reply
  DWORD ownsBuffers;      // non-zero: the transaction frees the three buffers when it ends
};

// CRC-16/MODBUS: initial 0xFFFF, reflected polynomial 0xA001, no final xor. A length of 0 or
// less gives 0xFFFF.
WORD ModbusCrc16(const BYTE* data, int length);
// Writes the CRC of the first length - 2 bytes into the last two, low byte first, and returns
// its high byte. A length below 2 has no room for the CRC: nothing is written, 0 returned.
BYTE ModbusAppendCrc(BYTE* frame, int length);
// True when the last two of length bytes hold the CRC of the bytes before them.
bool ModbusCheckCrc(const BYTE* frame, int length);

// Builds the frame of the request's function and sets the request and expected lengths and
// the state: 1 when built, 2 (request length 0) for an unknown function or a count whose frame
// or reply would not fit the one-byte lengths. Returns the high CRC byte, 0 when refused.
BYTE ModbusBuildRequest(tagModbusRequest& request);
// Checks the reply standing in the frame buffer (its length and CRC already tested) against
// the request and unpacks its data; the outcome is the state: 4 accepted, 3 otherwise.
void ModbusParseReply(tagModbusRequest& request);

// Transforms a download data block with the panel's two key words and returns the CRC of the
// plain block. Each 16-bit word (low byte first) gets the first key added and the second xored
// in, and is stored high byte first; an odd last byte counts only in the CRC.
WORD ScrambleBlock(BYTE* destination, const BYTE* source, WORD length, const WORD keys[2]);

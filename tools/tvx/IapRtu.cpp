/*
 * Turns one command line into a Modbus request, waits for its completion and prints the exchange.
 * The arguments become an IapCommand, its words become an IapOperation, and Issue hands that to
 * the master, which works over a serial line or USB. Opening the port and running the request both
 * finish with a message to this thread, so each is followed by a wait, and the request must come
 * after a successful open. A raw exchange with a reply count runs a second request to collect the
 * bytes.
 */
#include "tools/tvx/IapRtu.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ivrana/KlHidDrive.h"
#include "ivrana/LoaderValues.h"
#include "ivrana/Modbus.h"
#include "ivrana/SerialComm.h"
#include "platform/ui/Message.h"
#include "platform/win/Thread.h"
#include "tools/tvx/IapLine.h"
#include "tools/tvx/PanelLink.h"

namespace {

// Longer than any transaction the master runs (2 s of silence after an erase).
constexpr DWORD kCompletionWaitMs = 10000;
// The reply wait: longer than the firmware tool's 120 ms, for lines through adapters and
// pseudo-terminals whose far end may be slow to run.
constexpr DWORD kReplyTimeoutMs = 1000;

// Filled by ParseCommandLine; the two mask numbers count only when masked is set.
struct IapCommand {
  IapLine line;
  bool masked = false;
  WORD maskXor = 0;
  WORD maskAdd = 0;
  std::vector<std::string> words;  // the operation and its arguments
};

int Usage() {
  std::fprintf(stderr,
               "usage: tvx iap-rtu --serial DEV | --usb [--baud B] read SLAVE REG N | write SLAVE REG VALUE | "
               "flash-read WORDADDR N | flash-write WORDADDR HEX [--mask X,A] | poll holding|inputs SLAVE REG N | "
               "raw HEX [N]\n");
  return 2;
}

// Splits at the first comma, so 0x1F,3 gives XOR 0x1F and addend 3. The command is changed only
// after both halves parse.
bool ParseMask(const std::string& text, IapCommand& command) {
  const std::size_t comma = text.find(',');
  unsigned long exclusiveOr = 0, addend = 0;
  if (comma == std::string::npos || !ParseIapNumber(text.substr(0, comma), 0xFFFF, exclusiveOr) ||
      !ParseIapNumber(text.substr(comma + 1), 0xFFFF, addend))
    return false;
  command.masked = true;
  command.maskXor = static_cast<WORD>(exclusiveOr);
  command.maskAdd = static_cast<WORD>(addend);
  return true;
}

// Options and words may be mixed in any order. A -- option other than --mask goes to
// TakeIapLineOption, which moves i on to the value so that it is not taken for a word. A --mask
// with nothing after it, an empty argument and one with a single dash end in the last branch and
// are refused.
bool ParseCommandLine(int argc, char** argv, IapCommand& command) {
  for (int i = 0; i < argc; ++i) {
    const std::string argument = argv[i];
    const bool hasValue = i + 1 < argc;
    if (argument.rfind("--", 0) == 0 && argument != "--mask") {
      if (!TakeIapLineOption(argc, argv, i, command.line)) return false;
    } else if (argument == "--mask" && hasValue) {
      if (!ParseMask(argv[++i], command)) return false;
    } else if (!argument.empty() && argument[0] != '-') {
      command.words.push_back(argument);
    } else {
      return false;
    }
  }
  // At least one word is required here because ParseOperation reads words[0] unchecked.
  return IapLineChosen(command.line) && !command.words.empty();
}

// The flash words of HEX, in memory order (low byte first).
bool ParseHexWords(const std::string& text, std::vector<WORD>& words) {
  std::vector<BYTE> bytes;
  // An odd byte count would leave half a word. Bytes 34 12 give 0x34 | 0x12 << 8, the word 0x1234.
  if (!ParseHex(text, bytes) || bytes.size() % 2 != 0) return false;
  for (std::size_t i = 0; i < bytes.size(); i += 2) words.push_back(static_cast<WORD>(bytes[i] | (bytes[i + 1] << 8)));
  return true;
}

// A count of 0 or less prints (none) and leaves the pointer unread; callers pass 0 when there is
// nothing to show.
void PrintBytes(const char* label, const BYTE* bytes, int count) {
  std::printf("%s", label);
  if (count <= 0) std::printf(" (none)");
  for (int i = 0; i < count; ++i) std::printf(" %02X", bytes[i]);
  std::printf("\n");
}

// One parsed request. For a raw exchange, value is the number of reply bytes to collect, 0 for
// none; a flash write leaves it at 0 and takes its count from data.
struct IapOperation {
  enum Kind { kRead, kWrite, kFlashRead, kFlashWrite, kPollHolding, kPollInputs, kRaw } kind = kRead;
  unsigned long slave = 0;
  unsigned long address = 0;  // register or word address
  unsigned long value = 0;    // count or register value
  std::vector<WORD> data;
  std::vector<BYTE> raw;  // the bytes a raw exchange sends
};

// `poll holding|inputs SLAVE REG N` and `raw HEX [N]`.
bool ParsePollOrRaw(const std::vector<std::string>& words, IapOperation& operation) {
  if (words[0] == "raw") {
    operation.kind = IapOperation::kRaw;
    if (words.size() < 2 || words.size() > 3 || !ParseHex(words[1], operation.raw) || operation.raw.empty() ||
        operation.raw.size() > static_cast<std::size_t>(ivrana::CModbus::kRawAreaSize))
      return false;
    // Without N, value keeps its 0 and FinishRaw stops after the send.
    return words.size() == 2 || ParseIapNumber(words[2], ivrana::CModbus::kRawAreaSize, operation.value);
  }
  if (words.size() != 5 || (words[1] != "holding" && words[1] != "inputs")) return false;
  operation.kind = words[1] == "holding" ? IapOperation::kPollHolding : IapOperation::kPollInputs;
  return ParseIapNumber(words[2], 255, operation.slave) && ParseIapNumber(words[3], 0xFFFF, operation.address) &&
         ParseIapNumber(words[4], ivrana::CModbus::kPollMaxRegisters, operation.value);
}

// The operation the command's words name; false for a wrong command line.
bool ParseOperation(const std::vector<std::string>& words, IapOperation& operation) {
  const std::string& name = words[0];
  if (name == "poll" || name == "raw") return ParsePollOrRaw(words, operation);
  if (name == "read" || name == "write") {
    operation.kind = name == "read" ? IapOperation::kRead : IapOperation::kWrite;
    // The last word is a count of at most 255 for a read, but a full 16-bit register value for a
    // write.
    return words.size() == 4 && ParseIapNumber(words[1], 255, operation.slave) &&
           ParseIapNumber(words[2], 0xFFFF, operation.address) &&
           ParseIapNumber(words[3], name == "read" ? 255 : 0xFFFF, operation.value);
  }
  // The flash commands name no slave, so the loader's own address is used.
  operation.slave = ivrana::kLoaderSlave;
  if (name == "flash-read") {
    operation.kind = IapOperation::kFlashRead;
    return words.size() == 3 && ParseIapNumber(words[1], 0xFFFFFFFFul, operation.address) &&
           ParseIapNumber(words[2], 255, operation.value);
  }
  // Unknown names reach this point too; the kind set here does not matter for them, since the name
  // test below returns false.
  operation.kind = IapOperation::kFlashWrite;
  return name == "flash-write" && words.size() == 3 && ParseIapNumber(words[1], 0xFFFFFFFFul, operation.address) &&
         ParseHexWords(words[2], operation.data) && operation.data.size() <= 255;
}

// False when the master refuses the request.
bool Issue(ivrana::CModbus& master, const IapOperation& operation) {
  // The narrowing casts lose nothing from the command line: ParseOperation has held slaves to 255,
  // registers to 0xFFFF and flash addresses to 32 bits.
  const auto slave = static_cast<BYTE>(operation.slave);
  switch (operation.kind) {
    case IapOperation::kRead:
      return master.ReadHoldingRegisters(slave, static_cast<WORD>(operation.address), static_cast<int>(operation.value));
    case IapOperation::kWrite:
      return master.WriteSingleRegister(slave, static_cast<WORD>(operation.address), static_cast<WORD>(operation.value));
    case IapOperation::kFlashRead:
      return master.IapRead(slave, static_cast<DWORD>(operation.address), static_cast<int>(operation.value));
    case IapOperation::kFlashWrite:
      return master.IapWrite(slave, static_cast<DWORD>(operation.address), static_cast<int>(operation.data.size()),
                             operation.data.data());
    case IapOperation::kPollHolding:
    case IapOperation::kPollInputs: {
      const auto reg = static_cast<WORD>(operation.address);
      const auto count = static_cast<int>(operation.value);
      return operation.kind == IapOperation::kPollHolding ? master.PollHoldingRegisters(slave, reg, count)
                                                          : master.PollInputRegisters(slave, reg, count);
    }
    case IapOperation::kRaw:
      return master.RawWrite(operation.raw.data(), static_cast<int>(operation.raw.size()));
  }
  return false;
}

// Callers pass -1 where the master gave no code of its own, so that a timeout still exits 1.
int Finish(const char* what, int code) {
  std::printf("%s code %d\n", what, code);
  return code == 0 ? 0 : 1;
}

// The raw bytes go out unchanged; then, when asked, N bytes are collected as they come.
int FinishRaw(ivrana::CModbus& master, const IapOperation& operation, int code) {
  PrintBytes("sent: ", operation.raw.data(), code == 0 ? static_cast<int>(operation.raw.size()) : 0);
  // The code is still the send's here; the wait below overwrites it with the read's.
  if (code != 0 || operation.value == 0) return Finish("completion", code);
  UINT message = 0;
  if (!master.RawRead(static_cast<int>(operation.value))) {
    std::fprintf(stderr, "tvx iap-rtu: the master refused the request\n");
    return 1;
  }
  const bool done = ivrana::WaitForModbusCompletion(kCompletionWaitMs, message, code);
  // Bytes that did arrive are shown even when the read completes with a nonzero code; after a
  // timeout none are.
  PrintBytes("reply:", master.GetRawData(), done ? master.GetRawCount() : 0);
  return done ? Finish("completion", code) : Finish("no completion,", -1);
}

void PrintValues(const ivrana::CModbus& master, const IapOperation& operation) {
  const bool flash = operation.kind == IapOperation::kFlashRead;
  const bool poll = operation.kind == IapOperation::kPollHolding || operation.kind == IapOperation::kPollInputs;
  // Writes and raw exchanges have no register values to list.
  if (!flash && !poll && operation.kind != IapOperation::kRead) return;
  WORD polled[ivrana::CModbus::kPolledRegisterCount] = {};
  const WORD* values = master.DataWords();
  // Polled registers are copied out through their own call, unlike those of a plain read, which
  // DataWords points to.
  if (poll) {
    master.GetPolledRegisters(polled, ivrana::CModbus::kPolledRegisterCount);
    values = polled;
  }
  // Numbering starts at the requested address: a read of 2 from 100 lists registers 100 and 101.
  for (unsigned long i = 0; i < operation.value; ++i)
    std::printf("%s %lu: 0x%04X (%u)\n", flash ? "word" : "register", operation.address + i,
                static_cast<unsigned>(values[i]), static_cast<unsigned>(values[i]));
}

}  // namespace

int RunIapRtu(int argc, char** argv) {
  IapCommand command;
  IapOperation operation;
  if (!ParseCommandLine(argc, argv, command) || !ParseOperation(command.words, operation)) return Usage();
  // Completions come to this thread's queue.
  MSG unused{};
  // Under Win32 a thread has no queue until it first calls a message function, and a post to it
  // before then fails. This peek removes nothing; it is made for that effect, before the master
  // gets the thread's id.
  PeekMessage(&unused, nullptr, 0, 0, PM_NOREMOVE);

  // Both transports are declared before the master, which is given a pointer to one of them, so
  // that they are destroyed after it.
  ivrana::CSerialComm line;
  ivrana::CKl_Hid_Drive usb;
  ivrana::CModbus master(GetCurrentThreadId());
  master.SetTimeout(kReplyTimeoutMs);
  if (command.line.usb)
    master.SelectTransport(&usb, 1);
  else
    master.SelectTransport(&line, 0);
  const std::string portName = IapPortText(command.line);
  // The loader's line: 8 data bits, even parity, one stop bit.
  const DWORD baud = command.line.baud != 0 ? command.line.baud : ivrana::kLoaderBaudRate;
  // Parity and stop bits use the Win32 codes: 2 is EVENPARITY, 0 is ONESTOPBIT.
  master.SetLineParams(portName.c_str(), baud, 8, 2, 0);
  if (command.masked) master.SetWordMask(command.maskXor, command.maskAdd);

  UINT message = 0;
  int code = 0;
  // A true result from Open is not yet the outcome, which arrives as a completion with its own
  // code.
  if (!master.Open() || !ivrana::WaitForModbusCompletion(kCompletionWaitMs, message, code)) return Finish("open", -1);
  // A zero code with the port still closed is turned into -1, as Finish would otherwise exit 0.
  if (code != 0 || !master.IsOpen()) return Finish("open", code != 0 ? code : -1);

  if (!Issue(master, operation)) {
    std::fprintf(stderr, "tvx iap-rtu: the master refused the request\n");
    return 1;
  }
  const bool done = ivrana::WaitForModbusCompletion(kCompletionWaitMs, message, code);
  if (done && operation.kind == IapOperation::kRaw) return FinishRaw(master, operation, code);
  // The request is shown after a timeout as well, while the reply is then given as (none).
  PrintBytes("sent: ", master.RequestFrame(), master.RequestLength());
  PrintBytes("reply:", master.ReplyFrame(), done ? master.ReplyCount() : 0);
  if (!done) return Finish("no completion,", -1);
  // After a nonzero code the frames are printed but no values are.
  if (code == 0) PrintValues(master, operation);
  return Finish("completion", code);
}

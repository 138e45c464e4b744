/*
 * Runs the panel's commands as lists of static steps that the base class calls in order, each
 * casting back to this class. All steps share one request, one reply area and the two scramble
 * keys, so identification has to come before any block: it fetches the keys that every block is
 * scrambled with. Each exchange clears the request, fills it, has the codec build the frame and
 * passes it to Transact; the request's state then tells whether the reply fitted. The relay
 * variant instead packs ready frames into batches and sends its finish write as the last record.
 */
#include "comm/JVQCommLogic.h"

#include <algorithm>
#include <cstring>

#include "comm/drivers/DriveInterface.h"
#include "devices/DeviceBase.h"
#include "platform/ui/Message.h"
#include "platform/ui/Wnd.h"
#include "platform/win/SystemTime.h"
#include "project/DefaultAttributes.h"

namespace {

// The codec switches on these codes and refuses to build an unknown one. They also fix the frame
// layout: 95 and 98 carry a 32-bit address, 93 a 16-bit one, and 97 and 99 write a single
// register.
constexpr BYTE kFunctionCoilRead = 1;
constexpr BYTE kFunctionCoilWrite = 5;
constexpr BYTE kFunctionTransferBlock = 93;
constexpr BYTE kFunctionBlock = 95;
constexpr BYTE kFunctionIdentify = 96;
constexpr BYTE kFunctionSize = 97;
constexpr BYTE kFunctionBinBlock = 98;
constexpr BYTE kFunctionBinSize = 99;
constexpr DWORD kIdentificationAddress = 8900;
constexpr WORD kIdentificationRegisters = 8;
constexpr DWORD kSizeRegister = 8892;
constexpr DWORD kTransferCoil = 18037;
constexpr int kFullIdentificationTries = 50;
constexpr int kShortIdentificationTries = 5;
constexpr DWORD kIdentificationPauseMs = 200;
constexpr int kAnnounceTries = 5;
constexpr int kBlockRetries = 5;
constexpr int kFinishWrites = 3;
constexpr int kBinFinishWrites = 5;
constexpr int kCoilTries = 5;
constexpr int kFirstBlockStep = 3;
constexpr WORD kBoardOfWideModels = 201;

// For identification replies, which the codec copies byte for byte; the shifts give the same value
// on any host.
WORD LowFirst(const BYTE* bytes) { return static_cast<WORD>(bytes[0] | (bytes[1] << 8)); }

// For values the codec has already converted to host order, such as a block's confirmation;
// LowFirst would be right for them only on a little-endian host.
WORD HostWord(const BYTE* bytes) {
  WORD value = 0;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

bool IsPanelClass(WORD hardwareClass) { return hardwareClass >= 101 && hardwareClass <= 103; }

// The cast is unchecked. It holds because these steps are added only by this class's own Build
// methods.
CJVQCommLogic& Self(CDeviceCommLogic& logic) { return static_cast<CJVQCommLogic&>(logic); }

}  // namespace

CJVQCommLogic::CJVQCommLogic(DWORD ownerThreadId, CWnd* notifyWindow) : CDeviceCommLogic(ownerThreadId, notifyWindow) {}

// The worker is stopped here, while this class's buffers and overrides still exist; in the base
// destructor they would already be gone.
CJVQCommLogic::~CJVQCommLogic() { StopWorker(); }

// Clears the flag before the steps run, so that IsFinishConfirmed speaks of the latest command and
// not of an earlier one.
int CJVQCommLogic::Process(UINT message, WPARAM wParam, LPARAM lParam, int& report) {
  m_finishConfirmed = false;
  return CDeviceCommLogic::Process(message, wParam, lParam, report);
}

void CJVQCommLogic::BuildDownloadSteps() {
  AddStep(&OpenStep);
  AddStep(&IdentifyStep);
  AddStep(&AnnounceSizeStep);
  AddStep(&SendBlocksStep);
  AddStep(&FinishStep);
  AddStep(&CloseStep);
}

// There is no finish step because SendRemoteBlocks puts the finish write into its last batch.
// Identification and the size announce are still single exchanges.
void CJVQCommLogic::BuildRemoteDownloadSteps() {
  AddStep(&OpenStep);
  AddStep(&IdentifyQuickStep);
  AddStep(&AnnounceSizeStep);
  AddStep(&SendRemoteBlocksStep);
  AddStep(&CloseStep);
}

// Plain identification takes the keys only, so neither the model nor the firmware is checked for a
// PLC BIN image.
void CJVQCommLogic::BuildPlcBinSteps() {
  AddStep(&OpenStep);
  AddStep(&IdentifyPlainStep);
  AddStep(&AnnounceBinSizeStep);
  AddStep(&SendBinBlocksStep);
  AddStep(&FinishBinStep);
  AddStep(&CloseStep);
}

// The coil is switched on before anything else and released after the last block. No size is
// announced here.
void CJVQCommLogic::BuildTransferSteps() {
  AddStep(&OpenStep);
  AddStep(&HandshakeCoilStep);
  AddStep(&IdentifyQuickStep);
  AddStep(&SendRawBlocksStep);
  AddStep(&ReleaseCoilStep);
  AddStep(&CloseStep);
}

// TakeIdentification stores the hardware class before it checks model and firmware, so a panel
// turned down by those checks gets the finish writes as well.
bool CJVQCommLogic::OnStepFailed(int& result, int&) {
  // Only a panel that identified itself is told to leave its download state.
  if (IsPanelClass(m_hardwareClass)) SendFinish(kFunctionSize, kFinishWrites);
  result = kCommOk;
  return false;
}

// Zeroing drops the previous request's pointers too. The codec unpacks into any non-null
// destination, so a leftover one could be written to by a later reply.
void CJVQCommLogic::ClearRequest() { std::memset(&m_request, 0, sizeof m_request); }

void CJVQCommLogic::ReportProgress(int step) {
  // A window that is going, or gone, fails the send harmlessly.
  const HWND window = GetReportWindow();
  if (window == nullptr) return;
  // The step travels in the high 16 bits, so step 3 is sent as 0x30000. SendMessage returns only
  // after the window has handled it, which holds up the transfer for that long.
  SendMessage(window, UWM_DOWNLOAD_PROGRESS, 0, static_cast<LPARAM>(static_cast<DWORD>(step) << 16));
}

// Identification.

bool CJVQCommLogic::IdentifyStep(CDeviceCommLogic& logic, int& result, int&) {
  return Self(logic).Identify(Identification::kFull, result);
}

bool CJVQCommLogic::IdentifyQuickStep(CDeviceCommLogic& logic, int& result, int&) {
  return Self(logic).Identify(Identification::kQuick, result);
}

bool CJVQCommLogic::IdentifyPlainStep(CDeviceCommLogic& logic, int& result, int&) {
  return Self(logic).Identify(Identification::kPlain, result);
}

bool CJVQCommLogic::Identify(Identification kind, int& result) {
  const bool full = kind == Identification::kFull;
  if (full) {
    // Cleared first, so that leaving early for boot mode does not keep the board of a panel
    // identified before.
    m_boardCode = 0;
    // Only a USB panel can run its boot loader; opening another open driver again would
    // make a new connection in the middle of the command.
    DriveInterface* driver = GetDriver();
    if (driver != nullptr && driver->GetType() == kDriveUsbHid && driver->Open() == 1 && driver->IsBootMode() != 0) {
      result = kCommFirmwareTooOld;
      return false;
    }
  }
  // The full kind waits 200 ms between its 50 tries, 49 pauses or about 9.8 seconds on top of the
  // exchanges themselves; the other kinds try 5 times without a pause.
  const int tries = full ? kFullIdentificationTries : kShortIdentificationTries;
  int last = kCommOk;
  for (int attempt = 0; attempt < tries; ++attempt) {
    if (IsStopRequested()) {
      result = kCommStopped;
      return false;
    }
    // The request is built anew for each try because parsing a reply zeroes its lengths and the
    // reply occupies the same frame buffer.
    ClearRequest();
    m_request.station = kStation;
    m_request.function = kFunctionIdentify;
    m_request.readAddress = kIdentificationAddress;
    m_request.readCount = kIdentificationRegisters;
    m_request.readDestination = m_replyArea;
    ModbusBuildRequest(m_request);
    last = Transact(m_request);
    // A well-formed reply whose content the parser refused brings no keys.
    if (last == kCommOk && m_request.state == kModbusStateAccepted) return TakeIdentification(kind, result);
    if (last == kCommOk) last = kCommRefused;
    if (full && attempt + 1 < tries) Sleep(kIdentificationPauseMs);
  }
  result = last;
  return false;
}

bool CJVQCommLogic::TakeIdentification(Identification kind, int& result) {
  // The keys are taken before the plain kind returns, as scrambling needs them in every variant.
  // Offsets count from the start of the 16 data bytes: keys at 2 and 4, class at 8, firmware at 10
  // and 11, board at 12.
  m_keys[0] = LowFirst(m_replyArea + 2);
  m_keys[1] = LowFirst(m_replyArea + 4);
  result = kCommOk;
  if (kind == Identification::kPlain) return true;
  // Class and board are stored before the comparison, so that after a mismatch MapHardwareToModel
  // can still name the panel that was found.
  m_hardwareClass = LowFirst(m_replyArea + 8);
  m_boardCode = LowFirst(m_replyArea + 12);
  if (m_device != nullptr && !m_device->MatchScreenCode(m_hardwareClass, m_boardCode)) {
    result = kCommModelMismatch;
    return false;
  }
  m_firmwareMajor = m_replyArea[10];
  m_firmwareMinor = m_replyArea[11];
  // The firmware a package needs is known only from the project compiled with its device; a
  // package sent without one is taken as it is.
  const CDefaultAttributes& defaults = CDefaultAttributes::GetInstance();
  if (m_device != nullptr && defaults.IsFirmwareAutoUpdate() != 0 && defaults.IsBelowRequiredFirmware(m_firmwareMajor, m_firmwareMinor) != 0) {
    result = kCommFirmwareTooOld;
    return false;
  }
  return true;
}

// The hardware does not tell the model range or the orientation, so both are borrowed from the
// project. Project 2111 with class 102 and board 201 gives 2140, plus 1 for the odd project code:
// 2141. Without a device the project counts as 0, and class 101 gives 2040.
void CJVQCommLogic::MapHardwareToModel(int& projectModel, int& panelModel) const {
  projectModel = m_device != nullptr ? m_device->GetType() : 0;
  const bool wideRange = projectModel >= 2100;
  const bool wideBoard = m_boardCode == kBoardOfWideModels;
  int model = 0;
  switch (m_hardwareClass) {
    case 101: model = wideRange ? 2100 : 2040; break;
    case 102: model = wideRange ? (wideBoard ? 2140 : 2110) : (wideBoard ? 2060 : 2020); break;
    case 103: model = wideRange ? 2130 : 2030; break;
    default: break;
  }
  panelModel = model + (projectModel % 2 != 0 ? 1 : 0);
}

// Size announce and finish.

bool CJVQCommLogic::SizeInKiB(DWORD size, WORD& kib) {
  // Dividing first avoids the overflow that adding 1023 to a size near the DWORD limit would
  // cause. 1024 bytes give 1, 1025 give 2.
  DWORD count = size / 1024 + (size % 1024 != 0 ? 1 : 0);
  if (count > 0xFFFF) return false;
  // An empty package still counts as 1, because writing 0 to the same register is the finish
  // write.
  kib = static_cast<WORD>(std::max<DWORD>(count, 1));
  return true;
}

int CJVQCommLogic::WriteValue(BYTE function, DWORD address, WORD value) {
  ClearRequest();
  m_request.station = kStation;
  m_request.function = function;
  m_request.writeAddress = address;
  if (function == kFunctionCoilWrite) {
    // For a coil the count field carries the switch value; the codec turns any non-zero value into
    // 0xFF00 and compares the echo with that.
    m_request.writeCount = value;
  } else {
    // The value lives in a member because the request keeps a pointer to it, and the codec reads
    // it again when it checks the echo.
    m_writeValue = value;
    m_request.writeData = reinterpret_cast<BYTE*>(&m_writeValue);
  }
  ModbusBuildRequest(m_request);
  const int code = Transact(m_request);
  return code == kCommOk && m_request.state != kModbusStateAccepted ? kCommRefused : code;
}

bool CJVQCommLogic::AnnounceSizeStep(CDeviceCommLogic& logic, int& result, int&) {
  return Self(logic).AnnounceSize(kFunctionSize, result);
}

bool CJVQCommLogic::AnnounceBinSizeStep(CDeviceCommLogic& logic, int& result, int&) {
  return Self(logic).AnnounceSize(kFunctionBinSize, result);
}

bool CJVQCommLogic::AnnounceSize(BYTE function, int& result) {
  WORD kib = 0;
  // A count past the register would announce a wrapped, far smaller size.
  if (!SizeInKiB(DataLength(), kib)) {
    result = kCommRefused;
    return false;
  }
  for (int attempt = 0; attempt < kAnnounceTries; ++attempt) {
    if (WriteValue(function, kSizeRegister, kib) == kCommOk) break;
  }
  // A panel that never confirmed the announce fails the command at the first block.
  result = kCommOk;
  return true;
}

// Every write is sent even after one was echoed, and failures are not reported; a single echo is
// enough to set the flag.
void CJVQCommLogic::SendFinish(BYTE function, int times) {
  for (int write = 0; write < times; ++write) {
    if (WriteValue(function, kSizeRegister, 0) == kCommOk) m_finishConfirmed = true;
  }
}

bool CJVQCommLogic::FinishStep(CDeviceCommLogic& logic, int& result, int&) {
  Self(logic).SendFinish(kFunctionSize, kFinishWrites);
  result = kCommOk;
  return true;
}

bool CJVQCommLogic::FinishBinStep(CDeviceCommLogic& logic, int& result, int&) {
  Self(logic).SendFinish(kFunctionBinSize, kBinFinishWrites);
  result = kCommOk;
  return true;
}

// Blocks.

int CJVQCommLogic::BlockBytesAt(DWORD offset, bool roundUp) const {
  // With 250 bytes, offset 240 leaves 10: rounded up that is a block of 12, otherwise 10. Rounding
  // cannot exceed the block size, since at most 239 bytes remain and become 240.
  const DWORD remaining = DataLength() - offset;
  if (remaining >= static_cast<DWORD>(kBlockSize)) return kBlockSize;
  return static_cast<int>(roundUp ? (remaining + 3) & ~3u : remaining);
}

WORD CJVQCommLogic::BuildBlockRequest(BYTE function, DWORD offset, int blockBytes, bool wordAddress) {
  // Zeros fill what rounding added past the end of the data; the copy is limited to the bytes
  // really present.
  std::memset(m_block, 0, sizeof m_block);
  const DWORD present = std::min<DWORD>(static_cast<DWORD>(blockBytes), DataLength() - offset);
  std::memcpy(m_block, Data() + offset, present);
  // The CRC covers the plain, padded block and not the scrambled bytes. This is the value the
  // panel has to send back.
  const WORD crc = ScrambleBlock(m_scrambled, m_block, static_cast<WORD>(blockBytes), m_keys);
  ClearRequest();
  m_request.station = kStation;
  m_request.function = function;
  // Addresses count 16-bit words, so byte offset 240 becomes 120.
  m_request.writeAddress = wordAddress ? (offset / 2) & 0xFFFF : offset / 2;
  m_request.writeCount = static_cast<WORD>(blockBytes / 2);
  // Function 93 needs this count: its reply is accepted only with one register, two bytes, of
  // data. The codec ignores it for 95 and 98.
  m_request.readCount = 1;
  m_request.writeData = m_scrambled;
  m_request.readDestination = m_replyArea;
  ModbusBuildRequest(m_request);
  return crc;
}

bool CJVQCommLogic::SendBlocksStep(CDeviceCommLogic& logic, int& result, int&) {
  return Self(logic).SendBlocks(kFunctionBlock, false, result);
}

bool CJVQCommLogic::SendBinBlocksStep(CDeviceCommLogic& logic, int& result, int&) {
  return Self(logic).SendBlocks(kFunctionBinBlock, true, result);
}

bool CJVQCommLogic::SendBlocks(BYTE function, bool progressEveryAttempt, int& result) {
  DWORD offset = 0;
  int retries = 0;
  int reports = 0;
  while (offset < DataLength()) {
    if (IsStopRequested()) {
      result = kCommStopped;
      return false;
    }
    const int blockBytes = BlockBytesAt(offset, true);
    // A reply of another station or function is not unpacked. Without the zeros the previous
    // block's value would remain and could confirm a following block of equal content.
    std::memset(m_replyArea, 0, sizeof m_replyArea);
    const WORD crc = BuildBlockRequest(function, offset, blockBytes, false);
    // The block reply is never "accepted": its confirmation value is the check.
    const bool confirmed = Transact(m_request) == kCommOk && HostWord(m_replyArea) == crc;
    if (confirmed) {
      // The rounded length may carry the offset past the end of the data, which ends the loop just
      // as well.
      offset += static_cast<DWORD>(blockBytes);
      retries = 0;
    }
    // The BIN variant also counts failed attempts, so its step number can run ahead of the blocks
    // confirmed.
    if (confirmed || progressEveryAttempt) ReportProgress(kFirstBlockStep + reports++);
    // Retries count per block: the sixth failure in a row for the same block ends the command.
    if (!confirmed && ++retries > kBlockRetries) {
      result = kCommRefused;
      return false;
    }
  }
  result = kCommOk;
  return true;
}

bool CJVQCommLogic::SendRawBlocksStep(CDeviceCommLogic& logic, int& result, int&) {
  return Self(logic).SendRawBlocks(result);
}

bool CJVQCommLogic::SendRawBlocks(int& result) {
  DWORD offset = 0;
  int retries = 0;
  while (offset < DataLength()) {
    if (IsStopRequested()) {
      result = kCommStopped;
      return false;
    }
    const int blockBytes = BlockBytesAt(offset, false);
    const WORD crc = BuildBlockRequest(kFunctionTransferBlock, offset, blockBytes, true);
    // Unlike functions 95 and 98, function 93 does reach the accepted state, so both the state and
    // the returned CRC are required.
    const bool confirmed = Transact(m_request) == kCommOk && m_request.state == kModbusStateAccepted &&
                           HostWord(m_replyArea) == crc;
    if (confirmed) {
      offset += static_cast<DWORD>(blockBytes);
      retries = 0;
    } else if (++retries > kBlockRetries) {
      result = kCommRefused;
      return false;
    }
  }
  result = kCommOk;
  return true;
}

// Remote batches through the cloud relay.

void CJVQCommLogic::AppendPadded(std::vector<BYTE>& records, const tagModbusRequest& request) {
  const std::size_t start = records.size();
  records.resize(start + kRemoteRecordSize, 0);
  // The codec's frames can reach 255 bytes, more than the 251-byte slot, hence the limit.
  std::memcpy(records.data() + start, request.frame, std::min<int>(request.requestLength, kRemoteFrameSlot));
  std::memcpy(records.data() + start + kRemoteFrameSlot, request.frame, 4);
}

bool CJVQCommLogic::SendRemoteBlocksStep(CDeviceCommLogic& logic, int& result, int&) {
  return Self(logic).SendRemoteBlocks(result);
}

bool CJVQCommLogic::SendRemoteBlocks(int& result) {
  std::vector<BYTE> records;
  records.reserve(kRemoteBatchLimit + 2 * kRemoteRecordSize);
  DWORD offset = 0;
  int packed = 0;
  while (offset < DataLength()) {
    if (IsStopRequested()) {
      result = kCommStopped;
      return false;
    }
    const int blockBytes = BlockBytesAt(offset, true);
    // A full block's frame is 2 x 120 + 11 = 251 bytes and fills the slot exactly; a shorter last
    // block leaves zeros behind it.
    const WORD crc = BuildBlockRequest(kFunctionBlock, offset, blockBytes, false);
    const std::size_t start = records.size();
    records.resize(start + kRemoteFrameSlot, 0);
    std::memcpy(records.data() + start, m_request.frame, m_request.requestLength);
    // The trailer has the layout of the ten-byte reply the codec expects to a block: station,
    // function and address copied from the frame, the block's CRC high byte first, then the CRC of
    // those eight bytes low byte first.
    BYTE trailer[kRemoteTrailer];
    std::memcpy(trailer, m_request.frame, 6);
    trailer[6] = static_cast<BYTE>(crc >> 8);
    trailer[7] = static_cast<BYTE>(crc & 0xFF);
    const WORD trailerCrc = ModbusCrc16(trailer, 8);
    trailer[8] = static_cast<BYTE>(trailerCrc & 0xFF);
    trailer[9] = static_cast<BYTE>(trailerCrc >> 8);
    records.insert(records.end(), trailer, trailer + kRemoteTrailer);
    offset += static_cast<DWORD>(blockBytes);
    ++packed;
    // 250 records make 65250 bytes, still within the limit of 65274, so one more is added; 251
    // make 65511 and are sent. At most 250 records are therefore left for the last batch, which
    // has room for the finish record.
    if (records.size() <= static_cast<std::size_t>(kRemoteBatchLimit)) continue;
    const int sent = SendKLNetCommand(records.data(), static_cast<int>(records.size()), kRemoteFrameSlot, kRemoteTrailer);
    // A failed batch is not repeated here; its code ends the step.
    if (sent != kCommOk) {
      result = sent;
      return false;
    }
    ReportProgress(kFirstBlockStep + packed);
    records.clear();
  }
  // The finish write always goes out, alone if the last block has just completed a batch. It
  // bypasses SendFinish, so m_finishConfirmed stays false on this path.
  ClearRequest();
  m_request.station = kStation;
  m_request.function = kFunctionSize;
  m_request.writeAddress = kSizeRegister;
  m_writeValue = 0;
  m_request.writeData = reinterpret_cast<BYTE*>(&m_writeValue);
  ModbusBuildRequest(m_request);
  AppendPadded(records, m_request);
  result = SendKLNetCommand(records.data(), static_cast<int>(records.size()), kRemoteFrameSlot, kRemoteTrailer);
  if (result != kCommOk) return false;
  ReportProgress(kFirstBlockStep + packed);
  return true;
}

// Transfer behind the coil handshake.

bool CJVQCommLogic::HandshakeCoilStep(CDeviceCommLogic& logic, int& result, int&) {
  CJVQCommLogic& self = Self(logic);
  int last = kCommOk;
  for (int attempt = 0; attempt < kCoilTries; ++attempt) {
    if (self.IsStopRequested()) {
      result = kCommStopped;
      return false;
    }
    last = self.WriteValue(kFunctionCoilWrite, kTransferCoil, 1);
    // Reading the coil back makes sense only after the panel has echoed the write; otherwise the
    // next try starts with the write again.
    if (last != kCommOk) continue;
    self.ClearRequest();
    self.m_request.station = kStation;
    self.m_request.function = kFunctionCoilRead;
    self.m_request.readAddress = kTransferCoil;
    self.m_request.readCount = 1;
    self.m_request.readDestination = self.m_replyArea;
    ModbusBuildRequest(self.m_request);
    last = self.Transact(self.m_request);
    if (last == kCommOk && self.m_request.state != kModbusStateAccepted) last = kCommRefused;
    if (last == kCommOk && (self.m_replyArea[0] & 1) != 0) {
      result = kCommOk;
      return true;
    }
  }
  result = last;
  return last == kCommOk;
}

bool CJVQCommLogic::ReleaseCoilStep(CDeviceCommLogic& logic, int& result, int&) {
  CJVQCommLogic& self = Self(logic);
  // All five writes are sent whatever their outcome, and the step succeeds regardless, so that the
  // close step still follows.
  for (int write = 0; write < kCoilTries; ++write) self.WriteValue(kFunctionCoilWrite, kTransferCoil, 0);
  result = kCommOk;
  return true;
}

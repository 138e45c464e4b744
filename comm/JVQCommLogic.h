// The download protocol of the 2020 panel generation: identify the panel and check its model
// and firmware, announce the package size, send the package in scrambled 240-byte blocks
// that the panel confirms one by one with their CRC, and finish. Variants send a PLC BIN
// image, send the package through the cloud relay in large batches, or transfer data behind
// a coil handshake. Every request goes to station 248.
#pragma once

#include <vector>

#include "comm/DeviceCommLogic.h"

class CDeviceBase;

class CJVQCommLogic : public CDeviceCommLogic {
 public:
  static constexpr BYTE kStation = 248;
  static constexpr int kBlockSize = 240;
  static constexpr int kReplyAreaSize = 4096;
  static constexpr int kRemoteFrameSlot = 251;
  static constexpr int kRemoteTrailer = 10;
  static constexpr int kRemoteRecordSize = kRemoteFrameSlot + kRemoteTrailer;
  // A batch goes out once it would not take another record below 64 KiB.
  static constexpr int kRemoteBatchLimit = 65535 - kRemoteRecordSize;

  CJVQCommLogic(DWORD ownerThreadId, CWnd* notifyWindow);
  ~CJVQCommLogic() override;

  // The project's panel model for the model check; not owned, may be null.
  void SetDevice(CDeviceBase* device) { m_device = device; }
  CDeviceBase* GetDevice() const { return m_device; }

  int Process(UINT message, WPARAM wParam, LPARAM lParam, int& report) override;
  bool OnStepFailed(int& result, int& next) override;
  void BuildTransferSteps() override;
  void BuildDownloadSteps() override;
  void BuildPlcBinSteps() override;
  void BuildRemoteDownloadSteps() override;

  static bool IdentifyStep(CDeviceCommLogic& logic, int& result, int& next);
  static bool IdentifyQuickStep(CDeviceCommLogic& logic, int& result, int& next);
  static bool IdentifyPlainStep(CDeviceCommLogic& logic, int& result, int& next);
  static bool AnnounceSizeStep(CDeviceCommLogic& logic, int& result, int& next);
  static bool AnnounceBinSizeStep(CDeviceCommLogic& logic, int& result, int& next);
  static bool SendBlocksStep(CDeviceCommLogic& logic, int& result, int& next);
  static bool SendBinBlocksStep(CDeviceCommLogic& logic, int& result, int& next);
  static bool SendRemoteBlocksStep(CDeviceCommLogic& logic, int& result, int& next);
  static bool SendRawBlocksStep(CDeviceCommLogic& logic, int& result, int& next);
  static bool FinishStep(CDeviceCommLogic& logic, int& result, int& next);
  static bool FinishBinStep(CDeviceCommLogic& logic, int& result, int& next);
  static bool HandshakeCoilStep(CDeviceCommLogic& logic, int& result, int& next);
  static bool ReleaseCoilStep(CDeviceCommLogic& logic, int& result, int& next);

  // For the texts of a model mismatch: the project's model code and the one the last
  // identification's hardware points to (0, or 1 for an upright project, when none).
  void MapHardwareToModel(int& projectModel, int& panelModel) const;

  // Appends the request's frame padded with zeros to the frame slot, then its first four
  // bytes and zeros up to the record size.
  static void AppendPadded(std::vector<BYTE>& records, const tagModbusRequest& request);
  // The size announce's value: whole KiB rounded up, at least 1; false when the count does
  // not fit the 16-bit register.
  static bool SizeInKiB(DWORD size, WORD& kib);

  WORD GetKey(int index) const { return m_keys[index & 1]; }
  WORD GetHardwareClass() const { return m_hardwareClass; }
  WORD GetBoardCode() const { return m_boardCode; }
  void GetFirmware(WORD& major, WORD& minor) const {
    major = m_firmwareMajor;
    minor = m_firmwareMinor;
  }
  // Whether the panel echoed a finish write during the last command.
  bool IsFinishConfirmed() const { return m_finishConfirmed; }

 private:
  enum class Identification { kFull, kQuick, kPlain };

  bool Identify(Identification kind, int& result);
  // Takes the fields of an accepted identification and runs the model and firmware checks.
  bool TakeIdentification(Identification kind, int& result);
  bool AnnounceSize(BYTE function, int& result);
  bool SendBlocks(BYTE function, bool progressEveryAttempt, int& result);
  bool SendRawBlocks(int& result);
  bool SendRemoteBlocks(int& result);
  void SendFinish(BYTE function, int times);
  // A single-register write (functions 97 and 99) or coil switch: 0 when echoed, 29 when a
  // well-formed reply did not echo it, else the transaction's code.
  int WriteValue(BYTE function, DWORD address, WORD value);
  // Builds the block request of one scrambled block into m_request; the block's CRC.
  WORD BuildBlockRequest(BYTE function, DWORD offset, int blockBytes, bool wordAddress);
  int BlockBytesAt(DWORD offset, bool roundUp) const;
  void ReportProgress(int step);
  void ClearRequest();

  WORD m_keys[2] = {0, 0};
  WORD m_hardwareClass = 0;
  WORD m_boardCode = 0;
  WORD m_firmwareMajor = 0;
  WORD m_firmwareMinor = 0;
  CDeviceBase* m_device = nullptr;
  tagModbusRequest m_request{};
  BYTE m_replyArea[kReplyAreaSize] = {};
  BYTE m_block[kBlockSize] = {};
  BYTE m_scrambled[kBlockSize] = {};
  WORD m_writeValue = 0;
  bool m_finishConfirmed = false;
};

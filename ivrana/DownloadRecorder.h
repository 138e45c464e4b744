// The record of a download's firmware write traffic: every write request sent and every
// write reply accepted, after a header with the line settings and the device's identity,
// saved as "xqv_fw.bin" in the current folder so that a download can be examined afterwards.
// Off unless switched on. The session begins, heads and saves the record on its worker; the
// Modbus master appends frames on its own worker while the session waits for that request,
// so the two never write at the same time.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "platform/win/WinTypes.h"

namespace ivrana {

class CDownloadRecorder {
 public:
  static constexpr DWORD kBufferSize = 1048576;
  static constexpr DWORD kHeaderSize = 28;
  static constexpr DWORD kMagic = 0xA5A56969u;
  static constexpr char kFileName[] = "xqv_fw.bin";

  // The process-wide recorder.
  static CDownloadRecorder& Instance();

  CDownloadRecorder();
  ~CDownloadRecorder();
  CDownloadRecorder(const CDownloadRecorder&) = delete;
  CDownloadRecorder& operator=(const CDownloadRecorder&) = delete;

  void Reset();
  void SetEnabled(bool enabled) { m_enabled = enabled ? 1 : 0; }
  bool IsEnabled() const { return m_enabled.load() != 0; }

  // A new record for a line opened with these settings (parity and stop bits in the desktop
  // platform's codes).
  void BeginRecord(DWORD baudRate, int dataBits, int parity, int stopCode);
  void SetHeader(WORD transformFirst, WORD transformSecond, WORD version, BYTE typeByte);
  // Direction 1 sent, 0 received. A request sent again replaces its earlier attempt and
  // whatever was recorded after it. A frame that would leave no room for the end of the file
  // is not recorded.
  void AppendFrame(int direction, const BYTE* frame, int length);
  // Finishes the record and writes it; nothing while disabled or empty.
  void Save();

  const BYTE* Data() const { return m_buffer.get(); }
  DWORD Length() const { return m_length; }

 private:
  static bool WriteBesideAndRename(const std::string& path, const BYTE* bytes, DWORD length);
  bool Append(const BYTE* bytes, DWORD count);
  void PutWord(DWORD offset, WORD value);
  void PutDword(DWORD offset, DWORD value);

  std::atomic<BYTE> m_enabled{0};
  std::unique_ptr<BYTE[]> m_buffer;
  DWORD m_length = 0;
  BYTE* m_header = nullptr;
  DWORD m_lastRequestPosition = 0;
  BYTE m_lastRequestPrefix[6] = {};
  bool m_hasLastRequest = false;
};

}  // namespace ivrana

// The second USB path to a panel, through the maker's own USB driver interface (first-
// generation panels): a message of up to 2079 bytes goes out in numbered fragments of 63
// bytes, and a reader thread collects the reply's fragments. One instance per program.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "comm/drivers/UsbReplyCollector.h"
#include "platform/win/WinTypes.h"

namespace platform::io {
class CUsbDriverPort;
}

// {1CD961B7-470E-4586-954D-E6B8411B55C7}
inline constexpr GUID kUsbDriverInterfaceClass = {
    0x1CD961B7, 0x470E, 0x4586, {0x95, 0x4D, 0xE6, 0xB8, 0x41, 0x1B, 0x55, 0xC7}};

class CUSBOpt {
 public:
  static constexpr int kMaxMessage = 2079;
  static constexpr DWORD kFragmentWriteTimeoutMs = 100;

  enum TransferResult : int {
    kBadLength = -1,  // also: the reply arrived broken
    kNotConnected = -2,
    kWriteTimedOut = -3,
    kNoReply = -4,
  };

  static CUSBOpt& GetInstance();

  // 1 when an interface of the driver's class is present (its path kept, upper-cased).
  int FindDevice();
  int Connect();
  // Drops the connection (at exit, and for a fresh start).
  void Disconnect();
  // Arrival and removal of the driver's interface class for the window.
  int RegisterNotification(HWND window);
  // Sends the message and waits up to the time-out for the reply: its length, 0 without a
  // wait (time-out 0), or a TransferResult. The reply's first bytes, as many as `replySize`,
  // are copied into `reply` under the lock the reader writes under, so that a late reply
  // cannot change them while the caller reads.
  int Transfer(const BYTE* data, int length, DWORD replyTimeoutMs, BYTE* reply = nullptr, int replySize = 0);
  const std::string& GetDevicePath() const { return m_devicePath; }

 private:
  CUSBOpt();
  ~CUSBOpt();
  void ReaderLoop();  // the USB_Thread's body
  void OnReply(const BYTE* data, int length);

  std::string m_devicePath;
  void* m_notification = nullptr;

  std::mutex m_mutex;
  std::condition_variable m_changed;  // connection changes and replies
  std::shared_ptr<platform::io::CUsbDriverPort> m_port;
  bool m_connected = false;
  bool m_stopping = false;
  bool m_readerHoldsPort = false;  // the reader is using a port; Disconnect waits for it
  bool m_replySignalled = false;
  int m_replyLength = 0;
  BYTE m_reply[CUsbReplyCollector::kBufferSize] = {};
  std::thread m_reader;
};

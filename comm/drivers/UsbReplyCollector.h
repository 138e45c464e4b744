// Puts a reply of the first-generation USB driver back together from its fragments: byte 0
// holds the fragment's index (bits 0-6) and, in bit 7, the mark of the last fragment; up to
// 63 payload bytes follow. Fragment k lands at offset 63 x k.
#pragma once

#include "platform/win/WinTypes.h"

class CUsbReplyCollector {
 public:
  static constexpr int kFragmentPayload = 63;
  static constexpr int kMaxFragmentIndex = 32;
  static constexpr int kBufferSize = 2080;

  // Takes one fragment of `count` bytes (header included). True when it ended a reply:
  // `length` is then the reply's length, or -1 when the reply arrived broken (a fragment
  // missing or out of order, or more fragments than the buffer holds).
  bool Add(const BYTE* fragment, int count, int& length);
  const BYTE* Data() const { return m_buffer; }

 private:
  BYTE m_buffer[kBufferSize] = {};
  bool m_collecting = false;
  int m_expected = 0;
};

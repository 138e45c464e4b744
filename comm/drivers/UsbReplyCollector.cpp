/*
 * Rebuilds a reply from numbered fragments: index 0 starts afresh, each later one must follow its
 * predecessor, and the marked last one ends the reply.
 */
#include "comm/drivers/UsbReplyCollector.h"

#include <cstring>

bool CUsbReplyCollector::Add(const BYTE* fragment, int count, int& length) {
  if (count < 2 || count > kFragmentPayload + 1) return false;
  const BYTE header = fragment[0];
  const int index = header & 0x7F;
  const int payload = count - 1;
  if (index == 0) {
    m_collecting = true;
    m_expected = 0;
    std::memcpy(m_buffer, fragment + 1, static_cast<std::size_t>(payload));
  } else if (m_collecting) {
    // A gap, or a fragment beyond what the buffer holds, breaks the reply.
    if (index != m_expected + 1 || index > kMaxFragmentIndex) {
      m_collecting = false;
    } else {
      m_expected = index;
      std::memcpy(m_buffer + kFragmentPayload * index, fragment + 1, static_cast<std::size_t>(payload));
    }
  }
  if ((header & 0x80) == 0) return false;
  // Last index 1 with 37 payload bytes gives 63 * 1 + 37 = 100. An end without a start also counts
  // as broken.
  length = m_collecting ? kFragmentPayload * index + payload : -1;
  m_collecting = false;
  return true;
}

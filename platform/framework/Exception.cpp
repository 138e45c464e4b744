/*
 * Gives the base exception no words of its own, and offers derived classes a bounded copy that
 * cuts a long message to size - 1 bytes plus the terminator.
 */
#include "platform/framework/Exception.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CException, CObject)

BOOL CException::GetErrorMessage(LPSTR buffer, UINT size, UINT*) const {
  if (buffer && size > 0) buffer[0] = '\0';
  return FALSE;
}

BOOL CException::CopyMessage(const CString& message, LPSTR buffer, UINT size) {
  if (!buffer || size == 0) return FALSE;
  const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(message.GetLength()), size - 1);
  std::memcpy(buffer, message.GetString(), count);
  buffer[count] = '\0';
  return TRUE;
}

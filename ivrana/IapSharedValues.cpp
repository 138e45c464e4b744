/*
 * Hands out one process-wide instance and guards its description with a mutex.
 */
#include "ivrana/IapSharedValues.h"

namespace ivrana {

CIapSharedValues& CIapSharedValues::Instance() {
  static CIapSharedValues values;
  return values;
}

void CIapSharedValues::SetDescription(const std::string& text) {
  std::lock_guard lock(m_descriptionLock);
  m_description = text;
}

std::string CIapSharedValues::Description() const {
  std::lock_guard lock(m_descriptionLock);
  // The result is copied before the guard unlocks.
  return m_description;
}

}  // namespace ivrana

/*
 * Makes objects through a class record's factory and tests ancestry by following base records.
 */
#include "platform/ui/RuntimeClass.h"

CObject* CRuntimeClass::CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* baseClass) const {
  // Starts at this: a class counts as derived from itself.
  for (const CRuntimeClass* runtimeClass = this; runtimeClass; runtimeClass = runtimeClass->m_pBaseClass)
    if (runtimeClass == baseClass) return TRUE;
  return FALSE;
}

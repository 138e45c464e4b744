/*
 * Supplies the default change handler, which answers 0 to every value, and the process-wide
 * switch.
 */
#include "project/EventBase.h"

namespace {
int g_bHandlersEnabled = 1;
}  // namespace

int CEventBase::Execute(CAttributeBase* /*attribute*/, const VARIANT& /*value*/) { return 0; }

// Only exactly 1 counts as on.
int CEventBase::IsEnabled() { return g_bHandlersEnabled == 1 && m_bEnabled == 1 ? 1 : 0; }

void CEventBase::SetEnabled(int flag) { m_bEnabled = flag; }

void CEventBase::SetGlobalEnabled(int flag) { g_bHandlersEnabled = flag; }

int CEventBase::IsGlobalEnabled() { return g_bHandlersEnabled; }

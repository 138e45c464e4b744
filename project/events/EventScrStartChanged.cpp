/*
 * Hands a page to its screens list as the start-up page when the attribute becomes 1. Another
 * value returns 0 and changes nothing, so clearing the mark does not choose a different page.
 */
#include "project/events/EventScrStartChanged.h"

#include "project/AttributeBase.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"

CEventScrStartChanged* CEventScrStartChanged::GetInstance() {
  static CEventScrStartChanged instance;
  return &instance;
}

int CEventScrStartChanged::Execute(CAttributeBase* attribute, const VARIANT& /*value*/) {
  if (!IsEnabled() || !attribute || attribute->ToInt() != 1) return 0;
  CScreenBase* screen = attribute->GetOwnerScreen();
  if (!screen || !screen->GetScreensList()) return 0;
  screen->GetScreensList()->SetStartupScreen(screen, 1);
  return 1;
}

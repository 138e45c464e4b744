/*
 * Reacts to a new write kind by renaming and showing or hiding the control's limit attribute and
 * then, for type 9 only, the two reset attributes that depend on there being a limit.
 */
#include "project/events/EventWButtonTypeChanged.h"

#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "project/events/EventAttributes.h"

namespace {
constexpr int kWordButtonType = 9;
constexpr int kPageButtonType = 10;
constexpr UINT kMaxNameId = 7564;
constexpr UINT kMinNameId = 7565;
constexpr int kAddUpTo = 0;
constexpr int kSubtractDownTo = 1;
constexpr int kNoLimit = 2;

// The button's one limit attribute, whichever name it has now.
CAttributeBase* FindLimit(CControlBase* control) {
  CAttributeBase* limit = EventAttributes::Find(control, EventNames::kLimitMax);
  return limit ? limit : EventAttributes::Find(control, EventNames::kLimitMin);
}
}  // namespace

CEventWButtonTypeChanged* CEventWButtonTypeChanged::GetInstance() {
  static CEventWButtonTypeChanged instance;
  return &instance;
}

// Adding stops at a maximum, subtracting at a minimum; a plain write has no limit.
int CEventWButtonTypeChanged::Execute(CAttributeBase* attribute, const VARIANT& /*value*/) {
  if (!IsEnabled() || !attribute) return 0;
  CControlBase* control = attribute->GetOwnerControl();
  const int type = control ? control->GetType() : 0;
  if (type != kWordButtonType && type != kPageButtonType) return 0;
  const int kind = attribute->ToInt();
  // An unknown kind returns 1 but leaves the names and visibility as they were.
  if (kind != kAddUpTo && kind != kSubtractDownTo && kind != kNoLimit) return 1;
  const int limited = kind != kNoLimit;
  if (CAttributeBase* limit = FindLimit(control)) {
    // Without a limit the attribute keeps its last name and is only hidden.
    if (limited) limit->SetNameById(kind == kAddUpTo ? kMaxNameId : kMinNameId);
    limit->SetShown(limited);
  }
  if (type != kWordButtonType) return 1;
  EventAttributes::Show(control, EventNames::kResetOverLimit, limited);
  // The reset value needs both conditions: kind 1 with kResetOverLimit at 0 hides it, kind 1 with
  // kResetOverLimit at 1 shows it, and kind 2 hides it either way.
  EventAttributes::Show(control, EventNames::kResetValue,
                        limited && EventAttributes::GetInt(control, EventNames::kResetOverLimit) != 0);
  return 1;
}

#include "project/events/EventNumberVarTypeChanged.h"

#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "project/events/EventAttributes.h"
#include "project/events/EventNumberCountChanged.h"

namespace {

// The most digits a value type can show, and the counts a new choice of it starts with.
struct tagDigits {
  int most, integerCount, floatCount;
};

tagDigits DigitsOf(int varType) {
  switch (varType) {
    case 0: return {1, 1, 0};
    case 1:
    case 2: return {5, 5, 0};
    case 3:
    case 4: return {10, 5, 0};
    case 5: return {7, 5, 2};
    default: return {0, 5, 0};
  }
}

void RunCountHandler(CControlBase* control) {
  CAttributeBase* integerCount = EventAttributes::Find(control, EventNames::kIntegerCount);
  if (integerCount) CEventNumberCountChanged::GetInstance()->Execute(integerCount, integerCount->Value());
}

// The counts take the type's start values; when they hold them already, nothing would call
// the count handler, so it runs here.
void ApplyDigits(CControlBase* control, const tagDigits& digits) {
  using namespace EventNames;
  EventAttributes::SetInt(control, kMaxCount, digits.most);
  if (CEventNumberCountChanged::GetIntegerCount(control) == digits.integerCount &&
      CEventNumberCountChanged::GetFloatCount(control) == digits.floatCount) {
    RunCountHandler(control);
  } else {
    EventAttributes::SetInt(control, kIntegerCount, digits.integerCount);
    EventAttributes::SetInt(control, kFloatCount, digits.floatCount);
  }
  EventAttributes::SetReadOnly(control, kFloatCount, digits.integerCount >= digits.most);
}

void ShowCountSettings(CControlBase* control, int shown) {
  using namespace EventNames;
  EventAttributes::Show(control, kIntegerCount, shown);
  EventAttributes::Show(control, kFloatCount, shown);
  EventAttributes::Show(control, kPassword, shown);
  EventAttributes::Show(control, kUseLimitedBackcolor, shown);
  EventAttributes::Show(control, kOutOfRangeHidden, shown && EventAttributes::GetInt(control, kEditable) == 0);
}
}  // namespace

CEventNumberVarTypeChanged* CEventNumberVarTypeChanged::GetInstance() {
  static CEventNumberVarTypeChanged instance;
  return &instance;
}

int CEventNumberVarTypeChanged::Execute(CAttributeBase* attribute, const VARIANT& /*value*/) {
  if (!IsEnabled() || !attribute) return 0;
  CControlBase* control = attribute->GetOwnerControl();
  if (!control || !EventAttributes::IsNumberLike(control->GetType())) return 0;
  const int varType = attribute->ToInt();
  if (!EventAttributes::IsNumberControl(control->GetType())) {
    ApplyDigits(control, DigitsOf(varType));
    return 1;
  }
  // Hexadecimal numbers always show all their digits, with no limit colours.
  if (EventAttributes::IsHexVarType(varType)) {
    ShowCountSettings(control, 0);
    EventAttributes::SetInt(control, EventNames::kUseLimitedBackcolor, 0);
    RunCountHandler(control);
    return 1;
  }
  ShowCountSettings(control, 1);
  ApplyDigits(control, DigitsOf(varType));
  return 1;
}

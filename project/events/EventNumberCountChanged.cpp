/*
 * Keeps a number's decimal count within the room its integer count leaves, then rewrites the
 * sample text in the control's format. Execute adjusts the decimals only when the integer count is
 * what changed; for another attribute it goes straight to the sample. The adjustment has to come
 * first, because RebuildSampleText reads both counts back from the control.
 */
#include "project/events/EventNumberCountChanged.h"

#include <algorithm>
#include <string>

#include "platform/win/String.h"
#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "project/events/EventAttributes.h"

namespace {
constexpr int kRealVarType = 5;
constexpr int kHex16VarType = 6;
constexpr int kDisplayKeyType = 34;
constexpr char kSampleDigits[] = "12345678901234567890123456789012345678901234567890";
// The subtraction drops the terminating null that sizeof counts, which leaves 50 usable digits.
constexpr int kSampleLength = static_cast<int>(sizeof kSampleDigits) - 1;

bool IsSignedVarType(int varType) { return varType == 1 || varType == 3 || varType == 5; }

// Counts from a damaged file may be anything: the sample never reaches past its digits.
CString SampleOf(int integerCount, int floatCount, int varType) {
  // The integer part is served first and the decimals get what is left: counts of 60 and 4 become
  // 50 and 0.
  integerCount = std::clamp(integerCount, 0, kSampleLength);
  floatCount = std::clamp(floatCount, 0, kSampleLength - integerCount);
  std::string text(kSampleDigits, static_cast<std::size_t>(integerCount));
  // The decimals go on where the integer digits stopped, so counts of 3 and 2 give "123.45".
  if (floatCount > 0) text += '.' + std::string(kSampleDigits + integerCount, static_cast<std::size_t>(floatCount));
  // The zero goes in before the sign, so a signed type with counts 0 and 2 reads "-0.12".
  if (integerCount == 0) text.insert(0, 1, '0');
  if (IsSignedVarType(varType)) text.insert(0, 1, '-');
  return CString(text);
}
}  // namespace

CEventNumberCountChanged* CEventNumberCountChanged::GetInstance() {
  static CEventNumberCountChanged instance;
  return &instance;
}

int CEventNumberCountChanged::Execute(CAttributeBase* attribute, const VARIANT& /*value*/) {
  if (!IsEnabled() || !attribute) return 0;
  CControlBase* control = attribute->GetOwnerControl();
  if (!control || !EventAttributes::IsNumberLike(control->GetType())) return 0;
  if (EventAttributes::IsNamed(attribute, EventNames::kIntegerCount)) {
    // Room is what the largest count leaves for decimals; it can be negative when the integer
    // count is too big, hence the tests against zero below.
    const int room = EventAttributes::GetInt(control, EventNames::kMaxCount) - GetIntegerCount(control);
    EventAttributes::SetReadOnly(control, EventNames::kFloatCount, room <= 0);
    const int varType = EventAttributes::GetInt(control, EventNames::kVarType);
    const bool keepsHexCounts =
        EventAttributes::IsNumberControl(control->GetType()) && EventAttributes::IsHexVarType(varType);
    if (varType == kRealVarType) {
      // A real takes up to two decimals again on each change: with a largest count of 7, five
      // integer digits give 2, six give 1 and seven give 0.
      EventAttributes::SetInt(control, EventNames::kFloatCount, std::clamp(room, 0, 2));
    } else if (room < GetFloatCount(control) && !keepsHexCounts) {
      // Other types lose their decimals altogether once these no longer fit; hexadecimal number
      // controls keep theirs, as their sample does not use the counts.
      EventAttributes::SetInt(control, EventNames::kFloatCount, 0);
    }
  }
  RebuildSampleText(control);
  return 1;
}

// The sample goes to the control's "Format", which the editor draws (the picture panel's
// too, in the middle of its dial).
void CEventNumberCountChanged::RebuildSampleText(CControlBase* control) {
  constexpr int kPicturePanelType = 36;
  const int type = control ? control->GetType() : 0;
  if (!EventAttributes::IsNumberControl(type) && type != kDisplayKeyType && type != kPicturePanelType) return;
  const int varType = EventAttributes::GetInt(control, EventNames::kVarType);
  CString text;
  if (EventAttributes::IsNumberControl(type) && EventAttributes::IsHexVarType(varType)) {
    text = varType == kHex16VarType ? "FFFF" : "FFFFFFFF";
  } else {
    text = SampleOf(GetIntegerCount(control), GetFloatCount(control), varType);
    if (EventAttributes::IsNumberControl(type) && EventAttributes::GetInt(control, EventNames::kPassword)) {
      // The mask covers the sign as well as the digits and spares only the point: "-123.45"
      // becomes "****.**".
      for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] != '.') text.SetAt(i, '*');
      }
    }
  }
  if (CAttributeBase* format = EventAttributes::Find(control, EventNames::kFormat)) format->SetString(text.GetString());
}

int CEventNumberCountChanged::GetIntegerCount(CControlBase* control) {
  return EventAttributes::GetInt(control, EventNames::kIntegerCount);
}

int CEventNumberCountChanged::GetFloatCount(CControlBase* control) {
  return EventAttributes::GetInt(control, EventNames::kFloatCount);
}

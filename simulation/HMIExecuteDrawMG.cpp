/*
 * Turns a touch on the shown screen into a PLC or local write, a page change or a request for an
 * input dialog. PressAt picks the control, OnPress covers the one bit-button mode that acts on
 * touch-down, and OnRelease carries out the action by control type. Number and list entry only
 * post a message; their results come in through ApplyNumberInput and ApplyDropDownSelection.
 * Values travel as raw DWORD bits whose meaning depends on the control's variable type, and reach
 * the communication node through ReadControlValue and WriteControlValue. The shown and previous
 * screens are shared under m_pageLock.
 */
#include "simulation/HMIExecuteDrawMG.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

#include "controls/ControlAlarmList.h"
#include "controls/ControlBButton.h"
#include "controls/ControlHistoryCurve.h"
#include "controls/ControlNumber.h"
#include "controls/ControlPButton.h"
#include "controls/ControlSliderBarPic.h"
#include "controls/ControlTextListBase.h"
#include "controls/ControlWButton.h"
#include "foundation/common/Language.h"
#include "platform/ui/Message.h"
#include "platform/win/Geometry.h"
#include "platform/ui/MessageBox.h"
#include "project/ControlBase.h"
#include "project/Project.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"
#include "simulation/HMICommManager.h"
#include "simulation/HMIControlsCommMG.h"

namespace {

constexpr UINT kNoPreviousPageText = 713;
// WriteControlValue presets its range with this and drops a write whose first address is at or
// above it.
constexpr DWORD kNoItem = 0xFFFF;

// These must equal what GetType returns, because the static_casts below rely on them; a wrong
// number would cast a control to an unrelated class.
enum : int { kBitButton = 8, kWordButton = 9, kPageButton = 10, kNumberInput = 14, kHistoryCurve = 23 };
enum : int { kAlarmList = 22, kDropDown = 31, kSlider = 35 };
// Switches over these codes treat a value without its own case as signed 16-bit.
enum : int { kSigned16 = 1, kUnsigned16 = 2, kSigned32 = 3, kUnsigned32 = 4, kFloat = 5 };

// Real numbers past the integer range convert through a 64-bit integer and keep its low bits,
// so every value the user can type or configure gives one defined result.
std::uint64_t LowBits(double value) {
  // Casting NaN or an infinity to an integer is undefined in C++, so both become 0.
  if (!std::isfinite(value)) return 0;
  // Just below 2^63, about 9.223e18, so the cast at the end is always in range. Past it the
  // largest or smallest 64-bit integer stands in, whose low 16 bits are 65535 or 0.
  constexpr double kLimit = 9.2e18;
  if (value >= kLimit) return static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  if (value <= -kLimit) return static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::min());
  return static_cast<std::uint64_t>(static_cast<std::int64_t>(value));
}

// Copies the bit pattern, not the number: 1.0f becomes 0x3F800000. memcpy does this without
// breaking the aliasing rules a pointer cast would.
DWORD FloatBits(float value) {
  DWORD bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

float BitsFloat(DWORD bits) {
  float value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Integer types keep only the low bits of the whole part: 70000 as a WORD is 4464, and -1 is
// 65535.
template <typename T>
T Convert(double value) {
  if constexpr (std::is_same_v<T, float>) {
    return static_cast<float>(value);
  } else {
    return static_cast<T>(LowBits(value));
  }
}

// Going through the unsigned type stops sign extension: a 16-bit -1 is stored as 0x0000FFFF, not
// 0xFFFFFFFF.
template <typename T>
DWORD Store(T value) {
  if constexpr (std::is_same_v<T, float>) {
    return FloatBits(value);
  } else {
    return static_cast<DWORD>(static_cast<std::make_unsigned_t<T>>(value));
  }
}

// Reverses Store and looks only at the bits T needs. That matters because ReadControlValue joins
// two words even for a 16-bit control, and the upper one must not leak into the result.
template <typename T>
T Load(DWORD bits) {
  if constexpr (std::is_same_v<T, float>) {
    return BitsFloat(bits);
  } else {
    return static_cast<T>(static_cast<std::make_unsigned_t<T>>(bits));
  }
}

// Adding or subtracting in the data type itself: 16-bit types wrap at 16 bits. An unsigned
// subtraction never wraps below 0.
template <typename T>
DWORD WordRule(int operation, DWORD current, double operand, double limit, double reset, bool resetOverLimit) {
  const T s = Convert<T>(operand);
  // Any operation other than 0 (add) and 1 (subtract) simply sets the operand; current value and
  // limits play no part.
  if (operation != 0 && operation != 1) return Store<T>(s);
  const T v = Load<T>(current);
  const T l = Convert<T>(limit);
  // Without the reset option, a value that crosses the limit stops at the limit itself.
  const T r = resetOverLimit ? Convert<T>(reset) : l;
  T result{};
  if (operation == 0) {
    result = static_cast<T>(v + s);
    // The limit is a ceiling when adding: 95 plus 10 with a limit of 100 gives 100, or the reset
    // value if that option is on. The test sees the sum after it was narrowed to T.
    if (result > l) result = r;
    return Store<T>(result);
  }
  if constexpr (std::is_unsigned_v<T>) {
    // Compared before subtracting, since 3 minus 5 as a WORD would be 65534 and pass the lower
    // limit. With a limit of 0, nothing unsigned can fall below it, so reaching 0 already counts
    // as crossing: 3 minus 5 with a reset value of 100 gives 100.
    if (s >= v) {
      result = resetOverLimit && l == 0 ? r : 0;
    } else {
      result = static_cast<T>(v - s);
    }
  } else {
    result = static_cast<T>(v - s);
  }
  // When subtracting, the same limit acts as a floor.
  if (result < l) result = r;
  return Store<T>(result);
}

int VarTypeOf(CControlBase* control) {
  switch (control->GetType()) {
    case kWordButton:
      return static_cast<CControlWButton*>(control)->GetVarType();
    case kPageButton:
      return static_cast<CControlPButton*>(control)->GetVarType();
    case kNumberInput:
      return static_cast<CControlNumber*>(control)->GetVarType();
    case kDropDown:
      return static_cast<CControlTextListBase*>(control)->GetVarType();
    default:
      return kSigned16;
  }
}

// Only these two control types can have a second communication item; WriteControlValue uses the
// answer to pick between item 0 and item 1.
bool IsRWAddressDiff(CControlBase* control) {
  if (control->GetType() == kBitButton) return static_cast<CControlBButton*>(control)->IsRWAddressDiff() != 0;
  if (control->GetType() == kNumberInput) return static_cast<CControlNumber*>(control)->IsRWAddressDiff() != 0;
  return false;
}

// What a page button writes besides changing the page: 0 nothing, 1 a register, 2 a coil. Other
// control types count as 0.
int ConcurrencyOf(CControlBase* control) {
  return control->GetType() == kPageButton ? static_cast<CControlPButton*>(control)->GetConcurrency() : 0;
}

RECT ControlRect(CControlBase* control) {
  const int x = control->GetX(), y = control->GetY();
  return RECT{x, y, x + control->GetWidth(), y + control->GetHeight()};
}

// The right and bottom edges lie outside: a control at x 10 with width 20 takes 10 to 29.
bool Inside(const RECT& rect, POINT point) {
  return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

double PowerOfTen(int places) {
  double scale = 1;
  for (int i = 0; i < places; ++i) scale *= 10;
  return scale;
}

}  // namespace

CHMIExecuteDrawMG& CHMIExecuteDrawMG::GetInstance() {
  static CHMIExecuteDrawMG instance;
  return instance;
}

CHMIExecuteDrawMG::CHMIExecuteDrawMG(CHMICommManager* master) : m_master(master) {}

CHMIExecuteDrawMG::~CHMIExecuteDrawMG() = default;

// The fallback is looked up at each call, so building this object does not touch the shared
// master.
CHMICommManager& CHMIExecuteDrawMG::Master() const {
  return m_master != nullptr ? *m_master : CHMICommManager::GetInstance();
}

void CHMIExecuteDrawMG::SetProject(CProject* project) {
  m_project = project;
  m_screens = project != nullptr ? project->GetScreensList() : nullptr;
  // These point at controls of the project being replaced and must not outlive the change.
  m_pressed = nullptr;
  m_pendingNumber = nullptr;
  m_pendingList = nullptr;
  CScreenBase* shown = nullptr;
  for (int i = 0; m_screens != nullptr && i < m_screens->GetScreenCount(); ++i) {
    CScreenBase* screen = m_screens->GetScreenAt(i);
    if (screen == nullptr) continue;
    if (shown == nullptr) shown = screen;
    // The first startup page wins; without one, the first screen that exists is shown. A null
    // project leaves no screen at all.
    if (screen->IsStartupPage()) {
      shown = screen;
      break;
    }
  }
  {
    // The lock ends before the master is called: std::mutex is not recursive, so a call that came
    // back to GetCurrentScreen with it held would hang.
    std::lock_guard<std::mutex> hold(m_pageLock);
    m_current = shown;
    m_previous = nullptr;
  }
  Master().SetCurrentScreen(shown);
  m_redraw.store(1);
}

CScreenBase* CHMIExecuteDrawMG::GetCurrentScreen() const {
  std::lock_guard<std::mutex> hold(m_pageLock);
  return m_current;
}

CScreenBase* CHMIExecuteDrawMG::GetPreviousScreen() const {
  std::lock_guard<std::mutex> hold(m_pageLock);
  return m_previous;
}

// PressAt also demands an operable type, so true here does not promise that a press will be
// accepted.
bool CHMIExecuteDrawMG::HitTestOperable(POINT point) const {
  CScreenBase* screen = GetCurrentScreen();
  return screen != nullptr && screen->HitTestControl(point) != nullptr;
}

bool CHMIExecuteDrawMG::PressAt(POINT point) {
  // Cleared first, so a touch on empty space also forgets an earlier press.
  m_pressed = nullptr;
  CScreenBase* screen = GetCurrentScreen();
  CControlBase* control = screen != nullptr ? screen->HitTestControl(point) : nullptr;
  if (control != nullptr && control->IsOperableType()) m_pressed = control;
  return m_pressed != nullptr;
}

void CHMIExecuteDrawMG::OnPress(POINT point) {
  CControlBase* control = m_pressed;
  if (control == nullptr || !Inside(ControlRect(control), point) || control->GetType() != kBitButton) return;
  // Set value 3 writes 1 on touch-down; the default case of ReleaseBitButton writes the 0 when the
  // touch ends on the control.
  if (static_cast<CControlBButton*>(control)->GetSetValue() != 3) return;
  m_pressValue = 1;
  WriteControlValue(control, m_pressValue);
}

bool CHMIExecuteDrawMG::OnRelease(POINT point) {
  CControlBase* control = m_pressed;
  if (control == nullptr) return false;
  // Forgotten before acting, so one press leads to at most one action, even when the finger has
  // slid off the control.
  m_pressed = nullptr;
  if (!Inside(ControlRect(control), point)) return false;
  switch (control->GetType()) {
    case kBitButton:
      ReleaseBitButton(control);
      return true;
    case kWordButton:
      m_pressValue = ComputeWordButtonValue(control);
      WriteControlValue(control, m_pressValue);
      return true;
    case kPageButton:
      // The value is computed and written before the page changes, while the button's own screen
      // is still the current one.
      if (ConcurrencyOf(control) != 0) {
        m_pressValue = ComputePageButtonValue(control);
        WriteControlValue(control, m_pressValue);
      }
      NavigatePageButton(control);
      return true;
    case kNumberInput:
      // The posted message carries no data, so control and value must be stored before Post;
      // GetPendingNumberInput hands them out.
      m_pendingNumber = control;
      m_pendingNumberValue = ReadControlValue(control);
      Post(UWM_SIM_NUMBER_INPUT);
      return true;
    case kHistoryCurve:
      // The cursor moves over the plot, where the drawing counts its records from: the left
      // margin with the value scale is not part of it. A curve without a cursor takes no touch.
      if (auto* curve = dynamic_cast<CControlHistoryCurve*>(control)) {
        CRect plot;
        if (curve->GetCursorArea(plot) && Inside(plot, point)) curve->OnSimulationTouch(point, plot);
      }
      return true;
    case kAlarmList:
      // Its scroll bar's arrows move the rows; a redraw shows them at once.
      if (auto* list = dynamic_cast<CControlAlarmList*>(control); list != nullptr && list->OnSimulationTouch(point)) {
        if (CScreenBase* screen = GetCurrentScreen()) screen->SetModified();
        SetRedraw(true);
      }
      return true;
    case kDropDown:
      m_pendingList = control;
      Post(UWM_SIM_LIST_INPUT);
      return true;
    case kSlider:
      ApplySlider(control, point);
      return true;
    default:
      return false;
  }
}

void CHMIExecuteDrawMG::ReleaseBitButton(CControlBase* control) {
  switch (static_cast<CControlBButton*>(control)->GetSetValue()) {
    case 0:
      m_pressValue = 1;
      break;
    case 2:
      // The toggle tests only the low byte of what it reads and writes the opposite: 0 gives 1,
      // anything else gives 0.
      m_pressValue = (ReadControlValue(control) & 0xFF) == 0 ? 1 : 0;
      break;
    default:
      m_pressValue = 0;
      break;
  }
  WriteControlValue(control, m_pressValue);
}

DWORD CHMIExecuteDrawMG::ComputeWordValue(int varType, int operation, DWORD current, double operand, double limit,
                                          double reset, bool resetOverLimit) {
  // Picks the C++ type whose width and sign the arithmetic follows. The double parameters lose
  // nothing on the way, as a double holds every 32-bit integer exactly.
  switch (varType) {
    case kUnsigned16:
      return WordRule<WORD>(operation, current, operand, limit, reset, resetOverLimit);
    case kSigned32:
      return WordRule<std::int32_t>(operation, current, operand, limit, reset, resetOverLimit);
    case kUnsigned32:
      return WordRule<std::uint32_t>(operation, current, operand, limit, reset, resetOverLimit);
    case kFloat:
      return WordRule<float>(operation, current, operand, limit, reset, resetOverLimit);
    default:
      return WordRule<std::int16_t>(operation, current, operand, limit, reset, resetOverLimit);
  }
}

DWORD CHMIExecuteDrawMG::ComputeWordButtonValue(CControlBase* control) {
  auto* button = static_cast<CControlWButton*>(control);
  const int operation = button->GetSetValue();
  // A plain set does not depend on the old value, so the read is skipped.
  const DWORD current = operation == 2 ? 0 : ReadControlValue(control);
  return ComputeWordValue(button->GetVarType(), operation, current, button->GetOperateValue(), button->GetLimit(),
                          button->GetResetValue(), button->IsResetOverLimit() != 0);
}

DWORD CHMIExecuteDrawMG::ComputePageButtonValue(CControlBase* control) {
  auto* button = static_cast<CControlPButton*>(control);
  if (button->GetConcurrency() == 1) {
    const int operation = button->GetSetRegister();
    const DWORD current = operation == 2 ? 0 : ReadControlValue(control);
    // No reset value is used here, so the result stops at the limit: 98 plus 5 with a limit of 100
    // gives 100.
    return ComputeWordValue(button->GetVarType(), operation, current, button->GetOperateValue(), button->GetLimit(),
                            button->GetLimit(), false);
  }
  switch (button->GetSetCoil()) {
    case 0:
      return 1;
    case 2:
      return (ReadControlValue(control) & 0xFF) == 0 ? 1 : 0;
    default:
      return 0;
  }
}

CScreenBase* CHMIExecuteDrawMG::ScreenAt(int index) const {
  // An index outside the list gives null, which ShowScreen takes as no change of page.
  if (m_screens == nullptr || index < 0 || index >= m_screens->GetScreenCount()) return nullptr;
  return m_screens->GetScreenAt(index);
}

void CHMIExecuteDrawMG::ShowScreen(CScreenBase* screen) {
  {
    std::lock_guard<std::mutex> hold(m_pageLock);
    // Asking for the page already shown must leave m_previous alone: after going from page 1 to 2
    // and then to 2 again, going back still leads to 1.
    if (screen == nullptr || screen == m_current) return;
    m_previous = m_current;
    m_current = screen;
  }
  ActivateScreen(screen);
}

void CHMIExecuteDrawMG::NavigatePageButton(CControlBase* control) {
  auto* button = static_cast<CControlPButton*>(control);
  // Jump type 1 goes back by swapping the two pages, so a second press returns: from B with A
  // before it, the first shows A and the next shows B.
  if (button->GetJumpType() == 1) {
    CScreenBase* shown = nullptr;
    bool returned = false;
    {
      std::lock_guard<std::mutex> hold(m_pageLock);
      if (m_previous != nullptr) {
        // Has to be compared before the swap and under the same lock, so that no other page change
        // slips between the test and the swap. If both are the same screen, it is not activated
        // again.
        returned = m_previous != m_current;
        std::swap(m_previous, m_current);
        shown = m_current;
      }
    }
    if (shown == nullptr) {
      AfxMessageBox(CLanguage::GetInstance().LoadText(kNoPreviousPageText));
    } else if (returned) {
      ActivateScreen(shown);
    }
  } else {
    ShowScreen(ScreenAt(button->GetJumpPage()));
  }
  // Requested even when the page stayed the same.
  m_redraw.store(1);
}

void CHMIExecuteDrawMG::GotoScreenIndex(int index) {
  ShowScreen(ScreenAt(index));
  m_redraw.store(1);
}

void CHMIExecuteDrawMG::ActivateScreen(CScreenBase* screen) {
  if (screen == nullptr) return;
  // The reset comes before the master learns of the screen, so it cannot wipe data delivered after
  // the switch.
  for (auto* node = screen->GetZOrder().GetHead(); node; node = node->pNext)
    if (node->pItem != nullptr) node->pItem->ResetRuntimeData();
  Master().SetCurrentScreen(screen);
}

int CHMIExecuteDrawMG::ComputeSliderValue(int mode, int minimum, int maximum, const RECT& rect, POINT point) {
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  // A slider without extent has no position to read: it stays at its minimum.
  if (width <= 0 || height <= 0) return minimum;
  // Mode 1 measures upwards from the bottom edge, other modes from the left. For a range of 0 to
  // 200 and a width of 100, a touch 25 pixels in gives 0.25 and so the value 50.
  double fraction = mode == 1 ? static_cast<double>(rect.bottom - point.y) / height
                              : static_cast<double>(point.x - rect.left) / width;
  fraction = std::clamp(fraction, 0.0, 1.0);
  // Subtracting as doubles avoids integer overflow when the bounds are far apart.
  const double range = static_cast<double>(maximum) - minimum;
  const double value = minimum + std::floor(range * fraction + 0.5);
  // The maximum may be configured below the minimum, and std::clamp needs its bounds in order.
  // From 100 down to 0, a quarter of the way gives 100 - 25 = 75.
  const double low = std::min(minimum, maximum), high = std::max(minimum, maximum);
  return static_cast<int>(std::clamp(value, low, high));
}

void CHMIExecuteDrawMG::ApplySlider(CControlBase* control, POINT point) {
  auto* slider = static_cast<CControlSliderBarPic*>(control);
  const int value = ComputeSliderValue(slider->GetMode(), slider->GetMin(), slider->GetMax(), ControlRect(control), point);
  // Only 16 bits are written, so a slider value of -1 goes out as 65535.
  m_pressValue = static_cast<WORD>(value);
  WriteControlValue(control, m_pressValue);
}

CControlBase* CHMIExecuteDrawMG::GetPendingNumberInput(DWORD* value) const {
  if (value != nullptr) *value = m_pendingNumberValue;
  return m_pendingNumber;
}

void CHMIExecuteDrawMG::FormatNumberInput(CControlBase* control, CString& text) {
  if (control == nullptr || control->GetType() != kNumberInput) return;
  auto* number = static_cast<CControlNumber*>(control);
  const int decimals = std::max(0, number->GetFloatCount());
  // Reads the value afresh instead of using the one stored at release. The switch then gives the
  // raw bits their sign and width.
  const DWORD bits = ReadControlValue(control);
  double value = 0;
  switch (number->GetVarType()) {
    case kUnsigned16:
      value = static_cast<WORD>(bits);
      break;
    case kSigned32:
      value = static_cast<std::int32_t>(bits);
      break;
    case kUnsigned32:
      value = bits;
      break;
    case kFloat:
      value = BitsFloat(bits);
      break;
    default:
      value = static_cast<std::int16_t>(bits);
      break;
  }
  // Integers are stored scaled by their decimal places, so 1234 with two places shows as 12.34. A
  // float already holds the real value.
  if (number->GetVarType() != kFloat) value /= PowerOfTen(decimals);
  CString format;
  // Builds the format first: with two decimals the text becomes %.2f, which then formats the
  // value.
  format.Format("%%.%df", decimals);
  text.Format(format.GetString(), value);
}

void CHMIExecuteDrawMG::NumberInputRange(int varType, int decimals, double& lowest, double& highest) {
  constexpr double kEntryLimit = 9999999999.9;
  lowest = -kEntryLimit;
  highest = kEntryLimit;
  // A float is bounded by the entry limit alone.
  if (varType == kFloat) return;
  // The stored whole number is the value times ten to the places; its type bounds it.
  double low = -32768, high = 32767;
  if (varType == kUnsigned16) {
    low = 0;
    high = 65535;
  } else if (varType == kSigned32) {
    low = -2147483648.0;
    high = 2147483647.0;
  } else if (varType == kUnsigned32) {
    low = 0;
    high = 4294967295.0;
  }
  // The bounds shrink by the same factor the stored number grows: an unsigned 16-bit value with
  // one place may run from 0 to 6553.5.
  const double scale = PowerOfTen(std::max(0, decimals));
  lowest = std::max(lowest, low / scale);
  highest = std::min(highest, high / scale);
}

bool CHMIExecuteDrawMG::GetNumberInputRange(CControlBase* control, double& lowest, double& highest) {
  if (control == nullptr || control->GetType() != kNumberInput) return false;
  auto* number = static_cast<CControlNumber*>(control);
  NumberInputRange(number->GetVarType(), number->GetFloatCount(), lowest, highest);
  return true;
}

DWORD CHMIExecuteDrawMG::ParseNumberInput(int varType, int decimals, LPCSTR text) {
  // strtod yields 0 for text that does not start with a number, and null is treated the same way.
  double value = text != nullptr ? std::strtod(text, nullptr) : 0;
  if (varType == kFloat) return FloatBits(static_cast<float>(value));
  if (decimals >= 1) {
    value *= PowerOfTen(decimals);
    // 4.35 with two places is 434.99999…: a product this close to a whole number is that
    // number, digits past the places are still cut off.
    const double nearest = std::round(value);
    value = std::fabs(value - nearest) < 1e-6 ? nearest : std::trunc(value);
  }
  // Without decimal places the fraction is cut off here: 7.9 gives 7. A 16-bit type then keeps the
  // low word, so -5 is returned as 65531.
  const std::uint64_t bits = LowBits(value);
  if (varType == kSigned32 || varType == kUnsigned32) return static_cast<DWORD>(bits);
  return static_cast<WORD>(bits);
}

void CHMIExecuteDrawMG::ApplyNumberInput(CControlBase* control, LPCSTR text) {
  if (control == nullptr || control->GetType() != kNumberInput) return;
  auto* number = static_cast<CControlNumber*>(control);
  WriteControlValue(control, ParseNumberInput(number->GetVarType(), number->GetFloatCount(), text));
}

void CHMIExecuteDrawMG::ApplyDropDownSelection(CControlBase* control, int index) {
  if (control == nullptr) return;
  const int varType = VarTypeOf(control);
  DWORD value = static_cast<WORD>(index);
  // The 16-bit default would cut a larger index, so 32-bit types take it whole, and a float type
  // needs the bit pattern of the number: index 2 is written as the bits of 2.0f.
  if (varType == kSigned32 || varType == kUnsigned32) value = static_cast<DWORD>(index);
  if (varType == kFloat) value = FloatBits(static_cast<float>(index));
  WriteControlValue(control, value);
}

DWORD CHMIExecuteDrawMG::ReadControlValue(CControlBase* control) {
  CHMIControlsCommNode* node = control != nullptr ? control->GetCommNode() : nullptr;
  if (node == nullptr) return 0;
  std::vector<WORD> words;
  // A word the node did not supply reads as 0, so a short or empty answer needs no check below.
  auto word = [&](std::size_t i) -> DWORD { return i < words.size() ? words[i] : 0; };
  switch (control->GetType()) {
    case kBitButton:
      // With separate addresses this reads item 1, the same one WriteControlValue writes, so a
      // toggle inverts the bit it is about to change.
      node->GetValues(IsRWAddressDiff(control) ? 1 : 0, words);
      return word(0);
    case kWordButton:
    case kNumberInput:
      node->GetValues(0, words);
      // The low word comes first: words 1 and 2 make 0x00020001, which is 131073.
      return word(0) | word(1) << 16;
    case kPageButton:
      if (ConcurrencyOf(control) == 0) return 0;
      node->GetValues(0, words);
      return ConcurrencyOf(control) == 1 ? word(0) | word(1) << 16 : word(0) & 0xFF;
    default:
      // Drop-downs and sliders end up here; their writes do not depend on the old value.
      return 0;
  }
}

void CHMIExecuteDrawMG::WriteControlValue(CControlBase* control, DWORD value) {
  CHMIControlsCommNode* node = control != nullptr ? control->GetCommNode() : nullptr;
  if (node == nullptr) return;
  const int type = control->GetType();
  bool coils = false;
  if (type == kBitButton) {
    coils = true;
  } else if (type == kPageButton) {
    const int concurrency = ConcurrencyOf(control);
    // A page button that only changes the page has nothing to write.
    if (concurrency == 0) return;
    coils = concurrency == 2;
  } else if (type != kWordButton && type != kNumberInput && type != kDropDown && type != kSlider) {
    return;
  }
  // A number input with its own write address writes there, as a bit button does; writing
  // its read address would change the wrong value in the PLC.
  const int item = IsRWAddressDiff(control) && node->GetItemCount() > 1 ? 1 : 0;
  BYTE station = 0, internal = 0;
  // Preset to the no-item mark, so a range that GetItem leaves unfilled is rejected below.
  DWORD first = kNoItem, last = kNoItem;
  node->GetItem(item, station, internal, first, last);
  if (first >= kNoItem || last < first) return;
  // The range includes both ends: 100 to 101 is two registers. The check above keeps the count at
  // 1 or more.
  const int count = static_cast<int>(last - first + 1);
  CHMICommManager& master = Master();
  // Internal addresses are written to the master's local memory directly; the others are queued as
  // write requests.
  if (internal != 0) {
    if (coils) {
      master.WriteLocalCoils(station, static_cast<int>(first), count, static_cast<BYTE>(value));
    } else {
      master.WriteLocalRegister(station, static_cast<int>(first), count, value);
    }
  } else if (coils) {
    master.QueueCoilWrite(station, static_cast<int>(first), count, value);
  } else {
    master.QueueRegisterWrite(station, static_cast<int>(first), count, value);
  }
}

void CHMIExecuteDrawMG::Post(UINT message) {
  // Loaded once, so the test and the post use the same handle even if another thread changes it in
  // between. Posting does not wait for the window to handle the message.
  const HWND window = m_mainWindow.load();
  if (window != nullptr) PostMessageA(window, message, 0, 0);
}

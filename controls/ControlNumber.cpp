/*
 * Builds, completes, checks and draws a control whose settings live in attribute objects kept in
 * four groups (custom, data, hide, display). CreateAttributeGroups fills the groups,
 * BindAttributes finds each attribute again by its name id and stores a pointer to it, and nearly
 * every other method reads or writes through those pointers, so binding has to come first.
 * BindMissing completes records that lack newer attributes, and FixAfterLoad repairs what binding
 * by name could not. The editable flag, rather than the control type, decides the record size, the
 * visibility of the entry limits and whether dynamic limits are validated. Drawing shows the
 * stored sample text in the editor and switches to the live words while the simulation runs.
 */
#include "controls/ControlNumber.h"

#include <vector>

#include "controls/ControlParts.h"
#include "controls/DigitFont.h"
#include "controls/InsideFont.h"
#include "controls/NumberDrawing.h"
#include "datafeatures/GlobalAttributes.h"
#include "devices/compiler/CompileError.h"
#include "devices/plc/PLCAddressConvert.h"
#include "foundation/common/Language.h"
#include "project/AttrList.h"
#include "project/AttributeBase.h"
#include "project/ScreenBase.h"
#include "project/events/EventDynamicValEnChanged.h"
#include "project/events/EventNumberCountChanged.h"
#include "project/events/EventPanelUseLimitedColor.h"
#include "project/events/EventRegisterDiffAddrChanged.h"
#include "properties/CurrentRegisterDspF.h"
#include "properties/ProgressBarLMStatusDspF.h"

using namespace control_parts;

namespace {

// An id names its attribute when CreateAttributeGroups or BindMissing appends it, and is the key
// by which BindAttributes finds it again. Changing one would leave attributes stored under the
// former id unbound.
constexpr UINT kNumberDisplayName = 7511;
constexpr UINT kNumberVarTypeName = 7425;
constexpr UINT kDisplayModeName = 7426;
constexpr UINT kIntegerCountName = 7423;
constexpr UINT kFloatCountName = 7424;
constexpr UINT kMaxName = 7422;
constexpr UINT kMinName = 7421;
constexpr UINT kPasswordName = 7427;
constexpr UINT kInvalidZeroName = 7428;
constexpr UINT kFormatName = 7420;
constexpr UINT kMaxCountName = 7429;
constexpr UINT kEditableName = 7430;
constexpr UINT kNumberBackImageDataName = 7432;
constexpr UINT kRWAddressDiffName = 7435;
constexpr UINT kWriteRegisterName = 7436;
constexpr UINT kWriteRegisterAddressName = 7437;
constexpr UINT kOutOfRangeHiddenName = 7438;
constexpr UINT kUpperLimitName = 7984;
constexpr UINT kDownLimitName = 7986;
constexpr UINT kDynamicMaxMinName = 7415;
constexpr UINT kDynamicValueRegisterName = 7416;
constexpr UINT kDynamicMaxAddressName = 7417;
constexpr UINT kDynamicMinAddressName = 7418;
constexpr UINT kUpLimitColorName = 7985;
constexpr UINT kDnLimitColorName = 7987;
constexpr UINT kNumberBackImageName = 7431;
constexpr UINT kInsideFontName = 7433;
constexpr UINT kDisplayAlignName = 7434;
constexpr UINT kUseLimitedBackcolorName = 7983;

// These starting values serve new controls; the upper limit is also given to loaded records that
// have none, so both cases begin at 100.
constexpr int kDefaultVarType = 1;
constexpr int kDefaultCount = 5;
constexpr double kDefaultUpperLimit = 100;
constexpr WORD kPasswordNameSince = 217;
// LimitBackColor compares these with the selected item, with the preview attribute and with the
// result of number_text::NumberLimitState, so the numbers must agree with all three. Another
// value, such as 0, means the ordinary background.
constexpr int kUpperLimitState = 1;
constexpr int kDownLimitState = 2;

// Appends an attribute that exists and holds a value but is not shown. It still has to be in the
// group, because BindAttributes looks it up there like the others.
CAttributeBase* MakeHidden(CAttrList* group, CControlBase* owner, int type, UINT name) {
  CAttributeBase* attribute = Append(group, owner, type, name);
  ShowOf(attribute, 0);
  return attribute;
}

}  // namespace

// With `make` zero the control stays without attributes and its pointers stay null until groups
// are supplied and BindAttributes runs. Otherwise the order matters: BindMissing reads the type,
// binding needs the groups, and ResetDefaults writes through the bound pointers. The result is a
// type 13; SetupAsInput turns it into a type 14 afterwards.
CControlNumber::CControlNumber(CScreenBase* owner, int make) : CControlBase(owner, make) {
  if (!make) return;
  SetType(kDisplayType);
  CreateAttributeGroups();
  BindAttributes();
  CControlNumber::ResetDefaults();
}

// The editable flag picks the size: 56 bytes when it is set, 36 when it is not. The control type
// is not consulted, so the flag and the type have to be kept in step, as SetupAsInput does.
int CControlNumber::Compile(BYTE* out, UINT capacity) {
  return ZeroRecord(out, capacity, IsEditable() ? kInputRecordSize : kDisplayRecordSize);
}

// The order of the calls is the order of the attributes within each group. The password switch
// directly follows the minimum, the same position by which FindOldPasswordSwitch recognises it in
// older files. Attributes that only matter once some switch is on start hidden.
void CControlNumber::CreateAttributeGroups() {
  CAttrList* data = GetDataAttributes();
  CAttrList* hide = GetHideAttributes();
  CAttrList* display = GetDisplayAttributes();
  Append(GetCustomAttributes(), this, CAttributeBase::kTypeEnum, kNumberDisplayName);
  SetIntOf(Append(data, this, CAttributeBase::kTypeEnum, kNumberVarTypeName), kDefaultVarType);
  MakeHidden(data, this, CAttributeBase::kTypeEnum, kDisplayModeName);
  SetIntOf(Append(data, this, CAttributeBase::kTypeEnum, kIntegerCountName), kDefaultCount);
  Append(data, this, CAttributeBase::kTypeEnum, kFloatCountName);
  Append(data, this, CAttributeBase::kTypeDouble, kMaxName);
  Append(data, this, CAttributeBase::kTypeDouble, kMinName);
  Append(data, this, CAttributeBase::kTypeBool, kPasswordName);
  MakeHidden(data, this, CAttributeBase::kTypeBool, kInvalidZeroName);
  Append(hide, this, CAttributeBase::kTypeString, kFormatName);
  SetIntOf(Append(hide, this, CAttributeBase::kTypeInt, kMaxCountName), kDefaultCount);
  Append(hide, this, CAttributeBase::kTypeBool, kEditableName);
  Append(hide, this, CAttributeBase::kTypeBytesArray, kNumberBackImageDataName);
  MakeHidden(data, this, CAttributeBase::kTypeBool, kRWAddressDiffName);
  MakeHidden(data, this, CAttributeBase::kTypeEnum, kWriteRegisterName);
  MakeHidden(data, this, CAttributeBase::kTypeInt, kWriteRegisterAddressName);
  MakeHidden(data, this, CAttributeBase::kTypeBool, kOutOfRangeHiddenName);
  SetDoubleOf(Append(data, this, CAttributeBase::kTypeDouble, kUpperLimitName), kDefaultUpperLimit);
  Append(data, this, CAttributeBase::kTypeDouble, kDownLimitName);
  Append(data, this, CAttributeBase::kTypeBool, kDynamicMaxMinName);
  MakeHidden(data, this, CAttributeBase::kTypeEnum, kDynamicValueRegisterName);
  MakeHidden(data, this, CAttributeBase::kTypeInt, kDynamicMaxAddressName);
  MakeHidden(data, this, CAttributeBase::kTypeInt, kDynamicMinAddressName);
  // Colours are stored in integer attributes, hence the cast here and the cast back to COLORREF in
  // LimitBackColor.
  SetIntOf(Append(display, this, CAttributeBase::kTypeInt, kUpLimitColorName), static_cast<int>(kUpLimitColor));
  SetIntOf(Append(display, this, CAttributeBase::kTypeInt, kDnLimitColorName), static_cast<int>(kDnLimitColor));
  Append(display, this, CAttributeBase::kTypeString, kNumberBackImageName);
  Append(display, this, CAttributeBase::kTypeEnum, kInsideFontName);
  Append(display, this, CAttributeBase::kTypeEnum, kDisplayAlignName);
  Append(display, this, CAttributeBase::kTypeBool, kUseLimitedBackcolorName);
}

// Runs for new and loaded controls alike. The sequence is: find the pointers, create what is
// missing, attach fillers and handlers, set visibility, run the handlers once, then do the shared
// and base class binding. Each step uses the results of the ones before it.
void CControlNumber::BindAttributes() {
  CAttrList* hide = GetHideAttributes();
  m_pBackImageData = FindNamed(hide, {kNumberBackImageDataName});
  m_pEditable = FindNamed(hide, {kEditableName});
  m_pMaxCount = FindNamed(hide, {kMaxCountName});
  m_pFormat = FindNamed(hide, {kFormatName});
  m_pDisplay = FindNamed(GetCustomAttributes(), {kNumberDisplayName});

  CAttrList* data = GetDataAttributes();
  m_pVarType = FindNamed(data, {kNumberVarTypeName});
  m_pDisplayMode = FindNamed(data, {kDisplayModeName});
  m_pIntegerCount = FindNamed(data, {kIntegerCountName});
  m_pFloatCount = FindNamed(data, {kFloatCountName});
  m_pMax = FindNamed(data, {kMaxName});
  m_pMin = FindNamed(data, {kMinName});
  m_pPassword = FindNamed(data, {kPasswordName});
  m_pInvalidZero = FindNamed(data, {kInvalidZeroName});
  m_pRWAddressDiff = FindNamed(data, {kRWAddressDiffName});
  m_pWriteRegister = FindNamed(data, {kWriteRegisterName});
  m_pWriteRegisterAddress = FindNamed(data, {kWriteRegisterAddressName});
  m_pOutOfRangeHidden = FindNamed(data, {kOutOfRangeHiddenName});
  m_pUpperLimit = FindNamed(data, {kUpperLimitName});
  m_pDownLimit = FindNamed(data, {kDownLimitName});
  m_pDynamicMaxMin = FindNamed(data, {kDynamicMaxMinName});
  m_pDynamicValueRegister = FindNamed(data, {kDynamicValueRegisterName});
  m_pDynamicMaxAddress = FindNamed(data, {kDynamicMaxAddressName});
  m_pDynamicMinAddress = FindNamed(data, {kDynamicMinAddressName});

  CAttrList* display = GetDisplayAttributes();
  m_pBackImage = FindNamed(display, {kNumberBackImageName});
  m_pInsideFont = FindNamed(display, {kInsideFontName});
  m_pDisplayAlign = FindNamed(display, {kDisplayAlignName});
  m_pUpLimitColor = FindNamed(display, {kUpLimitColorName});
  m_pDnLimitColor = FindNamed(display, {kDnLimitColorName});
  m_pUseLimitedBackcolor = FindNamed(display, {kUseLimitedBackcolorName});

  // Has to follow all the lookups, since a null pointer is what marks an attribute as missing, and
  // since it reads the editable flag and inserts before the back image. It has to precede the
  // wiring below, so that attributes created here get their fillers and handlers too.
  BindMissing();

  if (m_pDisplay) m_pDisplay->SetFiller(CProgressBarLMStatusDspF::GetInstance());
  // In older files the password switch can still be unbound at this point; FindOldPasswordSwitch
  // then attaches this same handler later.
  if (m_pPassword) m_pPassword->SetPostChangeHandler(CEventNumberCountChanged::GetInstance());
  if (m_pRWAddressDiff) m_pRWAddressDiff->SetPostChangeHandler(CEventRegisterDiffAddrChanged::GetInstance());
  for (CAttributeBase* registerType : {m_pWriteRegister, m_pDynamicValueRegister})
    if (registerType) registerType->SetFiller(CCurrentRegisterDspF::GetInstance());
  if (m_pDynamicMaxMin) m_pDynamicMaxMin->SetPostChangeHandler(CEventDynamicValEnChanged::GetInstance());
  if (m_pUseLimitedBackcolor) m_pUseLimitedBackcolor->SetPostChangeHandler(CEventPanelUseLimitedColor::GetInstance());

  // Entry limits make sense only where a value can be entered. While a new control is being
  // constructed the flag is not yet set, so SetupAsInput shows these attributes itself afterwards.
  const int editable = IsEditable() ? 1 : 0;
  for (CAttributeBase* limit : {m_pMin, m_pMax, m_pDynamicMaxMin}) ShowOf(limit, editable);
  // Hidden again on every binding, whatever visibility the attributes came with.
  ShowOf(m_pInvalidZero, 0);
  ShowOf(m_pDisplayMode, 0);

  // Binding is not an edit, so the handlers are run by hand to bring the control into line with
  // the stored switch values. This must come after the handlers are attached, and after the loop
  // above, which would otherwise overwrite any visibility they set for the dynamic limit switch.
  RunPostChangeHandler(m_pRWAddressDiff);
  RunPostChangeHandler(m_pUseLimitedBackcolor);
  RunPostChangeHandler(m_pDynamicMaxMin);

  number_drawing::BindShared(this, {m_pVarType, m_pDisplayMode, m_pIntegerCount, m_pFloatCount, m_pFormat,
                                    m_pBackImage, m_pInsideFont, m_pDisplayAlign});
  CControlBase::BindAttributes();
}

// Records of older versions lack the attributes added since; they are made as a new
// control has them.
void CControlNumber::BindMissing() {
  CAttrList* data = GetDataAttributes();
  CAttrList* display = GetDisplayAttributes();
  // Used as a visibility value in two opposite ways below. For type 13 it is 1, so the separate
  // write address switch is hidden and the out-of-range switch is shown; for type 14 it is 0 and
  // the two are reversed.
  const int display13 = GetType() == kDisplayType ? 1 : 0;
  if (!m_pRWAddressDiff) {
    m_pRWAddressDiff = Append(data, this, CAttributeBase::kTypeBool, kRWAddressDiffName);
    ShowOf(m_pRWAddressDiff, display13 ? 0 : 1);
  }
  if (!m_pWriteRegister) m_pWriteRegister = MakeHidden(data, this, CAttributeBase::kTypeEnum, kWriteRegisterName);
  if (!m_pWriteRegisterAddress)
    m_pWriteRegisterAddress = MakeHidden(data, this, CAttributeBase::kTypeInt, kWriteRegisterAddressName);
  if (!m_pOutOfRangeHidden) {
    m_pOutOfRangeHidden = Append(data, this, CAttributeBase::kTypeBool, kOutOfRangeHiddenName);
    ShowOf(m_pOutOfRangeHidden, display13);
  }
  // Visibility follows the editable flag here, not the type, as it does in BindAttributes.
  if (!m_pDynamicMaxMin) {
    m_pDynamicMaxMin = Append(data, this, CAttributeBase::kTypeBool, kDynamicMaxMinName);
    ShowOf(m_pDynamicMaxMin, IsEditable() ? 1 : 0);
  }
  if (!m_pDynamicValueRegister)
    m_pDynamicValueRegister = MakeHidden(data, this, CAttributeBase::kTypeEnum, kDynamicValueRegisterName);
  if (!m_pDynamicMaxAddress)
    m_pDynamicMaxAddress = MakeHidden(data, this, CAttributeBase::kTypeInt, kDynamicMaxAddressName);
  if (!m_pDynamicMinAddress)
    m_pDynamicMinAddress = MakeHidden(data, this, CAttributeBase::kTypeInt, kDynamicMinAddressName);
  if (!m_pDisplayAlign) m_pDisplayAlign = Append(display, this, CAttributeBase::kTypeEnum, kDisplayAlignName);
  if (!m_pUseLimitedBackcolor)
    m_pUseLimitedBackcolor = Append(display, this, CAttributeBase::kTypeBool, kUseLimitedBackcolorName);
  // The default is set only when the attribute has just been created, so a limit stored in the
  // record is never replaced.
  if (!m_pUpperLimit) {
    m_pUpperLimit = Append(data, this, CAttributeBase::kTypeDouble, kUpperLimitName);
    SetDoubleOf(m_pUpperLimit, kDefaultUpperLimit);
  }
  // Inserted rather than appended, to reproduce the order of CreateAttributeGroups. The upper
  // colour goes before the back image, then the lower colour also goes before the back image,
  // which gives upper, lower, back image. Swapping the two blocks would swap the colours.
  if (!m_pUpLimitColor) {
    m_pUpLimitColor = InsertBefore(display, this, CAttributeBase::kTypeInt, kUpLimitColorName, m_pBackImage);
    SetIntOf(m_pUpLimitColor, static_cast<int>(kUpLimitColor));
  }
  if (!m_pDownLimit) m_pDownLimit = Append(data, this, CAttributeBase::kTypeDouble, kDownLimitName);
  if (!m_pDnLimitColor) {
    m_pDnLimitColor = InsertBefore(display, this, CAttributeBase::kTypeInt, kDnLimitColorName, m_pBackImage);
    SetIntOf(m_pDnLimitColor, static_cast<int>(kDnLimitColor));
  }
  if (!m_pDisplay) m_pDisplay = Append(GetCustomAttributes(), this, CAttributeBase::kTypeEnum, kNumberDisplayName);
}

void CControlNumber::ResetDefaults() {
  // The base defaults come first so that the colours and flags set below have the last word.
  CControlBase::ResetDefaults();
  ResetStationDefaults(this);
  SetLineColor(number_drawing::kLineColor);
  SetBackColor(kBackColor);
  // Leaves the control in its display-only state: not editable, with the entry limits hidden.
  // Calling this on an input control therefore undoes part of SetupAsInput, which has to be run
  // again to restore it.
  SetBoolOf(m_pEditable, 0);
  ShowOf(m_pMin, 0);
  ShowOf(m_pMax, 0);
  // The editor draws the sample text: a new control shows its digits before any edit.
  CEventNumberCountChanged::RebuildSampleText(this);
}

// Expects a control already constructed with its attributes, because it only changes type, flag,
// colour and visibility. Type and editable flag are changed together: the first steers
// BindMissing, the second the record size and validation.
void CControlNumber::SetupAsInput() {
  SetType(kInputType);
  SetBoolOf(m_pEditable, 1);
  SetBackColor(kInputBackColor);
  for (CAttributeBase* shown : {m_pMin, m_pMax, m_pRWAddressDiff, m_pDynamicMaxMin}) ShowOf(shown, 1);
}

// Runs after BindAttributes, since it relies on the pointers found there. The old password switch
// is bound before the sample is rebuilt, so that a rebuild asking IsPassword gets the stored
// setting.
void CControlNumber::FixAfterLoad() {
  FindOldPasswordSwitch();
  // A file written without the sample text (as the developers' tool made its sample) would
  // show empty fields until an edit worked it out.
  const LPCSTR format = TextOf(m_pFormat);
  // Both a null and an empty text count as missing. An existing sample is kept as it was stored,
  // and a control without the format attribute is left alone.
  if (m_pFormat && (!format || !*format)) CEventNumberCountChanged::RebuildSampleText(this);
}

// Files before 2.17 kept the password switch under another name: it is the one after "Min".
void CControlNumber::FindOldPasswordSwitch() {
  if (CGlobalAttributes::GetInstance().IsProjectVersionAbove(kPasswordNameSince)) return;
  // Already found under its present name, so there is nothing to search for.
  if (m_pPassword) return;
  CAttrList* data = GetDataAttributes();
  // Each step tolerates a missing link: no data group, no minimum, or a minimum that is the last
  // node all end with `next` null.
  CAttrList::Node* min = data && m_pMin ? data->FindNode(m_pMin) : nullptr;
  CAttributeBase* next = min && min->pNext ? min->pNext->pItem : nullptr;
  // Position alone is weak evidence, so the neighbour is accepted only if it is a bool. Otherwise
  // some unrelated attribute would be renamed and used as the switch.
  if (!next || next->GetType() != CAttributeBase::kTypeBool) return;
  m_pPassword = next;
  // With the present name the switch will be found by the ordinary lookup at the next binding. The
  // handler is attached here because BindAttributes had no pointer to attach it to.
  Rename(m_pPassword, kPasswordName);
  m_pPassword->SetPostChangeHandler(CEventNumberCountChanged::GetInstance());
}

int CControlNumber::SetBounds(int x1, int y1, int x2, int y2) { return SetCommonBounds(this, x1, y1, x2, y2); }

// The items are the backgrounds the control can have. With limit colours there are three, matching
// the states in LimitBackColor: 0 ordinary, 1 upper, 2 lower. This test comes first, so a
// transparent control with limit colours still has three; without them it has none, and an opaque
// one has one.
int CControlNumber::GetItemCount() {
  if (IsUseLimitedBackcolor()) return 3;
  return IsTransparent() ? 0 : 1;
}

// Deals only with the separate write address, and does nothing when that switch is off. Register
// type and address are converted as a pair into local copies, so a failed conversion leaves both
// attributes unchanged.
void CControlNumber::ConvertAddresses(int sourceProtocolId, int targetProtocolId) {
  if (!IsRWAddressDiff() || !m_pWriteRegister || !m_pWriteRegisterAddress) return;
  int type = GetWriteRegister(), address = GetWriteRegisterAddress();
  if (!CPLCAddressConvert::GetInstance().Convert(TRUE, sourceProtocolId, type, address, targetProtocolId, &type,
                                                  &address))
    return;
  // Attributes are written only when the value differs, so an address that converts to itself
  // causes no change.
  if (type != GetWriteRegister()) m_pWriteRegister->SetInt(type);
  if (address != GetWriteRegisterAddress()) m_pWriteRegisterAddress->SetInt(address);
}

// Adds the write address to the base class check. A valid write address does not hide a base
// failure, since `valid` is passed on, while a bad one gives 0 even if the base check succeeded.
// `errors` may be null when only the result is wanted.
int CControlNumber::CheckAddresses(CCompileError* errors) {
  const int valid = CControlBase::CheckAddresses(errors);
  if (!IsRWAddressDiff()) return valid;
  CScreenBase* screen = GetOwnerScreen();
  int panel = 0;
  // `panel` is filled in by the check and selects which of the two error codes is reported.
  // Without a screen the check is skipped, `panel` stays 0 and the general register error is used.
  if (screen && screen->CheckPortAddress(GetCOMPort(), GetWriteRegister(), GetWriteRegisterAddress(), &panel))
    return valid;
  if (errors)
    errors->Add(screen, this, panel ? CCompileError::kInsideRegisterAddress : CCompileError::kRegisterAddress);
  return 0;
}

// Dynamic limits are checked only when the control is editable and their switch is both shown and
// on; a switch left on but hidden has no effect. After that there is no early exit, so one call
// can report several errors.
int CControlNumber::Validate(CCompileError* errors) {
  int valid = CControlBase::Validate(errors);
  if (!IsEditable() || !IsDynamicMaxMinShown() || !IsDynamicMaxMin()) return valid;
  CScreenBase* screen = GetOwnerScreen();
  const int type = GetDynamicValueRegister(), maxAddress = GetDynamicMaxAddress(), minAddress = GetDynamicMinAddress();
  // Clears the result even when there is no error list. `value` tells apart cases that share a
  // code: 0 for an address the port rejects, 1 for a limit at the control's own register, 2 for
  // both limits at one address.
  auto fail = [&](int code, int value) {
    if (errors) errors->AddItem(code, value, screen, this);
    valid = 0;
  };
  int panel = 0;
  if (!screen || !screen->CheckPortAddress(GetCOMPort(), type, maxAddress, &panel))
    fail(CCompileError::kMaximumAddress, 0);
  if (!screen || !screen->CheckPortAddress(GetCOMPort(), type, minAddress, &panel))
    fail(CCompileError::kMinimumAddress, 0);
  // Equal addresses clash only within the same register type. If the control reads address 100 and
  // the maximum is also at 100 of that type, the maximum error is added with value 1; with a
  // different type it passes.
  if (type == GetRegisterType()) {
    if (maxAddress == GetRegisterAddr()) fail(CCompileError::kMaximumAddress, 1);
    if (minAddress == GetRegisterAddr()) fail(CCompileError::kMinimumAddress, 1);
  }
  // Needs no type comparison, because both limits share the one dynamic register type.
  if (maxAddress == minAddress) fail(CCompileError::kMinimumAddress, 2);
  return valid;
}

void CControlNumber::RescaleFont(int newWidth, int oldWidth, int newHeight, int oldHeight) {
  inside_font::RescaleNumberFont(this, m_pInsideFont, newWidth, oldWidth, newHeight, oldHeight);
}

// The values are placed by position, so their order must match the fields of tagNumberFormat. Live
// text and limit state both use this, which makes them interpret the words in the same way.
tagNumberFormat CControlNumber::FormatOf() { return {GetVarType(), GetIntegerCount(), GetFloatCount()}; }

// Fetches the words anew on each call, independently of GetLiveLimitState, so nothing is cached
// between redraws.
CString CControlNumber::GetLiveText() {
  std::vector<WORD> words;
  GetRuntimeData(0, words);
  return number_text::NumberLiveText(words, FormatOf(), IsPassword());
}

int CControlNumber::GetLiveLimitState() {
  std::vector<WORD> words;
  GetRuntimeData(0, words);
  return number_text::NumberLimitState(words, FormatOf(), GetUpperLimit(), GetDownLimit());
}

// The preview's limit state, or while simulating the live value's.
COLORREF CControlNumber::LimitBackColor() {
  // Later sources override earlier ones: the selected item, then the preview attribute if the item
  // is -1, then the live state during simulation. With item -1 and preview 2 the lower colour is
  // used; if a simulation is running and the live state is 1, the upper colour is used instead.
  int state = GetCurrentItem();
  if (state == -1) state = IntOf(m_pDisplay);
  if (IsSimulationRunning()) state = GetLiveLimitState();
  if (state == kUpperLimitState) return static_cast<COLORREF>(IntOf(m_pUpLimitColor));
  if (state == kDownLimitState) return static_cast<COLORREF>(IntOf(m_pDnLimitColor));
  return GetBackColor();
}

// The background is drawn first because it also yields the rectangle for the text. With limit
// colours on, the back image data is not used; the box is filled according to LimitBackColor.
void CControlNumber::DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) {
  RECT textRect{};
  if (IsUseLimitedBackcolor()) textRect = number_drawing::DrawShadowBox(surface, this, x, y, LimitBackColor());
  else textRect = number_drawing::DrawBackground(surface, this, x, y, m_pBackImageData);
  // A specific item stands for a background alone, so digits are drawn only when none is selected.
  if (GetCurrentItem() != -1) return;
  const CString text = IsSimulationRunning() ? GetLiveText() : CString(GetFormat());
  number_drawing::DrawNumberText(surface, this, textRect, text.GetString(), GetInsideFont());
}

int CControlNumber::GetVarType() { return IntOf(m_pVarType); }
void CControlNumber::SetVarType(int varType) { SetIntOf(m_pVarType, varType); }
int CControlNumber::IsHexVarType() {
  const int varType = GetVarType();
  return varType == number_text::kHexWord || varType == number_text::kHexDouble ? 1 : 0;
}
int CControlNumber::GetIntegerCount() { return IntOf(m_pIntegerCount); }
void CControlNumber::SetIntegerCount(int count) { SetIntOf(m_pIntegerCount, count); }
int CControlNumber::GetFloatCount() { return IntOf(m_pFloatCount); }
void CControlNumber::SetFloatCount(int count) { SetIntOf(m_pFloatCount, count); }
// The sense is inverted: enabling clears the read-only mark. The attribute stays visible and keeps
// its count either way.
void CControlNumber::EnableFloatCount(int enabled) {
  if (m_pFloatCount) m_pFloatCount->SetReadOnly(enabled ? 0 : 1);
}
int CControlNumber::GetMaxCount() { return IntOf(m_pMaxCount); }
void CControlNumber::SetMaxCount(int count) { SetIntOf(m_pMaxCount, count); }
LPCSTR CControlNumber::GetFormat() { return TextOf(m_pFormat); }
void CControlNumber::SetFormat(LPCSTR format) { SetTextOf(m_pFormat, format); }
int CControlNumber::GetTextOrigin(int& x, int& y) {
  return number_drawing::SampleOrigin(this, GetFormat(), GetInsideFont(), x, y);
}
int CControlNumber::GetInsideFont() { return IntOf(m_pInsideFont); }
int CControlNumber::GetDisplayAlign() { return IntOf(m_pDisplayAlign); }
int CControlNumber::IsEditable() { return IntOf(m_pEditable) ? 1 : 0; }
int CControlNumber::IsUseLimitedBackcolor() { return IntOf(m_pUseLimitedBackcolor) ? 1 : 0; }
void CControlNumber::SetUseLimitedBackcolor(int on) { SetBoolOf(m_pUseLimitedBackcolor, on); }
// The Show methods change whether an attribute is shown, not its value. ShowOutOfRangeHidden, for
// instance, shows the switch that IsOutOfRangeHidden reads; it does not turn it on.
void CControlNumber::ShowUseLimitedBackcolor(int shown) { ShowOf(m_pUseLimitedBackcolor, shown); }
double CControlNumber::GetUpperLimit() { return DoubleOf(m_pUpperLimit); }
double CControlNumber::GetDownLimit() { return DoubleOf(m_pDownLimit); }
double CControlNumber::GetMax() { return DoubleOf(m_pMax); }
double CControlNumber::GetMin() { return DoubleOf(m_pMin); }
void CControlNumber::SetMax(double value) { SetDoubleOf(m_pMax, value); }
void CControlNumber::SetMin(double value) { SetDoubleOf(m_pMin, value); }
void CControlNumber::ShowMin(int shown) { ShowOf(m_pMin, shown); }
int CControlNumber::IsPassword() { return IntOf(m_pPassword) ? 1 : 0; }
void CControlNumber::ShowPassword(int shown) { ShowOf(m_pPassword, shown); }
int CControlNumber::IsOutOfRangeHidden() { return IntOf(m_pOutOfRangeHidden) ? 1 : 0; }
void CControlNumber::ShowOutOfRangeHidden(int shown) { ShowOf(m_pOutOfRangeHidden, shown); }
int CControlNumber::IsRWAddressDiff() { return IntOf(m_pRWAddressDiff) ? 1 : 0; }
int CControlNumber::GetWriteRegister() { return IntOf(m_pWriteRegister); }
int CControlNumber::GetWriteRegisterAddress() { return IntOf(m_pWriteRegisterAddress); }
int CControlNumber::IsDynamicMaxMin() { return IntOf(m_pDynamicMaxMin) ? 1 : 0; }
// Reports the visibility of the switch, while IsDynamicMaxMin reports its value; Validate needs
// both. A control without the attribute counts as not showing it.
int CControlNumber::IsDynamicMaxMinShown() { return m_pDynamicMaxMin && m_pDynamicMaxMin->IsShown() ? 1 : 0; }
int CControlNumber::GetDynamicValueRegister() { return IntOf(m_pDynamicValueRegister); }
int CControlNumber::GetDynamicMaxAddress() { return IntOf(m_pDynamicMaxAddress); }
int CControlNumber::GetDynamicMinAddress() { return IntOf(m_pDynamicMinAddress); }
void CControlNumber::ShowDynamicValueRegister(int shown) { ShowOf(m_pDynamicValueRegister, shown); }
void CControlNumber::ShowDynamicMaxAddress(int shown) { ShowOf(m_pDynamicMaxAddress, shown); }
void CControlNumber::ShowDynamicMinAddress(int shown) { ShowOf(m_pDynamicMinAddress, shown); }
void CControlNumber::ShowUpperLimit(int shown) { ShowOf(m_pUpperLimit, shown); }
void CControlNumber::ShowDownLimit(int shown) { ShowOf(m_pDownLimit, shown); }
void CControlNumber::ShowUpLimitColor(int shown) { ShowOf(m_pUpLimitColor, shown); }
void CControlNumber::ShowDnLimitColor(int shown) { ShowOf(m_pDnLimitColor, shown); }
void CControlNumber::ShowBackImage(int shown) { ShowOf(m_pBackImage, shown); }
void CControlNumber::ShowDisplay(int shown) { ShowOf(m_pDisplay, shown); }
int CControlNumber::GetBackImageData(BYTE* buffer, UINT length) { return CopyBytesOf(m_pBackImageData, buffer, length); }
void CControlNumber::SetBackImageData(const BYTE* data, UINT size) { SetBytesOf(m_pBackImageData, data, size); }
void CControlNumber::SetBackImage(LPCSTR name) { SetTextOf(m_pBackImage, name); }

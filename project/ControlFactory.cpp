/*
 * Turns a control's type number into a new control object. The list in ControlClasses is spread
 * once into an array indexed by type number, and CreateControl takes the maker from there, runs it
 * and may then apply a style to the result. SetControlMaker writes to that same array, so a maker
 * it puts in serves the CreateControl calls that follow. The public functions check the type
 * number before they use it, because the array lookup itself has no bounds check.
 */
#include "project/ControlFactory.h"

#include <array>
#include <vector>

#include "controls/ControlAlarmBase.h"
#include "controls/ControlAlarmList.h"
#include "controls/ControlAnimate.h"
#include "controls/ControlArc.h"
#include "controls/ControlAsciiTime.h"
#include "controls/ControlBButton.h"
#include "controls/ControlBeep.h"
#include "controls/ControlCircle.h"
#include "controls/ControlDDList.h"
#include "controls/ControlCurve.h"
#include "controls/ControlDisplayKey.h"
#include "controls/ControlFButton.h"
#include "controls/ControlHistoryCurve.h"
#include "controls/ControlHistoryCurveDay.h"
#include "controls/ControlHistoryList.h"
#include "controls/ControlImageList.h"
#include "controls/ControlLight.h"
#include "controls/ControlLine.h"
#include "controls/ControlMessageBox.h"
#include "controls/ControlNumber.h"
#include "controls/ControlPButton.h"
#include "controls/ControlPanel.h"
#include "controls/ControlPanelPic.h"
#include "controls/ControlPicture.h"
#include "controls/ControlPolygon.h"
#include "controls/ControlQRCodeGenerate.h"
#include "controls/ControlProgressBar.h"
#include "controls/ControlProgressBarLimit.h"
#include "controls/ControlProgressBarPic.h"
#include "controls/ControlRectangle.h"
#include "controls/ControlSLight.h"
#include "controls/ControlSliderBarPic.h"
#include "controls/ControlTable.h"
#include "controls/ControlText.h"
#include "controls/ControlTextList.h"
#include "controls/ControlWButton.h"
#include "editor/SystemCtrlsStyleMG.h"
#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "project/ControlBase.h"

namespace {

// One row of the list. `type` is used unchecked as an index into the array of makers, so it has to
// lie within 0 to kLastControlType.
struct tagControlClass {
  int type;
  ControlMaker make;
};

// Gives the constructors of different classes one plain function signature, so that they fit a
// ControlMaker pointer. The object comes from `new` and belongs to whoever called the maker.
template <typename Control>
CControlBase* Make(CScreenBase* owner, int make) {
  return new Control(owner, make);
}

// Type 25 shares its class with type 16. The extra set-up runs only with `make`, since without it
// the groups are still empty.
CControlBase* MakeQRCodeList(CScreenBase* owner, int make) {
  auto* list = new CControlTextList(owner, make);
  if (make) list->SetupAsQRCodeList();
  return list;
}

// The display number offers to hide values out of range; the input number is set up to
// take entries.
CControlBase* MakeDisplayNumber(CScreenBase* owner, int make) {
  auto* number = new CControlNumber(owner, make);
  if (make) number->ShowOutOfRangeHidden(1);
  return number;
}

CControlBase* MakeInputNumber(CScreenBase* owner, int make) {
  auto* number = new CControlNumber(owner, make);
  if (make) number->SetupAsInput();
  return number;
}

// One line per control class and type number; types sharing a class also run their set-up
// when made with attributes.
const std::vector<tagControlClass>& ControlClasses() {
  // The order of the rows is free, as each goes to the slot of its own type. If two rows had the
  // same type, the later one would win.
  static const std::vector<tagControlClass> classes = {
      {1, Make<CControlLine>},       {2, Make<CControlRectangle>}, {3, Make<CControlPolygon>},
      {4, Make<CControlCircle>},     {5, Make<CControlArc>},       {6, Make<CControlText>},
      {7, Make<CControlPicture>},    {8, Make<CControlBButton>},   {9, Make<CControlWButton>},
      {10, Make<CControlPButton>},   {11, Make<CControlFButton>},  {12, Make<CControlLight>},
      {13, MakeDisplayNumber},       {14, MakeInputNumber},        {17, Make<CControlSLight>},
      {18, Make<CControlAnimate>},   {19, Make<CControlAsciiTime>},{29, Make<CControlImageList>},
      {30, Make<CControlBeep>},      {34, Make<CControlDisplayKey>},
      {15, Make<CControlProgressBar>}, {26, Make<CControlProgressBarLimit>}, {28, Make<CControlProgressBarPic>},
      {27, Make<CControlTable>},     {37, Make<CControlQRCodeGenerate>}, {38, Make<CControlMessageBox>},
      {35, Make<CControlSliderBarPic>}, {32, Make<CControlPanel>}, {36, Make<CControlPanelPic>},
      {16, Make<CControlTextList>},  {25, MakeQRCodeList},          {31, Make<CControlDDList>},
      {20, Make<CControlCurve>},
      {23, Make<CControlHistoryCurve>},
      {24, Make<CControlHistoryList>},
      {33, Make<CControlHistoryCurveDay>},
      {21, Make<CControlAlarmBase>},
      {22, Make<CControlAlarmList>},
  };
  return classes;
}

// Built at the first call and handed out by reference, so that a change made by SetControlMaker
// lasts. The array has 39 places so that 38 is a valid index; place 0 stays null.
std::array<ControlMaker, kLastControlType + 1>& Makers() {
  static std::array<ControlMaker, kLastControlType + 1> makers = [] {
    // The braces set each slot to null, so a type without a row reads as having no maker.
    std::array<ControlMaker, kLastControlType + 1> table{};
    for (const tagControlClass& entry : ControlClasses()) table[static_cast<std::size_t>(entry.type)] = entry.make;
    return table;
  }();
  return makers;
}

bool IsKnownType(int type) { return type >= kFirstControlType && type <= kLastControlType; }

// Types 36 to 38 came after two names that no type uses (8035, 8036).
UINT TypeNameId(int type) { return type <= 35 ? static_cast<UINT>(8000 + type - 1) : static_cast<UINT>(8001 + type); }

}  // namespace

// The style step needs three things: a control was made, `style` is nonzero, and
// NewControlStyleIndex accepts the user's choice and fills `index`. Failing any of them, the
// control is returned as its maker left it.
CControlBase* CreateControl(int type, CScreenBase* owner, int make, int style) {
  if (!IsKnownType(type)) return nullptr;
  const ControlMaker maker = Makers()[static_cast<std::size_t>(type)];
  CControlBase* control = maker ? maker(owner, make) : nullptr;
  int index = 0;
  const int chosen = CParametersBase::GetInstance().GetUIParam(CSystemCtrlsStyleMG::kNewControlStyleParam);
  if (control && style && CSystemCtrlsStyleMG::NewControlStyleIndex(chosen, index)) {
    CSystemCtrlsStyleMG::GetInstance().ApplyToControl(control, index);
  }
  return control;
}

int GetControlTypeName(int type, CString& out) {
  if (!IsKnownType(type)) return 0;
  // Type 1 loads text 8000, type 35 loads 8034 and type 36 loads 8037.
  out = CLanguage::GetInstance().LoadText(TypeNameId(type));
  return 1;
}

// Keep the returned maker to put it back later. Null is returned both for an unknown type and for
// a slot that was empty.
ControlMaker SetControlMaker(int type, ControlMaker maker) {
  if (!IsKnownType(type)) return nullptr;
  ControlMaker& slot = Makers()[static_cast<std::size_t>(type)];
  const ControlMaker previous = slot;
  slot = maker;
  return previous;
}

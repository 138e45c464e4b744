/*
 * Creates the button pair, fills port lists and moves whole numbers in and out of edits for the
 * settings dialogs. The functions keep nothing between calls; the controls belong to the caller.
 * ReadDecimal converts whatever it finds, so a caller that must refuse bad input asks
 * HoldsDecimalUpTo first.
 */
#include "editor/settings/SettingsDialogParts.h"

#include <cstdlib>

#include "devices/DeviceBase.h"
#include "editor/TavolexAppState.h"
#include "foundation/common/DialogText.h"
#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/gui/GUIEXSmoothBtn.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/win/String.h"
#include "project/DefaultAttributes.h"
#include "project/Project.h"

namespace settings_dialog {

namespace {

constexpr UINT kOkText = 10101;
constexpr UINT kCancelText = 10106;
constexpr UINT kPortNameText = 10114;
constexpr int kButtonWidth = 70;
constexpr int kButtonHeight = 25;
constexpr int kButtonGap = 2;

using dialog_text::Scale;
using dialog_text::Text;

}  // namespace

// bottomMargin is used as given, so the caller scales it; the sizes defined here are scaled
// inside.
void CreateOkCancel(CWnd& parent, std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn>& ok,
                    std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn>& cancel, int bottomMargin) {
  CRect client;
  parent.GetClientRect(&client);
  const int centre = client.right / 2;
  const int bottom = client.bottom - bottomMargin;
  // In an unscaled client 360 wide the centre is 180: OK runs from 108 to 178 and Cancel from 182
  // to 252.
  const CRect okPlace(centre - Scale(kButtonGap) - Scale(kButtonWidth), bottom - Scale(kButtonHeight),
                      centre - Scale(kButtonGap), bottom);
  const CRect cancelPlace(centre + Scale(kButtonGap), bottom - Scale(kButtonHeight),
                          centre + Scale(kButtonGap) + Scale(kButtonWidth), bottom);
  ok = std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>();
  cancel = std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>();
  // The standard ids lead the clicks to the dialog's OK and Cancel handling without message map
  // entries.
  ok->CreateText(Text(kOkText), &okPlace, &parent, IDOK, nullptr, false);
  cancel->CreateText(Text(kCancelText), &cancelPlace, &parent, IDCANCEL, nullptr, false);
}

// The names count from 1 but list positions from 0: port 3 sits at position 2, and the position is
// what the register picker stores.
void FillPortNames(CComboBox& list, int count) {
  for (int port = 1; port <= count; ++port) {
    CString name;
    name.Format(Text(kPortNameText), port);
    list.AddString(name);
  }
}

void DefaultPortAndStation(int& port, int& station) {
  // A project without a device falls through to the editor's defaults too.
  if (CProject* project = theApp.GetCurrentProject(); project != nullptr && project->GetDevice() != nullptr) {
    port = project->GetSystemParameter(CDeviceBase::kDefaultComParam);
    station = project->GetSystemParameter(CDeviceBase::kDefaultStationParam);
    return;
  }
  port = CDefaultAttributes::GetInstance().GetCOMPort();
  station = CDefaultAttributes::GetInstance().GetPLCStation();
}

// A negative value is shown with its minus sign; ReadDecimal reads it back, but HoldsDecimalUpTo
// refuses it.
void SetNumber(CEdit& edit, int value) {
  CString text;
  text.Format("%d", value);
  edit.SetWindowText(text);
}

int ReadDecimal(CEdit& edit) {
  CString text;
  edit.GetWindowText(text);
  text.Trim();
  // atoi has no defined result for a number beyond int, so the range must be checked beforehand.
  return std::atoi(text);
}

bool HoldsDecimalUpTo(CEdit& edit, long largest, bool emptyIsZero) {
  CString text;
  edit.GetWindowText(text);
  text.Trim();
  if (text.IsEmpty()) return emptyIsZero;
  // Ten digits at most: a longer run of them could overflow the conversion.
  if (text.GetLength() > 10) return false;
  // A sign is no digit, so "-1" and "+5" are refused and an accepted number is never negative.
  for (int i = 0; i < text.GetLength(); ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  // Ten digits can reach 9999999999, more than a 32-bit long holds, so the conversion and the
  // comparison use 64 bits.
  return std::strtoll(text.GetString(), nullptr, 10) <= largest;
}

}  // namespace settings_dialog

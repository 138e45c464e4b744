/*
 * Edits one axis record of a trend curve in place. OnInitDialog creates the controls and then
 * shows the record in them. From there the values take two paths: a click on a check box changes
 * the record directly and ShowChecks redraws the boxes from it, while the unit, the range and the
 * division counts wait in their fields until OnOK has read them. The axis direction decides the
 * captions, the side labels and whether the range can be edited.
 */
#include "properties/DlgCoordinateParams.h"

#include <algorithm>
#include <cstring>

#include "controls/CurveRecords.h"
#include "devices/compiler/UnicodeStringMG.h"
#include "foundation/common/DialogText.h"
#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/common/UiScale.h"
#include "foundation/gui/AdvEdit.h"
#include "foundation/gui/DesignManagement.h"
#include "foundation/gui/GUIEXDC.h"
#include "foundation/gui/GUIEXImageLbl.h"
#include "foundation/gui/GUIEXSmoothBtn.h"
#include "foundation/gui/UnicodeEdit.h"
#include "platform/ui/ButtonControl.h"
#include "platform/ui/MessageBox.h"
#include "platform/win/StringW.h"

namespace {

constexpr UINT kHorizontalCaption = 7720;
constexpr UINT kVerticalCaption = 7721;
constexpr UINT kUnitText = 7722;
constexpr UINT kMaxText = 7726;
constexpr UINT kMinText = 7727;
constexpr UINT kMainText = 7723;
constexpr UINT kSubText = 7724;
constexpr UINT kDisplaySubText = 7725;
constexpr UINT kBottomText = 7729;
constexpr UINT kLeftText = 7730;
constexpr UINT kTopText = 7728;
constexpr UINT kRightText = 7731;
constexpr UINT kAutoText = 7733;
constexpr int kRowTop = 20;
constexpr int kRowStep = 32;
constexpr int kLabelLeft = 35;
constexpr int kLabelWidth = 100;
constexpr int kLabelHeight = 30;
constexpr int kEditLeft = 135;
constexpr int kEditWidth = 200;
constexpr int kEditHeight = 22;
constexpr int kCheckSize = 20;
constexpr int kUnitLimit = 10;
constexpr int kRangeLimit = 10;
constexpr int kCountLimit = 6;

using dialog_text::Text;
// Unscaled, row 0 starts at 20 and row 6 at 20 + 32 * 6 = 212. Scaling the sum instead of the step
// keeps rounding errors from adding up down the rows.
int RowTop(int row) { return ScaledUi(kRowTop + kRowStep * row); }

}  // namespace

BEGIN_MESSAGE_MAP(CDlgCoordinateParams, CTableDialogBase)
  ON_BN_CLICKED(CDlgCoordinateParams::kDisplaySubId, OnDisplaySub)
  ON_BN_CLICKED(CDlgCoordinateParams::kFirstSideId, OnSide)
  ON_BN_CLICKED(CDlgCoordinateParams::kSecondSideId, OnSide)
END_MESSAGE_MAP()

CDlgCoordinateParams::CDlgCoordinateParams(CControlCurve* control, tagCurveScale* record, bool horizontal,
                                           CWnd* parent)
    : CTableDialogBase(parent, kWidth, kHeight), m_pControl(control), m_pRecord(record), m_bHorizontal(horizontal) {}

// Deleting the controls held by smart pointers needs their complete types, which the includes
// above provide.
CDlgCoordinateParams::~CDlgCoordinateParams() = default;

BOOL CDlgCoordinateParams::OnInitDialog() {
  CTableDialogBase::OnInitDialog();
  LayOut(m_bHorizontal ? kHorizontalCaption : kVerticalCaption, nullptr, 0);
  // The controls must exist before the record is shown, since the code below writes through their
  // pointers without testing them.
  CreateControls();
  CreateOkCancel();
  // Without a record the fields stay unfilled, the boxes do nothing and OnOK closes the dialog
  // without reading anything.
  if (!m_pRecord) return TRUE;
  // The stored unit may use its full size without a terminator, so it is copied into a zeroed
  // buffer that is one byte longer.
  char unit[tagCurveScale::kUnitSize + 1] = {};
  std::memcpy(unit, m_pRecord->unit, tagCurveScale::kUnitSize);
  if (LPCWSTR decoded = CUnicodeStringMG::GetInstance().DecodeText(unit, TRUE)) m_pUnit->SetText(decoded);
  m_pMax->SetDouble(m_pRecord->max);
  m_pMin->SetDouble(m_pRecord->min);
  if (m_bHorizontal) {
    // The time axis scales itself.
    for (CAdvEdit* edit : {m_pMax.get(), m_pMin.get()}) {
      // Replaces the numbers written just above. The field is disabled, so the text stays until
      // OnOK reads it.
      edit->SetWindowText(Text(kAutoText));
      edit->EnableWindow(FALSE);
    }
  }
  m_pMain->SetInt(m_pRecord->main);
  m_pSub->SetInt(m_pRecord->sub);
  ShowChecks();
  return TRUE;
}

void CDlgCoordinateParams::CreateControls() {
  CDesignManagement* design = CDesignManagement::GetInstance();
  const UINT labelTexts[5] = {kUnitText, kMaxText, kMinText, kMainText, kSubText};
  for (int row = 0; row < 5; ++row) {
    m_labels[row] = std::make_unique<COM_GUI_EX::CGUIEXImageLbl>();
    const CRect place(ScaledUi(kLabelLeft), RowTop(row), ScaledUi(kLabelLeft + kLabelWidth), RowTop(row) + ScaledUi(kLabelHeight));
    design->CreateLabel(m_labels[row].get(), place, Text(labelTexts[row]), this, COM_GUI_EX::GUIEX_ALIGN_LEFT);
  }
  // Centres an edit on the taller label of its row: unscaled, row 0 gives 20 + (30 - 22) / 2 = 24,
  // so the edit spans 24 to 46.
  const auto editPlace = [](int row) {
    const int top = RowTop(row) + (ScaledUi(kLabelHeight) - ScaledUi(kEditHeight)) / 2;
    return CRect(ScaledUi(kEditLeft), top, ScaledUi(kEditLeft + kEditWidth), top + ScaledUi(kEditHeight));
  };
  m_pUnit = std::make_unique<CUnicodeEdit>();
  m_pUnit->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, editPlace(0), this, kUnitId);
  m_pUnit->SetFont(design->GetNormalFont(), FALSE);
  m_pUnit->SetLimitText(kUnitLimit);
  // The order of the entries is the order of the rows: entry i goes into row i + 1, because the
  // unit field has row 0. Each entry points to the member that will own the edit, so the loop can
  // create it there.
  const struct {
    std::unique_ptr<CAdvEdit>* edit;
    UINT id;
    int mode;
    int limit;
  } numbers[] = {{&m_pMax, kMaxId, CAdvEdit::kDecimal, kRangeLimit},
                 {&m_pMin, kMinId, CAdvEdit::kDecimal, kRangeLimit},
                 {&m_pMain, kMainId, CAdvEdit::kInteger, kCountLimit},
                 {&m_pSub, kSubId, CAdvEdit::kInteger, kCountLimit}};
  for (int i = 0; i < 4; ++i) {
    auto& edit = *numbers[i].edit;
    edit = std::make_unique<CAdvEdit>();
    edit->Create(numbers[i].id, 0, numbers[i].mode, this, nullptr);
    edit->ModifyStyleEx(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE, 0);
    const CRect place = editPlace(i + 1);
    edit->MoveWindow(&place, FALSE);
    edit->SetFont(design->GetNormalFont(), FALSE);
    edit->SetLimitText(static_cast<UINT>(numbers[i].limit));
  }
  // The sixth row: whether sub divisions are drawn; the seventh: the side of the axis.
  CRect client;
  GetClientRect(&client);
  // Creates a box and the label to its right, and stores both in the members passed by reference.
  // The box is centred on the label's height in the same way as the edits.
  const auto check = [&](std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn>& box, std::unique_ptr<COM_GUI_EX::CGUIEXImageLbl>& label,
                         int row, int left, UINT id, UINT text) {
    const int top = RowTop(row) + (ScaledUi(kLabelHeight) - ScaledUi(kCheckSize)) / 2;
    box = std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>();
    design->CreateRoundCheckBox(box.get(), CRect(left, top, left + ScaledUi(kCheckSize), top + ScaledUi(kCheckSize)), id, this);
    label = std::make_unique<COM_GUI_EX::CGUIEXImageLbl>();
    const int labelLeft = left + ScaledUi(kCheckSize) + ScaledUi(4);
    design->CreateLabel(label.get(), CRect(labelLeft, RowTop(row), labelLeft + ScaledUi(kLabelWidth), RowTop(row) + ScaledUi(kLabelHeight)),
                        Text(text), this, COM_GUI_EX::GUIEX_ALIGN_LEFT);
  };
  check(m_pDisplaySub, m_labels[5], 5, ScaledUi(kLabelLeft), kDisplaySubId, kDisplaySubText);
  check(m_pFirstSide, m_labels[6], 6, ScaledUi(kLabelLeft), kFirstSideId, m_bHorizontal ? kBottomText : kLeftText);
  // Shares row 6 with the first side and starts half the client width further right, so its label
  // is kept apart from the seven in the array.
  check(m_pSecondSide, m_secondSideLabel, 6, client.Width() / 2 + ScaledUi(kLabelLeft), kSecondSideId,
        m_bHorizontal ? kTopText : kRightText);
}

void CDlgCoordinateParams::ShowChecks() {
  if (!m_pRecord) return;
  CDesignManagement* design = CDesignManagement::GetInstance();
  // Each box is invalidated because the call that sets its look is followed by no other redraw
  // here.
  const auto show = [&](COM_GUI_EX::CGUIEXSmoothBtn* box, bool checked) {
    if (checked) design->ShowChecked(box);
    else design->ShowUnchecked(box);
    box->Invalidate();
  };
  show(m_pDisplaySub.get(), m_pRecord->displaySub != 0);
  // Both side boxes show the one position field, so exactly one of them is checked: 0 checks the
  // first, any other value the second.
  show(m_pFirstSide.get(), m_pRecord->position == 0);
  show(m_pSecondSide.get(), m_pRecord->position != 0);
}

// The boxes change the caller's record at once; a cancelled dialog's record is not stored.
void CDlgCoordinateParams::OnDisplaySub() {
  if (!m_pRecord) return;
  // Any nonzero value counts as on and turns to 0, so after a click the field holds 0 or 1.
  m_pRecord->displaySub = m_pRecord->displaySub ? 0 : 1;
  ShowChecks();
}

// Serves both side boxes and flips the position whichever was clicked, so a click on the checked
// box also moves the check to the other one.
void CDlgCoordinateParams::OnSide() {
  if (!m_pRecord) return;
  m_pRecord->position = m_pRecord->position ? 0 : 1;
  ShowChecks();
}

// Shows the message and then moves the focus to the field to correct. It does not end the dialog,
// so OnOK can return through it and leave the dialog open with the user's input.
void CDlgCoordinateParams::Refuse(UINT text, CWnd* field) {
  AfxMessageBox(Text(text), MB_OK);
  field->SetFocus();
}

void CDlgCoordinateParams::OnOK() {
  if (!m_pRecord) {
    EndDialog(IDOK);
    return;
  }
  const int main = m_pMain->GetInt();
  const int sub = m_pSub->GetInt();
  // Both counts are checked before the record is touched, so a refusal here leaves its unit, range
  // and counts as they were.
  if (main <= 0) return Refuse(kMainNotPositiveText, m_pMain.get());
  // As many sub divisions as main ones are accepted: with main 10, a sub of 10 passes and 11 is
  // refused.
  if (sub > main) return Refuse(kSubAboveMainText, m_pSub.get());
  CStringW unit = m_pUnit->GetText();
  // Blanks around the unit are removed before encoding, so they take up none of the limited bytes
  // in the record.
  unit.Trim();
  CString encoded;
  // A unit the code page cannot hold goes into the project's string table.
  CUnicodeStringMG::GetInstance().EncodeText(unit.GetString(), encoded, FALSE);
  // Clearing the whole field first removes the rest of a longer earlier unit. Since at most
  // kUnitSize - 1 bytes are then copied, the last byte stays zero and ends the text.
  std::memset(m_pRecord->unit, 0, tagCurveScale::kUnitSize);
  std::memcpy(m_pRecord->unit, encoded.GetString(),
              std::min<std::size_t>(static_cast<std::size_t>(encoded.GetLength()), tagCurveScale::kUnitSize - 1));
  // "Auto" reads as 0: the time axis keeps no range of its own.
  m_pRecord->max = m_pMax->GetDouble();
  m_pRecord->min = m_pMin->GetDouble();
  // Equal bounds must pass: on the horizontal axis both fields read as 0, and a stricter test
  // would refuse each OK there. By this point the unit and the range are already in the record,
  // while the counts follow only after the test.
  if (m_pRecord->min > m_pRecord->max) return Refuse(kMinAboveMaxText, m_pMax.get());
  m_pRecord->main = main;
  m_pRecord->sub = sub;
  EndDialog(IDOK);
}

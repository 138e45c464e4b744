/*
 * Lets the user describe a grid of copies of the selected control and hands the numbers to the
 * screen. Opening the dialog lays out the controls and fills them from one set of values shared by
 * the whole run; OK reads the six edit fields back into that set and then asks the screen for the
 * copies. The fields travel as arrays of six, so the field table, the values shown and the values
 * read must keep one order. The round boxes write to the shared set at the click, while typed
 * numbers reach it only through OK.
 */
#include "editor/DlgMultipleCopy.h"

#include <cctype>
#include <cstdlib>

#include "foundation/common/DialogText.h"
#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/gui/DesignManagement.h"
#include "foundation/gui/GUIEXDC.h"
#include "foundation/gui/GUIEXImageLbl.h"
#include "foundation/gui/GUIEXSmoothBtn.h"
#include "foundation/gui/ReportDialogParts.h"
#include "platform/ui/Edit.h"
#include "platform/win/String.h"
#include "project/ScreenBase.h"

namespace {

constexpr UINT kCaptionText = 3100;
constexpr UINT kFirstLabelText = 10500;  // the eight labels in row order
constexpr UINT kOkText = 10207;
constexpr UINT kCancelText = 10208;
constexpr int kWidth = 380;
constexpr int kHeight = 490;
constexpr int kHeaderHeight = 141;
constexpr int kMargin = 24;
constexpr int kFirstRowTop = 156;
constexpr int kRowPitch = 32;
constexpr int kRowHeight = 24;
constexpr int kChoiceSize = 20;
constexpr int kLabelLeft = kMargin + kChoiceSize + 8;
constexpr int kEditLeft = 230;
constexpr int kEditWidth = 110;
constexpr int kButtonWidth = 90;
constexpr int kButtonHeight = 30;

using dialog_text::Scale;
using dialog_text::Text;

// Field rows: quantities, intervals, then the two address steps beside their round boxes.
struct tagField {
  UINT id;
  int row;
  int digitsOnly;
  int limit;
};
// An entry's index here is also its index in m_edits and in the arrays of OnInitDialog and OnOK;
// the interval getters of the class count on 2 and 3. The limit is in characters, so a quantity
// ends at 99 and an interval runs from -99 to 999.
constexpr tagField kFields[6] = {{CDlgMultipleCopy::kColumnsId, 0, 1, 2},
                                 {CDlgMultipleCopy::kRowsId, 1, 1, 2},
                                 {CDlgMultipleCopy::kIntervalId, 2, 0, 3},
                                 {CDlgMultipleCopy::kIntervalId, 3, 0, 3},
                                 {CDlgMultipleCopy::kIncreaseStepId, 4, 1, 3},
                                 {CDlgMultipleCopy::kDecreaseStepId, 5, 1, 3}};

// Row 4 starts at Scale(156 + 32 * 4) = Scale(284); the sum is scaled once, not part by part.
int RowTop(int row) { return Scale(kFirstRowTop + kRowPitch * row); }

}  // namespace

// Each range covers the two boxes of one pair, so their ids have to stay next to each other.
BEGIN_MESSAGE_MAP(CDlgMultipleCopy, CDialog)
  ON_COMMAND_RANGE(CDlgMultipleCopy::kIncreaseId, CDlgMultipleCopy::kDecreaseId, OnAddressChoice)
  ON_COMMAND_RANGE(CDlgMultipleCopy::kHorizontalFirstId, CDlgMultipleCopy::kVerticalFirstId, OnDirectionChoice)
END_MESSAGE_MAP()

CDlgMultipleCopy::Values& CDlgMultipleCopy::RunValues() {
  // Built with the defaults at the first call and kept until the program ends; callers get a
  // reference, so what they write is there at the next opening.
  static Values values;
  return values;
}

// "-12x" gives -12: the sign is taken, the digits build 1 and then 12, and the x ends the loop. A
// leading blank ends it at once and gives 0.
int CDlgMultipleCopy::ReadDecimal(LPCSTR text) {
  if (!text) return 0;
  const char* cursor = text;
  bool negative = false;
  if (*cursor == '-' || *cursor == '+') negative = *cursor++ == '-';
  // The bound is tested before a digit is added, so the largest result is 999999 * 10 + 9 =
  // 9999999, which still fits an int.
  long long value = 0;
  // The fields hold at most three characters; the bound keeps any text from overflowing.
  for (; std::isdigit(static_cast<unsigned char>(*cursor)) && value < 1000000; ++cursor) value = value * 10 + (*cursor - '0');
  return static_cast<int>(negative ? -value : value);
}

CDlgMultipleCopy::CDlgMultipleCopy(CScreenBase* screen, CWnd* parent) : CDialog(kTemplateId, parent), m_pScreen(screen) {}

// Defined here, where the control types held by unique_ptr are complete; the header only declares
// them forward.
CDlgMultipleCopy::~CDlgMultipleCopy() = default;

BOOL CDlgMultipleCopy::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(Text(kCaptionText));
  // The size comes first, because CreateControls places the header and the buttons from the client
  // area.
  COM_GUI_EX::PlaceCentred(*this, Scale(kWidth), Scale(kHeight));
  CreateControls();
  const Values& values = RunValues();
  const int shown[6] = {values.columns, values.rows, values.horizontalInterval, values.verticalInterval,
                        values.increaseStep, values.decreaseStep};
  for (int i = 0; i < 6; ++i) {
    CString text;
    text.Format("%d", shown[i]);
    m_edits[i]->SetWindowText(text);
  }
  ShowChoices();
  return TRUE;
}

void CDlgMultipleCopy::CreateControls() {
  CRect client;
  GetClientRect(&client);
  CDesignManagement* design = CDesignManagement::GetInstance();
  m_header = std::make_unique<COM_GUI_EX::CGUIEXImageLbl>();
  design->CreateHeaderLabel(m_header.get(), CRect(0, 0, client.right, Scale(kHeaderHeight)), "", this);
  for (int row = 0; row < 8; ++row) {
    m_labels[row] = std::make_unique<COM_GUI_EX::CGUIEXImageLbl>();
    // Rows 4 to 7 leave room for a round box: their labels start at 24 + 20 + 8 = 52 before
    // scaling instead of 24.
    const int left = Scale(row >= 4 ? kLabelLeft : kMargin);
    design->CreateLabel(m_labels[row].get(), CRect(left, RowTop(row), Scale(kEditLeft) - 4, RowTop(row) + Scale(kRowHeight)),
                        Text(kFirstLabelText + static_cast<UINT>(row)), this, COM_GUI_EX::GUIEX_ALIGN_LEFT);
  }
  for (int i = 0; i < 6; ++i) {
    const tagField& field = kFields[i];
    m_edits[i] = std::make_unique<CEdit>();
    const CRect place(Scale(kEditLeft), RowTop(field.row), Scale(kEditLeft + kEditWidth), RowTop(field.row) + Scale(kRowHeight));
    design->CreateNumberEdit(m_edits[i].get(), place, field.id, this, field.digitsOnly);
    m_edits[i]->LimitText(field.limit);
  }
  // Rows 4-7: the address choice, then the direction choice.
  for (int i = 0; i < 4; ++i) {
    m_choices[i] = std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>();
    // Half the height difference, (24 - 20) / 2 = 2 before scaling, centres the box on its row.
    const int top = RowTop(4 + i) + Scale(kRowHeight - kChoiceSize) / 2;
    const CRect place(Scale(kMargin), top, Scale(kMargin + kChoiceSize), top + Scale(kChoiceSize));
    // Gives the ids 6701 to 6704, so the order of the ids is also the order of the rows and of
    // checked[] in ShowChoices.
    design->CreateRoundCheckBox(m_choices[i].get(), place, kIncreaseId + static_cast<UINT>(i), this);
  }
  const int buttonTop = client.bottom - Scale(18) - Scale(kButtonHeight);
  const int centre = client.right / 2;
  m_ok = std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>();
  m_cancel = std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>();
  const CRect okPlace(centre - Scale(10 + kButtonWidth), buttonTop, centre - Scale(10), buttonTop + Scale(kButtonHeight));
  const CRect cancelPlace(centre + Scale(10), buttonTop, centre + Scale(10 + kButtonWidth), buttonTop + Scale(kButtonHeight));
  m_ok->CreateText(Text(kOkText), &okPlace, this, IDOK, nullptr, false);
  m_cancel->CreateText(Text(kCancelText), &cancelPlace, this, IDCANCEL, nullptr, false);
}

void CDlgMultipleCopy::ShowChoices() {
  CDesignManagement* design = CDesignManagement::GetInstance();
  const Values& values = RunValues();
  // Each pair comes from one flag and its opposite, so exactly one box of a pair is checked.
  const bool checked[4] = {values.increase != 0, values.increase == 0, values.horizontalFirst != 0,
                           values.horizontalFirst == 0};
  for (int i = 0; i < 4; ++i) {
    if (checked[i]) design->ShowChecked(m_choices[i].get());
    else design->ShowUnchecked(m_choices[i].get());
    m_choices[i]->Invalidate();
  }
}

// The choices change at the click: a cancelled dialog keeps them for the next opening.
void CDlgMultipleCopy::OnAddressChoice(UINT) {
  // Either box of the pair flips the flag, which is why the id goes unused.
  Values& values = RunValues();
  values.increase = values.increase ? 0 : 1;
  ShowChoices();
}

void CDlgMultipleCopy::OnDirectionChoice(UINT) {
  Values& values = RunValues();
  values.horizontalFirst = values.horizontalFirst ? 0 : 1;
  ShowChoices();
}

void CDlgMultipleCopy::OnOK() {
  Values& values = RunValues();
  int read[6] = {};
  for (int i = 0; i < 6; ++i) {
    CString text;
    m_edits[i]->GetWindowText(text);
    read[i] = ReadDecimal(text.GetString());
  }
  // Stored even when no copy follows; an emptied field reads as 0 and shows as 0 at the next
  // opening.
  values.columns = read[0];
  values.rows = read[1];
  values.horizontalInterval = read[2];
  values.verticalInterval = read[3];
  values.increaseStep = static_cast<WORD>(read[4]);
  values.decreaseStep = static_cast<WORD>(read[5]);
  // The step of the direction not chosen is kept for later but plays no part in this copy.
  const WORD step = values.increase ? values.increaseStep : values.decreaseStep;
  // A quantity of 0 (or 1 × 1) makes no copies.
  if (m_pScreen && m_pScreen->GetSingleSelected() && values.columns > 0 && values.rows > 0)
    m_pScreen->MultipleCopy(values.columns, values.rows, values.horizontalInterval, values.verticalInterval,
                            values.increase, values.horizontalFirst, step);
  EndDialog(IDOK);
}

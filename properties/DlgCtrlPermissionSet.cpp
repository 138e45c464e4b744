/*
 * Lets the user tick which permission levels a control's display needs. DecodeLevels turns the
 * caller's byte, in either of its two stored forms, into the bit mask m_levels. That mask is the
 * state the dialog works on: the handlers change it and ShowLevels redraws the boxes from it. OnOK
 * encodes the mask again and writes it back, so a level stored in the older form leaves in the
 * newer one.
 */
#include "properties/DlgCtrlPermissionSet.h"

#include "foundation/common/DialogText.h"
#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/common/UiScale.h"
#include "foundation/gui/DesignManagement.h"
#include "foundation/gui/GUIEXDC.h"
#include "foundation/gui/GUIEXImageLbl.h"
#include "foundation/gui/GUIEXSmoothBtn.h"
#include "foundation/gui/ReportDialogParts.h"
#include "platform/ui/ButtonControl.h"
#include "platform/ui/PaintDC.h"

namespace {

constexpr UINT kCaptionText = 8900;
constexpr UINT kLevelText = 8901;
constexpr UINT kSelectAllText = 8902;
constexpr UINT kReverseText = 8903;
constexpr UINT kOkText = 501;
// One bit for each of the kLevels levels; the two have to change together.
constexpr BYTE kAllLevels = 0x3F;
constexpr int kLabelLeft = 30;
constexpr int kLabelWidth = 150;
constexpr int kRowHeight = 30;
constexpr int kRowTop = 10;
constexpr int kRowStep = 28;
constexpr int kBoxLeft = 160;
constexpr int kBoxSize = 20;
constexpr int kButtonWidth = 58;
constexpr int kButtonHeight = 22;
constexpr int kButtonBottomGap = 10;
// "Select All" and "Reverse Select" need more than OK's width in the interface face, with
// room between their text and their edges.
constexpr int kSelectAllLeft = 10;
constexpr int kSelectAllWidth = 70;
constexpr int kReverseLeft = 86;
constexpr int kReverseWidth = 100;
constexpr int kOkRightGap = 10;

using dialog_text::Text;

}  // namespace

BEGIN_MESSAGE_MAP(CDlgCtrlPermissionSet, CDlgOutputBase)
  ON_WM_PAINT()
  ON_CONTROL_RANGE(BN_CLICKED, CDlgCtrlPermissionSet::kFirstLevelId,
                   CDlgCtrlPermissionSet::kFirstLevelId + CDlgCtrlPermissionSet::kLevels - 1, OnLevel)
  ON_BN_CLICKED(CDlgCtrlPermissionSet::kSelectAllId, OnSelectAll)
  ON_BN_CLICKED(CDlgCtrlPermissionSet::kReverseId, OnReverse)
END_MESSAGE_MAP()

CDlgCtrlPermissionSet::CDlgCtrlPermissionSet(BYTE* value, CWnd* parent)
    : CDlgOutputBase(parent), m_pValue(value), m_pOwner(parent) {}

CDlgCtrlPermissionSet::~CDlgCtrlPermissionSet() = default;

// With bit 7 set the low six bits are the levels: 0x85 gives 0x05, levels 1 and 3. Without it the
// value is one level's number: 3 gives 0x04. Zero and the unflagged values above 6 name no level.
BYTE CDlgCtrlPermissionSet::DecodeLevels(BYTE value) {
  if (value & kLevelsFlag) return static_cast<BYTE>(value & kAllLevels);
  if (value >= 1 && value <= kLevels) return static_cast<BYTE>(1 << (value - 1));
  return 0;
}

BOOL CDlgCtrlPermissionSet::OnInitDialog() {
  CDlgOutputBase::OnInitDialog();
  SetWindowText(Text(kCaptionText));
  ModifyStyle(0, WS_CAPTION);
  PlaceBelowOwner(*this, m_pOwner, kWidth, kHeight);
  CreateControls();
  // ShowLevels reaches into the boxes, so it has to follow CreateControls. A null value pointer
  // starts with no level ticked.
  m_levels = m_pValue ? DecodeLevels(*m_pValue) : 0;
  ShowLevels();
  return TRUE;
}

void CDlgCtrlPermissionSet::CreateControls() {
  CDesignManagement* design = CDesignManagement::GetInstance();
  for (int level = 0; level < kLevels; ++level) {
    const int top = ScaledUi(kRowTop + kRowStep * level);
    CString text;
    text.Format(Text(kLevelText), level + 1);
    m_labels[level] = std::make_unique<COM_GUI_EX::CGUIEXImageLbl>();
    design->CreateLabel(m_labels[level].get(),
                        CRect(ScaledUi(kLabelLeft), top, ScaledUi(kLabelLeft + kLabelWidth), top + ScaledUi(kRowHeight)), text,
                        this, COM_GUI_EX::GUIEX_ALIGN_LEFT);
    const int boxTop = top + (ScaledUi(kRowHeight) - ScaledUi(kBoxSize)) / 2;
    // The box ids have to run on without a gap from kFirstLevelId, because the message map takes
    // them as a range and OnLevel turns the id back into a bit.
    m_boxes[level] = std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>();
    design->CreateRoundCheckBox(m_boxes[level].get(),
                                CRect(ScaledUi(kBoxLeft), boxTop, ScaledUi(kBoxLeft + kBoxSize), boxTop + ScaledUi(kBoxSize)),
                                kFirstLevelId + static_cast<UINT>(level), this);
  }
  CRect client;
  GetClientRect(&client);
  const int top = client.bottom - ScaledUi(kButtonBottomGap) - ScaledUi(kButtonHeight);
  // The left edge is passed in scaled pixels, while the width is passed unscaled and is scaled
  // inside.
  const auto button = [&](std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn>& made, int left, UINT text, UINT id,
                          int width = kButtonWidth) {
    const CRect place(left, top, left + ScaledUi(width), top + ScaledUi(kButtonHeight));
    made = std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>();
    made->CreateText(Text(text), &place, this, id, nullptr, false);
    design->StyleButton(made.get(), 0, 1);
  };
  button(m_pSelectAll, ScaledUi(kSelectAllLeft), kSelectAllText, kSelectAllId, kSelectAllWidth);
  button(m_pReverse, ScaledUi(kReverseLeft), kReverseText, kReverseId, kReverseWidth);
  button(m_pOk, client.right - ScaledUi(kOkRightGap) - ScaledUi(kButtonWidth), kOkText, IDOK);
}

void CDlgCtrlPermissionSet::ShowLevels() {
  CDesignManagement* design = CDesignManagement::GetInstance();
  for (int level = 0; level < kLevels; ++level) {
    if (m_levels & (1 << level)) design->ShowChecked(m_boxes[level].get());
    else design->ShowUnchecked(m_boxes[level].get());
    m_boxes[level]->Invalidate();
  }
}

void CDlgCtrlPermissionSet::OnLevel(UINT id) {
  // The level is flipped in the mask, not read back from the box. Id 2293 flips bit 2, which is
  // level 3.
  m_levels = static_cast<BYTE>(m_levels ^ (1 << (id - kFirstLevelId)));
  ShowLevels();
}

void CDlgCtrlPermissionSet::OnSelectAll() {
  m_levels = kAllLevels;
  ShowLevels();
}

void CDlgCtrlPermissionSet::OnReverse() {
  // The complement also sets the bits above the six levels, so the mask cuts them off: 0x05
  // becomes 0x3A, levels 2, 4, 5 and 6.
  m_levels = static_cast<BYTE>(~m_levels & kAllLevels);
  ShowLevels();
}

// The flag tells the mask from the older form: level 3 alone is stored as 0x84, whereas a bare
// 0x04 would be read back as level 4.
void CDlgCtrlPermissionSet::OnOK() {
  // No level is 0, not the bare flag.
  if (m_pValue) *m_pValue = m_levels ? static_cast<BYTE>(m_levels | kLevelsFlag) : 0;
  EndDialog(IDOK);
}

void CDlgCtrlPermissionSet::OnPaint() {
  CPaintDC dc(this);
  COM_GUI_EX::PaintWhiteBackground(*this, &dc);
}

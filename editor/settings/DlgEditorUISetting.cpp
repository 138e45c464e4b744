/*
 * Lets the user pick the raised or the flat look of the editing interface and shows a preview
 * picture of it. SetDevice supplies the starting style and must be called before the dialog opens,
 * because the window size and the preview area depend on whether there is a device. OnInitDialog
 * sizes the window, derives the preview area from the resulting client and places the controls
 * against that area. A new choice updates m_uiType and invalidates the preview, and OnPaint then
 * draws the matching picture.
 */
#include "editor/settings/DlgEditorUISetting.h"

#include <algorithm>

#include "devices/DeviceBase.h"
#include "devices/EditUIImage.h"
#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/gui/DesignManagement.h"
#include "foundation/gui/GUIEXDC.h"
#include "foundation/gui/GUIEXImageData.h"
#include "foundation/gui/GUIEXImageLbl.h"
#include "platform/gdi/DC.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/PaintDC.h"
#include "platform/win/Display.h"
#include "platform/win/Resources.h"

namespace {

constexpr UINT kEditorUISettingTitleText = 13100;
constexpr UINT kTypeText = 13101;
constexpr UINT kRaisedText = 13102;
constexpr UINT kFlatText = 13103;
constexpr int kNoDeviceWidth = 850;
constexpr int kNoDeviceHeight = 550;
// These three are indexes into the UI parameters, not sizes. EditUIMetric returns the value, which
// is used without a further EditUIScale.
constexpr UINT kMarginMetric = 608;
constexpr UINT kRowMetric = 609;
constexpr UINT kGapMetric = 629;
constexpr int kEditorUISettingLabelWidth = 160;
constexpr int kListWidth = 160;
constexpr int kEditorUISettingRowHeight = 26;
// A COLORREF holds blue in its highest used byte, so this is red 0x99, green 0xBB, blue 0xE5, a
// light blue.
constexpr COLORREF kHeaderTop = 0xE5BB99;
constexpr COLORREF kPreviewFrame = 0x999999;

int EditUIScale(int n) { return CParametersBase::GetInstance().Scale(n); }
int EditUIMetric(UINT index) { return CParametersBase::GetInstance().GetUIParam(index); }
LPCSTR EditUIText(UINT id) { return CLanguage::GetInstance().LoadText(id); }

// The program's own picture; null when it carries none.
std::unique_ptr<COM_GUI_EX::CGUIEXImageData> ProgramPicture(UINT id) {
  auto picture = std::make_unique<COM_GUI_EX::CGUIEXImageData>(id, "PNG", GetModuleHandle(nullptr));
  if (picture->GetWidth() <= 0 || picture->GetHeight() <= 0) return nullptr;
  return picture;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgEditorUISetting, CDialog)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_CBN_SELCHANGE(kTypeListId, OnTypeChanged)
END_MESSAGE_MAP()

CDlgEditorUISetting::CDlgEditorUISetting(CWnd* parent) : CDialog(kTemplateId, parent) {}

CDlgEditorUISetting::~CDlgEditorUISetting() = default;

// A null device keeps the present style and leads to the layout without a picture.
void CDlgEditorUISetting::SetDevice(CDeviceBase* device) {
  m_device = device;
  if (device) m_uiType = device->GetSysParam(kStyleParam);
}

// Any style other than flat gets the raised picture, and any language other than Chinese gets the
// English one.
UINT CDlgEditorUISetting::PreviewPicture() const {
  const bool chinese = CLanguage::GetInstance().IsChinese() != 0;
  if (m_uiType == kFlatStyle) return chinese ? kFlatChinesePreview : kFlatEnglishPreview;
  return chinese ? kRaisedChinesePreview : kRaisedEnglishPreview;
}

UINT CDlgEditorUISetting::FlatPicture(int width, int height, bool portrait, int languageSet) {
  return edit_ui::FlatPicture(width, height, portrait, languageSet);
}

int CDlgEditorUISetting::BuildEditUIImage(BYTE** pixels, int* size, CDeviceBase* device, int languageSet) {
  return edit_ui::BuildEditUIImage(pixels, size, device, languageSet);
}

BOOL CDlgEditorUISetting::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(EditUIText(kEditorUISettingTitleText));
  // Has to run before GetClientRect, since the areas below are measured from the final window
  // size.
  PlaceWindow();
  CRect client;
  GetClientRect(&client);
  m_header = CRect(0, 0, client.right, kHeaderHeight);
  const int rowBottom = EditUIMetric(kGapMetric) / 2 + EditUIScale(kEditorUISettingRowHeight);
  const int margin = EditUIMetric(kMarginMetric) / 2;
  const int width = m_device ? kPreviewWidth : client.Width() - 2 * margin;
  const int height = m_device ? kPreviewHeight : client.Height() - rowBottom - 2 * margin;
  // Places the preview at the bottom but never over the list row. With rowBottom 40, margin 10 and
  // a client 500 high, a height of 400 gives max(50, 90) = 90, while 460 gives max(50, 30) = 50.
  const int top = std::max(rowBottom + margin, client.bottom - margin - height);
  const int left = (client.Width() - width) / 2;
  m_preview = CRect(left, top, left + width, top + height);
  CreateControls(client);
  return TRUE;
}

void CDlgEditorUISetting::PlaceWindow() {
  int width = EditUIScale(kNoDeviceWidth);
  int height = EditUIScale(kNoDeviceHeight);
  if (m_device) {
    width = EditUIMetric(kMarginMetric) + 2 * GetSystemMetrics(SM_CXBORDER) + kPreviewWidth;
    height = 2 * EditUIMetric(kGapMetric) + EditUIMetric(kRowMetric) + EditUIMetric(kMarginMetric) / 2 + kPreviewHeight;
  }
  // The frame comes on top of the client the preview needs.
  CRect window, client;
  GetWindowRect(&window);
  GetClientRect(&client);
  if (m_device) {
    // Window minus client is the frame: 866 against 850 gives 16, so the width becomes at least
    // kPreviewWidth + 16 plus half the margin metric.
    width = std::max(width, kPreviewWidth + window.Width() - client.Width() + EditUIMetric(kMarginMetric) / 2);
    height = std::max(height, kPreviewHeight + window.Height() - client.Height() + 2 * EditUIMetric(kGapMetric));
  }
  const int left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
  const int top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  // On a screen smaller than the window the centred position would be negative; 0 keeps the title
  // bar and the left edge reachable.
  MoveWindow(std::max(0, left), std::max(0, top), width, height);
}

void CDlgEditorUISetting::CreateControls(const CRect& client) {
  CDesignManagement* design = CDesignManagement::GetInstance();
  const int top = EditUIMetric(kGapMetric) / 2;
  // Lines the row up with the preview, which OnInitDialog must have set already, but keeps it
  // inside the margin when the preview is wider than the client.
  const int left = std::max(m_preview.left, client.left + EditUIMetric(kMarginMetric) / 2);
  const int listLeft = left + EditUIScale(kEditorUISettingLabelWidth);
  m_label = std::make_unique<COM_GUI_EX::CGUIEXImageLbl>();
  design->CreateLabel(m_label.get(), CRect(left, top, listLeft, top + EditUIScale(kEditorUISettingRowHeight)), EditUIText(kTypeText), this, 0);
  m_typeList = std::make_unique<CComboBox>();
  m_typeList->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST,
                     CRect(listLeft, top, listLeft + EditUIScale(kListWidth), top + EditUIScale(kEditorUISettingRowHeight)), this,
                     kTypeListId);
  design->ApplyFont(m_typeList.get(), 0);
  // The order of the two entries is fixed: OnTypeChanged stores the list index as the style, so
  // choosing the second entry stores 1.
  m_typeList->AddString(EditUIText(kRaisedText));
  m_typeList->AddString(EditUIText(kFlatText));
  m_typeList->SetCurSel(m_uiType == kRaisedStyle || m_uiType == kFlatStyle ? m_uiType : 0);
}

void CDlgEditorUISetting::OnTypeChanged() {
  const int chosen = m_typeList ? m_typeList->GetCurSel() : -1;
  if (chosen < 0) return;
  m_uiType = static_cast<WORD>(chosen);
  // Only the picture changes with the style, so the rest of the window is not invalidated.
  InvalidateRect(&m_preview, FALSE);
}

void CDlgEditorUISetting::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  // Everything is drawn on this surface and copied to the window in one step, which avoids
  // flicker.
  COM_GUI_EX::CGUIEXDC surface(&dc, client.Width(), client.Height());
  surface.Clear(RGB(255, 255, 255));
  surface.FillGradientV(&m_header, kHeaderTop, RGB(255, 255, 255), 255);
  if (m_device) {
    if (std::unique_ptr<COM_GUI_EX::CGUIEXImageData> picture = ProgramPicture(PreviewPicture()))
      surface.DrawImage(picture.get(), m_preview.left, m_preview.top, m_preview.Width(), m_preview.Height(), false);
  }
  CRect frame = m_preview;
  // Grown by one pixel on each side so that the frame surrounds the picture.
  frame.InflateRect(1, 1);
  surface.DrawRect(&frame, kPreviewFrame, 1);
  surface.BltTo(&dc, 0, 0);
}

// OnPaint covers the whole client, so erasing first would only cause flicker.
BOOL CDlgEditorUISetting::OnEraseBkgnd(CDC*) { return TRUE; }

/*
 * Lets the user choose a project's startup picture and whether the information lines appear over
 * it, with a preview at the panel's own pixel size. SetProject has to come before the dialog
 * opens, as OnInitDialog sizes the window and the preview surface from it. The picture is drawn
 * into that surface by DrawPreviewPicture whenever a choice changes; OnPaint copies the surface to
 * the window and writes the lines on top with the current time. Choices go straight into the
 * project's startup object as they are made and set m_changed.
 */
#include "editor/settings/DlgStartupSetting.h"

#include <algorithm>
#include <ctime>

#include "devices/DeviceBase.h"
#include "editor/TavolexAppState.h"
#include "foundation/common/DialogText.h"
#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/gui/ColourSurface.h"
#include "foundation/gui/DesignManagement.h"
#include "foundation/gui/GUIEXDC.h"
#include "foundation/gui/GUIEXImageData.h"
#include "foundation/gui/GUIEXImageHelpers.h"
#include "foundation/gui/GUIEXImageLbl.h"
#include "foundation/gui/GUIEXSmoothBtn.h"
#include "platform/framework/FileDialog.h"
#include "platform/gdi/DC.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/PaintDC.h"
#include "platform/win/Display.h"
#include "platform/win/Resources.h"
#include "project/Project.h"
#include "project/StartupDisplayMG.h"

namespace {

constexpr UINT kStartupSettingTitleText = 12200;
constexpr UINT kPictureText = 12201;
constexpr UINT kInformationText = 12202;
constexpr UINT kDefaultPictureText = 12203;
constexpr UINT kSetNewText = 12204;
constexpr UINT kStartupSettingYesText = 7002;
constexpr UINT kStartupSettingNoText = 7001;
constexpr UINT kImageFilterText = 8202;
// The same key reads and stores the picture folder, so the file dialog opens where the last
// picture was picked.
constexpr int kPictureFolderKey = 100;
constexpr int kNoProjectWidth = 850;
constexpr int kNoProjectHeight = 550;
// Applied to the window's outer width and height alike, in plain pixels without Scale.
constexpr int kMinimumSide = 640;
constexpr int kStartupSettingMargin = 20;
constexpr int kStartupSettingFirstRowTop = 30;
constexpr int kStartupSettingRowPitch = 40;
constexpr int kStartupSettingRowHeight = 28;
constexpr int kStartupSettingLabelWidth = 160;
constexpr int kStartupSettingButtonWidth = 130;
// Below the two rows of controls: 30 + 2 * 40 = 110 before scaling.
constexpr int kPreviewTop = kStartupSettingFirstRowTop + 2 * kStartupSettingRowPitch;
// A COLORREF holds blue in its high byte, so this is red 0x99, green 0xBB, blue 0xE5: a light
// blue.
constexpr COLORREF kStartupSettingHeaderTop = 0xE5BB99;
constexpr COLORREF kStartupSettingPreviewFrame = 0x999999;
constexpr int kTextInset = 10;
constexpr int kLineHeight = 18;
constexpr int kInformationPoints = 8;

using dialog_text::Scale;
using dialog_text::Text;

// A picture of `width` x `height` in the middle of `room`, made smaller (its sides kept in
// proportion) where the room is smaller.
CRect PictureIn(const CRect& room, int width, int height) {
  // A room whose edges have crossed counts as empty, and the picture then shrinks to nothing
  // instead of getting a negative size.
  const int roomWidth = std::max(0, room.Width());
  const int roomHeight = std::max(0, room.Height());
  if (width > roomWidth || height > roomHeight) {
    // The tighter side sets the scale for both: 400 x 200 in a 200 x 200 room gets min(0.5, 1.0)
    // and becomes 200 x 100, placed 50 below the top.
    const double scale = std::min(static_cast<double>(roomWidth) / width, static_cast<double>(roomHeight) / height);
    width = static_cast<int>(width * scale);
    height = static_cast<int>(height * scale);
  }
  const int left = room.left + (roomWidth - width) / 2;
  const int top = room.top + (roomHeight - height) / 2;
  return CRect(left, top, left + width, top + height);
}

CString LocalTimeText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32] = {};
  std::strftime(text, sizeof text, "%Y/%m/%d %H:%M:%S", &local);
  return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgStartupSetting, CDialog)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_BN_CLICKED(kSetNewId, OnSetNew)
  ON_BN_CLICKED(kDefaultPictureId, OnDefaultPicture)
  ON_CBN_SELCHANGE(kInformationListId, OnInformationChanged)
END_MESSAGE_MAP()

CDlgStartupSetting::CDlgStartupSetting(CWnd* parent) : CDialog(kTemplateId, parent) {}

CDlgStartupSetting::~CDlgStartupSetting() = default;

// A null project also clears m_startup, which the drawing code and handlers test. The size changes
// only when the project has a device.
void CDlgStartupSetting::SetProject(CProject* project) {
  m_project = project;
  m_startup = project ? project->GetStartupDisplayMG() : nullptr;
  if (CDeviceBase* device = project ? project->GetDevice() : nullptr) {
    m_width = static_cast<int>(device->GetWidth());
    m_height = static_cast<int>(device->GetHeight());
  }
}

// GetInformationArea takes its height from kInformationLines, not from this list, so a line added
// or removed here needs that constant changed too.
std::vector<CString> CDlgStartupSetting::InformationLines(const CString& now) {
  CString production, firmware, firmwareTime;
  production.Format("Production time: %s", now.GetString());
  firmware.Format("Firmware version: Tavolex2020 V%.2f", 2.13);
  firmwareTime.Format("Firmware time: %s", now.GetString());
  return {"Corvane Human Machine Interface Products",
          "Bootload version: 6.37",
          production,
          firmware,
          firmwareTime,
          "Data storage system initialization ...",
          "Hardware initialization completed ..."};
}

BOOL CDlgStartupSetting::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(Text(kStartupSettingTitleText));
  // The window gets its final size first, since the client rectangle read next decides where the
  // preview goes.
  PlaceWindow();
  CRect client;
  GetClientRect(&client);
  m_header = CRect(0, 0, client.right, kHeaderHeight);
  // With a project the preview has exactly the panel's pixels, unscaled; without one it fills the
  // client area inside the margins.
  const int previewWidth = m_project ? m_width : client.Width() - 2 * Scale(kStartupSettingMargin);
  const int previewHeight = m_project ? m_height : client.Height() - Scale(kPreviewTop) - Scale(kStartupSettingMargin);
  // Height left under the controls, bottom margin included, is split evenly above and below the
  // preview. A 272 high panel in a 600 high client at scale 1 leaves 600 - 110 - 272 = 218, so the
  // preview starts at 110 + 109 = 219.
  const int spare = client.Height() - Scale(kPreviewTop) - previewHeight;
  const int top = Scale(kPreviewTop) + std::max(0, spare / 2);
  const int left = (client.Width() - previewWidth) / 2;
  m_preview = CRect(left, top, left + previewWidth, top + previewHeight);
  m_previewSurface = COM_GUI_EX::MakeColourSurface(previewWidth, previewHeight);
  m_previewSurface->Clear(RGB(255, 255, 255));
  DrawPreviewPicture();
  // Needs m_preview, because the controls line up with its left edge.
  CreateControls();
  m_information->AddString(Text(kStartupSettingYesText));
  m_information->AddString(Text(kStartupSettingNoText));
  m_information->SetCurSel(m_startup && m_startup->GetMode() == 0 ? 1 : 0);
  // Set last: until then OnInformationChanged ignores the list, so filling it can't count as a
  // change by the user.
  m_listReady = TRUE;
  return TRUE;
}

void CDlgStartupSetting::PlaceWindow() {
  CRect window, client;
  GetWindowRect(&window);
  GetClientRect(&client);
  // MoveWindow takes the outer size, so the frame's share is measured and added to the room the
  // panel needs.
  const int frameWidth = window.Width() - client.Width();
  const int frameHeight = window.Height() - client.Height();
  int width = Scale(kNoProjectWidth);
  int height = Scale(kNoProjectHeight);
  if (m_project) {
    width = m_width + 2 * Scale(kStartupSettingMargin) + frameWidth;
    height = m_height + Scale(kPreviewTop) + Scale(kStartupSettingMargin) + frameHeight;
  }
  width = std::max(width, kMinimumSide);
  height = std::max(height, kMinimumSide);
  const int left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
  const int top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  // A window larger than the screen starts at 0 instead of a negative position, which keeps its
  // title bar in reach.
  MoveWindow(std::max(0, left), std::max(0, top), width, height);
}

void CDlgStartupSetting::CreateControls() {
  CDesignManagement* design = CDesignManagement::GetInstance();
  const int left = m_preview.left;
  const int fieldLeft = left + Scale(kStartupSettingLabelWidth);
  for (int row = 0; row < 2; ++row) {
    const int top = Scale(kStartupSettingFirstRowTop + row * kStartupSettingRowPitch);
    auto label = std::make_unique<COM_GUI_EX::CGUIEXImageLbl>();
    design->CreateLabel(label.get(), CRect(left, top, fieldLeft, top + Scale(kStartupSettingRowHeight)),
                        Text(row == 0 ? kPictureText : kInformationText), this, 0);
    m_labels.push_back(std::move(label));
  }
  const int top = Scale(kStartupSettingFirstRowTop);
  const CRect defaultPlace(fieldLeft, top, fieldLeft + Scale(kStartupSettingButtonWidth), top + Scale(kStartupSettingRowHeight));
  const CRect setNewPlace(defaultPlace.right + Scale(10), top, defaultPlace.right + Scale(10 + kStartupSettingButtonWidth),
                          top + Scale(kStartupSettingRowHeight));
  m_defaultPicture = std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>();
  m_defaultPicture->CreateText(Text(kDefaultPictureText), &defaultPlace, this, kDefaultPictureId, nullptr, false);
  m_setNew = std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>();
  m_setNew->CreateText(Text(kSetNewText), &setNewPlace, this, kSetNewId, nullptr, false);
  const int listTop = Scale(kStartupSettingFirstRowTop + kStartupSettingRowPitch);
  m_information = std::make_unique<CComboBox>();
  m_information->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST,
                        CRect(fieldLeft, listTop, fieldLeft + Scale(kStartupSettingButtonWidth), listTop + Scale(kStartupSettingRowHeight)), this,
                        kInformationListId);
  design->ApplyFont(m_information.get(), 0);
}

// Draws the project's picture over the whole surface, or the built-in one on black when there is
// no picture or its bytes give no width or height. Callers invalidate the window afterwards, as
// this changes the surface alone.
void CDlgStartupSetting::DrawPreviewPicture() {
  const BYTE* bytes = nullptr;
  UINT length = 0;
  if (m_startup) m_startup->GetImage(bytes, length);
  const CSize size = m_previewSurface->GetSize();
  if (bytes != nullptr && length > 0) {
    COM_GUI_EX::CGUIEXImageData picture(bytes, static_cast<int>(length));
    if (picture.GetWidth() > 0 && picture.GetHeight() > 0) {
      m_previewSurface->DrawImage(&picture, 0, 0, size.cx, size.cy, false);
      return;
    }
  }
  // Wipes what was drawn before, since the built-in picture may leave part of the surface
  // uncovered.
  m_previewSurface->Clear(RGB(0, 0, 0));
  const CRect place = GetBuiltInPicturePlace();
  m_previewSurface->DrawResourceImage(kBuiltInPicture, "PNG", GetModuleHandle(nullptr), place.left, place.top, place.Width(),
                                      place.Height(), false);
}

// Gives the room the lines take, relative to the panel's corner, or an empty rectangle while they
// are off. The font has to match the one in DrawInformation, or the measured width won't fit the
// text drawn.
CRect CDlgStartupSetting::GetInformationArea() const {
  if (!m_previewSurface || !m_startup || m_startup->GetMode() == 0) return CRect();
  m_previewSurface->SetFont("Arial", CParametersBase::GetInstance().Unscale(kInformationPoints));
  int widest = 0;
  for (const CString& line : InformationLines(LocalTimeText())) {
    int width = 0, height = 0;
    m_previewSurface->MeasureTextEx(line, &width, &height);
    widest = std::max(widest, width);
  }
  return CRect(kTextInset, kTextInset, kTextInset + widest, kTextInset + kInformationLines * kLineHeight);
}

// The picture in the middle of the panel, as the panel shows it; where the information lines
// would cover it (a small panel), in the middle of the room beside them or below them, made
// smaller only when neither holds it whole.
CRect CDlgStartupSetting::GetBuiltInPicturePlace() const {
  // Before the preview surface exists the panel size from SetProject stands in for it.
  const CSize size = m_previewSurface ? m_previewSurface->GetSize() : CSize(m_width, m_height);
  const CRect panel(0, 0, size.cx, size.cy);
  const CRect middle = PictureIn(panel, kBuiltInWidth, kBuiltInHeight);
  const CRect lines = GetInformationArea();
  CRect both;
  // The middle is kept when the lines are off or don't touch the picture there.
  if (lines.IsRectEmpty() || !both.IntersectRect(middle, lines)) return middle;
  const CRect beside(lines.right + kTextInset, 0, panel.right, panel.bottom);
  const CRect below(0, lines.bottom + kTextInset, panel.right, panel.bottom);
  const CRect besidePlace = PictureIn(beside, kBuiltInWidth, kBuiltInHeight);
  const CRect belowPlace = PictureIn(below, kBuiltInWidth, kBuiltInHeight);
  // Both places keep the picture's proportions, so the larger area is the larger picture. For a
  // 400 x 200 picture, 220 x 272 beside gives 220 x 110 and 480 x 126 below gives 252 x 126, so
  // below wins; a tie goes to beside.
  return besidePlace.Width() * besidePlace.Height() >= belowPlace.Width() * belowPlace.Height() ? besidePlace : belowPlace;
}

void CDlgStartupSetting::OnSetNew() {
  CString folder;
  theApp.GetQuickSaveFolder(folder, kPictureFolderKey);
  CFileDialog dialog(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, Text(kImageFilterText), this);
  // This stores a pointer into folder's text, so folder must live until DoModal returns.
  dialog.m_ofn.lpstrInitialDir = folder;
  if (dialog.DoModal() != IDOK) return;
  const CString path = dialog.GetPathName();
  // Remembered before the conversion, so the folder is kept even when the file turns out to be no
  // picture.
  theApp.SetQuickSaveFolder(path, kPictureFolderKey);
  BYTE* bytes = nullptr;
  int size = 0;
  COM_GUI_EX::ConvertImageToPng(path, &bytes, &size, false, 0, 0, nullptr);
  // Takes over the array from the conversion, so that the early return below frees it.
  std::unique_ptr<BYTE[]> converted(bytes);
  // A file that is no picture leaves the project's picture as it was.
  if (!converted || size <= 0 || m_startup == nullptr) return;
  m_changed = TRUE;
  // release() hands the array on to the startup object; it must not be used or freed here
  // afterwards.
  m_startup->SetImage(converted.release(), static_cast<UINT>(size));
  DrawPreviewPicture();
  Invalidate(FALSE);
}

void CDlgStartupSetting::OnDefaultPicture() {
  m_changed = TRUE;
  // An empty image makes DrawPreviewPicture fall back to the built-in picture.
  if (m_startup) m_startup->SetImage(nullptr, 0);
  DrawPreviewPicture();
  Invalidate(FALSE);
}

void CDlgStartupSetting::OnInformationChanged() {
  if (!m_listReady || m_startup == nullptr) return;
  m_changed = TRUE;
  // Stored before the redraw, because GetInformationArea reads the mode to decide whether the
  // picture must make room.
  m_startup->SetMode(m_information->GetCurSel() == 0 ? 1 : 0);
  // The built-in picture gives way to the lines only while they are shown.
  DrawPreviewPicture();
  Invalidate(FALSE);
}

// Draws in window coordinates, hence the added preview corner. Line i starts 10 + 18 * i below the
// top of the preview, so the seventh is at 118.
void CDlgStartupSetting::DrawInformation(COM_GUI_EX::CGUIEXDC& surface) const {
  surface.SetFont("Arial", CParametersBase::GetInstance().Unscale(kInformationPoints));
  surface.SetBrushColor(RGB(255, 255, 255));
  const std::vector<CString> lines = InformationLines(LocalTimeText());
  for (size_t i = 0; i < lines.size(); ++i) {
    surface.DrawTextAt(lines[i], static_cast<float>(m_preview.left + kTextInset),
                       static_cast<float>(m_preview.top + kTextInset + static_cast<int>(i) * kLineHeight));
  }
}

// Everything is put together on an off-screen surface and copied in one go, which avoids flicker.
// The lines come after the preview, or it would cover them.
void CDlgStartupSetting::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  COM_GUI_EX::CGUIEXDC surface(&dc, client.Width(), client.Height());
  surface.Clear(RGB(255, 255, 255));
  surface.FillGradientV(&m_header, kStartupSettingHeaderTop, RGB(255, 255, 255), 255);
  if (m_previewSurface) m_previewSurface->BltTo(surface.GetDC(), m_preview.left, m_preview.top);
  CRect frame = m_preview;
  // Moves the frame one pixel outward, so that it surrounds the panel's picture without hiding its
  // edge.
  frame.InflateRect(1, 1);
  surface.DrawRect(&frame, kStartupSettingPreviewFrame, 1);
  if (m_startup && m_startup->GetMode() != 0) DrawInformation(surface);
  surface.BltTo(&dc, 0, 0);
}

// OnPaint covers the whole client area, so erasing it first would only cause flicker.
BOOL CDlgStartupSetting::OnEraseBkgnd(CDC*) { return TRUE; }

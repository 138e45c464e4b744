/*
 * Gives dialogs a common frame, position, backdrop and label style. MakeBackdrop returns an
 * off-screen surface with font and ink already set, DrawLabel writes on it, and the dialog copies
 * it when painting. MakeBorderless and PlaceAtAnchor come first, since they change the client area
 * that MakeBackdrop measures.
 */
#include "simulation/SimulationDialogLook.h"

#include "foundation/common/Language.h"
#include "foundation/gui/DesignManagement.h"
#include "foundation/gui/GUIEXDC.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowMessages.h"
#include "platform/ui/Wnd.h"
#include "platform/win/Display.h"

namespace simulation_dialog {

namespace {
constexpr UINT kLookBackdropPicture = 256;
constexpr COLORREF kLookLabelInk = RGB(51, 51, 51);
}  // namespace

void MakeBorderless(CWnd& dialog) {
  // SWP_FRAMECHANGED makes Windows recalculate the frame after the style change.
  dialog.ModifyStyle(WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, WS_BORDER, SWP_FRAMECHANGED);
}

void PlaceAtAnchor(CWnd& dialog, int width, int height, int anchorX, int anchorY) {
  int left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
  int top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  // Anchor 0, 0 means none: 260 by 290 on a 1920 by 1080 screen is centred at 830, 395. Anchor
  // 1000, 50 gives left 740, top 50.
  if (anchorX != 0 || anchorY != 0) {
    left = anchorX - width;
    top = anchorY;
  }
  dialog.MoveWindow(left, top, width, height, FALSE);
}

std::unique_ptr<COM_GUI_EX::CGUIEXDC> MakeBackdrop(CWnd& dialog) {
  CRect client;
  dialog.GetClientRect(&client);
  CClientDC reference(&dialog);
  auto surface = std::make_unique<COM_GUI_EX::CGUIEXDC>(&reference, client.Width(), client.Height());
  surface->Clear(RGB(255, 255, 255));
  surface->DrawResourceImage(kLookBackdropPicture, "PNG", nullptr, 0, 0, client.Width(), client.Height(), false);
  CDesignManagement::GetInstance()->SelectFont(surface.get());
  surface->SetBrushColor(kLookLabelInk);
  return surface;
}

void DrawLabel(COM_GUI_EX::CGUIEXDC& surface, UINT textId, int left, int top, int right, int height) {
  const CRect place(left, top, right, top + height);
  surface.DrawText(CLanguage::GetInstance().LoadText(textId), &place, COM_GUI_EX::GUIEX_ALIGN_LEFT, true);
}

}  // namespace simulation_dialog

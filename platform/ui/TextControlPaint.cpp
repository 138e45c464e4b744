// The look of statics.
#include <algorithm>
#include <string>

#include "platform/gdi/GdiDraw.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/GdiText.h"
#include "platform/ui/ControlDrawing.h"
#include "platform/ui/ControlPaint.h"
#include "platform/ui/Icon.h"
#include "platform/ui/Message.h"
#include "platform/ui/Paint.h"
#include "platform/ui/StaticControl.h"
#include "platform/ui/SysColors.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowMessages.h"

namespace {

using namespace platform::ui;

// Translates a label's style into DrawText flags. SS_CENTER with SS_CENTERIMAGE, for example, ends
// as DT_CENTER, DT_SINGLELINE and DT_VCENTER.
UINT StaticFormat(DWORD style) {
  // '&' marks the mnemonic of a label, as in a button, unless the label asks to show it.
  UINT format = DT_WORDBREAK;
  if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
  if (style & SS_EDITCONTROL) format |= DT_EDITCONTROL;
  switch (style & SS_TYPEMASK) {
    case SS_CENTER: format |= DT_CENTER; break;
    case SS_RIGHT: format |= DT_RIGHT; break;
    default: format |= DT_LEFT; break;
  }
  // DT_VCENTER works only on a single line, so word breaking is taken out again.
  if (style & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
  return format;
}

}  // namespace

namespace platform::ui {

// Paints the background first and then the text or icon the style's type calls for. The type and
// flags are read at each paint, so a changed style shows at the next one.
LRESULT PaintStatic(HWND label) {
  PAINTSTRUCT paint{};
  const HDC dc = BeginPaint(label, &paint);
  if (!dc) return 0;
  RECT client{};
  GetClientRect(label, &client);
  const HGDIOBJ font = SelectControlFont(label, dc);
  const HBRUSH brush = AskControlColors(label, dc, WM_CTLCOLORSTATIC);
  FillRect(dc, &client, brush);
  SetBkMode(dc, TRANSPARENT);
  // Must follow AskControlColors, so that the grey of a disabled label replaces the text colour
  // chosen there.
  if (!IsWindowEnabled(label)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  const DWORD style = static_cast<DWORD>(GetWindowLongA(label, GWL_STYLE));
  const DWORD type = style & SS_TYPEMASK;
  if (type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT) {
    const std::string text = WindowTextOf(label);
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &client, StaticFormat(style));
  } else if (type == SS_ICON) {
    // The icon fills the control's square, as the control takes the icon's size.
    const auto icon = reinterpret_cast<HICON>(SendMessageA(label, STM_GETIMAGE, IMAGE_ICON, 0));
    // The shorter side keeps the icon square and inside the control: a client area of 32 by 40
    // gives 32. An empty one draws nothing.
    const int side = std::min(client.right, client.bottom);
    if (icon && side > 0) DrawIconEx(dc, 0, 0, icon, side, side, 0, nullptr, DI_NORMAL);
  }
  // The earlier font goes back before EndPaint gives up the device context.
  SelectObject(dc, font);
  EndPaint(label, &paint);
  return 0;
}

}  // namespace platform::ui

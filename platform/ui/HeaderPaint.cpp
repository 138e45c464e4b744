// The header's flat look: captions on the window colour, a thin line after each item and
// under the row; a pressed item takes the pressed-button colour. Owner-drawn items are drawn
// by the parent through WM_DRAWITEM.
#include "platform/ui/HeaderPaint.h"

#include "platform/gdi/GdiDraw.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/GdiText.h"
#include "platform/ui/ControlDrawing.h"
#include "platform/ui/HeaderControl.h"
#include "platform/ui/Message.h"
#include "platform/ui/Paint.h"
#include "platform/ui/SysColors.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowMessages.h"

namespace {

using namespace platform::ui;

constexpr int kTextMargin = 6;

void SendDrawItem(HWND header, HDC dc, int index, const RECT& rect, const HeaderPaintItem& item) {
  DRAWITEMSTRUCT draw{};
  draw.CtlType = ODT_HEADER;
  draw.CtlID = static_cast<UINT>(GetDlgCtrlID(header));
  draw.itemID = static_cast<UINT>(index);
  draw.itemAction = ODA_DRAWENTIRE;
  draw.itemState = item.pressed ? ODS_SELECTED : 0;
  draw.hwndItem = header;
  draw.hDC = dc;
  draw.rcItem = rect;
  draw.itemData = static_cast<ULONG_PTR>(item.data);
  // The send returns only once the parent has handled it, so the structure can live on the stack
  // and the DC is still open.
  SendMessageA(GetParent(header), WM_DRAWITEM, draw.CtlID, reinterpret_cast<LPARAM>(&draw));
}

UINT Alignment(int format) {
  switch (format & HDF_JUSTIFYMASK) {
    case HDF_RIGHT: return DT_RIGHT;
    case HDF_CENTER: return DT_CENTER;
    default: return DT_LEFT;
  }
}

// Takes the rectangle by value, so the margins cut here do not shift the line PaintHeader draws
// afterwards. An item from 0 to 100 leaves 6 to 94 for its caption.
void DrawCaption(HDC dc, RECT rect, const HeaderPaintItem& item) {
  if (item.pressed) FillSolid(dc, rect, kButtonPressed);
  rect.left += kTextMargin;
  rect.right -= kTextMargin;
  int cx = 0;
  int cy = 0;
  // The size call also tests the list: for a null or destroyed one it returns FALSE, and the
  // caption is drawn without a picture.
  if ((item.format & HDF_IMAGE) && item.image >= 0 && ImageList_GetIconSize(item.images, &cx, &cy)) {
    ImageList_Draw(item.images, item.image, dc, rect.left, (rect.top + rect.bottom - cy) / 2, ILD_TRANSPARENT);
    // With a 16-pixel picture in that item the text starts at 6 + 16 + 3 = 25.
    rect.left += cx + kTextMargin / 2;
  }
  if (rect.right <= rect.left || item.text.empty()) return;
  DrawTextA(dc, item.text.c_str(), static_cast<int>(item.text.size()), &rect,
            Alignment(item.format) | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

}  // namespace

namespace platform::ui {

COLORREF HeaderLineColor() { return RGB(213, 213, 213); }

LRESULT PaintHeader(HWND header) {
  PAINTSTRUCT paint{};
  const HDC dc = BeginPaint(header, &paint);
  if (!dc) return 0;
  RECT client{};
  GetClientRect(header, &client);
  // Covers the whole client area, including the part to the right of the last item, which the loop
  // does not reach.
  FillSolid(dc, client, GetSysColor(COLOR_WINDOW));
  const HGDIOBJ font = SelectControlFont(header, dc);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(IsWindowEnabled(header) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
  const int count = static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0));
  for (int index = 0; index < count; ++index) {
    HeaderPaintItem item;
    RECT rect{};
    if (!HeaderItemForPaint(header, index, &item) || !SendMessageA(header, HDM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect)))
      continue;
    // A zero-width item is skipped whole; its line, drawn at right - 1, would fall outside it.
    if (rect.right <= rect.left) continue;
    if (item.format & HDF_OWNERDRAW)
      SendDrawItem(header, dc, index, rect, item);
    else
      DrawCaption(dc, rect, item);
    // Drawn after the item, so neither the pressed fill nor the parent's drawing can cover it. An
    // item from 0 to 100 has its line in column 99.
    FillSolid(dc, RECT{rect.right - 1, rect.top, rect.right, rect.bottom}, HeaderLineColor());
  }
  // Comes after the loop for the same reason: items may fill the full height of the row.
  FillSolid(dc, RECT{client.left, client.bottom - 1, client.right, client.bottom}, HeaderLineColor());
  // The font that SelectControlFont handed back goes into the DC again before EndPaint gives the
  // DC up.
  SelectObject(dc, font);
  EndPaint(header, &paint);
  return 0;
}

}  // namespace platform::ui

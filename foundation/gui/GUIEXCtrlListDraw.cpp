// The report list's row drawing: every cell in its own colour, then its picture, GIF frame
// or text by the column's type. Selection shows only through the colours the owner sets.
#include <cstdlib>

#include "foundation/gui/GUIEXCtrlList.h"
#include "foundation/gui/GUIEXGIF.h"
#include "foundation/gui/ListCellText.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiText.h"
#include "platform/ui/ImageList.h"

namespace COM_GUI_EX {

namespace {

// Values match the column types. 5 to 8 must stay contiguous, because DrawCellText picks the
// UTF-16 path with one range test.
enum DrawnType { kPicture = 3, kGifFrame = 4, kUnicodeFirst = 5, kUnicodeLast = 7, kReferenceAware = 8 };
constexpr int kTextIndent = 2;

// The format is tested bit by bit because it can carry other flags; left alignment has no bit of
// its own and is what remains.
UINT TextAlignment(int format) {
  if (format & LVCFMT_CENTER) return DT_CENTER;
  if (format & LVCFMT_RIGHT) return DT_RIGHT;
  return DT_LEFT;
}

}  // namespace

// Cells are laid side by side from the row's left edge by column width: from 0, widths 80 and 120
// give 0 to 80 and 80 to 200.
void CGUIEXCtrlList::DrawItem(LPDRAWITEMSTRUCT item) {
  if (!item) return;
  CDC* dc = CDC::FromHandle(item->hDC);
  // Must come before the cells, since DrawCellImage draws through the cache without checking for
  // it.
  EnsureDrawingCache(dc);
  dc->SetBkColor(GetTextBkColor());
  dc->SetTextColor(GetTextColor());
  // Pictures shrunk by StretchBlt drop the surplus pixel lines; the default mode would combine
  // them and spoil the colours.
  dc->SetStretchBltMode(COLORONCOLOR);
  const CRect bounds(item->rcItem);
  const int row = static_cast<int>(item->itemID);
  int left = bounds.left;
  for (int column = 0;; ++column) {
    LVCOLUMN info{};
    info.mask = LVCF_FMT | LVCF_WIDTH;
    // GetColumn fails past the last column, and that is the loop's only way out.
    if (!GetColumn(column, &info)) break;
    const CRect cell(left, bounds.top, left + info.cx, bounds.bottom);
    DrawCell(dc, row, column, info, cell);
    left = cell.right;
  }
}

// Made once, at the client size of the first paint, as the scratch surface pictures are
// drawn on before they are stretched into their cells.
void CGUIEXCtrlList::EnsureDrawingCache(CDC* itemDC) {
  if (m_pCacheDC) return;
  CRect client;
  GetClientRect(&client);
  m_pCacheDC = std::make_unique<CDC>();
  m_pCacheBitmap = std::make_unique<CBitmap>();
  m_pCacheDC->CreateCompatibleDC(itemDC);
  // Made compatible with the item's DC because a new memory DC holds a monochrome bitmap. A zero
  // size would also yield a monochrome one, hence at least 1 by 1.
  m_pCacheBitmap->CreateCompatibleBitmap(itemDC, std::max(1, client.Width()), std::max(1, client.Height()));
  // The earlier bitmap is kept so that the destructor can select it back before the cache bitmap
  // is deleted.
  m_pCacheOldBitmap = m_pCacheDC->SelectObject(m_pCacheBitmap.get());
}

void CGUIEXCtrlList::DrawCell(CDC* dc, int row, int column, const LVCOLUMN& info, const CRect& cell) {
  // The leftmost pixel column stays the list's, a thin divider between the cells.
  dc->FillSolidRect(cell.left + 1, cell.top, cell.Width() - 1, cell.Height(), GetCellBkColor(row, column));
  // Types without a case of their own, the UTF-16 ones included, are drawn as text.
  switch (GetColumnType(column)) {
    case kGifFrame: DrawCellGIF(dc, row, column, cell); break;
    case kPicture: DrawCellImage(dc, row, column, cell); break;
    default: DrawCellText(dc, row, column, info.fmt, cell); break;
  }
}

void CGUIEXCtrlList::DrawCellGIF(CDC* dc, int row, int column, const CRect& cell) {
  const CString text = GetItemText(row, column);
  CGUIEXGIF* gif = GetCellGIF(row, column);
  if (text.IsEmpty() || !gif) return;
  // Text that does not start with a number reads as 0 and shows the first frame; "2" shows the
  // third.
  const long frame = std::strtol(text, nullptr, 10);
  if (frame < 0 || static_cast<unsigned long>(frame) >= gif->GetFrameCount()) return;
  // Selected right before drawing, so cells that share one GIF can each show their own frame.
  gif->SelectFrame(static_cast<UINT>(frame));
  const CRect fitted = FitImageInCell(gif->GetWidth(), gif->GetHeight(), cell);
  if (fitted.IsRectEmpty()) return;
  gif->Draw(dc, fitted.left, fitted.top, fitted.Width(), fitted.Height());
}

void CGUIEXCtrlList::DrawCellImage(CDC* dc, int row, int column, const CRect& cell) {
  CImageList* images = GetImageList(LVSIL_SMALL);
  const int index = GetCellImage(row, column);
  IMAGEINFO image{};
  // Each test guards the next; a cell that fails one keeps just its background colour.
  if (!images || index == CListCellTable::kNoImage || !images->GetImageInfo(index, &image)) return;
  const int width = image.rcImage.right - image.rcImage.left;
  const int height = image.rcImage.bottom - image.rcImage.top;
  const CRect fitted = FitImageInCell(width, height, cell);
  if (fitted.IsRectEmpty()) return;
  // Drawn at its own size in the cache's top left corner, the same area StretchBlt then reads.
  images->Draw(m_pCacheDC.get(), index, POINT{0, 0}, ILD_NORMAL);
  dc->StretchBlt(fitted.left, fitted.top, fitted.Width(), fitted.Height(), m_pCacheDC.get(), 0, 0, width, height,
                 SRCCOPY);
}

void CGUIEXCtrlList::DrawCellText(CDC* dc, int row, int column, int format, const CRect& cell) {
  const CString text = GetItemText(row, column);
  if (text.IsEmpty()) return;
  CRect place = cell;
  place.left += kTextIndent;
  const UINT layout = DT_SINGLELINE | DT_VCENTER | TextAlignment(format);
  const int type = GetColumnType(column);
  if (type >= kUnicodeFirst && type <= kReferenceAware) {
    // Type 8 resolves its text the way the drop-down list does, so the cell and its list entry
    // look alike.
    const CStringW wide = type == kReferenceAware ? ConvertCellTextReferenceAware(text) : DecodeCellText(text);
    // The wide call is needed because converting to the ANSI code page could lose characters.
    DrawTextW(dc->GetSafeHdc(), wide, wide.GetLength(), &place, layout);
    return;
  }
  dc->DrawText(text, &place, layout);
}

}  // namespace COM_GUI_EX

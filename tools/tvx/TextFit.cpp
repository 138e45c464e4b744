#include "tools/tvx/TextFit.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "foundation/gui/ControlMultiStyle.h"
#include "foundation/gui/ControlStyle.h"
#include "foundation/gui/GUIEXCtrlList.h"
#include "foundation/gui/GUIEXHeaderCtrl.h"
#include "foundation/gui/ListCellText.h"
#include "platform/framework/StatusBar.h"
#include "platform/gdi/Gdiplus.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/GdiText.h"
#include "platform/ui/ButtonControl.h"
#include "platform/ui/ComboBoxControl.h"
#include "platform/ui/ControlPaint.h"
#include "platform/ui/EditScrolling.h"
#include "platform/ui/ListViewControl.h"
#include "platform/ui/RichEditControl.h"
#include "platform/ui/HeaderControl.h"
#include "platform/ui/ImageListApi.h"
#include "platform/ui/Message.h"
#include "platform/ui/StaticControl.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowMessages.h"
#include "platform/ui/Wnd.h"
#include "platform/win/CodePage.h"
#include "project/AttributeBase.h"
#include "properties/AttributeDspBase.h"

namespace {

// Room a standard control keeps around its text: a push button's frame, a box or circle
// beside a check box or radio button.
constexpr int kButtonFrame = 6;
constexpr int kCheckMark = 18;
constexpr int kMostPanes = 64;
// A column header's caption keeps this much room on either side, and as much again beside
// its picture; the kit's header keeps a pixel.
constexpr int kHeaderMargin = 6;
constexpr int kKitHeaderMargin = 1;
// An edit starts its text two pixels in and shows it up to its edge; a drop-down list's field draws its text
// from five pixels in and stops three short of its arrow button.
constexpr int kEditMargin = 2;
constexpr int kComboTextMargin = 8;
// A list view's cell keeps four pixels either side of its text; the kit's list two on the left.
constexpr int kListCellMargin = 4;
constexpr int kKitCellIndent = 2;
// The kit list's cell kinds that hold a picture, and those whose texts are stored encoded.
constexpr int kKitPictureCell = 3;
constexpr int kKitGifCell = 4;
constexpr int kKitUnicodeFirst = 5;
constexpr int kKitReferenceAware = 8;

std::string ClassOf(HWND hwnd) {
  char name[64] = {};
  GetClassNameA(hwnd, name, sizeof name);
  return name;
}

std::string TextOf(HWND hwnd) {
  const int length = GetWindowTextLengthA(hwnd);
  if (length <= 0) return {};
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  text.resize(static_cast<std::size_t>(GetWindowTextA(hwnd, text.data(), length + 1)));
  return text;
}

// What a mnemonic text shows: "&&" an ampersand, "&x" an x.
std::string Shown(const std::string& text) {
  std::string shown;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    shown += text[i];
  }
  return shown;
}

// A standard control's text in its WM_GETFONT font (without one, the stock font it paints
// in): across on one line, or down when laid out in `wrapWidth` (> 0).
SIZE GdiExtent(HWND control, const std::string& text, int wrapWidth, int stockFont = DEFAULT_GUI_FONT) {
  const HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageA(control, WM_GETFONT, 0, 0));
  if (!font) font = GetStockObject(stockFont);
  const HGDIOBJ previous = SelectObject(dc, font);
  RECT box{0, 0, std::max(wrapWidth, 1), 0};
  const UINT format = DT_CALCRECT | DT_NOPREFIX | (wrapWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE);
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &box, format);
  SelectObject(dc, previous);
  DeleteDC(dc);
  return SIZE{box.right - box.left, box.bottom - box.top};
}

SIZE GdiExtentWide(HWND control, const CStringW& text) {
  const HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageA(control, WM_GETFONT, 0, 0));
  if (!font) font = GetStockObject(DEFAULT_GUI_FONT);
  const HGDIOBJ previous = SelectObject(dc, font);
  RECT box{0, 0, 1, 0};
  DrawTextW(dc, text.GetString(), text.GetLength(), &box, DT_CALCRECT | DT_NOPREFIX | DT_SINGLELINE);
  SelectObject(dc, previous);
  DeleteDC(dc);
  return SIZE{box.right - box.left, box.bottom - box.top};
}

// A kit control's text in its own face and size, as the kit draws it.
Gdiplus::SizeF KitExtent(const COM_GUI_EX::CControlStyle& style, const std::string& text, float wrapWidth) {
  const std::u16string face = platform::AnsiToWide(style.GetFontFace());
  const std::u16string wide = platform::AnsiToWide(text.c_str());
  Gdiplus::Font font(face.c_str(), static_cast<Gdiplus::REAL>(style.GetFontSize()), Gdiplus::FontStyleRegular,
                     Gdiplus::UnitPoint);
  const HDC dc = CreateCompatibleDC(nullptr);
  Gdiplus::SizeF size;
  {
    Gdiplus::Graphics graphics(dc);
    std::unique_ptr<Gdiplus::StringFormat> format(Gdiplus::StringFormat::GenericTypographic()->Clone());
    if (wrapWidth <= 0) format->SetFormatFlags(format->GetFormatFlags() | Gdiplus::StringFormatFlagsNoWrap);
    Gdiplus::RectF box;
    graphics.MeasureString(wide.c_str(), -1, &font, Gdiplus::RectF(0, 0, std::max(wrapWidth, 0.0f), 0), format.get(),
                           &box);
    size = Gdiplus::SizeF(box.Width, box.Height);
  }
  DeleteDC(dc);
  return size;
}

const COM_GUI_EX::CControlStyle* KitStyleOf(HWND hwnd) {
  CWnd* window = CWnd::FromHandlePermanent(hwnd);
  if (!window) return nullptr;
  if (auto* style = dynamic_cast<COM_GUI_EX::CControlStyle*>(window)) return style;
  if (auto* styles = dynamic_cast<COM_GUI_EX::CControlMultiStyle*>(window))
    return styles->FindStyle(styles->GetCurrentState());
  return nullptr;
}

std::string Name(HWND hwnd) { return std::to_string(GetDlgCtrlID(hwnd)) + " " + ClassOf(hwnd); }

// A text that does not fit on one line wraps where its control wraps it; it is cut when the
// wrapped lines are taller than the control.
void CheckKitControl(HWND hwnd, const COM_GUI_EX::CControlStyle& style, const std::string& text, const RECT& client,
                     std::vector<tagCutText>& cut) {
  const int room = static_cast<int>(client.right) - style.GetTextOffset().x;
  const int height = static_cast<int>(client.bottom) - style.GetTextOffset().y;
  const Gdiplus::SizeF line = KitExtent(style, text, 0);
  if (line.Width <= static_cast<float>(room) + 0.5f) return;
  if (room <= 0) {
    cut.push_back({Name(hwnd), text, static_cast<int>(line.Width + 0.99f), std::max(room, 0), false});
    return;
  }
  const Gdiplus::SizeF wrapped = KitExtent(style, text, static_cast<float>(room));
  if (wrapped.Height <= static_cast<float>(height) + 0.5f)
    return;
  const bool wraps = line.Height + 0.5f < wrapped.Height;
  cut.push_back({Name(hwnd), text, static_cast<int>(wraps ? wrapped.Height + 0.99f : line.Width + 0.99f),
                 wraps ? height : room, wraps});
}

void CheckStandardControl(HWND hwnd, const std::string& className, const std::string& text, const RECT& client,
                          std::vector<tagCutText>& cut) {
  const DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
  int room = static_cast<int>(client.right);
  bool wraps = false;
  if (className == "Button") {
    const DWORD type = style & BS_TYPEMASK;
    if (type == BS_GROUPBOX) room -= 2 * kButtonFrame;
    else if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON ||
             type == BS_3STATE || type == BS_AUTO3STATE)
      room -= kCheckMark;
    else
      room -= kButtonFrame;
    // Buttons keep to one line here.
  } else {
    const DWORD type = style & SS_TYPEMASK;
    if (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT) return;  // pictures, frames
    wraps = !(style & SS_CENTERIMAGE);
  }
  const std::string shown = className == "Static" && (style & SS_NOPREFIX) ? text : Shown(text);
  const SIZE line = GdiExtent(hwnd, shown, 0);
  if (line.cx <= room) return;
  if (wraps) {
    const SIZE wrapped = GdiExtent(hwnd, shown, room);
    if (wrapped.cy <= client.bottom && wrapped.cx <= room) return;
    if (wrapped.cx <= room) {
      cut.push_back({Name(hwnd), text, static_cast<int>(wrapped.cy), static_cast<int>(client.bottom), true});
      return;
    }
  }
  cut.push_back({Name(hwnd), text, static_cast<int>(line.cx), room, false});
}

void CheckStatusBar(HWND hwnd, CStatusBar& bar, std::vector<tagCutText>& cut) {
  for (int index = 0; index < kMostPanes; ++index) {
    RECT pane{-1, -1, -1, -1};
    bar.GetItemRect(index, &pane);
    if (pane.left == -1 && pane.right == -1) return;
    const std::string text = bar.GetPaneText(index).GetString();
    if (text.empty()) continue;
    const int room = static_cast<int>(pane.right - pane.left) - 2 * 4;  // the pane's margins
    const SIZE line = GdiExtent(hwnd, text, 0);
    if (line.cx > room) cut.push_back({"pane " + std::to_string(index), text, static_cast<int>(line.cx), room, false});
  }
}

// A column header draws each caption on one line between its margins and ends a longer one
// with an ellipsis; an owner-drawn column draws its own. The kit's header paints its captions
// itself, in the DC's font when it has none.
void CheckHeader(HWND hwnd, std::vector<tagCutText>& cut) {
  const bool kit = dynamic_cast<COM_GUI_EX::CGUIEXHeaderCtrl*>(CWnd::FromHandlePermanent(hwnd)) != nullptr;
  const int margin = kit ? kKitHeaderMargin : kHeaderMargin;
  const int count = static_cast<int>(SendMessageA(hwnd, HDM_GETITEMCOUNT, 0, 0));
  for (int index = 0; index < count; ++index) {
    char caption[260] = {};
    HDITEMA item{};
    item.mask = HDI_TEXT | HDI_FORMAT | HDI_IMAGE;
    item.pszText = caption;
    item.cchTextMax = sizeof caption;
    RECT rect{};
    if (!SendMessageA(hwnd, HDM_GETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)) ||
        !SendMessageA(hwnd, HDM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect)))
      continue;
    if ((item.fmt & HDF_OWNERDRAW) || !caption[0] || rect.right <= rect.left) continue;
    int room = static_cast<int>(rect.right - rect.left) - 2 * margin;
    int pictureWidth = 0, pictureHeight = 0;
    const auto pictures = reinterpret_cast<HIMAGELIST>(SendMessageA(hwnd, HDM_GETIMAGELIST, 0, 0));
    if (!kit && (item.fmt & HDF_IMAGE) && item.iImage >= 0 &&
        ImageList_GetIconSize(pictures, &pictureWidth, &pictureHeight))
      room -= pictureWidth + kHeaderMargin / 2;
    const SIZE line = GdiExtent(hwnd, caption, 0, kit ? SYSTEM_FONT : DEFAULT_GUI_FONT);
    if (line.cx > room)
      cut.push_back({"column " + std::to_string(index) + " " + Name(hwnd), caption, static_cast<int>(line.cx), room, false});
  }
}

// The row of the attribute pane that holds the window (its name, its value field or a part
// of that field), if any.
CAttributeDspBase* RowHolding(HWND hwnd) {
  for (HWND up = GetParent(hwnd); up; up = GetParent(up))
    if (auto* row = dynamic_cast<CAttributeDspBase*>(CWnd::FromHandlePermanent(up))) return row;
  return nullptr;
}

std::string RowName(const CAttributeDspBase& row, HWND hwnd) {
  const CAttributeBase* attribute = row.GetAttribute();
  const char* name = attribute && attribute->GetName() ? attribute->GetName() : "?";
  const bool isName = GetParent(hwnd) == row.GetSafeHwnd() && GetDlgCtrlID(hwnd) == static_cast<int>(CAttributeDspBase::kNameLabelId);
  return std::string("attribute ") + name + (isName ? " name" : " value");
}

// An attribute row's name and its value as a field shows it: an edit's text in one line
// between its margins, a drop-down list's chosen entry beside the arrow button.
void CheckRow(HWND hwnd, const CAttributeDspBase& row, const std::string& className, const RECT& client,
              std::vector<tagCutText>& cut) {
  std::string text;
  int room = 0;
  if (className == "ComboBox") {
    if (GetDlgItem(hwnd, kComboEditId)) return;  // its edit is measured on its own
    const int chosen = static_cast<int>(SendMessageA(hwnd, CB_GETCURSEL, 0, 0));
    const int length = chosen < 0 ? 0 : static_cast<int>(SendMessageA(hwnd, CB_GETLBTEXTLEN, static_cast<WPARAM>(chosen), 0));
    if (length <= 0) return;
    text.assign(static_cast<std::size_t>(length) + 1, '\0');
    SendMessageA(hwnd, CB_GETLBTEXT, static_cast<WPARAM>(chosen), reinterpret_cast<LPARAM>(text.data()));
    text.resize(std::strlen(text.c_str()));
    room = static_cast<int>(client.right) - platform::ui::kComboButtonWidth - kComboTextMargin;
  } else if (className == "Edit" || className == RICHEDIT_CLASSA) {
    text = TextOf(hwnd);
    room = static_cast<int>(client.right) - kEditMargin;
  } else {
    return;
  }
  if (text.empty()) return;
  const SIZE line = GdiExtent(hwnd, text, 0);
  if (line.cx > room) cut.push_back({RowName(row, hwnd), text, static_cast<int>(line.cx), room, false});
}

std::string CellText(HWND list, int row, int column) {
  char text[1024] = {};
  LVITEMA item{};
  item.iSubItem = column;
  item.pszText = text;
  item.cchTextMax = sizeof text;
  SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  return text;
}

// A kit list's cell in the face the list draws with, from its indent to the cell's edge; a
// picture cell has no text, an encoded one shows the text it stands for.
bool KitCellCut(HWND hwnd, COM_GUI_EX::CGUIEXCtrlList& kit, int column, const std::string& text, int width,
                SIZE& line, int& room) {
  const int type = kit.GetColumnType(column);
  if (type == kKitPictureCell || type == kKitGifCell) return false;
  room = width - kKitCellIndent - 1;
  line = type >= kKitUnicodeFirst && type <= kKitReferenceAware
             ? GdiExtentWide(hwnd, type == kKitReferenceAware ? COM_GUI_EX::ConvertCellTextReferenceAware(text.c_str())
                                                              : COM_GUI_EX::DecodeCellText(text.c_str()))
             : GdiExtent(hwnd, text, 0);
  return line.cx > room;
}

// The text of each cell of a report list's rows, in the list's font, between the cell's margins.
void CheckListCells(HWND hwnd, std::vector<tagCutText>& cut) {
  const DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
  if ((style & LVS_TYPEMASK) != LVS_REPORT) return;
  auto* kit = dynamic_cast<COM_GUI_EX::CGUIEXCtrlList*>(CWnd::FromHandlePermanent(hwnd));
  if (!kit && (style & LVS_OWNERDRAWFIXED)) return;  // its owner draws the cells
  const auto header = reinterpret_cast<HWND>(SendMessageA(hwnd, LVM_GETHEADER, 0, 0));
  const int columns = header ? static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
  const int rows = static_cast<int>(SendMessageA(hwnd, LVM_GETITEMCOUNT, 0, 0));
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      const int width = static_cast<int>(SendMessageA(hwnd, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0));
      const std::string text = CellText(hwnd, row, column);
      if (text.empty() || width <= 0) continue;
      SIZE line{};
      int room = 0;
      if (kit) {
        if (!KitCellCut(hwnd, *kit, column, text, width, line, room)) continue;
      } else {
        RECT cell{LVIR_LABEL, column, 0, 0};
        const bool placed = SendMessageA(hwnd, LVM_GETSUBITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell)) != 0;
        room = (placed ? static_cast<int>(cell.right - cell.left) : width) - 2 * kListCellMargin;
        line = GdiExtent(hwnd, text, 0);
        if (line.cx <= room) continue;
      }
      cut.push_back({"cell " + std::to_string(row) + "," + std::to_string(column) + " " + Name(hwnd), text,
                     static_cast<int>(line.cx), room, false});
    }
  }
}

// How much of the window's client width shows inside its ancestors up to `root`: a control
// that reaches past its parent's right edge is cut there, one that starts beyond it is not
// seen at all.
LONG ShownWidth(HWND hwnd, HWND root, LONG width) {
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  for (HWND up = GetParent(hwnd); up; up = GetParent(up)) {
    RECT inside{};
    GetClientRect(up, &inside);
    POINT corner{inside.right, 0};
    ClientToScreen(up, &corner);
    width = std::min(width, corner.x - origin.x);
    if (up == root) break;
  }
  return std::max<LONG>(width, 0);
}

// A kit label's text drawn over the picture of a label beside it: the text has room only up
// to the picture's left edge. A picture as wide as the label or wider is a band behind it.
void CheckTextOverPicture(HWND hwnd, const COM_GUI_EX::CControlStyle& style, const std::string& text,
                          std::vector<tagCutText>& cut) {
  const Gdiplus::SizeF line = KitExtent(style, text, 0);
  RECT own{};
  GetWindowRect(hwnd, &own);
  RECT drawn = own;
  drawn.left += style.GetTextOffset().x;
  drawn.top += style.GetTextOffset().y;
  drawn.right = std::min<LONG>(drawn.right, drawn.left + static_cast<LONG>(line.Width + 0.99f));
  drawn.bottom = std::min<LONG>(drawn.bottom, drawn.top + static_cast<LONG>(line.Height + 0.99f));
  for (HWND other = GetWindow(GetParent(hwnd), GW_CHILD); other; other = GetWindow(other, GW_HWNDNEXT)) {
    if (other == hwnd || !IsWindowVisible(other) || !TextOf(other).empty()) continue;
    const COM_GUI_EX::CControlStyle* picture = KitStyleOf(other);
    RECT place{}, both{};
    GetWindowRect(other, &place);
    if (!picture || !picture->GetImage() || !IntersectRect(&both, &drawn, &place)) continue;
    if (place.left <= own.left && place.right >= own.right) continue;
    cut.push_back({Name(hwnd) + " over " + Name(other), text, static_cast<int>(line.Width + 0.99f),
                   static_cast<int>(std::max<LONG>(place.left - drawn.left, 0)), false});
    return;
  }
}

// A drop-down list's entries are measured in the list as it opens: each entry needs its text
// in the box's font between the row's margins; an owner-drawn list draws its own.
void CheckComboList(HWND hwnd, std::vector<tagCutText>& cut) {
  const DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
  if ((style & 0x3) == CBS_SIMPLE || (style & CBS_OWNERDRAWFIXED) != 0) return;
  const int count = static_cast<int>(SendMessageA(hwnd, CB_GETCOUNT, 0, 0));
  if (count <= 0) return;
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  constexpr int kRowMargins = 3 + 2;
  // The chosen entry, in the field beside the button.
  if (const std::string chosen = TextOf(hwnd); !chosen.empty() && SendMessageA(hwnd, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&info))) {
    const int field = static_cast<int>(info.rcItem.right - info.rcItem.left) - kRowMargins;
    const SIZE line = GdiExtent(hwnd, chosen, 0);
    if (line.cx > field) cut.push_back({"field " + Name(hwnd), chosen, static_cast<int>(line.cx), field, false});
  }
  SendMessageA(hwnd, CB_SHOWDROPDOWN, TRUE, 0);
  RECT client{};
  if (SendMessageA(hwnd, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&info)) && info.hwndList)
    GetClientRect(info.hwndList, &client);
  SendMessageA(hwnd, CB_SHOWDROPDOWN, FALSE, 0);
  if (client.right <= 0) return;
  const int room = static_cast<int>(client.right) - kRowMargins;
  for (int index = 0; index < count; ++index) {
    const int length = static_cast<int>(SendMessageA(hwnd, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0));
    if (length <= 0) continue;
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    SendMessageA(hwnd, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(std::strlen(text.c_str()));
    const SIZE line = GdiExtent(hwnd, text, 0);
    if (line.cx > room) cut.push_back({"row " + std::to_string(index) + " " + Name(hwnd), text, static_cast<int>(line.cx), room, false});
  }
}

// A digits-only edit (a number, a password of digits) shows all of its value: within the
// text area, or it is cut (an edit of free text, a path, may scroll).
void CheckEdit(HWND hwnd, const std::string& text, std::vector<tagCutText>& cut) {
  const DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
  if ((style & ES_MULTILINE) || !(style & ES_NUMBER)) return;
  const RECT area = platform::ui::EditTextArea(hwnd);
  const int room = static_cast<int>(area.right - area.left);
  const std::string shown = (style & ES_PASSWORD) ? std::string(text.size(), '*') : text;
  const SIZE line = GdiExtent(hwnd, shown, 0);
  if (line.cx > room) cut.push_back({Name(hwnd), text, static_cast<int>(line.cx), room, false});
}

void Check(HWND hwnd, HWND root, std::vector<tagCutText>& cut) {
  RECT client{};
  GetClientRect(hwnd, &client);
  if (auto* bar = dynamic_cast<CStatusBar*>(CWnd::FromHandlePermanent(hwnd))) CheckStatusBar(hwnd, *bar, cut);
  const std::string className = ClassOf(hwnd);
  if (className == "SysHeader32") CheckHeader(hwnd, cut);
  if (className == "SysListView32") CheckListCells(hwnd, cut);
  if (className == "ComboBox") CheckComboList(hwnd, cut);
  if (hwnd == root) return;  // the drawn window's text is its title
  client.right = ShownWidth(hwnd, root, client.right);
  if (const CAttributeDspBase* row = RowHolding(hwnd)) {
    CheckRow(hwnd, *row, className, client, cut);
    return;
  }
  const std::string text = TextOf(hwnd);
  if (text.empty()) return;
  if (const COM_GUI_EX::CControlStyle* style = KitStyleOf(hwnd)) {
    CheckKitControl(hwnd, *style, text, client, cut);
    CheckTextOverPicture(hwnd, *style, text, cut);
    return;
  }
  if (className == "Static" || className == "Button") CheckStandardControl(hwnd, className, text, client, cut);
  if (className == "Edit") CheckEdit(hwnd, text, cut);
}

struct tagWalk {
  HWND root;
  std::vector<tagCutText> cut;
};

BOOL Visit(HWND hwnd, LPARAM parameter) {
  auto& walk = *reinterpret_cast<tagWalk*>(parameter);
  // EnumChildWindows walks every descendant; a hidden one hides those inside it.
  for (HWND up = hwnd; up && up != walk.root; up = GetParent(up))
    if (!IsWindowVisible(up)) return TRUE;
  Check(hwnd, walk.root, walk.cut);
  return TRUE;
}

}  // namespace

namespace {
std::string g_context;
}  // namespace

void SetCutTextContext(const std::string& context) { g_context = context; }

namespace {
bool g_cutTextsWanted = false;
}  // namespace

void SetCutTextsWanted(bool wanted) { g_cutTextsWanted = wanted; }
bool CutTextsWanted() { return g_cutTextsWanted; }

std::vector<tagCutText> FindCutTexts(HWND window) {
  tagWalk walk{window, {}};
  Check(window, window, walk.cut);
  EnumChildWindows(window, Visit, reinterpret_cast<LPARAM>(&walk));
  if (!g_context.empty())
    for (tagCutText& cut : walk.cut) cut.control = g_context + " " + cut.control;
  return walk.cut;
}

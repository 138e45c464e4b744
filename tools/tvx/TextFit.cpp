#include "tools/tvx/TextFit.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "foundation/gui/ControlMultiStyle.h"
#include "foundation/gui/ControlStyle.h"
#include "foundation/gui/GUIEXHeaderCtrl.h"
#include "platform/framework/StatusBar.h"
#include "platform/gdi/Gdiplus.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/GdiText.h"
#include "platform/ui/ButtonControl.h"
#include "platform/ui/ComboBoxControl.h"
#include "platform/ui/HeaderControl.h"
#include "platform/ui/ImageListApi.h"
#include "platform/ui/Message.h"
#include "platform/ui/StaticControl.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowMessages.h"
#include "platform/ui/Wnd.h"
#include "platform/win/CodePage.h"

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

// A drop-down list's entries are measured in the list as it opens: each entry needs its text
// in the box's font between the row's margins; an owner-drawn list draws its own.
void CheckComboList(HWND hwnd, std::vector<tagCutText>& cut) {
  const DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
  if ((style & 0x3) == CBS_SIMPLE || (style & CBS_OWNERDRAWFIXED) != 0) return;
  const int count = static_cast<int>(SendMessageA(hwnd, CB_GETCOUNT, 0, 0));
  if (count <= 0) return;
  SendMessageA(hwnd, CB_SHOWDROPDOWN, TRUE, 0);
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  RECT client{};
  if (SendMessageA(hwnd, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&info)) && info.hwndList)
    GetClientRect(info.hwndList, &client);
  SendMessageA(hwnd, CB_SHOWDROPDOWN, FALSE, 0);
  if (client.right <= 0) return;
  constexpr int kRowMargins = 3 + 2;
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

void Check(HWND hwnd, bool root, std::vector<tagCutText>& cut) {
  RECT client{};
  GetClientRect(hwnd, &client);
  if (auto* bar = dynamic_cast<CStatusBar*>(CWnd::FromHandlePermanent(hwnd))) CheckStatusBar(hwnd, *bar, cut);
  const std::string className = ClassOf(hwnd);
  if (className == "SysHeader32") CheckHeader(hwnd, cut);
  if (className == "ComboBox") CheckComboList(hwnd, cut);
  const std::string text = TextOf(hwnd);
  if (text.empty() || root) return;  // the drawn window's text is its title
  if (const COM_GUI_EX::CControlStyle* style = KitStyleOf(hwnd)) {
    CheckKitControl(hwnd, *style, text, client, cut);
    return;
  }
  if (className == "Static" || className == "Button") CheckStandardControl(hwnd, className, text, client, cut);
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
  Check(hwnd, false, walk.cut);
  return TRUE;
}

}  // namespace

std::vector<tagCutText> FindCutTexts(HWND window) {
  tagWalk walk{window, {}};
  Check(window, true, walk.cut);
  EnumChildWindows(window, Visit, reinterpret_cast<LPARAM>(&walk));
  return walk.cut;
}

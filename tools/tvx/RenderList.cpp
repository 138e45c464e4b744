/*
 * Fills a report list inside a popup window from two fixed tables and writes the window to a PNG.
 * RunRenderList makes the GIF, the pictures and the windows, attaches the pictures, and lets
 * FillList add the columns, the drop-down entries and then the rows. A column is known by its
 * position in kColumns, and FillList uses those positions as plain numbers. The GIF and the image
 * list have to outlast the list that draws from them.
 */
#include "tools/tvx/RenderList.h"
#include "tools/tvx/SampleGif.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "devices/compiler/UnicodeStringMG.h"
#include "foundation/gui/GUIEXCtrlList.h"
#include "foundation/gui/GUIEXGIF.h"
#include "foundation/gui/GUIKit.h"
#include "platform/gdi/Bitmap.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Render.h"
#include "platform/win/CodePage.h"

namespace {

using COM_GUI_EX::CGUIEXCtrlList;

// Three frames: red, green, blue.
std::vector<BYTE> SampleGif() {
  return MakeSampleGif({0xE5, 0x39, 0x35, 0x43, 0xA0, 0x47, 0x1E, 0x88, 0xE5, 0xFF, 0xFF, 0xFF}, 3);
}

// Two 16 × 12 pictures: a yellow lamp on grey and a green check on white.
bool AddPictures(CImageList& images) {
  if (!images.Create(16, 12, ILC_COLOR24, 2, 1)) return false;
  // The colours are 0xRRGGBB, as a 32-bit bitmap keeps its pixels, not the reversed order of
  // COLORREF.
  for (const auto& [ink, paper] : {std::pair<DWORD, DWORD>{0xFFD600, 0x606060}, {0x2E7D32, 0xFFFFFF}}) {
    std::vector<DWORD> pixels(16 * 12, paper);
    // A 6 × 6 square of ink in the middle: 5 pixels remain left and right, 3 above and below.
    for (int y = 3; y < 9; ++y)
      for (int x = 5; x < 11; ++x) pixels[static_cast<std::size_t>(y * 16 + x)] = ink;
    CBitmap picture;
    if (!picture.CreateBitmap(16, 12, 1, 32, pixels.data())) return false;
    // Add returns the picture's index, negative on failure; the order of adding gives the 0 and 1
    // that kRows uses. The cast picks the overload that takes a mask bitmap, here none.
    if (images.Add(&picture, static_cast<CBitmap*>(nullptr)) < 0) return false;
  }
  return true;
}

struct ColumnSample {
  const char* title;
  int width;
  int format;
  int type;
};

// Moving an entry means changing the column numbers in FillList too. The widths add up to 540,
// within the list's 550.
const ColumnSample kColumns[] = {
    {"Name", 90, LVCFMT_LEFT, 0},   {"Value", 70, LVCFMT_RIGHT, 1}, {"Mode", 70, LVCFMT_CENTER, 2},
    {"Lamp", 50, LVCFMT_LEFT, 3},   {"Frame", 50, LVCFMT_LEFT, 4},  {"Label", 110, LVCFMT_LEFT, 5},
    {"Choice", 100, LVCFMT_LEFT, 8},
};

struct RowSample {
  const char* name;
  const char* value;
  const char* mode;
  int picture;
  // Text of the cell that picks the GIF frame; the sample's "9" lies beyond the three frames 0 to
  // 2.
  const char* frame;
  const char16_t* label;
  // Index into the choices array of FillList, so it must be 0 to 2.
  int choice;
  COLORREF colour;
};

const RowSample kRows[] = {
    {"Pump 1", "120", "Auto", 0, "0", u"温度 ก", 0, RGB(255, 255, 255)},
    {"Pump 2", "7.5", "Manual", 1, "1", u"压力", 1, RGB(232, 245, 233)},
    {"Valve", "-3", "Off", -1, "2", u"Plain", 2, RGB(255, 243, 224)},
    {"Heater", "", "Auto", 0, "9", u"", 0, RGB(227, 242, 253)},
};

void FillList(CGUIEXCtrlList& list, COM_GUI_EX::CGUIEXGIF* gif) {
  for (std::size_t i = 0; i < std::size(kColumns); ++i) {
    LVCOLUMN info{};
    info.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    info.pszText = const_cast<LPSTR>(kColumns[i].title);
    info.cx = kColumns[i].width;
    info.fmt = kColumns[i].format;
    list.InsertColumn(static_cast<int>(i), &info);
    list.SetColumnType(static_cast<int>(i), kColumns[i].type);
  }
  CUnicodeStringMG& strings = CUnicodeStringMG::GetInstance();
  CString choices[3];
  const char16_t* choiceTexts[] = {u"开", u"关 ก", u"Standby"};
  for (int i = 0; i < 3; ++i) {
    // The encoded texts are kept so that the cells of column 6 get the very strings added to its
    // drop-down.
    strings.EncodeText(CStringW(choiceTexts[i]), choices[i], FALSE);
    list.AddComboString(6, choices[i], 0);
  }
  for (const char* mode : {"Auto", "Manual", "Off"}) list.AddComboString(2, mode, 0);
  for (std::size_t r = 0; r < std::size(kRows); ++r) {
    const RowSample& row = kRows[r];
    const int at = static_cast<int>(r);
    list.InsertItem(at, row.name);
    list.SetItemText(at, 1, row.value);
    list.SetItemText(at, 2, row.mode);
    list.SetItemText(at, 4, row.frame);
    CString label;
    strings.EncodeText(CStringW(row.label), label, TRUE);
    list.SetItemText(at, 5, label);
    list.SetItemText(at, 6, choices[row.choice]);
    list.SetRowBkColor(at, row.colour);
    list.SetCellImage(at, 3, row.picture);
    list.SetCellGIF(at, 4, gif);
  }
  list.SetCellBkColor(1, 1, RGB(255, 205, 210));  // one cell marked out, as an owner shows a bad value
}

}  // namespace

int RunRenderList(int argc, char** argv) {
  if (argc < 2 || std::strcmp(argv[0], "--png") != 0) {
    std::fprintf(stderr, "usage: tvx render-list --png OUT.png\n");
    return 2;
  }
  COM_GUI_EX::StartupGUIKit(nullptr);
  int result = 0;
  {
    // Declaration order matters: the list is destroyed first, then its owner, the images, the GIF
    // and last the bytes.
    const std::vector<BYTE> gifBytes = SampleGif();
    COM_GUI_EX::CGUIEXGIF gif(gifBytes.data(), static_cast<int>(gifBytes.size()));
    CImageList images;
    CWnd owner;
    CGUIEXCtrlList list;
    const bool made = owner.CreateEx(0, nullptr, "List sample", WS_POPUP | WS_VISIBLE, 0, 0, 560, 160, nullptr, nullptr) &&
                      list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(5, 5, 555, 155), &owner, 100) &&
                      AddPictures(images);
    if (!made) {
      std::fprintf(stderr, "tvx: the list sample could not be made\n");
      result = 1;
    } else {
      list.SetImageList(&images, LVSIL_SMALL);
      list.SetRowHeight(24);
      FillList(list, &gif);
      if (!platform::ui::RenderWindowToPng(owner.GetSafeHwnd(), argv[1])) {
        std::fprintf(stderr, "tvx: cannot write %s\n", argv[1]);
        result = 1;
      }
      // By Win32 rules a list view without LVS_SHAREIMAGELISTS destroys the image list it holds;
      // taking it away first leaves images as the only owner.
      list.SetImageList(nullptr, LVSIL_SMALL);
    }
    list.DestroyWindow();
    owner.DestroyWindow();
  }
  COM_GUI_EX::ShutdownGUIKit();
  return result;
}

/*
 * Builds a fixed set of brushes, pens and fonts plus one tiny bitmap, and hands out their handles.
 * The first call to either public function runs Stock(), which registers each object through
 * RegisterStock and records its handle in one table; later calls only read that table. The fonts
 * consult GetACP() and ScaledToDesktop() during that first call, so later changes to either do not
 * reach them.
 */
#include "platform/gdi/StockObjects.h"

#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "platform/gdi/FontResolver.h"
#include "platform/gdi/GdiObjectTable.h"
#include "platform/gdi/Surface.h"
#include "platform/win/CodePage.h"
#include "platform/win/DisplayModel.h"

namespace platform {

namespace {

struct StockTable {
  std::map<int, HGDIOBJ> objects;
  HGDIOBJ defaultBitmap = nullptr;
};

HGDIOBJ RegisterStock(std::shared_ptr<CGdiObjectData> object) {
  // Set before registration, so no handle ever leads to a stock object that lacks the flag.
  object->stock = true;
  return RegisterGdiObject(std::move(object));
}

HGDIOBJ StockBrush(UINT style, COLORREF color) { return RegisterStock(std::make_shared<CBrushData>(LOGBRUSH{style, color, 0})); }
HGDIOBJ StockPen(UINT style, COLORREF color) {
  return RegisterStock(std::make_shared<CPenData>(LOGPEN{style, {0, 0}, color}));
}

// The fonts of the platform's Chinese edition where the code page is 936, else the Western
// ones in the interface's own face.
HGDIOBJ StockFont(bool gui) {
  LOGFONTA font{};
  bool chinese = GetACP() == 936;
  font.lfCharSet = chinese ? GB2312_CHARSET : ANSI_CHARSET;
  if (gui) {
    // A negative height asks for the character height without internal leading; the positive 16
    // below is a full cell height.
    font.lfHeight = -platform::ScaledToDesktop(chinese ? 12 : 11);
    font.lfWeight = FW_NORMAL;
    std::strcpy(font.lfFaceName, chinese ? "\xCB\xCE\xCC\xE5" : kInterfaceFace);  // 宋体
  } else {
    font.lfHeight = 16;
    font.lfWeight = FW_BOLD;
    std::strcpy(font.lfFaceName, "System");
  }
  return RegisterStock(std::make_shared<CFontData>(font));
}

StockTable& Stock() {
  // The language runs this initialiser once even if threads race here, and the table is not
  // altered afterwards, so lookups need no lock.
  static StockTable* table = [] {
    auto* made = new StockTable;
    made->objects[WHITE_BRUSH] = StockBrush(BS_SOLID, RGB(255, 255, 255));
    made->objects[LTGRAY_BRUSH] = StockBrush(BS_SOLID, RGB(192, 192, 192));
    made->objects[GRAY_BRUSH] = StockBrush(BS_SOLID, RGB(128, 128, 128));
    made->objects[DKGRAY_BRUSH] = StockBrush(BS_SOLID, RGB(64, 64, 64));
    made->objects[BLACK_BRUSH] = StockBrush(BS_SOLID, RGB(0, 0, 0));
    made->objects[NULL_BRUSH] = StockBrush(BS_NULL, 0);
    made->objects[WHITE_PEN] = StockPen(PS_SOLID, RGB(255, 255, 255));
    made->objects[BLACK_PEN] = StockPen(PS_SOLID, RGB(0, 0, 0));
    made->objects[NULL_PEN] = StockPen(PS_NULL, 0);
    made->objects[SYSTEM_FONT] = StockFont(false);
    made->objects[DEFAULT_GUI_FONT] = StockFont(true);
    auto bitmap = std::make_shared<CBitmapData>(CSurface::Create(1, 1), WORD{1});
    made->defaultBitmap = RegisterStock(bitmap);
    return made;
  }();
  return *table;
}

}  // namespace

HGDIOBJ StockObjectHandle(int index) {
  const StockTable& table = Stock();
  // Uses find because operator[] would insert a null entry for an unknown index.
  auto found = table.objects.find(index);
  return found == table.objects.end() ? nullptr : found->second;
}

HGDIOBJ DefaultBitmapHandle() { return Stock().defaultBitmap; }

}  // namespace platform

// A style file from the style folder, where anyone may put one: it is read as the library
// reads it, then each control look and the screen look are applied to a control of every
// type and to a page, and every styled control is drawn.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "FuzzEntry.h"
#include "devices/DeviceBase.h"
#include "devices/DeviceCollection.h"
#include "editor/SystemCtrlStyleSingle.h"
#include "foundation/common/XmlHelpers.h"
#include "foundation/gui/GUIEXDC.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "project/ControlBase.h"
#include "project/ControlFactory.h"
#include "project/ScreenBase.h"

extern const FuzzToken kStyleFileTokens[] = {
    "<tavolex_ctrls_style>"sv, "<style name=\"a\">"sv, "<screen>"sv, "</screen>"sv, "<control type=\"13\">"sv,
    "</control>"sv, "<attribute name=\"Back Color\">"sv, "<attribute type=\"6\" name=\"Picture Data\">"sv,
    "</attribute>"sv, "<![CDATA[ABC]]>"sv, "type=\"6\""sv, "-16777216"sv, "<?xml version=\"1.0\" encoding=\"gb2312\"?>"sv,
    {}};

namespace {

constexpr int kLargestDrawn = 1024;
constexpr int kSurfaceSize = 64;

CDeviceBase* Panel() {
  static std::unique_ptr<CDeviceBase> device = CDeviceCollection::GetInstance().CreateDevice(2020);
  return device.get();
}

void Draw(CControlBase& control) {
  const int width = control.GetWidth(), height = control.GetHeight();
  if (width < 0 || height < 0 || width > kLargestDrawn || height > kLargestDrawn) return;
  CDC reference;
  reference.Attach(GetDC(nullptr));
  {
    COM_GUI_EX::CGUIEXDC surface(&reference, kSurfaceSize, kSurfaceSize);
    control.DrawDesign(&surface, 2, 2);
  }
  ReleaseDC(nullptr, reference.Detach());
}

}  // namespace

void FuzzStyleFile(const std::uint8_t* data, std::size_t size) {
  std::unique_ptr<CXmlDocument> document = CreateXmlDocument();
  if (!document) return;
  document->LoadXml(reinterpret_cast<const char*>(data), static_cast<int>(size));
  CSystemCtrlStyleSingle style;
  // No path: nothing the entry does is written anywhere.
  style.LoadFromDocument(std::move(document), "");
  CScreenBase page(1);
  page.SetDevice(Panel());
  style.ApplyToScreen(&page);
  for (int type = kFirstControlType; type <= kLastControlType; ++type) {
    // A type the file gives no look is left as made: making it costs the most and reads nothing.
    if (!style.HasControlLook(type)) continue;
    std::unique_ptr<CControlBase> control(CreateControl(type, &page, 1, 0));
    if (!control || !style.ApplyToControl(control.get())) continue;
    Draw(*control);
  }
}

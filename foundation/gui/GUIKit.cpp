/*
 * Brings up and takes down what kit windows need, and builds GDI fonts by way of Gdiplus.
 * StartupGUIKit stores its tokens and results in one shared state record, and ShutdownGUIKit reads
 * that record to undo the steps, so the two belong together on one thread. The font functions use
 * Gdiplus objects and therefore work only between those calls.
 */
#include "foundation/gui/GUIKit.h"

#include <memory>
#include <string>

#include "platform/gdi/Font.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Gdiplus.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/Window.h"
#include "platform/ui/Wnd.h"
#include "platform/win/CodePage.h"
#include "platform/win/Com.h"

namespace COM_GUI_EX {

const char* const kKitWindowClass = "_TEV_2020EX_WND_";

namespace {

struct KitState {
  ULONG_PTR gdiplusToken = 0;
  ULONG_PTR hookToken = 0;
  Gdiplus::NotificationUnhookProc unhook = nullptr;
  HRESULT comResult = E_FAIL;
};

KitState& State() {
  static KitState state;
  return state;
}

// The arrow cursor is the class's when it has none.
void RegisterKitWindowClass(HINSTANCE instance) {
  WNDCLASSA windowClass{};
  windowClass.style = CS_PARENTDC | CS_DBLCLKS;
  windowClass.lpfnWndProc = AfxWndProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  // With a null brush Windows fills nothing behind the window, so the window's own painting must
  // cover its whole area.
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  windowClass.lpszClassName = kKitWindowClass;
  RegisterClassA(&windowClass);
}

}  // namespace

void StartupGUIKit(HINSTANCE instance) {
  KitState& state = State();
  Gdiplus::GdiplusStartupInput input;
  // With its background thread suppressed, Gdiplus returns a hook pair that the application has to
  // call itself.
  input.SuppressBackgroundThread = TRUE;
  Gdiplus::GdiplusStartupOutput output;
  Gdiplus::GdiplusStartup(&state.gdiplusToken, &input, &output);
  if (output.NotificationHook) output.NotificationHook(&state.hookToken);
  state.unhook = output.NotificationUnhook;
  RegisterKitWindowClass(instance);
  state.comResult = CoInitialize(nullptr);
}

void ShutdownGUIKit() {
  KitState& state = State();
  // A thread that someone else initialised first stays theirs to uninitialise.
  if (state.comResult == S_OK) CoUninitialize();
  state.comResult = E_FAIL;
  // The hook has to go while Gdiplus is still running, and with the token that the hook call
  // filled in.
  if (state.unhook) state.unhook(state.hookToken);
  state.unhook = nullptr;
  Gdiplus::GdiplusShutdown(state.gdiplusToken);
  state.gdiplusToken = 0;
}

void CreateKitFont(CFont* font, LPCSTR face, int points) { CreateKitFontEx(font, face, points, false, false, false); }

void CreateKitFontEx(CFont* font, LPCSTR face, int points, bool bold, bool italic, bool underline) {
  if (!font) return;
  // The old font is released first, so if the conversion below fails the object holds no font.
  font->DeleteObject();
  const INT style = (bold ? Gdiplus::FontStyleBold : 0) | (italic ? Gdiplus::FontStyleItalic : 0) |
                    (underline ? Gdiplus::FontStyleUnderline : 0);
  const std::u16string name = platform::AnsiToWide(face ? face : "");
  auto kitFont = std::make_unique<Gdiplus::Font>(name.c_str(), static_cast<Gdiplus::REAL>(points), style,
                                                 Gdiplus::UnitPoint);
  if (!kitFont->IsAvailable() || kitFont->GetLastStatus() != Gdiplus::Ok)
    kitFont = std::make_unique<Gdiplus::Font>(Gdiplus::FontFamily::GenericSansSerif(),
                                              static_cast<Gdiplus::REAL>(points), style, Gdiplus::UnitPoint);
  // The one-pixel bitmap only supplies a resolution for turning points into pixels: at 96 dots per
  // inch, 12 points become 16 pixels.
  Gdiplus::Bitmap scratch(1, 1, Gdiplus::PixelFormat32bppARGB);
  Gdiplus::Graphics graphics(&scratch);
  LOGFONTA logfont{};
  if (kitFont->GetLogFontA(&graphics, &logfont) != Gdiplus::Ok) return;
  font->CreateFontIndirect(&logfont);
}

}  // namespace COM_GUI_EX

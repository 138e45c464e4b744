/*
 * Logs the grid's messages in a parent window until a test takes them, and sends typed characters
 * through the pre-translation filter before they reach the child.
 */
#include "GridTestSupport.h"

#include "editor/EditorMessages.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/gui/GUIKit.h"
#include "platform/ui/Window.h"

namespace grid_test {

BOOL CRecordingParent::Make(int width, int height) {
  return CreateEx(0, nullptr, "page", WS_POPUP, 0, 0, width, height, nullptr, nullptr);
}

LRESULT CRecordingParent::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Logged before the base class runs, so a message sent during that handling lands after this
  // one.
  if ((message >= UWM_ATTR_CHANGED && message <= UWM_ATTR_REFRESH) || message == UWM_REFRESH_PANES)
    m_sent.push_back({message, wParam, lParam});
  return CWnd::WindowProc(message, wParam, lParam);
}

std::vector<Sent> CRecordingParent::Take() {
  std::vector<Sent> sent;
  sent.swap(m_sent);
  return sent;
}

int Type(HWND child, const std::string& text) {
  int passed = 0;
  for (unsigned char c : text) {
    MSG message{child, WM_CHAR, c, 1, 0, {}};
    // A true result means the filter consumed the character, which is then neither sent nor
    // counted.
    if (CWnd::WalkPreTranslateTree(nullptr, &message)) continue;
    SendMessageA(child, WM_CHAR, c, 1);
    ++passed;
  }
  return passed;
}

std::string WindowText(HWND window) {
  char text[4096] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

void GridTest::SetUp() {
  FillerTest::SetUp();
  // A zero scale is taken as uninitialised metrics; metrics already set up are kept.
  if (CParametersBase::GetInstance().Scale(100) == 0) CParametersBase::GetInstance().Init(1.0);
  COM_GUI_EX::StartupGUIKit(nullptr);
  ASSERT_TRUE(m_page.Make());
}

void GridTest::TearDown() {
  m_page.DestroyWindow();
  COM_GUI_EX::ShutdownGUIKit();
  FillerTest::TearDown();
}

}  // namespace grid_test

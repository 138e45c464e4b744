// The editor's main frame in the test's own process, with the project document's template, for
// tests that open documents and drive the frame, its bars and views by their messages (no
// display needed), with what such tests ask of the frame's messages and command states. A test fixture inherits it beside its gtest base and calls the start in its
// SetUp and the stop in its TearDown.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "editor/MainFrame.h"
#include "editor/TavolexApp.h"
#include "foundation/gui/GUIKit.h"
#include "platform/framework/CmdUI.h"
#include "platform/ui/ModalLoop.h"

namespace editor_test {

// Answers each modal window (message box, menu or dialog) with `answer` while it lives.
class CModalAnswer {
 public:
  explicit CModalAnswer(std::function<void(HWND)> answer) {
    m_previous = platform::ui::SetModalHook(std::move(answer));
  }
  ~CModalAnswer() { platform::ui::SetModalHook(m_previous); }
  CModalAnswer(const CModalAnswer&) = delete;
  CModalAnswer& operator=(const CModalAnswer&) = delete;

 private:
  platform::ui::ModalHook m_previous;
};

// Runs what the frame and its views posted to themselves.
inline void DispatchPending() {
  MSG message{};
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

// What a menu item would show of a command's state.
class CStateProbe : public CCmdUI {
 public:
  void Enable(BOOL on = TRUE) override {
    enabled = on;
    m_bEnableChanged = TRUE;
  }
  void SetCheck(int check = 1) override { checked = check; }
  BOOL enabled = FALSE;
  int checked = -1;
};

class EditorFrameInProcess {
 protected:
  enum class Placement { Forget, Keep };

  // Starts the GUI kit, adds the document template (once: the application object lives as long
  // as the process) and loads the frame as the application's main window.
  void StartEditorFrame(Placement placement = Placement::Forget) {
    COM_GUI_EX::StartupGUIKit(nullptr);
    CTavolexApp& app = CTavolexApp::GetApp();
    if (!app.GetFirstDocTemplatePosition()) app.AddEditorDocTemplate();
    LoadEditorFrame(placement);
  }

  // A frame that forgets its placement leaves no saved place or bar layout behind for the next
  // test; one that keeps it starts where the last one was closed.
  void LoadEditorFrame(Placement placement) {
    m_frame = new CMainFrame;
    ASSERT_TRUE(m_frame->LoadFrame(CMainFrame::kResourceId));
    if (placement == Placement::Forget) m_frame->ForgetPlacement();
    CTavolexApp::GetApp().m_pMainWnd = m_frame;
  }

  // The main window's end posts the quit that ends the program's message loop. No loop of the
  // program's own runs here, so the quit is taken as that loop would take it: left in the
  // thread's queue, it would end the next modal loop of the process at once (a later test's
  // download window closing before its download starts).
  void DestroyEditorFrame() {
    if (m_frame) m_frame->DestroyWindow();
    m_frame = nullptr;
    CTavolexApp::GetApp().m_pMainWnd = nullptr;
    MSG quit{};
    PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
  }

  // Closes the documents without asking, then ends the frame, the design manager and the kit.
  void StopEditorFrame() {
    CTavolexApp::GetApp().CloseAllDocuments(FALSE);
    DestroyEditorFrame();
    theApp.DeleteDesignManager();
    COM_GUI_EX::ShutdownGUIKit();
  }

  CMainFrame* m_frame = nullptr;  // freed by its window's end
};

}  // namespace editor_test

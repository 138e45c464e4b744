#include "tools/tvx/RenderEditor.h"

#include <cstdio>
#include <cstring>

#include "editor/EditorStartup.h"
#include "editor/MainFrame.h"
#include "foundation/gui/GUIKit.h"
#include "platform/ui/Message.h"
#include "platform/ui/Render.h"

int RunRenderEditor(int argc, char** argv) {
  const char* png = nullptr;
  const char* lang = "en";
  bool wrong = false;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--lang") == 0 && i + 1 < argc) lang = argv[++i];
    else if (!png) png = argv[i];
    else wrong = true;
  }
  if (wrong || !png || (std::strcmp(lang, "en") != 0 && std::strcmp(lang, "zh") != 0)) {
    std::fprintf(stderr, "usage: tvx render-editor OUT.png [--lang en|zh]\n");
    return 2;
  }
  StartEditorServices({.chinese = std::strcmp(lang, "zh") == 0 ? 1 : 0, .displayFactor = 1.0});
  COM_GUI_EX::StartupGUIKit(nullptr);
  auto* frame = new CMainFrame;
  bool rendered = false;
  if (frame->LoadFrame(CMainFrame::kResourceId)) {
    // The picture only: the next start of the editor keeps its own placement.
    frame->ForgetPlacement();
    // Shown as the editor shows it: the framework's own status bar hidden.
    frame->ActivateFrame(SW_SHOW);
    frame->UpdateWindow();
    MSG message{};
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    rendered = platform::ui::RenderWindowToPng(frame->GetSafeHwnd(), png);
    frame->DestroyWindow();
  } else {
    delete frame;
  }
  COM_GUI_EX::ShutdownGUIKit();
  if (rendered) return 0;
  std::fprintf(stderr, "tvx: cannot render the editor's window to %s\n", png);
  return 1;
}

/*
 * Runs the project check and reports its entries, either for another command through
 * CheckAndPrintErrors or together with a picture of the error dialog. For the picture, the dialog
 * runs modally with a hook that renders it and closes it at once, so nobody has to operate it.
 */
#include "tools/tvx/CompileErrorsTool.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "devices/compiler/CompileError.h"
#include "devices/compiler/DlgCompileErrorMsg.h"
#include "editor/TavolexAppState.h"
#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/gui/GUIKit.h"
#include "platform/ui/DialogApi.h"
#include "platform/ui/ModalLoop.h"
#include "platform/ui/Render.h"
#include "project/Project.h"
#include "tools/tvx/ProjectFileTool.h"
#include "tools/tvx/TerminalText.h"

namespace {

void PrintEntries(CCompileError& errors, std::FILE* stream) {
  // GetNext also moves `position` on, so the loop header has no step.
  for (POSITION position = errors.GetHeadPosition(); position;) {
    const tagCompileErrorEntry* entry = errors.GetNext(position);
    CString location;
    CString message;
    CCompileError::FormatLocation(*entry, location);
    CCompileError::FormatErrorMessage(*entry, message);
    PrintTextTo(stream, "%s: %s\n", location.GetString(), message.GetString());
  }
}

}  // namespace

bool CheckAndPrintErrors(CProject& project) {
  CCompileError errors;
  const int valid = project.CheckAll(&errors);
  // What stops a build goes where a script looks for failures.
  PrintEntries(errors, stderr);
  // Both conditions are needed: a check can fail without leaving an entry, and an entry fails the
  // project whatever the check returned.
  return valid != 0 && errors.IsEmpty();
}

int RunCompileErrors(int argc, char** argv) {
  // argv[0] is the project, so --lang and its value make five arguments; any other count or
  // language is a usage error.
  const bool withLanguage = argc == 5 && std::strcmp(argv[3], "--lang") == 0 &&
                            (std::strcmp(argv[4], "en") == 0 || std::strcmp(argv[4], "zh") == 0);
  if ((argc != 3 && !withLanguage) || std::strcmp(argv[1], "--png") != 0) {
    std::fprintf(stderr, "usage: tvx compile-errors IN.RVLM --png OUT.png [--lang en|zh]\n");
    return 2;
  }
  Prepare();
  // The dialog in the language asked for; the profile's otherwise.
  if (withLanguage) {
    CLanguage& language = CLanguage::GetInstance();
    language.ChooseLanguage(std::strcmp(argv[4], "zh") == 0 ? 1 : 0);
    language.ApplyLanguage();
  }
  CProject project;
  Bytes bytes;
  if (!Load(argv[0], project, bytes)) return 1;
  CCompileError errors;
  project.CheckAll(&errors);
  PrintEntries(errors, stdout);
  // A project without errors exits with 0 and writes no PNG.
  if (errors.IsEmpty()) {
    std::printf("no compile errors: the dialog is not shown\n");
    theApp.SetCurrentProject(nullptr);
    return 0;
  }
  // As the editor starts: the UI metrics for the desktop before any window is made.
  CParametersBase::GetInstance().Init(DesktopDisplayFactor());
  COM_GUI_EX::StartupGUIKit(nullptr);
  // Stays false if the hook never runs, which then counts as a failed write.
  bool written = false;
  const std::string png = argv[2];
  {
    CDlgCompileErrorMsg dialog(&project, &errors);
    platform::ui::SetModalHook([&](HWND modal) {
      written = platform::ui::RenderWindowToPng(modal, png);
      ::EndDialog(modal, IDCANCEL);
    });
    dialog.DoModal();
    // The hook captures locals by reference, so it is removed before they go out of scope.
    platform::ui::SetModalHook({});
  }
  COM_GUI_EX::ShutdownGUIKit();
  theApp.SetCurrentProject(nullptr);
  if (!written) {
    std::fprintf(stderr, "tvx: cannot write %s\n", png.c_str());
    return 1;
  }
  return 0;
}

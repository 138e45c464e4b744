// The document's upload to the cloud web service.
#include "cloud/DlgCloudUpload.h"
#include "devices/compiler/CompileExImageMG.h"
#include "editor/TavolexDoc.h"
#include "platform/framework/CmdUI.h"
#include "platform/framework/WinApp.h"
#include "platform/ui/Wnd.h"

void CTavolexDoc::OnCloudUpload() {
  if (!m_pProject) return;
  // The web pages' pictures are made where a compile of this project makes its pictures.
  CCompileExImageMG::GetInstance().SetProjectPath(GetCompiledFilePath());
  CDlgCloudUpload dialog(m_pProject.get(), AfxGetMainWnd());
  dialog.DoModal();
}


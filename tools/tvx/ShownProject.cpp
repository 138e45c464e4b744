/*
 * Makes an in-memory project the application's current one and takes pictures of modal dialogs. A
 * CShownProject has to stay alive while RenderModal runs a dialog that reads the current project
 * through theApp.
 */
#include "tools/tvx/ShownProject.h"

#include "devices/CommAddressRecord.h"
#include "devices/DeviceBase.h"
#include "devices/plc/PLCBase.h"
#include "devices/plc/PLCCollection.h"
#include "editor/TavolexAppState.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogApi.h"
#include "platform/ui/Message.h"
#include "platform/ui/ModalLoop.h"
#include "platform/ui/Render.h"

namespace {

constexpr int kPLC = 2001;

}  // namespace

CShownProject::CShownProject(int panelType) {
  m_project.ReplaceDevice(panelType);
  for (int port = 0; port < 3; ++port) m_project.GetDevice()->SetPLC(port, CPLCCollection::GetInstance().CreatePLC(kPLC));
  m_project.AttachDevice();
  for (int page = 0; page < 3; ++page) m_project.AddScreen();
  if (tagCommAddressRecord* page = m_project.GetPortRecord(CDeviceBase::kPageControl)) {
    *page = {CDeviceBase::kPageControl, 0, 1, 0, 100, static_cast<WORD>(m_project.GetDevice()->GetProtocolId(0)), 0};
  }
  theApp.SetCurrentProject(&m_project);
}

// Clears the pointer before m_project is destroyed. An earlier current project is not brought
// back, so two of these must not overlap.
CShownProject::~CShownProject() { theApp.SetCurrentProject(nullptr); }

bool RenderModal(CDialog& dialog, const std::string& png) {
  bool rendered = false;
  const auto previous = platform::ui::SetModalHook([&](HWND window) {
    // Messages already waiting are dispatched first, so that the picture shows the dialog after
    // its posted work and painting.
    MSG message{};
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    rendered = platform::ui::RenderWindowToPng(window, png);
    EndDialog(window, IDCANCEL);
  });
  dialog.DoModal();
  platform::ui::SetModalHook(previous);
  return rendered;
}

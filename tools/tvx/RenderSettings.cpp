#include "tools/tvx/RenderSettings.h"

#include <functional>

#include "devices/CommAddressRecord.h"
#include "devices/DeviceBase.h"
#include "devices/plc/PLCBase.h"
#include "devices/plc/PLCCollection.h"
#include "editor/TavolexAppState.h"
#include "editor/settings/DlgDefaultAttributes.h"
#include "editor/settings/DlgDeviceSelect.h"
#include "editor/settings/DlgPwdJumpPage.h"
#include "editor/settings/DlgStartupSetting.h"
#include "editor/settings/DlgSystemCtrlArea.h"
#include "foundation/common/Language.h"
#include "platform/ui/DialogApi.h"
#include "platform/ui/Message.h"
#include "platform/ui/ModalLoop.h"
#include "platform/ui/Render.h"
#include "project/Project.h"
#include "properties/DlgCoilSelector.h"

namespace {

constexpr int kPanelType = 2020;
constexpr int kPLC = 2001;

// The open project while a dialog is drawn: an 800 x 480 panel with a page register set.
class CShownProject {
 public:
  CShownProject() {
    m_project.ReplaceDevice(kPanelType);
    for (int port = 0; port < 3; ++port) m_project.GetDevice()->SetPLC(port, CPLCCollection::GetInstance().CreatePLC(kPLC));
    m_project.AttachDevice();
    for (int page = 0; page < 3; ++page) m_project.AddScreen();
    if (tagCommAddressRecord* page = m_project.GetPortRecord(CDeviceBase::kPageControl)) {
      *page = {CDeviceBase::kPageControl, 0, 1, 0, 100, static_cast<WORD>(m_project.GetDevice()->GetProtocolId(0)), 0};
    }
    theApp.SetCurrentProject(&m_project);
  }
  ~CShownProject() { theApp.SetCurrentProject(nullptr); }
  CShownProject(const CShownProject&) = delete;
  CShownProject& operator=(const CShownProject&) = delete;

  CProject& Get() { return m_project; }

 private:
  CProject m_project;
};

bool RenderModal(CDialog& dialog, const std::string& png) {
  bool rendered = false;
  const auto previous = platform::ui::SetModalHook([&](HWND window) {
    MSG message{};
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    rendered = platform::ui::RenderWindowToPng(window, png);
    EndDialog(window, IDCANCEL);
  });
  dialog.DoModal();
  platform::ui::SetModalHook(previous);
  return rendered;
}

}  // namespace

bool RenderProjectSettings(const std::string& png) {
  CShownProject project;
  CDlgDeviceSelect dialog(&project.Get());
  return RenderModal(dialog, png);
}

bool RenderAddressPicker(const std::string& png) {
  CShownProject project;
  tagCommAddressRecord record{CDeviceBase::kPageControl, 2, 2, 0, 100, 0, 0};
  CDlgSystemCtrlArea dialog(project.Get().GetDevice(), project.Get().GetDevice()->GetPLC(0), &record);
  dialog.SetCaption(CLanguage::GetInstance().LoadText(10110));
  return RenderModal(dialog, png);
}

bool RenderCoilPicker(const std::string& png) {
  CShownProject project;
  tagCommAddressRecord record = tagCommAddressRecord::Unset();
  CDlgCoilSelector dialog(project.Get().GetDevice(), project.Get().GetDevice()->GetPLC(0), &record);
  dialog.SetCaption(CLanguage::GetInstance().LoadText(13053));
  return RenderModal(dialog, png);
}

bool RenderPasswordPages(const std::string& png) {
  CShownProject project;
  CProject& shown = project.Get();
  shown.SetSystemParameter(CDlgPwdJumpPage::kFirstPageParam, 2);
  CDlgPwdJumpPage::WritePassword(shown, 0, "123456789012");
  shown.SetSystemParameter(CDlgPwdJumpPage::kPreloadParam, 0);
  CDlgPwdJumpPage dialog(&shown);
  return RenderModal(dialog, png);
}

bool RenderStartupPicture(const std::string& png) {
  CShownProject project;
  CDlgStartupSetting dialog;
  dialog.SetProject(&project.Get());
  return RenderModal(dialog, png);
}

bool RenderDefaultSettings(const std::string& png) {
  CDlgDefaultAttributes dialog;
  return RenderModal(dialog, png);
}

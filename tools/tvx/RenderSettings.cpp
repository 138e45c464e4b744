/*
 * Draws the editor's settings dialogs to PNG files, one function for each picture. Most build a
 * sample project, put it in the state the picture needs, construct the dialog on it and return
 * RenderModal's result. The project is a local declared ahead of the dialog, so it outlives the
 * pointers to the project, its device or its PLC that the dialog receives.
 */
#include "tools/tvx/RenderSettings.h"
#include "tools/tvx/ShownProject.h"

#include <functional>

#include "devices/CommAddressRecord.h"
#include "devices/DeviceBase.h"
#include "devices/plc/PLCBase.h"
#include "devices/plc/PLCCollection.h"
#include "editor/DlgScreensOrder.h"
#include "foundation/common/HADEXSerialAttri.h"
#include "editor/TavolexAppState.h"
#include "editor/settings/DlgDefaultAttributes.h"
#include "editor/settings/DlgDeviceSelect.h"
#include "editor/settings/DlgEditorUISetting.h"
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

constexpr int kSmallestPanel = 2040;

}  // namespace

bool RenderProjectSettings(const std::string& png) {
  CShownProject project;
  CDlgDeviceSelect dialog(&project.Get());
  return RenderModal(dialog, png);
}

// The same on the model of the longest name, in the field of its list.
bool RenderProjectSettingsLongest(const std::string& png) {
  CShownProject project(CShownProject::kLongestNamedPanelType);
  CDlgDeviceSelect dialog(&project.Get());
  return RenderModal(dialog, png);
}

// The picker gets the address of a local record with a filled-in address, and the device and first
// PLC of the sample project. The caption is set here from the language texts.
bool RenderAddressPicker(const std::string& png) {
  CShownProject project;
  tagCommAddressRecord record{CDeviceBase::kPageControl, 2, 2, 0, 100, 0, 0};
  CDlgSystemCtrlArea dialog(project.Get().GetDevice(), project.Get().GetDevice()->GetPLC(0), &record);
  dialog.SetCaption(CLanguage::GetInstance().LoadText(10110));
  return RenderModal(dialog, png);
}

// Unlike the address picker, this one starts from an unset record, so the picture shows it before
// an address is chosen.
bool RenderCoilPicker(const std::string& png) {
  CShownProject project;
  tagCommAddressRecord record = tagCommAddressRecord::Unset();
  CDlgCoilSelector dialog(project.Get().GetDevice(), project.Get().GetDevice()->GetPLC(0), &record);
  dialog.SetCaption(CLanguage::GetInstance().LoadText(13053));
  return RenderModal(dialog, png);
}

// The first page, the password and the preload setting are written to the project before the
// dialog is built on it. The password is sixteen eights.
bool RenderPasswordPages(const std::string& png) {
  CShownProject project;
  CProject& shown = project.Get();
  shown.SetSystemParameter(CDlgPwdJumpPage::kFirstPageParam, 2);
  // The longest password the page takes, in the widest digits.
  CDlgPwdJumpPage::WritePassword(shown, 0, "8888888888888888");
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

// The same on the smallest panel, 480 x 272, where the information lines and the built-in
// picture share little room.
bool RenderStartupPictureSmall(const std::string& png) {
  CShownProject project;
  // A result other than 1 means the panel was not swapped; the function then fails without writing
  // a picture. After a swap the new device has to be attached before the dialog is given the
  // project.
  if (project.Get().ReplaceDevice(kSmallestPanel) != 1) return false;
  project.Get().AttachDevice();
  CDlgStartupSetting dialog;
  dialog.SetProject(&project.Get());
  return RenderModal(dialog, png);
}

// Needs no sample project: the dialog is built without a project, device or record.
bool RenderDefaultSettings(const std::string& png) {
  CDlgDefaultAttributes dialog;
  return RenderModal(dialog, png);
}

// This dialog is given just the device, not the project.
bool RenderEditUI(const std::string& png) {
  CShownProject project;
  CDlgEditorUISetting dialog;
  dialog.SetDevice(project.Get().GetDevice());
  return RenderModal(dialog, png);
}

// The dialog is not handed the project, so the local matters for what its construction sets up and
// has to stay. InitModal is called here before RenderModal, which the other functions do not do.
bool RenderScreensOrder(const std::string& png) {
  CShownProject project;
  CDlgScreensOrder dialog(nullptr);
  dialog.InitModal(nullptr);
  return RenderModal(dialog, png);
}

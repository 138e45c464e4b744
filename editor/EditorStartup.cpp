/*
 * Brings up the process-wide services in an order where later steps build on earlier ones. The
 * profile file is created before any settings are loaded, and the language is applied before the
 * default font is adapted to it. The caller's options replace only the language choice and the
 * display factor.
 */
#include "editor/EditorStartup.h"

#include "comm/SystemCommDevMG.h"
#include "devices/DeviceCollection.h"
#include "devices/plc/PLCCollection.h"
#include "editor/AutoBackupMG.h"
#include "foundation/common/InitSetting.h"
#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "project/DefaultAttributes.h"
#include "platform/ui/EditControl.h"
#include "platform/ui/MessageBox.h"
#include "properties/FontNameDspF.h"

namespace {

constexpr UINT kUnheldCharactersText = 13069;

void TellUnheldCharacters(HWND) {
  AfxMessageBox(CLanguage::GetInstance().LoadText(kUnheldCharactersText), MB_OK | MB_ICONWARNING);
}

}  // namespace

void StartEditorServices(const EditorStartOptions& options) {
  CreateProfileFileIfMissing(GetApplicationProfilePath());
  CDefaultAttributes::GetInstance().Init();
  CAutoBackupMG::GetInstance().LoadSettings();

  CLanguage& language = CLanguage::GetInstance();
  // Tests whether a value was given, not what it is: 0 counts as given and picks English.
  if (options.chinese) language.ChooseLanguage(*options.chinese);
  else language.SelectLanguage();
  language.ApplyLanguage();
  platform::ui::SetUnheldCharactersHandler(&TellUnheldCharacters);
  CDefaultAttributes::GetInstance().AdaptFontToLanguage();
  CFontNameDspF::GetInstance()->BuildFontList();
  // Every size in the editor comes from these metrics; texts measure 0 before them.
  CParametersBase::GetInstance().Init(options.displayFactor.value_or(DesktopDisplayFactor()));

  CSystemCommDevMG::GetInstance().LoadSettings();
  CDeviceCollection::GetInstance();
  CPLCCollection::GetInstance();
}

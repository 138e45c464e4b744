// The project's construction and its accessors.
#include "project/Project.h"

#include <cstring>

#include "datafeatures/AlarmDataMG.h"
#include "datafeatures/AutoPrintMG.h"
#include "datafeatures/CustomPrintMG.h"
#include "datafeatures/DataLinkMG.h"
#include "datafeatures/FormulaDataMG.h"
#include "datafeatures/HistoryDataMG.h"
#include "datafeatures/HistoryTitleExtraMG.h"
#include "datafeatures/SoftElementAnnotationMG.h"
#include "devices/DeviceBase.h"
#include "devices/compiler/CompileError.h"
#include "devices/DeviceCollection.h"
#include "devices/plc/PLCBase.h"
#include "devices/plc/PLCCollection.h"
#include "foundation/common/Language.h"
#include "project/ControlBase.h"
#include "project/PrjSaveNodesMG.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"
#include "project/StartupDisplayMG.h"
#include "project/SystemFontsMG.h"

namespace {

constexpr int kNameSize = 260;
constexpr int kCloudCoverPorts = 3;

}  // namespace

CProject::CProject()
    : m_pCloudCoverDevice(CDeviceCollection::GetInstance().CreateDevice(kCloudCoverDeviceType)),
      m_pAlarms(std::make_unique<CAlarmDataMG>()),
      m_pHistory(std::make_unique<CHistoryDataMG>()),
      m_pRecipes(std::make_unique<CFormulaDataMG>()),
      m_pSystemFonts(std::make_unique<CSystemFontsMG>()),
      m_pStartup(std::make_unique<CStartupDisplayMG>()),
      m_pAutoPrint(std::make_unique<CAutoPrintMG>(this)),
      m_pCustomPrint(std::make_unique<CCustomPrintMG>(this)),
      m_pDataLinks(std::make_unique<CDataLinkMG>(this)),
      m_pHistoryTitles(std::make_unique<CHistoryTitleExtraMG>(this)),
      m_pSaveNodes(std::make_unique<CPrjSaveNodesMG>(this)),
      m_pAnnotations(std::make_unique<CSoftElementAnnotationMG>(this)) {
  // The collection may give no device, so the cover device is tested here and wherever it is used
  // later.
  if (m_pCloudCoverDevice) m_pCloudCoverDevice->SetProject(this);
}

// The screens go before the devices their controls were made for.
CProject::~CProject() {
  // The opened list and the active pointer refer to screens owned by the two screen lists, so they
  // are emptied before those lists are destroyed.
  m_openedScreens.RemoveAll();
  m_pActiveScreen = nullptr;
  m_pScreens.reset();
  m_pCloudCoverScreens.reset();
  m_pDevice.reset();
  m_pCloudCoverDevice.reset();
}

int CProject::GetDeviceType() const { return m_pDevice ? m_pDevice->GetType() : 0; }

void CProject::GetDeviceName(CString& text) const {
  // Without a device the caller's text stays as it was; it is not emptied.
  if (!m_pDevice) return;
  // Zero-filled, so the text becomes empty if GetName writes nothing.
  char name[kNameSize] = {};
  m_pDevice->GetName(name, kNameSize);
  text = name;
}

void CProject::GetDeviceText(int port, CString& text) const {
  if (!m_pDevice) return;
  char name[kNameSize] = {};
  m_pDevice->GetPLCName(port, name, kNameSize);
  text = name;
}

int CProject::GetSystemParameter(int index) const {
  // Without a device the result is 0, which a caller cannot tell from a stored 0.
  return m_pDevice ? m_pDevice->GetSysParam(static_cast<WORD>(index)) : 0;
}

void CProject::SetSystemParameter(int index, int value) {
  // Index and value are cut to 16 bits on the way to the device: 65541 arrives as 5.
  if (m_pDevice) m_pDevice->SetSysParam(static_cast<WORD>(index), static_cast<WORD>(value));
}

CPLCBase* CProject::GetPortPLC(int port) const { return m_pDevice ? m_pDevice->GetPLC(port) : nullptr; }

COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri* CProject::GetPortSerialSettings(int port) const {
  return m_pDevice ? m_pDevice->GetSerialAttri(port) : nullptr;
}

tagCommAddressRecord* CProject::GetPortRecord(int port) const {
  return m_pDevice ? m_pDevice->GetSystemRegister(port) : nullptr;
}

int CProject::GetPortCount() const { return m_pDevice ? m_pDevice->GetSystemRegisterCount() : 0; }

void CProject::SetPortCount(int count) {
  if (m_pDevice) m_pDevice->SetSystemRegisterCount(count);
}

// This getter and the three after it leave the caller's record unchanged when there is no device,
// so the caller should fill it beforehand.
void CProject::GetKeyTableInfo3(tagCommAddressRecord* out) const {
  if (m_pDevice && out) m_pDevice->GetTouchControlRegister(out);
}
void CProject::GetKeyTableInfo4(tagCommAddressRecord* out) const {
  if (m_pDevice && out) m_pDevice->GetPermissionControlRegister(out);
}
void CProject::GetKeyTableInfo5(tagCommAddressRecord* out) const {
  if (m_pDevice && out) m_pDevice->GetScreenSaverControlRegister(out);
}
void CProject::GetKeyTableInfo6(tagCommAddressRecord* out) const {
  if (m_pDevice && out) m_pDevice->GetDynamicPasswordRegister(out);
}
// Like the three setters after it, does nothing without a device or with a null record.
void CProject::SetKeyTableInfo3(const tagCommAddressRecord* record) {
  if (m_pDevice && record) m_pDevice->SetTouchControlRegister(record);
}
void CProject::SetKeyTableInfo4(const tagCommAddressRecord* record) {
  if (m_pDevice && record) m_pDevice->SetPermissionControlRegister(record);
}
void CProject::SetKeyTableInfo5(const tagCommAddressRecord* record) {
  if (m_pDevice && record) m_pDevice->SetScreenSaverControlRegister(record);
}
void CProject::SetKeyTableInfo6(const tagCommAddressRecord* record) {
  if (m_pDevice && record) m_pDevice->SetDynamicPasswordRegister(record);
}

int CProject::ReplaceDevice(int type) {
  // The new device is made before anything is changed, so an unknown type returns 0 and the
  // present device stays.
  std::unique_ptr<CDeviceBase> device = CDeviceCollection::GetInstance().CreateDevice(type);
  if (!device) return 0;
  InstallDevice(std::move(device));
  return 1;
}

void CProject::InstallDevice(std::unique_ptr<CDeviceBase> device) {
  if (!device) return;
  // The screens keep a pointer to the old device until AttachDevice hands them the new one.
  if (m_pScreens) m_pScreens->SetDevice(device.get());
  // The assignment destroys the old device, so it has to come after the screens were given the new
  // one.
  m_pDevice = std::move(device);
  m_pDevice->SetProject(this);
}

int CProject::ReplaceDeviceByName(LPCSTR name) {
  std::unique_ptr<CDeviceBase> device = CDeviceCollection::GetInstance().CreateDeviceByName(name);
  if (!device) return 0;
  // Keeps the order of InstallDevice: the screens get the new pointer while the old device still
  // exists.
  if (m_pScreens) m_pScreens->SetDevice(device.get());
  m_pDevice = std::move(device);
  m_pDevice->SetProject(this);
  return 1;
}

// Connects the current device with the project's data. Replacing a device does not convert the
// addresses of alarms, history and recipes; that happens here, after the screens have the device.
void CProject::AttachDevice() {
  if (!m_pScreens) m_pScreens = std::make_unique<CScreensList>();
  m_pScreens->SetDevice(m_pDevice.get());
  m_pAlarms->ConvertAddresses(this);
  m_pHistory->ConvertAddresses(this);
  m_pRecipes->ConvertAddresses(this);
}

int CProject::GetScreenCount() const { return m_pScreens ? m_pScreens->GetScreenCount() : 0; }

// -1 stands for no screen list, because 0 is a valid index.
int CProject::GetCurrentScreenIndex() const { return m_pScreens ? m_pScreens->GetCurrentIndex() : -1; }

CString CProject::GetCurrentPageName() const {
  CScreenBase* screen = m_pScreens ? m_pScreens->GetCurrentScreen() : nullptr;
  return screen ? screen->GetPageName() : CString();
}

CScreenBase* CProject::GetActiveScreen() const {
  // A screen set explicitly wins, and it may be a cover page that the main list does not hold;
  // otherwise the main list's current screen is used.
  if (m_pActiveScreen) return m_pActiveScreen;
  return m_pScreens ? m_pScreens->GetCurrentScreen() : nullptr;
}

void CProject::SetActiveScreen(CScreenBase* screen) {
  // While m_dwJustLoaded is non-zero the request is dropped, leaving both the active pointer and
  // the current screens alone.
  if (m_dwJustLoaded || !m_pScreens) return;
  m_pActiveScreen = screen;
  // A cover page becomes current in its own list. Returning here keeps the main list's current
  // screen as it was.
  if (m_pCloudCoverScreens && m_pCloudCoverScreens->IndexOf(screen) >= 0) {
    m_pCloudCoverScreens->SetCurrentScreen(screen);
    return;
  }
  m_pScreens->SetCurrentScreen(screen);
}

CScreenBase* CProject::AddScreen() { return m_pScreens ? m_pScreens->AddNewScreen() : nullptr; }

CScreenBase* CProject::DuplicateScreen(CScreenBase* screen) {
  return m_pScreens ? m_pScreens->DuplicateScreen(screen) : nullptr;
}

void CProject::DeleteCurrentScreen() {
  if (!m_pScreens) return;
  CScreenBase* doomed = m_pScreens->GetCurrentScreen();
  if (!doomed) return;
  // The opened list holds plain pointers, so the screen is taken out before it is deleted.
  // NextUnopenedScreen adds a screen only when it is absent, so one match is enough.
  for (auto* node = m_openedScreens.GetHead(); node; node = node->pNext) {
    if (node->pItem != doomed) continue;
    m_openedScreens.RemoveAt(node);
    break;
  }
  // GetActiveScreen then falls back to the screen that is current after the deletion.
  if (m_pActiveScreen == doomed) m_pActiveScreen = nullptr;
  m_pScreens->DeleteCurrentScreen();
}

// Hands out screens in index order and marks them as opened as it goes. With A, B and C, of which
// B is already open, successive calls give A, C and then null.
CScreenBase* CProject::NextUnopenedScreen() {
  if (!m_pScreens) return nullptr;
  for (int i = 0; i < m_pScreens->GetScreenCount(); ++i) {
    CScreenBase* screen = m_pScreens->GetScreenAt(i);
    bool opened = false;
    for (auto* node = m_openedScreens.GetHead(); node && !opened; node = node->pNext) opened = node->pItem == screen;
    if (opened) continue;
    m_openedScreens.AddTail(screen);
    return screen;
  }
  return nullptr;
}

double CProject::GetZoomRate() const {
  CScreenBase* first = m_pScreens ? m_pScreens->GetFirstScreen() : nullptr;
  // The first screen's rate stands for the project's; 0.0 means there is no screen to ask.
  return first ? first->GetZoomRate() : 0.0;
}

void CProject::SetZoomRateAll(double rate) {
  if (m_pScreens) m_pScreens->SetZoomRateAll(rate);
  if (m_pCloudCoverScreens) m_pCloudCoverScreens->SetZoomRateAll(rate);
}

int CProject::GetTotalControlCount() const {
  int total = 0;
  // GetScreenCount is 0 without a screen list, so the loop does not reach the null pointer. The
  // same holds for the history loops below. Cover pages are not counted.
  for (int i = 0; i < GetScreenCount(); ++i) total += m_pScreens->GetScreenAt(i)->GetControlCount();
  return total;
}

int CProject::IsHistoryItemReferenced(int id) const {
  for (int i = 0; i < GetScreenCount(); ++i) {
    if (m_pScreens->GetScreenAt(i)->IsHistoryItemReferenced(id)) return 1;
  }
  return 0;
}

void CProject::RemoveHistoryItemReferences(int id) {
  for (int i = 0; i < GetScreenCount(); ++i) m_pScreens->GetScreenAt(i)->RemoveHistoryItemReferences(id);
}

void CProject::RefreshHistoryControls() {
  for (int i = 0; i < GetScreenCount(); ++i) m_pScreens->GetScreenAt(i)->RefreshHistoryControls();
}

void CProject::RemapFonts() {
  // Remapping is skipped when the project's fonts match those of the system. Cover pages are not
  // included.
  if (m_pScreens && !m_pSystemFonts->IsSameAsSystem()) m_pScreens->RemapFonts(m_pSystemFonts.get());
}

// Makes the cover list, its device's ports and its page on first use, so merely asking for the
// screen gives the project a cover. Callers that must not create one have to ask HasCloudCover
// first.
CScreenBase* CProject::GetCloudCoverScreen() {
  // Remembered because the pointer is set a few lines on, and the name and read-only mark below
  // are meant for a new page. Later calls return the page without resetting its name.
  const bool created = !m_pCloudCoverScreens;
  if (created) {
    m_pCloudCoverScreens = std::make_unique<CScreensList>();
    m_pCloudCoverScreens->SetDevice(m_pCloudCoverDevice.get());
    // Ports 0, 1 and 2 get a PLC of the cover protocol before the page is made; without a cover
    // device the loop does not run.
    for (int port = 0; m_pCloudCoverDevice && port < kCloudCoverPorts; ++port)
      m_pCloudCoverDevice->SetPLC(port, CPLCCollection::GetInstance().CreatePLC(kCloudCoverProtocolId));
    m_pCloudCoverScreens->MakeCloudCover();
    // A new cover starts at the zoom of the project's first screen.
    m_pCloudCoverScreens->SetZoomRateAll(GetZoomRate());
  }
  CScreenBase* cover = m_pCloudCoverScreens->GetFirstScreen();
  if (created && cover) {
    cover->SetPageName(CLanguage::GetInstance().LoadText(kCloudCoverNameId));
    cover->SetPageNameReadOnly(1);
  }
  return cover;
}

void CProject::RemoveCloudCover() {
  // IndexOf needs the list, so the active pointer is checked before the reset destroys the pages.
  // An active screen of the main list is left alone.
  if (m_pActiveScreen && m_pCloudCoverScreens && m_pCloudCoverScreens->IndexOf(m_pActiveScreen) >= 0)
    m_pActiveScreen = nullptr;
  m_pCloudCoverScreens.reset();
}

void CProject::SetErrorFocus(const DWORD* record) {
  // Copies the full size of m_errorFocus, so the record must hold at least that many bytes. The
  // error screen and control stay as they were, unlike in the overload below.
  if (record) std::memcpy(m_errorFocus, record, sizeof(m_errorFocus));
}

void CProject::SetErrorFocus(const tagCompileErrorEntry& entry) {
  // Cleared first, so the elements other than 2 and 3 are 0 and nothing of an earlier error
  // remains.
  ClearErrorFocus();
  m_errorFocus[2] = static_cast<DWORD>(entry.code);
  m_errorFocus[3] = static_cast<DWORD>(entry.value);
  m_pErrorScreen = entry.owner;
  m_pErrorControl = entry.control;
}

void CProject::ClearErrorFocus() {
  std::memset(m_errorFocus, 0, sizeof(m_errorFocus));
  m_pErrorScreen = nullptr;
  m_pErrorControl = nullptr;
}

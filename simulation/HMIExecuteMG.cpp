/*
 * Writes a project into a copy of the running program and loads it back when such a copy starts.
 * Writing goes from SaveProject through WriteExportedProgram to the resource update; loading goes
 * from the marker check through LoadRuntimeProject to LoadProject, which also hands the project to
 * the application and the screen manager. Both receive raw pointers to a project that this host
 * owns, so FreeProject detaches them before deleting it. RunSimulation uses the device type and
 * the project that a load has stored, so the load comes first.
 */
#include "simulation/HMIExecuteMG.h"

#include <cstring>
#include <vector>

#include "comm/export/DownloadPackage.h"
#include "datafeatures/GlobalAttributes.h"
#include "editor/TavolexAppState.h"
#include "foundation/common/FileHelpers.h"
#include "foundation/common/Language.h"
#include "foundation/common/ResourceHelpers.h"
#include "foundation/interfaces/ISerialize.h"
#include "platform/win/ResourceUpdate.h"
#include "platform/win/SystemTime.h"
#include "editor/settings/DlgDeviceSelect.h"
#include "platform/framework/WinApp.h"
#include "project/DefaultAttributes.h"
#include "project/Project.h"
#include "simulation/DlgHMIExecute.h"
#include "simulation/HMIControlsDataMG.h"
#include "simulation/HMIExecuteDrawMG.h"

namespace {

constexpr DWORD kFileSettleMs = 50;
constexpr int kUpdateTries = 20;

bool WriteProjectResources(const std::vector<BYTE>& bytes, LPCSTR path, BYTE* marker) {
  if (bytes.empty()) return false;
  HANDLE update = BeginUpdateResourceA(path, FALSE);
  if (!update) return false;
  bool written = UpdateResourceA(update, kPackageResourceType, MAKEINTRESOURCE(CHMIExecuteMG::kProjectResource),
                                 kPackageResourceLanguage, const_cast<BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size())) != FALSE;
  CHMIExecuteMG::BuildMarkerBlock(marker);
  written = UpdateResourceA(update, kPackageResourceType, MAKEINTRESOURCE(CHMIExecuteMG::kMarkerResource),
                            kPackageResourceLanguage, marker, CHMIExecuteMG::kMarkerSize) != FALSE &&
            written;
  CLanguage::GetInstance().WriteLanguageMarker(update);
  // Without both the project and the marker the copy would start as a broken runtime or as
  // the editor: nothing of such an update is committed.
  if (!written) {
    EndUpdateResourceA(update, TRUE);
    return false;
  }
  return EndUpdateResourceA(update, FALSE) != FALSE;
}

}  // namespace

CHMIExecuteMG& CHMIExecuteMG::GetInstance() {
  static CHMIExecuteMG instance;
  return instance;
}

CHMIExecuteMG::CHMIExecuteMG() = default;
CHMIExecuteMG::~CHMIExecuteMG() = default;

// Each word is stored low byte first, so 0x4a599c06 becomes 06 9c 59 4a. The four words fill bytes
// 0 to 15 and the other 36 stay zero; `out52` must have room for all 52.
void CHMIExecuteMG::BuildMarkerBlock(BYTE* out52) {
  std::memset(out52, 0, kMarkerSize);
  for (int word = 0; word < 4; ++word)
    for (int i = 0; i < 4; ++i) out52[4 * word + i] = static_cast<BYTE>(kMarkerWords[word] >> (8 * i));
}

bool CHMIExecuteMG::IsRuntimeMarker(const BYTE* data, std::size_t size) {
  BYTE expected[kMarkerSize];
  BuildMarkerBlock(expected);
  return data && size >= 16 && std::memcmp(data, expected, 16) == 0;
}

bool CHMIExecuteMG::SaveProject(COM_INTERFACE_EX::ISerialize* project, std::vector<BYTE>& bytes) {
  bytes.clear();
  if (!project) return false;
  // Called without a buffer, Save gives the size needed. The second call must return the same
  // count, otherwise the bytes are dropped, so an empty vector is the sign of a failed save.
  const int size = project->Save(nullptr, 0);
  if (size <= 0) return false;
  bytes.resize(static_cast<std::size_t>(size));
  if (project->Save(bytes.data(), static_cast<UINT>(bytes.size())) == size) return true;
  bytes.clear();
  return false;
}

bool CHMIExecuteMG::WriteRuntimeExe(COM_INTERFACE_EX::ISerialize* project, LPCSTR path) {
  std::vector<BYTE> bytes;
  // The result is not needed here: a failed save leaves `bytes` empty, and the overload below
  // turns that into false before it copies anything.
  SaveProject(project, bytes);
  return WriteRuntimeExe(bytes, path);
}

bool CHMIExecuteMG::WriteRuntimeExe(const std::vector<BYTE>& project, LPCSTR path) {
  if (project.empty()) return false;
  // The copy is completed before it takes the path's name: an old program there stays until then.
  return WriteExportedProgram(path, [&](LPCSTR copy, DWORD copiedLength) {
    Sleep(kFileSettleMs);
    // Every try sleeps 50 ms first, so with the wait above 20 failed tries sleep 1050 ms in total.
    // A try succeeds only if the update was committed and the copy has grown beyond the length it
    // had when copied.
    for (int attempt = 0; attempt < kUpdateTries; ++attempt) {
      Sleep(kFileSettleMs);
      if (WriteProjectResources(project, copy, m_markerBlock) && GetFileLength(copy) > copiedLength) return true;
    }
    return false;
  });
}

bool CHMIExecuteMG::IsRuntimeProgram() {
  BYTE* block = nullptr;
  DWORD size = 0;
  if (!LoadResourceData(nullptr, kMarkerResource, kPackageResourceType, block, size)) return false;
  const bool marked = IsRuntimeMarker(block, size);
  delete[] block;
  return marked;
}

bool CHMIExecuteMG::LoadPackagedProject(int* failed) {
  if (!IsRuntimeProgram()) return false;
  BYTE* block = nullptr;
  DWORD size = 0;
  bool loaded = false;
  if (LoadResourceData(nullptr, kProjectResource, kPackageResourceType, block, size)) {
    loaded = LoadRuntimeProject(block, size);
    delete[] block;
  }
  // `failed` is reached only past the marker check, which lets the caller tell a runtime with a
  // bad project from an ordinary program.
  if (!loaded && failed) *failed = 1;
  return loaded;
}

bool CHMIExecuteMG::LoadRuntimeProject(const BYTE* data, DWORD length) {
  if (!LoadProject(data, length)) return false;
  m_nSeveralStations = m_pProject->UsesSeveralStations() ? 1 : 0;
  return true;
}

bool CHMIExecuteMG::LoadProject(const BYTE* data, DWORD length) {
  // Replacing the pointer deletes the project loaded before, so pointers obtained from GetProject
  // are valid only until the next load.
  m_pProject = std::make_unique<CProject>();
  m_nStarted = 0;
  CGlobalAttributes::GetInstance().SetProjectVersion(-1.0);
  // Controls reach the project being loaded through the application, as in the editor.
  theApp.SetCurrentProject(m_pProject.get());
  m_pProject->SetJustLoaded(1);
  const int used = data ? m_pProject->Load(data, length) : -1;
  m_pProject->SetJustLoaded(0);
  // Load returns how many bytes it used, negative on failure. With a length of 1000, 750 used
  // bytes are rejected and 751 accepted. The product is formed in 64 bits because length * 3 can
  // overflow a DWORD.
  const bool partlyRead = used >= 0 && static_cast<DWORD>(used) != length &&
                          static_cast<unsigned long long>(used) <= static_cast<unsigned long long>(length) * 3 / 4;
  if (used < 0 || partlyRead) {
    theApp.SetCurrentProject(nullptr);
    return false;
  }
  // SelectDevice has to run before the device type is read, since the settings dialog it confirms
  // can change the project's device.
  SelectDevice();
  m_nDeviceType = m_pProject->GetDeviceType();
  CHMIExecuteDrawMG::GetInstance().SetProject(m_pProject.get());
  return true;
}

int CHMIExecuteMG::SelectDevice() {
  int fullScreen = 0, border = 1;
  CDefaultAttributes::GetInstance().GetRunDisplayOptions(fullScreen, border);
  if (fullScreen == 0 || !m_pProject) return 0;
  theApp.SetCurrentProject(m_pProject.get());
  auto settings = std::make_unique<CDlgDeviceSelect>(m_pProject.get());
  settings->SetSilent();
  settings->DoModal();
  return 1;
}

void CHMIExecuteMG::RunSimulation() {
  auto window = std::make_unique<CDlgHMIExecute>(m_nDeviceType.load());
  RunWindow(*window);
}

INT_PTR CHMIExecuteMG::RunWindow(CDlgHMIExecute& window) {
  CWinApp* app = AfxGetApp();
  CWnd* previousMain = app != nullptr ? app->m_pMainWnd : nullptr;
  if (app != nullptr) app->m_pMainWnd = &window;
  theApp.SetCurrentProject(m_pProject.get());
  m_bRunning = 1;
  const INT_PTR result = window.DoModal();
  m_bRunning = 0;
  // The earlier main window is put back only if this window still holds the place, so a main
  // window set by other code during the modal loop is kept.
  if (app != nullptr && app->m_pMainWnd == &window) app->m_pMainWnd = previousMain;
  return result;
}

void CHMIExecuteMG::OnStartTimer(CHMIControlsDataMG* collector) {
  (collector != nullptr ? *collector : CHMIControlsDataMG::GetInstance()).CollectProject(m_pProject.get());
  m_nStarted = 1;
}

void CHMIExecuteMG::FreeProject() {
  // Both pointers are compared first, so a different project that the application or the screen
  // manager has since been given stays in place.
  if (theApp.GetCurrentProject() == m_pProject.get()) theApp.SetCurrentProject(nullptr);
  CHMIExecuteDrawMG& screens = CHMIExecuteDrawMG::GetInstance();
  if (m_pProject && screens.GetProject() == m_pProject.get()) screens.SetProject(nullptr);
  m_pProject.reset();
}

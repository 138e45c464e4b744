// The simulation window's commands: the context menu, the exports and the import of the logic
// worker, the display options, the exit, and the panel's input requests (number input,
// drop-down list).
#include <algorithm>

#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "platform/framework/FileDialog.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/Input.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Window.h"
#include "platform/win/ShellFolder.h"
#include "project/ControlBase.h"
#include "project/DefaultAttributes.h"
#include "project/ScreenBase.h"
#include "simulation/DataSettingDlg.h"
#include "simulation/DlgHMIExecute.h"

#include "simulation/HMIAutoPrintMG.h"
#include "simulation/HMIExecuteMG.h"
#include "simulation/SettingDlg.h"
#include "cloud/MQTTDataTransMG.h"
#include "simulation/HMIExecuteDrawMG.h"
#include "simulation/HMIExecuteLogicProcess.h"
#include "simulation/NumberInputDlg.h"
#include "simulation/QuickSave.h"
#include "controls/ControlTextListBase.h"

namespace {

constexpr UINT kCommandRestartNeededText = 11926;
constexpr UINT kCommandCsvFilterText = 8212;
// The folder the import dialog opened last ("QUICK_SAVE" key 104).
constexpr int kCommandImportFolderKey = 4;
// Added to the control's height in OnListInput. A combo box's window height covers its drop-down
// part, so this is the room the open list gets.
constexpr int kCommandListHeight = 300;

}  // namespace

// The check marks come from the saved options, not from m_fullScreen and m_border. The two toggle
// commands change only the saved pair, so the menu shows a new choice at once while the window
// keeps its present shape.
void CDlgHMIExecute::OnRButtonUp(UINT, CPoint point) {
  CMenu menu;
  if (!menu.LoadMenu(kContextMenuId)) return;
  CMenu* popup = menu.GetSubMenu(0);
  if (popup == nullptr) return;
  int fullScreen = 0, border = 1;
  CDefaultAttributes::GetInstance().GetRunDisplayOptions(fullScreen, border);
  popup->CheckMenuItem(kFullScreenCommand, MF_BYCOMMAND | (fullScreen != 0 ? MF_CHECKED : MF_UNCHECKED));
  popup->CheckMenuItem(kBorderCommand, MF_BYCOMMAND | (border != 0 ? MF_CHECKED : MF_UNCHECKED));
  // TrackPopupMenu takes screen coordinates, while the mouse message gives client ones.
  ClientToScreen(&point);
  popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, point.x, point.y, this);
}

// OnOK and OnCancel are empty so that Enter and Escape do nothing; the modal loop is therefore
// ended here directly.
void CDlgHMIExecute::OnExit() { EndDialog(IDOK); }

void CDlgHMIExecute::OnExportSaved() { Logic().RequestSavedExport(m_savedExportPath.GetString()); }

// Only names the file and leaves a request with the logic worker. Folder and name are joined with
// nothing between them, so m_folder must already end in a separator: page "a/b" gives the folder
// followed by "a_b.csv". Without a current page nothing is requested and m_pageExportPath keeps
// its last value.
void CDlgHMIExecute::OnExportPage() {
  CScreenBase* page = Screens().GetCurrentScreen();
  if (page == nullptr) return;
  // The page name is the project author's text: it names a file in the folder, never a path.
  m_pageExportPath.Format("%s%s.csv", m_folder.GetString(), SafeFileName(page->GetPageName()).GetString());
  Logic().RequestPageExport(m_pageExportPath.GetString());
}

void CDlgHMIExecute::OnImport() {
  CString folder;
  QuickSaveGetText(kCommandImportFolderKey, folder, platform::NativeDocumentsFolder().c_str());
  CFileDialog dialog(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                     CLanguage::GetInstance().LoadText(kCommandCsvFilterText), this);
  // The dialog structure holds a bare pointer into `folder`, so that string must stay alive and
  // unchanged until DoModal returns.
  dialog.m_ofn.lpstrInitialDir = folder.GetString();
  if (dialog.DoModal() != IDOK) return;
  const CString path = dialog.GetPathName();
  QuickSaveSetText(kCommandImportFolderKey, path);
  Logic().RequestImport(path.GetString());
}

// Both options are saved together, so the pair is read first and the border goes back as it was:
// (0, 1) becomes (1, 1). The open window is not touched, hence the message.
void CDlgHMIExecute::OnToggleFullScreen() {
  int fullScreen = 0, border = 1;
  CDefaultAttributes::GetInstance().GetRunDisplayOptions(fullScreen, border);
  CDefaultAttributes::GetInstance().SaveRunDisplayOptions(fullScreen != 0 ? 0 : 1, border);
  AfxMessageBox(CLanguage::GetInstance().LoadText(kCommandRestartNeededText), MB_OK);
}

// The counterpart of OnToggleFullScreen: flips the border and writes the full-screen option back
// unchanged, so (0, 1) becomes (0, 0).
void CDlgHMIExecute::OnToggleBorder() {
  int fullScreen = 0, border = 1;
  CDefaultAttributes::GetInstance().GetRunDisplayOptions(fullScreen, border);
  CDefaultAttributes::GetInstance().SaveRunDisplayOptions(fullScreen, border != 0 ? 0 : 1);
  AfxMessageBox(CLanguage::GetInstance().LoadText(kCommandRestartNeededText), MB_OK);
}

// Gives screen coordinates, as GetWindowRect does: a button ending at right 800 and bottom 30
// gives (800, 33). `button` indexes m_buttons in the order of tagGeometry::buttons, so 1 is
// communication, 2 data saving and 3 printer. On false, x and y are left alone and the callers set
// no anchor.
bool CDlgHMIExecute::ButtonAnchor(int button, int& x, int& y) const {
  if (!m_frameShown) return false;
  CRect place;
  m_buttons[button]->GetWindowRect(&place);
  x = place.right;
  y = place.bottom + 3;
  return true;
}

// The dialog gets pointers to the connection members themselves, while pass-through state and keys
// are handed over and fetched back separately. After OK the order matters: the members must be
// complete before they are saved and before ConfigureMaster reads them.
void CDlgHMIExecute::OnCommSettings() {
  const int singleStation = CHMIExecuteMG::GetInstance().UsesSeveralStations() != 0 ? 0 : 1;
  CSettingDlg dialog(&m_connectionType, &m_serial, &m_station, singleStation, m_address, &m_port, this);
  // Kept from before DoModal, because the dialog holds a pointer to m_connectionType and the old
  // value is needed afterwards to decide about the link.
  const int previousType = m_connectionType;
  const int previousPassThrough = m_passThrough;
  int x = 0, y = 0;
  if (ButtonAnchor(1, x, y)) dialog.SetAnchor(x, y);
  dialog.SetPassthroughState(m_passThrough, m_keys);
  if (dialog.DoModal() != IDOK) return;
  dialog.GetPassthroughState(m_passThrough, m_keys);
  if (UsesCloudKey()) {
    if (CMQTTDataTransMG* link = CMQTTDataTransMG::GetInstance()) link->ConnectDevice(m_keys[0], TRUE);
  }
  CDefaultAttributes::GetInstance().SaveRunParams(m_connectionType, m_serial, m_station, m_passThrough, m_keys,
                                                  m_address, m_port);
  ConfigureMaster();
  const bool changed = m_connectionType != previousType || m_passThrough != previousPassThrough;
  // Only a run that was on KLNet with pass-through on has a link to drop, and only if the type or
  // the pass-through changed. Going from there to TCP disconnects; going from serial to TCP does
  // not, nor does confirming the same settings.
  if (changed && previousType == kConnectKLNet && previousPassThrough != 0) {
    if (CMQTTDataTransMG* link = CMQTTDataTransMG::GetInstance()) link->Disconnect();
  }
}

// Reuses the connection dialog with null for the parts a printer port lacks. Start asks the print
// worker to open the port again, so new settings apply during the run; with no project loaded they
// are only saved.
void CDlgHMIExecute::OnPrinterSettings() {
  CSettingDlg dialog(nullptr, &m_printerSerial, nullptr, 0, nullptr, nullptr, this);
  dialog.SetPrinterMode(1);
  int x = 0, y = 0;
  if (ButtonAnchor(3, x, y)) dialog.SetAnchor(x, y);
  if (dialog.DoModal() != IDOK) return;
  CDefaultAttributes::GetInstance().SaveAutoPrintSerialParams(m_printerSerial);
  if (CProject* project = CHMIExecuteMG::GetInstance().GetProject()) Printing().Start(m_printerSerial, project);
}

// An accepted choice goes to three places: the saved defaults, this window's members and the
// running logic worker, which is why it needs no restart. Cancel changes none of them.
void CDlgHMIExecute::OnDataSettings() {
  CDataSettingDlg dialog(this);
  int x = 0, y = 0;
  if (ButtonAnchor(2, x, y)) dialog.SetAnchor(x, y);
  if (dialog.DoModal() != IDOK) return;
  int on = 0;
  CString path;
  dialog.GetSettings(on, path);
  CDefaultAttributes::GetInstance().SaveAutoSaveOptions(on, path);
  m_autoSave = on;
  m_autoSavePath = path;
  Logic().SetAutoSave(on != 0, path.GetString());
}

LRESULT CDlgHMIExecute::OnNumberInput(WPARAM, LPARAM) {
  // A copy, because ClientToScreen converts in place and m_geometry.panel must stay in client
  // coordinates for the other methods.
  CRect panel = m_geometry.panel;
  ClientToScreen(&panel);
  CNumberInputDlg dialog(&Screens(), this);
  dialog.SetScreenOffset(panel);
  dialog.DoModal();
  return 0;
}

LRESULT CDlgHMIExecute::OnListInput(WPARAM, LPARAM) {
  CControlBase* control = Screens().GetPendingListInput();
  // A cast from null gives null, so this covers both no pending control and one that has no list.
  auto* list = dynamic_cast<CControlTextListBase*>(control);
  if (list == nullptr) return 0;
  CStringArray texts;
  list->GetListTexts(texts);
  // The one combo box serves every list control, so the rows of the previous request go first. The
  // new rows must stand in the order of GetListTexts, because OnListChosen passes the row's index
  // on as the choice.
  m_list->ResetContent();
  for (int i = 0; i < texts.GetSize(); ++i) m_list->AddString(texts[i]);
  // The closed box's bottom edge lies 2 pixels below the control's; the list opens under it.
  const int left = control->GetX() + m_geometry.panel.left;
  const int bottom = control->GetY() + control->GetHeight() + m_geometry.panel.top + CParametersBase::GetInstance().Scale(2);
  // The selection field and its frame.
  const int boxHeight = std::max(1, m_list->GetItemHeight(-1) + 6);
  // With the panel's top at 40, a control at y 100 and 30 high, and a scaled gap of 2, the bottom
  // is 172. A selection field of 18 makes the box 24 high, so it starts at 148 and covers the
  // control's lower part.
  m_list->MoveWindow(left, bottom - boxHeight, control->GetWidth(), control->GetHeight() + kCommandListHeight, TRUE);
  m_list->ShowWindow(SW_SHOW);
  m_list->ShowDropDown(TRUE);
  return 0;
}

// The box is hidden whatever the outcome. GetCurSel gives -1 when no row is selected, and the
// pending control is asked for afresh and may be null; in either case nothing is applied.
void CDlgHMIExecute::OnListChosen() {
  CControlBase* control = Screens().GetPendingListInput();
  const int chosen = m_list->GetCurSel();
  m_list->ShowWindow(SW_HIDE);
  if (control == nullptr || chosen < 0) return;
  Screens().ApplyDropDownSelection(control, chosen);
}

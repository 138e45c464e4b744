/*
 * Shows a fixed text of notes and passes one check box on to the download recorder. Notes builds
 * the text in UTF-8 and converts it once at the end, and DoDataExchange puts it into its control.
 */
#include "ivrana/ivranadlg/AboutDlg.h"

#include <string>

#include "ivrana/DownloadRecorder.h"
#include "ivrana/ivranadlg/ToolResources.h"
#include "platform/ui/ButtonControl.h"
#include "platform/ui/DataExchange.h"
#include "platform/win/CodePage.h"

namespace ivrana {

namespace {

// Newest first.
constexpr const char* kHistory[] = {
    "2024-11-05  Row 00: HMI firmware V2.16a for the panels of the 2020 series.",
    "2024-06-18  Mass production: the meter-change test waits for the next device.",
    "2023-12-02  Row 117: servo drive firmware for a packaging machine builder.",
    "2023-05-21  USB panels are listed before the COM ports.",
    "2022-09-14  Row 052: weighing controller with the new load cell table.",
    "2022-02-08  First release of the download tool.",
};

}  // namespace

BEGIN_MESSAGE_MAP(CAboutDlg, CDialog)
ON_BN_CLICKED(CAboutDlg::kRecorderId, OnRecorderClicked)
END_MESSAGE_MAP()

CAboutDlg::CAboutDlg(CWnd* parent) : CDialog(kTemplateId, parent) {
  // A template handed over by the tool's resources takes the place of the one named by id; with
  // null the dialog keeps the latter.
  if (const LPCDLGTEMPLATE handed = ToolDialogTemplate(kTemplateId)) InitModalIndirect(handed, parent);
}

CString CAboutDlg::Notes() {
  std::string notes = "  Orvalen定制PLC固件V3.16a\r\n";
  notes += std::string(71, '-') + "\r\n";
  for (const char* line : kHistory) notes += std::string(line) + "\r\n";
  return platform::Utf8ToAnsi(notes).c_str();
}

void CAboutDlg::DoDataExchange(CDataExchange* exchange) {
  CDialog::DoDataExchange(exchange);
  // Built anew at each exchange, so the control is filled without any earlier call having prepared
  // the text.
  m_notes = Notes();
  DDX_Text(exchange, kNotesId, m_notes);
}

void CAboutDlg::OnRecorderClicked() {
  const UINT checked = IsDlgButtonChecked(kRecorderId);
  // Takes effect with the click itself; leaving the box by Cancel does not take it back.
  CDownloadRecorder::Instance().SetEnabled(checked == BST_CHECKED);
}

}  // namespace ivrana

/*
 * Shows the custom print table's printer settings in one group of rows and writes them back on OK.
 * OnInitDialog copies the settings into a tagLine for m_line to show, and OnOK takes the chosen
 * tagLine back through the reverse conversion. The two conversions must stay mirror images, above
 * all for the printer type, which is stored one higher than its list position.
 */
#include "datafeatures/dialogs/DlgCustomPrintPrinterSet.h"

#include "datafeatures/CustomPrintMG.h"
#include "datafeatures/dialogs/DataDialogForm.h"
#include "editor/settings/SettingsDialogParts.h"
#include "foundation/gui/GUIEXSmoothBtn.h"
#include "foundation/gui/ReportDialogParts.h"
#include "platform/gdi/DC.h"

namespace {

constexpr UINT kPrinterSetCaptionText = 12640;
constexpr int kPrinterSetWidth = 340;  // room for "Printer [ESC/POS Command]"
constexpr int kPrinterSetHeight = 280;
constexpr data_dialog::tagFormGrid kPrinterSetGrid{14, 122, 136, 326, 14, 31};

}  // namespace

BEGIN_MESSAGE_MAP(CDlgCustomPrintPrinterSet, CDialogEx)
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CDlgCustomPrintPrinterSet::CDlgCustomPrintPrinterSet(CCustomPrintMG* table, CWnd* parent)
    : CDialogEx(kTemplateId, parent), m_table(table) {}

// Kept out of the header, where CForm and the button class are still incomplete types.
CDlgCustomPrintPrinterSet::~CDlgCustomPrintPrinterSet() = default;

BOOL CDlgCustomPrintPrinterSet::OnInitDialog() {
  CDialogEx::OnInitDialog();
  SetWindowText(data_dialog::Text(kPrinterSetCaptionText));
  COM_GUI_EX::PlaceCentred(*this, data_dialog::Scale(kPrinterSetWidth), data_dialog::Scale(kPrinterSetHeight));
  m_form = std::make_unique<data_dialog::CForm>(*this, kPrinterSetGrid);
  m_line.Create(*m_form, 0);
  settings_dialog::CreateOkCancel(*this, m_ok, m_cancel, data_dialog::Scale(14));
  // With no table the rows keep the state that Create gave them.
  if (m_table == nullptr) return TRUE;
  const CCustomPrintMG::tagPrintSettings& settings = m_table->GetSettings();
  data_dialog::CPrinterLineRows::tagLine line;
  line.port = settings.port;
  line.baudRate = settings.baudRate;
  line.dataBits = settings.dataBits;
  line.parity = settings.parity;
  line.stopBits = settings.stopBits;
  // The stored type counts from 1 and the list from 0: a stored 2 selects entry 1, and OnOK adds
  // the 1 back.
  line.printerType = settings.printerType - 1;
  // A stored number that no entry reads exactly (a baud rate of 4) takes the first entry that
  // begins with its digits.
  m_line.Show(line, data_dialog::CPrinterLineRows::NumberMatch::kPrefix);
  return TRUE;
}

void CDlgCustomPrintPrinterSet::OnOK() {
  if (m_table != nullptr) {
    const data_dialog::CPrinterLineRows::tagLine line = m_line.Chosen();
    // GetSettings returns a reference, so these assignments change the table at once. All six
    // settings are overwritten with the chosen ones, even if the user touched nothing.
    CCustomPrintMG::tagPrintSettings& settings = m_table->GetSettings();
    settings.port = static_cast<BYTE>(line.port);
    settings.baudRate = line.baudRate;
    settings.dataBits = static_cast<BYTE>(line.dataBits);
    settings.parity = static_cast<BYTE>(line.parity);
    settings.stopBits = static_cast<BYTE>(line.stopBits);
    settings.printerType = static_cast<BYTE>(line.printerType + 1);
  }
  CDialogEx::OnOK();
}

BOOL CDlgCustomPrintPrinterSet::OnEraseBkgnd(CDC* dc) {
  COM_GUI_EX::PaintWhiteBackground(*this, dc);
  return TRUE;
}

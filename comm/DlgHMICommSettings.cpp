/*
 * Chooses one of three communication channels and edits what two of them need: five serial
 * settings for one, a pass-through choice and a key for the other. The constructor reads the
 * current state from CSystemCommDevMG into members, OnInitDialog draws the fixed texts into an
 * off-screen picture and creates the controls over it, and ApplyChoices shows the chosen channel
 * and enables just its controls. The outcome of a key test arrives as a window message. The
 * manager gets nothing back until OnOK has passed its key check.
 */
#include "comm/DlgHMICommSettings.h"

#include <algorithm>

#include "cloud/MQTTDataTransMG.h"
#include "comm/SerialLists.h"
#include "comm/SystemCommDevMG.h"
#include "foundation/common/DialogText.h"
#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/gui/BasicColours.h"
#include "foundation/gui/DesignManagement.h"
#include "foundation/gui/GUIEXDC.h"
#include "foundation/gui/GUIEXSmoothBtn.h"
#include "foundation/gui/ReportDialogParts.h"
#include "platform/gdi/DC.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/MessageBox.h"

namespace {

constexpr UINT kHMICommSettingsTitleText = 11900;
constexpr UINT kInterfaceHeading = 11901;
constexpr UINT kChannelTexts[] = {11902, 11903, 11905};
constexpr UINT kChannelIcons[] = {236, 235, 234};
constexpr UINT kSerialHeading = 11904;
constexpr UINT kSerialLabels[] = {10201, 10202, 10203, 10204, 10205};
constexpr UINT kRelayHeading = 10300;
constexpr UINT kPassThroughTexts[] = {10301, 10302};
constexpr UINT kTestText = 10303;
constexpr UINT kHMICommSettingsOkText = 10207;
constexpr UINT kHMICommSettingsCancelText = 10208;
constexpr UINT kEnterKeyText = 11906;
constexpr UINT kConnectedText = 11907;
constexpr UINT kTestFailedText = 11912;
constexpr UINT kHeaderPicture = 5101;
constexpr UINT kChoiceOnPicture = 303;
constexpr UINT kChoiceOffPicture = 304;

// The header band is a plain wash of colour, with no picture in it: kept a slim strip, so
// that the settings start near the top instead of below a tall empty band. Everything under
// it, and the window, is as much higher and shorter as the band is.
constexpr int kHeaderDrop = 142 - 40;
constexpr int kHMICommSettingsWidth = 335;
constexpr int kHMICommSettingsHeight = 520 - kHeaderDrop;
// A floor of 458 in plain pixels that is not scaled: it decides the height as long as Scale(418)
// comes out smaller.
constexpr int kMinHeightPixels = 560 - kHeaderDrop;
constexpr int kHMICommSettingsHeaderHeight = 142 - kHeaderDrop;
constexpr int kHMICommSettingsMargin = 20;
constexpr int kChoiceSize = 18;
constexpr int kIconSize = 24;
constexpr int kChannelPitch = 100;
constexpr int kInterfaceTop = 150 - kHeaderDrop;
constexpr int kChannelTop = 176 - kHeaderDrop;
constexpr int kSerialTop = 210 - kHeaderDrop;
// With the drop of 102 taken off, the five rows start at 134 and are 28 apart, so the last one
// covers 246 to 268 and clears the relay heading at 276.
constexpr int kRowTop = 236 - kHeaderDrop;
constexpr int kHMICommSettingsRowPitch = 28;
constexpr int kHMICommSettingsRowHeight = 22;
constexpr int kHMICommSettingsLabelWidth = 110;
constexpr int kRelayTop = 378 - kHeaderDrop;
constexpr int kPassThroughTop = 402 - kHeaderDrop;
constexpr int kKeyTop = 456 - kHeaderDrop;
constexpr int kTestWidth = 110;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 28;
using basic_colours::kWhite;
constexpr COLORREF kInk = RGB(51, 51, 51);
constexpr COLORREF kHeadingInk = RGB(0, 80, 144);
// The manager's serial record when it has none: COM1, 9600 baud, 8 bits, even, one stop bit.
constexpr DWORD kDefaultSerial[] = {1, 9600, 8, 2, 0};

using dialog_text::Scale;
using dialog_text::Text;

// Puts a little-endian 32-bit field together byte by byte, so the record needs no alignment. Field
// 1 lies at bytes 4 to 7; 0x80, 0x25, 0, 0 there give 0x2580, which is 9600. The top byte is
// widened to DWORD before the shift, because shifting it as an int could reach the sign bit.
DWORD ReadField(const BYTE* record, int index) {
  const BYTE* at = record + 4 * index;
  return static_cast<DWORD>(at[0] | at[1] << 8 | at[2] << 16 | static_cast<DWORD>(at[3]) << 24);
}

// The inverse of ReadField, lowest byte first; the record must have at least 4 * index + 4 bytes,
// which is 20 for the five serial fields.
void WriteField(BYTE* record, int index, DWORD value) {
  for (int i = 0; i < 4; ++i) record[4 * index + i] = static_cast<BYTE>(value >> (8 * i));
}

}  // namespace

// The two ranges depend on consecutive control ids, three from kUsbId and two from kBuiltInId, in
// the order CreateControls hands them out; OnChannel subtracts kUsbId to get the channel back.
BEGIN_MESSAGE_MAP(CDlgHMICommSettings, CDialog)
  ON_WM_ERASEBKGND()
  ON_COMMAND_RANGE(CDlgHMICommSettings::kUsbId, CDlgHMICommSettings::kRelayId, OnChannel)
  ON_COMMAND_RANGE(CDlgHMICommSettings::kBuiltInId, CDlgHMICommSettings::kExternalId, OnPassThrough)
  ON_COMMAND(CDlgHMICommSettings::kTestId, OnTestConnection)
  ON_MESSAGE(UWM_MQTT_TEST_OK, OnTestAnswered)
  ON_MESSAGE(UWM_MQTT_TEST_TIMEOUT, OnTestTimedOut)
END_MESSAGE_MAP()

CDlgHMICommSettings::CDlgHMICommSettings(CWnd* parent) : CDialog(kTemplateId, parent) {
  CSystemCommDevMG& channels = CSystemCommDevMG::GetInstance();
  m_channel = channels.GetCurrentType();
  // The defaults go in only when the manager returns no serial parameters, so FillLists has five
  // fields to read either way.
  if (!channels.GetParams(kDriveSerial, m_serial, sizeof m_serial)) {
    for (int field = 0; field < 5; ++field) WriteField(m_serial, field, kDefaultSerial[field]);
  }
  channels.GetKLNetHistory(m_passThrough, m_history);
  // Entry 0 is the key confirmed last, because OnOK puts it in front.
  if (m_history.GetSize() > 0) m_key = m_history[0];
}

CDlgHMICommSettings::~CDlgHMICommSettings() = default;

BOOL CDlgHMICommSettings::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(Text(kHMICommSettingsTitleText));
  // The size is set first because PaintBackground and CreateControls both lay things out from the
  // client area. ApplyChoices comes last, when there are controls to enable.
  COM_GUI_EX::PlaceCentred(*this, Scale(kHMICommSettingsWidth), std::max(Scale(kHMICommSettingsHeight), kMinHeightPixels));
  PaintBackground();
  CreateControls();
  FillLists();
  ApplyChoices();
  return TRUE;
}

// Draws the headings and labels once into a surface as large as the client area, which
// OnEraseBkgnd then copies to the window. These texts are not controls, so their positions must
// agree with those in CreateControls; both take them from the same constants.
void CDlgHMICommSettings::PaintBackground() {
  CRect client;
  GetClientRect(&client);
  CClientDC reference(this);
  m_background = std::make_unique<COM_GUI_EX::CGUIEXDC>(&reference, client.Width(), client.Height());
  COM_GUI_EX::CGUIEXDC& surface = *m_background;
  surface.Clear(kWhite);
  surface.DrawResourceImage(kHeaderPicture, "PNG", nullptr, 0, 0, client.Width(), Scale(kHMICommSettingsHeaderHeight), false);
  CDesignManagement::GetInstance()->SelectFont(&surface);
  auto text = [&](UINT id, int left, int top, int right, COLORREF ink) {
    const CRect place(left, top, right, top + Scale(kHMICommSettingsRowHeight));
    surface.SetBrushColor(ink);
    surface.DrawText(Text(id), &place, COM_GUI_EX::GUIEX_ALIGN_LEFT, true);
  };
  const int right = client.right - Scale(kHMICommSettingsMargin);
  text(kInterfaceHeading, Scale(kHMICommSettingsMargin), Scale(kInterfaceTop), right, kHeadingInk);
  for (int channel = 0; channel < 3; ++channel) {
    const int left = Scale(kHMICommSettingsMargin + kChannelPitch * channel + kChoiceSize + 4);
    surface.DrawResourceImage(kChannelIcons[channel], "PNG", nullptr, left, Scale(kChannelTop) - Scale(3),
                              Scale(kIconSize), Scale(kIconSize), false);
    text(kChannelTexts[channel], left + Scale(kIconSize + 3), Scale(kChannelTop), left + Scale(kChannelPitch), kInk);
  }
  text(kSerialHeading, Scale(kHMICommSettingsMargin), Scale(kSerialTop), right, kHeadingInk);
  for (int row = 0; row < 5; ++row)
    text(kSerialLabels[row], Scale(kHMICommSettingsMargin), Scale(kRowTop + kHMICommSettingsRowPitch * row), Scale(kHMICommSettingsMargin + kHMICommSettingsLabelWidth), kInk);
  text(kRelayHeading, Scale(kHMICommSettingsMargin), Scale(kRelayTop), right, kHeadingInk);
  for (int choice = 0; choice < 2; ++choice)
    text(kPassThroughTexts[choice], Scale(kHMICommSettingsMargin + kChoiceSize + 6), Scale(kPassThroughTop + kHMICommSettingsRowPitch * choice),
         right, kInk);
}

void CDlgHMICommSettings::CreateControls() {
  CRect client;
  GetClientRect(&client);
  CDesignManagement* design = CDesignManagement::GetInstance();
  for (int channel = 0; channel < 3; ++channel) {
    m_channels[channel] = std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>();
    const int left = Scale(kHMICommSettingsMargin + kChannelPitch * channel);
    const CRect place(left, Scale(kChannelTop), left + Scale(kChoiceSize), Scale(kChannelTop + kChoiceSize));
    design->CreateRoundCheckBox(m_channels[channel].get(), place, kUsbId + static_cast<UINT>(channel), this);
  }
  for (int choice = 0; choice < 2; ++choice) {
    m_passThroughs[choice] = std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>();
    const int top = Scale(kPassThroughTop + kHMICommSettingsRowPitch * choice);
    const CRect place(Scale(kHMICommSettingsMargin), top, Scale(kHMICommSettingsMargin + kChoiceSize), top + Scale(kChoiceSize));
    design->CreateRoundCheckBox(m_passThroughs[choice].get(), place, kBuiltInId + static_cast<UINT>(choice), this);
  }
  // Row, label and serial record field share one index: port, baud rate, data bits, parity, stop
  // bits.
  for (int row = 0; row < 5; ++row) {
    m_lists[row] = std::make_unique<CComboBox>();
    const int top = Scale(kRowTop + kHMICommSettingsRowPitch * row);
    const CRect place(Scale(kHMICommSettingsMargin + kHMICommSettingsLabelWidth), top, client.right - Scale(kHMICommSettingsMargin), top + Scale(kHMICommSettingsRowHeight));
    m_lists[row]->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, place, this,
                         kPortId + static_cast<UINT>(row));
    design->ApplyFont(m_lists[row].get(), 0);
  }
  const int keyTop = Scale(kKeyTop);
  m_keyBox = std::make_unique<CComboBox>();
  const int keyRight = client.right - Scale(kHMICommSettingsMargin + kTestWidth + 10);
  // CBS_DROPDOWN has an edit field, unlike the lists above, so a new key can be typed as well as
  // picked from the history.
  m_keyBox->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN | CBS_AUTOHSCROLL,
                   CRect(Scale(kHMICommSettingsMargin), keyTop, keyRight, keyTop + Scale(kHMICommSettingsRowHeight + 2)), this, kKeyId);
  design->ApplyFont(m_keyBox.get(), 0);
  m_test = std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>();
  const CRect testPlace(client.right - Scale(kHMICommSettingsMargin + kTestWidth), keyTop - Scale(2), client.right - Scale(kHMICommSettingsMargin),
                        keyTop + Scale(kButtonHeight) - Scale(2));
  m_test->CreateText(Text(kTestText), &testPlace, this, kTestId, nullptr, false);

  const int buttonTop = client.bottom - Scale(16) - Scale(kButtonHeight);
  const int centre = client.right / 2;
  const CRect okPlace(centre - Scale(10 + kButtonWidth), buttonTop, centre - Scale(10), buttonTop + Scale(kButtonHeight));
  const CRect cancelPlace(centre + Scale(10), buttonTop, centre + Scale(10 + kButtonWidth),
                          buttonTop + Scale(kButtonHeight));
  m_ok = std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>();
  m_cancel = std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>();
  m_ok->CreateText(Text(kHMICommSettingsOkText), &okPlace, this, IDOK, nullptr, false);
  m_cancel->CreateText(Text(kHMICommSettingsCancelText), &cancelPlace, this, IDCANCEL, nullptr, false);
}

void CDlgHMICommSettings::FillLists() {
  CComboBox& port = *m_lists[0];
  serial_lists::FillPorts(port, kPortCount);
  // The record counts ports from 1 and the list from 0: COM1 is stored as 1 and selects entry 0,
  // while a stored 0 gives -1, no selection.
  port.SetCurSel(static_cast<int>(ReadField(m_serial, 0)) - 1);
  serial_lists::FillBaudRates(*m_lists[1]);
  serial_lists::SelectNumber(*m_lists[1], static_cast<int>(ReadField(m_serial, 1)));
  serial_lists::FillDataBits(*m_lists[2]);
  serial_lists::SelectNumber(*m_lists[2], static_cast<int>(ReadField(m_serial, 2)));
  serial_lists::FillParities(*m_lists[3]);
  // Parity and stop bits are stored as list positions, not as numbers to look up, so the default
  // parity of 2 selects the third entry.
  m_lists[3]->SetCurSel(static_cast<int>(ReadField(m_serial, 3)));
  serial_lists::FillStopBits(*m_lists[4]);
  m_lists[4]->SetCurSel(static_cast<int>(ReadField(m_serial, 4)));
  for (INT_PTR entry = 0; entry < m_history.GetSize(); ++entry) m_keyBox->AddString(m_history[entry]);
  m_keyBox->SetWindowText(m_key);
}

void CDlgHMICommSettings::ApplyChoices() {
  CDesignManagement* design = CDesignManagement::GetInstance();
  for (int channel = 0; channel < 3; ++channel) {
    if (channel == m_channel)
      design->ShowChecked(m_channels[channel].get());
    else
      design->ShowUnchecked(m_channels[channel].get());
    m_channels[channel]->Invalidate(FALSE);
  }
  for (int choice = 0; choice < 2; ++choice) {
    // The first choice stands for m_passThrough 1, the second for any other value. With 0, choice
    // 0 compares true with false and is off; choice 1 compares false with false and is on.
    const bool on = (choice == 0) == (m_passThrough == 1);
    m_passThroughs[choice]->LoadImage(on ? kChoiceOnPicture : kChoiceOffPicture, "PNG", nullptr);
    m_passThroughs[choice]->Invalidate(FALSE);
  }
  const bool serial = m_channel == kDriveSerial;
  const bool relay = m_channel == kDriveKLNet;
  // Disabled lists keep their selection, and OnOK stores it whichever channel is chosen.
  for (const auto& list : m_lists) list->EnableWindow(serial);
  for (const auto& choice : m_passThroughs) choice->EnableWindow(relay);
  m_keyBox->EnableWindow(relay && m_passThrough == 1);
  m_test->EnableWindow(relay && m_passThrough == 1);
}

void CDlgHMICommSettings::OnChannel(UINT id) {
  m_channel = static_cast<int>(id - kUsbId);
  ApplyChoices();
}

void CDlgHMICommSettings::OnPassThrough(UINT id) {
  m_passThrough = id == kBuiltInId ? 1 : 0;
  ApplyChoices();
}

// Reads the text of the box, so typed and picked keys both count. After trimming, a key of blanks
// is empty and gets refused by the callers.
CString CDlgHMICommSettings::KeyText() const {
  CString key;
  GetDlgItemText(kKeyId, key);
  key.Trim();
  return key;
}

void CDlgHMICommSettings::AskForKey() {
  AfxMessageBox(Text(kEnterKeyText), MB_OK | MB_ICONWARNING);
  GotoDlgCtrl(m_keyBox.get());
}

// No result is taken from the call: the window handle goes along with the key, and OnTestAnswered
// or OnTestTimedOut shows the outcome when its message arrives. The tested key is not added to the
// history here; only OnOK does that.
void CDlgHMICommSettings::OnTestConnection() {
  const CString key = KeyText();
  if (key.IsEmpty()) {
    AskForKey();
    return;
  }
  CMQTTDataTransMG* link = CMQTTDataTransMG::GetInstance();
  if (link == nullptr) {
    // No link to test through: the test cannot succeed.
    PostMessage(UWM_MQTT_TEST_TIMEOUT, 0, 0);
    return;
  }
  link->TestConnection(key, GetSafeHwnd());
}

LRESULT CDlgHMICommSettings::OnTestAnswered(WPARAM, LPARAM) {
  AfxMessageBox(Text(kConnectedText), MB_OK | MB_ICONINFORMATION);
  return 0;
}

LRESULT CDlgHMICommSettings::OnTestTimedOut(WPARAM, LPARAM) {
  AfxMessageBox(Text(kTestFailedText), MB_OK | MB_ICONWARNING);
  return 0;
}

// The key is required only for the relay channel with the built-in choice; otherwise the history
// goes back unchanged. A refusal returns before any value reaches the manager and leaves the
// dialog open.
void CDlgHMICommSettings::OnOK() {
  const CString key = KeyText();
  if (m_channel == kDriveKLNet && m_passThrough == 1) {
    if (key.IsEmpty()) {
      AskForKey();
      return;
    }
    // Going backwards keeps the positions of the entries still to be checked valid after RemoveAt.
    // The key then goes in front once: A, B, C with key B becomes B, A, C.
    for (INT_PTR entry = m_history.GetSize() - 1; entry >= 0; --entry)
      if (m_history[entry] == key) m_history.RemoveAt(entry);
    m_history.InsertAt(0, key);
  }
  // Undoes the shift made in FillLists; no selection, -1, is written as 0 and shows as no
  // selection when read again.
  WriteField(m_serial, 0, static_cast<DWORD>(m_lists[0]->GetCurSel() + 1));
  WriteField(m_serial, 1, static_cast<DWORD>(serial_lists::ChosenNumber(*m_lists[1], 9600)));
  WriteField(m_serial, 2, static_cast<DWORD>(serial_lists::ChosenNumber(*m_lists[2], 8)));
  // With no selection GetCurSel returns -1, which as a DWORD would be 0xFFFFFFFF; max turns it
  // into entry 0.
  WriteField(m_serial, 3, static_cast<DWORD>(std::max(m_lists[3]->GetCurSel(), 0)));
  WriteField(m_serial, 4, static_cast<DWORD>(std::max(m_lists[4]->GetCurSel(), 0)));
  CSystemCommDevMG& channels = CSystemCommDevMG::GetInstance();
  channels.SetKLNetHistory(m_passThrough, m_history);
  channels.SetType(m_channel, m_serial, sizeof m_serial);
  channels.SaveSettings();
  CDialog::OnOK();
}

// The surface does not exist until PaintBackground has run, so an earlier erase draws nothing.
// TRUE keeps Windows from filling the background itself, which could flicker under the picture.
BOOL CDlgHMICommSettings::OnEraseBkgnd(CDC* dc) {
  if (m_background) m_background->BltTo(dc, 0, 0);
  return TRUE;
}

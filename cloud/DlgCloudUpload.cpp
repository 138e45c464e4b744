/*
 * Runs the dialog that logs in to the cloud service and uploads a project with its collected
 * address nodes. It has a collapsed form for the login and an expanded one for the upload;
 * m_bLoggedIn chooses between them and UpdateLayout applies the choice. Requests go to
 * CCloudAccessManage, and their results return as UWM_CLOUD_RESULT messages that OnCloudResult
 * hands on. The upload works on the dialog's own node list and serial settings through pointers,
 * so m_nBusy holds back collecting, serial changes and closing until the final message arrives.
 */
#include "cloud/DlgCloudUpload.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "cloud/CloudAccessManage.h"
#include "cloud/DlgCloudAddressSetting.h"
#include "comm/DlgCommSettings.h"
#include "foundation/common/DialogText.h"
#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/gui/BasicColours.h"
#include "foundation/gui/ColorStyleBase.h"
#include "foundation/gui/DesignManagement.h"
#include "foundation/gui/GUIEXDC.h"
#include "foundation/gui/GUIEXImageLbl.h"
#include "foundation/gui/GUIEXSmoothBtn.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/EditControl.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PaintDC.h"
#include "platform/win/Display.h"
#include "platform/win/SystemTime.h"
#include "project/DefaultAttributes.h"
#include "project/Project.h"

namespace {

constexpr UINT kCaptionText = 2950;
constexpr UINT kUserNameText = 11550;
constexpr UINT kPasswordText = 11551;
constexpr UINT kLoginText = 11552;
constexpr UINT kLogoutText = 11553;
constexpr UINT kElementText = 11554;
constexpr UINT kGatewayText = 11555;
constexpr UINT kPlanText = 11556;
constexpr UINT kExitText = 11557;
constexpr UINT kUploadText = 11558;
constexpr UINT kGreetingText = 11559;
constexpr UINT kElementNameText = 11560;
constexpr UINT kGatewayNameText = 11561;
constexpr UINT kPlanNameText = 11562;
constexpr UINT kComParamsText = 11563;
constexpr UINT kSerialNumberText = 11566;
constexpr UINT kStartingWith3Text = 11567;
constexpr UINT kStartingWith5Text = 11568;
constexpr UINT kLoginErrorText = 11580;
constexpr UINT kUploadErrorText = 11581;
constexpr UINT kNetworkErrorText = 11585;
constexpr UINT kUploadedText = 11586;
constexpr UINT kNoCoverText = 13707;
constexpr UINT kSetText = 10105;
constexpr UINT kHeaderPicture = 5101;
constexpr UINT kBarLeftPicture = 5610;
constexpr UINT kBarFillPicture = 5611;
constexpr UINT kBarTrackPicture = 5612;
constexpr UINT kBarRightPicture = 5613;
constexpr int kSeparatorColour = 115;
constexpr int kGreetingColour = 117;
using basic_colours::kWhite;
constexpr COLORREF kInk = RGB(51, 51, 51);

// Places before scaling, in client coordinates.
constexpr int kHeaderHeight = 142;
constexpr int kCloudUploadMargin = 20;
constexpr int kSettingsSize = 24;
constexpr int kGreetingTop = 8;
constexpr int kLoginCaptionLeft = 30;
constexpr int kLoginFieldLeft = 120;
constexpr int kLoginFieldWidth = 170;
constexpr int kUserNameTop = 36;
constexpr int kPasswordTop = 70;
constexpr int kCloudUploadRowHeight = 24;
constexpr int kSeparatorHeight = 2;
constexpr int kCloudUploadFirstRowTop = 156;
constexpr int kCloudUploadRowPitch = 34;
constexpr int kCloudUploadCaptionWidth = 115;
constexpr int kSetWidth = 56;
constexpr int kBarTop = 336;
constexpr int kBarHeight = 15;
constexpr int kBarEndWidth = 2;
constexpr int kFillHeight = 13;
constexpr int kPercentWidth = 80;
constexpr int kButtonWidth = 100;
constexpr int kButtonHeight = 28;
constexpr int kButtonGap = 20;
constexpr int kBottomMargin = 12;

using dialog_text::Scale;
using dialog_text::Text;

CString CloudUploadTrimmed(const CString& text) {
  CString copy = text;
  copy.Trim();
  return copy;
}

// The language text must hold exactly one string placeholder, since the arguments are not checked
// against it.
CString Formatted(UINT formatId, LPCSTR value) {
  CString text;
  text.Format(Text(formatId), value);
  return text;
}

CString ErrorMessage(UINT formatId, LPARAM code, CString errorText) {
  CString text;
  // LPARAM is as wide as a pointer, so the code is cut to an int to fit an integer placeholder.
  // The language text must name the number first and the string second.
  text.Format(Text(formatId), static_cast<int>(code), errorText.GetString());
  return text;
}

// Before scaling, row 0 starts at 156 and row 4 at 156 + 4 * 34 = 292. BuildBackground paints the
// captions with the same sums, so the two must change together.
CRect RowField(int row, int right) {
  const int top = Scale(kCloudUploadFirstRowTop + row * kCloudUploadRowPitch);
  return CRect(Scale(kCloudUploadMargin + kCloudUploadCaptionWidth), top, right, top + Scale(kCloudUploadRowHeight));
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgCloudUpload, CDialog)
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_TIMER()
ON_WM_DESTROY()
ON_BN_CLICKED(CDlgCloudUpload::kSettingsId, OnSettings)
ON_BN_CLICKED(CDlgCloudUpload::kLoginId, OnLogin)
ON_BN_CLICKED(CDlgCloudUpload::kLogoutId, OnLogout)
ON_BN_CLICKED(CDlgCloudUpload::kSetId, OnSet)
ON_MESSAGE(UWM_CLOUD_RESULT, OnCloudResult)
END_MESSAGE_MAP()

CDlgCloudUpload::CDlgCloudUpload(CProject* project, CWnd* parent)
    : CDialog(kTemplateId, parent),
      m_pProject(project),
      m_pSettings(std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>()),
      m_pUserName(std::make_unique<CEdit>()),
      m_pPassword(std::make_unique<CEdit>()),
      m_pLogin(std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>()),
      m_pLogout(std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>()),
      m_pUserNameCaption(std::make_unique<COM_GUI_EX::CGUIEXImageLbl>()),
      m_pPasswordCaption(std::make_unique<COM_GUI_EX::CGUIEXImageLbl>()),
      m_pComParams(std::make_unique<CEdit>()),
      m_pSet(std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>()),
      m_pElement(std::make_unique<CEdit>()),
      m_pGateway(std::make_unique<CEdit>()),
      m_pPlan(std::make_unique<CEdit>()),
      m_pSerialNumber(std::make_unique<CComboBox>()),
      m_pUpload(std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>()),
      m_pExit(std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>()) {
  // A starting value; OnInitDialog later hands the same object to the profile to be filled.
  m_serial.SetBaudRate(9600);
}

// The list holds pointers, so the records are deleted here. An upload reads them, which is why
// OnCancel waits for its result before the dialog ends.
CDlgCloudUpload::~CDlgCloudUpload() { m_nodes.DeleteAll(); }

// The whole name must match, including upper and lower case; a null name counts as not built in.
bool CDlgCloudUpload::IsBuiltInCloudHost(LPCSTR domain) {
  if (domain == nullptr) return false;
  return std::strcmp(domain, CDefaultAttributes::kBuiltInCloudHost) == 0 ||
         std::strcmp(domain, CCloudAccessManage::kSecondCloudHost) == 0;
}

void CDlgCloudUpload::ReadCloudAddress() {
  WORD secure = 1;
  CDefaultAttributes::GetInstance().GetCloudDomain(m_nCustom, m_strDomain, m_wPort, secure);
  m_nSecure = secure;
}

BOOL CDlgCloudUpload::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(Text(kCaptionText));
  ReadCloudAddress();
  // Collecting is left to a timer message, so it runs from the message loop and does not hold up
  // this method.
  SetTimer(kCollectTimer, kCollectDelayMs);
  CDefaultAttributes::GetInstance().GetCloudSerialParams(m_serial);
  // The width must be set before CreateControls, which measures the client area to place the
  // fields.
  PlaceWindow(Scale(kCollapsedHeight));
  CreateControls();
  BuildBackground();
  CString lastName;
  CDefaultAttributes::GetInstance().GetDefaultLoginName(lastName);
  m_pUserName->SetWindowText(lastName);
  // The results are sent to this window, so it has to be known to the client before the first
  // request.
  CCloudAccessManage::GetInstance().SetNotifyWindow(GetSafeHwnd());
  // Comes last, because it moves, shows and hides the controls made above.
  UpdateLayout();
  return TRUE;
}

void CDlgCloudUpload::CreateControls() {
  CDesignManagement* design = CDesignManagement::GetInstance();
  // The controls are laid out for the expanded client width; both states share it.
  CRect client;
  GetClientRect(&client);
  const int right = client.right - Scale(kCloudUploadMargin);
  const CRect settingsPlace(client.right - Scale(8 + kSettingsSize), Scale(6), client.right - Scale(8),
                            Scale(6 + kSettingsSize));
  design->CreateSettingsButton(m_pSettings.get(), settingsPlace, kSettingsId, this);

  // Both login rows share their places and base style; the last argument adds what differs, which
  // is ES_PASSWORD for the password row.
  auto loginRow = [&](COM_GUI_EX::CGUIEXImageLbl* caption, UINT textId, CEdit* edit, UINT id, int top, DWORD style) {
    design->CreateLabel(caption, CRect(Scale(kLoginCaptionLeft), Scale(top), Scale(kLoginFieldLeft),
                                       Scale(top + kCloudUploadRowHeight)),
                        Text(textId), this, 1);
    edit->CreateEx(WS_EX_CLIENTEDGE, "EDIT", nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL | style,
                   CRect(Scale(kLoginFieldLeft), Scale(top), Scale(kLoginFieldLeft + kLoginFieldWidth),
                         Scale(top + kCloudUploadRowHeight)),
                   this, id);
    design->ApplyFont(edit, 0);
  };
  loginRow(m_pUserNameCaption.get(), kUserNameText, m_pUserName.get(), kUserNameId, kUserNameTop, 0);
  loginRow(m_pPasswordCaption.get(), kPasswordText, m_pPassword.get(), kPasswordId, kPasswordTop, ES_PASSWORD);
  m_pPassword->SetPasswordChar('*');

  // These buttons get only a size here. PlaceButtons gives them their real place when UpdateLayout
  // runs.
  const CRect noPlace(0, 0, Scale(kButtonWidth), Scale(kButtonHeight));
  m_pLogin->CreateText(Text(kLoginText), &noPlace, this, kLoginId, nullptr, false);
  m_pLogout->CreateText(Text(kLogoutText), &noPlace, this, kLogoutId, nullptr, false);
  // Upload carries IDOK and Exit IDCANCEL, so their clicks arrive in OnOK and OnCancel without
  // entries in the message map.
  m_pUpload->CreateText(Text(kUploadText), &noPlace, this, IDOK, nullptr, false);
  m_pExit->CreateText(Text(kExitText), &noPlace, this, IDCANCEL, nullptr, false);

  const CRect comPlace = RowField(0, right - Scale(kSetWidth + 6));
  design->CreateEdit(m_pComParams.get(), comPlace, kComParamsId, this);
  m_pComParams->SetReadOnly(TRUE);
  // The button is 28 high and the row 24, so it starts 2 higher to share the row's centre: 154 to
  // 182 against 156 to 180 before scaling.
  const CRect setPlace(right - Scale(kSetWidth), comPlace.top - Scale(2), right, comPlace.top + Scale(kButtonHeight) - Scale(2));
  m_pSet->CreateText(Text(kSetText), &setPlace, this, kSetId, nullptr, false);
  // The two arrays run in step, and their order must match the element, gateway and plan captions
  // painted in rows 1 to 3.
  const UINT nameIds[] = {kElementId, kGatewayId, kPlanId};
  CEdit* names[] = {m_pElement.get(), m_pGateway.get(), m_pPlan.get()};
  for (int i = 0; i < 3; ++i) {
    design->CreateEdit(names[i], RowField(1 + i, right), nameIds[i], this);
    names[i]->SetLimitText(kMaxNameLength);
  }
  CRect comboPlace = RowField(4, right);
  // A drop-down combo box counts its opened list in its height; without the extra there would be
  // little or no room for the entries.
  comboPlace.bottom += Scale(80);
  // Created without WS_VISIBLE, so it stays hidden until UpdateLayout shows it after a login.
  m_pSerialNumber->Create(WS_CHILD | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, comboPlace, this, kSerialNumberId);
  design->ApplyFont(m_pSerialNumber.get(), 0);
  // StartUpload reads the index, not the text: entry 0 becomes carry id 0 and entry 1 becomes 1,
  // so the order must stay.
  m_pSerialNumber->AddString(Text(kStartingWith3Text));
  m_pSerialNumber->AddString(Text(kStartingWith5Text));
  m_pSerialNumber->SetCurSel(1);
}

void CDlgCloudUpload::BuildBackground() {
  CClientDC reference(this);
  // Both surfaces have the expanded height, so they serve either form; the collapsed window simply
  // shows the upper part.
  const int width = Scale(kWidth), height = Scale(kExpandedHeight);
  m_pBackground = std::make_unique<COM_GUI_EX::CGUIEXDC>(&reference, width, height);
  // The background is drawn once and kept. OnPaint copies it onto this second surface and adds the
  // parts that change.
  m_pComposition = std::make_unique<COM_GUI_EX::CGUIEXDC>(&reference, width, height);
  COM_GUI_EX::CGUIEXDC& surface = *m_pBackground;
  surface.Clear(kWhite);
  surface.DrawResourceImage(kHeaderPicture, "PNG", nullptr, 0, 0, width, Scale(kHeaderHeight), false);
  surface.FillRect(0, Scale(kHeaderHeight), width, Scale(kSeparatorHeight), GetStyleColor(kSeparatorColour));
  CDesignManagement::GetInstance()->SelectFont(&surface);
  surface.SetBrushColor(kInk);
  // Listed in row order, to stand beside the fields that CreateControls places with RowField.
  const UINT captions[] = {kComParamsText, kElementText, kGatewayText, kPlanText, kSerialNumberText};
  for (int row = 0; row < 5; ++row) {
    const int top = Scale(kCloudUploadFirstRowTop + row * kCloudUploadRowPitch);
    const CRect place(Scale(kCloudUploadMargin), top, Scale(kCloudUploadMargin + kCloudUploadCaptionWidth), top + Scale(kCloudUploadRowHeight));
    surface.DrawText(Text(captions[row]), &place, COM_GUI_EX::GUIEX_ALIGN_LEFT, true);
  }
}

// Both forms keep the top left corner of the expanded one centred on the screen, so that
// expanding grows the dialog downwards only.
void CDlgCloudUpload::PlaceWindow(int windowHeight) {
  const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
  MoveWindow((screenWidth - Scale(kWidth)) / 2, (screenHeight - Scale(kExpandedHeight)) / 2, Scale(kWidth),
             windowHeight);
}

int CDlgCloudUpload::ClientHeight(int windowHeight) const {
  CRect window, client;
  GetWindowRect(&window);
  GetClientRect(&client);
  // Takes off what the frame and title bar use now. With a window 300 high and a client area of
  // 270, a window of 500 leaves 470.
  return windowHeight - (window.Height() - client.Height());
}

void CDlgCloudUpload::PlaceButtons(int clientBottom) {
  CRect client;
  GetClientRect(&client);
  const int top = clientBottom - Scale(kBottomMargin + kButtonHeight);
  const int centre = client.right / 2;
  // Before scaling, the left button spans 110 to 10 left of the centre and the right one 10 to 110
  // right of it.
  const CRect left(centre - Scale(kButtonGap / 2 + kButtonWidth), top, centre - Scale(kButtonGap / 2),
                   top + Scale(kButtonHeight));
  const CRect right(centre + Scale(kButtonGap / 2), top, centre + Scale(kButtonGap / 2 + kButtonWidth),
                    top + Scale(kButtonHeight));
  // Logged out, the login takes the left place; logged in, the upload does.
  for (CWnd* button : {static_cast<CWnd*>(m_pLogin.get()), static_cast<CWnd*>(m_pUpload.get())})
    button->MoveWindow(left.left, left.top, left.Width(), left.Height());
  m_pExit->MoveWindow(right.left, right.top, right.Width(), right.Height());
  // Before scaling this is 70 + 24 + 10 = 104, so the button ends at 132, still inside the header
  // picture of 142.
  const int logoutTop = Scale(kPasswordTop + kCloudUploadRowHeight + 10);
  m_pLogout->MoveWindow(Scale(kLoginFieldLeft), logoutTop, Scale(kButtonWidth), Scale(kButtonHeight));
}

void CDlgCloudUpload::ShowSerialSettings() {
  CString text;
  m_serial.Format(text, TRUE);
  m_pComParams->SetWindowText(text);
}

// Brings the whole dialog in line with m_bLoggedIn, so whoever changes the flag must call this
// afterwards.
void CDlgCloudUpload::UpdateLayout() {
  const int windowHeight = Scale(m_bLoggedIn ? kExpandedHeight : kCollapsedHeight);
  PlaceWindow(windowHeight);
  m_pUserName->SetReadOnly(m_bLoggedIn);
  m_pPassword->SetReadOnly(m_bLoggedIn);
  m_pLogin->ShowWindow(m_bLoggedIn ? SW_HIDE : SW_SHOW);
  m_pLogout->ShowWindow(m_bLoggedIn ? SW_SHOW : SW_HIDE);
  const int upload = m_bLoggedIn ? SW_SHOW : SW_HIDE;
  for (CWnd* part : {static_cast<CWnd*>(m_pComParams.get()), static_cast<CWnd*>(m_pSet.get()),
                     static_cast<CWnd*>(m_pElement.get()), static_cast<CWnd*>(m_pGateway.get()),
                     static_cast<CWnd*>(m_pPlan.get()), static_cast<CWnd*>(m_pSerialNumber.get()),
                     static_cast<CWnd*>(m_pUpload.get())})
    part->ShowWindow(upload);
  // The fields are overwritten from the members, so names typed since the last StartUpload are
  // lost. That is why this method is called at the start, on login and on logout, but not during
  // editing.
  if (m_bLoggedIn) {
    ShowSerialSettings();
    m_pElement->SetWindowText(m_strElementName);
    m_pGateway->SetWindowText(m_strGatewayName);
    m_pPlan->SetWindowText(m_strPlanName);
  }
  // The buttons hang from the bottom edge, so they follow each change of height.
  PlaceButtons(ClientHeight(windowHeight));
  m_dProgress = 0;
  // No erasing is asked for, since OnPaint covers the old picture.
  Invalidate(FALSE);
}

void CDlgCloudUpload::OnTimer(UINT_PTR id) {
  if (id != kCollectTimer) {
    CDialog::OnTimer(id);
    return;
  }
  // A Windows timer repeats until it is killed; this one is meant to fire once.
  KillTimer(kCollectTimer);
  CollectCommNodes();
}

// The leading :: is needed, because inside the class the plain name finds this one-argument
// method. The record's ownership passes on with the call.
int CDlgCloudUpload::AddCommNode(COMM_NODE* record) { return ::AddCommNode(m_pProject, m_nodes, record); }

void CDlgCloudUpload::CollectCommNodes() {
  // An upload reads the nodes on the worker: the list stays as it is while one runs.
  if (m_nBusy) return;
  ::CollectCommNodes(m_pProject, m_nodes, m_nScreenCount, m_nWebControlCount);
}

void CDlgCloudUpload::OnSettings() {
  CRect window;
  GetWindowRect(&window);
  CDlgCloudAddressSetting settings(this);
  // The settings open 10 to the right of this window, level with its top edge.
  settings.SetPosition(window.right + Scale(10), window.top);
  // After a cancel the profile is unchanged, so the values in hand are still right.
  if (settings.DoModal() == IDOK) ReadCloudAddress();
}

void CDlgCloudUpload::OnLogin() {
  if (m_nBusy) return;
  // A host of the user's own needs a project with a cloud cover. Without one the login stops here
  // and no request is sent; a null project skips the test.
  if (m_pProject != nullptr && !IsBuiltInCloudHost(m_strDomain) && !m_pProject->HasCloudCover()) {
    AfxMessageBox(Text(kNoCoverText), MB_OK | MB_ICONWARNING);
    return;
  }
  CCloudAccessManage& client = CCloudAccessManage::GetInstance();
  // Server and verification are set anew before each login, so changed settings take effect from
  // the next login on.
  client.SetServer(m_nCustom, m_strDomain, m_wPort, m_nSecure);
  int verify = 1;
  CString caFile;
  CDefaultAttributes::GetInstance().GetCloudVerification(verify, caFile);
  client.SetVerification(verify, caFile);
  CString userName, password;
  m_pUserName->GetWindowText(userName);
  m_pPassword->GetWindowText(password);
  m_strUserName = CloudUploadTrimmed(userName);
  // Stored before any reply, so the name is offered next time even when the login fails. The
  // password is not saved with it.
  CDefaultAttributes::GetInstance().SaveDefaultLoginName(m_strUserName);
  // The method returns without an outcome; OnLoginDone receives it later through the result
  // message.
  client.RequestLogin(m_strUserName, CloudUploadTrimmed(password));
}

void CDlgCloudUpload::OnLogout() {
  if (m_nBusy) return;
  // No request is sent: logging out clears the flag and folds the dialog back to its login form.
  m_bLoggedIn = FALSE;
  UpdateLayout();
}

void CDlgCloudUpload::OnSet() {
  // The settings dialog works on m_serial itself, which a running upload reads through a pointer.
  if (m_nBusy) return;
  CDlgCommSettings settings(&m_serial, this);
  settings.SetCompact(TRUE);
  // After a cancel neither the displayed text nor the profile is touched.
  if (settings.DoModal() != IDOK) return;
  ShowSerialSettings();
  CDefaultAttributes::GetInstance().SaveCloudSerialParams(m_serial);
}

void CDlgCloudUpload::OnOK() {
  // A second request would start another upload on the node list the running one uses.
  if (m_nBusy) return;
  // Before the login there is nothing to upload, so OK acts as the login button.
  if (!m_bLoggedIn) {
    OnLogin();
    return;
  }
  StartUpload();
}

void CDlgCloudUpload::StartUpload() {
  // The typed names go into the members, so UpdateLayout can put them back later.
  m_pElement->GetWindowText(m_strElementName);
  m_pGateway->GetWindowText(m_strGatewayName);
  m_pPlan->GetWindowText(m_strPlanName);
  CCloudAccessManage& client = CCloudAccessManage::GetInstance();
  // Any index but 0, including -1 for no selection, gives carry id 1.
  client.SetCarryId(m_pSerialNumber->GetCurSel() == 0 ? 0 : 1);
  // The serial settings and nodes are passed by address and must stay alive and unchanged until
  // the upload reports back. The count is the number of steps: 3 screens and 2 web controls make
  // 5.
  client.RequestUpload(m_pProject, &m_serial, &m_nodes, m_nScreenCount + m_nWebControlCount, m_strElementName,
                       m_strGatewayName, m_strPlanName);
  SetBusy(TRUE);
}

// Serves both ways, so a control added to the list is also enabled again. The login fields and the
// serial text are left out because they are read-only while logged in.
void CDlgCloudUpload::SetBusy(BOOL busy) {
  m_nBusy = busy ? 1 : 0;
  for (CWnd* control : {static_cast<CWnd*>(m_pElement.get()), static_cast<CWnd*>(m_pGateway.get()),
                        static_cast<CWnd*>(m_pPlan.get()), static_cast<CWnd*>(m_pSerialNumber.get()),
                        static_cast<CWnd*>(m_pLogout.get()), static_cast<CWnd*>(m_pSet.get()),
                        static_cast<CWnd*>(m_pUpload.get()), static_cast<CWnd*>(m_pExit.get())})
    control->EnableWindow(!busy);
}

void CDlgCloudUpload::OnCancel() {
  // The client's worker reads the node list and the serial settings until its result comes:
  // the upload is stopped now, and the dialog ends when the worker has let go.
  if (m_nBusy) {
    // OnUploadDone sees this flag and ends the dialog in place of reporting the outcome.
    m_bCloseWhenDone = TRUE;
    CCloudAccessManage::GetInstance().CancelRequests();
    return;
  }
  CDialog::OnCancel();
}

BOOL CDlgCloudUpload::PreTranslateMessage(MSG* message) {
  // Returning TRUE marks the key as handled, so Enter does not reach the dialog's default handling
  // during an upload.
  if (m_nBusy && message->message == WM_KEYDOWN && message->wParam == VK_RETURN) return TRUE;
  return CDialog::PreTranslateMessage(message);
}

LRESULT CDlgCloudUpload::OnCloudResult(WPARAM what, LPARAM result) {
  if (what == CLOUD_LOGIN_DONE) {
    OnLoginDone(result);
  } else if (what == CLOUD_PROGRESS) {
    // One value carries both numbers: steps done in the upper 16 bits and the total in the lower
    // 16. 0x0003000A is 3 of 10, a progress of 0.3; a total of 0 gives 0 and avoids the division.
    const auto steps = static_cast<DWORD>(result);
    const DWORD total = steps & 0xFFFF;
    m_dProgress = total == 0 ? 0.0 : static_cast<double>(steps >> 16) / total;
    Invalidate(FALSE);
  } else if (what == CLOUD_UPLOAD_DONE) {
    OnUploadDone(result);
  }
  return 0;
}

void CDlgCloudUpload::OnLoginDone(LPARAM result) {
  CCloudAccessManage& client = CCloudAccessManage::GetInstance();
  if (result != 0) {
    CString errorText;
    client.GetLastErrorText(errorText);
    AfxMessageBox(ErrorMessage(kLoginErrorText, result, errorText), MB_OK | MB_ICONWARNING);
  } else {
    CString fullName;
    client.GetUserFullName(fullName);
    m_strGreeting = Formatted(kGreetingText, fullName);
    SYSTEMTIME now{};
    GetLocalTime(&now);
    char stamp[40];
    // Six fields of two digits make 12 characters, and the remainder keeps the last two digits of
    // the year. All three names take the same stamp, so names from one login belong together.
    std::snprintf(stamp, sizeof stamp, "%02u%02u%02u%02u%02u%02u", now.wYear % 100u, now.wMonth, now.wDay, now.wHour,
                  now.wMinute, now.wSecond);
    m_strElementName = Formatted(kElementNameText, stamp);
    m_strGatewayName = Formatted(kGatewayNameText, stamp);
    m_strPlanName = Formatted(kPlanNameText, stamp);
  }
  // Set for failure as well as success, so a failed login leaves the dialog collapsed. It must
  // come before UpdateLayout, which reads it.
  m_bLoggedIn = result == 0;
  UpdateLayout();
}

void CDlgCloudUpload::OnUploadDone(LPARAM result) {
  // The user has already asked to close, so the result is dropped without a message, whether the
  // upload failed or succeeded.
  if (m_bCloseWhenDone) {
    SetBusy(FALSE);
    EndDialog(IDCANCEL);
    return;
  }
  CString text;
  if (result != 0) {
    CString errorText;
    CCloudAccessManage::GetInstance().GetLastErrorText(errorText);
    // A failure that left no text of its own is reported with the general network message.
    if (errorText.IsEmpty()) errorText = Text(kNetworkErrorText);
    text = ErrorMessage(kUploadErrorText, result, errorText);
  } else {
    text = Text(kUploadedText);
  }
  AfxMessageBox(text, MB_OK | (result != 0 ? MB_ICONWARNING : MB_ICONINFORMATION));
  // Follows the message box, so the controls stay disabled until the user has dismissed it. The
  // bar keeps its last value until the next progress message or layout update.
  SetBusy(FALSE);
}

CString CDlgCloudUpload::GetProgressText() const {
  CString text;
  // Rounded to the nearest whole number: 1 of 3 steps shows 33 and 2 of 3 shows 67. The doubled
  // percent sign prints a single one.
  text.Format("[  %d%%  ]", static_cast<int>(std::lround(m_dProgress * 100)));
  return text;
}

void CDlgCloudUpload::OnDestroy() {
  // The timer is still running when the dialog closes before the first tick.
  KillTimer(kCollectTimer);
  // A result that comes later must not be posted to a window that is gone, and a login still
  // waiting for its reply has no one left to tell.
  CCloudAccessManage& client = CCloudAccessManage::GetInstance();
  // Withdrawn before the cancel, so a result brought about by cancelling finds no window to go to.
  client.WithdrawNotifyWindow(GetSafeHwnd());
  client.CancelRequests();
  CDialog::OnDestroy();
}

// Claims the erasing without doing any; OnPaint covers the area in one copy, which avoids flicker.
BOOL CDlgCloudUpload::OnEraseBkgnd(CDC*) { return TRUE; }

void CDlgCloudUpload::OnPaint() {
  // Must be constructed even when nothing is drawn, because it validates the area; otherwise
  // Windows would keep sending paint messages.
  CPaintDC dc(this);
  // A paint can arrive before BuildBackground has made the surfaces.
  if (!m_pComposition || !m_pBackground) return;
  COM_GUI_EX::CGUIEXDC& surface = *m_pComposition;
  // Copying the clean background first wipes the greeting, fill and percentage of the last paint.
  m_pBackground->BltTo(surface.GetDC(), 0, 0);
  if (m_bLoggedIn) {
    CRect client;
    GetClientRect(&client);
    CDesignManagement::GetInstance()->SelectFont(&surface);
    surface.SetBrushColor(GetStyleColor(kGreetingColour));
    // The right edge stays 8 + 24 + 8 = 40 short of the client edge before scaling, which keeps
    // the text clear of the settings button.
    const CRect greeting(Scale(kLoginCaptionLeft), Scale(kGreetingTop), client.right - Scale(8 + kSettingsSize + 8),
                         Scale(kGreetingTop + kCloudUploadRowHeight));
    surface.DrawText(m_strGreeting, &greeting, COM_GUI_EX::GUIEX_ALIGN_LEFT, true);
    // Only the place of the bar is scaled; its height of 15 and its ends of 2 remain plain pixels.
    const CRect bar(Scale(kCloudUploadMargin), Scale(kBarTop), client.right - Scale(kCloudUploadMargin + kPercentWidth),
                    Scale(kBarTop) + kBarHeight);
    const int inner = bar.Width() - 2 * kBarEndWidth;
    // With an inner width of 400, a progress of 0.3 fills 120 pixels. The clamp keeps the fill
    // inside the track should the steps done exceed the total.
    const int fill = std::clamp(static_cast<int>(std::lround(inner * m_dProgress)), 0, inner);
    surface.DrawResourceImage(kBarLeftPicture, "PNG", nullptr, bar.left, bar.top, kBarEndWidth, kBarHeight, false);
    surface.DrawResourceImage(kBarTrackPicture, "PNG", nullptr, bar.left + kBarEndWidth, bar.top, inner, kBarHeight,
                              false);
    surface.DrawResourceImage(kBarRightPicture, "PNG", nullptr, bar.right - kBarEndWidth, bar.top, kBarEndWidth,
                              kBarHeight, false);
    // The fill is 13 high in a bar of 15, so starting 1 lower leaves a pixel of track above and
    // below. A width of 0 is not drawn at all.
    if (fill > 0)
      surface.DrawResourceImage(kBarFillPicture, "PNG", nullptr, bar.left + kBarEndWidth, bar.top + 1, fill,
                                kFillHeight, false);
    surface.SetBrushColor(kInk);
    const CRect percent(bar.right + Scale(6), bar.top - Scale(4), client.right - Scale(4), bar.bottom + Scale(4));
    surface.DrawText(GetProgressText(), &percent, COM_GUI_EX::GUIEX_ALIGN_LEFT, true);
  }
  // The finished picture reaches the window in a single copy, so no half-drawn state is seen.
  surface.BltTo(&dc, 0, 0);
}

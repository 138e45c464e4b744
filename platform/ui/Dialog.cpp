/*
 * Runs framework dialogs on top of the dialog manager. A template is found, a creation hook ties
 * the new window to its CDialog, and WM_INITDIALOG is routed to OnInitDialog. DoModal adds the
 * disabled owner, the modal loop and the return of the focus, while Create and CreateIndirect stop
 * once the window exists. The answer travels through m_nModalResult, and a failed data exchange
 * makes UpdateData return FALSE, which keeps OnOK from ending the dialog.
 */
#include "platform/ui/Dialog.h"

#include "platform/ui/DataExchange.h"
#include "platform/ui/ModalLoop.h"
#include "platform/win/Resources.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_COMMAND(IDOK, OnOK)
  ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

void AttachCreatingWindow(void* context, HWND hwnd);

namespace {

// A top-level dialog whose template gives no place of its own (it sits at its owner's client
// origin, or the screen's without an owner) and that its initialisation did not move opens
// centred over its owner, as framework dialogs do; otherwise it would cover the owner's menu
// bar at the screen's corner.
void CentreWhenLeftAtItsOrigin(CDialog& dialog, const RECT& before) {
  const HWND hwnd = dialog.m_hWnd;
  if (::GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD) return;
  RECT now{};
  ::GetWindowRect(hwnd, &now);
  // OnInitDialog chose a place itself, and that choice stands.
  if (now.left != before.left || now.top != before.top) return;
  POINT client{0, 0};
  ::ClientToScreen(hwnd, &client);
  POINT origin{0, 0};
  if (const HWND owner = ::GetWindow(hwnd, GW_OWNER)) ::ClientToScreen(owner, &origin);
  // Client corners are compared because the template's position places the client area, not the
  // frame. With the owner's client area at (100, 80), a template at (0, 0) puts the dialog's there
  // too and it is centred; one at (10, 10) is left alone.
  if (client.x != origin.x || client.y != origin.y) return;
  dialog.CenterWindow();
}

// The dialog procedure of framework dialogs: WM_INITDIALOG goes to OnInitDialog; the rest
// reached the object through its message map already.
INT_PTR AfxDlgProc(HWND hwnd, UINT message, WPARAM, LPARAM) {
  if (message != WM_INITDIALOG) return FALSE;
  auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(hwnd));
  if (!dialog) return TRUE;
  RECT before{};
  ::GetWindowRect(hwnd, &before);
  const BOOL result = dialog->OnInitDialog();
  // OnInitDialog may have destroyed the window, so the handle is checked before the object is used
  // again.
  if (::IsWindow(hwnd)) CentreWhenLeftAtItsOrigin(*dialog, before);
  return result;
}

constexpr std::size_t kUnknownTemplateSize = 0x10000;

}  // namespace

CDialog::CDialog(UINT templateId, CWnd* parent)
    : m_lpszTemplateName(MAKEINTRESOURCE(templateId)), m_nIDHelp(templateId), m_pParentWnd(parent) {}

// Keeps the pointer, not a copy: the name has to stay valid until the template is looked up.
CDialog::CDialog(LPCSTR templateName, CWnd* parent) : m_lpszTemplateName(templateName), m_pParentWnd(parent) {}

LPCDLGTEMPLATE CDialog::FindTemplate(std::size_t& size) const {
  size = kUnknownTemplateSize;
  // A template in memory wins over a resource name and keeps the unknown size as its read limit.
  if (m_lpDialogTemplate) return m_lpDialogTemplate;
  if (!m_lpszTemplateName) return nullptr;
  const HRSRC resource = FindResourceA(nullptr, m_lpszTemplateName, RT_DIALOG);
  if (!resource) return nullptr;
  size = SizeofResource(nullptr, resource);
  return static_cast<LPCDLGTEMPLATE>(LockResource(LoadResource(nullptr, resource)));
}

BOOL CDialog::CreateFromTemplate(LPCDLGTEMPLATE dialogTemplate, std::size_t size, HWND owner) {
  // The hook has to be set before creation, because AfxDlgProc looks the object up by handle
  // during WM_INITDIALOG, which is sent before the create call returns. Clearing it keeps later
  // windows from being created with this object.
  platform::ui::SetCreationHook(&AttachCreatingWindow, this);
  const HWND hwnd = platform::ui::CreateDialogFromBytes(nullptr, dialogTemplate, size, owner, &AfxDlgProc, 0);
  platform::ui::SetCreationHook(nullptr, nullptr);
  return hwnd ? TRUE : FALSE;
}

HWND CDialog::ModalOwner() const {
  // Without a parent the active window is the owner. The root is taken so that a whole top-level
  // window is disabled rather than one child of it.
  HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : ::GetActiveWindow();
  return owner ? ::GetAncestor(owner, GA_ROOT) : nullptr;
}

INT_PTR CDialog::DoModal() {
  std::size_t size = 0;
  const LPCDLGTEMPLATE dialogTemplate = FindTemplate(size);
  if (!dialogTemplate) return -1;
  const HWND owner = ModalOwner();
  const HWND focus = platform::ui::FocusBeforeModal();
  // An owner that was disabled already, for instance by an outer modal dialog, must stay disabled
  // afterwards.
  const bool disabledOwner = owner && ::IsWindowEnabled(owner);
  if (disabledOwner) ::EnableWindow(owner, FALSE);
  m_nModalResult = -1;
  if (CreateFromTemplate(dialogTemplate, size, owner)) {
    platform::ui::SetDialogModal(m_hWnd, true);
    platform::ui::ModalLoopCallbacks callbacks;
    const HWND self = m_hWnd;
    callbacks.preTranslate = [self](MSG& message) { return CWnd::WalkPreTranslateTree(self, &message) != FALSE; };
    callbacks.idle = [] { CWnd::DeleteTempMap(); };
    const INT_PTR result = platform::ui::RunModalLoop(m_hWnd, callbacks);
    // A result set through CDialog::EndDialog is kept; the loop's own result counts when the
    // dialog ended some other way.
    if (m_nModalResult == -1) m_nModalResult = static_cast<int>(result);
  }
  // The owner is enabled before the dialog is destroyed, so that it can take the activation.
  if (disabledOwner) ::EnableWindow(owner, TRUE);
  if (m_hWnd) DestroyWindow();
  platform::ui::GiveFocusBackAfterModal(focus, owner);
  return m_nModalResult;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) { return Create(MAKEINTRESOURCE(templateId), parent); }

BOOL CDialog::Create(LPCSTR templateName, CWnd* parent) {
  m_lpszTemplateName = templateName;
  if (IS_INTRESOURCE(templateName)) m_nIDHelp = static_cast<UINT>(reinterpret_cast<std::uintptr_t>(templateName));
  m_pParentWnd = parent;
  std::size_t size = 0;
  const LPCDLGTEMPLATE dialogTemplate = FindTemplate(size);
  return dialogTemplate ? CreateFromTemplate(dialogTemplate, size, parent ? parent->m_hWnd : nullptr) : FALSE;
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE dialogTemplate, CWnd* parent) {
  m_pParentWnd = parent;
  return CreateFromTemplate(dialogTemplate, kUnknownTemplateSize, parent ? parent->m_hWnd : nullptr);
}

// Stores the pointer alone, so the template's memory has to last until DoModal has read it.
BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATE dialogTemplate, CWnd* parent) {
  m_lpDialogTemplate = dialogTemplate;
  m_pParentWnd = parent;
  return dialogTemplate ? TRUE : FALSE;
}

void CDialog::EndDialog(int result) {
  m_nModalResult = result;
  ::EndDialog(m_hWnd, result);
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
  CDataExchange exchange(this, saveAndValidate);
  try {
    DoDataExchange(&exchange);
  } catch (const CUserException&) {
    return FALSE;  // the exchange told the user already and put the focus on the control
  }
  return TRUE;
}

void CDialog::GotoDlgCtrl(CWnd* control) {
  if (control) ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control->m_hWnd), TRUE);
}

BOOL CDialog::PreTranslateMessage(MSG* message) {
  const bool input = (message->message >= WM_KEYFIRST && message->message <= WM_KEYLAST) ||
                     (message->message >= WM_MOUSEFIRST && message->message <= WM_MOUSELAST);
  // Other messages go back to the caller, since IsDialogMessageA would dispatch them itself.
  if (!input || !m_hWnd) return FALSE;
  return ::IsDialogMessageA(m_hWnd, message);
}

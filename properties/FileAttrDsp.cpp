/*
 * Shows a picture path with a clear and a browse button and writes the user's choice to the
 * attribute. Both buttons first ask whether the row is locked; a clear and an accepted file then
 * go through WritePath, which sets the value, passes it on in a multiple selection and reports the
 * change. CreateEditor can run repeatedly: it makes the child windows that are lacking, moves the
 * others and rewrites the text.
 */
#include "properties/FileAttrDsp.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "foundation/common/FileHelpers.h"
#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/common/UiScale.h"
#include "foundation/gui/ColorStyleBase.h"
#include "foundation/gui/GUIEXImageHelpers.h"
#include "foundation/gui/GUIEXSmoothBtn.h"
#include "foundation/gui/PictureManagement.h"
#include "platform/framework/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/RichEdit.h"
#include "platform/win/ShellFolder.h"
#include "project/AttributeBase.h"
#include "simulation/QuickSave.h"

namespace {

constexpr int kValueCellColourIndex = 515;

// Moves an existing button, repainting it, only when its left edge changed.
void MoveButton(CWnd& row, COM_GUI_EX::CGUIEXSmoothBtn& button, const CRect& place) {
  // The buttons keep their size and top edge, so a change of the row's width shows in the left
  // edge alone.
  CRect now;
  button.GetWindowRect(&now);
  row.ScreenToClient(&now);
  if (now.left == place.left) return;
  button.MoveWindow(&place, FALSE);
  button.Invalidate();
}

}  // namespace

BEGIN_MESSAGE_MAP(CFileAttrDsp, CAttributeDspBase)
  ON_BN_CLICKED(CFileAttrDsp::kClearButtonId, OnClearFile)
  ON_BN_CLICKED(CFileAttrDsp::kBrowseButtonId, OnBrowseFile)
END_MESSAGE_MAP()

CFileAttrDsp::CFileAttrDsp(CAttributeBase* attribute, const CRect& rect, UINT id, CWnd* parent, int fileKind)
    : CAttributeDspBase(attribute, rect, id, parent), m_nFileKind(fileKind) {
  m_bValueCellPainted = 1;
  m_crValueCell = GetStyleColor(kValueCellColourIndex);
  m_bInConstruction = 1;
  CreateEditor(1);
  m_bInConstruction = 0;
}

CFileAttrDsp::~CFileAttrDsp() {
  if (m_pValueEdit) m_pValueEdit->DestroyWindow();
  if (m_pClearButton) m_pClearButton->DestroyWindow();
  if (m_pBrowseButton) m_pBrowseButton->DestroyWindow();
}

void CFileAttrDsp::CreateEditor(int firstTime) {
  if (!m_bInConstruction) CAttributeDspBase::CreateEditor(firstTime);
  if (!GetSafeHwnd() || !m_pAttribute) return;
  CRect client;
  GetClientRect(&client);
  PlaceChildren(client);
  CString text;
  m_pAttribute->ToText(text);
  WriteQuietly(m_pValueEdit.get(), text);
  ClearIfMulti();
}

void CFileAttrDsp::PlaceChildren(const CRect& client) {
  // At a scale of one, a client 200 wide ends the text at 162, puts the clear button at 163 to 180
  // and the browse button at 181 to 198.
  const CRect text(m_nSplitX + ScaledUi(2), client.top + ScaledUi(4), client.right - 2 * ScaledUi(1) - 2 * ScaledUi(18),
                   client.bottom - ScaledUi(1));
  CRect clear(text.right + ScaledUi(1), client.top + ScaledUi(2), 0, 0);
  clear.right = clear.left + ScaledUi(18) - 1;
  clear.bottom = clear.top + ScaledUi(18) - 1;
  const CRect browse(client.right - ScaledUi(18) - ScaledUi(1), client.top + ScaledUi(2), client.right - ScaledUi(1) - 1,
                     client.top + ScaledUi(2) + ScaledUi(18) - 1);
  if (m_pValueEdit) {
    m_pValueEdit->MoveWindow(&text, FALSE);
  } else {
    m_pValueEdit = MakeRichEdit(ES_READONLY | ES_AUTOHSCROLL, text, kValueEditId);
    if (m_pValueEdit) m_pValueEdit->SetBackgroundColor(FALSE, m_crNameCell);
  }
  CPictureManagement* pictures = CPictureManagement::GetInstance();
  if (!m_pClearButton) {
    m_pClearButton = std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>();
    // A button that could not be created is dropped, so the next layout tries again and MoveButton
    // is not handed one without a window.
    if (!pictures->CreateDeleteButton(m_pClearButton.get(), "", &clear, this, kClearButtonId)) m_pClearButton.reset();
  } else {
    MoveButton(*this, *m_pClearButton, clear);
  }
  if (!m_pBrowseButton) {
    m_pBrowseButton = std::make_unique<COM_GUI_EX::CGUIEXSmoothBtn>();
    if (!pictures->CreateCheckBox(m_pBrowseButton.get(), "", &browse, this, kBrowseButtonId)) m_pBrowseButton.reset();
  } else {
    MoveButton(*this, *m_pBrowseButton, browse);
  }
}

void CFileAttrDsp::ClearValue() {
  if (m_pAttribute && m_pAttribute->IsMixed()) WriteQuietly(m_pValueEdit.get(), "");
}

CString CFileAttrDsp::InitialPath(LPCSTR current, int fileKind) {
  if (current && *current) return CString(current);
  char documents[MAX_PATH] = {};
  GetSpecialFolder(CSIDL_PERSONAL, documents);
  CString remembered;
  QuickSaveGetText(fileKind, remembered, documents);
  return remembered;
}

bool CFileAttrDsp::RefusedWhenLocked() {
  if (IsLocked() != 1) return false;
  AfxMessageBox(CLanguage::GetInstance().LoadText(kLockedText), MB_OK);
  return true;
}

void CFileAttrDsp::WritePath(LPCSTR path) {
  // The attribute must not be null, which both callers check. The report goes last, so that
  // whoever hears it finds the new value already set.
  m_pAttribute->SetString(path);
  PropagateIfMulti();
  NotifyChanged();
}

void CFileAttrDsp::OnBrowseFile() {
  // The lock test stands last because it shows a message, which is pointless when there is nothing
  // to edit.
  if (!GetSafeHwnd() || !m_pAttribute || RefusedWhenLocked()) return;
  CString current;
  m_pAttribute->ToText(current);
  // The dialog opens folders: a file's own folder stands for the file.
  std::string initial = InitialPath(current, m_nFileKind).GetString();
  std::error_code error;
  // The overload with an error code does not throw, and a missing path counts as no folder.
  // C:\pics\a.png becomes C:\pics, and so does a deleted folder C:\pics\old.
  if (!std::filesystem::is_directory(initial, error)) initial = std::filesystem::path(initial).parent_path().string();
  const CString filter = CLanguage::GetInstance().LoadText(kPictureFilterText);
  CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, filter, this, 0, TRUE);
  // The dialog structure only borrows this pointer, so initial must stay alive and unchanged until
  // DoModal returns.
  dialog.m_ofn.lpstrInitialDir = initial.c_str();
  if (dialog.DoModal() == IDOK) {
    const CString path = dialog.GetPathName();
    // A file that is no picture (or a damaged one) would leave the control without one and
    // the path in the row: it is refused here, by name, and the value stays as it was.
    if (!COM_GUI_EX::CanReadImageFile(path)) {
      CString message;
      message.Format(CLanguage::GetInstance().LoadText(kUnreadablePictureText), path.GetString());
      AfxMessageBox(message, MB_OK | MB_ICONERROR);
    } else {
      WritePath(path);
      // The whole path is stored, not its folder; the next browse cuts it down. A refused file
      // leaves the earlier one remembered.
      QuickSaveSetText(m_nFileKind, path);
    }
  }
  // Cleared after a choice, a refusal or a cancel alike, so the flag is not carried into the next
  // edit.
  m_bUndoBegun = 0;
}

// The remembered path is left alone, so browsing from an empty row starts where the last file was
// chosen.
void CFileAttrDsp::OnClearFile() {
  if (!GetSafeHwnd() || !m_pAttribute || RefusedWhenLocked()) return;
  WriteQuietly(m_pValueEdit.get(), "");
  // An empty path is written even when the value is empty already: the edit is a step.
  WritePath("");
  m_bUndoBegun = 0;
}

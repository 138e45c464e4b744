#include "platform/framework/RecentFileList.h"

#include <algorithm>

#include "platform/framework/AppProfile.h"
#include "platform/framework/CmdUI.h"
#include "platform/ui/Menu.h"

CRecentFileList::CRecentFileList(UINT start, LPCSTR section, LPCSTR entryFormat, int size, int maxDisplayLength)
    : m_nStart(start),
      m_strSectionName(section ? section : ""),
      m_strEntryFormat(entryFormat ? entryFormat : ""),
      m_nMaxDisplayLength(maxDisplayLength),
      m_files(static_cast<std::size_t>(std::max(size, 0))) {}

void CRecentFileList::Add(LPCSTR pathName) {
  if (!pathName || !*pathName || m_files.empty()) return;
  auto same = std::find_if(m_files.begin(), m_files.end(),
                           [&](const CString& file) { return file.CompareNoCase(pathName) == 0; });
  if (same == m_files.end()) same = m_files.end() - 1;
  std::rotate(m_files.begin(), same, same + 1);
  m_files.front() = pathName;
}

void CRecentFileList::Remove(int index) {
  if (index < 0 || index >= GetSize()) return;
  m_files.erase(m_files.begin() + index);
  m_files.emplace_back();
}

BOOL CRecentFileList::GetDisplayName(CString& name, int index) const {
  if (index < 0 || index >= GetSize() || m_files[static_cast<std::size_t>(index)].IsEmpty()) return FALSE;
  const CString& path = m_files[static_cast<std::size_t>(index)];
  name = path.Mid(path.ReverseFind('/') + 1);
  if (m_nMaxDisplayLength > 3 && name.GetLength() > m_nMaxDisplayLength)
    name = name.Left(m_nMaxDisplayLength - 3) + "...";
  return TRUE;
}

void CRecentFileList::UpdateItem(CCmdUI* cmdUI) {
  const int index = static_cast<int>(cmdUI->m_nID) - static_cast<int>(m_nStart);
  CString name;
  if (!GetDisplayName(name, index)) {
    cmdUI->Enable(FALSE);
    return;
  }
  cmdUI->Enable(TRUE);
  CString text;
  text.Format("&%d %s", index + 1, name.GetString());
  cmdUI->SetText(text);
}

void CRecentFileList::UpdateMenu(CCmdUI* cmdUI) {
  CMenu* menu = cmdUI->m_pMenu;
  if (!menu) {
    UpdateItem(cmdUI);
    return;
  }
  if (m_strOriginal.IsEmpty()) menu->GetMenuString(cmdUI->m_nIndex, m_strOriginal, MF_BYPOSITION);
  // The items of a longer list shown before go; this item stays as the first.
  for (int i = 1; i < GetSize(); ++i) menu->DeleteMenu(m_nStart + static_cast<UINT>(i), MF_BYCOMMAND);
  CString name;
  if (!GetDisplayName(name, 0)) {
    cmdUI->m_nID = m_nStart;
    cmdUI->m_nIndexMax = menu->GetMenuItemCount();
    if (!m_strOriginal.IsEmpty()) cmdUI->SetText(m_strOriginal);
    cmdUI->Enable(FALSE);
    return;
  }
  menu->DeleteMenu(cmdUI->m_nIndex, MF_BYPOSITION);
  UINT position = cmdUI->m_nIndex;
  for (int i = 0; i < GetSize() && GetDisplayName(name, i); ++i) {
    CString text;
    text.Format("&%d %s", i + 1, name.GetString());
    menu->InsertMenu(position++, MF_STRING | MF_BYPOSITION, m_nStart + static_cast<UINT>(i), text);
  }
  cmdUI->m_nIndex = position - 1;
  cmdUI->m_nIndexMax = menu->GetMenuItemCount();
  cmdUI->m_bEnableChanged = TRUE;
}

CString CRecentFileList::EntryName(int index) const {
  CString entry;
  entry.Format(m_strEntryFormat, index + 1);
  return entry;
}

void CRecentFileList::ReadList() {
  for (int i = 0; i < GetSize(); ++i)
    if (!AfxReadAppProfileString(m_strSectionName, EntryName(i), m_files[static_cast<std::size_t>(i)])) return;
}

// Free slots are not written, and an entry the list no longer has is removed from the
// profile, so a shorter list does not leave stale names behind.
void CRecentFileList::WriteList() {
  for (int i = 0; i < GetSize(); ++i) {
    const CString& file = m_files[static_cast<std::size_t>(i)];
    AfxWriteAppProfileString(m_strSectionName, EntryName(i), file.IsEmpty() ? nullptr : file.GetString());
  }
}

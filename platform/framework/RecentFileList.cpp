/*
 * Keeps recent paths in a fixed number of slots, files at the front and empty strings for the free
 * slots behind them. Add and Remove shift the slots but keep their number, which GetSize reports
 * and the loops rely on. GetDisplayName turns a path into a short label, and UpdateMenu and
 * UpdateItem put those labels on commands numbered from m_nStart. ReadList and WriteList carry the
 * slots from and to the profile.
 */
#include "platform/framework/RecentFileList.h"

#include <algorithm>
#include <string>

#include "platform/framework/AppProfile.h"
#include "platform/framework/CmdUI.h"
#include "platform/ui/Menu.h"

namespace {

// Splits at '/' and drops empty parts, so "/jobs//a.txt" gives "jobs" and "a.txt".
std::vector<std::string> PartsOf(const CString& path) {
  std::vector<std::string> parts;
  std::string part;
  // Runs one step past the last character, so that the final part is stored as well.
  for (int i = 0; i <= path.GetLength(); ++i) {
    if (i < path.GetLength() && path[i] != '/') {
      part += path[i];
    } else if (!part.empty()) {
      parts.push_back(part);
      part.clear();
    }
  }
  return parts;
}

bool SameTail(const std::vector<std::string>& a, const std::vector<std::string>& b, std::size_t count) {
  // Without this check the indexes counted back from the end would run below zero.
  if (a.size() < count || b.size() < count) return false;
  for (std::size_t i = 1; i <= count; ++i)
    if (CString(a[a.size() - i].c_str()).CompareNoCase(b[b.size() - i].c_str()) != 0) return false;
  return true;
}

}  // namespace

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
  // With no match the last slot is reused: a free one if there is any, otherwise the oldest file.
  if (same == m_files.end()) same = m_files.end() - 1;
  // Moves one slot to the front and the ones before it down by one. Adding C to A, B, C gives C,
  // A, B; adding D brings C to the front, where D overwrites it, giving D, A, B.
  std::rotate(m_files.begin(), same, same + 1);
  m_files.front() = pathName;
}

void CRecentFileList::Remove(int index) {
  if (index < 0 || index >= GetSize()) return;
  m_files.erase(m_files.begin() + index);
  // A free slot at the end makes up for the erased one, so the size stays the same.
  m_files.emplace_back();
}

// Entries of the same file name show as many of their folders as tell them apart.
BOOL CRecentFileList::GetDisplayName(CString& name, int index) const {
  if (index < 0 || index >= GetSize() || m_files[static_cast<std::size_t>(index)].IsEmpty()) return FALSE;
  const std::vector<std::string> parts = PartsOf(m_files[static_cast<std::size_t>(index)]);
  if (parts.empty()) return FALSE;
  // Starts with the file name alone and only grows, so a length that sets it apart from one entry
  // still does after the next. For "/a/jobs/plant.txt" beside "/b/jobs/plant.txt" it goes from 1
  // to 3, and the label is "a/jobs/plant.txt".
  std::size_t shown = 1;
  for (int other = 0; other < GetSize(); ++other) {
    if (other == index || m_files[static_cast<std::size_t>(other)].IsEmpty()) continue;
    const std::vector<std::string> otherParts = PartsOf(m_files[static_cast<std::size_t>(other)]);
    while (shown < parts.size() && SameTail(parts, otherParts, shown)) ++shown;
  }
  std::string tail = parts[parts.size() - shown];
  for (std::size_t i = parts.size() - shown + 1; i < parts.size(); ++i) tail += "/" + parts[i];
  name = tail.c_str();
  // A limit of 3 or less leaves no room beside the dots and turns shortening off.
  if (m_nMaxDisplayLength <= 3 || name.GetLength() <= m_nMaxDisplayLength) return TRUE;
  // Shortened at the front where folders are shown, so the file name stays whole.
  const int fileLength = static_cast<int>(parts.back().size());
  // The extra character is the slash before the file name. The whole name wins over the limit:
  // with a limit of 30, a name of 28 characters keeps 29 and the label is 32 long.
  if (shown > 1) name = "..." + name.Right(std::max(m_nMaxDisplayLength - 3, fileLength + 1));
  else name = name.Left(m_nMaxDisplayLength - 3) + "...";
  return TRUE;
}

void CRecentFileList::UpdateItem(CCmdUI* cmdUI) {
  // An id below m_nStart gives a negative index, which GetDisplayName refuses, so the command is
  // disabled.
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
  // Saved before file names replace the item, so the text can come back when the list is empty.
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
  // Leaves the index on the last inserted item, so the caller's own increment goes on behind the
  // files. Three files put in at position 5 fill 5 to 7, and the walk continues at 8.
  cmdUI->m_nIndex = position - 1;
  cmdUI->m_nIndexMax = menu->GetMenuItemCount();
  // Counts as an Enable call, which this path does not make.
  cmdUI->m_bEnableChanged = TRUE;
}

CString CRecentFileList::EntryName(int index) const {
  CString entry;
  entry.Format(m_strEntryFormat, index + 1);
  return entry;
}

// A name kept relative to the folder some earlier run started in is dropped: from here it
// would name another file.
void CRecentFileList::ReadList() {
  // Counts kept entries apart from the keys read, so a dropped entry leaves no gap: if "File1" is
  // relative, "File2" goes into slot 0.
  int kept = 0;
  for (int i = 0; i < GetSize(); ++i) {
    CString file;
    // The first key that cannot be read ends the load; later keys are not tried.
    if (!AfxReadAppProfileString(m_strSectionName, EntryName(i), file)) return;
    if (!file.IsEmpty() && file[0] == '/') m_files[static_cast<std::size_t>(kept++)] = file;
  }
}

// Free slots are not written, and an entry the list no longer has is removed from the
// profile, so a shorter list does not leave stale names behind.
void CRecentFileList::WriteList() {
  for (int i = 0; i < GetSize(); ++i) {
    const CString& file = m_files[static_cast<std::size_t>(i)];
    AfxWriteAppProfileString(m_strSectionName, EntryName(i), file.IsEmpty() ? nullptr : file.GetString());
  }
}

// The recent-file list of the File menu: most recent first, each path at most once, kept in
// the profile as "<section>" keys "File1" … and offered as commands ID_FILE_MRU_FILE1 ….
#pragma once

#include <vector>

#include "platform/win/String.h"

class CCmdUI;

class CRecentFileList {
 public:
  // `entryFormat` names the keys ("File%d", numbered from 1).
  CRecentFileList(UINT start, LPCSTR section, LPCSTR entryFormat, int size, int maxDisplayLength = 30);

  int GetSize() const { return static_cast<int>(m_files.size()); }
  // The path at `index`; empty when that slot is free.
  const CString& operator[](int index) const { return m_files[static_cast<std::size_t>(index)]; }
  // Puts the path first, dropping an older entry of the same path (names compare without
  // regard to case, as the desktop platform's file names) and the oldest when full.
  virtual void Add(LPCSTR pathName);
  virtual void Remove(int index);
  // The file name, with as many of its folders as tell it from other entries of the same
  // name ("jobs/plant.RVLM"), shortened to the display length; FALSE for a free slot.
  virtual BOOL GetDisplayName(CString& name, int index) const;
  // In a menu, the item of the first entry's command becomes one item per file ("&1 name"
  // …); with no files it shows its original text, greyed. Outside a menu, the command of
  // entry n is enabled when the entry exists.
  virtual void UpdateMenu(CCmdUI* cmdUI);
  // Entries that are not whole paths (from the root) are not read.
  virtual void ReadList();
  virtual void WriteList();

  UINT m_nStart;
  CString m_strSectionName;
  CString m_strEntryFormat;
  int m_nMaxDisplayLength;

 private:
  CString EntryName(int index) const;
  void UpdateItem(CCmdUI* cmdUI);
  std::vector<CString> m_files;
  CString m_strOriginal;  // the placeholder item's text
};

#include "devices/compiler/UnicodeIdxStringCopyControlsMG.h"

#include "devices/compiler/UnicodeStringMG.h"
#include "platform/win/String.h"
#include "project/ControlBase.h"

CUnicodeIdxStringCopyControlsMG& CUnicodeIdxStringCopyControlsMG::GetInstance() {
  static CUnicodeIdxStringCopyControlsMG instance;
  return instance;
}

CUnicodeIdxStringCopyControlsMG::CUnicodeIdxStringCopyControlsMG() = default;

CUnicodeIdxStringCopyControlsMG::~CUnicodeIdxStringCopyControlsMG() = default;

void CUnicodeIdxStringCopyControlsMG::RegisterControl(CControlBase* control) {
  if (!control) return;
  const int type = control->GetType();
  if (type == kCurveType || type == kHistoryListType) m_controls.push_back(control);
}

void CUnicodeIdxStringCopyControlsMG::Clear() {
  m_controls.clear();
  m_idMap.clear();
}

CControlBase* CUnicodeIdxStringCopyControlsMG::GetControlAt(int index) const {
  if (index < 0 || index >= GetControlCount()) return nullptr;
  return m_controls[static_cast<std::size_t>(index)];
}

void CUnicodeIdxStringCopyControlsMG::RemapIndex(DWORD from, DWORD to) { m_idMap.emplace(from, to); }

DWORD CUnicodeIdxStringCopyControlsMG::MapId(DWORD id) const {
  const auto found = m_idMap.find(id);
  return found == m_idMap.end() ? id : found->second;
}

BOOL CUnicodeIdxStringCopyControlsMG::RemapText(LPSTR text) const {
  DWORD id = 0;
  if (!CUnicodeStringMG::ParseIndexMarker(text, id)) return FALSE;
  const DWORD mapped = MapId(id);
  if (mapped == id) return FALSE;
  return CUnicodeStringMG::ReplaceIndex(text, id, mapped);
}

BOOL CUnicodeIdxStringCopyControlsMG::RemapText(CString& text) const {
  CString rewritten = text;
  LPSTR buffer = rewritten.GetBuffer();
  const BOOL changed = RemapText(buffer);
  rewritten.ReleaseBuffer();
  if (changed) text = rewritten;
  return changed;
}

/*
 * Carries the id changes of a string table merge into the controls that were registered for it.
 * CUnicodeStringMG::MergeLoad empties the id map, fills it entry by entry through RemapIndex and
 * finally calls RemapControls, so controls have to be registered before that call. RemapControls
 * passes the text fields of each kept control through RemapText, which parses the marker, looks up
 * its id and overwrites the digits. A control is stored back only when one of its texts changed.
 */
#include "devices/compiler/UnicodeIdxStringCopyControlsMG.h"

#include <cstring>

#include "controls/ControlCurve.h"
#include "controls/ControlHistoryList.h"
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
  // Duplicates are not filtered: a control registered twice is remapped twice, and with pairs 5 to
  // 9 and 9 to 12 its id 5 would end as 12.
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
  // Eight digits replace eight, so the text keeps its length and fits the buffer it came in.
  return CUnicodeStringMG::ReplaceIndex(text, id, mapped);
}

BOOL CUnicodeIdxStringCopyControlsMG::RemapText(CString& text) const {
  // Works on a copy, so the caller's string is assigned only when the id really changed.
  CString rewritten = text;
  LPSTR buffer = rewritten.GetBuffer();
  const BOOL changed = RemapText(buffer);
  rewritten.ReleaseBuffer();
  if (changed) text = rewritten;
  return changed;
}

namespace {

// A text field of a record, which need not end inside its bytes, through the remap.
template <std::size_t N>
bool RemapField(const CUnicodeIdxStringCopyControlsMG& map, char (&field)[N]) {
  // The extra zero byte ends the text even when the field is filled to its last character. The
  // remap never lengthens it, so copying N bytes back loses nothing.
  char text[N + 1] = {};
  std::memcpy(text, field, N);
  if (!map.RemapText(text)) return false;
  std::memcpy(field, text, N);
  return true;
}

void RemapCurve(const CUnicodeIdxStringCopyControlsMG& map, CControlCurve& curve) {
  for (bool horizontal : {true, false}) {
    tagCurveScale scale;
    if (curve.GetAxisParams(scale, horizontal) && RemapField(map, scale.unit)) curve.SetAxisParams(scale, horizontal);
  }
  const std::vector<BYTE> bytes = curve.GetCurveDataBytes();
  tagCurveData data;
  if (!data.Read(bytes.data(), static_cast<UINT>(bytes.size()))) return;
  bool changed = false;
  // RemapField stands left of the || so that it runs for every channel, even after one has already
  // changed.
  for (tagCurveChannel& channel : data.channels) changed = RemapField(map, channel.name) || changed;
  if (changed) curve.SetCurveData(data);
}

// Column titles are read within their 28 bytes, as many columns as the block holds.
void RemapHistoryList(const CUnicodeIdxStringCopyControlsMG& map, CControlHistoryList& list) {
  const tagHistoryListData* stored = list.GetDetailData();
  if (!stored) return;
  // The stored block is const, so a copy is edited and handed back through SetDetailData.
  tagHistoryListData data = *stored;
  bool changed = false;
  for (tagHistoryListEntry& entry : data.entries) changed = RemapField(map, entry.title) || changed;
  if (changed) list.SetDetailData(data);
}

}  // namespace

void CUnicodeIdxStringCopyControlsMG::RemapControls() {
  // Without renumbered ids no marker could change, so the controls are not read at all.
  if (m_idMap.empty()) return;
  for (CControlBase* control : m_controls) {
    if (auto* curve = dynamic_cast<CControlCurve*>(control)) RemapCurve(*this, *curve);
    else if (auto* list = dynamic_cast<CControlHistoryList*>(control)) RemapHistoryList(*this, *list);
  }
}

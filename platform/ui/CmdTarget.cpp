/*
 * Looks up handlers in a chain of message maps, from the object's own class towards its bases, and
 * calls them for commands, update requests and notifications. OnCmdMsg splits the code into a kind
 * and a number, has FindCommandEntry search the chain, then runs the handler found. The chain ends
 * here: this class's map has no entries and its base function returns null, which stops both
 * searches.
 */
#include "platform/ui/CmdTarget.h"

#include "platform/ui/WaitCursor.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

namespace {
// A null pfn ends a table. The searches test nothing else, so a table without this last row would
// be read past its end.
const AFX_MSGMAP_ENTRY kNoEntries[] = {{0, 0, 0, 0, nullptr}};
const AFX_MSGMAP* NoBaseMap() { return nullptr; }
}  // namespace

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
  static const AFX_MSGMAP map = {&NoBaseMap, kNoEntries};
  return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT message, UINT code, UINT id) const {
  for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap()) {
    for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->pfn; ++entry) {
      if (entry->nMessage != message || entry->nCode != code) continue;
      // An entry whose ids are both 0 takes the message whatever the id.
      if (entry->nID == 0 && entry->nLastID == 0) return entry;
      if (id >= entry->nID && id <= entry->nLastID) return entry;
    }
  }
  return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
  const UINT raw = static_cast<UINT>(code);
  // For MAKELONG(0xFFFE, WM_NOTIFY) the high word marks a notification and 0xFFFE is looked up, so
  // its map entry must hold the code as 16 unsigned bits.
  const bool notify = code != CN_UPDATE_COMMAND_UI && HIWORD(raw) == WM_NOTIFY;
  const AFX_MSGMAP_ENTRY* entry =
      notify ? FindCommandEntry(WM_NOTIFY, LOWORD(raw), id) : FindCommandEntry(WM_COMMAND, raw, id);
  if (!entry) return FALSE;
  if (handlerInfo) {
    static_cast<AFX_CMDHANDLERINFO*>(handlerInfo)->pTarget = this;
    return TRUE;
  }
  afx::MessageCall call{notify ? WM_NOTIFY : WM_COMMAND, id, reinterpret_cast<LPARAM>(extra), 0};
  if (!notify) {
    entry->pfn(this, call);
    return TRUE;
  }
  // A notification needs a non-null `extra`; only its pResult may be null.
  auto* info = static_cast<AFX_NOTIFY*>(extra);
  call.lParam = reinterpret_cast<LPARAM>(info->pNMHDR);
  entry->pfn(this, call);
  if (info->pResult) *info->pResult = call.result;
  return TRUE;
}

const AFX_MSGMAP_ENTRY* CCmdTarget::FindCommandEntry(UINT message, UINT code, UINT id) const {
  for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap())
    for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->pfn; ++entry)
      if (entry->nMessage == message && entry->nCode == code && id >= entry->nID && id <= entry->nLastID) return entry;
  return nullptr;
}

void CCmdTarget::BeginWaitCursor() { platform::ui::RouteWaitCursor(1); }
void CCmdTarget::EndWaitCursor() { platform::ui::RouteWaitCursor(-1); }
void CCmdTarget::RestoreWaitCursor() { platform::ui::RouteWaitCursor(0); }

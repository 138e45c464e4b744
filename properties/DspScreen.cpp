/*
 * Shows a screen's attribute lists one below the other and tells the pane when an edit reaches
 * beyond its own row. Each layout rebinds the lists already made and creates those that are
 * lacking. After an edit, the list's kind and the row's id decide whether the pane is told to
 * renew the title or to refresh its panes.
 */
#include "properties/DspScreen.h"

#include <array>

#include "editor/EditorMessages.h"
#include "foundation/gui/GUIEXDC.h"
#include "project/ScrAttrList.h"
#include "project/ScrCloudCoverStyleAttributes.h"
#include "project/ScrCustomAttributes.h"
#include "project/ScrPermissionAttributes.h"
#include "project/ScrStyleAttributes.h"
#include "project/ScrSystemAttributes.h"
#include "project/ScreenBase.h"
#include "properties/DspScrAttrList.h"
#include "simulation/QuickSave.h"

namespace {

constexpr std::size_t kListCount = 5;
constexpr std::size_t kPermissionList = 1;
constexpr std::size_t kCloudList = 4;
constexpr int kCollapsedAtFirst[kListCount] = {0, 1, 0, 0, 0};

// Rows whose edits show or hide other rows of the screen page: the page name, the eleventh
// system setting, and the first and third rows of the cloud cover list.
constexpr int kPageNameRow = 256;
constexpr int kSystemRefreshRow = 266;
constexpr int kCloudFirstRow = 256;
constexpr int kCloudThirdRow = 258;

}  // namespace

CDspScreen::CDspScreen(CScreenBase* screen, const CRect& rect, UINT id, CWnd* pane) : m_pScreen(screen) {
  if (CreatePage(rect, id, pane, false)) Relayout();
}

void CDspScreen::SetScreen(CScreenBase* screen) {
  m_pScreen = screen;
  Relayout();
}

bool CDspScreen::LayOutLists(CRect& rect) {
  if (!m_pScreen) return false;
  // The order fixes each list's child id, its default in kCollapsedAtFirst and the key its
  // collapsed flag is stored under, so a change here must be matched in all of them.
  const std::array<CScrAttrList*, kListCount> lists = {
      m_pScreen->GetSystemAttributes(), m_pScreen->GetPermissionAttributes(), m_pScreen->GetCustomAttributes(),
      m_pScreen->GetStyleAttributes(), m_pScreen->GetCloudCoverAttributes()};
  m_lists.resize(kListCount);
  CRect work(rect.left, rect.top, rect.right, rect.top);
  for (std::size_t i = 0; i < kListCount; ++i) {
    CRect place(work.left, work.bottom, work.right, work.bottom);
    auto& list = m_lists[i];
    if (!lists[i]) {
      // Only the cloud cover list may be missing: an existing window takes no room.
      if (list) list->ShowWindow(SW_HIDE);
      continue;
    }
    if (list) {
      static_cast<CDspScrAttrList*>(list.get())->SetList(lists[i], place);
    } else {
      // A default of -1 tells a key never stored from a stored 0, so a list the user has opened is
      // not collapsed again. The key matches the one ReadCollapsed derives for this list, 513 less
      // 512.
      if (i == kPermissionList && QuickSaveGetInt300(kPermissionListKey, -1) == -1)
        QuickSaveSetInt300(kPermissionListKey, 1);
      list = std::make_unique<CDspScrAttrList>(lists[i], place, kFirstListId + static_cast<UINT>(i), this,
                                               kCollapsedAtFirst[i]);
    }
    work.bottom = place.bottom;
  }
  rect.bottom = work.bottom;
  return true;
}

// Row ids repeat from list to list: 256 is both the page name and the first cloud cover row, so
// the kind must be tested together with the row.
void CDspScreen::AfterChange(WPARAM kind, LPARAM row) {
  if (!m_pScreen) return;
  CWnd* pane = GetParent();
  if (!pane) return;
  if (kind == CScrAttrList::kKindScrCustom && row == kPageNameRow) {
    pane->SendMessage(UWM_TITLE_CHANGED, 0, 0);
  } else if ((kind == CScrAttrList::kKindScrSystem && row == kSystemRefreshRow) ||
             (kind == CScrAttrList::kKindScrCloudCover && (row == kCloudFirstRow || row == kCloudThirdRow))) {
    pane->SendMessage(UWM_REFRESH_PANES, 0, 0);
  }
}

/*
 * Keeps the arrangement of a frame's bars in the application's profile and reads it back. Saving
 * writes the count to a summary section and each bar to a numbered section; loading goes through
 * the same section names and builds one owned record per usable entry. Ids read back are
 * range-checked, and the count, row and offset are bounded before use.
 */
#include "platform/framework/DockState.h"

#include <algorithm>

#include "platform/framework/WinApp.h"

IMPLEMENT_DYNAMIC(CDockState, CObject)

namespace {

// More bars than a frame could hold means the count is not ours.
constexpr int kMostBars = 256;
constexpr int kMostOffset = 32767;

CString SummarySection(LPCSTR profileName) { return CString(profileName) + "-Summary"; }

CString BarSection(LPCSTR profileName, int index) {
  CString section;
  section.Format("%s-Bar%d", profileName, index);
  return section;
}

// The profile hands back unsigned numbers, so a stored -1 arrives as 4294967295 and is cut to
// `most` like any other large value.
int Bounded(UINT value, int most) { return static_cast<int>(std::min<UINT>(value, static_cast<UINT>(most))); }

}  // namespace

void CDockState::Clear() {
  for (INT_PTR i = 0; i < m_arrBarInfo.GetSize(); ++i) delete m_arrBarInfo[i];
  m_arrBarInfo.RemoveAll();
}

void CDockState::LoadState(LPCSTR profileName) {
  Clear();
  CWinApp* app = AfxGetApp();
  if (!app || !profileName) return;
  const int count = Bounded(app->GetProfileInt(SummarySection(profileName), "Bars", 0), kMostBars);
  for (int i = 0; i < count; ++i) {
    const CString section = BarSection(profileName, i);
    const UINT id = app->GetProfileInt(section, "BarID", 0);
    if (id == 0 || id > 0xFFFF) continue;
    auto* info = new CControlBarInfo;
    info->m_nBarID = id;
    info->m_bVisible = app->GetProfileInt(section, "Visible", 1) != 0;
    const UINT dockBar = app->GetProfileInt(section, "DockBarID", 0);
    // An id out of range makes the bar undocked instead of dropping it. A missing one reads as 0,
    // which matches SaveState leaving it out for undocked bars.
    info->m_nDockBarID = dockBar <= 0xFFFF ? dockBar : 0;
    info->m_nRow = Bounded(app->GetProfileInt(section, "Row", 0), kMostBars);
    info->m_nPosition = Bounded(app->GetProfileInt(section, "Pos", 0), kMostOffset);
    Add(info);
  }
}

// Sections of bars beyond the new count go, so a later load does not pick them up.
void CDockState::SaveState(LPCSTR profileName) const {
  CWinApp* app = AfxGetApp();
  if (!app || !profileName) return;
  const CString summary = SummarySection(profileName);
  // Read before the new count overwrites it: going from 5 bars to 3, the last loop still knows to
  // remove Bar3 and Bar4.
  const int previous = Bounded(app->GetProfileInt(summary, "Bars", 0), kMostBars);
  const int count = static_cast<int>(m_arrBarInfo.GetSize());
  app->WriteProfileInt(summary, "Bars", count);
  for (int i = 0; i < count; ++i) {
    const CControlBarInfo& info = *m_arrBarInfo[i];
    const CString section = BarSection(profileName, i);
    // Clears the whole section first, so a bar that is now undocked keeps no DockBarID, Row or Pos
    // from an earlier save.
    app->WriteProfileString(section, nullptr, nullptr);
    app->WriteProfileInt(section, "BarID", static_cast<int>(info.m_nBarID));
    app->WriteProfileInt(section, "Visible", info.m_bVisible ? 1 : 0);
    if (info.m_nDockBarID == 0) continue;
    app->WriteProfileInt(section, "DockBarID", static_cast<int>(info.m_nDockBarID));
    app->WriteProfileInt(section, "Row", info.m_nRow);
    app->WriteProfileInt(section, "Pos", info.m_nPosition);
  }
  for (int i = count; i < previous; ++i) app->WriteProfileString(BarSection(profileName, i), nullptr, nullptr);
}

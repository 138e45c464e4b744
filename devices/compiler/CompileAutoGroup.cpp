/*
 * Builds up one group of overlapping controls and decides whether a further control overlaps
 * enough to join. AddMember keeps each control with the rectangle it had at that moment and widens
 * the bounding box; Accepts tests the box first and the single rectangles after it.
 * AddMemberRecord fills three parallel arrays, which the getters read by position.
 */
#include "devices/compiler/CompileAutoGroup.h"

#include <algorithm>
#include <cstdint>

#include "project/ControlBase.h"

namespace {

constexpr int kCommFlagOffset = 20;

// Places and sizes come from project data: edges are summed and areas taken in 64 bits.
LONG Edge(long long value) {
  // Values past the 32-bit range are held at its ends, where a plain cast would wrap them to the
  // other side.
  return static_cast<LONG>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

RECT RectOf(CControlBase* control) {
  const long long x = control->GetX(), y = control->GetY();
  return RECT{Edge(x), Edge(y), Edge(x + control->GetWidth()), Edge(y + control->GetHeight())};
}

long long AreaOf(const RECT& r) {
  return (static_cast<long long>(r.right) - r.left) * (static_cast<long long>(r.bottom) - r.top);
}

bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

bool Intersect(const RECT& a, const RECT& b, RECT* out) {
  const RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
               std::min(a.bottom, b.bottom)};
  // Controls that merely touch do not intersect: spans 0..10 and 10..20 give left 10 and right 10,
  // which is empty.
  if (IsEmpty(r)) return false;
  if (out) *out = r;
  return true;
}

}  // namespace

CCompileAutoGroup::CCompileAutoGroup(CScreenBase* owner) : m_pOwner(owner) {}

CCompileAutoGroup::~CCompileAutoGroup() { m_members.RemoveAll(); }

int CCompileAutoGroup::IsMember(const CControlBase* control) const {
  for (auto* node = m_members.GetHead(); node; node = node->pNext)
    if (node->pItem == control) return 1;
  return 0;
}

void CCompileAutoGroup::AddMember(CControlBase* control) {
  if (!control) return;
  // Comes before the duplicate test, so adding a member again still marks the group if the control
  // has a record by then.
  if (control->GetCommRecord()) m_bDataBound = 1;
  if (IsMember(control)) return;
  const RECT rect = RectOf(control);
  m_members.AddTail(control);
  m_memberRects.AddTail(rect);
  if (m_members.GetCount() == 1) {
    m_bounds = rect;
  } else if (!IsEmpty(rect)) {
    // The first member may have had no area. Its box is replaced, since joining it would stretch
    // the bounds to a place where nothing is drawn.
    if (IsEmpty(m_bounds)) {
      m_bounds = rect;
    } else {
      m_bounds = RECT{std::min(m_bounds.left, rect.left), std::min(m_bounds.top, rect.top),
                      std::max(m_bounds.right, rect.right), std::max(m_bounds.bottom, rect.bottom)};
    }
  }
  const int mayShare = control->CanJoinAutoGroup();
  if (mayShare && control->IsAutoGroupType() && control->IsTransparent()) m_bTransparent = 1;
  if (!mayShare) m_bClosed = 1;
}

int CCompileAutoGroup::Accepts(CControlBase* control) const {
  if (!control || m_members.GetCount() == 0) return 0;
  const RECT rect = RectOf(control);
  // The box covers every member that has an area, so a control outside it can overlap none of
  // them.
  if (!Intersect(rect, m_bounds, nullptr)) return 0;
  // Whole-number division: a 10 by 10 control gives 25, so a 5 by 5 overlap is enough. Below 4
  // pixels of area the quarter is 0 and any overlap will do.
  const long long quarter = AreaOf(rect) / 4;
  for (POSITION at = m_memberRects.GetHeadPosition(); at;) {
    const RECT& member = m_memberRects.GetNext(at);
    RECT overlap;
    if (!Intersect(rect, member, &overlap)) continue;
    const long long area = AreaOf(overlap);
    if (area >= quarter || area >= AreaOf(member) / 4) return 1;
  }
  return 0;
}

void CCompileAutoGroup::AddMemberRecord(CControlBase* control, int recordIndex, int counted) {
  if (recordIndex < 0) return;
  m_recordIndexes.push_back(recordIndex);
  if (counted) ++m_nCountedRecords;
  const BYTE* record = control ? control->GetCommRecord() : nullptr;
  m_flagBytes.push_back(record ? record[kCommFlagOffset] : 0);
  // Low byte first: bytes 0x34, 0x12 give 0x1234.
  m_addresses.push_back(record ? static_cast<WORD>(record[0] | (record[1] << 8)) : kNoAddress);
}

int CCompileAutoGroup::GetMemberRecordIndex(int i) const {
  const std::size_t at = static_cast<BYTE>(i);
  return at < m_recordIndexes.size() ? m_recordIndexes[at] : -1;
}

void CCompileAutoGroup::GetMemberCommInfo(int i, BYTE* out) const {
  if (!out || i < 0) return;
  const std::size_t at = static_cast<std::size_t>(i);
  if (at < m_flagBytes.size()) out[0] = m_flagBytes[at];
  if (at < m_addresses.size()) {
    out[2] = static_cast<BYTE>(m_addresses[at]);
    out[3] = static_cast<BYTE>(m_addresses[at] >> 8);
  }
}

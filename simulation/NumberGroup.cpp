#include "simulation/NumberGroup.h"

#include <algorithm>

CNumberGroup::~CNumberGroup() { Clear(); }

bool CNumberGroup::Accepts(DWORD lo, DWORD hi, DWORD first, DWORD last) {
  if (last < lo) return lo - last <= kGapLimit && hi - first + 1 <= kSpanLimit;
  if (first > hi) return first - hi <= kGapLimit && last - lo + 1 <= kSpanLimit;
  return true;  // overlapping ranges always join, whatever the length
}

CNumberGroup::tagNumberNode* CNumberGroup::AddRange(DWORD first, DWORD last) {
  if (last < first) std::swap(first, last);
  for (auto& run : m_runs) {
    if (!Accepts(run->first, run->last, first, last)) continue;
    // Values already stored keep their addresses when the run grows downwards.
    if (first < run->first && !run->values.empty()) run->values.insert(run->values.begin(), run->first - first, 0);
    run->first = std::min(run->first, first);
    run->last = std::max(run->last, last);
    return run.get();
  }
  auto run = std::make_unique<tagNumberNode>();
  run->first = first;
  run->last = last;
  m_runs.push_back(std::move(run));
  return m_runs.back().get();
}

void CNumberGroup::SetValues(DWORD first, const WORD* values, DWORD count) {
  if (count == 0 || values == nullptr) return;
  // A range running past the 32-bit address space cannot be stored anywhere.
  if (first > 0xFFFFFFFFu - (count - 1)) return;
  const DWORD last = first + count - 1;
  for (auto& run : m_runs) {
    if (!Accepts(run->first, run->last, first, last)) continue;
    const DWORD oldFirst = run->first;
    run->first = std::min(run->first, first);
    run->last = std::max(run->last, last);
    std::vector<WORD>& array = run->values;
    // Values already held keep their addresses when the run grows downwards.
    if (first < oldFirst && !array.empty()) array.insert(array.begin(), oldFirst - first, 0);
    const std::size_t length = static_cast<std::size_t>(run->last - run->first) + 1;
    if (array.size() < length) array.resize(length, 0);
    std::copy(values, values + count, array.begin() + (first - run->first));
  }
}

CNumberGroup::tagNumberNode* CNumberGroup::GetNext(std::size_t& position) const {
  if (position >= m_runs.size()) return nullptr;
  return m_runs[position++].get();
}

void CNumberGroup::Clear() { m_runs.clear(); }

// Address runs that one Modbus request can fetch, each with the values last read or written
// for its addresses. A new range joins the first run close enough to it; runs built from
// separate ranges stay short enough for one request, overlapping ranges always join.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

#include "platform/win/WinTypes.h"

class CNumberGroup {
 public:
  static constexpr DWORD kGapLimit = 8;
  static constexpr DWORD kSpanLimit = 32;

  struct tagNumberNode {
    DWORD first = 0;
    DWORD last = 0;  // inclusive
    // The value of address first + i at index i; empty until the first store.
    std::vector<WORD> values;
  };

  CNumberGroup() = default;
  CNumberGroup(const CNumberGroup&) = delete;
  CNumberGroup& operator=(const CNumberGroup&) = delete;
  virtual ~CNumberGroup();

  // The run that now covers first..last: the first run that accepts the range, grown, or a
  // new run at the end. Runs are never joined with each other afterwards.
  tagNumberNode* AddRange(DWORD first, DWORD last);
  // Writes the words into every run that accepts their addresses, growing it; values no run
  // accepts are dropped. A count of 0 writes nothing.
  void SetValues(DWORD first, const WORD* values, DWORD count);
  // Iteration: start at position 0; null after the last run.
  tagNumberNode* GetNext(std::size_t& position) const;
  std::size_t GetCount() const { return m_runs.size(); }
  void Clear();

  // Whether the range first..last may join the run lo..hi.
  static bool Accepts(DWORD lo, DWORD hi, DWORD first, DWORD last);

 private:
  // A deque keeps every run where it is while more are appended: controls hold run pointers.
  std::deque<std::unique_ptr<tagNumberNode>> m_runs;
};

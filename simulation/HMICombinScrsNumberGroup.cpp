/*
 * Keeps the latest register and coil values of the screens' address ranges, grouped by station,
 * with separate groups for the panel's local addresses. Ranges are added first; values stored
 * later land only in stations and groups that already exist, and readers get copies. One mutex
 * guards the station list and the values, and the public methods take it themselves. Local data
 * lives in the entry of station 0, in groups of its own, so it does not mix with a real station 0.
 */
#include "simulation/HMICombinScrsNumberGroup.h"
#include <algorithm>

CHMICombinScrsNumberGroup::~CHMICombinScrsNumberGroup() { Clear(); }

// The caller must already hold m_lock, which is not recursive; calling FindStation from a locked
// method would deadlock. A linear search keeps one entry for each station, added on demand if
// `create` is set.
CHMICombinScrsNumberGroup::tagStationGroups* CHMICombinScrsNumberGroup::FindStationLocked(BYTE station, bool create) {
  for (auto& entry : m_stations) {
    if (entry->station == station) return entry.get();
  }
  if (!create) return nullptr;
  auto entry = std::make_unique<tagStationGroups>();
  entry->station = station;
  m_stations.push_back(std::move(entry));
  return m_stations.back().get();
}

// The pointer outlives the lock. Entries are held by unique_ptr, so growth of the vector does not
// move them, but Clear destroys them and the pointer with them.
CHMICombinScrsNumberGroup::tagStationGroups* CHMICombinScrsNumberGroup::FindStation(BYTE station, bool create) {
  std::lock_guard<std::mutex> hold(m_lock);
  return FindStationLocked(station, create);
}

CHMICombinScrsNumberGroup::tagNumberNode* CHMICombinScrsNumberGroup::AddRange(std::unique_ptr<CNumberGroup>& group,
                                                                            DWORD first, DWORD count) {
  // The group takes an inclusive end, so first 100 with count 10 becomes 100 to 109. A count of 0
  // has no such form, and from first 0 the end would wrap round to the largest DWORD; it is
  // refused before a group is made.
  if (count == 0) return nullptr;
  if (!group) group = std::make_unique<CNumberGroup>();
  return group->AddRange(first, first + count - 1);
}

CHMICombinScrsNumberGroup::tagNumberNode* CHMICombinScrsNumberGroup::AddRegisterRange(BYTE station, DWORD first,
                                                                                    DWORD count) {
  std::lock_guard<std::mutex> hold(m_lock);
  return AddRange(FindStationLocked(station, true)->registers, first, count);
}

CHMICombinScrsNumberGroup::tagNumberNode* CHMICombinScrsNumberGroup::AddCoilRange(BYTE station, DWORD first,
                                                                                DWORD count) {
  std::lock_guard<std::mutex> hold(m_lock);
  return AddRange(FindStationLocked(station, true)->coils, first, count);
}

// Local addresses have no station, so they share the key 0; ReadValue and StoreLocal rely on the
// same key.
CHMICombinScrsNumberGroup::tagNumberNode* CHMICombinScrsNumberGroup::AddLocalRegisterRange(DWORD first, DWORD count) {
  std::lock_guard<std::mutex> hold(m_lock);
  return AddRange(FindStationLocked(0, true)->localRegisters, first, count);
}

CHMICombinScrsNumberGroup::tagNumberNode* CHMICombinScrsNumberGroup::AddLocalCoilRange(DWORD first, DWORD count) {
  std::lock_guard<std::mutex> hold(m_lock);
  return AddRange(FindStationLocked(0, true)->localCoils, first, count);
}

void CHMICombinScrsNumberGroup::StoreInto(CNumberGroup* group, DWORD first, const WORD* values, DWORD count) {
  if (group != nullptr) group->SetValues(first, values, count);
}

// Never creates anything: values for an unknown station, or for a kind with no group yet, are
// dropped without notice.
void CHMICombinScrsNumberGroup::Store(BYTE station, bool registers, DWORD first, const WORD* values, DWORD count) {
  std::lock_guard<std::mutex> hold(m_lock);
  tagStationGroups* entry = FindStationLocked(station, false);
  if (entry == nullptr) return;
  StoreInto(registers ? entry->registers.get() : entry->coils.get(), first, values, count);
}

void CHMICombinScrsNumberGroup::StoreLocal(bool registers, DWORD first, const WORD* values, DWORD count) {
  std::lock_guard<std::mutex> hold(m_lock);
  tagStationGroups* entry = FindStationLocked(0, false);
  if (entry == nullptr) return;
  StoreInto(registers ? entry->localRegisters.get() : entry->localCoils.get(), first, values, count);
}

// Appends to `out` without clearing it, so several runs can be gathered in one vector. The copy is
// cut at the end of the stored values: for a run of 100 to 109 holding ten values, first 105 with
// count 10 gives offset 5 and appends five. Callers must therefore look at how much `out` grew,
// not assume `count`.
void CHMICombinScrsNumberGroup::CopyValues(const tagNumberNode* run, DWORD first, DWORD count,
                                           std::vector<WORD>& out) const {
  if (run == nullptr || count == 0) return;
  // Taken before the run's values are looked at, because Store may be changing them on another
  // thread.
  std::lock_guard<std::mutex> hold(m_lock);
  if (run->values.empty() || first < run->first || first > run->last) return;
  const std::size_t offset = first - run->first;
  if (offset >= run->values.size()) return;
  const std::size_t length = std::min<std::size_t>(count, run->values.size() - offset);
  out.insert(out.end(), run->values.begin() + static_cast<std::ptrdiff_t>(offset),
             run->values.begin() + static_cast<std::ptrdiff_t>(offset + length));
}

bool CHMICombinScrsNumberGroup::ReadValue(BYTE station, bool local, bool registers, DWORD address,
                                          WORD& value) const {
  std::lock_guard<std::mutex> hold(m_lock);
  const BYTE key = local ? 0 : station;
  for (const auto& entry : m_stations) {
    if (entry->station != key) continue;
    const CNumberGroup* group = local ? (registers ? entry->localRegisters.get() : entry->localCoils.get())
                                      : (registers ? entry->registers.get() : entry->coils.get());
    if (group == nullptr) return false;
    std::size_t position = 0;
    while (const tagNumberNode* run = group->GetNext(position)) {
      if (address < run->first || address > run->last) continue;
      const std::size_t index = address - run->first;
      // A run can cover the address and hold no value for it yet. The search goes on, since
      // another run over the same address may have one.
      if (index >= run->values.size()) continue;
      value = run->values[index];
      return true;
    }
    // The matching station has been searched in full, so the remaining entries are not tried. On
    // false, `value` keeps what the caller put in it.
    return false;
  }
  return false;
}

// Destroys all entries with their groups, so pointers got from FindStation must not be used
// afterwards.
void CHMICombinScrsNumberGroup::Clear() {
  std::lock_guard<std::mutex> hold(m_lock);
  m_stations.clear();
}

// The simulated panel's data memory: per station a group of register runs and a group of
// coil runs, and in station 0's entry the panel's own internal registers and coils. The
// communication worker, the clock writer and the UI thread write it, drawing and the logic
// worker read it; runs can grow and replace their arrays while being written, so one lock
// covers adding ranges, storing values and every copy a reader takes.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "platform/win/WinTypes.h"
#include "simulation/NumberGroup.h"

class CHMICombinScrsNumberGroup {
 public:
  struct tagStationGroups {
    BYTE station = 0;
    std::unique_ptr<CNumberGroup> registers;
    std::unique_ptr<CNumberGroup> coils;
    std::unique_ptr<CNumberGroup> localRegisters;
    std::unique_ptr<CNumberGroup> localCoils;
  };
  using tagNumberNode = CNumberGroup::tagNumberNode;

  CHMICombinScrsNumberGroup() = default;
  CHMICombinScrsNumberGroup(const CHMICombinScrsNumberGroup&) = delete;
  CHMICombinScrsNumberGroup& operator=(const CHMICombinScrsNumberGroup&) = delete;
  virtual ~CHMICombinScrsNumberGroup();

  // The station's entry; with `create`, appended empty when missing. Callers outside this
  // class hold the lock while they use it.
  tagStationGroups* FindStation(BYTE station, bool create);

  tagNumberNode* AddRegisterRange(BYTE station, DWORD first, DWORD count);
  tagNumberNode* AddCoilRange(BYTE station, DWORD first, DWORD count);
  tagNumberNode* AddLocalRegisterRange(DWORD first, DWORD count);
  tagNumberNode* AddLocalCoilRange(DWORD first, DWORD count);

  // Nothing happens for an unknown station or a group that was never created.
  void Store(BYTE station, bool registers, DWORD first, const WORD* values, DWORD count);
  void StoreLocal(bool registers, DWORD first, const WORD* values, DWORD count);

  // Appends the values of addresses first..first+count-1 as the run holds them now; fewer (or
  // none) when the run has no values there yet.
  void CopyValues(const tagNumberNode* run, DWORD first, DWORD count, std::vector<WORD>& out) const;
  // The value of one address in the station's (or, with `local`, the panel's) memory; false
  // when no run holds a value for it.
  bool ReadValue(BYTE station, bool local, bool registers, DWORD address, WORD& value) const;

  void Clear();

 private:
  tagStationGroups* FindStationLocked(BYTE station, bool create);
  static tagNumberNode* AddRange(std::unique_ptr<CNumberGroup>& group, DWORD first, DWORD count);
  static void StoreInto(CNumberGroup* group, DWORD first, const WORD* values, DWORD count);

  mutable std::mutex m_lock;
  std::vector<std::unique_ptr<tagStationGroups>> m_stations;
};

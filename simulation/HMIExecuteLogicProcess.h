// The simulation's logic object, as far as the screen controls read it: the alarm events of
// the run and the alarms occurring now. The logic thread records; the controls read while
// they draw on the UI thread, so every access takes the lock.
#pragma once

#include <mutex>
#include <vector>

#include "platform/win/WinTypes.h"

class CAlarmDataNode;

struct tagAlarmEventRecord {
  LONGLONG time = 0;  // seconds since 1970
  INT state = 0;      // non-zero while the alarm is occurring
  const CAlarmDataNode* alarm = nullptr;  // its definition in the alarm table
};

class CHMIExecuteLogicProcess {
 public:
  static CHMIExecuteLogicProcess& GetInstance();

  CHMIExecuteLogicProcess() = default;
  CHMIExecuteLogicProcess(const CHMIExecuteLogicProcess&) = delete;
  CHMIExecuteLogicProcess& operator=(const CHMIExecuteLogicProcess&) = delete;

  // The events recorded since the last call join the snapshot, which keeps every event of the
  // run, oldest first. The reference stays valid until the next call on the UI thread.
  const std::vector<tagAlarmEventRecord>& GetAlarmInfoNodes();
  // The state of the event's alarm among the occurring alarms; 0 when it is not occurring.
  int IsAlarmActive(const tagAlarmEventRecord& event);
  // The occurring alarm at the cursor, and the cursor moved on (back to the first after the
  // last); 0 and the event untouched when the cursor is outside the occurring alarms.
  int GetNextActiveAlarm(int& cursor, tagAlarmEventRecord& event);

  // An alarm raised (state non-zero) or removed (state 0).
  void RecordAlarmEvent(const tagAlarmEventRecord& event);
  // A new run starts without events: called on the UI thread before the run is drawn, since
  // the snapshot handed out by GetAlarmInfoNodes goes with it.
  void ClearAlarms();

 private:
  std::mutex m_lock;
  std::vector<tagAlarmEventRecord> m_recorded;  // since the last snapshot
  std::vector<tagAlarmEventRecord> m_snapshot;
  std::vector<tagAlarmEventRecord> m_occurring;  // one per alarm, in the order raised
};

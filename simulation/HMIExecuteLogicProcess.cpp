#include "simulation/HMIExecuteLogicProcess.h"

#include <algorithm>

CHMIExecuteLogicProcess& CHMIExecuteLogicProcess::GetInstance() {
  static CHMIExecuteLogicProcess instance;
  return instance;
}

const std::vector<tagAlarmEventRecord>& CHMIExecuteLogicProcess::GetAlarmInfoNodes() {
  std::lock_guard<std::mutex> guard(m_lock);
  m_snapshot.insert(m_snapshot.end(), m_recorded.begin(), m_recorded.end());
  m_recorded.clear();
  return m_snapshot;
}

int CHMIExecuteLogicProcess::IsAlarmActive(const tagAlarmEventRecord& event) {
  std::lock_guard<std::mutex> guard(m_lock);
  for (const tagAlarmEventRecord& occurring : m_occurring)
    if (occurring.alarm == event.alarm) return occurring.state;
  return 0;
}

int CHMIExecuteLogicProcess::GetNextActiveAlarm(int& cursor, tagAlarmEventRecord& event) {
  std::lock_guard<std::mutex> guard(m_lock);
  const int count = static_cast<int>(m_occurring.size());
  if (cursor < 0 || cursor >= count) return 0;
  event = m_occurring[static_cast<std::size_t>(cursor)];
  cursor = (cursor + 1) % count;
  return 1;
}

void CHMIExecuteLogicProcess::RecordAlarmEvent(const tagAlarmEventRecord& event) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_recorded.push_back(event);
  auto same = std::find_if(m_occurring.begin(), m_occurring.end(),
                           [&](const tagAlarmEventRecord& occurring) { return occurring.alarm == event.alarm; });
  if (event.state == 0) {
    if (same != m_occurring.end()) m_occurring.erase(same);
  } else if (same != m_occurring.end()) {
    *same = event;
  } else {
    m_occurring.push_back(event);
  }
}

void CHMIExecuteLogicProcess::ClearAlarms() {
  std::lock_guard<std::mutex> guard(m_lock);
  m_recorded.clear();
  m_snapshot.clear();
  m_occurring.clear();
}

/*
 * Runs the simulated panel's logic in timed passes and keeps the alarm events for other threads to
 * read. Jobs tie an address range to the memory it is polled into; Tick walks them in a fixed
 * order, page register, clock, alarms, data saving, and ends at the first step that returns
 * non-zero. The request methods store a path if needed, set a bit in m_requests and wake the
 * worker, and RunRequests acts on the bits. Project, clocks and jobs belong in place before Start,
 * and Stop has to return true before what the jobs point to is freed.
 */
#include "simulation/HMIExecuteLogicProcess.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "datafeatures/AlarmDataNode.h"
#include "platform/win/SystemTime.h"
#include "simulation/HMICombinScrsNumberGroup.h"
#include "simulation/HMIAutoPrintMG.h"
#include "simulation/HMICommManager.h"
#include "simulation/HMIExecuteDrawMG.h"
#include "simulation/LogicCondition.h"

// The range is inclusive, so first 10 and last 12 ask for 3 values. A job without memory or run
// leaves words untouched, which is why the steps of a pass test the vector's size before using it.
void CHMIExecuteLogicProcess::tagParametersCommNode::ReadValues(std::vector<WORD>& words) const {
  if (memory == nullptr || run == nullptr || last < first) return;
  memory->CopyValues(run, first, last - first + 1, words);
}

CHMIExecuteLogicProcess& CHMIExecuteLogicProcess::GetInstance() {
  static CHMIExecuteLogicProcess instance;
  return instance;
}

CHMIExecuteLogicProcess::CHMIExecuteLogicProcess(CHMIExecuteDrawMG* screens, CHMICommManager* master, bool worker)
    : m_screens(screens), m_master(master), m_useWorker(worker) {}

CHMIExecuteLogicProcess::~CHMIExecuteLogicProcess() {
  {
    // Setting the flag under the lock keeps it from falling between the worker's check of its wait
    // condition and its sleep, where the notification would be lost.
    std::lock_guard<std::mutex> hold(m_wakeLock);
    m_stopFlag.store(1);
  }
  m_wake.notify_all();
  if (m_worker.joinable()) m_worker.join();
}

CHMIExecuteDrawMG& CHMIExecuteLogicProcess::Screens() const {
  return m_screens != nullptr ? *m_screens : CHMIExecuteDrawMG::GetInstance();
}

CHMICommManager& CHMIExecuteLogicProcess::Master() const {
  return m_master != nullptr ? *m_master : CHMICommManager::GetInstance();
}

// The clocks are read without a lock, so they have to be set before the worker starts.
void CHMIExecuteLogicProcess::SetClocks(TickClock tick, TimeClock time) {
  m_tickClock = std::move(tick);
  m_timeClock = std::move(time);
}

ULONGLONG CHMIExecuteLogicProcess::NowTick() const { return m_tickClock ? m_tickClock() : GetTickCount64(); }

LONGLONG CHMIExecuteLogicProcess::NowTime() const {
  return m_timeClock ? m_timeClock() : static_cast<LONGLONG>(std::time(nullptr));
}

void CHMIExecuteLogicProcess::AddParameterJob(int kind, const void* definition, DWORD first, DWORD last,
                                              const CHMICombinScrsNumberGroup* memory,
                                              const CNumberGroup::tagNumberNode* run) {
  auto job = std::make_unique<tagParametersCommNode>(kind, definition, first, last, memory, run);
  std::lock_guard<std::mutex> hold(m_jobLock);
  switch (kind) {
    case kJobPageRegister:
      m_pageJob = std::move(job);
      break;
    case kJobClock:
      m_clockJob = std::move(job);
      break;
    case kJobTrigger:
      m_triggerJob = std::move(job);
      break;
    case kJobAlarm:
      m_alarmJobs.push_back(std::move(job));
      break;
    case kJobDataSaving:
      m_savingJobs.push_back(std::move(job));
      break;
    default:
      break;
  }
}

// Tick holds m_jobLock for its whole pass, so this waits for a running pass to end; afterwards no
// pass still uses an old job's pointers.
void CHMIExecuteLogicProcess::ClearJobs() {
  std::lock_guard<std::mutex> hold(m_jobLock);
  m_pageJob.reset();
  m_clockJob.reset();
  m_triggerJob.reset();
  m_alarmJobs.clear();
  m_savingJobs.clear();
}

// The thread stays joinable until the destructor joins it, so repeated calls start it once.
// Exports and imports call this too and therefore work without a run.
void CHMIExecuteLogicProcess::EnsureWorker() {
  if (m_useWorker && !m_worker.joinable()) m_worker = std::thread([this] { ThreadProc(); });
}

void CHMIExecuteLogicProcess::SetRequest(int bit) {
  {
    std::lock_guard<std::mutex> hold(m_wakeLock);
    m_requests.fetch_or(bit);
  }
  m_wake.notify_all();
}

// Clears and tests in one atomic step, so a bit set meanwhile is not lost: with 0x05 set, taking
// 0x04 returns true and leaves 0x01.
bool CHMIExecuteLogicProcess::TakeRequest(int bit) { return (m_requests.fetch_and(~bit) & bit) != 0; }

void CHMIExecuteLogicProcess::Start() {
  ClearAlarms();
  EnsureWorker();
  SetRequest(kRequestRun);
}

bool CHMIExecuteLogicProcess::Stop() {
  // Raised before the stop is requested, so that a pass already under way ends at its next check
  // instead of using up the wait.
  m_abort.store(1);
  std::unique_lock<std::mutex> hold(m_wakeLock);
  // The worker counts under this same lock, so the count cannot move between this read and the
  // wait below.
  const unsigned before = m_stopsTaken;
  m_requests.fetch_or(kRequestStop);
  m_wake.notify_all();
  if (!m_worker.joinable()) return true;
  return m_stopped.wait_for(hold, std::chrono::milliseconds(kStopWaitMs), [&] { return m_stopsTaken != before; });
}

void CHMIExecuteLogicProcess::RequestSavedExport(const std::string& path) {
  {
    std::lock_guard<std::mutex> hold(m_pathLock);
    m_exportPath = path;
  }
  EnsureWorker();
  SetRequest(kRequestSavedExport);
}

void CHMIExecuteLogicProcess::RequestPageExport(const std::string& path) {
  {
    std::lock_guard<std::mutex> hold(m_pathLock);
    m_exportPath = path;
  }
  EnsureWorker();
  SetRequest(kRequestPageExport);
}

void CHMIExecuteLogicProcess::RequestImport(const std::string& path) {
  {
    std::lock_guard<std::mutex> hold(m_pathLock);
    m_importPath = path;
  }
  EnsureWorker();
  SetRequest(kRequestImport);
}

void CHMIExecuteLogicProcess::ThreadProc() {
  while (m_stopFlag.load() == 0) {
    RunRequests();
    // Requests wake the worker at once; a pass is due at most every 200 ms.
    std::unique_lock<std::mutex> hold(m_wakeLock);
    // The run bit stays set during a run; if it counted as a reason to wake, this wait would
    // return at once each time and the loop would spin.
    m_wake.wait_for(hold, std::chrono::milliseconds(10), [this] {
      return m_stopFlag.load() != 0 || (m_requests.load() & ~kRequestRun) != 0;
    });
  }
}

void CHMIExecuteLogicProcess::RunRequests() {
  // The stop is taken first and drops the run bit, so this turn makes no pass, but exports and
  // imports already requested are still carried out before the stop is counted.
  const bool stopping = TakeRequest(kRequestStop);
  if (stopping) m_requests.fetch_and(~kRequestRun);
  if (TakeRequest(kRequestSavedExport)) ExportSavedData();
  if (TakeRequest(kRequestPageExport)) ExportCurrentPage();
  if (TakeRequest(kRequestImport)) ImportData();
  if (m_requests.load() & kRequestRun) Tick();
  if (!stopping) return;
  // This turn has left the project: whoever waits in Stop may free it now.
  std::lock_guard<std::mutex> taken(m_wakeLock);
  ++m_stopsTaken;
  m_stopped.notify_all();
}

int CHMIExecuteLogicProcess::Tick() {
  const ULONGLONG now = NowTick();
  // The first pass is due whatever the tick count is; later ones need 200 ms since the last pass
  // that ran.
  if (m_passed && now - m_lastPass < kPassInterval) return 0;
  m_passed = true;
  m_lastPass = now;
  std::lock_guard<std::mutex> hold(m_jobLock);
  int result = UpdatePageRegister();
  // The logic time has to be set before the next two steps, which stamp their events and samples
  // with it.
  if (result == 0) result = UpdateLogicTime();
  if (result == 0) result = EvaluateAlarms();
  if (result == 0) result = SampleDataSaving();
  return result;
}

int CHMIExecuteLogicProcess::UpdatePageRegister() {
  if (m_abort.load() != 0) return kAborted;
  if (m_pageJob == nullptr) return 0;
  std::vector<WORD> words;
  m_pageJob->ReadValues(words);
  if (words.empty()) return 0;
  std::vector<BYTE>& state = m_pageJob->state;
  const auto value = static_cast<SHORT>(words[0]);
  // The first value read is only remembered, so a number already in the register when the run
  // starts does not change the page.
  const bool first = state.empty();
  const auto remembered = first ? SHORT{0} : static_cast<SHORT>(state[0] | state[1] << 8);
  state.assign({static_cast<BYTE>(value & 0xFF), static_cast<BYTE>((value >> 8) & 0xFF)});
  // Pages count from 1 in the register and from 0 in the screen list: a change from 1 to 3 shows
  // index 2. Zero and negative values are remembered but change nothing.
  if (!first && value != remembered && value > 0) Screens().GotoScreenIndex(value - 1);
  return 0;
}

int CHMIExecuteLogicProcess::UpdateLogicTime() {
  if (m_abort.load() != 0) return kAborted;
  LONGLONG time = NowTime();
  std::vector<WORD> words;
  if (m_project != nullptr && m_clockJob != nullptr) m_clockJob->ReadValues(words);
  // The registers hold second, minute, hour, day, month and year in that order. With fewer than
  // six words, or a date that fails the checks, the PC's time stays in use.
  if (words.size() >= 6) {
    const int year = static_cast<SHORT>(words[5]), month = static_cast<SHORT>(words[4]);
    const int day = static_cast<SHORT>(words[3]);
    if (year > 1990 && month >= 1 && month <= 12 && day <= 31) {
      std::tm date{};
      date.tm_sec = static_cast<SHORT>(words[0]);
      date.tm_min = static_cast<SHORT>(words[1]);
      date.tm_hour = static_cast<SHORT>(words[2]);
      date.tm_mday = day;
      date.tm_mon = month - 1;
      date.tm_year = year - 1900;
      // Lets mktime work out whether daylight saving applies to this local time.
      date.tm_isdst = -1;
      const std::time_t converted = std::mktime(&date);
      if (converted != static_cast<std::time_t>(-1)) time = static_cast<LONGLONG>(converted);
    }
  }
  m_logicTime.store(time);
  return 0;
}

int CHMIExecuteLogicProcess::EvaluateAlarms() {
  for (const auto& job : m_alarmJobs) {
    if (m_abort.load() != 0) return kAborted;
    const auto* alarm = static_cast<const CAlarmDataNode*>(job->definition);
    if (alarm == nullptr) continue;
    std::vector<WORD> words;
    job->ReadValues(words);
    if (words.empty()) continue;
    const tagAlarmInfoNode& info = alarm->Info();
    // The lowest byte comes first: 0x2C, 0x01, 0, 0 gives 0x12C, which is 300.
    const DWORD threshold = static_cast<DWORD>(info.triggerValue[0]) | static_cast<DWORD>(info.triggerValue[1]) << 8 |
                            static_cast<DWORD>(info.triggerValue[2]) << 16 |
                            static_cast<DWORD>(info.triggerValue[3]) << 24;
    const BYTE state = logic_condition::AlarmState(info.dataType, info.condition, words, threshold) ? 1 : 0;
    // An alarm without a remembered state counts as not occurring, so one that is already true on
    // the first pass is reported as raised, while a false one records nothing.
    const BYTE remembered = job->state.empty() ? 0 : job->state[0];
    if (state == remembered) continue;
    job->state.assign(1, state);
    const tagAlarmEventRecord event{m_logicTime.load(), state, alarm};
    if (CHMIAutoPrintMG* printing = m_printing.load(); printing != nullptr && state == 1) printing->OnAlarm(&event);
    RecordAlarmEvent(event);
  }
  return 0;
}

const std::vector<tagAlarmEventRecord>& CHMIExecuteLogicProcess::GetAlarmInfoNodes() {
  std::lock_guard<std::mutex> guard(m_lock);
  // After a trim the front of the history has changed, and sizes alone would not show it once the
  // history has grown again, so the flag forces a full copy.
  if (m_alarmsTrimmed || m_alarmSnapshot.size() > m_history.size()) {
    m_alarmSnapshot = m_history;
    m_alarmsTrimmed = false;
  } else {
    m_alarmSnapshot.insert(m_alarmSnapshot.end(),
                           m_history.begin() + static_cast<std::ptrdiff_t>(m_alarmSnapshot.size()), m_history.end());
  }
  return m_alarmSnapshot;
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
  // With three occurring alarms the cursor runs 0, 1, 2, 0.
  cursor = (cursor + 1) % count;
  return 1;
}

void CHMIExecuteLogicProcess::RecordAlarmEvent(const tagAlarmEventRecord& event) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_history.push_back(event);
  if (m_history.size() > kMaxAlarmEvents) {
    // The 8001st event triggers the trim and leaves the newest 5001, so erasing from the front
    // happens rarely.
    m_history.erase(m_history.begin(), m_history.begin() + static_cast<std::ptrdiff_t>(kTrimCount));
    m_alarmsTrimmed = true;
  }
  // Removing the old entry first keeps each alarm in the list at most once; one raised again moves
  // to the end.
  std::erase_if(m_occurring, [&](const tagAlarmEventRecord& occurring) { return occurring.alarm == event.alarm; });
  if (event.state != 0) m_occurring.push_back(event);
}

void CHMIExecuteLogicProcess::ClearAlarms() {
  std::lock_guard<std::mutex> guard(m_lock);
  m_history.clear();
  m_alarmSnapshot.clear();
  m_alarmsTrimmed = false;
  m_occurring.clear();
}

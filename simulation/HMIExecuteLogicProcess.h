// The simulated panel's logic: a worker that, every 200 ms while the simulation runs, follows
// the page register the PLC writes, keeps the panel's logic time (from the panel clock
// registers when they hold a valid date), evaluates the alarms and records their events, and
// samples data saving. It also carries out the CSV exports and the import the window asks
// for, on its own thread. Alarm and history controls read its results on the UI thread
// through snapshots taken under its lock; data-saving records are shared-owned, so a record a
// reader holds outlives a trim of the store.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/WindowTypes.h"
#include "platform/win/WinTypes.h"
#include "simulation/NumberGroup.h"

class CAlarmDataNode;
class CControlBase;
class CHMIAutoPrintMG;
class CHMICombinScrsNumberGroup;
class CHMICommManager;
class CHMIExecuteDrawMG;
class CHistoryDataNode;
class CProject;

// To the notify window when an export has finished; wParam 4 saved data, 8 page data.
constexpr UINT UWM_SIM_EXPORT_DONE = 0x4900;

struct tagAlarmEventRecord {
  LONGLONG time = 0;  // seconds since 1970
  INT state = 0;      // non-zero while the alarm is occurring
  const CAlarmDataNode* alarm = nullptr;  // its definition in the alarm table
};

class CHMIExecuteLogicProcess {
 public:
  enum : int { kJobPageRegister = 1, kJobClock = 2, kJobAlarm = 3, kJobDataSaving = 4, kJobTrigger = 5 };
  enum : int {
    kRequestRun = 0x01,
    kRequestStop = 0x02,
    kRequestSavedExport = 0x04,
    kRequestPageExport = 0x08,
    kRequestImport = 0x10,
  };
  static constexpr int kAborted = 1223;
  static constexpr ULONGLONG kPassInterval = 200;
  static constexpr std::size_t kMaxAlarmEvents = 8000;
  static constexpr std::size_t kMaxRecords = 20000;
  static constexpr std::size_t kTrimCount = 3000;
  static constexpr DWORD kMaxImportSize = 52428800;

  // One address range the logic watches, with the memory run its values are polled into.
  class tagParametersCommNode {
   public:
    tagParametersCommNode(int kind, const void* definition, DWORD first, DWORD last,
                          const CHMICombinScrsNumberGroup* memory, const CNumberGroup::tagNumberNode* run)
        : kind(kind), definition(definition), first(first), last(last), memory(memory), run(run) {}
    virtual ~tagParametersCommNode() = default;
    // Appends the range's values as polled now, limited to what the run holds.
    void ReadValues(std::vector<WORD>& words) const;

    int kind;
    const void* definition;  // the alarm (kind 3) or data-saving item (kind 4)
    DWORD first, last;
    const CHMICombinScrsNumberGroup* memory;  // not owned
    const CNumberGroup::tagNumberNode* run;   // not owned
    std::vector<BYTE> state;  // last page register value, or last alarm state
  };

  struct tagDataSaveNode {
    LONGLONG time = 0;  // logic time of the sample
    std::vector<DWORD> values;  // one per data-saving item, in registration order
  };
  using DataSaveRecord = std::shared_ptr<const tagDataSaveNode>;

  // The worker's clocks: the tick count in milliseconds and the PC's time in seconds since
  // 1970. Tests run the logic on a manual clock.
  using TickClock = std::function<ULONGLONG()>;
  using TimeClock = std::function<LONGLONG()>;

  static CHMIExecuteLogicProcess& GetInstance();

  // The screen manager and master default to the process's own ones. Without a worker the
  // owner calls RunRequests itself.
  explicit CHMIExecuteLogicProcess(CHMIExecuteDrawMG* screens = nullptr, CHMICommManager* master = nullptr,
                                   bool worker = true);
  CHMIExecuteLogicProcess(const CHMIExecuteLogicProcess&) = delete;
  CHMIExecuteLogicProcess& operator=(const CHMIExecuteLogicProcess&) = delete;
  virtual ~CHMIExecuteLogicProcess();

  void SetClocks(TickClock tick, TimeClock time);
  // Kinds 1, 2 and 5 replace the one job of their kind; alarms and data-saving items append.
  void AddParameterJob(int kind, const void* definition, DWORD first, DWORD last,
                       const CHMICombinScrsNumberGroup* memory, const CNumberGroup::tagNumberNode* run);
  void ClearJobs();
  // Reads what the run needs from the project: names, data types, area lists. Called on the
  // UI thread before the run starts, since the string tables are not read from two threads.
  void SetProject(CProject* project);
  void SetNotifyWindow(HWND window) { m_notifyWindow.store(window); }
  // Raised alarms go to this printing worker as they occur; none without it.
  void SetPrinting(CHMIAutoPrintMG* printing) { m_printing.store(printing); }
  void SetAutoSave(bool flag, const std::string& path);

  // Evaluation starts on the worker, with no alarm events from an earlier run.
  void Start();
  // Ends the evaluation for good: the abort flag is never cleared. With a worker running, waits
  // (at most kStopWaitMs) until the worker has taken the stop, so that the project can be
  // freed after the return; false when the worker did not answer in time.
  bool Stop();
  static constexpr int kStopWaitMs = 3000;
  void RequestSavedExport(const std::string& path);
  void RequestPageExport(const std::string& path);
  void RequestImport(const std::string& path);
  int GetRequests() const { return m_requests.load(); }

  // One turn of the worker: requests first, then an evaluation pass when due. The worker
  // calls it; a test without the worker calls it itself.
  void RunRequests();
  // An evaluation pass when due; 0, or the first non-zero result of its steps.
  int Tick();
  LONGLONG GetLogicTime() const { return m_logicTime.load(); }

  // The events recorded so far, oldest first; a copy taken under the lock that grows with the
  // history and is rebuilt after a trim. Valid until the next call on the same thread.
  const std::vector<tagAlarmEventRecord>& GetAlarmInfoNodes();
  // The state of the event's alarm among the occurring alarms; 0 when it is not occurring.
  int IsAlarmActive(const tagAlarmEventRecord& event);
  // The occurring alarm at the cursor, and the cursor moved on (back to the first after the
  // last); 0 and the event untouched when the cursor is outside the occurring alarms.
  int GetNextActiveAlarm(int& cursor, tagAlarmEventRecord& event);
  // An alarm raised (state non-zero) or removed (state 0).
  void RecordAlarmEvent(const tagAlarmEventRecord& event);
  // A new run starts without events.
  void ClearAlarms();

  // The data-saving samples, oldest first, as the alarm events are handed out.
  const std::vector<DataSaveRecord>& GetDataSaveRecords();

  // Data saving and CSV, on the worker's thread.
  int SampleDataSaving();
  void ExportSavedData();
  void ExportCurrentPage();
  void ImportData();
  // The saved-data file's lines, without line end.
  std::string SavedDataHeader() const;
  std::string SavedDataLine(const tagDataSaveNode& record) const;

 private:
  struct tagSavingItem {
    std::string name;  // in the system code page
    int dataType = 0;
    int decimals = 0;
  };

  void ThreadProc();
  void EnsureWorker();
  void SetRequest(int bit);
  bool TakeRequest(int bit);
  int UpdatePageRegister();
  int UpdateLogicTime();
  int EvaluateAlarms();
  void AppendAlarmEvent(const tagAlarmEventRecord& event);
  bool TakeSampleNow();
  int TakeSample();
  void AppendRecord(DataSaveRecord record);
  void AppendAutoSave(const tagDataSaveNode& record);
  void AppendItemLines(CControlBase* control, std::string& text);
  void AppendJobLines(int kind, std::string& text);
  std::string ItemLine(int port, int station, int dataType, int area, int address, const std::vector<WORD>& words);
  CHMIExecuteDrawMG& Screens() const;
  CHMICommManager& Master() const;
  ULONGLONG NowTick() const;
  LONGLONG NowTime() const;
  // The end of an export, told to the window: lParam 0 when the file was written, else the
  // last error of the write.
  void PostDone(WPARAM which, DWORD error);
  // The export's whole text into its file; ERROR_SUCCESS, or the error that stopped it.
  static DWORD WriteExportFile(const std::string& path, const std::string& text);

  CHMIExecuteDrawMG* m_screens;
  CHMICommManager* m_master;
  bool m_useWorker;
  TickClock m_tickClock;
  TimeClock m_timeClock;

  std::thread m_worker;
  std::mutex m_wakeLock;
  std::condition_variable m_wake;
  std::atomic<int> m_stopFlag{0};
  std::atomic<int> m_abort{0};
  // Counts the stops the worker has taken; guarded by m_wakeLock, signalled through m_stopped.
  unsigned m_stopsTaken = 0;
  std::condition_variable m_stopped;
  std::atomic<int> m_requests{0};
  std::atomic<HWND> m_notifyWindow{nullptr};
  std::atomic<CHMIAutoPrintMG*> m_printing{nullptr};
  ULONGLONG m_lastPass = 0;
  bool m_passed = false;

  std::mutex m_jobLock;  // jobs are registered on the UI thread before the run
  std::unique_ptr<tagParametersCommNode> m_pageJob, m_clockJob, m_triggerJob;
  std::vector<std::unique_ptr<tagParametersCommNode>> m_alarmJobs, m_savingJobs;

  std::atomic<LONGLONG> m_logicTime{0};
  CProject* m_project = nullptr;

  // Guards the alarm history and current alarms, the records, and both snapshots.
  std::mutex m_lock;
  std::vector<tagAlarmEventRecord> m_history;
  std::vector<tagAlarmEventRecord> m_occurring;
  std::vector<tagAlarmEventRecord> m_alarmSnapshot;
  bool m_alarmsTrimmed = false;
  std::vector<DataSaveRecord> m_records;
  std::vector<DataSaveRecord> m_recordSnapshot;
  bool m_recordsTrimmed = false;

  // Data saving, read from the project by SetProject.
  std::vector<tagSavingItem> m_items;
  int m_triggerMode = 0;
  DWORD m_interval = 0;
  int m_triggerType = 0;
  int m_triggerCompare = 0;
  DWORD m_threshold = 0;
  LONGLONG m_lastSampleTime = 0;  // 0: no fixed-time sample yet
  bool m_triggerChecked = false;
  ULONGLONG m_lastTriggerCheck = 0;
  std::vector<WORD> m_previousTrigger;
  bool m_hasPreviousTrigger = false;
  std::mutex m_pathLock;
  bool m_autoSave = false;
  std::string m_autoSavePath, m_exportPath, m_importPath;

  // CSV texts and the area lists of port 0's PLC model.
  std::string m_typeNames[6];
  std::string m_timeName;
  std::string m_pageHeader;
  std::set<ULONGLONG> m_exported;
};

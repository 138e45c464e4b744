/*
 * Runs the link between the simulated panel and its stations on one worker thread. Requests arrive
 * as bits, queued writes and planned ranges; the worker opens the driver, sends one queued write
 * per pass and then polls one block of the current page. Each exchange goes out as a Modbus RTU
 * frame, whatever the driver, and a checked reply lands in the panel's memory. Its outcome feeds
 * the failure counts that decide when a station is silent and when the line is opened again. Plan,
 * write queue and local scratch have a lock each, and the drivers are used by the worker alone
 * while it runs.
 */
#include "simulation/HMICommManager.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "comm/ModbusRtuCodec.h"
#include "comm/drivers/KLNETDriver.h"
#include "comm/drivers/KlHidDrive.h"
#include "comm/drivers/NetTCPDrive.h"
#include "comm/drivers/SerialComm.h"
#include "foundation/common/HADEXSerialAttri.h"
#include "foundation/common/Language.h"
#include "platform/io/Socket.h"
#include "platform/ui/Message.h"
#include "project/ControlBase.h"
#include "platform/ui/Window.h"
#include "platform/win/SystemTime.h"
#include "simulation/HMIControlsCommMG.h"
#include "simulation/HMIExecuteMG.h"

namespace {

constexpr int kSendAttempts = 3;
constexpr int kCycleSleepMs = 10;
constexpr int kHidReadAttempts = 6;
constexpr DWORD kRelayWaitMs = 2000;
constexpr int kReplyOverhead = 5;  // station, function, byte count, CRC
constexpr int kWriteReplyLength = 8;
constexpr int kCharacterBits = 11;  // start, 8 data, parity, stop

// Modbus sends a register's high byte first: the bytes 0x12, 0x34 give 0x1234.
WORD HighLow(const BYTE* bytes) { return static_cast<WORD>(bytes[0] << 8 | bytes[1]); }

// An exception reply is complete at five bytes: there is no point waiting for the length of
// the answer asked for.
bool IsWholeException(const BYTE* reply, int received, BYTE function) {
  // An exception repeats the request's function with the top bit set, so a refused function 3
  // comes back as 0x83.
  return received >= 5 && reply[1] == (function | 0x80) && ModbusCheckCrc(reply, 5);
}

}  // namespace

CHMICommManager& CHMICommManager::GetInstance() {
  static CHMICommManager instance;
  return instance;
}

CHMICommManager::CHMICommManager(bool startWorker)
    : m_memory(std::make_unique<CHMICombinScrsNumberGroup>()), m_controls(std::make_unique<CHMIControlsCommMG>()) {
  // Started in the body, when the members the thread uses are already built. Without a worker
  // nothing is sent, and Stop returns at once.
  if (startWorker) m_worker = std::thread([this] { ThreadProc(); });
}

// The worker is joined first because it uses the drivers, plan and memory until its loop ends. The
// controls go before the memory, since their nodes were given a pointer to it.
CHMICommManager::~CHMICommManager() {
  m_stopFlag.store(1);
  if (m_worker.joinable()) m_worker.join();
  CloseAll();
  ClearPlan();
  m_controls.reset();
  m_memory.reset();
}

// Stores the settings and leaves the opening to the worker. m_closing must be cleared before the
// request bits are raised: Connect returns without opening anything while it is set, and the
// connect request would be used up.
void CHMICommManager::Configure(int connectionType, COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri* serial,
                                int station, const DWORD& address, const WORD& port) {
  m_connectionType.store(connectionType);
  m_serial.store(serial);
  m_station.store(station);
  m_address.store(address);
  m_port.store(port);
  m_closing.store(0);
  // Another line or other settings: what was silent on the old one says nothing here.
  for (std::atomic<bool>& silent : m_silent) silent.store(false);
  m_connectionDown.store(false);
  const int baud = serial != nullptr ? serial->GetBaudRate() : 0;
  // The slower the line, the more read loops: 9600 baud gives 60 and 115200 gives 5, unless the
  // minimum is higher. The test for a positive rate also keeps a missing setting from dividing by
  // zero.
  m_readLoops.store(std::max(kMinimumReadLoops, baud > 0 ? 576000 / baud : kMinimumReadLoops));
  m_requests.fetch_or(kRequestConnect | kRequestPoll);
}

// Asks for a disconnect and waits until the worker has done it; false means it did not confirm
// within kStopWaitMs. The lock is held from reading the counter to the wait, and the worker needs
// it to raise the counter, so the notification cannot slip in between. Setting m_closing makes a
// running exchange give up early.
bool CHMICommManager::Stop() {
  std::unique_lock<std::mutex> hold(m_disconnectLock);
  const unsigned before = m_disconnections;
  m_requests.fetch_or(kRequestDisconnect);
  m_closing.store(1);
  if (!m_worker.joinable()) return true;
  return m_disconnected.wait_for(hold, std::chrono::milliseconds(kStopWaitMs),
                                 [&] { return m_disconnections != before; });
}

void CHMICommManager::Post(WPARAM code, LPARAM value) {
  const HWND window = m_notifyWindow.load();
  if (window == nullptr || !IsWindow(window) || m_closing.load() != 0) return;
  PostMessage(window, UWM_SIM_COMM_STATUS, code, value);
}

// The caller holds m_planLock. New entries go to the end, so the poll's index into the plan keeps
// pointing at the same entry.
CHMICommManager::tagScreenNumberGroups* CHMICommManager::FindScreenEntry(const CScreenBase* screen, int station) {
  for (auto& entry : m_plan) {
    if (entry->screen == screen && entry->station == station) return entry.get();
  }
  auto entry = std::make_unique<tagScreenNumberGroups>();
  entry->screen = screen;
  entry->station = station & 0xFF;
  m_plan.push_back(std::move(entry));
  return m_plan.back().get();
}

// `group` selects which of the entry's four run groups grows. Runs are kept with an inclusive end:
// first 100 and count 10 become 100 to 109. A count of 0 is refused because its end would lie
// before its start.
bool CHMICommManager::AddPlanRange(const CScreenBase* screen, int station, GroupOfEntry group, DWORD first,
                                   DWORD count) {
  if (count == 0) return false;
  std::lock_guard<std::mutex> hold(m_planLock);
  std::unique_ptr<CNumberGroup>& runs = FindScreenEntry(screen, station & 0xFF)->*group;
  if (!runs) runs = std::make_unique<CNumberGroup>();
  runs->AddRange(first, first + count - 1);
  return true;
}

// The range is entered twice: in the plan, which decides what is polled, and in the memory, which
// receives the values. The run returned is the memory's, and it is null for an empty range.
CNumberGroup::tagNumberNode* CHMICommManager::AddRegisterRead(const CScreenBase* screen, int station, DWORD first,
                                                              DWORD count) {
  if (!AddPlanRange(screen, station, &tagScreenNumberGroups::registers, first, count) || !m_memory) return nullptr;
  return m_memory->AddRegisterRange(static_cast<BYTE>(station), first, count);
}

CNumberGroup::tagNumberNode* CHMICommManager::AddCoilRead(const CScreenBase* screen, int station, DWORD first,
                                                          DWORD count) {
  if (!AddPlanRange(screen, station, &tagScreenNumberGroups::coils, first, count) || !m_memory) return nullptr;
  return m_memory->AddCoilRange(static_cast<BYTE>(station), first, count);
}

// Filed under station 0 in the plan, but NextReadBlock looks at `registers` and `coils` alone, so
// local ranges cause no traffic.
CNumberGroup::tagNumberNode* CHMICommManager::AddLocalRegisterRead(const CScreenBase* screen, DWORD first,
                                                                   DWORD count) {
  if (!AddPlanRange(screen, 0, &tagScreenNumberGroups::localRegisters, first, count) || !m_memory) return nullptr;
  return m_memory->AddLocalRegisterRange(first, count);
}

CNumberGroup::tagNumberNode* CHMICommManager::AddLocalCoilRead(const CScreenBase* screen, DWORD first, DWORD count) {
  if (!AddPlanRange(screen, 0, &tagScreenNumberGroups::localCoils, first, count) || !m_memory) return nullptr;
  return m_memory->AddLocalCoilRange(first, count);
}

void CHMICommManager::ClearPlan() {
  std::lock_guard<std::mutex> hold(m_planLock);
  m_plan.clear();
  // Makes NextReadBlock start over at the first entry; the old index and run position mean nothing
  // in a plan filled anew.
  m_pollStarted = false;
}

void CHMICommManager::AddControlItem(CControlBase* control, int station, int internal, DWORD first, DWORD last,
                                     const CNumberGroup::tagNumberNode* run) {
  if (!m_controls || control == nullptr) return;
  CHMIControlsCommNode* node = m_controls->FindOrAdd(control, m_memory.get());
  control->SetCommNode(node);
  CHMIControlsCommNode::tagControlsCommNode item;
  item.station = static_cast<BYTE>(station);
  item.internal = static_cast<BYTE>(internal != 0 ? 1 : 0);
  item.first = first;
  item.last = last;
  item.run = run;
  node->AddItem(item);
}

// The write and its time are pushed under one lock, so both queues keep the same order and length.
// The listener is called with that lock held and must not queue a write itself, or it would wait
// for itself.
void CHMICommManager::QueueRegisterWrite(int station, int first, int count, DWORD value) {
  std::lock_guard<std::mutex> hold(m_queueLock);
  m_writeQueue.push_back(tagCommWriteNode{1, station, first, count, value});
  m_writeQueuedAt.push_back(GetTickCount64());
  if (m_writeListener) m_writeListener(m_writeQueue.back());
  m_requests.fetch_or(kRequestWrite);
}

void CHMICommManager::QueueCoilWrite(int station, int first, int count, DWORD value) {
  std::lock_guard<std::mutex> hold(m_queueLock);
  m_writeQueue.push_back(tagCommWriteNode{0, station, first, count, value});
  m_writeQueuedAt.push_back(GetTickCount64());
  if (m_writeListener) m_writeListener(m_writeQueue.back());
  m_requests.fetch_or(kRequestWrite);
}

void CHMICommManager::WriteLocalRegister(int /*station*/, int first, int count, DWORD value) {
  // The scratch holds 512 words; a longer write would run past it.
  if (count <= 0 || count > kWordScratch || first < 0 || !m_memory) return;
  std::lock_guard<std::mutex> hold(m_localLock);
  // Low and high word alternate: 0x00012345 with a count of 2 stores 0x2345 in the first register
  // and 0x0001 in the next, and a count of 4 repeats the pair. The lock covers the store too,
  // because the scratch is shared between writers.
  for (int i = 0; i < count; ++i) m_localRegisters[i] = static_cast<WORD>(i % 2 == 0 ? value : value >> 16);
  m_memory->StoreLocal(true, static_cast<DWORD>(first), m_localRegisters, static_cast<DWORD>(count));
}

void CHMICommManager::WriteLocalCoils(int /*station*/, int first, int count, BYTE value) {
  if (count <= 0 || count > kWordScratch || first < 0 || !m_memory) return;
  std::lock_guard<std::mutex> hold(m_localLock);
  // Widened with its sign: 0x01 stays 1, while 0xFF becomes 0xFFFF.
  const WORD widened = static_cast<WORD>(static_cast<SHORT>(static_cast<signed char>(value)));
  for (int i = 0; i < count; ++i) m_localCoils[i] = widened;
  m_memory->StoreLocal(false, static_cast<DWORD>(first), m_localCoils, static_cast<DWORD>(count));
}

// Handles the requests in a fixed order: connect, disconnect, one write, one poll. The connect and
// disconnect bits are cleared before the work, so a request raised meanwhile is served on the next
// pass. The write bit stays until the queue is empty, which lets a long queue alternate with
// polling.
void CHMICommManager::ThreadProc() {
  while (m_stopFlag.load() == 0) {
    if (m_requests.load() & kRequestConnect) {
      m_requests.fetch_and(~kRequestConnect);
      const int result = Connect();
      Post(kCommStatusConnect, m_connected.load() != 0 ? 0 : result);
    }
    if (m_requests.load() & kRequestDisconnect) {
      // The poll bit goes too; otherwise Poll, further down, would find no connection and open one
      // again.
      m_requests.fetch_and(~(kRequestDisconnect | kRequestPoll));
      Disconnect();
      Post(kCommStatusDisconnect, 0);
      // Counted after the driver is closed, so Stop returns true no earlier than that.
      std::lock_guard<std::mutex> done(m_disconnectLock);
      ++m_disconnections;
      m_disconnected.notify_all();
    }
    if (m_requests.load() & kRequestWrite) {
      if (ProcessWriteQueue()) m_requests.fetch_and(~kRequestWrite);
    }
    if (m_requests.load() & kRequestPoll) Poll();
    Sleep(kCycleSleepMs);
  }
  CloseAll();
}

// Closes the current driver but keeps the object for the next Connect; CloseAll also destroys it.
// m_current merely borrows from the four owners, so it is nulled before they are reset.
void CHMICommManager::Disconnect() {
  if (m_current != nullptr) m_current->Close();
  m_current = nullptr;
  m_connected.store(0);
}

void CHMICommManager::CloseAll() {
  Disconnect();
  m_hid.reset();
  m_serialDriver.reset();
  m_relay.reset();
  m_tcp.reset();
}

// Returns 0 on success and the driver's error on failure. It also returns 0 when it opened
// nothing, while closing or without serial settings, which is why callers test m_current as well.
int CHMICommManager::Connect() {
  if (m_closing.load() != 0) return 0;
  m_current = nullptr;
  std::unique_ptr<DriveInterface>* slot = nullptr;
  switch (m_connectionType.load()) {
    case kConnectUsbHid:
      if (!m_hid) m_hid = std::make_unique<CKl_Hid_Drive>();
      slot = &m_hid;
      break;
    case kConnectKLNet:
      if (!m_relay) m_relay = std::make_unique<KLNETDriver>();
      slot = &m_relay;
      break;
    case kConnectModbusTcp:
      if (!m_tcp) {
        auto tcp = std::make_unique<NetTCPDrive>();
        // Each exchange is bounded by the read loop here, not by the driver's long wait.
        tcp->SetShortestReadWait(static_cast<int>(ReadWindowMs()));
        tcp->SetAddress(m_address.load(), m_port.load());
        m_tcp = std::move(tcp);
      }
      slot = &m_tcp;
      break;
    default: {
      COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri* serial = m_serial.load();
      if (serial == nullptr) return 0;
      if (!m_serialDriver) m_serialDriver = std::make_unique<CSerialComm>();
      auto* port = static_cast<CSerialComm*>(m_serialDriver.get());
      m_connected.store(0);
      // The port is closed before it gets its new name and parameters, so the common close below
      // leaves the serial driver out.
      port->Close();
      port->SetPortName(serial->GetPortName());
      port->SetParams(serial->GetBaudRate(), serial->GetDataBits(), serial->GetParity(), serial->GetStopBits(), 0);
      slot = &m_serialDriver;
      break;
    }
  }
  DriveInterface* driver = slot->get();
  m_connected.store(0);
  if (slot != &m_serialDriver) driver->Close();
  // Open answers nonzero for success, the opposite of this method's own result.
  if (driver->Open() != 0) {
    m_current = driver;
    m_connected.store(1);
    m_connectionDown.store(false);
    return 0;
  }
  // Fetched before the driver is destroyed below. m_current was nulled at the start, so nothing
  // here still points to that driver.
  const int error = driver->GetLastError();
  m_connectionDown.store(true);
  // Made again on the next attempt, so a changed address takes effect then.
  slot->reset();
  return error;
}

// Unless several stations are in use, every request goes to the configured station, whatever the
// plan says. Failure counts follow the number returned here, while values are stored under the
// plan's own station.
BYTE CHMICommManager::RequestStation(int ownStation) const {
  const int station = CHMIExecuteMG::GetInstance().UsesSeveralStations() != 0 ? ownStation : m_station.load();
  return static_cast<BYTE>(station);
}

// Address and count go out high byte first: address 300 is sent as 0x01, 0x2C. The length given to
// the CRC helper includes the two CRC bytes.
int CHMICommManager::BuildReadRequest(const tagReadBlock& block, BYTE station, BYTE* frame) {
  frame[0] = station;
  frame[1] = block.function;
  frame[2] = static_cast<BYTE>(block.first >> 8);
  frame[3] = static_cast<BYTE>(block.first);
  frame[4] = static_cast<BYTE>(block.count >> 8);
  frame[5] = static_cast<BYTE>(block.count);
  ModbusAppendCrc(frame, 8);
  return 8;
}

// Returns the frame's length, or 0 for a write that cannot be framed: no coils, more coils than
// the buffer holds, or a register count other than 1 or 2.
int CHMICommManager::BuildWriteFrame(const tagCommWriteNode& node, BYTE station, BYTE* frame) {
  const WORD first = static_cast<WORD>(node.first);
  frame[0] = station;
  frame[2] = static_cast<BYTE>(first >> 8);
  frame[3] = static_cast<BYTE>(first);
  if (node.kind == 0) {
    const WORD count = static_cast<WORD>(node.count);
    if (count == 0) return 0;
    // Eight coils to a byte, rounded up: 10 coils take 2 data bytes and make a frame of 11.
    const int bytes = (count + 7) / 8;
    if (bytes + 9 > kBufferSize) return 0;
    frame[1] = 15;
    frame[4] = static_cast<BYTE>(count >> 8);
    frame[5] = static_cast<BYTE>(count);
    frame[6] = static_cast<BYTE>(bytes);
    // One state for the whole range, judged by the low byte alone: a value of 0x100 switches the
    // coils off.
    for (int i = 0; i < bytes; ++i) frame[7 + i] = (node.value & 0xFF) != 0 ? 0xFF : 0x00;
    ModbusAppendCrc(frame, bytes + 9);
    return bytes + 9;
  }
  if (node.count == 1) {
    frame[1] = 6;
    frame[4] = static_cast<BYTE>(node.value >> 8);
    frame[5] = static_cast<BYTE>(node.value);
    ModbusAppendCrc(frame, 8);
    return 8;
  }
  if (node.count != 2) return 0;
  frame[1] = 16;
  frame[4] = 0;
  frame[5] = 2;
  frame[6] = 4;
  // Low word first, and within each word the high byte first: 0x12345678 goes out as 56 78 12 34.
  // The first register thus holds the low word, as in WriteLocalRegister.
  frame[7] = static_cast<BYTE>(node.value >> 8);
  frame[8] = static_cast<BYTE>(node.value);
  frame[9] = static_cast<BYTE>(node.value >> 24);
  frame[10] = static_cast<BYTE>(node.value >> 16);
  ModbusAppendCrc(frame, 13);
  return 13;
}

// Cuts the next request from the run at m_runPosition, starting m_runOffset addresses into it, and
// moves both on. False means the group has no run left, and the caller goes on to the next stage.
bool CHMICommManager::NextPiece(const CNumberGroup* group, BYTE function, tagReadBlock& block) {
  if (group == nullptr) return false;
  std::size_t position = m_runPosition;
  const CNumberGroup::tagNumberNode* run = group->GetNext(position);
  if (run == nullptr) return false;
  // Runs joined by overlap can outgrow one request: such a run goes out in pieces.
  const DWORD limit = function == 3 ? kMaxRegistersPerRequest : kMaxCoilsPerRequest;
  const DWORD first = run->first + m_runOffset;
  const DWORD left = run->last - first + 1;
  // With a limit of 100, a run from 0 to 249 would go out as 0 to 99, 100 to 199 and 200 to 249;
  // the last piece moves the position to the next run.
  const DWORD count = std::min(left, limit);
  block.function = function;
  block.first = static_cast<WORD>(first);
  block.count = static_cast<WORD>(count);
  if (count < left) {
    m_runOffset += count;
  } else {
    m_runOffset = 0;
    ++m_runPosition;
  }
  return true;
}

// Walks the plan one request per call. Stage 0 picks the shown page's next entry, stage 1 goes
// through its registers and stage 2 through its coils. An entry with two short register runs and
// one coil run gives register, register, coil and then a block with function 0, which Poll takes
// as nothing to ask. The next call moves to the following entry.
CHMICommManager::tagReadBlock CHMICommManager::NextReadBlock() {
  tagReadBlock block;
  std::lock_guard<std::mutex> hold(m_planLock);
  const CScreenBase* screen = m_currentScreen.load();
  // A change of page drops the walk halfway, so the new page's first entry is asked next.
  if (!m_pollStarted || m_pollScreen != screen) {
    m_pollStarted = true;
    m_pollScreen = screen;
    m_entryIndex = -1;
    m_stage = 0;
  }
  if (screen == nullptr) return block;
  const int entries = static_cast<int>(m_plan.size());
  if (m_stage == 0) {
    if (entries == 0) return block;
    if (++m_entryIndex >= entries) m_entryIndex = 0;
  }
  while (m_entryIndex < entries && m_plan[static_cast<std::size_t>(m_entryIndex)]->screen != screen) ++m_entryIndex;
  // No further entry belongs to this page: one call passes without a request, and the next starts
  // again at the front.
  if (m_entryIndex >= entries) {
    m_entryIndex = -1;
    m_stage = 0;
    return block;
  }
  const tagScreenNumberGroups& entry = *m_plan[static_cast<std::size_t>(m_entryIndex)];
  block.station = static_cast<BYTE>(entry.station);
  if (m_stage == 0) {
    m_runPosition = 0;
    m_runOffset = 0;
    if (entry.registers && entry.registers->GetCount() > 0) {
      m_stage = 1;
    } else if (entry.coils && entry.coils->GetCount() > 0) {
      m_stage = 2;
    } else {
      return block;
    }
  }
  if (m_stage == 1) {
    if (NextPiece(entry.registers.get(), 3, block)) return block;
    m_runPosition = 0;
    m_runOffset = 0;
    m_stage = entry.coils && entry.coils->GetCount() > 0 ? 2 : 0;
    if (m_stage == 0) return block;
  }
  if (NextPiece(entry.coils.get(), 1, block)) return block;
  m_stage = 0;
  return block;
}

// One good reply proves the line, so the line count and the record of failed stations are cleared
// for all. The failure count and silent mark are cleared for this station alone; another silent
// station on the page keeps the posted status at error.
void CHMICommManager::CountGood(BYTE station) {
  m_failures[station] = 0;
  m_lineFailures = 0;
  m_failedSinceGood.fill(false);
  m_wholeLineDown = false;
  m_silent[station].store(false);
  m_goodExchanges.fetch_add(1);
  Post(ShownPageHasSilentStation() ? kCommStatusError : kCommStatusGood, 0);
}

bool CHMICommManager::ShownPageHasSilentStation() { return !GetSilentStations().empty(); }

// The caller holds m_planLock. Entries with nothing but local ranges are left out. The numbers are
// those really asked, so plan stations 1 and 2 that both go out as 5 give a single 5; sorting
// first is what lets unique drop such repeats.
std::vector<int> CHMICommManager::ShownStationsLocked() const {
  std::vector<int> stations;
  const CScreenBase* screen = m_currentScreen.load();
  if (screen == nullptr) return stations;
  for (const auto& entry : m_plan) {
    if (entry->screen != screen) continue;
    const bool read =
        (entry->registers && entry->registers->GetCount() > 0) || (entry->coils && entry->coils->GetCount() > 0);
    if (read) stations.push_back(RequestStation(entry->station));
  }
  std::sort(stations.begin(), stations.end());
  stations.erase(std::unique(stations.begin(), stations.end()), stations.end());
  return stations;
}

std::vector<int> CHMICommManager::GetSilentStations() {
  std::vector<int> shown;
  {
    std::lock_guard<std::mutex> hold(m_planLock);
    shown = ShownStationsLocked();
  }
  std::vector<int> silent;
  for (int station : shown)
    if (m_silent[static_cast<std::size_t>(station)].load()) silent.push_back(station);
  return silent;
}

CHMICommManager::tagLinkState CHMICommManager::GetLinkState() {
  tagLinkState state;
  state.noConnection = m_connectionDown.load();
  std::vector<int> shown;
  {
    std::lock_guard<std::mutex> hold(m_planLock);
    shown = ShownStationsLocked();
  }
  for (int station : shown)
    if (m_silent[static_cast<std::size_t>(station)].load()) state.silentStations.push_back(station);
  // A page that reads no station has none that could fail to answer, so an empty list does not
  // count as a dead line.
  state.noStationAnswers = !shown.empty() && state.silentStations.size() == shown.size();
  return state;
}

// Keeps two counts: failures in a row of this station, and failures on the line since any good
// reply. With a limit of four, stations 1 and 2 failing in turn bring the line to its limit at two
// failures each, and both become silent together.
void CHMICommManager::CountFailure(BYTE station) {
  m_failedExchanges.fetch_add(1);
  m_failedSinceGood[station] = true;
  // A new connection helps only a line on which nothing answers any more.
  const bool lineDown = ++m_lineFailures >= kFailuresBeforeReconnect;
  const bool stationDown = ++m_failures[station] >= kFailuresBeforeReconnect;
  if (stationDown) {
    // Starts a new series, so a station that stays silent is reported again only after as many
    // further failures.
    m_failures[station] = 0;
    m_silent[station].store(true);
  }
  if (lineDown) {
    // Nothing answered between these failures: every station asked meanwhile is silent.
    for (std::size_t each = 0; each < m_failedSinceGood.size(); ++each)
      if (m_failedSinceGood[each]) m_silent[each].store(true);
    m_lineFailures = 0;
    m_requests.fetch_or(kRequestConnect);
  }
  // Called at each failure and not inside the condition below, because it also marks stations
  // silent.
  const bool wholeLineDown = NoteWholeLineDown(lineDown);
  if (stationDown || lineDown || wholeLineDown) Post(kCommStatusError, 0);
}

// True once per outage: m_wholeLineDown holds it back until CountGood clears it. It takes
// m_planLock itself, so the caller must not hold it.
bool CHMICommManager::NoteWholeLineDown(bool lineDown) {
  if (m_wholeLineDown) return false;
  std::vector<int> shown;
  {
    std::lock_guard<std::mutex> hold(m_planLock);
    shown = ShownStationsLocked();
  }
  if (shown.empty()) return false;
  // A page of one station has it named at its own fourth failure, as ever.
  const bool everyShownFailed = shown.size() > 1 && std::all_of(shown.begin(), shown.end(), [this](int station) {
    return m_failedSinceGood[static_cast<std::size_t>(station)];
  });
  // One station failing four times in a row says nothing of the others.
  const bool severalFailed = std::count(m_failedSinceGood.begin(), m_failedSinceGood.end(), true) > 1;
  // With stations 1, 2 and 3 on the page, one failure each is enough at the third failure, before
  // a limit of four is reached. Otherwise the line must be at its limit with more than one station
  // failing.
  if (!everyShownFailed && !(lineDown && severalFailed)) return false;
  // A person looking at a list of stations looks for a faulty one, while the cable is out.
  m_wholeLineDown = true;
  for (int station : shown) m_silent[static_cast<std::size_t>(station)].store(true);
  return true;
}

bool CHMICommManager::SendRequest() {
  for (int attempt = 0; attempt < kSendAttempts; ++attempt) {
    if (m_closing.load() != 0) return false;
    // Leftover bytes are dropped before each attempt, or they would be read as the start of this
    // reply. A partly written frame counts as failed and is sent again whole.
    m_current->Purge();
    if (m_current->Write(m_request, m_requestLength, 6) == m_requestLength) return true;
  }
  return false;
}

int CHMICommManager::ReadAttemptsFor(int expected) const {
  const int loops = m_readLoops.load();
  // One set of loops for each ten bytes begun: a 25-byte reply at 60 loops gets 180 tries, before
  // the cap.
  const int tries = loops * ((expected + 9) / 10);
  return std::min(std::max(tries, loops), kMaximumReadAttempts);
}

DWORD CHMICommManager::AttemptWaitMs() const {
  // A serial line delivers a reply a few characters at a time: each attempt waits until
  // bytes are ready, at most as long as ten characters take on the line.
  const COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri* settings = m_serial.load();
  const int baud = settings != nullptr && settings->GetBaudRate() > 0 ? settings->GetBaudRate() : 9600;
  // Ten characters are 110 bits: at 9600 baud this gives 12 ms, and at 115200 the floor of 2 ms
  // applies.
  return std::max<DWORD>(2, static_cast<DWORD>(10 * kCharacterBits * 1000 / baud + 1));
}

// The longest the read loop can wait, as a single time for the TCP driver, whose read is called
// once per reply.
DWORD CHMICommManager::ReadWindowMs() const {
  const DWORD attempt = m_connectionType.load() == kConnectModbusTcp ? kTcpAttemptWaitMs : AttemptWaitMs();
  return static_cast<DWORD>(kMaximumReadAttempts) * attempt;
}

// Collects bytes into m_reply until the expected length or a whole exception is there, or the
// attempts run out. It does not judge the content; the callers check station, function and CRC.
void CHMICommManager::ReadReply(int expected, int attempts, bool waitForRelay, BYTE function) {
  m_received = 0;
  std::fill(std::begin(m_reply), std::end(m_reply), BYTE{0});
  const int type = m_connectionType.load();
  if (type == kConnectUsbHid) attempts = kHidReadAttempts;
  if (type == kConnectKLNet && waitForRelay) {
    m_current->WaitForData(kRelayWaitMs);
    attempts = 1;
  }
  // The TCP driver's read itself waits for one whole reply, as long as the read loop lasts.
  const bool tcp = type == kConnectModbusTcp;
  if (tcp) attempts = 1;
  const bool serial = IsSerialLine();
  const DWORD attemptWaitMs = AttemptWaitMs();
  for (int attempt = 0; attempt < attempts; ++attempt) {
    if (m_closing.load() != 0) return;
    // The first attempt reads straight away. A wait without data still uses up an attempt, so a
    // silent line ends the loop.
    if (serial && attempt > 0 && m_current->WaitForData(attemptWaitMs) == 0) continue;
    // Pieces are appended: 8 bytes followed by 5 make a reply of 13.
    const int got = m_current->Read(m_reply + m_received, kBufferSize - m_received,
                                    tcp ? static_cast<int>(ReadWindowMs()) : 6);
    if (got > 0) m_received = std::min(kBufferSize, m_received + got);
    if (m_received >= expected || IsWholeException(m_reply, m_received, function)) return;
    if (!serial) Sleep(1);
  }
}

// Returns the number of values, or -1 for a reply that does not fit the request. `values` is
// touched only after the checks have passed, so a bad reply leaves no half-filled result.
int CHMICommManager::UnpackReadReply(const tagReadBlock& block, BYTE requestStation, const BYTE* reply, int received,
                                     WORD* values, int capacity) {
  const bool registers = block.function == 3;
  if (!registers && block.function != 1) return -1;
  if (block.count == 0 || block.count > capacity) return -1;
  const int dataBytes = registers ? 2 * block.count : (block.count + 7) / 8;
  const int expected = dataBytes + kReplyOverhead;
  if (received < expected || reply[0] != requestStation || reply[1] != block.function) return -1;
  // The byte count must describe exactly what was asked: a slave's word is not trusted.
  if (reply[2] != dataBytes || !ModbusCheckCrc(reply, expected)) return -1;
  for (int i = 0; i < block.count; ++i) {
    // Coils are packed lowest bit first from the fourth byte on: coil 10 of the block is bit 2 of
    // the second data byte.
    values[i] = registers ? HighLow(reply + 3 + 2 * i) : static_cast<WORD>((reply[3 + i / 8] >> (i % 8)) & 1);
  }
  return block.count;
}

// The reply must carry the station that was asked, but the values are filed under the block's own
// station, where the page looks for them.
bool CHMICommManager::TakeReadReply(const tagReadBlock& block, BYTE requestStation) {
  const bool registers = block.function == 3;
  WORD* values = registers ? m_registers : m_coils;
  const int unpacked = UnpackReadReply(block, requestStation, m_reply, m_received, values, kWordScratch);
  if (unpacked < 0) return false;
  if (unpacked > 0 && m_memory) {
    m_memory->Store(block.station, registers, block.first, values, static_cast<DWORD>(unpacked));
  }
  return true;
}

// One read exchange: choose a block, clear the line if needed, send, read, store and count. The
// expected length is worked out after AvoidLateReplies, which may replace the block; the one
// displaced has been passed in the plan and waits for a later round.
void CHMICommManager::Poll() {
  if (m_connected.load() == 0) {
    const int result = Connect();
    if (result != 0) {
      Post(kCommStatusError, 0);
      return;
    }
  }
  if (m_current == nullptr) return;
  m_requestLength = 0;
  m_block = NextReadBlock();
  if (m_block.function == 0) return;
  const BYTE station = RequestStation(m_block.station);
  ForgetPassedLateRequests();
  m_block = AvoidLateReplies(m_block, station);
  m_requestLength = BuildReadRequest(m_block, station, m_request);
  const int expected = (m_block.function == 3 ? 2 * m_block.count : (m_block.count + 7) / 8) + kReplyOverhead;
  if (m_lineUnsettled || !m_lateRequests.empty()) {
    // What still comes from a station whose late reply may come shows that its replies lag
    // its requests: its window starts again.
    const int strayFrom = SettleLine();
    for (tagLateRequest& late : m_lateRequests)
      if (late.station == strayFrom) late.sentAt = GetTickCount64();
  }
  const ULONGLONG sentAt = GetTickCount64();
  const bool sent = SendRequest();
  if (sent) ReadReply(expected, ReadAttemptsFor(expected), true, m_block.function);
  const bool taken = sent && TakeReadReply(m_block, station);
  NoteReadExchange(station, sent, taken, expected, sentAt);
  if (taken) {
    CountGood(station);
    return;
  }
  // An exchange cut short by Stop says nothing about the station and is not counted.
  if (m_closing.load() != 0) return;
  CountFailure(station);
  NoteClosedConnection();
}

// For TCP, the socket errors of a lost connection ask for a new one at once, without waiting for
// the failure limit.
void CHMICommManager::NoteClosedConnection() {
  if (m_connectionType.load() != kConnectModbusTcp || m_current == nullptr) return;
  const int error = m_current->GetLastError();
  const bool closed = error == WSAECONNRESET || error == WSAECONNABORTED || error == WSAENOTCONN ||
                      error == WSAESHUTDOWN || error == WSAENOTSOCK;
  if (!closed) return;
  // The peer has gone: no station behind it can answer, whatever the counts say.
  m_connectionDown.store(true);
  m_requests.fetch_or(kRequestConnect);
  Post(kCommStatusError, 0);
}

// Whatever is not HID, relay or TCP is serial, matching the default case in Connect.
bool CHMICommManager::IsSerialLine() const {
  const int type = m_connectionType.load();
  return type != kConnectUsbHid && type != kConnectKLNet && type != kConnectModbusTcp;
}

DWORD CHMICommManager::FrameGapMs() const {
  // Three and a half characters of silence end a frame.
  const COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri* settings = m_serial.load();
  const int baud = settings != nullptr && settings->GetBaudRate() > 0 ? settings->GetBaudRate() : 9600;
  // Rounded up: at 9600 baud 3.5 characters take 4.01 ms and give 5; from 19200 on, the result
  // stays at 3 ms or less, with 2 as the floor.
  return std::max<DWORD>(2, static_cast<DWORD>((7 * kCharacterBits * 1000 / 2 + baud - 1) / baud));
}

namespace {

int ReplyLength(const CHMICommManager::tagReadBlock& block) {
  return (block.function == 3 ? 2 * block.count : (block.count + 7) / 8) + kReplyOverhead;
}

}  // namespace

// A read reply names station, function and byte count but no address, so a late one of equal
// length would pass for the new block's. If registers 0 to 9 went unanswered and 100 to 109 are
// due, both replies have 25 bytes; 0 to 9 are asked again, and whichever reply arrives, its values
// belong there.
CHMICommManager::tagReadBlock CHMICommManager::AvoidLateReplies(const tagReadBlock& block, BYTE station) {
  for (const tagLateRequest& late : m_lateRequests) {
    if (late.station != station || late.block.function != block.function) continue;
    if (ReplyLength(late.block) == ReplyLength(block)) return late.block;
  }
  return block;
}

// Entries leave by age and not when a repeated request is answered: asked twice, a station may
// still send a second reply.
void CHMICommManager::ForgetPassedLateRequests() {
  const ULONGLONG now = GetTickCount64();
  std::erase_if(m_lateRequests, [now](const tagLateRequest& late) { return now - late.sentAt >= kLateReplyWindowMs; });
}

// Reads and discards until the line is quiet for one frame gap. Returns the first byte discarded,
// which is the station number if a frame began there, or -1 if nothing came.
int CHMICommManager::SettleLine() {
  constexpr ULONGLONG kLongestSettleMs = 1000;  // a line that never falls silent must not stall the worker
  const DWORD gap = FrameGapMs();
  const ULONGLONG start = GetTickCount64();
  int first = -1;
  while (m_closing.load() == 0 && GetTickCount64() - start < kLongestSettleMs && m_current->WaitForData(gap) != 0) {
    BYTE discard[kBufferSize];
    const int got = m_current->Read(discard, kBufferSize, 6);
    // Data was announced but none could be read; going on would only spin until the time limit.
    if (got <= 0) break;
    if (first < 0) first = discard[0];
  }
  m_current->Purge();
  m_lineUnsettled = false;
  return first;
}

// Remembers a serial request whose reply may still arrive. A station has one entry per function
// and reply length; a newer request replaces it and starts its window again.
void CHMICommManager::NoteReadExchange(BYTE station, bool sent, bool taken, int expected, ULONGLONG sentAt) {
  if (!IsSerialLine()) return;
  m_lineUnsettled = !taken;
  if (!sent || taken) return;
  // A whole frame came, even a wrong one: this request will not be answered again.
  const bool whole = m_received >= expected || IsWholeException(m_reply, m_received, m_request[1]);
  if (whole) return;
  const tagLateRequest late{std::max<ULONGLONG>(sentAt, 1), station, m_block};
  for (tagLateRequest& open : m_lateRequests) {
    if (open.station != station || open.block.function != m_block.function) continue;
    if (ReplyLength(open.block) != ReplyLength(m_block)) continue;
    open = late;
    return;
  }
  m_lateRequests.push_back(late);
}

// True when the write waited too long and must not be sent; it has then been counted already.
bool CHMICommManager::DropLateWrite(const tagCommWriteNode& node, ULONGLONG queuedAt) {
  if (GetTickCount64() - queuedAt < kWriteLifetimeMs) return false;
  // Never sent late: the touch it came from is long past. Counted, and shown, as a failure.
  CountLostWrite(node);
  return true;
}

void CHMICommManager::CountLostWrite(const tagCommWriteNode& node) {
  if (m_closing.load() != 0) return;
  m_droppedWrites.fetch_add(1);
  // Without a connection the poll already reports it and asks for a new one.
  if (m_connected.load() != 0) CountFailure(RequestStation(node.station));
  Post(kCommStatusError, 0);
}

// Handles the write at the front and returns true when the queue is empty. The lock is released
// during the exchange, so others can go on queuing; the write stays at the front until it is done.
bool CHMICommManager::ProcessWriteQueue() {
  ULONGLONG queuedAt = 0;
  {
    std::lock_guard<std::mutex> hold(m_queueLock);
    if (m_writeQueue.empty()) return true;
    m_currentWrite = m_writeQueue.front();
    queuedAt = m_writeQueuedAt.empty() ? GetTickCount64() : m_writeQueuedAt.front();
  }
  const tagCommWriteNode& node = m_currentWrite;
  if (!DropLateWrite(node, queuedAt)) {
    // Only one or two values are shown ahead of the reply, as many as `before` and `words` hold. A
    // longer coil write is sent without this.
    const bool shown = node.count > 0 && node.count <= 2 && m_memory;
    const BYTE station = static_cast<BYTE>(node.station);
    const bool registers = node.kind != 0;
    // Cut to 16 bits as in the frame, so memory and station agree on the address: 65537 becomes 1
    // in both.
    const DWORD first = static_cast<DWORD>(static_cast<WORD>(node.first));
    // An address never read yet holds 0, as its neighbours do once the write fills the run.
    WORD before[2] = {};
    if (shown) {
      for (int i = 0; i < node.count; ++i)
        if (!m_memory->ReadValue(station, false, registers, first + static_cast<DWORD>(i), before[i])) before[i] = 0;
      // Shown at once, while the write is on its way.
      const WORD words[2] = {static_cast<WORD>(node.value), static_cast<WORD>(node.value >> 16)};
      m_memory->Store(station, registers, first, words, static_cast<DWORD>(node.count));
    }
    // A write the PLC did not confirm leaves what the PLC last reported: a silent station's
    // control must not show, for the whole silence, a value its PLC never took.
    if (!SendWrite(node) && shown) m_memory->Store(station, registers, first, before, static_cast<DWORD>(node.count));
  }
  std::lock_guard<std::mutex> hold(m_queueLock);
  if (!m_writeQueue.empty()) m_writeQueue.erase(m_writeQueue.begin());
  if (!m_writeQueuedAt.empty()) m_writeQueuedAt.erase(m_writeQueuedAt.begin());
  return m_writeQueue.empty();
}

// True only for a write the station confirmed; anything else makes ProcessWriteQueue put the old
// values back.
bool CHMICommManager::SendWrite(const tagCommWriteNode& node) {
  if ((m_connected.load() == 0 && Connect() != 0) || m_current == nullptr) {
    CountLostWrite(node);
    return false;
  }
  const BYTE station = RequestStation(node.station);
  m_requestLength = BuildWriteFrame(node, station, m_request);
  // A write that cannot be framed never reaches the line, so no station is charged with a failure.
  if (m_requestLength == 0) return false;
  if (m_lineUnsettled) SettleLine();
  const bool sent = SendRequest();
  // Bounded as a read is: a write acts within its cycle or not at all.
  if (sent) ReadReply(kWriteReplyLength, std::min(m_readLoops.load(), kMaximumReadAttempts), false, m_request[1]);
  const bool framed = sent && m_received >= kWriteReplyLength && m_reply[0] == m_request[0] &&
                      m_reply[1] == m_request[1] && ModbusCheckCrc(m_reply, kWriteReplyLength);
  // A late echo has a write's function: no read takes it, and a write takes only its own.
  if (IsSerialLine()) m_lineUnsettled = !framed;
  if (framed) {
    // A valid reply that does not echo the request is dropped without counting.
    const bool echoed = std::equal(m_reply, m_reply + 6, m_request);
    // The six bytes compared are station, function and address, then the value for function 6 or
    // the count for 15 and 16. A late echo for another address therefore confirms nothing.
    if (echoed) CountGood(station);
    return echoed;
  }
  if (m_closing.load() != 0) return false;
  if (!sent) {
    CountLostWrite(node);
    NoteClosedConnection();
    return false;
  }
  m_failedWrites.fetch_add(1);
  CountFailure(station);
  NoteClosedConnection();
  // The touch did not take: shown at once, not only at the fourth failure.
  Post(kCommStatusError, 0);
  return false;
}

namespace {

constexpr UINT kCommErrorText = 711;
constexpr UINT kSuccessText = 712;
constexpr UINT kOneStationText = 715;
constexpr UINT kStationsText = 716;
constexpr UINT kNoStationText = 717;
constexpr UINT kNoConnectionText = 718;

// Relies on the pattern having a single %s: the buffer holds the whole pattern plus the list and
// the end mark, and the placeholder's own two characters are spare.
std::string FormatStations(UINT id, const std::string& stations) {
  const char* pattern = CLanguage::GetInstance().LoadText(id);
  std::vector<char> text(std::char_traits<char>::length(pattern) + stations.size() + 1);
  std::snprintf(text.data(), text.size(), pattern, stations.c_str());
  return text.data();
}

}  // namespace

// Describes the link as it is now, not as it was when the status was posted. The widest trouble is
// named first: no connection, then no station answering, then the silent ones.
std::string CommStatusText(WPARAM status, CHMICommManager& master) {
  if (status == CHMICommManager::kCommStatusGood) return CLanguage::GetInstance().LoadText(kSuccessText);
  if (status != CHMICommManager::kCommStatusError) return std::string();
  const CHMICommManager::tagLinkState state = master.GetLinkState();
  if (state.noConnection) return CLanguage::GetInstance().LoadText(kNoConnectionText);
  if (state.noStationAnswers) return CLanguage::GetInstance().LoadText(kNoStationText);
  // An error with no silent station, such as a write dropped for its age, gets the general text.
  if (state.silentStations.empty()) return CLanguage::GetInstance().LoadText(kCommErrorText);
  std::string stations;
  for (int station : state.silentStations) stations += (stations.empty() ? "" : ", ") + std::to_string(station);
  // The one-station text appears when others on the page still answer: with 1 and 2 shown and 2
  // silent it names 2. If 2 were the only one shown, the text for no station answering would have
  // been returned above.
  return FormatStations(state.silentStations.size() == 1 ? kOneStationText : kStationsText, stations);
}

/*
 * Keeps one shared driver per transport, made when first needed, and the current type that says
 * which of them a transfer uses. LoadSettings restores drivers, type and KL Net history from the
 * profile; SetType changes the channel and saves it at once. A transfer brackets its work with
 * AcquireDriver and ReleaseCurrent, and the busy flag between them makes SetType, UseType and
 * GetParams refuse. CreateDriver and ReleaseDriver handle separate drivers that never enter the
 * shared table.
 */
#include "comm/SystemCommDevMG.h"

#include <arpa/inet.h>

#include <cstdio>
#include <cstring>

#include "comm/drivers/KLNETDriver.h"
#include "comm/drivers/KlHidDrive.h"
#include "comm/drivers/NetTCPDrive.h"
#include "comm/drivers/SerialComm.h"
#include "platform/framework/WinApp.h"

namespace {

constexpr char kSection[] = "DownloadSettings";
constexpr WORD kDefaultTcpPort = 502;

// In network byte order, so its bytes in memory are 7F 00 00 01, the same layout the four-byte net
// record is copied from and to.
DWORD LoopbackAddress() { return htonl(INADDR_LOOPBACK); }

// Assembled byte by byte, so the record reads the same on any host: 80 25 00 00 gives 0x2580,
// which is 9600.
DWORD ReadLittleEndian(const BYTE* bytes) {
  return static_cast<DWORD>(bytes[0]) | (static_cast<DWORD>(bytes[1]) << 8) | (static_cast<DWORD>(bytes[2]) << 16) |
         (static_cast<DWORD>(bytes[3]) << 24);
}

void WriteLittleEndian(BYTE* bytes, DWORD value) {
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<BYTE>(value >> (8 * i));
}

// A binary profile value of exactly `size` bytes.
bool ReadBinary(CWinApp& app, const char* key, BYTE* out, UINT size) {
  // GetProfileBinary allocates the buffer with new[] and leaves it to the caller. It is therefore
  // deleted even when the size does not match, and `out` is written only on success.
  BYTE* data = nullptr;
  UINT bytes = 0;
  const bool found = app.GetProfileBinary(kSection, key, &data, &bytes) && bytes == size;
  if (found) std::memcpy(out, data, size);
  delete[] data;
  return found;
}

// An unchecked downcast: it holds only for the driver in the serial slot, so whatever
// InstallDriver puts there must be a CSerialComm.
CSerialComm& Serial(DriveInterface& driver) { return static_cast<CSerialComm&>(driver); }

}  // namespace

CSystemCommDevMG& CSystemCommDevMG::GetInstance() {
  static CSystemCommDevMG instance;
  return instance;
}

// The current type starts as USB HID, so AcquireDriver finds a driver even before LoadSettings has
// run.
CSystemCommDevMG::CSystemCommDevMG() { m_drivers[kDriveUsbHid] = std::make_unique<CKl_Hid_Drive>(); }

CSystemCommDevMG::~CSystemCommDevMG() = default;

DriveInterface* CSystemCommDevMG::GetDriver(int type) const {
  if (type < 0 || type >= kDriveTypes) return nullptr;
  return m_drivers[type].get();
}

// The type must already be checked to lie in 0..3, because it indexes the table before the switch
// sees it. An existing driver is returned with its settings untouched; the default case stands for
// Modbus/TCP.
DriveInterface& CSystemCommDevMG::EnsureDriver(int type) {
  std::unique_ptr<DriveInterface>& driver = m_drivers[type];
  if (driver) return *driver;
  switch (type) {
    case kDriveUsbHid: driver = std::make_unique<CKl_Hid_Drive>(); break;
    case kDriveSerial: driver = std::make_unique<CSerialComm>(); break;
    case kDriveKLNet: driver = std::make_unique<KLNETDriver>(); break;
    default: driver = std::make_unique<NetTCPDrive>(); break;
  }
  return *driver;
}

void CSystemCommDevMG::LoadSettings() {
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return;
  BYTE serial[kSerialRecordSize];
  if (ReadBinary(*app, "Serial", serial, sizeof serial)) {
    DWORD port = ReadLittleEndian(serial);
    DWORD baud = ReadLittleEndian(serial + 4);
    DWORD dataBits = ReadLittleEndian(serial + 8);
    DWORD parity = ReadLittleEndian(serial + 12);
    DWORD stopBits = ReadLittleEndian(serial + 16);
    // The values are unsigned here, so one upper bound also catches negative numbers: a stored -1
    // reads as 0xFFFFFFFF and the port becomes 0.
    if (port > 255) port = 0;
    if (baud > 256000) baud = 9600;
    if (dataBits < 5 || dataBits > 8) dataBits = 8;
    if (parity > 4) parity = 2;
    if (stopBits > 2) stopBits = 0;
    Serial(EnsureDriver(kDriveSerial))
        .Configure(static_cast<int>(port), static_cast<int>(baud), static_cast<int>(dataBits), static_cast<int>(parity),
                   static_cast<int>(stopBits), 0);
  }
  BYTE net[kNetRecordSize];
  if (ReadBinary(*app, "Net", net, sizeof net)) {
    DWORD address = 0;
    std::memcpy(&address, net, sizeof address);  // stored first octet first, as in memory
    EnsureDriver(kDriveModbusTcp).SetAddress(address, kDefaultTcpPort);
  }
  m_klNetType = static_cast<int>(app->GetProfileInt(kSection, "KLNetType", 1));
  const int count = static_cast<int>(app->GetProfileInt(kSection, "KLNetHisCnt", 0));
  m_history.RemoveAll();
  // Only the entries the editor writes are read, however large the stored count.
  for (int n = 0; n < count && n < 256; ++n) {
    char key[32];
    std::snprintf(key, sizeof key, "KLNetHisIdx_%d", n);
    const CString entry = app->GetProfileString(kSection, key, "");
    // Empty or missing entries are skipped, so the history can end up shorter than the stored
    // count.
    if (!entry.IsEmpty()) m_history.Add(entry);
  }
  int type = static_cast<int>(app->GetProfileInt(kSection, "Type", 0));
  if (type < 0 || type >= kDriveTypes) type = 0;
  // The chosen channel has its driver even when no settings of it were stored: a panel on
  // the network is then looked for on this machine, as choosing the channel proposes.
  if (type == kDriveModbusTcp && !m_drivers[type]) EnsureDriver(type).SetAddress(LoopbackAddress(), kDefaultTcpPort);
  else EnsureDriver(type);
  m_currentType = type;
}

void CSystemCommDevMG::SaveSettings() {
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return;
  // A transport without a driver has nothing to save; its record in the profile stays as it was.
  if (m_drivers[kDriveSerial]) {
    int values[5];
    Serial(*m_drivers[kDriveSerial]).GetParams(values[0], values[1], values[2], values[3], values[4]);
    BYTE serial[kSerialRecordSize];
    for (int i = 0; i < 5; ++i) WriteLittleEndian(serial + 4 * i, static_cast<DWORD>(values[i]));
    app->WriteProfileBinary(kSection, "Serial", serial, sizeof serial);
  }
  if (m_drivers[kDriveModbusTcp]) {
    DWORD address = 0;
    WORD port = 0;
    m_drivers[kDriveModbusTcp]->GetAddress(address, port);
    BYTE net[kNetRecordSize];
    // Only the address is stored, not the port, so LoadSettings always pairs it with the default
    // port.
    std::memcpy(net, &address, sizeof net);
    app->WriteProfileBinary(kSection, "Net", net, sizeof net);
  }
  app->WriteProfileInt(kSection, "Type", m_currentType);
  app->WriteProfileInt(kSection, "KLNetType", m_klNetType);
  // The first ten entries are kept: a history of 25 is saved as 10. Older keys beyond the count
  // may remain in the profile, but loading stops at the count.
  const int count = static_cast<int>(std::min<INT_PTR>(m_history.GetSize(), kMaxHistorySaved));
  app->WriteProfileInt(kSection, "KLNetHisCnt", count);
  for (int n = 0; n < count; ++n) {
    char key[32];
    std::snprintf(key, sizeof key, "KLNetHisIdx_%d", n);
    app->WriteProfileString(kSection, key, m_history[n]);
  }
}

// A record that is null or of the wrong size is ignored, yet the type still changes, is saved and
// 1 is returned.
int CSystemCommDevMG::SetType(int type, const BYTE* record, int size) {
  if (IsBusy() || type < 0 || type >= kDriveTypes) return 0;
  m_currentType = type;
  // A network panel's address is what the settings already hold unless the record names
  // another: choosing the channel again must not move the download to this machine.
  const bool hadDriver = m_drivers[type] != nullptr;
  DriveInterface& driver = EnsureDriver(type);
  if (type == kDriveSerial && size == kSerialRecordSize && record != nullptr) {
    Serial(driver).Configure(static_cast<int>(ReadLittleEndian(record)), static_cast<int>(ReadLittleEndian(record + 4)),
                             static_cast<int>(ReadLittleEndian(record + 8)), static_cast<int>(ReadLittleEndian(record + 12)),
                             static_cast<int>(ReadLittleEndian(record + 16)), 0);
  }
  if (type == kDriveModbusTcp) {
    if (size == kNetRecordSize && record != nullptr) {
      DWORD address = 0;
      WORD port = kDefaultTcpPort;
      // Fetched for the port: the record holds only an address, so a port the driver already has
      // is kept and 0 becomes the default.
      driver.GetAddress(address, port);
      std::memcpy(&address, record, sizeof address);  // first octet first, as stored
      driver.SetAddress(address, port ? port : kDefaultTcpPort);
    } else if (!hadDriver) {
      driver.SetAddress(LoopbackAddress(), kDefaultTcpPort);
    }
  }
  SaveSettings();
  return 1;
}

// Nothing is saved here, but a later SaveSettings writes m_currentType and with it the type chosen
// by this call.
int CSystemCommDevMG::UseType(int type) {
  if (IsBusy() || type < 0 || type >= kDriveTypes) return 0;
  EnsureDriver(type);
  m_currentType = type;
  return 1;
}

// The previous driver of the slot is destroyed, so pointers obtained earlier from GetDriver or
// AcquireDriver become invalid. A null driver empties the slot.
void CSystemCommDevMG::InstallDriver(int type, std::unique_ptr<DriveInterface> driver) {
  if (type < 0 || type >= kDriveTypes) return;
  m_drivers[type] = std::move(driver);
}

int CSystemCommDevMG::GetParams(int type, BYTE* record, int size) {
  if (IsBusy() || type < 0 || type >= kDriveTypes) return 0;
  if ((type == kDriveSerial || type == kDriveModbusTcp) && !m_drivers[type]) return 0;
  // A null record only asks whether the type has settings to give. With a record of another size,
  // or for the other two types, 1 is returned as well and nothing is written.
  if (record == nullptr) return 1;
  if (type == kDriveSerial && size == kSerialRecordSize) {
    int values[5];
    Serial(*m_drivers[type]).GetParams(values[0], values[1], values[2], values[3], values[4]);
    for (int i = 0; i < 5; ++i) WriteLittleEndian(record + 4 * i, static_cast<DWORD>(values[i]));
  } else if (type == kDriveModbusTcp && size == kNetRecordSize) {
    DWORD address = 0;
    WORD port = 0;
    m_drivers[type]->GetAddress(address, port);
    std::memcpy(record, &address, kNetRecordSize);
  }
  return 1;
}

void CSystemCommDevMG::GetKLNetHistory(int& klNetType, CStringArray& history) const {
  klNetType = m_klNetType;
  history.RemoveAll();
  for (INT_PTR i = 0; i < m_history.GetSize(); ++i) history.Add(m_history[i]);
}

// Changes memory only; the profile follows at the next SaveSettings.
void CSystemCommDevMG::SetKLNetHistory(int klNetType, const CStringArray& history) {
  m_klNetType = klNetType;
  m_history.RemoveAll();
  for (INT_PTR i = 0; i < history.GetSize(); ++i) m_history.Add(history[i]);
}

DriveInterface* CSystemCommDevMG::AcquireDriver() {
  const int type = m_currentType;
  if (type < 0 || type >= kDriveTypes) return nullptr;
  // Set before the slot is looked at, so even a null result leaves the channel busy until
  // ReleaseCurrent. It is a flag, not a count: one release clears it.
  m_busy = 1;
  return m_drivers[type].get();
}

// Closes the shared driver but keeps it in its slot, with its settings, for the next transfer. The
// driver is found again through the current type, which SetType and UseType do not change while
// the channel is busy.
void CSystemCommDevMG::ReleaseCurrent() {
  m_busy = 0;
  DriveInterface* driver = GetDriver(m_currentType);
  if (driver != nullptr) driver->Close();
}

// The new driver neither marks the channel busy nor is closed by ReleaseCurrent. The device text
// is used for USB HID and serial only.
DriveInterface* CSystemCommDevMG::CreateDriver(const char* deviceText) {
  switch (m_currentType.load()) {
    case kDriveUsbHid: {
      auto* driver = new CKl_Hid_Drive();
      driver->SetDevicePath(deviceText);
      return driver;
    }
    case kDriveSerial: {
      auto* driver = new CSerialComm();
      driver->SetPortName(deviceText);
      return driver;
    }
    case kDriveKLNet: return new KLNETDriver();
    case kDriveModbusTcp: {
      // A panel of its own on the network is still the one the settings name.
      DWORD address = LoopbackAddress();
      WORD port = kDefaultTcpPort;
      // Copies address and port from the shared driver; without one, the loopback address and
      // default port set above remain.
      if (m_drivers[kDriveModbusTcp]) m_drivers[kDriveModbusTcp]->GetAddress(address, port);
      auto* driver = new NetTCPDrive();
      driver->SetAddress(address, port);
      return driver;
    }
    default: return nullptr;
  }
}

// Only for drivers from CreateDriver: a shared one belongs to its slot and would be deleted a
// second time there.
void CSystemCommDevMG::ReleaseDriver(DriveInterface* driver) {
  if (driver == nullptr) return;
  const int type = driver->GetType();
  if (type >= 0 && type < kDriveTypes) delete driver;
}

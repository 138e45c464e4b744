#include "devices/DeviceCorvaneJVQ2020.h"

#include "comm/JVQCommLogic.h"
#include "datafeatures/FormulaDataNode.h"
#include "datafeatures/GlobalAttributes.h"
#include "devices/DefaultPasswords.h"
#include "devices/compiler/CompileExDataMG.h"
#include "foundation/common/Language.h"
#include "platform/ui/Wnd.h"

namespace {

// Index, value of the parameters a new device starts with (the others are 0).
struct DefaultParam {
  WORD index;
  WORD value;
};

constexpr DefaultParam kDefaultParams[] = {
    {1, 0},    // "Screen Display": always on
    {2, 180},  // screen saver time
    {3, 100},  // "Screen Bright"
    {4, 30},   // "Screen Saver Bright"
    {7, 30},   // "Loop Switch Time"
    {CDeviceBase::kDefaultComParam, 2},
    {CDeviceBase::kDefaultStationParam, 10},
};

constexpr WORD kLoopSwitchTimeParam = 7;
constexpr WORD kOldLoopSwitchTime = 30;
constexpr WORD kCommErrorParam = 0;
constexpr WORD kCommErrorChinese = 1;
constexpr WORD kCommErrorEnglish = 2;
constexpr DWORD kSectorPayload = 0x3FFF8;  // one 0x40000-byte sector less its 8-byte head
constexpr DWORD kSectorSize = 0x40000;
constexpr DWORD kStorageEnd = 0xE00000;

}  // namespace

CDeviceCorvaneJVQ2020::CDeviceCorvaneJVQ2020() {
  SetIdentity(kType, 800, 480, FALSE);
  const bool chinese = CLanguage::GetInstance().IsChinese() != 0;
  SetSysParam(kCommErrorParam, chinese ? kCommErrorChinese : kCommErrorEnglish);
  for (const DefaultParam& param : kDefaultParams) SetSysParam(param.index, param.value);
  SetDefaultPasswords();
}

CDeviceCorvaneJVQ2020::~CDeviceCorvaneJVQ2020() = default;

CDeviceCommLogic* CDeviceCorvaneJVQ2020::CreateCommLogic(HWND notifyWindow) {
  // Only a window with its framework object can be told about; a temporary wrapper would be
  // gone before the worker reports.
  CWnd* window = CWnd::FromHandlePermanent(notifyWindow);
  if (!m_pCommLogic) {
    m_pCommLogic = std::make_unique<CJVQCommLogic>(0, window);
    m_pCommLogic->SetDevice(this);
  } else {
    m_pCommLogic->SetNotifyWindow(window);
  }
  return m_pCommLogic.get();
}

void CDeviceCorvaneJVQ2020::SetDefaultPasswords() {
  DWORD passwords[kDefaultPasswordCount];
  ReadDefaultPasswords(passwords);
  for (int level = 0; level < kDefaultPasswordCount; ++level) {
    const WORD first = static_cast<WORD>(kFirstPasswordParam + 2 * level);
    SetSysParam(first, static_cast<WORD>(passwords[level] & 0xFFFF));
    SetSysParam(static_cast<WORD>(first + 1), static_cast<WORD>(passwords[level] >> 16));
  }
}

int CDeviceCorvaneJVQ2020::GetMaxControlCount(int controlType) {
  return controlType == kAlarmBarType ? kMaxAlarmBars : 0xFFFF;
}

void CDeviceCorvaneJVQ2020::EstimateStorage(DWORD storageStart, DWORD recordSize, DWORD* count) {
  // A record size of 0 or a start past the storage area leaves no room at all.
  DWORD records = 0;
  if (recordSize != 0 && storageStart < kStorageEnd) {
    records = (kSectorPayload / recordSize) * ((kStorageEnd - storageStart) / kSectorSize);
  }
  m_dwStorageRecordCount = records;
  if (count) *count = records;
}

void CDeviceCorvaneJVQ2020::AfterLoad() {
  if (CGlobalAttributes::GetInstance().IsProjectVersionAbove(kVersionWithOwnDefaults)) return;
  SetSysParam(kLoopSwitchTimeParam, kOldLoopSwitchTime);
  SetDefaultPasswords();
}

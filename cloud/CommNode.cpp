/*
 * Turns the addresses a project uses into a list of COMM_NODE records with one node per address.
 * CollectCommNodes empties the list and walks the cloud cover, the screens, the history table and
 * the alarm table in that order. Each source fills a fresh record and hands it to AddCommNode,
 * which refuses it, merges it or appends it. The first record at an address becomes the node and
 * later ones only add what it lacks, so the order of the sources shapes the result.
 * GetControlAddressRecords picks a control's address by its type number.
 */
#include "cloud/CommNode.h"

#include <cstring>
#include <initializer_list>
#include <memory>

#include "cloud/CloudWebControl.h"
#include "cloud/CurveChannelCount.h"
#include "controls/ControlPButton.h"
#include "controls/ControlParts.h"
#include "datafeatures/AlarmDataMG.h"
#include "datafeatures/AlarmDataNode.h"
#include "datafeatures/HistoryDataMG.h"
#include "datafeatures/HistoryDataNode.h"
#include "devices/DeviceBase.h"
#include "project/ControlBase.h"
#include "project/Project.h"
#include "project/ScrCloudCoverStyleAttributes.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"

namespace {

constexpr UINT kCoilDiffText = 7329;
constexpr UINT kWriteCoilText = 7330;
constexpr UINT kWriteCoilAddressText = 7331;
constexpr UINT kIntegerCountText = 7423;
constexpr UINT kFloatCountText = 7424;
constexpr UINT kRegisterDiffText = 7435;
constexpr UINT kWriteRegisterText = 7436;
constexpr UINT kWriteRegisterAddressText = 7437;
// "Var Type" is named by a text of each control family.
constexpr std::initializer_list<UINT> kVarTypeTexts = {7425, 7540, 7568, 7715, 7950};

bool CommNodeTypeIn(int type, std::initializer_list<int> types) {
  for (int t : types)
    if (t == type) return true;
  return false;
}

// The ids are alternative names of one setting, so a caller can pass the name texts of several
// control families and need not know which one this control belongs to.
int DataInt(CControlBase& control, std::initializer_list<UINT> ids) {
  return control_parts::IntOf(control_parts::FindNamed(control.GetDataAttributes(), ids));
}

// Data type 0 is what marks a record as a bit; the comparisons and the internal-address test
// branch on it.
void SetBit(COMM_NODE& record, int type, int address) {
  record.dataType = 0;
  record.addressType = static_cast<BYTE>(type);
  record.address = static_cast<WORD>(address);
}

void SetRegister(COMM_NODE& record, int dataType, int type, int address) {
  record.dataType = static_cast<BYTE>(dataType);
  record.addressType = static_cast<BYTE>(type);
  record.address = static_cast<WORD>(address);
}

void SetDigits(COMM_NODE& record, CControlBase& control) {
  record.integerDigits = static_cast<BYTE>(DataInt(control, {kIntegerCountText}));
  record.decimalDigits = static_cast<BYTE>(DataInt(control, {kFloatCountText}));
}

}  // namespace

bool IsSameCommAddress(const COMM_NODE& a, const COMM_NODE& b) {
  // Data types are compared only as zero or not zero: registers of type 1 and type 3 at one
  // address are the same, while type 0 and type 1 differ.
  return (a.dataType == 0) == (b.dataType == 0) && a.port == b.port && a.station == b.station &&
         a.addressType == b.addressType && a.address == b.address;
}

namespace {

template <typename Same>
COMM_NODE* FindNode(CCommNodeList* list, const COMM_NODE& record, Same same) {
  if (list == nullptr) return nullptr;
  // Null entries are skipped. The node returned still belongs to the list, so the caller must not
  // delete it.
  for (COMM_NODE* node : CListWalk(*list))
    if (node != nullptr && same(*node, record)) return node;
  return nullptr;
}

}  // namespace

COMM_NODE* FindCommNode(CCommNodeList* list, const COMM_NODE& record) {
  return FindNode(list, record, IsSameCommAddress);
}

COMM_NODE* FindCommNodeExact(CCommNodeList* list, const COMM_NODE& record) {
  return FindNode(list, record, [](const COMM_NODE& a, const COMM_NODE& b) {
    return a.dataType == b.dataType && IsSameCommAddress(a, b);
  });
}

int GetControlAddressRecords(CControlBase* control, COMM_NODE* first, COMM_NODE* second) {
  if (control == nullptr || first == nullptr) return 0;
  CControlBase& c = *control;
  const int type = c.GetType();
  // Any other type returns before a record is touched.
  if (type < 8 || type > 36) return 0;
  // Port and station are written before the type is sorted out, so a later return of 0 can leave
  // them set. Callers must go by the return value, not by the record.
  first->port = static_cast<BYTE>(c.GetCOMPort());
  first->station = static_cast<BYTE>(c.GetEffectiveStation());
  if (type == 8) {
    SetBit(*first, c.GetCoilType(), c.GetCoilAddr());
    // The second record stays untouched unless the control has a separate write address;
    // OfferControl relies on that to tell the two cases apart.
    if (second != nullptr && DataInt(c, {kCoilDiffText}) != 0) {
      second->port = first->port;
      second->station = first->station;
      SetBit(*second, DataInt(c, {kWriteCoilText}), DataInt(c, {kWriteCoilAddressText}));
    }
    return 1;
  }
  if (CommNodeTypeIn(type, {12, 17, 18})) {
    SetBit(*first, c.GetCoilType(), c.GetCoilAddr());
    return 1;
  }
  if (type == 10) {
    auto* page = dynamic_cast<CControlPButton*>(control);
    // A control of type 10 that is not a CControlPButton counts as concurrency 0 and so has no
    // address.
    const int concurrency = page != nullptr ? page->GetConcurrency() : 0;
    if (concurrency == 1) {
      SetRegister(*first, DataInt(c, kVarTypeTexts), c.GetRegisterType(), c.GetRegisterAddr());
      return 1;
    }
    if (concurrency == 2) {
      SetBit(*first, c.GetCoilType(), c.GetCoilAddr());
      return 1;
    }
    return 0;
  }
  if (!CommNodeTypeIn(type, {9, 13, 14, 15, 16, 19, 25, 26, 28, 29, 31, 32, 34, 36})) return 0;
  // Data type 1 makes the record a register from the start. Types 15, 19, 26 and 28 keep it; the
  // others in the list get their own type from the attributes below.
  SetRegister(*first, 1, c.GetRegisterType(), c.GetRegisterAddr());
  if (CommNodeTypeIn(type, {13, 14, 34, 36})) SetDigits(*first, c);
  if (CommNodeTypeIn(type, {9, 13, 14, 16, 25, 29, 31, 32, 34, 36}))
    first->dataType = static_cast<BYTE>(DataInt(c, kVarTypeTexts));
  // This has to follow the digits and the data type, because the copy carries them over to the
  // write address; only address type and number are then replaced.
  if (CommNodeTypeIn(type, {13, 14}) && second != nullptr && DataInt(c, {kRegisterDiffText}) != 0) {
    *second = *first;
    second->addressType = static_cast<BYTE>(DataInt(c, {kWriteRegisterText}));
    second->address = static_cast<WORD>(DataInt(c, {kWriteRegisterAddressText}));
  }
  return 1;
}

int AddCommNode(CProject* project, CCommNodeList& list, COMM_NODE* record) {
  // Taking ownership first means that each early return below frees the record.
  std::unique_ptr<COMM_NODE> owned(record);
  if (record == nullptr) return 0;
  CDeviceBase* device = project != nullptr ? project->GetDevice() : nullptr;
  // Without a device, or without a PLC model on the port, nothing can be judged internal and the
  // record goes on to the merge.
  if (device != nullptr && project->GetPortPLC(record->port) != nullptr) {
    const BOOL internal = record->dataType != 0 ? device->IsPseudoRegisterType(record->port, record->addressType)
                                                : device->IsPseudoCoilType(record->port, record->addressType);
    if (internal) return 0;
  }
  // A node with digits 0 and 0 takes 4 and 2 from a record; a later record with 3 and 1 then
  // changes nothing. The node keeps its own data type throughout.
  if (COMM_NODE* node = FindCommNode(&list, *record)) {
    if (node->integerDigits == 0 && node->decimalDigits == 0) {
      node->integerDigits = record->integerDigits;
      node->decimalDigits = record->decimalDigits;
    }
    // The flag can be raised by a later record but not cleared by one, since a 0 is passed over.
    if (record->history != 0) node->history = record->history;
    if (node->name[0] == '\0' && record->name[0] != '\0') {
      std::memcpy(node->name, record->name, sizeof node->name);
      std::memcpy(node->reserved, record->reserved, sizeof node->reserved);
    }
    return 0;
  }
  if (list.AddTail(record) == nullptr) return 0;
  // The list holds the pointer now, so the guard must let go or it would delete a listed node.
  owned.release();
  return 1;
}

namespace {

constexpr int kBuzzerType = 30;
constexpr int kTrendCurveType = 20;

void OfferControl(CProject* project, CCommNodeList& list, CControlBase* control) {
  if (control->GetType() == kTrendCurveType) {
    // Each channel gets its own record, because AddCommNode takes ownership of what it is given.
    for (int i = 0; i < GetCurveChannelCount(control); ++i) {
      auto record = std::make_unique<COMM_NODE>();
      if (GetCurveChannelAddress(control, i, record.get())) AddCommNode(project, list, record.release());
    }
    return;
  }
  auto first = std::make_unique<COMM_NODE>();
  auto second = std::make_unique<COMM_NODE>();
  // Filling the second record overwrites this mark with the control's port, so a mark that
  // survives the call means there is no write address to add.
  second->port = kNoCommPort;
  if (!GetControlAddressRecords(control, first.get(), second.get())) return;
  AddCommNode(project, list, first.release());
  if (second->port != kNoCommPort) AddCommNode(project, list, second.release());
}

void OfferScreen(CProject* project, CCommNodeList& list, CScreenBase* screen, int& webControlCount) {
  // The position of the walk is kept by the screen, so it is reset before the first control is
  // asked for.
  screen->ResetControlIterator();
  while (CControlBase* control = screen->GetNextControl()) {
    if (control->GetType() == kBuzzerType) continue;
    // Counted before the shape test, so a shape can add to the web controls while offering no
    // address.
    if (IsCloudWebControl(control, 0, 0)) ++webControlCount;
    if (!control->IsShapeType()) OfferControl(project, list, control);
  }
}

void OfferCoverStatus(CProject* project, CCommNodeList& list, CScreenBase* cover) {
  CScrCloudCoverStyleAttributes* style = cover->GetCloudCoverAttributes();
  if (style == nullptr) return;
  auto record = std::make_unique<COMM_NODE>();
  CDeviceBase* device = cover->GetDevice();
  record->port = static_cast<BYTE>(device != nullptr ? device->GetCoverPort() : 0);
  record->station = static_cast<BYTE>(style->GetPLCStation());
  // The style's data type runs opposite to the record's: nonzero means a bit here, while 0 means a
  // bit in COMM_NODE, so 1 becomes 0 and 0 becomes 1.
  const bool bit = style->GetDataType() != 0;
  record->dataType = bit ? 0 : 1;
  record->addressType = static_cast<BYTE>(bit ? style->GetCoil() : style->GetRegister());
  record->address = static_cast<WORD>(bit ? style->GetCoilAddr() : style->GetRegisterAddr());
  AddCommNode(project, list, record.release());
}

}  // namespace

void CollectCommNodes(CProject* project, CCommNodeList& list, int& screenCount, int& webControlCount) {
  screenCount = 0;
  webControlCount = 0;
  // Clearing comes before the null test, so a missing project gives an empty list and zero counts,
  // not leftovers.
  list.DeleteAll();
  if (project == nullptr) return;
  if (project->HasCloudCover()) {
    if (CScreenBase* cover = project->GetCloudCoverScreen()) {
      ++screenCount;
      OfferCoverStatus(project, list, cover);
      OfferScreen(project, list, cover, webControlCount);
    }
  }
  if (CScreensList* screens = project->GetScreensList()) {
    for (int i = 0; i < screens->GetScreenCount(); ++i) {
      CScreenBase* screen = screens->GetScreenAt(i);
      if (screen == nullptr) continue;
      ++screenCount;
      OfferScreen(project, list, screen, webControlCount);
    }
  }
  if (CHistoryDataMG* table = project->GetHistoryDataMG()) {
    for (int i = 0; i < table->GetCount(); ++i) {
      const CHistoryDataNode* item = table->GetNodeAt(i);
      if (item == nullptr) continue;
      const tagHistoryDataNode& info = item->Info();
      auto record = std::make_unique<COMM_NODE>();
      record->port = static_cast<BYTE>(info.port);
      record->station = static_cast<BYTE>(info.station);
      record->dataType = static_cast<BYTE>(info.dataType);
      record->integerDigits = static_cast<BYTE>(info.integerPlaces);
      record->decimalDigits = static_cast<BYTE>(info.decimalPlaces);
      record->addressType = static_cast<BYTE>(info.addressType);
      record->address = static_cast<WORD>(info.address);
      // Because the screens were walked first, an address already used by a control gains the flag
      // and, if unnamed, the name, and no second node appears.
      record->history = 1;
      std::memcpy(record->name, info.name, sizeof record->name);
      AddCommNode(project, list, record.release());
    }
  }
  if (CAlarmDataMG* alarms = project->GetAlarmDataMG()) {
    for (int i = 0; i < alarms->GetCount(); ++i) {
      CAlarmDataNode* alarm = alarms->GetNodeAt(i);
      if (alarm == nullptr) continue;
      auto record = std::make_unique<COMM_NODE>();
      record->port = static_cast<BYTE>(alarm->Info().port);
      record->station = static_cast<BYTE>(alarm->Info().station);
      record->dataType = static_cast<BYTE>(alarm->Info().dataType);
      record->addressType = static_cast<BYTE>(alarm->Info().addressType);
      record->address = static_cast<WORD>(alarm->Info().address);
      // An alarm record has no digits, flag or name, so it changes nothing at a listed address and
      // adds a bare node at a new one.
      AddCommNode(project, list, record.release());
    }
  }
}

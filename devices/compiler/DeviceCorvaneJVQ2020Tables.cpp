// The tables the panel runs by itself: the alarm table (conditions it watches), the data saving
// table (values it samples into its storage) and the recipe table (values it writes to the
// PLC). Each is built in a side list of the device, its addresses converted and registered as
// global reads; the alarm and data saving addresses become buffer positions once the screens
// have built the global read blocks.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>

#include "comm/ModbusRtuCodec.h"
#include "datafeatures/AlarmDataMG.h"
#include "datafeatures/AlarmDataNode.h"
#include "datafeatures/FormulaDataList.h"
#include "datafeatures/FormulaDataMG.h"
#include "datafeatures/FormulaDataNode.h"
#include "datafeatures/HistoryDataMG.h"
#include "datafeatures/HistoryDataNode.h"
#include "devices/DeviceCorvaneJVQ2020.h"
#include "devices/compiler/CompileExCommunicationFactory.h"
#include "devices/compiler/CompileExDataMG.h"
#include "devices/compiler/PackageBytes.h"
#include "foundation/common/Language.h"
#include "project/DefaultAttributes.h"
#include "project/Project.h"
#include "properties/NumberVarTypeDspF.h"

namespace {

// Modbus write function codes. CompileRecipeList turns the multiple forms 15 and 16 into the
// single forms 5 and 6 where one coil or one register is written.
constexpr int kWriteCoils = 15;
constexpr int kWriteCoil = 5;
constexpr int kWriteRegisters = 16;
constexpr int kWriteRegister = 6;

// A recipe value as a 64-bit integer, defined for every double: NaN is 0 and values beyond
// the range stop at its ends, so a stray value never makes the conversion undefined.
long long ToInteger(double value) {
  // NaN compares false with both limits below, so it would reach the cast without this test.
  if (std::isnan(value)) return 0;
  // As a double this literal is 2^63, already one past the largest long long, hence >= and not >.
  if (value >= 9223372036854775807.0) return std::numeric_limits<long long>::max();
  if (value <= -9223372036854775808.0) return std::numeric_limits<long long>::min();
  return static_cast<long long>(value);
}

// Converting a double beyond float's range is undefined, so such values become infinity first. NaN
// passes both tests and stays NaN through the cast.
float ToFloat(double value) {
  constexpr double kMax = std::numeric_limits<float>::max();
  if (value > kMax) return std::numeric_limits<float>::infinity();
  if (value < -kMax) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(value);
}

// Writes one recipe value into the row: bits into the bit words from the row's start, words
// at their word offset.
void PutRecipeValue(BYTE* row, const tagFormulaVariable& variable, int position, double value) {
  if (variable.IsBit()) {
    // Bit position 10 is bit 2 of byte 1. Zero bits are not written, so the row must start out
    // zeroed.
    if (std::fabs(value) > 0.5) row[position / 8] = static_cast<BYTE>(row[position / 8] | (1u << (position % 8)));
    return;
  }
  // For word variables the position counts words, hence two bytes each.
  BYTE* at = row + 2 * position;
  const bool integer = variable.dataType != kFormulaFloat;
  // Integers are stored without their decimal point: 12.5 with one decimal place becomes 125.
  // Floats keep their value. The loop ends early once the value is infinite.
  if (integer)
    for (DWORD p = 0; p < variable.decimalPlaces && !std::isinf(value); ++p) value *= 10;
  switch (variable.dataType) {
    case kFormulaSignedDoubleWord:
    case kFormulaUnsignedDoubleWord:
      // Going through the unsigned 64-bit type keeps the low 32 bits, so signed and unsigned
      // variables share one path: -1 gives 0xFFFFFFFF.
      PutPackageU32(at, static_cast<DWORD>(static_cast<unsigned long long>(ToInteger(value))));
      break;
    case kFormulaFloat: {
      const float single = ToFloat(value);
      DWORD bits = 0;
      // Copies the float's bit pattern instead of converting its value: 1.0 is stored as
      // 0x3F800000.
      std::memcpy(&bits, &single, sizeof bits);
      PutPackageU32(at, bits);
      break;
    }
    default:
      // Keeps the low 16 bits: -1 gives 0xFFFF.
      PutPackageU16(at, static_cast<WORD>(static_cast<unsigned long long>(ToInteger(value))));
      break;
  }
}

// 21 rounded to a multiple of 4 gives 24, while 24 stays 24. The multiple must not be 0.
UINT RoundUp(UINT value, UINT multiple) { return (value + multiple - 1) / multiple * multiple; }

// The data saving trigger's system parameters.
constexpr WORD kSaveTypeParam = 48;
constexpr WORD kTriggerPortParam = 49;
constexpr WORD kTriggerStationParam = 50;
constexpr WORD kTriggerDataTypeParam = 51;
constexpr WORD kTriggerAddressTypeParam = 52;
constexpr WORD kTriggerAddressParam = 53;
constexpr WORD kTriggerConditionParam = 54;
constexpr WORD kTriggerValueLowParam = 55;
constexpr WORD kTriggerValueHighParam = 56;
constexpr WORD kTriggerConfiguredParam = 57;
constexpr WORD kStartStopParam = 58;
// Values of the trigger block's first byte; BuildHistoryTable prefers the first when both kinds of
// trigger are chosen.
constexpr BYTE kSaveByTrigger = 1;
constexpr BYTE kSaveStartStop = 4;
constexpr UINT kTriggerBlock = 0x24;
constexpr BYTE kExcludedItemBit = 0x02;
// A sampling interval shorter than this raises the firmware the project requires.
constexpr DWORD kMinimumInterval = 3;

}  // namespace

// Looks up where the global read blocks placed an address. It gives a useful answer once those
// blocks are built; 0xFFFF means the address is in none of them, and the PLC address is then kept.
WORD CDeviceCorvaneJVQ2020::MapGlobalAddress(int port, int station, WORD address, int wordCount, BOOL isWord) {
  const WORD position = CCompileExCommunicationFactory::GetInstance().MapAddress(
      CCompileExCommunicationFactory::kDataLinks, static_cast<WORD>(port), static_cast<WORD>(station), address,
      static_cast<WORD>(wordCount), isWord);
  return position == 0xFFFF ? address : position;
}

// Converts one address and remembers where it sits in the table. The result is a flag the callers
// join to the data type code: 0x80 for an address that stays as entered, 0 for one to be mapped
// later.
BYTE CDeviceCorvaneJVQ2020::ConvertTableAddress(std::vector<tagTableAddress>& addresses, UINT at, int port,
                                                int station, BOOL isWord, int type, int index, int words,
                                                WORD& address) {
  int converted = index;
  // A nonzero result means there is no PLC address to read: the index is used unchanged and no
  // mapping entry is made, so MapTableAddresses leaves it alone.
  if (ConvertCommAddress(port, &station, isWord, type, &converted, words)) {
    address = static_cast<WORD>(index);
    return 0x80;
  }
  address = static_cast<WORD>(converted);
  // The place is kept as an offset and not a pointer, so it stays valid when the table's memory
  // moves. A bit address counts as one word long.
  addresses.push_back({at, port, station, address, static_cast<WORD>(isWord ? words : 1), isWord});
  return 0;
}

void CDeviceCorvaneJVQ2020::MapTableAddresses(std::vector<BYTE>& table, const std::vector<tagTableAddress>& addresses) {
  // Overwrites the address words in place. The PLC address comes from the list and not from the
  // table, so a second run does not map an already mapped value.
  for (const tagTableAddress& a : addresses)
    if (a.at + 2 <= table.size())
      PutPackageU16(table.data() + a.at, MapGlobalAddress(a.port, a.station, a.address, a.words, a.isWord));
}

void CDeviceCorvaneJVQ2020::Note(UINT textId) { m_notes.push_back(CLanguage::GetInstance().LoadText(textId)); }

void CDeviceCorvaneJVQ2020::BuildAlarmTable() {
  // Both lists are emptied before the early return, so a project without alarms leaves an empty
  // table, which EmitAlarmTable skips.
  m_alarmTable.clear();
  m_alarmAddresses.clear();
  CProject* project = GetProject();
  CAlarmDataMG* alarms = project ? project->GetAlarmDataMG() : nullptr;
  if (!alarms || alarms->GetCount() == 0) return;
  const int count = alarms->GetCount();
  // Room is made for every node at first; the surplus left by null nodes is cut off at the end.
  m_alarmTable.assign(kAlarmHeaderSize + kAlarmEntrySize * static_cast<UINT>(count), 0);
  PutPackageU16(m_alarmTable.data(), CAlarmDataMG::kMagic);
  PutPackageU16(m_alarmTable.data() + 4, static_cast<WORD>(alarms->GetBacklightOnAlarm()));
  WORD written = 0;
  for (int i = 0; i < count; ++i) {
    const CAlarmDataNode* node = alarms->GetNodeAt(i);
    if (!node) continue;
    const tagAlarmInfoNode& info = node->Info();
    // Entries are placed by the number written and not by i, so a skipped node leaves no gap.
    const UINT at = kAlarmHeaderSize + kAlarmEntrySize * written;
    BYTE* entry = m_alarmTable.data() + at;
    int words = 1;
    const int code = CNumberVarTypeDspF::ToDataTypeCode(info.dataType, words);
    entry[0] = static_cast<BYTE>(info.type);
    entry[1] = info.priority;
    entry[2] = static_cast<BYTE>(info.condition);
    WORD address = 0;
    // The address word lies 6 bytes into the entry; that offset is passed on so the mapping can
    // find it later.
    const BYTE internal = ConvertTableAddress(m_alarmAddresses, at + 6, info.port, info.station, node->IsCoil() ? FALSE : TRUE,
                                              info.addressType, info.address, words, address);
    // The data type code and the 0x80 flag for an unmapped address share this byte.
    entry[3] = static_cast<BYTE>(code | internal);
    PutPackageU16(entry + 6, address);
    std::memcpy(entry + 8, info.triggerValue, sizeof info.triggerValue);
    ++written;
  }
  PutPackageU16(m_alarmTable.data() + 2, written);
  // Trimming removes zeroed tail entries only, so the offsets noted for mapping stay inside the
  // table.
  m_alarmTable.resize(kAlarmHeaderSize + kAlarmEntrySize * written);
}

int CDeviceCorvaneJVQ2020::EmitAlarmTable() {
  if (m_alarmTable.empty() || !m_pSystemBlock) return 0;
  // Mapping must come first: AddTable copies the table, and the checksum must match the bytes that
  // were copied.
  MapTableAddresses(m_alarmTable, m_alarmAddresses);
  const long offset = AddTable(kAlarmTableNode, m_alarmTable);
  // If the table could not be added, its size is still returned, but the block's length, checksum
  // and offset stay zero.
  if (offset < 0) return static_cast<int>(m_alarmTable.size());
  BYTE* block = m_pSystemBlock.get();
  PutPackageU32(block + kAlarmLengthOffset, static_cast<DWORD>(m_alarmTable.size()));
  PutPackageU16(block + kAlarmCrcOffset, ModbusCrc16(m_alarmTable.data(), static_cast<int>(m_alarmTable.size())));
  PutPackageU32(block + kAlarmTableOffset, static_cast<DWORD>(offset));
  return static_cast<int>(m_alarmTable.size());
}

void CDeviceCorvaneJVQ2020::BuildHistoryTable() {
  m_historyTable.clear();
  m_historyAddresses.clear();
  CProject* project = GetProject();
  CHistoryDataMG* history = project ? project->GetHistoryDataMG() : nullptr;
  if (!history || history->GetCount() == 0) return;
  CDefaultAttributes& defaults = CDefaultAttributes::GetInstance();
  const int count = history->GetCount();
  m_historyTable.assign(kHistoryHeaderSize + kHistoryEntrySize * static_cast<UINT>(count), 0);
  BYTE* table = m_historyTable.data();
  PutPackageU16(table, CHistoryDataMG::kMagic);
  PutPackageU16(table + 2, static_cast<WORD>(history->GetInterval()));
  // Short intervals need newer firmware on the panel.
  if (history->GetInterval() < kMinimumInterval) defaults.RaiseRequiredFirmware(213, 5);
  PutPackageU32(table + 4, history->GetListId());
  PutPackageU32(table + 12, kStorageSector);

  // The trigger block is filled only if a trigger is configured and either saving by trigger or
  // start/stop is chosen; otherwise it stays zero.
  if ((GetSysParam(kSaveTypeParam) == 1 || GetSysParam(kStartStopParam) != 0) && GetSysParam(kTriggerConfiguredParam)) {
    BYTE* trigger = table + kTriggerBlock;
    // Saving by trigger wins over start/stop when both are set.
    trigger[0] = GetSysParam(kSaveTypeParam) == 1 ? kSaveByTrigger : kSaveStartStop;
    if (trigger[0] == kSaveStartStop) defaults.RaiseRequiredFirmware(213, 2);
    trigger[1] = static_cast<BYTE>(GetSysParam(kTriggerConditionParam));
    int words = 1;
    const int code = CNumberVarTypeDspF::ToDataTypeCode(GetSysParam(kTriggerDataTypeParam), words);
    WORD address = 0;
    // Data type code 0 is a bit, so the trigger address is then converted as a coil. Its address
    // word is mapped later along with those of the items.
    const BYTE internal = ConvertTableAddress(m_historyAddresses, kTriggerBlock + 8, GetSysParam(kTriggerPortParam),
                                              GetSysParam(kTriggerStationParam), code != 0, GetSysParam(kTriggerAddressTypeParam),
                                              GetSysParam(kTriggerAddressParam), words, address);
    trigger[2] = static_cast<BYTE>(code | internal);
    PutPackageU16(trigger + 4, GetSysParam(kTriggerValueLowParam));
    PutPackageU16(trigger + 6, GetSysParam(kTriggerValueHighParam));
    PutPackageU16(trigger + 8, address);
  }

  // Bit items first, numbered as bits; the word items after the words the bits take.
  UINT bits = 0;
  UINT itemWords = 0;
  UINT k = 0;
  for (int pass = 0; pass < 2; ++pass) {
    // Word items start at the first whole word after the bits: 17 bits take 2 words, so the first
    // word item is at position 2.
    if (pass == 1) itemWords = (bits + 15) / 16;
    for (int i = 0; i < count; ++i) {
      const CHistoryDataNode* node = history->GetNodeAt(i);
      // The first pass takes the items of data type 0, the second all others, so each node that
      // exists is written once.
      if (!node || (node->Info().dataType == 0) != (pass == 0)) continue;
      const tagHistoryDataNode& info = node->Info();
      // k runs on through both passes, so entries are packed with the bit items in front, whatever
      // their order in the project.
      const UINT at = kHistoryHeaderSize + kHistoryEntrySize * k++;
      BYTE* entry = m_historyTable.data() + at;
      // At most 16 bytes are copied; a name that fills them all has no terminating zero, and a
      // shorter one is padded by the zeroed table.
      std::memcpy(entry, info.name, strnlen(info.name, 16));
      int words = 1;
      const int code = CNumberVarTypeDspF::ToDataTypeCode(info.dataType, words);
      WORD address = 0;
      const BYTE internal = ConvertTableAddress(m_historyAddresses, at + 26, info.port, info.station, pass == 1,
                                                info.addressType, info.address, words, address);
      PutPackageU16(entry + 26, address);
      if (pass == 0) {
        // For a bit item this field is a bit number, for a word item below it is a word position.
        PutPackageU16(entry + 28, static_cast<WORD>(bits++));
      } else {
        PutPackageU16(entry + 28, static_cast<WORD>(itemWords));
        itemWords += static_cast<UINT>(words);
      }
      entry[30] = static_cast<BYTE>(code | internal);
      // Two digits counts in one byte, decimals in the high half: 5 integer and 2 decimal places
      // give 0x25.
      entry[31] = static_cast<BYTE>((info.integerPlaces & 0x0F) | ((info.decimalPlaces & 0x0F) << 4));
      if (info.flags & tagHistoryDataNode::kNotExported) {
        entry[16] |= kExcludedItemBit;
        defaults.RaiseRequiredFirmware(212, 5);
      }
    }
  }
  // Size of one saved record: 8 bytes plus the item words, rounded up to 4. Five words give 18,
  // stored as 20.
  PutPackageU16(m_historyTable.data() + 16, static_cast<WORD>(RoundUp(8 + 2 * itemWords, 4)));
  PutPackageU16(m_historyTable.data() + 18, static_cast<WORD>(k));
  // k is the number of entries actually written, so space reserved for null nodes is dropped.
  m_historyTable.resize(kHistoryHeaderSize + kHistoryEntrySize * k);
}

int CDeviceCorvaneJVQ2020::EmitHistoryTable() {
  if (m_historyTable.empty() || !m_pSystemBlock) return 0;
  // The order matters here too: the mapped addresses and the storage start are written into the
  // table before it is copied and its checksum taken.
  MapTableAddresses(m_historyTable, m_historyAddresses);
  const DWORD end = static_cast<DWORD>(m_historyTable.size()) + CCompileExDataMG::GetInstance().GetTotalLength();
  // Saved data begins at the first sector boundary after the package so far and this table.
  const DWORD storage = RoundUp(end, kStorageSector);
  PutPackageU32(m_historyTable.data() + 8, storage);
  EstimateStorage(storage, GetPackageU16(m_historyTable.data() + 16), nullptr);
  const long offset = AddTable(kHistoryTableNode, m_historyTable);
  if (offset < 0) return static_cast<int>(m_historyTable.size());
  BYTE* block = m_pSystemBlock.get();
  PutPackageU16(block + kHistoryCrcOffset, ModbusCrc16(m_historyTable.data(), static_cast<int>(m_historyTable.size())));
  PutPackageU32(block + kHistoryLengthOffset, static_cast<DWORD>(m_historyTable.size()));
  PutPackageU32(block + kHistoryTableOffset, static_cast<DWORD>(offset));
  return static_cast<int>(m_historyTable.size());

}

// Adds a private copy of the table to the package and returns its offset, or -1 if the table is
// empty, there is no system block or memory runs out.
long CDeviceCorvaneJVQ2020::AddTable(int nodeType, const std::vector<BYTE>& table) {
  if (table.empty() || !m_pSystemBlock) return -1;
  // The copy is not freed here; it is handed to the data manager, so the caller may change or
  // clear its own vector afterwards.
  BYTE* copy = new (std::nothrow) BYTE[table.size()];
  if (!copy) return -1;
  std::memcpy(copy, table.data(), table.size());
  return static_cast<long>(CCompileExDataMG::GetInstance().AddNode(nodeType, 0, copy, static_cast<UINT>(table.size()), 1));
}

// Builds the recipe table and the layout of each list. With flag 1 the table is also added to the
// package and entered in the system block; otherwise only its size is returned.
int CDeviceCorvaneJVQ2020::CompileRecipeTable(int flag) {
  m_recipeTable.clear();
  m_recipeVariables.clear();
  // Both counters start afresh for each compile; CompileRecipeList moves them on from list to
  // list, so the lists do not overlap.
  m_wRecipeRegister = kFirstRecipeRegister;
  m_wRecipeRow = kFirstRecipeRow;
  CProject* project = GetProject();
  CFormulaDataMG* recipes = project ? project->GetFormulaDataMG() : nullptr;
  if (!recipes) return 0;
  const int listCount = recipes->GetListCount();
  bool anyVariables = false;
  for (int i = 0; i < listCount && !anyVariables; ++i) {
    CFormulaDataList* list = recipes->GetListAt(i);
    anyVariables = list && list->GetNodeCount() > 0;
  }
  if (!anyVariables) return 0;

  // Magic and count take 4 bytes and each list an offset of 4, with room for at least one: three
  // lists give 16 bytes. Empty lists are counted as well, which leaves zero offsets at the end.
  const UINT headerSize = listCount < 2 ? 8 : 4 + 4 * static_cast<UINT>(listCount);
  m_recipeTable.assign(headerSize, 0);
  PutPackageU16(m_recipeTable.data(), CFormulaDataMG::kMagic);
  int compiled = 0;
  for (int i = 0; i < listCount; ++i) {
    CFormulaDataList* list = recipes->GetListAt(i);
    if (!list || list->GetNodeCount() == 0) continue;
    // data() is fetched again on each round because CompileRecipeList appends to the vector and
    // may move its memory.
    PutPackageU16(m_recipeTable.data() + 2, static_cast<WORD>(++compiled));
    CompileRecipeList(list, compiled - 1);
  }
  if (flag != 1) return static_cast<int>(m_recipeTable.size());
  const long offset = AddTable(kRecipeTableNode, m_recipeTable);
  if (offset >= 0) {
    // An offset of 0 or more also proves that the system block exists, since AddTable returns -1
    // without one.
    BYTE* block = m_pSystemBlock.get();
    PutPackageU16(block + kRecipeLengthOffset, static_cast<WORD>(m_recipeTable.size()));
    PutPackageU16(block + kRecipeCrcOffset, ModbusCrc16(m_recipeTable.data(), static_cast<int>(m_recipeTable.size())));
    PutPackageU32(block + kRecipeTableOffset, static_cast<DWORD>(offset));
  }
  return static_cast<int>(m_recipeTable.size());
}

void CDeviceCorvaneJVQ2020::CompileRecipeList(CFormulaDataList* list, int number) {
  if (!list) return;
  const int count = list->GetNodeCount();
  std::vector<BYTE> variables(kRecipeVariableSize * static_cast<UINT>(count), 0);
  // Bit variables first, then the others, each in list order; columns are their places in the
  // list, where the values are kept.
  std::vector<CFormulaDataNode*> order;
  // order, columns and positions run in parallel: entry i of each describes the same variable.
  std::vector<int> columns;
  std::vector<int> positions;
  int bits = 0;
  for (int pass = 0; pass < 2; ++pass) {
    for (int k = 0; k < count; ++k) {
      CFormulaDataNode* node = list->GetNodeAt(k);
      if (!node || node->GetRecord().IsBit() != (pass == 0)) continue;
      order.push_back(node);
      columns.push_back(k);
      if (pass == 0) positions.push_back(bits++);
    }
  }
  // Word variables follow the whole words the bits take.
  int wordPosition = (bits + 15) / 16;
  // At this point positions holds just the bit variables, which are also the front of order. With
  // 3 bits, then a double word and a word, the words start at 1 and 3 and the row is 4 words long.
  for (size_t i = positions.size(); i < order.size(); ++i) {
    positions.push_back(wordPosition);
    wordPosition += order[i]->GetRecord().GetWordCount();
  }
  const UINT rowWords = static_cast<UINT>(wordPosition);

  for (size_t i = 0; i < order.size(); ++i) {
    const tagFormulaVariable& variable = order[i]->GetRecord();
    const BOOL isWord = variable.IsBit() ? FALSE : TRUE;
    const int port = static_cast<int>(variable.port);
    const int type = static_cast<int>(variable.addressType);
    const int index = static_cast<int>(variable.address);
    // Allocated singly so that its address stays the same while m_recipeVariables grows; that list
    // owns it, and the node is given a plain pointer.
    auto compiledVariable = std::make_unique<tagFormulaCompiledVariable>();
    compiledVariable->port = port;
    compiledVariable->station = static_cast<int>(variable.station);
    int code = GetFunctionCode(port, isWord, FALSE);
    // A bit variable is one coil, so the single write is used.
    if (code == kWriteCoils) code = kWriteCoil;
    compiledVariable->wordCount = isWord ? variable.GetWordCount() : 1;
    // One register uses the single write; a double word keeps the multiple form so both halves go
    // out together.
    if (code == kWriteRegisters && compiledVariable->wordCount == 1) code = kWriteRegister;
    compiledVariable->areaCode = code;
    // Panel registers and coils keep their index; PLC ones are turned into device addresses.
    if (isWord) compiledVariable->plcAddress = IsPseudoRegisterType(port, type) ? index : GetRegisterDeviceAddress(port, type, index);
    else compiledVariable->plcAddress = IsPseudoCoilType(port, type) ? index : GetCoilDeviceAddress(port, type, index, TRUE);
    compiledVariable->rowOffset = positions[i];
    BYTE* entry = variables.data() + kRecipeVariableSize * i;
    entry[0] = static_cast<BYTE>(port);
    entry[1] = static_cast<BYTE>(variable.station);
    entry[2] = static_cast<BYTE>(code);
    entry[3] = static_cast<BYTE>(compiledVariable->wordCount);
    PutPackageU16(entry + 4, static_cast<WORD>(compiledVariable->plcAddress));
    PutPackageU16(entry + 8, static_cast<WORD>(positions[i]));
    // The pointer must be taken before the move below, which leaves compiledVariable empty.
    order[i]->SetCompiled(compiledVariable.get());
    m_recipeVariables.push_back(std::move(compiledVariable));
  }

  // The data: the list id and a zero word, then one row per recipe.
  const UINT rows = list->GetRecipeCount();
  // The record counts its data in 16 bits; a recipe beyond that (the compile check refuses it
  // first) is left out rather than written with a wrapped length.
  if ((static_cast<unsigned long long>(rows) * rowWords + 2) * 2 > 0xFFFF) return;
  // The test above has already bounded this product, so it cannot overflow 32 bits.
  const UINT dataLength = 2 * (rows * rowWords + 2);
  // Three rows of 4 words give 28 data bytes, and with 18 more that is 46, rounded up to 48.
  const UINT recordLength = RoundUp(dataLength + 18, 4);
  std::vector<BYTE> record(recordLength, 0);
  BYTE* data = record.data() + kRecipeListHeadSize;
  PutPackageU16(data, static_cast<WORD>(list->GetListId()));
  for (UINT r = 0; r < rows; ++r) {
    // The first row starts 4 bytes in, behind the list id and the zero word.
    BYTE* row = data + 4 + 2 * rowWords * r;
    // Values are kept recipe by recipe in list order, while the row has bits first, so columns
    // translates: with 3 variables, recipe 1, column 2 is value 5.
    for (size_t i = 0; i < order.size(); ++i)
      PutRecipeValue(row, order[i]->GetRecord(), positions[i], list->GetValue(static_cast<UINT>(r * count + columns[i])));
  }
  PutPackageU16(record.data(), static_cast<WORD>(dataLength));
  PutPackageU16(record.data() + 2, m_wRecipeRegister);
  PutPackageU16(record.data() + 4, static_cast<WORD>(rowWords));
  PutPackageU16(record.data() + 6, static_cast<WORD>(rows));
  PutPackageU16(record.data() + 8, static_cast<WORD>(count));
  PutPackageU16(record.data() + 10, m_wRecipeRow);
  PutPackageU32(record.data() + 12, recordLength);

  // The list is told the register of its first row, two past the start, because the id and the
  // zero word come first.
  list->SetLayout(static_cast<WORD>(m_wRecipeRegister + 2), static_cast<WORD>(rowWords), m_wRecipeRow);
  // The next list starts right behind this one's rows and its two leading words.
  m_wRecipeRegister = static_cast<WORD>(m_wRecipeRegister + rows * rowWords + 2);
  // Row numbers advance in steps of 16: five rows from row 16 end at 21, so the next list begins
  // at 32.
  m_wRecipeRow = static_cast<WORD>(RoundUp(m_wRecipeRow + rows, 16));

  const UINT entry = 4 + 4 * static_cast<UINT>(number);
  // The record's offset is the table size before the append, so this must come ahead of the
  // inserts. An entry beyond the header is not written.
  if (entry + 4 <= m_recipeTable.size()) PutPackageU32(m_recipeTable.data() + entry, static_cast<DWORD>(m_recipeTable.size()));
  // The variable entries follow the record directly; the record length stored at byte 12 tells
  // where they begin.
  m_recipeTable.insert(m_recipeTable.end(), record.begin(), record.end());
  m_recipeTable.insert(m_recipeTable.end(), variables.begin(), variables.end());
}

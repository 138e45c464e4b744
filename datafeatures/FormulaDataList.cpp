/*
 * Keeps a list of recipe variables together with the recipes' values in one flat array, row after
 * row: with n variables, the value of variable c in recipe r lies at r * n + c. Adding or removing
 * a variable therefore rebuilds the array, and does so after the node list has changed, along with
 * renewing the list id. Loading replaces the content in three steps: the variables, the tail, then
 * the completion of whatever the record did not hold.
 */
#include "datafeatures/FormulaDataList.h"

#include <algorithm>
#include <cstring>

#include "datafeatures/AddressedNodes.h"
#include "datafeatures/FormulaDataNode.h"
#include "devices/DeviceBase.h"
#include "devices/compiler/CompileError.h"
#include "devices/plc/PLCAddressConvert.h"
#include "devices/plc/PLCBase.h"
#include "platform/win/CodePage.h"
#include "foundation/common/ByteReader.h"
#include "foundation/common/ByteWriter.h"
#include "platform/win/LastError.h"
#include "platform/win/Rand.h"
#include "platform/win/SystemTime.h"
#include "project/SaveThroughWriter.h"

using COMMON_EX::CByteReader;
using COMMON_EX::CByteWriter;

namespace {

thread_local bool t_listIdsSeeded = false;

}  // namespace

DWORD CFormulaDataList::DrawListId() {
  // Seeding once, not before every draw: two changes within one tick must still give two ids.
  if (!t_listIdsSeeded) SeedListIds(GetTickCount());
  // Two statements fix the order of the draws, so one seed gives the same ids again; inside a
  // single expression the order would be unspecified.
  const DWORD high = static_cast<DWORD>(platform::Rand());
  const DWORD low = static_cast<DWORD>(platform::Rand());
  return (high << 16) | low;
}

void CFormulaDataList::SeedListIds(unsigned seed) {
  platform::SRand(seed);
  // Keeps the next draw on this thread from seeding again with the tick count, which would discard
  // the caller's seed.
  t_listIdsSeeded = true;
}

CFormulaDataList::CFormulaDataList() : m_dwListId(DrawListId()) {}

CFormulaDataList::~CFormulaDataList() = default;

void CFormulaDataList::SetName(LPCSTR name) {
  if (!name) return;
  // Clears the whole field, since Save writes all of it and a shorter name would otherwise carry
  // remains of the old one.
  std::memset(m_szName, 0, sizeof(m_szName));
  // The name keeps its terminator and never ends in half a double-byte character.
  size_t length = 0;
  while (name[length] != '\0') {
    const size_t width = IsDBCSLeadByte(static_cast<BYTE>(name[length])) && name[length + 1] != '\0' ? 2 : 1;
    if (length + width > static_cast<size_t>(kNameSize - 1)) break;
    length += width;
  }
  std::memcpy(m_szName, name, length);
}

void CFormulaDataList::SetLayout(WORD baseWord, WORD wordsPerRecipe, WORD firstStatusBit) {
  m_wBaseWord = baseWord;
  m_wWordsPerRecipe = wordsPerRecipe;
  m_wFirstStatusBit = firstStatusBit;
}

// Rows are counted from 1 here. The range is a snapshot of the recipe count; SetRecipeCount does
// not move it.
void CFormulaDataList::InitShownRange() {
  m_wShownStart = 1;
  m_wShownCount = static_cast<WORD>(m_dwRecipeCount);
}

// ---- values ----

double CFormulaDataList::GetValue(UINT index) const {
  if (index >= m_values.size()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0.0;
  }
  return m_values[index];
}

BOOL CFormulaDataList::SetValue(UINT index, double value) {
  if (index >= m_values.size()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  m_values[index] = value;
  return TRUE;
}

void CFormulaDataList::SetRecipeCount(DWORD count) {
  // Rows beyond a lowered count stay in the array, so raising the count brings them back.
  m_dwRecipeCount = count;
  PadValues(static_cast<ULONGLONG>(count) * static_cast<ULONGLONG>(m_nodes.GetCount()));
}

double CFormulaDataList::DefaultOfColumn(ULONGLONG index) const {
  const int count = m_nodes.GetCount();
  if (count == 0) return 0.0;
  const CFormulaDataNode* node = GetNodeAt(static_cast<int>(index % static_cast<ULONGLONG>(count)));
  return node ? node->GetRecord().defaultValue : 0.0;
}

void CFormulaDataList::PadValues(ULONGLONG count) {
  if (m_nodes.GetCount() == 0) return;
  // One walk over the variables' defaults instead of a list search per value.
  std::vector<double> defaults;
  // Padding goes on in the column where the array ends: after 4 values with 3 variables, the next
  // one takes the default at index 4 % 3 = 1.
  m_nodes.ForEach([&](const CFormulaDataNode& node) { defaults.push_back(node.GetRecord().defaultValue); });
  while (m_values.size() < count) m_values.push_back(defaults[m_values.size() % defaults.size()]);
}

void CFormulaDataList::InsertValueColumn(int position, double defaultValue) {
  // The new node is already in the list, so one is taken off to get the width the array still has.
  const std::size_t formerCount = static_cast<std::size_t>(m_nodes.GetCount()) - 1;
  if (formerCount == 0) {
    m_values.assign(m_dwRecipeCount, defaultValue);
    return;
  }
  // Rows hidden by a lowered recipe count are widened as well, or they would be out of step when
  // they come back. With two variables and the values 1 2 3 4, a default of 9 at position 1 gives
  // 1 9 2 3 9 4.
  const std::size_t rows = m_values.size() / formerCount;
  std::vector<double> values;
  values.reserve(rows * (formerCount + 1));
  for (std::size_t row = 0; row < rows; ++row) {
    const auto first = m_values.begin() + static_cast<std::ptrdiff_t>(row * formerCount);
    values.insert(values.end(), first, first + position);
    values.push_back(defaultValue);
    values.insert(values.end(), first + position, first + static_cast<std::ptrdiff_t>(formerCount));
  }
  m_values.swap(values);
}

// Runs after the node has left the list, so the caller passes the width from before. Removing
// column 0 of two from 1 2 3 4 leaves 2 4; removing the only variable leaves no values.
void CFormulaDataList::RemoveValueColumn(int position, int formerCount) {
  if (formerCount <= 0) return;
  const std::size_t width = static_cast<std::size_t>(formerCount);
  const std::size_t rows = m_values.size() / width;
  std::vector<double> values;
  values.reserve(rows * (width - 1));
  for (std::size_t row = 0; row < rows; ++row) {
    for (std::size_t column = 0; column < width; ++column) {
      if (column != static_cast<std::size_t>(position)) values.push_back(m_values[row * width + column]);
    }
  }
  m_values.swap(values);
}

// ---- variables ----

CFormulaDataNode* CFormulaDataList::GetNodeAt(int position) const { return m_nodes.At(position); }

CFormulaDataNode* CFormulaDataList::FindNodeById(DWORD id) const {
  CFormulaDataNode* found = nullptr;
  m_nodes.ForEach([&](CFormulaDataNode& node) {
    if (!found && node.GetRecord().id == id) found = &node;
  });
  return found;
}

// Numbers follow the position and change with it; a variable's id stays.
void CFormulaDataList::Renumber() {
  DWORD number = 1;
  m_nodes.ForEach([&](CFormulaDataNode& node) { node.GetRecord().number = number++; });
}

void CFormulaDataList::GiveVariableId(CFormulaDataNode* node) {
  node->GetRecord().id = m_dwNextVariableId;
  // 0 is what an old file's unset counter looks like, so the counter never returns to it.
  m_dwNextVariableId = m_dwNextVariableId == 0xFFFFFFFF ? 1 : m_dwNextVariableId + 1;
}

// Needs the node already in the list, as its index there gives the column to insert. A copied
// variable, too, gets its own id here.
void CFormulaDataList::AfterAdding(CFormulaDataNode* node) {
  RenewListId();
  InsertValueColumn(m_nodes.IndexOf(node), node->GetRecord().defaultValue);
  GiveVariableId(node);
}

BOOL CFormulaDataList::AppendNode(CFormulaDataNode* node) {
  const CFormulaDataNode* last = m_nodes.Last();
  const DWORD number = last ? last->GetRecord().number + 1 : 1;
  std::unique_ptr<CFormulaDataNode> offered(node);
  CFormulaDataNode* added = m_nodes.Append(offered);
  (void)offered.release();  // a refused variable stays the caller's
  if (!added) return FALSE;
  added->GetRecord().number = number;
  AfterAdding(added);
  return TRUE;
}

BOOL CFormulaDataList::InsertNode(CFormulaDataNode* node, int position) {
  std::unique_ptr<CFormulaDataNode> offered(node);
  CFormulaDataNode* added = m_nodes.Insert(offered, position);
  (void)offered.release();  // a refused variable stays the caller's
  if (!added) return FALSE;
  Renumber();
  AfterAdding(added);
  return TRUE;
}

BOOL CFormulaDataList::CopyNode(int position, BOOL toEnd) {
  CFormulaDataNode* clone = m_nodes.Copy(position, toEnd != FALSE);
  if (!clone) return FALSE;
  Renumber();
  // The copy's column is filled with its default, not with the values of the variable it copies.
  AfterAdding(clone);
  return TRUE;
}

BOOL CFormulaDataList::RemoveNodeAt(int position) {
  const int formerCount = m_nodes.GetCount();
  const std::unique_ptr<CFormulaDataNode> node = m_nodes.Remove(position);
  if (!node) return FALSE;
  const DWORD id = node->GetRecord().id;
  Renumber();
  RenewListId();
  RemoveValueColumn(position, formerCount);
  // Otherwise the next save would write a chosen id that has no variable.
  m_chosenIds.erase(std::remove(m_chosenIds.begin(), m_chosenIds.end(), id), m_chosenIds.end());
  return TRUE;
}

// ---- check and addresses ----

ULONGLONG CFormulaDataList::CountWords() const {
  ULONGLONG bits = 0;
  ULONGLONG registerWords = 0;
  m_nodes.ForEach([&](const CFormulaDataNode& node) {
    const tagFormulaVariable& record = node.GetRecord();
    if (record.IsBit()) {
      ++bits;
    } else {
      registerWords += static_cast<ULONGLONG>(record.GetWordCount());
    }
  });
  // Bits are packed 16 to a word within a recipe: 3 register words and 17 bits make 3 + 2 = 5
  // words, so 10 recipes come to 5 * 10 + 2 = 52.
  const ULONGLONG wordsPerRecipe = registerWords + (bits + 15) / 16;
  return wordsPerRecipe * m_dwRecipeCount + 2;
}

// Stops at the first faulty variable and then leaves wordTotal alone. On success it adds to the
// total, so the caller sets the start value and can sum several lists. Without a device no
// variable is tested, but the words still count.
int CFormulaDataList::Check(const CDeviceBase* device, CCompileError* errors, ULONGLONG& wordTotal) const {
  for (CFormulaDataNode* node : CListWalk(m_nodes.GetList())) {
    if (!device) break;
    const tagFormulaVariable& record = node->GetRecord();
    const int port = static_cast<int>(record.port);
    const int type = static_cast<int>(record.addressType);
    const int address = static_cast<int>(record.address);
    const BOOL valid = record.IsBit() ? device->CheckCoilAddress(port, type, address, nullptr)
                                      : device->CheckRegisterAddress(port, type, address, nullptr);
    if (!valid || !addressed_nodes::IsStationKept(record.station)) {
      if (errors) errors->AddItem(CCompileError::kFormulaEntry, static_cast<int>(record.number), nullptr, nullptr);
      return 0;
    }
    // A new recipe row would reach the panel with a value other than the one the pages show.
    if (record.Holds(record.defaultValue)) continue;
    if (errors) errors->AddItem(CCompileError::kFormulaDefault, static_cast<int>(record.number), nullptr, nullptr);
    return 0;
  }
  wordTotal += CountWords();
  return 1;
}

void CFormulaDataList::ConvertAddresses(const CDeviceBase* device) {
  if (!device) return;
  for (CFormulaDataNode* node : CListWalk(m_nodes.GetList())) {
    tagFormulaVariable& record = node->GetRecord();
    CPLCBase* plc = device->GetPLC(static_cast<int>(record.port));
    if (!plc) continue;
    const int from = plc->GetPreviousProtocolId();
    const int to = plc->GetProtocolId();
    if (from == 0 || from == to) continue;
    // Converted in locals, so that a failed conversion leaves the record's type and address as
    // they were.
    int type = static_cast<int>(record.addressType);
    int address = static_cast<int>(record.address);
    if (!CPLCAddressConvert::GetInstance().Convert(record.IsBit() ? FALSE : TRUE, from, type, address, to, &type,
                                                   &address)) {
      continue;
    }
    record.addressType = static_cast<DWORD>(type);
    record.address = static_cast<DWORD>(address);
  }
}

// ---- record ----

void CFormulaDataList::ResetContent() {
  m_nodes.DeleteAll();
  m_values.clear();
  m_chosenIds.clear();
  m_dwNextVariableId = 0;
  m_dwRecipeCount = 0;
  m_dwChosenCount = 0;
  m_wShownStart = 0;
  m_wShownCount = 0;
  std::memset(m_reserved, 0, sizeof(m_reserved));
}

void CFormulaDataList::ReadTail(CByteReader& reader) {
  // Read into a local so that a record ending here keeps the id the list already has.
  DWORD listId = 0;
  if (!reader.ReadU32(listId)) return;
  m_dwListId = listId;
  if (!reader.ReadU32(m_dwNextVariableId) || !reader.ReadU32(m_dwRecipeCount)) return;
  if (!reader.ReadU16(m_wShownStart) || !reader.ReadU16(m_wShownCount)) return;
  DWORD chosenCount = 0;
  if (!reader.ReadU32(chosenCount) || !reader.ReadBytes(m_reserved, sizeof(m_reserved))) return;
  const ULONGLONG valueCount = static_cast<ULONGLONG>(m_dwRecipeCount) * static_cast<ULONGLONG>(m_nodes.GetCount());
  // The product of the two counts may exceed what the data holds, so the array takes the bounded
  // count and FinishLoad deals with the shortfall.
  const std::size_t storedValues = reader.BoundCount(valueCount, sizeof(double));
  m_values.resize(storedValues);
  for (double& value : m_values) reader.ReadDouble(value);
  // The chosen ids follow the last value, so there are none to read when values are absent.
  if (storedValues < valueCount) return;
  m_chosenIds.resize(reader.BoundCount(chosenCount, sizeof(DWORD)));
  for (DWORD& id : m_chosenIds) reader.ReadU32(id);
}

void CFormulaDataList::FinishLoad() {
  const int count = m_nodes.GetCount();
  // The counter starts at 0, so three variables get the ids 0, 1 and 2 and leave it at 3.
  if (m_dwNextVariableId == 0 && count > 0) {
    m_nodes.ForEach([this](CFormulaDataNode& node) { GiveVariableId(&node); });
  }
  m_dwChosenCount = static_cast<DWORD>(m_chosenIds.size());
  // A record that ended before its values still gives every row a value.
  const ULONGLONG needed = static_cast<ULONGLONG>(m_dwRecipeCount) * static_cast<ULONGLONG>(count);
  // Also returns when there are no variables, which keeps the division below from a zero divisor.
  if (needed <= m_values.size()) return;
  const ULONGLONG storedRows = m_values.size() / static_cast<ULONGLONG>(count);
  // The added row stands for one stored in part. With 3 variables, 4 recipes and 10 stored values,
  // 3 rows are whole, the count stays 4 and two defaults complete the last row. A count far beyond
  // the data is lowered to kMaxPaddedRows or the stored rows plus one, whichever is more.
  m_dwRecipeCount = static_cast<DWORD>(std::min<ULONGLONG>(m_dwRecipeCount, std::max<ULONGLONG>(storedRows + 1, kMaxPaddedRows)));
  PadValues(static_cast<ULONGLONG>(m_dwRecipeCount) * static_cast<ULONGLONG>(count));
}

int CFormulaDataList::Load(const BYTE* data, UINT length) {
  CByteReader reader(data, length);
  WORD magic = 0;
  char name[kNameSize];
  WORD count = 0;
  // The header goes into locals first: a record refused here leaves the list as it was, while
  // after ResetContent the old content is gone.
  if (!reader.ReadU16(magic) || magic != kMagic) return 0;
  if (!reader.ReadBytes(name, sizeof(name)) || !reader.ReadU16(count)) return 0;
  ResetContent();
  std::memcpy(m_szName, name, sizeof(name));
  // A variable cut short ends the record: what follows it is not the rest of this recipe.
  if (m_nodes.LoadRecords(reader, count) == count) ReadTail(reader);
  FinishLoad();
  return static_cast<int>(reader.Position());
}

// The fields must keep the order ReadTail expects. Only rows within the recipe count are written,
// so those kept beyond a lowered count do not survive a save and load.
void CFormulaDataList::WriteTail(CByteWriter& writer) {
  m_dwChosenCount = static_cast<DWORD>(m_chosenIds.size());
  writer.WriteU32(m_dwListId);
  writer.WriteU32(m_dwNextVariableId);
  writer.WriteU32(m_dwRecipeCount);
  writer.WriteU16(m_wShownStart);
  writer.WriteU16(m_wShownCount);
  writer.WriteU32(m_dwChosenCount);
  writer.WriteBytes(m_reserved, sizeof(m_reserved));
  const ULONGLONG valueCount = static_cast<ULONGLONG>(m_dwRecipeCount) * static_cast<ULONGLONG>(m_nodes.GetCount());
  for (ULONGLONG i = 0; i < valueCount && !writer.Failed(); ++i) {
    // A value the array lacks is written as its column's default, without growing the array: index
    // 7 among 3 variables is column 7 % 3 = 1.
    writer.WriteDouble(i < m_values.size() ? m_values[i] : DefaultOfColumn(i));
  }
  for (DWORD id : m_chosenIds) writer.WriteU32(id);
}

int CFormulaDataList::Save(BYTE* out, UINT capacity) {
  return SaveThroughWriter(out, capacity, [this](CByteWriter& writer) {
    writer.WriteU16(kMagic);
    writer.WriteBytes(m_szName, kNameSize);
    // Load compares this count with the variables it could read before it goes on to the tail.
    writer.WriteU16(static_cast<WORD>(m_nodes.GetCount()));
    m_nodes.WriteRecords(writer);
    WriteTail(writer);
  });
}

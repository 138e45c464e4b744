// One recipe (a "formula" in the user interface): a named list of variables and a table of
// values, one row per recipe number and one value per variable. The compiler lays the recipe
// out in the panel's internal memory and writes that layout back into the fields below.
#pragma once

#include <vector>

#include "datafeatures/FormulaDataNode.h"
#include "datafeatures/NodeTable.h"
#include "foundation/interfaces/ISerialize.h"
#include "platform/win/WinTypes.h"

class CDeviceBase;
class CCompileError;
class CScreenBase;
namespace COMMON_EX {
class CByteReader;
class CByteWriter;
}  // namespace COMMON_EX

class CFormulaDataList : public COM_INTERFACE_EX::ISerialize {
 public:
  static constexpr WORD kMagic = 0x55AA;
  static constexpr int kNameSize = 24;
  static constexpr int kReservedSize = 16;
  // Bytes of the record around the variables, values and chosen ids.
  static constexpr UINT kHeadSize = 28;
  static constexpr UINT kTailSize = 36;
  // The rows the recipe pages offer. A record that ends before its values is filled up to
  // its recipe count only within this many rows (or the rows it stores), so that a damaged
  // count cannot make the recipe ask for gigabytes.
  static constexpr DWORD kMaxPaddedRows = 99;

  CFormulaDataList();
  CFormulaDataList(const CFormulaDataList&) = delete;
  CFormulaDataList& operator=(const CFormulaDataList&) = delete;
  ~CFormulaDataList() override;

  int Load(const BYTE* data, UINT length) override;
  int Save(BYTE* out, UINT capacity) override;

  // List ids come from the runtime's 15-bit generator, one draw for each 16-bit half. It is
  // seeded with the tick count on the first draw of a thread unless seeded here first.
  static DWORD DrawListId();
  static void SeedListIds(unsigned seed);

  LPCSTR GetName() const { return m_szName; }
  void SetName(LPCSTR name);
  DWORD GetListId() const { return m_dwListId; }
  void RenewListId() { m_dwListId = DrawListId(); }
  DWORD GetNextVariableId() const { return m_dwNextVariableId; }

  DWORD GetRecipeCount() const { return m_dwRecipeCount; }
  void SetRecipeCount(DWORD count);
  // index = recipe row × variable count + position. Outside the values: 0.0, and SetValue
  // changes nothing and returns FALSE (ERROR_INVALID_PARAMETER).
  double GetValue(UINT index) const;
  BOOL SetValue(UINT index, double value);
  UINT GetValueCount() const { return static_cast<UINT>(m_values.size()); }

  int GetNodeCount() const { return m_nodes.GetCount(); }
  void ResetNodeCursor() { m_nodes.GetList().MoveFirst(); }
  CFormulaDataNode* GetNextNode() { return m_nodes.GetList().GetNext(); }
  CFormulaDataNode* GetNodeAt(int position) const;
  CFormulaDataNode* FindNodeById(DWORD id) const;
  // The list owns the variables it receives and destroys the ones it removes. Once it holds
  // the most variables its record can count, it refuses more: the adding operations then
  // answer FALSE and the variable offered stays the caller's.
  BOOL AppendNode(CFormulaDataNode* node);
  BOOL InsertNode(CFormulaDataNode* node, int position);
  BOOL CopyNode(int position, BOOL toEnd);
  BOOL RemoveNodeAt(int position);

  WORD GetShownStart() const { return m_wShownStart; }
  WORD GetShownCount() const { return m_wShownCount; }
  void SetShownRange(WORD start, WORD count) {
    m_wShownStart = start;
    m_wShownCount = count;
  }
  void InitShownRange();
  const std::vector<DWORD>& GetChosenIds() const { return m_chosenIds; }
  void SetChosenIds(const std::vector<DWORD>& ids) { m_chosenIds = ids; }
  const BYTE* GetReserved() const { return m_reserved; }

  // Layout written by the compiler's recipe layout; not stored.
  WORD GetBaseWord() const { return m_wBaseWord; }
  WORD GetWordsPerRecipe() const { return m_wWordsPerRecipe; }
  WORD GetFirstStatusBit() const { return m_wFirstStatusBit; }
  void SetLayout(WORD baseWord, WORD wordsPerRecipe, WORD firstStatusBit);

  // Words the recipe takes in the panel: one row (register words, then the Bit variables
  // packed 16 to a word) times the recipe count, plus the list id and current number words.
  ULONGLONG CountWords() const;
  // 1 when every variable's address is valid on the device; else 0 after adding code 120
  // with the first faulty variable's number. Adds this recipe's words to `wordTotal`.
  int Check(const CDeviceBase* device, CCompileError* errors, ULONGLONG& wordTotal) const;
  // After a port's PLC model changed: moves the addresses to the new model's numbering.
  void ConvertAddresses(const CDeviceBase* device);

  // Places the recipe's block of controls on the screen, laid out on the screen's device, and
  // leaves them selected. FALSE, and nothing added, without a chosen variable.
  BOOL AddControlsToScreen(CScreenBase* screen);
  // How many of the shown recipe rows the block places on the screen: fewer than shown when
  // the page is too low to hold them all.
  int CountBlockRows(const CScreenBase* screen) const;

 private:
  void GiveVariableId(CFormulaDataNode* node);
  void Renumber();
  void InsertValueColumn(int position, double defaultValue);
  void RemoveValueColumn(int position, int formerCount);
  void PadValues(ULONGLONG count);
  double DefaultOfColumn(ULONGLONG index) const;
  void AfterAdding(CFormulaDataNode* node);
  void ResetContent();
  void ReadTail(COMMON_EX::CByteReader& reader);
  void FinishLoad();
  void WriteTail(COMMON_EX::CByteWriter& writer);

  WORD m_wBaseWord = 0;
  WORD m_wWordsPerRecipe = 0;
  WORD m_wFirstStatusBit = 0;
  CNodeTable<CFormulaDataNode, CFormulaDataNode::kRecordSize> m_nodes;
  char m_szName[kNameSize + 1] = {};  // one more, so that 24 stored characters still end
  DWORD m_dwListId = 0;
  DWORD m_dwNextVariableId = 0;
  DWORD m_dwRecipeCount = 0;
  DWORD m_dwChosenCount = 0;
  WORD m_wShownStart = 0;
  WORD m_wShownCount = 0;
  BYTE m_reserved[kReservedSize] = {};
  std::vector<double> m_values;
  std::vector<DWORD> m_chosenIds;
};

// The recipe tables of one project, in the user's order. The project stores them as one
// optional section of the project file and checks that they fit the panel before compiling.
#pragma once

#include "foundation/common/PList.h"
#include "foundation/interfaces/ISerialize.h"
#include "platform/win/WinTypes.h"

class CFormulaDataList;
class CDeviceBase;
class CProject;
class CCompileError;
class CScreenBase;

class CFormulaDataMG : public COM_INTERFACE_EX::ISerialize {
 public:
  static constexpr WORD kMagic = 0x55AA;
  static constexpr UINT kHeaderSize = 4;
  // Words of the panel's recipe memory.
  static constexpr ULONGLONG kMaxWords = 960;
  // The record counts its recipes in 16 bits.
  static constexpr int kMaxLists = 0xFFFF;

  CFormulaDataMG();
  CFormulaDataMG(const CFormulaDataMG&) = delete;
  CFormulaDataMG& operator=(const CFormulaDataMG&) = delete;
  ~CFormulaDataMG() override;

  // 0, and the table unchanged, when the section does not begin with the magic.
  int Load(const BYTE* data, UINT length) override;
  int Save(BYTE* out, UINT capacity) override;

  // 1 when every recipe's addresses are valid on the device and all recipes together fit
  // the panel's recipe memory; else 0 after adding code 120 or 130.
  int Check(const CDeviceBase* device, CCompileError* errors);
  // The same against the project's device.
  int Check(CProject* project, CCompileError* errors);
  void ConvertAddresses(const CDeviceBase* device);
  void ConvertAddresses(CProject* project);

  // Takes the recipe over; FALSE when the table already holds kMaxLists recipes, and the
  // recipe then stays the caller's.
  BOOL AddList(CFormulaDataList* list);
  // Destroys the recipe when the table holds it; FALSE, and the recipe left alone, when not.
  BOOL DeleteList(CFormulaDataList* list);
  CFormulaDataList* FindListByName(LPCSTR name) const;
  bool IsNameUsedByOther(const CFormulaDataList* list) const;
  int GetListCount() const { return m_lists.GetCount(); }
  CFormulaDataList* GetListAt(int index) const;
  CFormulaDataList* GetCurrentList() const { return GetListAt(m_nCurrentIndex); }
  int GetCurrentIndex() const { return m_nCurrentIndex; }
  void SetCurrentIndex(int index) { m_nCurrentIndex = index; }
  // The table's read cursor for walks over the recipes; walks must not nest.
  void MoveFirst() { m_lists.MoveFirst(); }
  CFormulaDataList* GetNext() { return m_lists.GetNext(); }
  // The current recipe's block of controls on the screen; FALSE without a current recipe.
  BOOL AddControlsForCurrentList(CScreenBase* screen);

 private:
  CPList<CFormulaDataList> m_lists;
  int m_nCurrentIndex = 0;
};

// One automatic group of a compiled screen: controls that overlap enough to be redrawn
// together on the panel, in the order they joined, with the control records the device
// backend wrote for them and the address and flag byte of each data-bound member.
#pragma once

#include <vector>

#include "foundation/common/MNEXList.h"
#include "platform/win/Collections.h"
#include "platform/win/WinTypes.h"

class CControlBase;
class CScreenBase;

class CCompileAutoGroup {
 public:
  static constexpr WORD kNoAddress = 0xFFFF;

  explicit CCompileAutoGroup(CScreenBase* owner);
  CCompileAutoGroup(const CCompileAutoGroup&) = delete;
  CCompileAutoGroup& operator=(const CCompileAutoGroup&) = delete;
  // The members stay alive: they belong to their screen.
  virtual ~CCompileAutoGroup();

  void AddMember(CControlBase* control);
  // 1 when the control overlaps a member by at least a quarter of either one's area.
  int Accepts(CControlBase* control) const;
  void AddMemberRecord(CControlBase* control, int recordIndex, int counted);
  // The i-th record index (i taken as 8 bits), -1 past the end.
  int GetMemberRecordIndex(int i) const;
  // Byte 0 of `out` receives the i-th flag byte and its 16-bit word at offset 2 the i-th
  // address, each only while i is within its array.
  void GetMemberCommInfo(int i, BYTE* out) const;

  CScreenBase* GetOwner() const { return m_pOwner; }
  int GetMemberCount() const { return m_members.GetCount(); }
  int IsMember(const CControlBase* control) const;
  const RECT& GetBoundingRect() const { return m_bounds; }
  int GetRecordCount() const { return static_cast<int>(m_recordIndexes.size()); }
  int GetCountedRecords() const { return m_nCountedRecords; }
  int HasTransparentMember() const { return m_bTransparent; }
  int IsClosed() const { return m_bClosed; }
  int HasDataBoundMember() const { return m_bDataBound; }

 private:
  CScreenBase* m_pOwner;
  COMMON_EX::CMNEXList<CControlBase> m_members;
  CList<RECT> m_memberRects;
  RECT m_bounds{0, 0, 0, 0};
  std::vector<int> m_recordIndexes;
  int m_nCountedRecords = 0;
  int m_bTransparent = 0;
  int m_bClosed = 0;
  int m_bDataBound = 0;
  std::vector<BYTE> m_flagBytes;
  std::vector<WORD> m_addresses;
};

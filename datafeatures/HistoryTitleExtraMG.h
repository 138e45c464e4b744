// The header-attached data of data saving items: for an item, one further PLC value that is
// exported with the item's header. Entries are keyed by the item's node id and kept in the
// order they were added; the compiler turns them into compiled records held here for it.
#pragma once

#include <vector>

#include "foundation/interfaces/ISerialize.h"
#include "platform/win/WinTypes.h"

class CProject;
class CDeviceBase;
class CCompileError;
class CHistoryDataMG;

class CHistoryTitleExtraMG : public COM_INTERFACE_EX::ISerialize {
 public:
  struct HisTitleExtraNode {
    INT key = -1;   // the item's node id; -1 until a new item has received one
    INT port = -1;  // negative: the item has no header-attached data
    INT station = 0;
    INT dataType = 1;
    INT registerType = 0;
    INT address = 0;
    INT integerPlaces = 5;
    INT decimalPlaces = 0;
    INT reserved = 0;
  };

#pragma pack(push, 1)
  struct HIS_TITLE_COMPILE {
    BYTE itemIndex = 0;  // item number - 1; 255 for an item without a number
    BYTE port = 0;
    BYTE station = 0;
    BYTE dataType = 0;  // bit 7: a panel-internal address
    WORD address = 0;
    BYTE integerPlaces = 0;
    BYTE decimalPlaces = 0;
    WORD wordCount = 0;
    WORD reserved = 0;
  };
#pragma pack(pop)

  static constexpr UINT kEntrySize = 36;
  static constexpr DWORD kMaxEntries = 511;
  static constexpr int kNoKey = -1;

  // The project is not owned; it reaches the data saving table and the device.
  explicit CHistoryTitleExtraMG(CProject* project);
  CHistoryTitleExtraMG(const CHistoryTitleExtraMG&) = delete;
  CHistoryTitleExtraMG& operator=(const CHistoryTitleExtraMG&) = delete;
  ~CHistoryTitleExtraMG() override;

  // The count, then the entries. A count above the limit is ignored: 4 bytes used and the
  // entries kept; a section shorter than its count yields the whole entries it holds.
  int Load(const BYTE* data, UINT length) override;
  // Nothing at all without entries, so the project leaves the section out.
  int Save(BYTE* out, UINT capacity) override;

  // 1 when every entry's address is valid on the device; each faulty entry adds error 200
  // with its item's number. Entries without data or without an item are not compiled, so
  // they are not checked.
  int Check(CCompileError* errors, const CHistoryDataMG* table, const CDeviceBase* device);
  // The same against the project's data saving table and device; 1 without a project.
  int Check(CCompileError* errors);

  // Valid until the entries change.
  HisTitleExtraNode* FindEntry(int key);
  void SetEntry(int key, const HisTitleExtraNode* entry);
  void AddEntry(const HisTitleExtraNode& entry);
  int RemoveEntry(int key);
  // The steps that give an entry stored for a new item that item's node id.
  void SetCurrentKey(int key);
  void DropPendingEntry();
  const std::vector<HisTitleExtraNode>& GetEntries() const { return m_entries; }

  void ClearCompiled() { m_compiled.clear(); }
  void AddCompiled(const HIS_TITLE_COMPILE& record) { m_compiled.push_back(record); }
  const std::vector<HIS_TITLE_COMPILE>& GetCompiled() const { return m_compiled; }

  CProject* GetProject() const { return m_pProject; }

 private:
  int FindEntryIndex(int key) const;

  CProject* m_pProject;
  std::vector<HisTitleExtraNode> m_entries;
  std::vector<HIS_TITLE_COMPILE> m_compiled;
  // An index rather than a pointer: the array may move when it grows.
  int m_nCurrent = -1;
};

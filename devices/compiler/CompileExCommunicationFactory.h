// The read blocks of the package, kept in groups per (kind, port, station). The kind is a bit
// set chosen by the caller: 16 for the screen being compiled, 1 for the system register areas
// (built without merging), 2 for the addresses of the data links.
#pragma once

#include <memory>

#include "devices/compiler/CompileExCommunicationMG.h"
#include "foundation/common/PList.h"
#include "platform/win/WinTypes.h"

class CControlBase;

class CCompileExCommunicationFactory {
 public:
  static constexpr DWORD kAllGroups = 0xFFFFFFFF;
  static constexpr DWORD kSystemAreas = 1;
  static constexpr DWORD kDataLinks = 2;
  static constexpr DWORD kScreen = 16;

  struct CompileCommMGNode {
    std::unique_ptr<CCompileExCommunicationMG> group;
    DWORD kind = 0;
    WORD port = 0;
    WORD station = 0;
  };

  static CCompileExCommunicationFactory& GetInstance();

  CCompileExCommunicationFactory() = default;
  CCompileExCommunicationFactory(const CCompileExCommunicationFactory&) = delete;
  CCompileExCommunicationFactory& operator=(const CCompileExCommunicationFactory&) = delete;
  ~CCompileExCommunicationFactory();

  // Does nothing when a group of the same port and station, whatever its kind, already reads
  // the range.
  void AddAddress(DWORD kind, WORD port, WORD station, CControlBase* owner, WORD address, WORD count,
                  BOOL isRegister);
  BOOL IsCovered(WORD port, WORD station, WORD address, WORD count, BOOL isRegister) const;
  // kAllGroups destroys every group; another mask the groups whose kind shares a bit with it.
  void RemoveGroups(DWORD mask);
  // Builds the groups not built yet; a group's later references make no further blocks.
  void BuildAll();

  // Every block of every group, group by group in creation order. The caller may change the
  // block in place.
  void ResetIterator();
  BOOL NextBlock(WORD& port, WORD& station, MOULD_COMM_LIST*& block, DWORD& kind);

  // The first group of the port and station (any kind) that holds the address decides;
  // 0xFFFF when none does.
  WORD MapAddress(DWORD kind, WORD port, WORD station, WORD address, WORD count, BOOL isRegister) const;

  int GetGroupCount() const { return m_groups.GetCount(); }

 private:
  using Groups = CPList<CompileCommMGNode>;

  Groups m_groups;
  Groups::tagNode* m_pNextGroup = nullptr;
  CompileCommMGNode* m_pCurrentGroup = nullptr;
};

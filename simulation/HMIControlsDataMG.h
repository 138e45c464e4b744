// Turns every address the project reads at run time into a read registration with the
// communication master before the first request goes out: the controls of every screen
// (with their per-control items), the trend-curve channels, and the port records, data-saving
// items and alarms, which every screen polls.
#pragma once

#include "platform/win/WinTypes.h"
#include "simulation/NumberGroup.h"

class CControlBase;
class CHMICommManager;
class CHMIExecuteLogicProcess;
class CProject;
class CScreenBase;

class CHMIControlsDataMG {
 public:
  // One address to read. Data type 0 is a bit; otherwise the "Var Type" code of a word.
  struct tagAddressItem {
    BYTE port = 255;  // 255: not filled
    BYTE station = 0;
    BYTE dataType = 0;
    BYTE type = 0;  // register or coil type index in the port PLC's lists
    WORD address = 0;
    WORD count = 0;  // 0: by data type
  };
  static constexpr BYTE kNoPort = 255;

  static CHMIControlsDataMG& GetInstance();

  // Without a master the process's own master and logic worker take the registrations; with
  // one, only the logic worker given (if any) receives the logic's addresses.
  explicit CHMIControlsDataMG(CHMICommManager* master = nullptr, CHMIExecuteLogicProcess* logic = nullptr);
  CHMIControlsDataMG(const CHMIControlsDataMG&) = delete;
  CHMIControlsDataMG& operator=(const CHMIControlsDataMG&) = delete;
  virtual ~CHMIControlsDataMG();

  void CollectProject(CProject* project);
  // With a logic kind and item, the range is also handed to the logic worker (once, on the
  // first screen).
  int AddRead(const tagAddressItem& item, CControlBase* control, int logicKind = 0, const void* logicItem = nullptr);
  // 0 when the control type has no address; the write item is filled only where the control
  // writes elsewhere than it reads.
  static int GetControlAddress(CControlBase* control, tagAddressItem& read, tagAddressItem& write);
  static bool GetCurveChannelAddress(CControlBase* control, int channel, tagAddressItem& item);

 private:
  void CollectControl(CControlBase* control);
  void CollectPortItems();
  void CollectDataSavingItems();
  void CollectAlarmItems();
  CHMICommManager& Master() const;
  CHMIExecuteLogicProcess* Logic() const;

  CHMICommManager* m_master;
  CHMIExecuteLogicProcess* m_logic;
  bool m_firstScreen = false;
  CProject* m_project = nullptr;
  CScreenBase* m_screen = nullptr;
};

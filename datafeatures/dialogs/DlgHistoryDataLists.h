// "Save Data Config": how and when the panel saves data (fixed time or trigger, the interval,
// start/stop control and its condition), the RTC control register, and the items of the data
// saving table edited through the item editor. Everything changes in the project at once;
// the two flags tell the opener what to refresh.
#pragma once

#include <memory>

#include "datafeatures/dialogs/DataListDialog.h"

class CComboBox;
class CEdit;
class CHistoryDataNode;

class CDlgHistoryDataLists : public CDataListDialog {
 public:
  enum : UINT {
    kModeId = 2261,
    kIntervalId = 2231,
    kStartStopId = 2262,
    kConditionAddressId = 2232,
    kConditionSetId = 2307,
    kConditionId = 2233,
  };
  enum { kFixedTime = 0, kTrigger = 1 };
  enum : int { kModeParam = 48, kStartStopParam = 58 };
  static constexpr int kIntervalDigits = 5;
  static constexpr int kLongestInterval = 21600;

  CDlgHistoryDataLists(CProject* project, CWnd* parent = nullptr);
  ~CDlgHistoryDataLists() override;

  BOOL IsIntervalChanged() const { return m_intervalChanged; }
  // The condition of parameters 49 to 57 as its two rows show it; both empty when the port
  // has no PLC.
  static bool ConditionTexts(const CProject& project, CString& address, CString& condition);

  BOOL OnInitDialog() override;
  void OnCancel() override;

 protected:
  void Refill() override;
  void RunAdd(int position, BOOL insert) override;
  void RunDelete(int position) override;
  void RunEdit(int position) override;
  void RunCopy(int position, BOOL toEnd) override;
  void AfterCommand() override;
  BOOL OpensErrorKind(DWORD kind) const override;

  void OnModeChanged();
  void OnStartStopChanged();
  void OnIntervalChanged();
  void OnConditionSet();
  DECLARE_MESSAGE_MAP()

 private:
  void CreateControls();
  // Which rows show and where the condition rows sit; parameter 58 follows the choice.
  void ApplyStartStopRule();
  void ShowConditionTexts();
  void PlaceRow(int row, int labelIndex, CWnd& control, int left, int width);

  BOOL m_intervalChanged = FALSE;
  std::unique_ptr<COM_GUI_EX::CGUIEXImageLbl> m_header;
  COM_GUI_EX::CGUIEXImageLbl* m_labels[5] = {};
  std::unique_ptr<CComboBox> m_mode;
  std::unique_ptr<CEdit> m_interval;
  std::unique_ptr<CComboBox> m_startStop;
  std::unique_ptr<CEdit> m_conditionAddress;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_conditionSet;
  std::unique_ptr<CEdit> m_condition;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_close;
};

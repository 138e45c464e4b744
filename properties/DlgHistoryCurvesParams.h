// The channels of a history curves or one-day curves control: per row a data-saving item,
// its vertical range and its colour. For a history curves control with a dynamic vertical
// axis the ranges come from two registers at run time, which the dialog picks instead (mode
// 1) and writes on every OK. The curve data changes only through BuildCurveData after OK.
#pragma once

#include <memory>
#include <vector>

#include "controls/CurveRecords.h"
#include "platform/win/String.h"
#include "platform/win/WinTypes.h"
#include "properties/DataSavingItemLabels.h"
#include "properties/TableDialogBase.h"

class CControlHistoryCurve;
class CEdit;
class CPLCBase;
class CProject;
namespace COM_GUI_EX {
class CGUIEXCtrlList;
class CGUIEXImageLbl;
class CGUIEXSmoothBtn;
}  // namespace COM_GUI_EX

class CDlgHistoryCurvesParams : public CTableDialogBase {
 public:
  static constexpr UINT kTableId = 2111;
  static constexpr UINT kAddId = 2112;
  static constexpr UINT kRemoveId = 2113;
  static constexpr UINT kResetId = 2114;
  static constexpr UINT kMaxAddressId = 2231;
  static constexpr UINT kMinAddressId = 2232;
  static constexpr UINT kSetMaxId = 2291;
  static constexpr UINT kSetMinId = 2292;
  static constexpr int kWidth = 550;
  static constexpr int kHeight = 330;
  static constexpr int kDynamicHeight = 500;
  static constexpr int kItemColumn = 1;
  static constexpr int kMinColumn = 2;
  static constexpr int kMaxColumn = 3;
  static constexpr int kColorColumn = 4;
  static constexpr int kDefaultRows = 3;
  static constexpr COLORREF kReadOnlyRange = 0xEEEEEE;
  static constexpr INT kLinkKind = 128;
  // The item data of a row offered when there was no channel (not added by the person).
  static constexpr DWORD_PTR kOfferedRow = 1;

  // `data` is the control's current block or null.
  CDlgHistoryCurvesParams(const tagHistoryCurveData* data, CWnd* parent);
  ~CDlgHistoryCurvesParams() override;

  // Mode 1 (a dynamic vertical axis) picks the two limit registers of `control`; any other
  // mode is 0.
  void SetDynamicMode(CControlHistoryCurve* control, int mode);
  int GetMode() const { return m_nMode; }

  // After IDOK: the new block, or null when no row named an item. The dialog keeps it.
  const tagHistoryCurveData* BuildCurveData();

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  COM_GUI_EX::CGUIEXCtrlList* GetTable() const { return m_pTable.get(); }
  int GetCurrentRow() const;
  const std::vector<CString>& GetItemLabels() const { return m_items.labels; }
  const tagHistoryCurveLinkRegs& GetMaxLink() const { return m_maxLink; }
  const tagHistoryCurveLinkRegs& GetMinLink() const { return m_minLink; }

 protected:
  void OnAdd();
  void OnRemove();
  void OnReset();
  void OnSetMax();
  void OnSetMin();
  void OnTableClick(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  struct tagChannel {
    DWORD id;
    COLORREF color;
    double max;
    double min;
  };

  void CreateChannelTable();
  void CreateLinkRows();
  void AppendRow(bool empty, DWORD id, double min, double max, COLORREF color);
  void AppendDefaultRows();
  void AddDefaultRows();
  void PickLink(tagHistoryCurveLinkRegs& link, UINT captionText, CEdit* address);
  void ShowLinkText(const tagHistoryCurveLinkRegs& link, CEdit* address);
  // The data-saving item a row names (the last of its label), or -1 for none.
  int ItemOfRow(int row) const;
  int FirstRowWithoutItem() const;
  void RefuseRowWithoutItem(int row);
  // The PLC model a link is read with: its own port's, else the editor's default port's.
  static CPLCBase* LinkPLC(CProject& project, const tagHistoryCurveLinkRegs& link);

  int m_nMode = 0;
  CControlHistoryCurve* m_pControl = nullptr;
  tagHistoryCurveLinkRegs m_maxLink;
  tagHistoryCurveLinkRegs m_minLink;
  tagDataSavingItemLabels m_items;
  std::vector<tagChannel> m_channels;
  tagRowMarker m_marker;
  std::unique_ptr<tagHistoryCurveData> m_pBuilt;
  std::unique_ptr<COM_GUI_EX::CGUIEXCtrlList> m_pTable;
  std::unique_ptr<COM_GUI_EX::CGUIEXImageLbl> m_linkLabels[2];
  std::unique_ptr<CEdit> m_pMaxAddress;
  std::unique_ptr<CEdit> m_pMinAddress;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_pSetMax;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_pSetMin;
};

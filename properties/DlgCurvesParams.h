// The channels of a trend curve: one table row per plotted PLC value (port, station, variable
// and data type, address, range, colour, name), and whether and where the legend shows. The
// control's stored block changes only when the caller stores the block built after OK.
#pragma once

#include <memory>
#include <vector>

#include "platform/win/String.h"
#include "properties/TableDialogBase.h"

class CComboBox;
class CControlCurve;
struct tagCurveData;
namespace COM_GUI_EX {
class CGUIEXCtrlList;
class CGUIEXImageLbl;
class CGUIEXSmoothBtn;
}  // namespace COM_GUI_EX

class CDlgCurvesParams : public CTableDialogBase {
 public:
  static constexpr UINT kTableId = 2111;
  static constexpr UINT kAddId = 2112;
  static constexpr UINT kRemoveId = 2113;
  static constexpr UINT kResetId = 2114;
  static constexpr UINT kLabelPosId = 2121;
  static constexpr UINT kDisplayLabelId = 2130;
  static constexpr int kWidth = 780;
  static constexpr int kHeight = 480;
  static constexpr int kDefaultChannels = 5;
  static constexpr int kPortColumn = 1;
  static constexpr int kStationColumn = 2;
  static constexpr int kVarTypeColumn = 3;
  static constexpr int kDataTypeColumn = 4;
  static constexpr int kAddressColumn = 5;
  static constexpr int kMinColumn = 6;
  static constexpr int kMaxColumn = 7;
  static constexpr int kColourColumn = 8;
  static constexpr int kNameColumn = 9;
  static constexpr int kBitVarType = 0;
  static constexpr int kSignedWordVarType = 1;

  // `data` may be null (no channels yet); it is read here and not kept.
  CDlgCurvesParams(CControlCurve* control, const tagCurveData* data, CWnd* parent);
  ~CDlgCurvesParams() override;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  // After OK: the block of the accepted channels, owned by the dialog until the next build;
  // null when no channel was accepted, so that the caller keeps what it stored.
  const std::vector<BYTE>* BuildCurveData();

  COM_GUI_EX::CGUIEXCtrlList* GetTable() const { return m_pTable.get(); }
  // The row that carries the marker, -1 for none.
  int GetCurrentRow() const;
  const std::vector<CString>& GetRegisterNames() const { return m_registerNames; }
  const std::vector<CString>& GetVarTypeNames() const { return m_varTypeNames; }
  const std::vector<CString>& GetCoilNames() const { return m_coilNames; }

 protected:
  void OnAdd();
  void OnRemove();
  void OnReset();
  void OnDisplayLabel();
  void OnLabelPos();
  void OnTableClick(NMHDR* header, LRESULT* result);
  LRESULT OnCellChanged(WPARAM row, LPARAM column);

  DECLARE_MESSAGE_MAP()

 private:
  // One channel as the dialog holds it; the narrow fields keep only their low byte.
  struct tagChannel {
    BYTE port = 0;
    BYTE station = 0;
    BYTE dataType = 0;
    BYTE varType = kSignedWordVarType;
    DWORD address = 0;
    double minValue = 0.0;
    double maxValue = 100.0;
    COLORREF colour = 0;
    CString name;
  };

  tagChannel DefaultChannel() const;
  void AppendRow(const tagChannel& channel);
  void AddDefaultChannels();
  void CreateTable();
  void CreateLabelControls();
  void ShowDisplayLabel();
  bool ReadRow(int row, tagChannel& channel) const;
  // The first row with a cell among port to maximum that names nothing (and that cell's
  // column), -1 when every row is whole.
  int FirstIncompleteRow(int& column) const;
  int DataTypeIndex(int varType, const CString& name) const;

  CControlCurve* m_pControl;
  WORD m_nDisplayLabel = 1;
  DWORD m_nLabelPos = 0;
  std::vector<tagChannel> m_channels;
  std::vector<CString> m_registerNames;
  std::vector<CString> m_coilNames;
  std::vector<CString> m_varTypeNames;
  tagRowMarker m_marker;
  std::unique_ptr<std::vector<BYTE>> m_pBuilt;
  std::unique_ptr<COM_GUI_EX::CGUIEXCtrlList> m_pTable;
  std::unique_ptr<COM_GUI_EX::CGUIEXImageLbl> m_pLabelPosLabel;
  std::unique_ptr<COM_GUI_EX::CGUIEXImageLbl> m_pDisplayLabelLabel;
  std::unique_ptr<CComboBox> m_pLabelPos;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_pDisplayLabel;
};

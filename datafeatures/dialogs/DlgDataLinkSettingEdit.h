// The project's data links in one table: whether the panel runs them at all, and for each of
// the eight links its source, variable type, write direction and destination. The dialog works
// on a copy of the link block and writes it into the project only when OK succeeds.
#pragma once

#include <array>
#include <memory>

#include "datafeatures/DataLinkMG.h"
#include "platform/ui/DialogEx.h"
#include "platform/win/Geometry.h"

class CComboBox;
class CEdit;
class CDC;
class CProject;
namespace COM_GUI_EX {
class CGUIEXImageLbl;
class CGUIEXSmoothBtn;
}  // namespace COM_GUI_EX

class CDlgDataLinkSettingEdit : public CDialogEx {
 public:
  static constexpr UINT kTemplateId = 6701;
  static constexpr int kRows = tagDataLinkBlock::kMaxLinks;
  // Row i's controls have the first id + i.
  enum : UINT {
    kUseId = 2261,
    kFirstSourceId = 2331,
    kFirstSourcePickId = 2381,
    kFirstVarTypeId = 2431,
    kFirstWriteTypeId = 2481,
    kFirstDestId = 2531,
    kFirstDestPickId = 2581,
    kFirstDeleteId = 2631,
  };
  enum : int { kBit = 0, kSignedWord = 1 };
  enum : int { kUnidirectional = 0, kBidirectional = 1 };
  // The kind the address pickers edit.
  static constexpr int kAddressKind = 128;

  // Without a project the copy is all zero and OK writes nothing.
  explicit CDlgDataLinkSettingEdit(CProject* project, CWnd* parent = nullptr);
  ~CDlgDataLinkSettingEdit() override;

  BOOL OnInitDialog() override;
  void OnOK() override;

  const tagDataLinkBlock& GetWorkingCopy() const { return m_copy; }

 protected:
  void OnUseChanged();
  void OnPickSource(UINT id);
  void OnPickDest(UINT id);
  void OnVarTypeChanged(UINT id);
  void OnWriteTypeChanged(UINT id);
  void OnDelete(UINT id);
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

 private:
  struct tagRow {
    std::unique_ptr<CEdit> source;
    std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> pickSource;
    std::unique_ptr<CComboBox> varType;
    std::unique_ptr<CComboBox> writeType;
    std::unique_ptr<CEdit> dest;
    std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> pickDest;
    std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> remove;
  };

  void CreateControls();
  void CreateRow(int row);
  // Row `row`'s cells from the working copy, or empty while links are not used.
  void ShowRow(int row);
  void ShowEmptyRow(int row);
  CString AddressText(const tagDataLinkItem& link, BOOL source) const;
  void PickAddress(int row, BOOL source);
  void ClearLink(int row);
  // A link the user has just started takes the row's variable type, so that the type shown
  // and the type stored agree from then on.
  void StartLink(int row, int flags);
  int ChosenVarType(int row) const;
  int FlagsForWriteType(int row) const;
  // The edit of an end of a link in use that has no address, with the end's name; else null.
  CEdit* MissingEnd(int row, UINT& nameText) const;

  CProject* m_project;
  tagDataLinkBlock* m_block = nullptr;
  tagDataLinkBlock m_copy{};
  std::unique_ptr<CComboBox> m_use;
  std::unique_ptr<COM_GUI_EX::CGUIEXImageLbl> m_useLabel;
  std::unique_ptr<COM_GUI_EX::CGUIEXImageLbl> m_detailsLabel;
  std::array<tagRow, kRows> m_rows;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_ok;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_cancel;
  CRect m_grid;
  int m_rowHeight = 0;
  std::array<int, 5> m_columnWidths{};
};

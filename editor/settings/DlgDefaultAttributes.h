// The editor's preferences: the font and PLC station new controls and projects take, the
// automatic save interval and the automatic backups. OK writes them to the profile; they
// take effect at the next start.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/Dialog.h"

class CComboBox;
class CDefaultAttributes;
class CEdit;
namespace COM_GUI_EX {
class CGUIEXImageLbl;
class CGUIEXSmoothBtn;
}  // namespace COM_GUI_EX

class CDlgDefaultAttributes : public CDialog {
 public:
  static constexpr UINT kTemplateId = 161;
  static constexpr UINT kFontNameId = 6600;
  static constexpr UINT kFontSizeId = 6601;
  static constexpr UINT kStationId = 6605;
  static constexpr UINT kAutoSaveId = 6607;
  static constexpr UINT kBackupOnId = 6608;
  static constexpr UINT kBackupTimeId = 6609;
  static constexpr UINT kBackupCountId = 6610;

  explicit CDlgDefaultAttributes(CWnd* parent = nullptr);
  ~CDlgDefaultAttributes() override;

  int GetPLCStation() const;

  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

 private:
  CComboBox* AddList(int row, UINT labelText, UINT id);
  CEdit* AddEdit(int row, UINT labelText, UINT id, int value);
  void AddLabel(int row, UINT labelText);

  CDefaultAttributes* m_defaults;
  std::unique_ptr<COM_GUI_EX::CGUIEXImageLbl> m_header;
  std::vector<std::unique_ptr<COM_GUI_EX::CGUIEXImageLbl>> m_labels;
  std::unique_ptr<CComboBox> m_fontName;
  std::unique_ptr<CComboBox> m_fontSize;
  std::unique_ptr<CEdit> m_station;
  std::unique_ptr<CEdit> m_autoSave;
  std::unique_ptr<CComboBox> m_backupOn;
  std::unique_ptr<CEdit> m_backupTime;
  std::unique_ptr<CEdit> m_backupCount;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_ok;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_cancel;
};

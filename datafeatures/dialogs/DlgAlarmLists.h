// "Alarm informations": the project's alarm table as a list, filtered by category, edited
// through the alarm editor, with the table-wide settings (backlight on alarm, history size,
// the hidden display font) and the RTC control register alarms need. There is no Cancel:
// every change is made in the table at once.
#pragma once

#include <memory>
#include <vector>

#include "datafeatures/dialogs/DataListDialog.h"

class CComboBox;
class CEdit;
struct tagAlarmInfoNode;

class CDlgAlarmLists : public CDataListDialog {
 public:
  enum : UINT {
    kFilterId = 6001,
    kPrinterId = 2361,
    kBacklightId = 2307,
    kHistorySizeId = 2231,
    kFontNameId = 2261,
    kFontSizeId = 2262,
  };
  // The compile error kind whose value is an alarm's number.
  static constexpr DWORD kAddressErrorKind = 110;
  static constexpr int kHistorySizeDigits = 8;

  struct tagCategory {
    int type;
    int count;
  };

  CDlgAlarmLists(CProject* project, CWnd* parent = nullptr);
  ~CDlgAlarmLists() override;

  // The categories of the last fill in order of first appearance, with their counts.
  const std::vector<tagCategory>& GetCategories() const { return m_categories; }
  // The "Trigger" and "Address" cells of an alarm; the address names come from the type
  // tables, an address type beyond them giving an empty text.
  static CString TriggerText(const tagAlarmInfoNode& info);
  CString AddressText(const tagAlarmInfoNode& info) const;

  BOOL OnInitDialog() override;
  void OnCancel() override;

 protected:
  void Refill() override;
  void RunAdd(int position, BOOL insert) override;
  void RunDelete(int position) override;
  void RunEdit(int position) override;
  void RunCopy(int position, BOOL toEnd) override;
  BOOL OpensErrorKind(DWORD kind) const override { return kind == kAddressErrorKind; }

  void OnFilterChanged();
  void OnPrinter();
  void OnBacklight();
  void OnHistorySizeChanged();
  void OnFontChanged();
  DECLARE_MESSAGE_MAP()

 private:
  struct tagCoilType {
    CString name;
    BOOL octal;
  };
  void ReadTypeTables();
  void CreateControls();
  void ShowSettings();
  void FillRows(BOOL refillFilter);
  // The category the filter shows; -1 for all.
  int ShownCategory() const;
  void ShowBacklight();

  std::vector<tagCoilType> m_coilTypes;
  std::vector<CString> m_registerTypes;
  std::vector<tagCategory> m_categories;
  int m_total = 0;
  std::unique_ptr<CComboBox> m_filter;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_printer;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_backlight;
  std::unique_ptr<CEdit> m_historySize;
  std::unique_ptr<CComboBox> m_fontName;
  std::unique_ptr<CComboBox> m_fontSize;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_close;
};

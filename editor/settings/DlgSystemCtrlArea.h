// Picks one PLC register for a caller's address record: port, station, register type of the
// given PLC model and address. The record belongs to the caller and changes only on OK; the
// caller's key in it is never written. The coil picker shares the window and its handling.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/Dialog.h"
#include "platform/win/String.h"

class CComboBox;
class CEdit;
class CDeviceBase;
class CPLCBase;
struct tagCommAddressRecord;
namespace COM_GUI_EX {
class CGUIEXImageLbl;
class CGUIEXSmoothBtn;
}  // namespace COM_GUI_EX

class CDlgSystemCtrlArea : public CDialog {
 public:
  static constexpr UINT kTemplateId = 6701;
  // The two lists share one id and the two edits another; the dialog reaches them through
  // its members.
  static constexpr UINT kListId = 6001;
  static constexpr UINT kEditId = 6010;

  CDlgSystemCtrlArea(CDeviceBase* device, CPLCBase* plc, tagCommAddressRecord* record, CWnd* parent = nullptr);
  ~CDlgSystemCtrlArea() override;

  // The name of the setting being edited; set before the dialog runs.
  void SetCaption(LPCSTR text) { m_caption = text ? text : ""; }

  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  // The names offered in the type list, and the labels of the type and address rows.
  virtual void FillTypeList(CComboBox& list);
  virtual UINT TypeLabelText() const;
  virtual UINT AddressLabelText() const;
  // Where a new record starts: the first address of the type the PLC takes.
  virtual int FirstAddress(int type) const;

  // The model's register (or coil) type names, then its pseudo type ("$W" or "$B").
  void AddTypeNames(CComboBox& list, BOOL coils);

  BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

  CPLCBase* m_plc;

 private:
  // The row's label; the row's top.
  int AddLabel(int row, UINT labelText);
  CComboBox* AddList(int row, UINT labelText);
  CEdit* AddEdit(int row, UINT labelText);
  void InitFromRecord();
  // Refuses a field that is no whole number in its range: the message names it and the field
  // takes the focus. False when refused.
  bool NumberAccepted(CEdit& field, UINT labelText, long largest);

  CDeviceBase* m_device;
  tagCommAddressRecord* m_record;
  CString m_caption;
  std::unique_ptr<COM_GUI_EX::CGUIEXImageLbl> m_header;
  std::vector<std::unique_ptr<COM_GUI_EX::CGUIEXImageLbl>> m_labels;
  std::unique_ptr<CComboBox> m_port;
  std::unique_ptr<CEdit> m_station;
  std::unique_ptr<CComboBox> m_type;
  std::unique_ptr<CEdit> m_address;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_ok;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_cancel;
};

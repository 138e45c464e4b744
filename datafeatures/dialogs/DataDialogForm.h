// What the data feature dialogs share: a grid of labelled rows on a dialog whose controls are
// made at run time, the "Please input valid data" message, trimmed texts, and the PLC address
// rows (coil or register type and address, one pair shown at a time).
#pragma once

#include <memory>
#include <vector>

#include "datafeatures/dialogs/DigitPlaceLists.h"
#include "platform/win/String.h"
#include "platform/win/Geometry.h"
#include "platform/win/WinTypes.h"

class CComboBox;
class CEdit;
class CWnd;
class CDC;
class COctOrDecEdit;
class CAdvEdit;
class CProject;
class CDeviceBase;
namespace COM_GUI_EX {
class CGUIEXImageLbl;
class CGUIEXSmoothBtn;
}  // namespace COM_GUI_EX

namespace data_dialog {

// Places before scaling: labels from labelLeft, controls from controlLeft to controlRight, row
// n's top at firstTop + n * pitch.
struct tagFormGrid {
  int labelLeft;
  int labelWidth;
  int controlLeft;
  int controlRight;
  int firstTop;
  int pitch;
};

// Makes the labels and controls of one dialog and keeps the labels.
class CForm {
 public:
  CForm(CWnd& dialog, const tagFormGrid& grid);
  ~CForm();
  CForm(const CForm&) = delete;
  CForm& operator=(const CForm&) = delete;

  COM_GUI_EX::CGUIEXImageLbl* Label(int row, LPCSTR text);
  COM_GUI_EX::CGUIEXImageLbl* Label(int row, UINT textId);
  // The control's place in the row, `left` and `width` (unscaled) inside the control column;
  // a width of 0 reaches to the column's end.
  CRect Place(int row, int height, int left = 0, int width = 0) const;
  std::unique_ptr<CComboBox> List(int row, UINT id, int left = 0, int width = 0);
  std::unique_ptr<CEdit> Edit(int row, UINT id, int limit, BOOL digitsOnly);
  std::unique_ptr<COctOrDecEdit> OctOrDecEdit(int row, UINT id);
  std::unique_ptr<CAdvEdit> AdvEdit(int row, UINT id, int mode, int limit, int left = 0, int width = 0);

 private:
  CWnd& m_dialog;
  tagFormGrid m_grid;
  std::vector<std::unique_ptr<COM_GUI_EX::CGUIEXImageLbl>> m_labels;
};

// The header label across the top, `height` unscaled.
std::unique_ptr<COM_GUI_EX::CGUIEXImageLbl> MakeHeader(CWnd& dialog, int height);
LPCSTR Text(UINT id);
int Scale(int n);
// The window's text without surrounding blanks.
CString Trimmed(const CWnd& window);
// "Please input valid data. (<name>)" in a box, then the focus on the field.
void RefuseField(CWnd& field, LPCSTR name);
// A number past what the field's data type holds, refused with that range and the field's
// text selected for typing over.
void RefuseOutOfRange(CWnd& field, double low, double high);
// An empty station field is refused naming the field, a station past the one byte a panel
// keeps of it with the range it must lie in; true when refused.
bool RefusedStation(CWnd& station, LPCSTR name);
void SetNumber(CWnd& window, int value);
// The open project, when it has a device.
CProject* ProjectWithDevice();
// The first `count` of "==", "<>", ">", "<=", "<", ">="; the chosen one stays chosen while it
// is still offered, else the first is.
void FillComparisons(CComboBox& list, int count);
// The sign of comparison 0 to 5; empty for any other.
LPCSTR ComparisonSign(int comparison);
// The coil (or register) type names of `port`'s PLC, the pseudo type last.
std::vector<CString> TypeNames(const CDeviceBase& device, int port, BOOL coils);
// The length of the longest start of `text` that holds at most `maxBytes` bytes and ends on a
// whole character of the ANSI code page (a double-byte character is never split).
size_t WholeCharacterLength(LPCSTR text, size_t maxBytes);
// "OFF", "ON".
void FillOffOn(CComboBox& list);
// The six number data types, "Bit" to "Float".
void FillNumberTypes(CComboBox& list);
// "COM1".."COM3" and the open project's default port and station in the edit; both disabled
// on a model that talks only to its own PLC.
void SetUpPortAndStation(CComboBox& ports, CEdit& station);

// The coil type and register type lists and the coil and register address edits with their
// labels, in two rows; the bit data type shows the coil pair, every other the register pair.
class CPlcAddressRows {
 public:
  struct tagIds {
    UINT coilTypes;
    UINT registerTypes;
    UINT coilAddress;
    UINT registerAddress;
  };
  CPlcAddressRows();
  ~CPlcAddressRows();
  CPlcAddressRows(const CPlcAddressRows&) = delete;
  CPlcAddressRows& operator=(const CPlcAddressRows&) = delete;

  // Type lists filled for `port` with their first entry chosen, addresses 0.
  void Create(CForm& form, int typeRow, const tagIds& ids, int port);
  void ShowFor(BOOL bit);
  // The coil address edit in octal when `port`'s PLC numbers the chosen coil type so, the
  // number it shows kept.
  void ApplyCoilBase(int port);
  // The chosen type and the address of the shown pair.
  void Set(BOOL bit, int type, int address);
  int Type(BOOL bit) const;
  int Address(BOOL bit) const;
  // The shown address edit when it is empty, with the text id of its name; else null.
  CWnd* EmptyAddress(BOOL bit, UINT& nameText) const;

 private:
  COM_GUI_EX::CGUIEXImageLbl* m_coilLabels[2] = {};
  COM_GUI_EX::CGUIEXImageLbl* m_registerLabels[2] = {};
  std::unique_ptr<CComboBox> m_coilTypes;
  std::unique_ptr<CComboBox> m_registerTypes;
  std::unique_ptr<COctOrDecEdit> m_coilAddress;
  std::unique_ptr<CEdit> m_registerAddress;
};

// The integer places and decimal places rows of a form: their labels and lists, with the
// lists' rules (CDigitPlaceLists).
class CPlacesRows {
 public:
  struct tagIds {
    UINT integerPlaces;
    UINT decimalPlaces;
  };
  CPlacesRows();
  ~CPlacesRows();
  CPlacesRows(const CPlacesRows&) = delete;
  CPlacesRows& operator=(const CPlacesRows&) = delete;

  void Create(CForm& form, int integerRow, const tagIds& ids, UINT integerText, UINT decimalText);
  // The preset of the data type (0 Bit to 5 Float).
  void ApplyDataType(int dataType);
  // Stored counts; an integer count beyond what the type offers shows as the largest offered.
  void Set(int integerPlaces, int decimalPlaces);
  void OnIntegerChanged();
  void OnDecimalChanged();
  void Show(BOOL show);
  int Integer() const;
  int Decimal() const;

 private:
  CDigitPlaceLists m_lists;
  COM_GUI_EX::CGUIEXImageLbl* m_labels[2] = {};
  std::unique_ptr<CComboBox> m_integerList;
  std::unique_ptr<CComboBox> m_decimalList;
};

// The rows that name a PLC condition: port, station, data type, the coil or register address
// pair, and the comparison with its value (OFF/ON for bits, an integer edit, a decimal edit for
// floats). The data type decides which address pair, which value control and how many
// comparisons are shown; a stored data type keeps its ordering of the six number types.
class CTriggerRows {
 public:
  enum { kBit = 0, kSignedWord = 1, kUnsignedWord = 2, kSignedDoubleWord = 3, kUnsignedDoubleWord = 4, kFloat = 5 };
  struct tagIds {
    UINT port;
    UINT station;
    UINT dataType;
    CPlcAddressRows::tagIds address;
    UINT comparison;
    UINT offOn;
    UINT integerValue;
    UINT decimalValue;
    // The labels of the first three rows, where a dialog names them its own way (0: "COM",
    // "PLC Station", "Data Type").
    UINT portText = 0;
    UINT stationText = 0;
    UINT dataTypeText = 0;
  };
  CTriggerRows();
  ~CTriggerRows();
  CTriggerRows(const CTriggerRows&) = delete;
  CTriggerRows& operator=(const CTriggerRows&) = delete;

  // Six rows from `portRow`, filled with the open project's defaults: the bit type, ON, values
  // 0; a bit offers the first `bitComparisons` comparisons. The type lists are those of the
  // project's default port whichever port is chosen.
  void Create(CForm& form, int portRow, const tagIds& ids, int bitComparisons);
  int DataType() const;
  BOOL IsBit() const { return DataType() == kBit; }
  // The value edit the data type shows (bits show none: the integer edit is returned).
  CEdit& ValueEdit() const;
  void ApplyDataTypeRule();
  void ApplyCoilBase();
  // A new data type: its rule, then the coil base for the coil type still chosen.
  void OnDataTypeChanged();
  // The first empty field among station, shown address and shown value, refused with the
  // message and the focus on it; then a value its data type cannot hold, refused with the
  // type's range.
  bool RefusedField() const;
  // Whether the text is a number the data type holds (a register type's value, not a bit);
  // `low` and `high` get the type's range either way.
  static bool TriggerFits(int dataType, const CString& text, double& low, double& high);

  // A stored condition shown: the data type's rule applies before its address is placed.
  void Show(int port, int station, int dataType, int addressType, int address, int comparison);
  void ShowOffOn(BOOL on);
  // The four stored value bytes in the control of the data type: OFF/ON from the first byte,
  // words as 16 bits, double words as 32 bits (each signed or unsigned as its type), a float
  // as its IEEE single with three decimals.
  void ShowValue(const BYTE* value);
  // The shown value into the bytes its data type uses; the others keep what they held.
  void StoreValue(BYTE* value) const;

  CComboBox& Port() const { return *m_port; }
  CEdit& Station() const { return *m_station; }
  CComboBox& Comparison() const { return *m_comparison; }
  CComboBox& OffOn() const { return *m_onOff; }
  CEdit& IntegerValue() const;
  CEdit& DecimalValue() const;
  int StationNumber() const;
  int AddressType() const { return m_address.Type(IsBit()); }
  int Address() const { return m_address.Address(IsBit()); }

 private:
  int m_bitComparisons = 1;
  CPlcAddressRows m_address;
  std::unique_ptr<CComboBox> m_port;
  std::unique_ptr<CEdit> m_station;
  std::unique_ptr<CComboBox> m_dataType;
  std::unique_ptr<CComboBox> m_comparison;
  std::unique_ptr<CComboBox> m_onOff;
  std::unique_ptr<CAdvEdit> m_integerValue;
  std::unique_ptr<CAdvEdit> m_decimalValue;
};

}  // namespace data_dialog

// Empty the list and add the coil (register) type names of `port`'s PLC in the open project,
// the pseudo type last, the first chosen; without an open project or screen the list stays.
void FillCoilTypeCombo(int port, CComboBox* combo);
void FillRegisterTypeCombo(int port, CComboBox* combo);

// One recipe variable: a coil or register of a PLC behind one of the panel's ports, with how
// the recipe pages show it and the value a new recipe row gets. Its 80-byte record is both
// what the editor works on and what the project file stores.
#pragma once

#include "foundation/interfaces/ISerialize.h"
#include "platform/win/WinTypes.h"

class CString;
class CDeviceBase;

// Data types of a recipe variable.
enum tagFormulaDataType : DWORD {
  kFormulaBit = 0,
  kFormulaSignedWord = 1,
  kFormulaUnsignedWord = 2,
  kFormulaSignedDoubleWord = 3,
  kFormulaUnsignedDoubleWord = 4,
  kFormulaFloat = 5,
};

struct tagFormulaVariable {
  static constexpr int kNameSize = 24;
  DWORD number = 0;  // 1-based position in the list
  char name[kNameSize] = {};
  DWORD port = 0;  // 0 to 2 for COM1 to COM3
  DWORD station = 0;
  DWORD dataType = kFormulaBit;
  DWORD addressType = 0;  // coil type (Bit) or register type index of the port's PLC
  DWORD address = 0;
  DWORD integerPlaces = 0;
  DWORD decimalPlaces = 0;
  COLORREF color = 0;
  BYTE reserved1[4] = {};
  double defaultValue = 0.0;
  DWORD id = 0;  // unique within the list; the key of the chosen variable ids
  BYTE reserved2[4] = {};

  bool IsBit() const { return dataType == kFormulaBit; }
  // Words one recipe row gives the variable: 0 for a Bit (it takes one bit of a shared word).
  int GetWordCount() const;
  // Whether a recipe value is one the variable can hold as the panel shows it: 0 or 1 for a
  // Bit; else no more integer digits than its integer places (when it has any), no more
  // decimals than its decimal places, and, for the word types, the value times ten to the
  // decimal places within the word's range.
  bool Holds(double value) const;
  // The lowest and highest value the variable holds as the panel shows it: [0, 1] for a Bit;
  // else its type's range over ten to the decimal places, within its integer places.
  void GetRange(double& low, double& high) const;
};

// Where the compiler's recipe layout placed a variable; owned by the compiler and valid only
// until its next layout.
struct tagFormulaCompiledVariable {
  int port = 0;
  int station = 0;
  int areaCode = 0;
  int wordCount = 0;
  int plcAddress = 0;
  int rowOffset = 0;  // bit index for Bit variables, else word index inside the row
};

class CFormulaDataNode : public COM_INTERFACE_EX::ISerialize {
 public:
  static constexpr UINT kRecordSize = 80;

  CFormulaDataNode() = default;
  explicit CFormulaDataNode(const tagFormulaVariable& record) : m_record(record) {}
  CFormulaDataNode(const CFormulaDataNode&) = delete;
  CFormulaDataNode& operator=(const CFormulaDataNode&) = delete;
  ~CFormulaDataNode() override = default;

  // 80 when the record was read; 0, and the record unchanged, when fewer bytes remain.
  int Load(const BYTE* data, UINT length) override;
  // 80, or 0 when the buffer holds fewer than 80 bytes.
  int Save(BYTE* out, UINT capacity) override;

  // A copy of the record without the compiled placement.
  CFormulaDataNode* Clone() const;

  tagFormulaVariable& GetRecord() { return m_record; }
  const tagFormulaVariable& GetRecord() const { return m_record; }

  const tagFormulaCompiledVariable* GetCompiled() const { return m_pCompiled; }
  void SetCompiled(const tagFormulaCompiledVariable* compiled) { m_pCompiled = compiled; }

 private:
  tagFormulaVariable m_record;
  const tagFormulaCompiledVariable* m_pCompiled = nullptr;
};

// "COM1:1@D100", or with the name "Speed [COM1:1@D100]". The address part names the PLC of
// the variable's port on the given device; it is empty without a device or without a PLC on
// that port.
void FormatFormulaVariableAddress(const tagFormulaVariable& record, CString& text, BOOL withName,
                                  const CDeviceBase* device);

// The property-grid row of the project-wide text settings (device, PLC, serial lines and the
// system control registers): the project's own text, read again on every layout, and a
// button that opens the project settings dialog at the setting.
#pragma once

#include "platform/win/String.h"
#include "platform/win/WinTypes.h"
#include "properties/CustomDlgDsp.h"

struct tagCommAddressRecord;
class CPLCBase;
class CProject;

// "COM%d,%d,%s%d" (the port text of the UI language filled with port + 1, station, the
// register or coil type name of `plc`, address); empty when the record's kind or port is
// unset. A missing record or PLC leaves the text as it was.
void FormatCommAddress(const tagCommAddressRecord* record, CPLCBase* plc, CString& text, int isRegister);

class CSystemConfigStrAttrDsp : public CCustomDlgDsp {
 public:
  CSystemConfigStrAttrDsp(CAttributeBase* attribute, const CRect& rect, UINT id, CWnd* parent);

  void CreateEditor(int firstTime) override;

  // The project's text of a setting; `text` stays as it was for other names.
  static void ProjectText(CProject& project, CAttributeBase& attribute, CString& text);

};

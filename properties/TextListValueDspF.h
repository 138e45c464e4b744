// "List Value" of the text list, the QR-code list and the drop-down list: opens the text
// list dialog on the control's texts and colours and writes them back on OK, into every
// control of a multiple selection.
#pragma once

#include "properties/AttrDspFillCreatorBase.h"

class CTextListValueDspF : public CAttrDspFillCreatorBase {
 public:
  // The error text a QR-code list starts with: an address to show as a code.
  static constexpr unsigned kQRCodeErrorText = 7549;

  static CTextListValueDspF* GetInstance();

  // 1 when the dialog was confirmed, else 0.
  int Fill(CAttributeBase* attribute, CWnd* window, int refill) override;
};

// A 32-bit integer attribute. The octal flag asks the property grid to show and take the
// value in octal (coil addresses of PLCs that number their coils so).
#pragma once

#include "project/AttributeBase.h"

class CAttributeInt : public CAttributeBase {
 public:
  explicit CAttributeInt(CControlBase* owner = nullptr);

  CAttributeBase* Clone(CControlBase* owner) override;

  void SetOctal(int flag) { m_bOctal = flag; }
  int IsOctal() const { return m_bOctal; }

 private:
  int m_bOctal = 0;
};

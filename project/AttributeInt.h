// A 32-bit integer attribute. The octal flag asks the property grid to show and take the
// value in octal (coil addresses of PLCs that number their coils so).
#pragma once

#include "project/AttributeBase.h"

class CAttributeInt : public CAttributeBase {
 public:
  explicit CAttributeInt(CControlBase* owner = nullptr);

  CAttributeBase* Clone(CControlBase* owner) override;

  void SetOctal(int flag) { m_bOctal = flag ? 1 : 0; }
  int IsOctal() const { return m_bOctal; }

 private:
  // In the byte the base class leaves free (AttributeBase.h): an Int takes no more room than
  // its base.
  std::uint8_t m_bOctal = 0;
};

// The editor's only colour scheme: light blue on white, scheme number 1.
#pragma once

#include "foundation/gui/ColorStyleBase.h"

class CColorStyleLightBlue : public CColorStyleBase {
 public:
  CColorStyleLightBlue();

  // The process-wide light-blue scheme, made on first use and kept until exit.
  static CColorStyleLightBlue* GetInstance();
};

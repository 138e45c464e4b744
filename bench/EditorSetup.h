// The editor as tvx sets it up for the benches that make controls: texts, fonts, defaults and
// the unscaled UI; and a page of the kinds a page mostly holds, all selected.
#pragma once

#include <memory>

#include "devices/DeviceBase.h"
#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "project/ControlBase.h"
#include "project/DefaultAttributes.h"
#include "project/ScreenBase.h"
#include "properties/FontNameDspF.h"

namespace bench {

inline void PrepareEditor() {
  CLanguage::GetInstance().SelectLanguage();
  CLanguage::GetInstance().ApplyLanguage();
  CFontNameDspF::GetInstance()->BuildFontList();
  CDefaultAttributes::GetInstance().LoadDefaults();
  if (CParametersBase::GetInstance().Scale(100) == 0) CParametersBase::GetInstance().Init(1.0);
}

// Texts, rectangles, word buttons and bit lights, 60 × 30 each, ten to a row, all selected.
inline std::unique_ptr<CScreenBase> MixedSelectedPage(CDeviceBase* device, int controls) {
  constexpr int kTypes[] = {6, 2, 9, 12};
  auto page = std::make_unique<CScreenBase>(1);
  page->SetDevice(device);
  for (int i = 0; i < controls; ++i) {
    CControlBase* control = page->CreateControl(kTypes[i % 4]);
    control->SetWidth(60);
    control->SetHeight(30);
    control->SetX(10 + (i % 10) * 70);
    control->SetY(10 + (i / 10) * 40);
  }
  page->SelectAll();
  return page;
}

}  // namespace bench

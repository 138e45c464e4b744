// WM_QUERYDRAGICON: asked of a window whose picture while minimised is wanted and that has no
// icon of its own or of its class (the desktop's icon of such a window); the answer is an
// icon or cursor handle. The default answer is the class's icon.
#pragma once

#include "platform/ui/MessageMap.h"

constexpr UINT WM_QUERYDRAGICON = 0x0037;

namespace afx {

struct SigQueryDragIcon {  // HCURSOR OnQueryDragIcon()
  template <class C, class F> static void Call(C* o, F f, MessageCall& m) {
    m.result = reinterpret_cast<LRESULT>((o->*f)());
  }
};

}  // namespace afx

#define ON_WM_QUERYDRAGICON() TAVOLEX_WM_ENTRY(WM_QUERYDRAGICON, SigQueryDragIcon, &ThisClass::OnQueryDragIcon)

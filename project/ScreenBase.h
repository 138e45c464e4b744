// One page of the panel, with its controls and groups.
#pragma once

#include "foundation/interfaces/ICompile.h"
#include "foundation/interfaces/ISerialize.h"

class CScreenBase : public COM_INTERFACE_EX::ISerialize, public COM_INTERFACE_EX::ICompile {
 public:
  CScreenBase() = default;

  // The next drawing pass re-renders every control of the page.
  void SetModified() { m_bRefresh = 1; }
  int IsRefreshPending() const { return m_bRefresh; }

 private:
  UINT m_bRefresh = 0;
};

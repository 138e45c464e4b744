// The property grid's factory of in-place editors. An attribute points at one creator (a
// process-wide singleton of a derived class, never freed by the attribute) and asks it for an
// editor row when the grid shows the attribute.
#pragma once

#include "platform/win/WinTypes.h"

class CAttributeBase;
class CAttributeDspBase;
class CRect;
class CWnd;

class CAttrDspCreatorBase {
 public:
  CAttrDspCreatorBase() = default;
  CAttrDspCreatorBase(const CAttrDspCreatorBase&) = delete;
  CAttrDspCreatorBase& operator=(const CAttrDspCreatorBase&) = delete;
  virtual ~CAttrDspCreatorBase() = default;

  // A new editor row for the attribute, owned by the caller; null when this creator makes
  // none for it.
  virtual CAttributeDspBase* Create(CAttributeBase* attribute, const CRect& rect, UINT id, CWnd* parent) = 0;
  // Which of its row classes this creator makes for the attribute, for a creator that makes
  // more than one: a row is reused only for attributes of its own kind.
  virtual int RowKind(CAttributeBase* /*attribute*/) { return 0; }
};

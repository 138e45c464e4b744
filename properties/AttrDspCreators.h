// The editor creators of the basic value types. Each is a process-wide singleton with no
// state: an attribute keeps a pointer to one, and the list windows compare those pointers
// to decide whether a parked row can show another attribute.
#pragma once

#include "properties/AttrDspCreatorBase.h"

class CAttrDspStringCreator : public CAttrDspCreatorBase {
 public:
  static CAttrDspStringCreator* GetInstance();
  CAttributeDspBase* Create(CAttributeBase* attribute, const CRect& rect, UINT id, CWnd* parent) override;
};

class CAttrDspIntegerCreator : public CAttrDspCreatorBase {
 public:
  static CAttrDspIntegerCreator* GetInstance();
  CAttributeDspBase* Create(CAttributeBase* attribute, const CRect& rect, UINT id, CWnd* parent) override;
};

class CAttrDspDoubleCreator : public CAttrDspCreatorBase {
 public:
  static CAttrDspDoubleCreator* GetInstance();
  CAttributeDspBase* Create(CAttributeBase* attribute, const CRect& rect, UINT id, CWnd* parent) override;
};

class CAttrDspSelectCreator : public CAttrDspCreatorBase {
 public:
  static CAttrDspSelectCreator* GetInstance();
  CAttributeDspBase* Create(CAttributeBase* attribute, const CRect& rect, UINT id, CWnd* parent) override;
};

class CAttrDspCustomDlgCreator : public CAttrDspCreatorBase {
 public:
  static CAttrDspCustomDlgCreator* GetInstance();
  CAttributeDspBase* Create(CAttributeBase* attribute, const CRect& rect, UINT id, CWnd* parent) override;
};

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

class CAttrDspColorCreator : public CAttrDspCreatorBase {
 public:
  static CAttrDspColorCreator* GetInstance();
  CAttributeDspBase* Create(CAttributeBase* attribute, const CRect& rect, UINT id, CWnd* parent) override;
};

// Picture files (kind 0).
class CAttrDspFileCreator : public CAttrDspCreatorBase {
 public:
  static CAttrDspFileCreator* GetInstance();
  CAttributeDspBase* Create(CAttributeBase* attribute, const CRect& rect, UINT id, CWnd* parent) override;
};

class CAttrDspCustomShowValueDlgCreator : public CAttrDspCreatorBase {
 public:
  static CAttrDspCustomShowValueDlgCreator* GetInstance();
  CAttributeDspBase* Create(CAttributeBase* attribute, const CRect& rect, UINT id, CWnd* parent) override;
};

class CAttrDspCtrlDspVDlgCreator : public CAttrDspCreatorBase {
 public:
  static CAttrDspCtrlDspVDlgCreator* GetInstance();
  CAttributeDspBase* Create(CAttributeBase* attribute, const CRect& rect, UINT id, CWnd* parent) override;
};

class CAttrDspCtrlPermissionDlgCreator : public CAttrDspCreatorBase {
 public:
  static CAttrDspCtrlPermissionDlgCreator* GetInstance();
  CAttributeDspBase* Create(CAttributeBase* attribute, const CRect& rect, UINT id, CWnd* parent) override;
};

// The panel settings of the screen page, by value type: yes/no, number, text, choice; no row
// for other types.
class CAttrDspSystemConfig : public CAttrDspCreatorBase {
 public:
  static CAttrDspSystemConfig* GetInstance();
  CAttributeDspBase* Create(CAttributeBase* attribute, const CRect& rect, UINT id, CWnd* parent) override;
  int RowKind(CAttributeBase* attribute) override;
};

// The level passwords and the USB update password.
class CAttrDspPermissionConfig : public CAttrDspCreatorBase {
 public:
  static constexpr UINT kUSBPasswordName = 7246;
  static CAttrDspPermissionConfig* GetInstance();
  CAttributeDspBase* Create(CAttributeBase* attribute, const CRect& rect, UINT id, CWnd* parent) override;
  int RowKind(CAttributeBase* attribute) override;
};

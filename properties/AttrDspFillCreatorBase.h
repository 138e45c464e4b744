// The property grid's filler of choice lists. An attribute points at one filler (a
// process-wide singleton of a derived class, never freed by the attribute); the filler puts
// the attribute's choices into a combo box and selects the current one, or opens the dialog
// that edits the value.
#pragma once

class CAttributeBase;
class CWnd;

class CAttrDspFillCreatorBase {
 public:
  CAttrDspFillCreatorBase() = default;
  CAttrDspFillCreatorBase(const CAttrDspFillCreatorBase&) = delete;
  CAttrDspFillCreatorBase& operator=(const CAttrDspFillCreatorBase&) = delete;
  virtual ~CAttrDspFillCreatorBase() = default;

  // `reset` non-zero refills the list before selecting. 0 when nothing further happened.
  virtual int Fill(CAttributeBase* attribute, CWnd* window, int reset) = 0;
};

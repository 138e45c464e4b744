// A screen's Custom list ("Page Attributes"): the page's ID and name, the panel model and PLC
// it was made for, its page number on the panel, whether it is the start-up page, how the
// panel preloads it and the language of its edit boxes. The first four are bound by
// position, the others by name in either language; the three added in later versions (Page
// ID, Startup Preload, Edit UI Type) are made when a file lacks them.
#pragma once

#include "project/ScrAttrList.h"

class CScrCustomAttributes : public CScrAttrList {
 public:
  enum Slot : int { kID, kPageName, kDeviceType, kPLCType, kPageID, kStartupPage, kStartupPreload, kEditUIType,
                    kSlotCount };
  static constexpr UINT kCaptionId = 7200;

  CScrCustomAttributes(CScreenBase* owner, int create);

  void Bind() override;

  int GetID() const;
  void SetID(int id);
  CString GetPageName() const;
  void SetPageName(LPCSTR name);
  void SetPageNameReadOnly(int flag);
  CString GetDeviceType() const;
  void SetDeviceType(LPCSTR name);
  CString GetPLCType() const;
  void SetPLCType(LPCSTR name);
  int IsStartupPage() const;
  void SetStartupPage(int flag);
  void ShowStartupPage(int flag);
  // Without running the attribute's change handler.
  void SetStartupPageQuiet(int value);
  void ShowPageID(int flag);
  int GetStartupPreload() const;
  void SetStartupPreload(int value);
  void ShowStartupPreload(int flag);
  int GetEditUIType() const;
  void ShowEditUIType(int flag);

 private:
  void BindNamed();
  void MakeMissing();
  void ApplyFlags();

};

// The base of a screen's attribute lists: the same list and record as a control's groups,
// owned by a screen instead of a control. Each kind makes its attributes in a fixed order and
// binds them again after every load, so lists from any file get today's names and flags.
//
// Kinds: 100 Hide, 101 Style (shown as "Display"), 102 Custom (page attributes), 103 System
// settings, 104 Permissions, 200 the cloud-cover page's own list. The screen record stores
// Hide, Style and Custom (and the cloud-cover list on that page); System and Permissions are
// made anew with every screen.
#pragma once

#include "project/AttrList.h"

class CScreenBase;

class CScrAttrList : public CAttrList {
 public:
  enum : int { kKindScrHide = 100, kKindScrStyle = 101, kKindScrCustom = 102, kKindScrSystem = 103,
               kKindScrPermission = 104, kKindScrCloudCover = 200 };

  explicit CScrAttrList(CScreenBase* owner, int kind = kKindNone);

  // A list of the same kind made without attributes, filled with copies of these, bound.
  virtual CScrAttrList* Clone(CScreenBase* owner);
  CScreenBase* GetOwnerScreen() const { return m_pOwnerScreen; }
  // Links the attribute after the one at position n (0 = first); 0, and the caller keeps the
  // attribute, when the list is shorter.
  int InsertAttributeAfter(CAttributeBase* attribute, int n);
  int GetShownCount() const;

 protected:
  // The k-th attribute goes to slot k; with `rename` it takes the slot's name in the current
  // language, and with `ownerScreen` a change of it marks the screen modified.
  void BindPositions(const tagAttrSlot* slots, int count, int rename, int ownerScreen);
  // The first attribute named as text `id` in either language (renamed to the current one).
  CAttributeBase* FindNamed(UINT id);
  // The first attribute whose name is `format` of text `id` filled with `index`, in either
  // language.
  CAttributeBase* FindNamedIndexed(UINT id, int index);
  CAttributeBase* MakeAttribute(UINT nameId, int type);
  void GiveOwnerScreen(CAttributeBase* attribute);

 private:
  CScreenBase* m_pOwnerScreen;
};

// The list of kind 100 to 104; null for any other kind. With `create` the list makes and
// binds its attributes; without, it stays empty for a load or a clone.
CScrAttrList* CreateScreenAttributeList(CScreenBase* owner, int kind, int create);
// A control permission as the property grid shows it: with bit 7 set the levels (1 to 6) of
// bits 0 to 5, separated by commas; otherwise the byte in decimal.
void FormatPermissionText(BYTE permission, CString& text);

// The property page of a screen: its System Settings, System Permission, Page Attributes and
// Display lists, and the cloud cover list when the screen has one.
#pragma once

#include "properties/DspPage.h"

class CScreenBase;

class CDspScreen : public CDspPage {
 public:
  static constexpr UINT kFirstListId = 512;
  // The System Permission list starts collapsed on a fresh installation.
  static constexpr int kPermissionListKey = 1;

  CDspScreen(CScreenBase* screen, const CRect& rect, UINT id, CWnd* pane);

  void SetScreen(CScreenBase* screen);
  CScreenBase* GetScreen() const { return m_pScreen; }

 protected:
  bool LayOutLists(CRect& rect) override;
  void AfterChange(WPARAM kind, LPARAM lParam) override;
  bool RelaysRefresh() const override { return false; }

 private:
  CScreenBase* m_pScreen = nullptr;
};

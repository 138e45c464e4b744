// One look per state key of a kit control (the smooth button's normal, pressed, hover,
// disabled and focused looks) and the current state. All states share one snapshot of the
// parent's pixels under the control, taken on the first Draw.
#pragma once

#include <memory>

#include "foundation/common/MNEXList.h"
#include "foundation/gui/ControlStyle.h"

namespace COM_GUI_EX {

class CControlMultiStyle {
 public:
  CControlMultiStyle();
  virtual ~CControlMultiStyle();
  CControlMultiStyle(const CControlMultiStyle&) = delete;
  CControlMultiStyle& operator=(const CControlMultiStyle&) = delete;

  virtual void Draw(CDC* dc, CWnd* control);
  virtual void SetParams(int a, int b, int c);

  BOOL AddState(int key);
  BOOL HasState(int key) const;
  BOOL SetState(int key);
  int GetCurrentState() const { return m_nCurrentKey; }
  int GetStateCount() const { return m_nCount; }
  CControlStyle* FindStyle(int key) const;
  void SetModified();

  void LoadStateImage(UINT id, LPCSTR type, HINSTANCE module, int key);
  void LoadImage(UINT id, LPCSTR type, HINSTANCE module);
  void SetStateImagePos(int x, int y, int key);
  void SetStateBkColor(COLORREF colour, int key);
  void SetStateBorderColor(COLORREF colour, int key);
  void SetStateTextColor(COLORREF colour, int key);
  void SetStateTextOffset(int x, int y, int key);

  void SetImageMode(int mode);
  void SetBkColor(COLORREF colour);
  void SetTransparent(int flag);
  void SetBorderColor(COLORREF colour);
  void SetBorderStyle(int style);
  void SetTextColor(COLORREF colour);
  void SetFontFace(LPCSTR face);
  void SetFontSize(int points);
  void SetTextOffset(int x, int y);

 private:
  template <class Apply>
  void ForEachStyle(Apply apply) {
    for (auto* node = m_styles.GetHead(); node; node = node->pNext) apply(*node->pItem);
  }
  void TakeBackgroundSnapshot(CDC* target, CWnd* control);

  COMMON_EX::CMNEXList<CControlStyle> m_styles;
  COMMON_EX::CMNEXList<int> m_keys;
  int m_nCount = 0;
  int m_nCurrentKey = 0;
  CControlStyle* m_pCurrentStyle = nullptr;
  std::unique_ptr<CDC> m_pBackgroundDC;
  std::unique_ptr<CBitmap> m_pBackgroundBitmap;
  HGDIOBJ m_hOldBackground = nullptr;
};

}  // namespace COM_GUI_EX

// The row of a text attribute: a one-line UTF-16 edit and a button that opens the multi-line
// text editor. A control's texts the code page cannot hold are kept in the program's marked
// Unicode form (the project's Unicode strings); the row shows them decoded. A text of several
// lines shows them joined on the row's one line and is changed in the editor only: typing on
// the row would drop its line breaks.
#pragma once

#include <memory>

#include "platform/gdi/Brush.h"
#include "properties/AttributeDspBase.h"

class CUnicodeEdit;
class CStringW;
namespace COM_GUI_EX {
class CGUIEXSmoothBtn;
}

class CStringInputAttrDsp : public CAttributeDspBase {
 public:
  static constexpr UINT kEditId = 2;
  static constexpr UINT kButtonId = 6;
  static constexpr UINT kLockedText = 8282;

  CStringInputAttrDsp(CAttributeBase* attribute, const CRect& rect, UINT id, CWnd* parent);
  ~CStringInputAttrDsp() override;

  void CreateEditor(int firstTime) override;
  void ClearValue() override;
  // Opens the text editor dialog.
  void Activate() override;

  // The lines of `text` joined by a visible mark, for a row of one line.
  static CStringW OneLine(const CStringW& text);

  CUnicodeEdit* GetEdit() const { return m_pEdit.get(); }
  COM_GUI_EX::CGUIEXSmoothBtn* GetButton() const { return m_pButton.get(); }

 protected:
  void OnEditChange();
  void OnOpenDialog();
  LRESULT OnCtlColorEdit(WPARAM wParam, LPARAM lParam);
  LRESULT OnCtlColorStatic(WPARAM wParam, LPARAM lParam);
  void OnDestroy();

  DECLARE_MESSAGE_MAP()

 private:
  // The attribute's text as the user reads it.
  CStringW ShownText() const;
  HBRUSH ReadOnlyBrush(HWND child, HDC dc);
  void PlaceButton(const CRect& client);
  // Stores the text, as typed on the row or taken from the editor.
  void Commit(const CStringW& text);
  // Shows the text on the row, its lines joined, without taking it as typed.
  void ShowQuietly(const CStringW& text);
  void DestroyChildren();
  static bool FitsCodePage(const CStringW& text);
  void RefuseLastChange();

  std::unique_ptr<CUnicodeEdit> m_pEdit;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_pButton;
  CBrush m_readOnlyBrush;
  // The row shows a text of several lines joined: its edit holds no text to take.
  bool m_bShowsLines = false;
};

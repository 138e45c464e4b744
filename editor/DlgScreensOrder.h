// The order of the project's screens: one row per screen with its number and name and an
// "Up" and a "Down" picture. A click on a picture moves that screen one place at once, and
// every page reference of every control follows it; moves are final (Cancel keeps them and
// they are not undone).
#pragma once

#include <memory>

#include "properties/DlgOutputBase.h"

class CImageList;
class CProject;
namespace COM_GUI_EX {
class CGUIEXCtrlList;
class CGUIEXImageLbl;
class CGUIEXSmoothBtn;
}  // namespace COM_GUI_EX

class CDlgScreensOrder : public CDlgOutputBase {
 public:
  static constexpr UINT kListId = 2111;
  static constexpr UINT kDownPicture = 351;
  static constexpr UINT kUpPicture = 352;
  static constexpr int kUpImage = 0;
  static constexpr int kDownImage = 1;
  static constexpr int kIndexColumn = 0;
  static constexpr int kNameColumn = 1;
  static constexpr int kUpColumn = 2;
  static constexpr int kDownColumn = 3;
  static constexpr int kWidth = 480;
  static constexpr int kHeight = 360;
  static constexpr int kRowHeight = 18;

  // Works on the application's current project.
  explicit CDlgScreensOrder(CWnd* parent);
  ~CDlgScreensOrder() override;

  // 1 when a move took the current screen's place.
  int CurrentScreenMoved() const { return m_currentMoved; }
  // Whether any screen moved, so that the caller knows the project changed.
  BOOL AnyScreenMoved() const { return m_anyMoved; }
  // Moves the row's screen one place up or down; a move past either end does nothing.
  void MoveScreen(int row, BOOL up);

  COM_GUI_EX::CGUIEXCtrlList* GetList() const { return m_pList.get(); }
  const CRect& GetPlace() const { return m_place; }

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 protected:
  void OnListClick(NMHDR* header, LRESULT* result);
  LRESULT OnClickSettled(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void CreateImages();
  void CreateList(const CRect& client);
  void Fill();

  // The click being served: the kit list tells of a press on a new cell as the list view does,
  // and the second word of the same press must not move the screen back.
  struct tagServedClick {
    bool pending = false;
    int row = -1;
    int column = -1;
    POINT point{};
  };

  CProject* m_project = nullptr;
  tagServedClick m_served;
  CRect m_place;
  int m_currentMoved = 0;
  BOOL m_anyMoved = FALSE;
  std::unique_ptr<CImageList> m_pImages;
  std::unique_ptr<COM_GUI_EX::CGUIEXImageLbl> m_pHeader;
  std::unique_ptr<COM_GUI_EX::CGUIEXCtrlList> m_pList;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_pOk;
};

// One entry of the GIF library: its kind, its description and the frames (at most ten) that
// the animation's states show, the first of them also the preview. A new entry comes from a
// GIF file the library dialog read; an existing one is edited in place by the library after OK.
#pragma once

#include <memory>

#include "platform/win/Collections.h"
#include "platform/win/String.h"
#include "platform/win/WinTypes.h"
#include "properties/TableDialogBase.h"

class CComboBox;
class CEdit;
class CImageList;
struct tagGifEntry;
namespace COM_GUI_EX {
class CGUIEXCtrlList;
class CGUIEXGIF;
class CGUIEXImageLbl;
}  // namespace COM_GUI_EX

class CDlgGifDetail : public CTableDialogBase {
 public:
  static constexpr UINT kKindListId = 9200;
  static constexpr UINT kDescriptionId = 9201;
  static constexpr UINT kFrameTableId = 2111;
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 620;
  static constexpr int kMaxChosen = 10;
  static constexpr int kMaxDescription = 30;
  static constexpr int kSelectColumn = 3;
  static constexpr int kChosenImage = 0;
  static constexpr int kNotChosenImage = 1;
  static constexpr UINT kChosenPicture = 228;
  static constexpr UINT kNotChosenPicture = 229;
  static constexpr UINT kLargeChosenPicture = 226;
  static constexpr UINT kLargeNotChosenPicture = 227;
  static constexpr UINT kLimitText = 9154;
  static constexpr UINT kNoFrameText = 9155;

  // `frames` is the caller's list, filled with the chosen frame indexes on OK.
  CDlgGifDetail(CWordArray* frames, CWnd* parent);
  ~CDlgGifDetail() override;

  // A new entry from the file at `path`, shown with `player` (the caller's).
  void SetNewGif(LPCSTR path, COM_GUI_EX::CGUIEXGIF* player);
  // False when the library has no entry of that GUID.
  bool SetEditGuid(const GUID* id);
  void GetResult(BYTE& kind, CString& description) const;

  // Frames 0, s, 2s … (s = count / 10 rounded up) while fewer than ten are chosen.
  static CWordArray DefaultFrames(UINT frameCount);
  // "Gif" + "<entries>_<file title>", cut to 30 characters.
  static CString DefaultDescription(LPCSTR path, int entryCount);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  COM_GUI_EX::CGUIEXCtrlList* GetFrameTable() const { return m_pFrames.get(); }
  int GetChosenCount() const { return m_nChosen; }

 protected:
  void OnFrameClick(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  void CreateFields();
  void CreateFrameTable();
  void FillFrames(const CWordArray& chosen);

  CWordArray* m_pFrameList;
  bool m_bNew = false;
  CString m_strPath;
  COM_GUI_EX::CGUIEXGIF* m_pPlayer = nullptr;
  GUID m_guid{};
  tagGifEntry* m_pEntry = nullptr;
  int m_nChosen = 0;
  BYTE m_kind = 0;
  CString m_strDescription;
  std::unique_ptr<COM_GUI_EX::CGUIEXImageLbl> m_labels[3];
  std::unique_ptr<CComboBox> m_pKind;
  std::unique_ptr<CEdit> m_pDescription;
  std::unique_ptr<COM_GUI_EX::CGUIEXCtrlList> m_pFrames;
  std::unique_ptr<CImageList> m_pMarks;
};

// What the text list (types 16 and 25) and the drop-down list (type 31) share: one text
// and one colour per entry, kept in two byte attributes, an entry shown in the editor, the
// register's value type and a background picture.
#pragma once

#include "project/ControlBase.h"

class CControlTextListBase : public CControlBase {
 public:
  CControlTextListBase(CScreenBase* owner, int make) : CControlBase(owner, make) {}

  int SetBounds(int x1, int y1, int x2, int y2) override;
  void SetText(LPCSTR text) override;
  LPCSTR GetText() override;
  LPCWSTR GetTextW() override;
  int AppendCompileData(int kind, tagFirstGenerationData& data) override;
  int GetItemCount() override { return GetListItemCount() + 1; }
  int GetImageQuality(int item, int& quality) override;
  COLORREF GetItemBackColor(int item) override;
  CAttributeBase* GetDataBlockAttribute() override { return m_pListValue; }
  void CreateAttributeGroups() override;
  void BindAttributes() override;

  // The texts of "List Value"; the array is left as it was when there are none.
  void GetListTexts(CStringArray& texts);
  void SetListTexts(const CStringArray& texts);
  // Appends the stored colours (callers empty the array first).
  void GetListBackColors(CDWordArray& colours);
  // An empty array keeps the stored colours.
  void SetListBackColors(const CDWordArray& colours);
  int GetListItemCount();
  void SetListItemCount(int count);
  int GetDisplayStatus();
  void SetDisplayStatus(int status);
  void SetListValueBytes(const BYTE* data, UINT size);
  int GetPictureData(BYTE* buffer, UINT length);
  void SetPictureData(const BYTE* data, UINT size);
  void SetBackImage(LPCSTR name);
  int GetVarType();

 protected:
  // Background colour of the rendered states; in the web export the QR list keeps pictures.
  virtual int IsPictureOnly() { return 0; }
  // Replaces the text of the entry at "Display Status"; nothing for an index outside.
  void ReplaceShownText(const CString& text);
  // The reset both lists share, with the background colour of each.
  void ResetListDefaults(COLORREF back);
  // The entry the editor shows (-1 for none) and its text, decoded, and colour.
  struct tagShownEntry {
    int index = -1;
    LPCWSTR text = nullptr;
    CString stored;
    COLORREF colour = 0;
  };
  tagShownEntry ChooseEntry();

  CAttributeBase* m_pVarType = nullptr;
  CAttributeBase* m_pItemCount = nullptr;
  CAttributeBase* m_pListValue = nullptr;
  CAttributeBase* m_pDisplayStatus = nullptr;
  CAttributeBase* m_pBackColors = nullptr;
  CAttributeBase* m_pPictureData = nullptr;
  CAttributeBase* m_pBackImage = nullptr;
  CDWordArray m_colours;  // scratch while drawing
};

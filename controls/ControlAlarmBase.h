// The alarm bar (type 21): a one-line strip with a time prefix and the text of an alarm of
// the project's alarm table, limited to a range of alarm types. The alarm list derives from
// it and shares its attributes, fonts and texts.
#pragma once

#include "platform/win/String.h"
#include "project/ControlBase.h"

struct tagAlarmEventRecord;

class CControlAlarmBase : public CControlBase {
 public:
  static constexpr int kType = 21;

  CControlAlarmBase(CScreenBase* owner, int make);
  ~CControlAlarmBase() override = default;

  int SetBounds(int x1, int y1, int x2, int y2) override;
  // One state for the background and one per alarm of the project's table.
  int GetItemCount() override;
  int GetImageQuality(int item, int& quality) override;
  COLORREF GetItemBackColor(int item) override;
  int GetAreaRect(int kind, CRect& out) override;
  CAttributeBase* GetDataBlockAttribute() override { return m_pAlarmAdd; }
  void CreateAttributeGroups() override;
  void BindAttributes() override;
  void ResetDefaults() override;
  void DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) override;
  // An alarm's item clears its surface before its text is drawn. (The drawing of the whole
  // control is not described for the memo: it lays out the rows that the record reads.)
  bool DrawsItemWhole(int item) override { return item >= 1; }

  // The alarm table's font, its stored size taken out of the UI scale; nothing without a
  // project.
  virtual void SetAlarmFont(COM_GUI_EX::CGUIEXDC* surface);
  // The first alarm text whose type lies in the control's range; null when none.
  virtual LPCSTR GetSampleAlarmText();
  // The text of the alarm at that position of the table; null when there is none.
  virtual LPCSTR GetAlarmText(int index);

  int GetBackImageData(BYTE* buffer, UINT length);
  void SetBackImageData(const BYTE* data, UINT size);
  void SetBackImage(LPCSTR name);
  LPCSTR GetDisplayFormat();
  void SetDisplayFormat(LPCSTR text);
  COLORREF GetTimeColor();
  COLORREF GetValidColor();
  COLORREF GetConfirmColor();
  COLORREF GetRemovedColor();
  int GetAlarmStartType();
  int GetAlarmEndType();
  int GetTimeMode();
  int IsDisplayValid();
  int IsDisplayConfirm();
  void SetDisplayConfirm(int on);
  int IsDisplayRemoved();
  int IsRemovedHide();
  int GetAlarmDisplayMode();
  void ShowConfirmColor(int shown);
  void ShowDisplayConfirm(int shown);
  void ShowRemovedHide(int shown);
  // The width of the time prefix of the last drawing.
  int GetPrefixWidth() const { return m_nPrefixWidth; }

  // The time of an alarm event as the control's "Time Mode" shows it.
  static CString FormatEventTime(LONGLONG time, int timeMode);

 protected:
  // The control's font selected on the surface and the cell its characters take.
  struct tagCell {
    int width = 0;
    int height = 0;
  };
  tagCell SelectControlFont(COM_GUI_EX::CGUIEXDC* surface);
  // "Display Format" and a space, or nothing when it is empty.
  CString TimePrefix();
  // The alarm at that position has its type in the control's range; every alarm counts
  // without a project.
  bool IsAlarmShown(int index);
  // A stored text (plain, or a marker into the Unicode table) decoded and drawn on one line.
  static void DrawAlarmText(COM_GUI_EX::CGUIEXDC* surface, LPCSTR text, const RECT& rect, COLORREF colour);
  static void DrawCellText(COM_GUI_EX::CGUIEXDC* surface, LPCSTR text, const RECT& rect, const tagCell& cell,
                           COLORREF colour);
  // The colour of the sample text by the shown states; false when no state is shown.
  bool SampleColour(COLORREF& colour);
  // What the running simulation shows: the event's time, state and text, each text with a
  // space appended.
  struct tagLiveText {
    CString time;
    CString text;
    int state = 0;
    bool hasEvent = false;
  };
  tagLiveText GetLiveAlarmText();

  CAttributeBase* m_pBackImageData = nullptr;
  CAttributeBase* m_pDisplayFormat = nullptr;
  CAttributeBase* m_pBackImage = nullptr;
  CAttributeBase* m_pTimeColor = nullptr;
  CAttributeBase* m_pValidColor = nullptr;
  CAttributeBase* m_pConfirmColor = nullptr;
  CAttributeBase* m_pRemovedColor = nullptr;
  CAttributeBase* m_pAlarmAdd = nullptr;
  CAttributeBase* m_pStartType = nullptr;
  CAttributeBase* m_pEndType = nullptr;
  CAttributeBase* m_pTimeMode = nullptr;
  CAttributeBase* m_pDisplayValid = nullptr;
  CAttributeBase* m_pDisplayConfirm = nullptr;
  CAttributeBase* m_pDisplayRemoved = nullptr;
  CAttributeBase* m_pRemovedHide = nullptr;
  CAttributeBase* m_pDisplayMode = nullptr;
  int m_nPrefixWidth = 0;

 private:
  void DrawBackground(COM_GUI_EX::CGUIEXDC* surface, int x, int y);
};

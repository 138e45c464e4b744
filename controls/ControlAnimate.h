// The animation (type 18): one frame of a GIF of the project's GIF library per state value,
// with a coil address. The control keeps only the GIF's GUID.
#pragma once

#include "platform/win/Guid.h"
#include "project/ControlBase.h"

struct tagGifEntry;

class CControlAnimate : public CControlBase {
 public:
  static constexpr int kType = 18;
  static constexpr UINT kRecordSize = 20;
  // While simulating, a preview draw more than this long after the first moves on a state.
  static constexpr DWORD kPreviewStepMs = 119;

  CControlAnimate(CScreenBase* owner, int make);
  ~CControlAnimate() override = default;

  int Compile(BYTE* out, UINT capacity) override;
  int SetBounds(int x1, int y1, int x2, int y2) override;
  int CollectClipboardResources() override;
  // The GIF's state count (at most the ten frames an entry keeps); -1 without a GIF.
  int GetItemCount() override;
  int CanFitToPicture() override { return 1; }
  void FitToPicture() override;
  CAttributeBase* GetDataBlockAttribute() override { return m_pAnimate; }
  void CreateAttributeGroups() override;
  void BindAttributes() override;
  void ResetDefaults() override;
  void DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) override;

  void SetAnimateData(const BYTE* bytes, UINT length);
  // 1 with the GUID of the GIF; 0 when the control has none.
  int GetGifGuid(GUID* id);
  void SetGifGuid(const GUID* id);
  // The library's entry of the GUID; null without one.
  tagGifEntry* FindGif();
  // The state the editor shows: the preview item held within the GIF's states, or while the
  // simulation runs with a non-zero live word the preview counter.
  int DrawnState(int stateCount);

 private:
  int PreviewCounter(int stateCount);

  CAttributeBase* m_pAnimate = nullptr;
  int m_nStateCount = -1;
  int m_bFirstDraw = 1;
  DWORD m_dwStartTick = 0;
  int m_nCounter = 0;
};

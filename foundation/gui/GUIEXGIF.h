// An animated GIF: the decoded picture with its frames, the stream it was read from (kept as
// long as the picture), the current frame and the frame delays.
//
// Timing belongs to the GIF's owner: its timer calls AdvanceWhenDue, which moves to the next
// frame once the current one has been shown for its delay, measured on the process clock.
#pragma once

#include <memory>
#include <vector>

#include "platform/win/WinTypes.h"

class CDC;
class IStream;
namespace Gdiplus {
class Image;
}

namespace COM_GUI_EX {

class CGUIEXGIF {
 public:
  CGUIEXGIF(const BYTE* bytes, int size);
  // The program's own "GIF" resource of this id; none when it has no such resource.
  static std::unique_ptr<CGUIEXGIF> FromResource(UINT id);
  virtual ~CGUIEXGIF();
  CGUIEXGIF(const CGUIEXGIF&) = delete;
  CGUIEXGIF& operator=(const CGUIEXGIF&) = delete;

  int GetWidth() const;
  int GetHeight() const;
  Gdiplus::Image* GetImage() const { return m_pImage; }
  UINT GetFrameCount() const { return m_nFrameCount; }
  UINT GetCurrentFrame() const { return m_nCurrentFrame; }
  // The first frame's delay in hundredths of a second; 0 when the file gives none.
  UINT GetFrameDelay() const { return m_nFrameDelay; }
  // The delay of one frame, hundredths of a second (the first frame's where a frame has none).
  UINT GetDelayOfFrame(UINT index) const;

  void SelectFrame(UINT index);
  // Selects the next frame when the current one has been shown for its delay (every call
  // for a delay of 0); TRUE when the frame changed.
  BOOL AdvanceWhenDue();
  void Draw(CDC* dc, int x, int y, int w, int h);
  // The rectangle counts as inclusive: right − left + 1 wide.
  void DrawInRect(CDC* dc, const RECT* r);

 private:
  void ReadFrameInfo();

  Gdiplus::Image* m_pImage = nullptr;
  IStream* m_pStream = nullptr;
  GUID* m_pDimensionIDs = nullptr;
  UINT m_nFrameCount = 0;
  UINT m_nCurrentFrame = 0;
  UINT m_nFrameDelay = 0;
  std::vector<UINT> m_frameDelays;
  DWORD m_dwFrameShownAt = 0;
};

}  // namespace COM_GUI_EX

// The panel's bitmap fonts: one node per (face, size) in use, each rendered into 1-bit glyphs
// of one cell size on a render thread of its own, numbered for the compile that uses it, and
// handed to the device backend for the font section. The same nodes answer the editor's
// question of how large a character cell of a font is, so controls draw in the editor what
// the panel will show.
//
// Glyph sets: digits "0123456789ABCDEF-.*:/" (21), the same with "%" (22), and the full set
// (128: the 22 first, then the characters 22 to 127 at their own codes).
#pragma once

#include <atomic>

#include "foundation/common/CSLocker.h"
#include "foundation/common/PList.h"
#include "platform/win/String.h"
#include "platform/win/WinTypes.h"

class CControlBase;
namespace COM_GUI_EX {
class CGUIEXDC;
}

class CCompileExASCIIFontMG {
 public:
  static constexpr WORD kMagic = 0x9A56;
  static constexpr int kDigitGlyphs = 21;
  static constexpr int kPercentGlyphs = 22;
  static constexpr int kFullGlyphs = 128;
  // Numbers 0 to 10 belong to the panel's built-in fonts.
  static constexpr int kFirstFontIndex = 11;
  // Beyond this font number the panel needs firmware 212.7.
  static constexpr int kLastOldFirmwareIndex = 32;
  static constexpr int kLastFontIndex = 256;
  static constexpr float kSameSize = 0.01f;
  // How long a wait for render threads goes on while none of them ends, before it gives the
  // fonts up: far beyond the slowest render of a full set, even with every font of a project
  // rendering at once on a busy machine.
  static constexpr DWORD kRenderStallMs = 300000;

  class CompileFontMGNode {
   public:
    CompileFontMGNode(CCompileExASCIIFontMG* owner, LPCSTR face, float size, int digitsOnly, int percent);
    CompileFontMGNode(const CompileFontMGNode&) = delete;
    CompileFontMGNode& operator=(const CompileFontMGNode&) = delete;
    // Asks a running render thread to skip its work and waits for it: never killed.
    virtual ~CompileFontMGNode();

    // The number of glyphs the node's set asks for now.
    int GetWantedGlyphCount() const;
    // The cell, -1 until measured; read and written under the node's lock.
    void GetCell(int& width, int& height);
    void SetCell(int width, int height);
    int IsDone() const { return m_bDone.load(std::memory_order_acquire); }
    int IsStarted() const { return m_hThread != nullptr; }

    CString m_strFace;
    float m_fSize;
    int m_bDigitsOnly;
    int m_bPercent;
    int m_nFontIndex = 0;
    int m_bUsed = 0;
    // The package descriptor, valid once done: written by the render thread under the lock.
    WORD m_wMagic = 0;
    BYTE m_nGlyphWidth = 0;
    BYTE m_nGlyphHeight = 0;
    WORD m_wBytesPerGlyph = 0;
    WORD m_wGlyphCount = 0;
    DWORD m_dwDataLength = 0;
    BYTE* m_pData = nullptr;  // new[] glyph bitmaps

   private:
    friend class CCompileExASCIIFontMG;
    static DWORD RenderThreadMain(LPVOID node);
    void Render();
    void RenderWith(COM_GUI_EX::CGUIEXDC& surface);

    CCompileExASCIIFontMG* m_pOwner;
    COMMON_EX::CCSLocker m_lock;
    int m_nCellWidth = -1;
    int m_nCellHeight = -1;
    HANDLE m_hThread = nullptr;
    // The glyph count the current or last render thread was started for.
    int m_nRenderingCount = 0;
    std::atomic<int> m_bDone{0};
    std::atomic<int> m_bAbort{0};
  };

  CCompileExASCIIFontMG() = default;
  CCompileExASCIIFontMG(const CCompileExASCIIFontMG&) = delete;
  CCompileExASCIIFontMG& operator=(const CCompileExASCIIFontMG&) = delete;
  virtual ~CCompileExASCIIFontMG();

  static CCompileExASCIIFontMG& GetInstance();

  // The glyph set the control's type and attributes need, registered under its face and size.
  void RegisterControlFont(CControlBase* control, int used);
  // Null only when the list refuses the new node (a change of it already under way).
  CompileFontMGNode* FindOrAddFont(LPCSTR face, float size, int digitsOnly, int used, int percent);
  CompileFontMGNode* FindFont(LPCSTR face, float size) const;
  // The cell the font's glyphs get; measured on the surface when the node has none yet.
  // Answers 1 with a cell, 0 when none could be measured.
  int GetCharCellSize(COM_GUI_EX::CGUIEXDC* surface, LPCSTR face, float size, int digitsOnly, int* width,
                      int* height);

  void ClearUsedMarks();
  // Starts the digit-set nodes of this compile, and renders again every used node whose set
  // has grown since it was rendered.
  void StartPendingThreads();
  int AllThreadsDone();
  // Waits a millisecond at a time on the platform clock until every render thread has ended.
  // 0 when none ended within the stall limit: a render that never ends must not hang a
  // compile, which then fails instead of reading glyphs still being written.
  int WaitForThreads();
  void SetRenderStallLimit(DWORD milliseconds) { m_dwStallMs = milliseconds; }
  // Numbers the used fonts from 11; 0 when there are more than the panel can number.
  int AssignFontIndexes();
  int GetNumberedCount() const { return m_nNumbered; }
  int CountFonts(int usedOnly);
  void ResetIterator();
  int NextFont(CompileFontMGNode** node);

  // The control's font number (-1 without a rendered node, or when its render did not end
  // within the stall limit) and, for n characters, the offsets that centre them and their width.
  int GetFontLayout(CControlBase* control, int count, int* x, int* y, int* width, int half);
  int GetFontHeight(CControlBase* control);

 protected:
  // The work of a render thread. A subclass that renders otherwise lets every render end
  // before it is destroyed.
  virtual void RenderFont(CompileFontMGNode* node);

 private:
  // Polls a millisecond at a time until `done` holds; false once no render thread has ended
  // for the stall limit.
  template <typename Done>
  bool WaitWhileRendering(Done done);
  int FinishedCount();
  // Starts the node's render thread, first waiting for a thread rendering a set that has
  // since grown.
  void EnsureRendered(CompileFontMGNode* node);
  void ThreadFinished();
  CompileFontMGNode* FindControlFont(CControlBase* control) const;

  CPList<CompileFontMGNode> m_nodes;
  int m_nNumbered = 0;
  COMMON_EX::CCSLocker m_counterLock;
  int m_nStarted = 0;
  int m_nFinished = 0;
  DWORD m_dwStallMs = kRenderStallMs;
  // The finished count at which a wait last gave up; -1 while none has.
  int m_nStalledAt = -1;
};

// The ordered list of a project's screens (pages): it owns them, knows the current one,
// numbers new screens (a number is never given twice, also across save and load), keeps the
// page buttons' page references right when screens are deleted or moved, and reads and
// writes the screens-list record.
//
// Record: u32 screen count, the screen records in page order, i32 current index, u32 next
// screen number.
#pragma once

#include <memory>

#include "foundation/common/MNEXList.h"
#include "foundation/interfaces/ICompile.h"
#include "foundation/interfaces/ISerialize.h"
#include "platform/win/WinTypes.h"

namespace COMMON_EX {
class CByteWriter;
}  // namespace COMMON_EX

class CCompileError;
class CDeviceBase;
class CScreenBase;
class CSystemFontsMG;
struct tagFirstGenerationTables;

class CScreensList : public COM_INTERFACE_EX::ISerialize, public COM_INTERFACE_EX::ICompile {
 public:
  using ScreenList = COMMON_EX::CMNEXList<CScreenBase>;
  static constexpr int kPageButtonType = 10;
  static constexpr UINT kJumpTypeNameId = 7442;
  static constexpr UINT kJumpPageNameId = 7443;

  // Starts with one start-up screen numbered 0; registers itself as the source of page names.
  CScreensList();
  ~CScreensList() override;
  CScreensList(const CScreensList&) = delete;
  CScreensList& operator=(const CScreensList&) = delete;

  // Replaces every screen. -1 when a screen record is refused or the record ends before its
  // trailing words; GetLoadStop then tells where.
  int Load(const BYTE* data, UINT length) override;
  int Save(BYTE* out, UINT capacity) override;
  // The record through the writer of the enclosing project file.
  void WriteRecord(COMMON_EX::CByteWriter& writer);
  // Offset inside the record where the last refused load stopped, and the screen it was
  // reading there (-1: the count or the trailing words).
  UINT GetLoadStopOffset() const { return m_nLoadStopOffset; }
  int GetLoadStopScreen() const { return m_nLoadStopScreen; }
  // After a refused load: the screens read whole before the stop (the list holds them until
  // the next load) become the list, the first of them shown, new screens numbered after the
  // highest of them. False when none was read whole.
  bool KeepWholeScreens();

  // The list whose pages the page-choice attributes offer: the most recently made one.
  static CScreensList* GetPageNameSource();

  void SetDevice(CDeviceBase* device);
  CDeviceBase* GetDevice() const { return m_pDevice; }
  CScreenBase* AddNewScreen();
  CScreenBase* DuplicateScreen(CScreenBase* source);
  int GetScreenCount() const { return m_screens.GetCount(); }
  CScreenBase* GetFirstScreen() const;
  CScreenBase* GetScreenAt(int index) const;
  int IndexOf(const CScreenBase* screen) const;
  void ResetIterator() { m_pIterator = m_screens.GetHead(); }
  CScreenBase* GetNextScreen();
  CScreenBase* GetCurrentScreen() const { return m_pCurrentScreen; }
  int GetCurrentIndex() const { return m_nCurrentIndex; }
  int GetNextScreenNumber() const { return m_nNextScreenNumber; }
  void SetCurrentScreen(CScreenBase* screen);
  // The deleted screen's former address, for identity only; null when nothing was deleted.
  const void* DeleteCurrentScreen();
  int MoveScreenDown(int index);
  int MoveScreenUp(int index);
  void SetZoomRateAll(double rate);
  void SetStartupScreen(CScreenBase* screen, int flag);
  void MakeCloudCover();
  int ValidateAll(CCompileError* errors);
  void RemapFonts(CSystemFontsMG* fonts);
  int GetPortProtocolId(int port) const;

  // The package compile: every control that is not a shape registers its font with the
  // panel's font compiler, whose rasterising threads then start.
  void CollectFonts();
  // The screen table, then each page (with its background picture where the panel draws
  // fonts itself); the sum of the pages' answers.
  int CompileScreens();
  // The pages' part of a first-generation image, from the base address: five tables, the
  // page blocks and the screen table. Without a buffer the size needed: the part is built
  // then, in one pass, and kept for the write, which copies it out (and builds it first when
  // no size query came before); 0 when the buffer is smaller.
  void SetFirstGenerationBase(DWORD address);
  int CompileFirstGeneration(BYTE* out, UINT capacity);

 private:
  void BuildFirstGenerationTables();
  void BuildFirstGenerationPages();
  ScreenList::tagNode* NodeAt(int index) const;
  void PrepareNewScreen(CScreenBase* screen);
  void RenumberAfterDelete(int deletedPosition);
  void SwapPageReferences(int first, int second);
  int Refuse(UINT offset, int screen);

  CDeviceBase* m_pDevice = nullptr;
  ScreenList m_screens;
  CScreenBase* m_pCurrentScreen = nullptr;
  int m_nCurrentIndex = -1;
  int m_nNextScreenNumber = 1;
  ScreenList::tagNode* m_pIterator = nullptr;
  UINT m_nLoadStopOffset = 0;
  int m_nLoadStopScreen = -1;
  DWORD m_dwFirstGenerationBase = 0;
  std::unique_ptr<tagFirstGenerationTables> m_pFirstGeneration;
};

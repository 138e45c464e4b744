// One page of the panel: its attribute lists, the controls placed on it, their groups, the
// selection, and the drawing of the page with its controls.
//
// The three control lists always hold the same controls: the controls list owns them in
// creation (record) order, the z-order list holds them bottom to top, the selection in the
// order they were selected (the last is the primary). Control IDs come from "MaxCtlID",
// which only grows, so an ID is never given twice on a page.
//
// Record (no header of its own): the Hide, Style and Custom list records, the cloud-cover
// list record on the cloud-cover page only, u32 control count, then the control records in
// creation order. Each control's "Layers" holds its z-order position, written before every
// save, so a load restores the order the page was drawn in.
#pragma once

#include <memory>
#include <vector>

#include "foundation/common/MNEXList.h"
#include "foundation/interfaces/ICompile.h"
#include "foundation/interfaces/ISerialize.h"
#include "platform/win/Collections.h"
#include "platform/win/String.h"

namespace COMMON_EX {
class CByteReader;
class CByteWriter;
}  // namespace COMMON_EX
namespace COM_GUI_EX {
class CGUIEXDC;
class CGUIEXImageData;
class CSurfacePool;
}

class CCompileError;
class CControlBase;
class CDeviceBase;
class CGroup;
class CScrAttrList;
class CScrCloudCoverStyleAttributes;
class CScrCustomAttributes;
class CScrHideAttributes;
class CScrPermissionAttributes;
class CScrStyleAttributes;
class CScrSystemAttributes;
class CScreensList;
struct BITMAPINFO;

// One control of a mouse drag: the control and its rectangle in view coordinates, as the
// view keeps them while it moves, resizes or copies the selection.
struct tagDragRecord {
  CControlBase* pControl = nullptr;
  RECT rect{0, 0, 0, 0};
};
using DragRecords = std::vector<tagDragRecord>;

class CScreenBase : public COM_INTERFACE_EX::ISerialize, public COM_INTERFACE_EX::ICompile {
 public:
  using ControlList = COMMON_EX::CMNEXList<CControlBase>;
  using GroupList = COMMON_EX::CMNEXList<CGroup>;
  static constexpr int kAlarmBarType = 21;
  static constexpr int kHandleSize = 6;
  static constexpr UINT kNewScreenNameId = 7000;  // "NewScreen_%d"

  // With `init` the attribute lists are made and given a new page's values.
  explicit CScreenBase(int init = 0);
  ~CScreenBase() override;
  CScreenBase(const CScreenBase&) = delete;
  CScreenBase& operator=(const CScreenBase&) = delete;

  // Always on a freshly made screen. -1 for a record that is cut short, counts more controls
  // than its bytes can hold, or holds a control type no class makes.
  int Load(const BYTE* data, UINT length) override;
  int Save(BYTE* out, UINT capacity) override;
  // The record through the writer of an enclosing record (the screens list).
  void WriteRecord(COMMON_EX::CByteWriter& writer);
  virtual CScrHideAttributes* GetHideAttributes() { return m_pHide.get(); }
  virtual CScrSystemAttributes* GetSystemAttributes() { return m_pSystem.get(); }
  virtual CScrStyleAttributes* GetStyleAttributes() { return m_pStyle.get(); }
  virtual CScrCustomAttributes* GetCustomAttributes() { return m_pCustom.get(); }
  virtual CScrPermissionAttributes* GetPermissionAttributes() { return m_pPermission.get(); }
  virtual CScrCloudCoverStyleAttributes* GetCloudCoverAttributes() { return m_pCloudCover.get(); }
  virtual int CanFitSelectionToPicture();
  virtual void FitSelectionToPicture();
  virtual int IsHistoryItemReferenced(int id);
  virtual void RemoveHistoryItemReferences(int id);
  // The data-saving settings changed: every control derives its time scale again.
  virtual void RefreshHistoryControls();
  // Hide, System, Style, Custom and Permission, with their attributes; no cloud-cover list.
  virtual void CreateAttributeLists();

  // A new screen with copies of the lists and of every control (with new IDs, unselected);
  // groups and the selection are not copied.
  CScreenBase* Clone();
  void ApplyDefaultName();
  // Page size, model and PLC names follow the device.
  void SetDevice(CDeviceBase* device);
  CDeviceBase* GetDevice() const { return m_pDevice; }
  void MakeCloudCover();
  CScreensList* GetScreensList() const { return m_pScreensList; }
  void SetScreensList(CScreensList* list) { m_pScreensList = list; }

  int GetWidth() const;
  int GetHeight() const;
  COLORREF GetBackColor() const;
  // The colour and a new[] copy of the picture bytes (null when none), the caller's.
  void GetBackground(COLORREF& color, BYTE*& bytes, UINT& size) const;
  // A favourite style's value: "Back Color" as decimal text, "Picture Data" as `size` bytes.
  void ApplyStyleAttribute(LPCSTR name, const BYTE* value, UINT size);
  void ResetBackground();
  double GetZoomRate() const;
  void SetZoomRate(double rate);
  int GetScreenX() const;
  int GetScreenY() const;
  int GetViewWidth() const;
  int GetViewHeight() const;
  CString GetPageName() const;
  void SetPageName(LPCSTR name);
  void SetPageNameReadOnly(int flag);
  CString GetDeviceTypeText() const;
  int IsStartupPage() const;
  void SetStartupPage(int flag);
  // The union of the page's animation controls, collected when a simulation starts: the
  // simulation window repaints only this part of the page for the animations.
  void AddAnimationArea(CControlBase* control);
  bool GetAnimationArea(RECT& out) const;
  int GetStartupPreload() const;
  void SetStartupPreload(int value);
  int GetEditUIType() const;
  int IsActivated() const;
  void SetActivated(int flag);
  void SetPictureData(const BYTE* bytes, UINT size);

  // Screen (panel pixels) and view coordinates: view = origin + screen × "ZoomRate".
  int ViewToScreenX(int x) const;
  int ViewToScreenY(int y) const;
  int ScreenToViewX(int x) const;
  int ScreenToViewY(int y) const;
  void ViewToScreenRect(RECT& rect) const;
  void ScreenToViewRect(RECT& rect) const;

  // Controls, bottom to top for the index and the iterator.
  int NextControlId();
  int GetControlCount() const { return m_controls.GetCount(); }
  int IndexOfControl(const CControlBase* control) const;
  // Pages `first` and `second` of the screens list changed places: every control follows.
  void SwapPageReferences(int first, int second);
  // Every selected text list (plain or QR code) takes the bytes as its list of texts.
  void SetTextListValues(const BYTE* data, UINT size);
  void ResetControlIterator();
  CControlBase* GetNextControl();
  const ControlList& GetControls() const { return m_controls; }
  const ControlList& GetZOrder() const { return m_zOrder; }
  const ControlList& GetSelection() const { return m_selection; }
  GroupList& GetGroups() { return m_groups; }
  // The group with that number; null for 0 or an unknown number.
  CGroup* FindGroup(int number) const;
  // Selected, on top, a new ID when asked; returns the ID, -1 for no control.
  int AddControl(CControlBase* control, int newId);
  // A control going back onto the page at the places it had: its index in the drawing order
  // and in the page's list (-1: on top, at the end).
  struct tagPlacedControl {
    CControlBase* control = nullptr;
    int zIndex = -1;
    int listIndex = -1;
  };
  // Adds the controls (selected, keeping their IDs), each at its places, lowest first.
  void PutBackControls(const std::vector<tagPlacedControl>& controls);
  // Clears the selection, then removes the control with that ID and deletes it; 0 when none.
  int DeleteControlById(int id);
  void SelectControl(CControlBase* control);
  // 1 when something was selected; `rect` (optional) gets the union of their rectangles.
  int ClearSelection(RECT* rect);
  void CollectSelectedTypes(CArray<int, int>& types);

  // Inserting. A new control is selected (the selection is not cleared first), gets a new ID
  // and goes on top; the factory's null for an unknown type.
  CControlBase* CreateControl(int type);
  // The control being inserted with the mouse; owned by the screen until it is added.
  void NewPendingControl(int type);
  CControlBase* GetPendingControl() const { return m_pPending.get(); }
  // Insertion given up: the pending control and its points go.
  void DropPendingControl();
  // Lines and polygons collect their points one click at a time (view coordinates).
  void AddPendingPoint(POINT point);
  // The last point: the control is added; `rect` gets its invalidation rectangle. 0 without
  // a pending control.
  int FinishPendingPoints(POINT point, RECT& rect);
  // The points given so far become the control's final points; 0 without a pending control
  // or without a point, and then nothing is added.
  int FinishPendingPoints(RECT& rect);
  void SizePendingControl(RECT viewRect, int shift);
  // Added when the rectangle has a width or height; `rect` becomes its invalidation rectangle.
  int FinishPendingControl(RECT& rect);

  // Selecting. Marks: a single selected control 0; of several the last selected (the
  // primary) 1, the others 2.
  void MarkSelection(RECT* rect, int all);
  void SelectAll();
  int SelectByIndex(int index, RECT* rect);
  int SelectNextPrev(int backwards);
  int ClickSelect(int ctrl, int shift, POINT viewPoint, RECT* rect);
  void RubberBandSelect(int shift, RECT viewRect, int intersect);
  int IsSelectedAt(POINT viewPoint, int flag);
  int KeepSelectionAt(POINT viewPoint);
  CControlBase* GetSingleSelected() const;
  int GetSelectedZIndex() const;
  // Fills the view's drag list; `bounds` gets the union of the rectangles.
  void RecordSelectionRects(DragRecords& records, RECT& bounds);

  // Changing the selected controls; locked ones are never moved, resized, aligned or spaced.
  int MoveSelected(int dx, int dy);
  void MoveSelectionTo(const DragRecords& records);
  void ResizeSelection(const DragRecords& records, int shift);
  void CopySelectionTo(const DragRecords& records);
  int ReorderSelected(int end, int step);
  // The alignment commands: 2200 left, 1220 right, 2201 top, 2202 bottom, 2203 centre
  // vertically, 2204 middle horizontally, against the primary.
  int AlignSelection(int command);
  // Equal gaps between three or more controls, horizontal or vertical.
  int SpaceSelection(int vertical);
  // Flags 1 width, 2 height, of the primary.
  int MakeSameSize(int flags);
  // 0 when a locked control was met (it stays), 1 otherwise.
  int DeleteSelected();
  void GroupSelected();
  void UngroupSelected();
  void MultipleCopy(int columns, int rows, int dx, int dy, int increasing, int rowOrder, WORD step);

  // The clipboard payload: u32 size, u32 tick, u32 count, then the selected controls' records
  // bottom first. Without a buffer the size; 0 when the buffer is too small. With `cut` the
  // copied controls (locked ones too) leave the page.
  int CopySelection(BYTE* buffer, UINT size, int cut);
  void SetPasteSource(DWORD size, DWORD tick, int sameScreen);
  // The screen's number in this process, never given twice while the process runs: a copied
  // block names the screen it came from by it, where an address could be reused.
  DWORD GetProcessNumber() const { return m_dwProcessNumber; }
  // From the payload's count field; the bytes used.
  int PasteControls(const BYTE* data, UINT length);
  int PastePicture(const BITMAPINFO* bitmap, int size);
  int PasteText(LPCSTR text);
  int PasteTextW(LPCWSTR text);
  void GetPasteOrigin(int x, int y, int& outX, int& outY) const;
  void AdvancePaste();

  // Hit testing and the undo support.
  CControlBase* HitTestControl(POINT screenPoint);
  CControlBase* FindControlNear(POINT viewPoint);
  int OpenEditorAt(POINT viewPoint);
  // Copies with the same IDs of the unlocked selected controls (new[] array, the caller's).
  void SnapshotSelection(int& count, CControlBase**& copies);
  // Each copy exchanges its values with the page's control of the same ID.
  void RestoreControls(int count, CControlBase** copies);
  CControlBase* FindControlById(int id) const;

  void SetModified() { m_bRefresh = 1; }
  int IsRefreshPending() const { return m_bRefresh; }
  int IsDeviceChanged() const { return m_bDeviceChanged; }
  void SetDeviceChanged(int flag) { m_bDeviceChanged = flag; }
  void AddDirtyControl(CControlBase* control);
  int GetDirtyRect(RECT& rect);

  int Validate(CCompileError* errors);

  // The package compile of the page through the device's backend: its controls (shapes
  // only through the background), message boxes last. The backend's answer for the page.
  int CompileScreen();
  // Controls that are not shapes, each with its extra compile items.
  int CountCompileItems();
  // The page's block of a first-generation image at the block address: back colour, the
  // addresses of the control records, 0, the records. Without a buffer the size needed;
  // 0 when the buffer is smaller.
  int CompileFirstGeneration(BYTE* out, UINT capacity);
  // The same, over the page's controls in drawing order as the caller gathered them (a walk
  // over many pages gathers them side by side).
  int CompileFirstGeneration(BYTE* out, UINT capacity, const std::vector<CControlBase*>& drawingOrder);
  void SetBlockAddress(DWORD address) { m_dwBlockAddress = address; }
  DWORD GetBlockAddress() const { return m_dwBlockAddress; }
  int UsesSeveralStations(int& station);

  // The device's answers for new controls and the address checks; 0 without a device or for
  // a port above 4.
  int GetSysParam16() const;
  int GetSysParam17() const;
  int CheckCoilAddress(int port, int type, int address, int* isPanel) const;
  int GetPortFirstRegisterAddress(int port, int type) const;
  int GetPortFirstCoilAddress(int port, int type) const;
  int CheckPortAddress(int port, int type, int address, int* isPanel) const;
  int IsPortOctalCoilType(int port, int type) const;
  int GetPortProtocolId(int port) const;
  int GetPortDefaultRegisterType(int port) const;
  int GetPortPLCValue(int port) const;
  int GetPortStationFlag(int port) const;
  LPCSTR GetPortText1() const;
  LPCSTR GetPortText2() const;

  // Drawing: the background, then the controls bottom to top with their selection frames and
  // overlays, on the same surface.
  void DrawBackground(COM_GUI_EX::CGUIEXDC* dc);
  void DrawControls(COM_GUI_EX::CGUIEXDC* dc);
  // The controls let go of the pictures they keep for the next draw, which makes them again:
  // a page that no window shows keeps none.
  void FreeControlPictures();
  // The device's placement area as a dotted frame; only the editor view draws it.
  void DrawGuides(COM_GUI_EX::CGUIEXDC* dc);
  // The page's background picture in the compiled-image cache: the page with its shapes and
  // the first item of each control that allows it baked in; the other controls then render
  // their own pictures over it. (rotate, blueHigh) go to the pixel conversion.
  void RenderPackageBackground(int rotate, int blueHigh);
  // The same picture for the cloud export, as entry `kind`.
  void RenderBackgroundImage(int kind, int webFlag);
  // The 12 x 6 handle picture (a filled and an outlined square), made on first use.
  COM_GUI_EX::CGUIEXDC* MakeHandleMarker(COM_GUI_EX::CGUIEXDC* target);
  // Eight handles around the rectangle from the marker: filled, or outlined.
  void DrawHandles(COM_GUI_EX::CGUIEXDC* target, const RECT& rect, int outlined);
  const CArray<CControlBase*, CControlBase*>& GetOverlayControls() const { return m_overlayControls; }

 private:
  void StartOnAddressesThePLCTakes(CControlBase* control) const;
  void ApplyNewPageValues();
  int ReadLists(COMMON_EX::CByteReader& reader);
  // `record` is the screen record the reader reads.
  int ReadControls(COMMON_EX::CByteReader& reader, const BYTE* record);
  void BuildZOrder();
  void NumberLayers();
  void RemoveFromList(ControlList& list, CControlBase* control);
  void MoveInList(ControlList& list, CControlBase* control, int index);
  void DrawPicture(COM_GUI_EX::CGUIEXDC* dc, const BYTE* bytes, UINT size);
  void RenderBackground(int kind, int package, int rotate, int blueHigh, int webFlag);
  void DrawSkinPicture(COM_GUI_EX::CGUIEXDC* dc);
  bool IsBackgroundPlain();
  COM_GUI_EX::CGUIEXImageData* GetSkinPicture();
  // The rectangles of the surface the page's controls and shapes may draw on.
  std::vector<RECT> AreasUnderControls(const SIZE& size);
  std::unique_ptr<COM_GUI_EX::CGUIEXDC> MakeSurfaceBeneath(COM_GUI_EX::CGUIEXDC& page, COM_GUI_EX::CSurfacePool& kept,
                                                           bool plain, const std::vector<RECT>& areas);
  // Paints what DrawBackground paints there, when the background is of colours alone.
  void FillPlainBackground(COM_GUI_EX::CGUIEXDC* dc, const RECT& rect);
  void UnionHandleRect(CControlBase* control, RECT* rect);
  void AppendOnTop(CControlBase* control, int mark);
  void RemoveControl(CControlBase* control);
  void HoldPastedGeometry(CControlBase* control);
  void PlacePasted(CControlBase* control);
  void SetPosition(CControlBase* control, int x, int y);
  template <typename Text>
  int PasteTextOf(const Text& text);

  std::unique_ptr<COM_GUI_EX::CGUIEXDC> m_pHandleMarker;
  std::unique_ptr<CScrHideAttributes> m_pHide;
  std::unique_ptr<CScrSystemAttributes> m_pSystem;
  std::unique_ptr<CScrStyleAttributes> m_pStyle;
  std::unique_ptr<CScrCustomAttributes> m_pCustom;
  std::unique_ptr<CScrPermissionAttributes> m_pPermission;
  std::unique_ptr<CScrCloudCoverStyleAttributes> m_pCloudCover;
  CDeviceBase* m_pDevice = nullptr;
  ControlList m_selection;
  ControlList m_zOrder;
  ControlList m_controls;
  CArray<CControlBase*, CControlBase*> m_overlayControls;
  GroupList m_groups;
  ControlList::tagNode* m_pZOrderCursor = nullptr;
  CScreensList* m_pScreensList = nullptr;
  DWORD m_dwBlockAddress = 0;
  UINT m_bRefresh = 0;
  UINT m_bDeviceChanged = 0;
  UINT m_bDirty = 0;
  RECT m_dirtyRect{0, 0, 0, 0};
  RECT m_animationArea{0, 0, 0, 0};
  bool m_hasAnimationArea = false;
  std::unique_ptr<CControlBase> m_pPending;
  std::vector<POINT> m_pendingPoints;
  DWORD m_dwClipboardSize = 0;
  DWORD m_dwClipboardTick = 0;
  int m_nPasteStepX = 0;
  int m_nPasteStepY = 0;
  const DWORD m_dwProcessNumber = NextProcessNumber();
  static DWORD NextProcessNumber();
};

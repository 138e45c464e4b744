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
  // Clears the selection, then removes the control with that ID and deletes it; 0 when none.
  int DeleteControlById(int id);
  void SelectControl(CControlBase* control);
  // 1 when something was selected; `rect` (optional) gets the union of their rectangles.
  int ClearSelection(RECT* rect);
  void CollectSelectedTypes(CArray<int, int>& types);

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
  void SetBlockAddress(DWORD address) { m_dwBlockAddress = address; }
  DWORD GetBlockAddress() const { return m_dwBlockAddress; }
  int UsesSeveralStations(int& station);

  // The device's answers for new controls and the address checks; 0 without a device or for
  // a port above 4.
  int GetSysParam16() const;
  int GetSysParam17() const;
  int CheckCoilAddress(int port, int type, int address, int* isPanel) const;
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
  void ApplyNewPageValues();
  int ReadLists(COMMON_EX::CByteReader& reader);
  // `record` is the screen record the reader reads.
  int ReadControls(COMMON_EX::CByteReader& reader, const BYTE* record);
  void BuildZOrder();
  void NumberLayers();
  void RemoveFromList(ControlList& list, CControlBase* control);
  void DrawPicture(COM_GUI_EX::CGUIEXDC* dc, const BYTE* bytes, UINT size);
  void RenderBackground(int kind, int package, int rotate, int blueHigh, int webFlag);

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
};

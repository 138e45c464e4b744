// The base of every control on a screen: six owned attribute groups (Hide, Layout,
// Appearance, Custom, Data, Other), the control record, copying, and accessors of the
// attributes every control has. The type number is the Custom attribute "Type".
//
// Record: u32 control type, then the six attribute-list records in the order Hide, Layout,
// Appearance, Custom, Data, Other.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/common/MNEXList.h"
#include "foundation/interfaces/ICompile.h"
#include "foundation/interfaces/ISerialize.h"
#include "platform/win/Collections.h"
#include "platform/win/String.h"

class CAttrList;
class CAttributeBase;
class CCustomAttributes;
class CDataAttributes;
class CHMIControlsCommNode;
class CDisplayAttributes;
class CHideAttributes;
class CLayoutAttributes;
class COtherAttributes;
class CRect;
class CScreenBase;
class CCompileError;
class CSystemFontsMG;
namespace COMMON_EX {
class CByteWriter;
}  // namespace COMMON_EX
class ucGUIPicture;
struct tagFirstGenerationData;
namespace COM_GUI_EX {
class CGUIEXDC;
}

class CControlBase : public COM_INTERFACE_EX::ISerialize, public COM_INTERFACE_EX::ICompile {
 public:
  using AttributeList = COMMON_EX::CMNEXList<CAttributeBase>;
  static constexpr int kCommRecordSize = 24;

  CControlBase(CScreenBase* owner, int make);
  ~CControlBase() override;
  CControlBase(const CControlBase&) = delete;
  CControlBase& operator=(const CControlBase&) = delete;

  int Load(const BYTE* data, UINT length) override;
  int Save(BYTE* out, UINT capacity) override;
  // The record through the writer of an enclosing record (a screen): PrepareSave, then the
  // fields.
  void WriteRecord(COMMON_EX::CByteWriter& writer);
  virtual void GetRect(CRect& out);
  virtual CControlBase* Clone(CScreenBase* owner, int newNumber);
  virtual void CopyFrom(CControlBase& other);
  virtual void ApplyAppearanceFrom(CControlBase& other);
  virtual void CollectChangedAttributes(CControlBase& other, AttributeList& out);
  virtual int HasOverlay() { return 0; }
  virtual int IsAppearanceExempt(CAttributeBase* /*attribute*/) { return 0; }
  virtual int SetBounds(int /*x1*/, int /*y1*/, int /*x2*/, int /*y2*/) { return 1; }
  // The points of a polygon being drawn, in screen coordinates; `closed` when it is finished.
  virtual int SetPathPoints(const POINT* /*points*/, int /*count*/, int /*closed*/) { return 1; }
  virtual int CanPasteImage();
  // A pasted picture's PNG bytes become the picture the control shows now; answers 1.
  virtual int ApplyImageFile(const BYTE* data, UINT size);
  // What a first-generation panel's image holds of the control besides its record: its
  // pictures, and its texts, values and data blocks (by kind). The base brings none.
  virtual int CompilePicture(ucGUIPicture* /*pictures*/) { return 0; }
  // Whether CompilePicture adds anything: a class that overrides one overrides both. The
  // image's compile asks only the controls that answer true for their pictures, so that it
  // visits its thousands of controls once less.
  virtual bool CompilesPictures() { return false; }
  virtual int AppendCompileData(int /*kind*/, tagFirstGenerationData& /*data*/) { return 0; }
  virtual int HasText();
  virtual void SetText(LPCSTR /*text*/) {}
  virtual LPCSTR GetText() { return nullptr; }
  virtual void SetTextW(LPCWSTR /*text*/) {}
  virtual LPCWSTR GetTextW() { return nullptr; }
  virtual int AfterLoadHook() { return 0; }
  virtual int PrepareSave() { return 0; }
  // Called for every control copied to the clipboard before its record is written: what the
  // record refers to outside itself (an animation's GIF) joins the clipboard's copy.
  virtual int CollectClipboardResources() { return 0; }
  virtual int GetItemCount() { return 1; }
  // Returns the item count; an index outside the items leaves no current item (-1).
  virtual int SetCurrentItem(int index);
  virtual int GetCurrentItem() { return m_nCurrentItem; }
  // Pictures of every item are compiled with the editor's default quality; answers 1.
  virtual int GetImageQuality(int item, int& quality);
  virtual COLORREF GetItemBackColor(int item);
  virtual int GetAreaRect(int item, CRect& out);
  virtual int HasStateImageData(int /*item*/) { return 0; }
  // The item's state bitmap for the compiled-image cache; the base has none.
  virtual void GetStateImageData(int /*item*/, BYTE*& /*data*/, UINT& /*size*/) {}
  virtual int CanFitToPicture() { return 0; }
  virtual void FitToPicture() {}
  virtual int UsesHistoryGroup(int /*id*/) { return 0; }
  virtual void RemoveHistoryGroup(int /*id*/) {}
  // The history curve's time axis follows the data-saving interval and its zoom.
  virtual void UpdateTimeScale() {}
  virtual CAttributeBase* GetDataBlockAttribute() { return nullptr; }
  virtual int GetExtraPartCount() { return 0; }
  virtual int HasExtraParts() { return 0; }
  virtual int GetExtraPartKind(int /*part*/) { return 2; }
  // A part of a kind other than 2, compiled by the control into its part table: its length,
  // 0 when the control makes none.
  virtual int CompileExtraPart(int /*counter*/, int /*part*/, int /*rotate*/, BYTE** /*out*/) { return 0; }
  // What the control gathered while the simulation ran (curve points) is forgotten.
  virtual void ResetRuntimeData() {}
  virtual int CanJoinAutoGroup();
  virtual void CreateAttributeGroups();
  // The classes bind their own attributes here after every load and clone, then call the
  // base, which refreshes the data flags.
  virtual void BindAttributes();
  virtual void ResetDefaults();
  virtual void FixAfterLoad() {}
  // The group of that kind takes the attribute over: TRUE. A control without such a group
  // answers FALSE and the attribute stays the caller's.
  virtual BOOL AddHideAttribute(CAttributeBase* attribute);
  virtual BOOL AddLayoutAttribute(CAttributeBase* attribute);
  virtual BOOL AddDisplayAttribute(CAttributeBase* attribute);
  virtual BOOL InsertDisplayAttribute(CAttributeBase* attribute, int position);
  virtual BOOL AddCustomAttribute(CAttributeBase* attribute);
  virtual BOOL AddDataAttribute(CAttributeBase* attribute);
  virtual BOOL AddOtherAttribute(CAttributeBase* attribute);
  virtual CHideAttributes* GetHideAttributes();
  virtual CLayoutAttributes* GetLayoutAttributes();
  virtual CDisplayAttributes* GetDisplayAttributes();
  virtual CCustomAttributes* GetCustomAttributes();
  virtual CDataAttributes* GetDataAttributes();
  virtual COtherAttributes* GetOtherAttributes();
  virtual int GetMinWidth() { return 3; }
  virtual int GetMinHeight() { return 3; }

  // Design drawing: the cached picture of the control on the page, the overlay, the address
  // label and the selection handles.
  virtual void Draw(COM_GUI_EX::CGUIEXDC* target, int groupHandles);
  // Drawn for a page's or the package's picture: never from the kept design image, and
  // keeping none.
  void DrawAnew(COM_GUI_EX::CGUIEXDC* target);
  // The kept design and overlay pictures go; the next Draw and DrawOverlay make them again.
  void FreeCachedImages();
  // Where a drawing of the control changes its target: its rectangle widened by the line
  // margin, cut at the page's right and bottom; nothing is drawn when a side is 0 or less.
  struct tagDrawnArea {
    long long left = 0;
    long long top = 0;
    int width = 0;
    int height = 0;
    int margin = 0;
    bool IsEmpty() const { return width <= 0 || height <= 0; }
    CRect Rect() const;
  };
  tagDrawnArea GetDrawnArea();
  virtual void DrawDesignAt(COM_GUI_EX::CGUIEXDC* surface, int x, int y);
  virtual void DrawOverlay(COM_GUI_EX::CGUIEXDC* target);
  virtual void LayoutOverlay(RECT& /*out*/, int /*flag*/) {}
  virtual void DrawOverlayContent(COM_GUI_EX::CGUIEXDC* /*surface*/, int /*width*/, int /*height*/, int /*flag*/) {}
  virtual void GetCachedRect(RECT& out) { out = m_overlayRect; }
  virtual void BlitCache(COM_GUI_EX::CGUIEXDC* cache, COM_GUI_EX::CGUIEXDC* target, const RECT& rect);
  virtual void BeforeDrawDesign(COM_GUI_EX::CGUIEXDC* /*surface*/) {}
  // What the control looks like, drawn with its top left corner at (x, y) of the surface.
  virtual void DrawDesign(COM_GUI_EX::CGUIEXDC* /*surface*/, int /*x*/, int /*y*/) {}
  // Appends bytes that hold everything DrawDesign reads besides the surface and the current
  // item, so that a compile may give the control the pixels that another control's drawing
  // with the same bytes and item left over the same pixels. False, and nothing reused, for a
  // class whose drawing reads more (its place on the page, its page): the base's answer.
  virtual bool DescribeDrawing(std::vector<BYTE>& /*description*/) { return false; }
  // True for an item whose picture covers all of its surface first (nothing beneath the
  // control shows in it) and follows from the control's attributes and what stays the same
  // for a compile (the alarm table), so that its picture is the same wherever a control of
  // the same attributes stands.
  virtual bool DrawsItemWhole(int /*item*/) { return false; }
  virtual void DrawLabelsIfEnabled(COM_GUI_EX::CGUIEXDC* surface);
  virtual void DrawAddressLabel(COM_GUI_EX::CGUIEXDC* surface);
  virtual void GetAddressText(CString& text);
  virtual void DrawGroupHandles(COM_GUI_EX::CGUIEXDC* target);
  // Every item's picture into the compiled-image cache, each drawn over what the target
  // holds beneath the control; (rotate, blueHigh) go to the pixel conversion.
  virtual void CompileImages(COM_GUI_EX::CGUIEXDC* target, int rotate, int blueHigh);

  // Geometry while dragging and when the panel model changes.
  virtual void GetMinimumSize(int& width, int& height);
  virtual void ResetMinimumSize();
  // The control's natural size; 1 x 1 and 0 when it has none.
  virtual int ComputeMinimumSize(int& width, int& height);
  virtual void ConstrainCornerDrag(RECT& rect);
  virtual void ConstrainAspectRatio(RECT& rect);
  virtual void FitIntoScreen(int width, int height);
  virtual void Rescale(int sourceDeviceType, int targetDeviceType);
  virtual void RescaleFont(int newWidth, int oldWidth, int newHeight, int oldHeight);

  // Checks before a compile: 1 valid, 0 not; each failure adds one entry to the list.
  virtual int Validate(CCompileError* errors);
  virtual int CheckAddresses(CCompileError* errors);
  // 1 when the Data group's attribute can take the number a person typed: a station fits
  // the one byte a panel keeps of it, an address lies in the range of its port's PLC (or
  // of the panel's own registers and coils); 0 otherwise. Other attributes take any number
  // up to the int range.
  int CanHoldNumber(const CAttributeBase* attribute, long long value);
  // A real number of the Data group (a limit, a constant, a reset value) of a control that
  // has a "Var Type" is a value of that type: 1 and the type's range for such an attribute,
  // 0 for any other.
  int GetValueTypeRange(const CAttributeBase* attribute, double& low, double& high);
  // 1 when the attribute can take the value: inside its type's range, or with no type.
  int CanHoldValue(const CAttributeBase* attribute, double value);
  // The position of the Data group's shown real number that its type cannot hold (a file
  // can bring one), from `from` on; -1 when none.
  int FindValueOutsideType(int from = 0);
  virtual void ConvertAddresses(int /*sourceProtocolId*/, int /*targetProtocolId*/) {}
  // The port's PLC model changed: the register and coil move to the new model's areas.
  virtual void UpdatePortDefaults();
  virtual void CallRefreshDataFlags(int /*unused*/) { RefreshDataFlags(); }
  virtual void RefreshDataFlags();
  virtual void UpdateDataFlagByType();
  virtual int CanChoosePort();
  // Two pages of the screens list changed places; page buttons follow their target.
  virtual void RenumberPage(int /*first*/, int /*second*/) {}
  // After a load on a machine whose installed fonts differ from the saving one's.
  virtual void RemapFonts(CSystemFontsMG* fonts);

  // The compiler's automatic grouping leaves the group the control joined here; the
  // simulation reads live values through it.
  void SetRuntimeLink(void* link) { m_pRuntimeLink = link; }
  void* GetRuntimeLink() const { return m_pRuntimeLink; }
  // The simulation's items of this control, through which it reads its live values; not
  // owned (the simulation's communication master keeps them until the process ends).
  void SetCommNode(CHMIControlsCommNode* node) { m_pCommNode = node; }
  CHMIControlsCommNode* GetCommNode() const { return m_pCommNode; }
  // The live data words of an item, found through the communication node by the lookup the
  // simulation installs; empty without a node or a lookup.
  using RuntimeLookup = void (*)(CHMIControlsCommNode* node, int item, std::vector<WORD>& words);
  static void SetRuntimeLookup(RuntimeLookup lookup);
  void GetRuntimeData(int item, std::vector<WORD>& words);
  // Live word 0 as an unsigned value (0 when missing), held below `count`; 0 for no count.
  int GetRuntimeIndex(int count);
  // Where the data block the control handed to the last compile begins in the compile's
  // data area.
  void SetCompileDataOffset(UINT offset) { m_nCompileDataOffset = offset; }
  UINT GetCompileDataOffset() const { return m_nCompileDataOffset; }
  int IsDesigning() const { return m_bDesigning; }
  // The Appearance "Line Width" shown means thick outlines: the cached picture keeps a
  // margin of this many pixels around the control.
  static constexpr int kLineMargin = 10;
  static constexpr COLORREF kOverlayKeyColor = 0x00FF00FF;
  // Controls draw live values instead of previews while the PC simulation runs.
  virtual int IsSimulationRunning();

  CScreenBase* GetOwnerScreen() const { return m_pOwnerScreen; }
  // A number no other control made by this process has: tells a control from a later one
  // made where a deleted one was.
  unsigned long long GetSerial() const { return m_nSerial; }
  // The rectangle to repaint around the control: in view coordinates of the owner screen,
  // with 7 pixels on every side for the handles.
  void GetHandleRect(CRect& out);
  // Every attribute change lands here: the cached drawing and the overlay are made again.
  void MarkModified();
  int IsRedrawPending() const { return m_bRedraw; }
  int IsOverlayRefreshPending() const { return m_bOverlayRefresh; }

  // Set by name, in the group order Layout, Appearance, Custom, Data, Other, Hide; every
  // attribute of that name takes the value.
  void SetAttributeText(LPCSTR name, LPCSTR text);
  void SetAttributeBytes(LPCSTR name, const BYTE* bytes, UINT length);
  void ApplyAttributeValues(int count, CAttributeBase* const* attributes);
  // The byte arrays of the Hide group (pictures): names, heap copies (null when empty, freed
  // with delete[] by the caller) and sizes.
  void ListHiddenByteArrays(CStringArray& names, CArray<BYTE*, BYTE*>& data, CDWordArray& sizes);
  // The look a style keeps: the Display attributes that appearance copying takes (shown and
  // not exempt), by name with their text form, in the order the control lists them.
  void CollectAppearanceTexts(CStringArray& names, CStringArray& texts);

  // The 24-byte communication record the compiler attaches: made zeroed on first use.
  void SetCommRecord(const BYTE* record);
  void ClearCommRecord();
  const BYTE* GetCommRecord() const { return m_pCommRecord; }
  // The 8 bytes of "Display Control" when the control's visibility follows a coil (mode 1).
  int GetDisplayCondition(BYTE* record);
  // The control's main record in the package being built; the screen block owns the bytes.
  void SetCompiledRecord(BYTE* record, UINT length) {
    m_pCompiledRecord = record;
    m_nCompiledRecordLength = record ? length : 0;
  }
  BYTE* GetCompiledRecord() const { return m_pCompiledRecord; }
  UINT GetCompiledRecordLength() const { return m_nCompiledRecordLength; }

  int GetType();
  int IsShapeType();
  int HasDataAddress();
  int IsNotBeep();
  int IsOperableType();
  int IsAutoGroupType();
  int IsButtonOrNumberType();
  int IsMessageBox();
  int HasPermissionSettings();
  int GetPermissionByte();
  int IsBackgroundDrawable();

  int IsSelected();
  void SetSelected(int selected);
  int GetMultiSelect();
  void SetMultiSelect(int value);
  int GetLayers();
  void SetLayers(int value);
  // The number of the screen's group this control belongs to; 0 for none.
  int GetGroup();
  void SetGroup(int number);
  int GetX();
  int GetY();
  int GetWidth();
  int GetHeight();
  void SetX(int value);
  void SetY(int value);
  void SetWidth(int value);
  void SetHeight(int value);
  COLORREF GetLineColor();
  void SetLineColor(COLORREF color);
  void ShowLineColor(int shown);
  int GetLineWidth();
  void ShowLineWidth(int shown);
  int GetLineStyle();
  void ShowLineStyle(int shown);
  int GetFontSizeIndex();
  void SetFontSizeIndex(int index);
  void ShowFontSize(int shown);
  int GetFontNameIndex();
  void ShowFontName(int shown);
  int IsBold();
  int IsItalic();
  int IsUnderline();
  void ShowBold(int shown);
  void ShowItalic(int shown);
  void ShowUnderline(int shown);
  COLORREF GetForeColor();
  void SetForeColor(COLORREF color);
  void ShowForeColor(int shown);
  COLORREF GetBackColor();
  void SetBackColor(COLORREF color);
  void ShowBackColor(int shown);
  int IsTransparent();
  void SetTransparent(int transparent);
  void ShowTransparent(int shown);
  COLORREF GetTransparentColor();
  void SetTransparentColor(COLORREF color);
  void ShowTransparentColor(int shown);
  void ShowFillStyle(int shown);
  int GetTextAlign();
  void SetTextAlign(int align);
  void ShowTextAlign(int shown);
  int GetID();
  void SetID(int id);
  void SetName(LPCSTR name);
  void SetType(int type);
  int GetLock();
  void SetLock(int lock);
  int GetOpePermissions();
  void ShowOpePermissions(int shown);
  int GetDspPermissions();
  void ShowDspPermissions(int shown);
  int IsDisplayControlShown();
  // 1 and the 8 bytes when "Display Control" holds a record of that length.
  int ReadDisplayControl(BYTE* record);
  void ShowDisplayControl(int shown);
  int GetCOMPort();
  void SetCOMPort(int port);
  int IsCOMPortShown();
  void ShowCOMPort(int shown);
  int IsReservedStation();
  void SetReservedStation(int reserved);
  void ShowReservedStation(int shown);
  int GetPLCStation();
  void SetPLCStation(int station);
  // The station the control talks to: its own, or where that is 0 (none chosen) the project's
  // default station. The package, the communication list and the simulation all ask this.
  int GetEffectiveStation();
  int IsPLCStationShown();
  void ShowPLCStation(int shown);
  int GetRegisterType();
  void SetRegisterType(int type);
  void ShowRegister(int shown);
  int GetRegisterAddr();
  void SetRegisterAddr(int address);
  int IsRegisterAddrShown();
  void ShowRegisterAddr(int shown);
  int GetCoilType();
  void SetCoilType(int type);
  void ShowCoil(int shown);
  int GetCoilAddr();
  void SetCoilAddr(int address);
  int IsCoilAddrShown();
  void ShowCoilAddr(int shown);

 protected:
  // For DescribeDrawing: the class and every attribute but the place on the page and the
  // identity (ID and name), which no drawing shows; false while the simulation runs (the
  // drawing shows live values then).
  bool DescribeAttributes(std::vector<BYTE>& description);

 private:
  // The number under which a compile keeps the pictures of the control's items drawn whole
  // for the other controls drawn alike (by their attributes); 0 when it keeps none.
  std::uint32_t ItemPictureStyle();
  void WriteFields(COMMON_EX::CByteWriter& writer);
  // Draws through a surface of the control's own; `keep`: from and into the kept design image.
  void DrawThroughCache(COM_GUI_EX::CGUIEXDC* target, int groupHandles, bool keep);
  // DrawDesign, through the compile's memo of drawings when it is on and the class describes
  // its drawing.
  void DrawDesignRemembered(COM_GUI_EX::CGUIEXDC* surface, int x, int y);
  // The groups in record order, index = kind code - 1.
  static constexpr int kGroupCount = 6;
  CAttrList* GroupOfKind(int kind) const { return m_pGroups[kind - 1]; }
  // The groups in the order the by-name setters search them.
  template <typename Visit>
  void ForEachNamed(LPCSTR name, Visit&& visit);
  BOOL AddToGroup(int kind, CAttributeBase* attribute);
  CAttributeBase* HideSlot(int slot) const;
  CAttributeBase* LayoutSlot(int slot) const;
  CAttributeBase* DisplaySlot(int slot) const;
  CAttributeBase* CustomSlot(int slot) const;
  CAttributeBase* DataSlot(int slot) const;
  int DisplayControlMode();
  void DeleteGroups();
  void DrawHandleMarks(COM_GUI_EX::CGUIEXDC* target);

  // Each made by CreateAttributeGroup for its kind, so it is of that kind's class.
  CAttrList* m_pGroups[kGroupCount] = {};
  CScreenBase* m_pOwnerScreen;
  const unsigned long long m_nSerial;
  int m_bRedraw = 0;
  int m_nCurrentItem = -1;
  int m_bOverlayRefresh = 0;
  BYTE* m_pCommRecord = nullptr;
  BYTE* m_pCompiledRecord = nullptr;
  UINT m_nCompiledRecordLength = 0;
  int m_bDesigning = 0;
  int m_nMinWidth = -1;
  int m_nMinHeight = -1;
  BYTE* m_pDesignImage = nullptr;
  int m_nDesignImageSize = 0;
  BYTE* m_pOverlayImage = nullptr;
  int m_nOverlayImageSize = 0;
  RECT m_overlayRect{0, 0, 0, 0};
  void* m_pRuntimeLink = nullptr;
  CHMIControlsCommNode* m_pCommNode = nullptr;
  UINT m_nCompileDataOffset = 0;
  // The type at the head of the loaded record: saved again when the Custom "Type" is missing.
  int m_nRecordType = 0;
};

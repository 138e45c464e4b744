// The style library: the favourite style (file "FavStyle.XML", written by the editor) and the
// further styles found beside it in the per-user "ControlsStyle" folder (applied, never
// written). A style is addressed by index: -1 the favourite, 0 .. n-1 the further styles in
// list order; an index at or beyond n addresses nothing.
//
// New controls take the style chosen by UI parameter 515 (0 none, 1-8 the favourite, 9 + i
// further style i), applied by the control factory.
#pragma once

#include <memory>
#include <vector>

#include "editor/SystemCtrlStyleSingle.h"
#include "platform/win/Collections.h"
#include "platform/win/String.h"

class CComboBox;
class CControlBase;
class CMenu;
class CScreenBase;

class CSystemCtrlsStyleMG {
 public:
  static constexpr UINT kFolderText = 5300;
  static constexpr UINT kFavouriteFileText = 5301;
  static constexpr UINT kDefaultFavouriteResource = 276;
  static constexpr int kNewControlStyleParam = 515;
  static constexpr int kFirstFurtherStyleParam = 9;
  // Context menu entries 2810-2899 and the main menu's 2910-2999 and 3010-3099: 90 styles.
  static constexpr int kMaxMenuStyles = 90;
  static constexpr UINT kFirstContextStyleCommand = 2810;
  static constexpr UINT kFirstGeneratedStyleCommand = 2910;
  static constexpr UINT kFirstSetAllStyleCommand = 3010;

  static CSystemCtrlsStyleMG& GetInstance();

  CSystemCtrlsStyleMG();
  CSystemCtrlsStyleMG(const CSystemCtrlsStyleMG&) = delete;
  CSystemCtrlsStyleMG& operator=(const CSystemCtrlsStyleMG&) = delete;
  ~CSystemCtrlsStyleMG();

  // Start-up: the folder in the per-user data folder.
  void Load();
  // The same for a given folder (ending in '/'), made when missing.
  void LoadFrom(LPCSTR folder);

  // Also puts the new-control style into effect: the factory calls it with 515's index.
  int ApplyToControl(CControlBase* control, int index) const;
  int ApplyToScreen(CScreenBase* screen, int index) const;
  void ApplySystemDefault(CControlBase* control) const;
  void ResetScreen(CScreenBase* screen) const;
  // TRUE when the favourite's file was written; the look is kept for this run either way.
  BOOL SaveControlLook(CControlBase* control);
  BOOL SaveScreenLook(CScreenBase* screen);
  // 1 renamed and saved; 2 renamed for this run but the file could not be written; 0 when
  // the favourite cannot take a name.
  int RenameFavourite(LPCSTR name);
  BOOL SaveFavouriteAs(LPCSTR path) const;
  void GetFavouriteName(CString& out) const;
  int FitsTypes(const std::vector<WORD>& types, int index) const;
  int HasScreenLook(int index) const;

  void BuildMenus(CMenu* menu) const;
  void BuildStylesPopup(CMenu* popup, const std::vector<WORD>& types, int greyAll, int screenMode) const;
  // What the screen editor's context menu shows of the styles, before it opens: the texts of
  // 2800 ("Save as" the favourite) and 2801 (the favourite), which of 2800-2802 are enabled
  // for the screen's selection (or the screen itself), and the further styles appended to
  // the menu's last popup ("Controls style").
  void PrepareContextMenu(CMenu* menu, CScreenBase* screen) const;
  void FillStyleCombo(CComboBox* combo, int type, CDWordArray& indexes) const;
  void CollectFittingStyles(CControlBase* control, std::vector<const CSystemCtrlStyleSingle*>& styles,
                            CDWordArray& indexes) const;

  // The index 515 asks new controls to take, or 0 in `index` when it asks for none.
  static int NewControlStyleIndex(int parameter, int& index);
  const CString& GetFolder() const { return m_folder; }
  CString GetFavouritePath() const;
  int GetStyleCount() const { return static_cast<int>(m_styles.size()); }
  const CSystemCtrlStyleSingle* GetStyle(int index) const;

 private:
  void LoadFavourite();

  CString m_folder;
  std::unique_ptr<CSystemCtrlStyleSingle> m_pFavourite;
  std::vector<std::unique_ptr<CSystemCtrlStyleSingle>> m_styles;
};

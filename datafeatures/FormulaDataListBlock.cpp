// The ready-made block of screen controls for one recipe: a title, a header row with the
// chosen variables' names, one row per shown recipe number (its number, an input control
// per chosen variable and a Read button) and a line that shows the panel's current recipe
// number. The controls address the panel's own bit and word areas, where the compiled
// recipe lives, so the recipes are laid out again first.
#include <algorithm>
#include <string>
#include <vector>

#include "controls/ControlBButton.h"
#include "controls/ControlNumber.h"
#include "controls/ControlParts.h"
#include "controls/ControlText.h"
#include "controls/ControlTextList.h"
#include "controls/TextMeasure.h"
#include "datafeatures/FormulaDataList.h"
#include "datafeatures/FormulaDataNode.h"
#include "devices/DeviceBase.h"
#include "devices/plc/PLCBase.h"
#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "platform/win/Collections.h"
#include "platform/win/String.h"
#include "project/DefaultAttributes.h"
#include "project/ScreenBase.h"
#include "properties/FontSizeDspF.h"

namespace {

constexpr UINT kReadButtonTextId = 11214;     // "Read%d"
constexpr UINT kReadingTextId = 11215;        // "Reading"
constexpr UINT kReadHeaderTextId = 11216;     // "Read"
constexpr UINT kCurrentNumberTextId = 11217;  // "Current Formula No:"
constexpr UINT kErrorTextId = 11218;          // "Error"

// The widest recipe number the Read buttons are sized for.
constexpr int kWidestRecipeNumber = 999;
constexpr int kMinColumnWidth = 55;
// Texts are centred in their columns: a name followed by only its blank would read as one
// phrase with its neighbours, and the current-number caption would touch its indicator.
constexpr int kColumnGap = 12;
// Narrower than this a cell shows no digit; a page too narrow even for that keeps the
// columns at this width.
constexpr int kNarrowestColumn = 20;
constexpr int kTitleY = 12;
constexpr int kTitleHeight = 33;
constexpr int kHeaderY = 48;
constexpr int kHeaderHeight = 22;
constexpr int kFirstRowLine = 70;
constexpr int kRowPitch = 35;
constexpr int kRowInset = 3;
constexpr int kRowHeight = 32;
constexpr int kCurrentLineGap = 12;
// A row keeps a line of its controls' text and a pixel above and below it for their frames.
constexpr int kLineMargin = 2;
// Entries of the bit button's "Set Value" choices.
constexpr int kSetOn = 0;
constexpr int kChange = 2;
constexpr COLORREF kEntryBackColor = 0;
constexpr COLORREF kErrorBackColor = 0xFF;

// Texts are measured in the editor's default control font at its design size, the font the
// new controls are drawn in.
class CBlockFont {
 public:
  CBlockFont()
      : m_face(CDefaultAttributes::GetInstance().GetFontName()),
        m_points(static_cast<float>(CParametersBase::GetInstance().Unscale(CDefaultAttributes::GetInstance().GetFontSize()))) {}

  // A stored text is measured as the control draws it: decoded from the project's string
  // table's marker form, not as the marker's own letters.
  int Width(LPCSTR text) const { return Measure(text, u"", m_points); }
  // The text followed by one blank.
  int PaddedWidth(LPCSTR text) const { return Measure(text, u" ", m_points); }
  // The text followed by one blank as a control draws it in the font size of that index.
  int PaddedWidthInSize(LPCSTR text, int sizeIndex) const {
    return Measure(text, u" ", static_cast<float>(CFontSizeDspF::IndexToPointSize(sizeIndex, 1)));
  }
  // The lowest row that still holds a line of digits and letters.
  int LowestRow() const {
    int width = 0, height = 0;
    MeasureTextSizeW(m_face.GetString(), m_points, u"0123456789Rg", &width, &height);
    return height + kLineMargin;
  }

 private:
  int Measure(LPCSTR text, const char16_t* after, float points) const {
    int width = 0, height = 0;
    const LPCWSTR decoded = control_parts::DecodeStored(text);
    const std::u16string shown = std::u16string(decoded ? decoded : u"") + after;
    MeasureTextSizeW(m_face.GetString(), points, shown.c_str(), &width, &height);
    return width;
  }

  CString m_face;
  float m_points;
};

struct tagBlockColumn {
  const CFormulaDataNode* node;
  int width;
};

struct tagBlockLayout {
  std::vector<tagBlockColumn> columns;  // one per chosen id that names a variable
  int numberWidth = 0;
  int buttonWidth = 0;
  int total = 0;
  int left = 0;
};

// How the recipe rows stand on the page: as many as are shown when the page holds them at
// the full pitch; on a low page the rows and the current-number line share the height left
// under the header, each kept high enough for a line of text, and the rows that do not fit
// even so are left off (the caller tells the user).
struct tagBlockRows {
  int count = 0;
  int pitch = kRowPitch;
  int height = kRowHeight;
  int currentGap = kCurrentLineGap;
};

tagBlockRows FitRows(int shown, int screenHeight, int lowestRow) {
  tagBlockRows rows;
  rows.count = std::max(shown, 0);
  if (kFirstRowLine + rows.count * kRowPitch + kCurrentLineGap + kRowHeight <= screenHeight) return rows;
  // The current-number line takes one more pitch, its gap shrinking to a row's inset.
  const int room = screenHeight - kFirstRowLine;
  const int lowestPitch = lowestRow + kRowInset;
  rows.count = std::clamp(room / lowestPitch - 1, 0, rows.count);
  rows.pitch = std::min(room / (rows.count + 1), kRowPitch);
  rows.height = rows.pitch - kRowInset;
  rows.currentGap = kRowInset;
  return rows;
}

CString FormatNumbered(UINT formatId, int number) {
  CString text;
  text.Format(CLanguage::GetInstance().LoadText(formatId), number);
  return text;
}

CString Decimal(int number) {
  CString text;
  text.Format("%d", number);
  return text;
}

int ColumnsWidth(const std::vector<tagBlockColumn>& columns) {
  int width = 0;
  for (const tagBlockColumn& column : columns) width += column.width;
  return width;
}

// The page keeps its controls inside it, so a column past its right edge would shrink to
// nothing (and the compile refuse it): on a narrow page the variable columns share what the
// number and Read columns leave, each in proportion to its measured width.
void NarrowToPage(tagBlockLayout& layout, int screenWidth) {
  const int room = screenWidth - layout.numberWidth - layout.buttonWidth;
  const int count = static_cast<int>(layout.columns.size());
  if (count == 0 || room < count * kNarrowestColumn) return;
  const long long measured = ColumnsWidth(layout.columns);
  int left = room;
  for (int i = 0; i < count; ++i) {
    tagBlockColumn& column = layout.columns[static_cast<std::size_t>(i)];
    const int share = static_cast<int>(column.width * static_cast<long long>(room) / measured);
    // Each column keeps room for the narrowest of those after it.
    const int most = left - (count - 1 - i) * kNarrowestColumn;
    column.width = std::clamp(share, kNarrowestColumn, most);
    left -= column.width;
  }
  layout.total = layout.numberWidth + ColumnsWidth(layout.columns) + layout.buttonWidth;
}

tagBlockLayout MeasureBlock(CFormulaDataList& list, const CBlockFont& font, int screenWidth) {
  tagBlockLayout layout;
  layout.numberWidth = font.Width("123");
  for (DWORD id : list.GetChosenIds()) {
    const CFormulaDataNode* node = list.FindNodeById(id);
    if (node)
      layout.columns.push_back({node, std::max(font.PaddedWidth(node->GetRecord().name) + kColumnGap, kMinColumnWidth)});
  }
  layout.buttonWidth = font.PaddedWidth(FormatNumbered(kReadButtonTextId, kWidestRecipeNumber).GetString());
  layout.total = layout.numberWidth + layout.buttonWidth;
  for (const tagBlockColumn& column : layout.columns) layout.total += column.width;
  // The whole total counts: a block wider than the page starts at its left edge.
  layout.left = layout.total < screenWidth ? (screenWidth - layout.total) / 2 : 0;
  if (layout.total > screenWidth) NarrowToPage(layout, screenWidth);
  return layout;
}

// The page keeps every control inside it as its position and size change: a block taller or
// wider than the page ends at its edge.
void Place(CControlBase* control, int x, int y, int width, int height) {
  control->SetX(x);
  control->SetY(y);
  control->SetWidth(width);
  control->SetHeight(height);
}

// The panel's own bit and word areas are the types after the port PLC's own ones.
void UsePanelCoil(CControlBase* control, const CDeviceBase& device) {
  if (const CPLCBase* plc = device.GetPLC(control->GetCOMPort())) control->SetCoilType(plc->GetCoilTypeCount());
}

void UsePanelRegister(CControlBase* control, const CDeviceBase& device) {
  if (const CPLCBase* plc = device.GetPLC(control->GetCOMPort())) control->SetRegisterType(plc->GetRegisterTypeCount());
}

template <typename Control>
Control* Create(CScreenBase& screen, int type) {
  return dynamic_cast<Control*>(screen.CreateControl(type));
}

CControlText* AddText(CScreenBase& screen, LPCSTR text) {
  CControlText* control = Create<CControlText>(screen, CControlText::kType);
  if (control) control->SetText(text);
  return control;
}

void AddTitle(CScreenBase& screen, CFormulaDataList& list, const tagBlockLayout& layout) {
  CControlText* title = AddText(screen, list.GetName());
  if (!title) return;
  title->SetFontSizeIndex(CFontSizeDspF::PointSizeToIndex(CDefaultAttributes::GetInstance().GetFontSize()) + 1);
  Place(title, layout.left, kTitleY, layout.total, kTitleHeight);
}

// A column narrowed to share a narrow page is narrower than its name, and the names would
// run into each other: such a name is drawn in the largest smaller size in which it, a blank
// and the gap fit its column, as a column of the full width holds them (the smallest size when
// none does).
void FitNameToColumn(CControlText* name, const CBlockFont& font, LPCSTR text, int width) {
  if (font.PaddedWidth(text) + kColumnGap <= width) return;
  int sizeIndex = CFontSizeDspF::PointSizeToIndex(CDefaultAttributes::GetInstance().GetFontSize());
  while (sizeIndex > 0 && font.PaddedWidthInSize(text, sizeIndex) + kColumnGap > width) --sizeIndex;
  name->SetFontSizeIndex(sizeIndex);
}

void AddHeader(CScreenBase& screen, const CBlockFont& font, const tagBlockLayout& layout) {
  int x = layout.left + layout.numberWidth;
  for (const tagBlockColumn& column : layout.columns) {
    const tagFormulaVariable& variable = column.node->GetRecord();
    if (CControlText* name = AddText(screen, variable.name)) {
      name->SetForeColor(variable.color);
      Place(name, x, kHeaderY, column.width, kHeaderHeight);
      FitNameToColumn(name, font, variable.name, column.width);
    }
    x += column.width;
  }
  if (CControlText* read = AddText(screen, CLanguage::GetInstance().LoadText(kReadHeaderTextId)))
    Place(read, x, kHeaderY, layout.buttonWidth, kHeaderHeight);
}

// Where one recipe row lives in the panel's internal memory.
struct tagRowAddresses {
  WORD rowBase;
  WORD statusBit;
};

tagRowAddresses RowAddresses(const CFormulaDataList& list, int recipeNumber) {
  return {static_cast<WORD>((recipeNumber - 1) * list.GetWordsPerRecipe() + list.GetBaseWord()),
          static_cast<WORD>(list.GetFirstStatusBit() + recipeNumber - 1)};
}

int RowOffset(const CFormulaDataNode& node) { return node.GetCompiled() ? node.GetCompiled()->rowOffset : 0; }

void AddBitCell(CScreenBase& screen, const CDeviceBase& device, const CFormulaDataNode& node, WORD rowBase,
                const RECT& rect) {
  CControlBButton* button = Create<CControlBButton>(screen, CControlBButton::kType);
  if (!button) return;
  const tagFormulaVariable& variable = node.GetRecord();
  button->SetSetValue(kChange);
  button->SetCOMPort(static_cast<int>(variable.port));
  button->SetPLCStation(static_cast<int>(variable.station));
  button->SetCoilAddr(rowBase * 16 + RowOffset(node));
  UsePanelCoil(button, device);
  Place(button, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

void AddWordCell(CScreenBase& screen, const CDeviceBase& device, const CFormulaDataNode& node, WORD rowBase,
                 const RECT& rect) {
  CControlNumber* number = Create<CControlNumber>(screen, CControlNumber::kInputType);
  if (!number) return;
  const tagFormulaVariable& variable = node.GetRecord();
  number->SetForeColor(variable.color);
  number->SetCOMPort(static_cast<int>(variable.port));
  number->SetPLCStation(static_cast<int>(variable.station));
  UsePanelRegister(number, device);
  number->SetRegisterAddr(rowBase + RowOffset(node));
  number->SetVarType(static_cast<int>(variable.dataType));
  number->SetIntegerCount(static_cast<int>(variable.integerPlaces));
  number->SetFloatCount(static_cast<int>(variable.decimalPlaces));
  Place(number, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

void AddReadButton(CScreenBase& screen, const CDeviceBase& device, const tagFormulaVariable& last, int recipeNumber,
                   WORD statusBit, const RECT& rect) {
  CControlBButton* button = Create<CControlBButton>(screen, CControlBButton::kType);
  if (!button) return;
  button->SetOffText(FormatNumbered(kReadButtonTextId, recipeNumber).GetString());
  button->SetOnText(CLanguage::GetInstance().LoadText(kReadingTextId));
  button->SetSetValue(kSetOn);
  button->SetCOMPort(static_cast<int>(last.port));
  button->SetPLCStation(static_cast<int>(last.station));
  button->SetCoilAddr(statusBit);
  UsePanelCoil(button, device);
  Place(button, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

void AddRow(CScreenBase& screen, const CDeviceBase& device, const CFormulaDataList& list,
            const tagBlockLayout& layout, int recipeNumber, int y, int height) {
  const tagRowAddresses addresses = RowAddresses(list, recipeNumber);
  int x = layout.left;
  if (CControlText* label = AddText(screen, Decimal(recipeNumber).GetString())) {
    label->SetForeColor(0);
    Place(label, x, y, layout.numberWidth, height);
  }
  x += layout.numberWidth;
  for (const tagBlockColumn& column : layout.columns) {
    const RECT cell{x, y, x + column.width, y + height};
    if (column.node->GetRecord().IsBit()) AddBitCell(screen, device, *column.node, addresses.rowBase, cell);
    else AddWordCell(screen, device, *column.node, addresses.rowBase, cell);
    x += column.width;
  }
  const RECT button{x, y, x + layout.buttonWidth, y + height};
  AddReadButton(screen, device, layout.columns.back().node->GetRecord(), recipeNumber, addresses.statusBit, button);
}

// The panel keeps the number of the recipe it holds in the word before the recipe's values.
void AddCurrentNumberLine(CScreenBase& screen, const CDeviceBase& device, const CFormulaDataList& list,
                          const CBlockFont& font, const tagBlockLayout& layout, int y, int height) {
  LPCSTR caption = CLanguage::GetInstance().LoadText(kCurrentNumberTextId);
  const int captionWidth = std::max(font.Width(caption) + kColumnGap, kMinColumnWidth);
  if (CControlText* text = AddText(screen, caption)) Place(text, layout.left, y, captionWidth, height);

  CControlTextList* indicator = Create<CControlTextList>(screen, CControlTextList::kType);
  if (!indicator) return;
  UsePanelRegister(indicator, device);
  indicator->SetRegisterAddr(static_cast<WORD>(list.GetBaseWord() - 1));
  CStringArray texts;
  CDWordArray colours;
  const int entries = static_cast<BYTE>(list.GetRecipeCount());
  for (int number = 1; number <= entries; ++number) {
    texts.Add(Decimal(number));
    colours.Add(kEntryBackColor);
  }
  texts.Add(CString(CLanguage::GetInstance().LoadText(kErrorTextId)));
  colours.Add(kErrorBackColor);
  indicator->SetListTexts(texts);
  indicator->SetListBackColors(colours);
  Place(indicator, layout.left + captionWidth, y, captionWidth / 2, height);
}

}  // namespace

BOOL CFormulaDataList::AddControlsToScreen(CScreenBase* screen) {
  if (!screen || !screen->GetDevice() || m_chosenIds.empty()) return FALSE;
  CDeviceBase& device = *screen->GetDevice();
  device.CompileRecipeTable(0);

  const CBlockFont font;
  const tagBlockLayout layout = MeasureBlock(*this, font, screen->GetWidth());
  // Chosen ids whose variables are gone leave nothing to read or write.
  if (layout.columns.empty()) return FALSE;

  const tagBlockRows rows = FitRows(m_wShownCount, screen->GetHeight(), font.LowestRow());
  AddTitle(*screen, *this, layout);
  AddHeader(*screen, font, layout);
  int line = kFirstRowLine;
  const int end = m_wShownStart + rows.count;
  for (int recipeNumber = m_wShownStart; recipeNumber < end; ++recipeNumber) {
    AddRow(*screen, device, *this, layout, recipeNumber, line + kRowInset, rows.height);
    line += rows.pitch;
  }
  AddCurrentNumberLine(*screen, device, *this, font, layout, line + rows.currentGap, rows.height);
  return TRUE;
}

int CFormulaDataList::CountBlockRows(const CScreenBase* screen) const {
  if (!screen) return 0;
  const CBlockFont font;
  return FitRows(m_wShownCount, screen->GetHeight(), font.LowestRow()).count;
}

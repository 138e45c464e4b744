// The colour and picture-file rows of the property grid, the screen colour picker, and which
// attributes of the controls and screens take those rows.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GridTestSupport.h"
#include "editor/EditorMessages.h"
#include "foundation/gui/GUIEXImageHelpers.h"
#include "foundation/gui/GUIEXImageLbl.h"
#include "foundation/gui/GUIEXSmoothBtn.h"
#include "platform/TempFolder.h"
#include "platform/framework/ColorDialogApi.h"
#include "platform/framework/FileDialogApi.h"
#include "platform/gdi/DC.h"
#include "platform/ui/ButtonControl.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/DialogApi.h"
#include "platform/ui/Input.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalLoop.h"
#include "platform/ui/PaintDC.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/Window.h"
#include "platform/win/Display.h"
#include "platform/win/ShellFolder.h"
#include "foundation/common/FileHelpers.h"
#include "platform/win/Resources.h"
#include "project/AttrList.h"
#include "project/AttributeInt.h"
#include "project/AttributeString.h"
#include "project/ControlBase.h"
#include "project/ControlFactory.h"
#include "project/CustomAttributes.h"
#include "project/DataAttributes.h"
#include "project/DisplayAttributes.h"
#include "project/HideAttributes.h"
#include "project/LayoutAttributes.h"
#include "project/OtherAttributes.h"
#include "project/Project.h"
#include "project/ScrCloudCoverStyleAttributes.h"
#include "project/ScrStyleAttributes.h"
#include "project/ScreenBase.h"
#include "properties/AttrDspCreators.h"
#include "properties/ColorAttrDsp.h"
#include "properties/ColorPickDlg.h"
#include "properties/FileAttrDsp.h"
#include "properties/PictureEditorBindings.h"
#include "simulation/QuickSave.h"

namespace {

using filler_test::CFixtureControl;
using grid_test::GridTest;
using grid_test::Sent;
using grid_test::WindowText;

const CRect kRow(0, 0, 300, 22);
constexpr UINT kRowId = 256;

using Script = std::function<void(HWND modal)>;

// Runs `script` on every modal window that opens while it lives.
class CModalScript {
 public:
  // The hook captures `this`, so the object has to stay where it was built. A newer script
  // replaces the one before it instead of running alongside, and the destructor puts the earlier
  // hook back; nested scripts must therefore end in the reverse order of their start.
  explicit CModalScript(Script script) : m_script(std::move(script)) {
    m_previous = platform::ui::SetModalHook([this](HWND modal) {
      ++m_opened;
      m_script(modal);
    });
  }
  ~CModalScript() { platform::ui::SetModalHook(m_previous); }
  int Opened() const { return m_opened; }

 private:
  Script m_script;
  platform::ui::ModalHook m_previous;
  int m_opened = 0;
};

// The message is sent, not posted, so the dialog has handled the click by the time this returns.
void Click(HWND dialog, int id) { SendDlgItemMessageA(dialog, id, BM_CLICK, 0, 0); }

// The colour dialog, answered with a colour typed into its fields, or cancelled.
Script AnswerColour(COLORREF colour) {
  // The colour is captured by value because the script runs after AnswerColour has returned. The
  // fields are filled before OK is clicked, which makes the dialog close with the typed values.
  return [colour](HWND modal) {
    SetDlgItemInt(modal, platform::framework::kColorRedEditId, GetRValue(colour), FALSE);
    SetDlgItemInt(modal, platform::framework::kColorGreenEditId, GetGValue(colour), FALSE);
    SetDlgItemInt(modal, platform::framework::kColorBlueEditId, GetBValue(colour), FALSE);
    Click(modal, IDOK);
  };
}

// Imitates the notification a child sends its parent when clicked. The call is synchronous: a
// dialog the row opens in reply has been answered by the current CModalScript and closed before
// Press returns, so a script must be in place beforehand.
void Press(CWnd& row, UINT id, HWND child, WORD code = BN_CLICKED) {
  row.SendMessage(WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(child));
}

// The list holds bare pointers, so the targets remain the caller's and must outlive the use of
// `merged`.
void Link(CAttributeBase& merged, std::initializer_list<CAttributeBase*> targets) {
  auto* list = new COMMON_EX::CMNEXList<CAttributeBase>;
  for (CAttributeBase* target : targets) list->AddTail(target);
  merged.SetLinkedAttributes(list);
}

// Builds the row through the attribute's own creator, so a null result also tells that another
// kind of row was bound. Ownership moves to the typed pointer after the cast has succeeded; on a
// failed cast `row` still owns the window object and destroys it.
template <class Row>
std::unique_ptr<Row> MakeRow(CAttributeBase* attribute, CWnd* parent) {
  std::unique_ptr<CAttributeDspBase> row(attribute->CreateEditor(kRow, kRowId, parent));
  auto* typed = dynamic_cast<Row*>(row.get());
  if (!typed) return nullptr;
  row.release();
  return std::unique_ptr<Row>(typed);
}

CAttributeBase* BackColourOf(CControlBase& control) {
  return control.GetDisplayAttributes()->GetBound(CDisplayAttributes::kBackColor);
}

// Drops the parameters, so the tests compare the kinds of message and their order.
std::vector<UINT> Messages(const std::vector<Sent>& sent) {
  std::vector<UINT> messages;
  for (const Sent& one : sent) messages.push_back(one.message);
  return messages;
}

}  // namespace

// A COLORREF keeps red in its lowest byte, so 255 reads as FF0000 and not 0000FF. The last case
// sets the top byte as well: 0xFF000010 must still give 100000, with that byte ignored.
TEST(ColorText, RedGreenBlueInHexadecimal) {
  const struct {
    COLORREF colour;
    const char* text;
  } cases[] = {
      {255, "FF0000"}, {RGB(0x40, 0x80, 0xFF), "4080FF"}, {0, "000000"}, {0xFFFFFF, "FFFFFF"}, {0xFF000000 | 0x10, "100000"},
  };
  for (const auto& c : cases) EXPECT_STREQ(CColorAttrDsp::FormatColor(c.colour).GetString(), c.text) << c.colour;
}

TEST_F(GridTest, ColourRowWritesOnlyAChangeAndEachChoiceIsItsOwnStep) {
  CFixtureControl control(2);
  CAttributeBase* back = BackColourOf(control);
  ASSERT_NE(back, nullptr);
  // Bound before MakeRow, which gets its row from the attribute's creator.
  back->SetEditorCreator(CAttrDspColorCreator::GetInstance());
  back->SetInt(RGB(0x40, 0x80, 0xFF));
  auto row = MakeRow<CColorAttrDsp>(back, &m_page);
  ASSERT_NE(row, nullptr);
  ASSERT_NE(row->GetSwatch(), nullptr);
  EXPECT_EQ(WindowText(row->GetValueEdit()->GetSafeHwnd()), "4080FF");
  EXPECT_EQ(row->GetSwatch()->GetBkColor(), RGB(0x40, 0x80, 0xFF));
  const HWND button = row->GetButton()->GetSafeHwnd();
  {
    CModalScript same(AnswerColour(RGB(0x40, 0x80, 0xFF)));
    Press(*row, CColorAttrDsp::kButtonId, button);
    // Proves that the dialog did open and was confirmed; without this, the empty message log below
    // could just as well come from a press that did nothing.
    EXPECT_EQ(same.Opened(), 1);
  }
  EXPECT_TRUE(m_page.Take().empty());
  {
    CModalScript cancel([](HWND modal) { Click(modal, IDCANCEL); });
    Press(*row, CColorAttrDsp::kButtonId, button);
  }
  EXPECT_EQ(back->GetInt(), RGB(0x40, 0x80, 0xFF));
  EXPECT_TRUE(m_page.Take().empty());
  // Two different colours in succession show that the second choice starts a new step and does not
  // join the first. The script lives for one pass, so each dialog gets its own answer.
  for (COLORREF chosen : {RGB(255, 0, 0), RGB(0, 255, 0)}) {
    CModalScript answer(AnswerColour(chosen));
    Press(*row, CColorAttrDsp::kButtonId, button);
    EXPECT_EQ(back->GetInt(), static_cast<int>(chosen));
    EXPECT_EQ(row->GetSwatch()->GetBkColor(), chosen);
    EXPECT_EQ(WindowText(row->GetValueEdit()->GetSafeHwnd()), CColorAttrDsp::FormatColor(chosen).GetString());
    // Every choice begins a step of its own.
    EXPECT_EQ(Messages(m_page.Take()), (std::vector<UINT>{UWM_ATTR_BEGIN_EDIT, UWM_ATTR_CHANGED}));
    // The mark must be cleared again after the choice, otherwise the next pass would find a step
    // still open.
    EXPECT_EQ(row->IsUndoBegun(), 0);
  }
}

TEST_F(GridTest, ColourRowOfDifferingControlsWritesEvenTheSameColourToAll) {
  CFixtureControl first(2);
  CFixtureControl second(2);
  BackColourOf(first)->SetInt(RGB(1, 2, 3));
  BackColourOf(second)->SetInt(RGB(9, 9, 9));
  // The clone carries the first control's colour, 1, 2, 3, which is also the colour chosen below.
  // A row that merely compared the choice with its own attribute would see no change and leave the
  // second control at 9, 9, 9; the mixed state has to override that comparison.
  std::unique_ptr<CAttributeBase> merged(BackColourOf(first)->Clone(nullptr));
  merged->SetEditorCreator(CAttrDspColorCreator::GetInstance());
  Link(*merged, {BackColourOf(first), BackColourOf(second)});
  merged->SetMixed();
  auto row = MakeRow<CColorAttrDsp>(merged.get(), &m_page);
  ASSERT_NE(row, nullptr);
  // Differing values show as empty text and a black swatch, not as the colour the clone happens to
  // hold.
  EXPECT_EQ(WindowText(row->GetValueEdit()->GetSafeHwnd()), "");
  EXPECT_EQ(row->GetSwatch()->GetBkColor(), 0u);
  CModalScript answer(AnswerColour(RGB(1, 2, 3)));
  Press(*row, CColorAttrDsp::kButtonId, row->GetButton()->GetSafeHwnd());
  EXPECT_EQ(BackColourOf(first)->GetInt(), static_cast<int>(RGB(1, 2, 3)));
  EXPECT_EQ(BackColourOf(second)->GetInt(), static_cast<int>(RGB(1, 2, 3)));
  EXPECT_FALSE(m_page.Take().empty());
}

TEST_F(GridTest, LockedColourAndFileRowsRefuseBothCommands) {
  CFixtureControl control(7);
  control.SetLock(1);
  CAttributeBase* back = BackColourOf(control);
  back->SetEditorCreator(CAttrDspColorCreator::GetInstance());
  back->SetInt(77);
  std::unique_ptr<CAttributeBase> picture(CreateAttribute(&control, CAttributeBase::kTypeString));
  picture->SetString("/pictures/a.png");
  picture->SetEditorCreator(CAttrDspFileCreator::GetInstance());
  auto colourRow = MakeRow<CColorAttrDsp>(back, &m_page);
  auto fileRow = MakeRow<CFileAttrDsp>(picture.get(), &m_page);
  ASSERT_NE(colourRow, nullptr);
  ASSERT_NE(fileRow, nullptr);
  std::vector<std::string> boxes;
  // Collects the text of each child window in whatever opens, buttons included. That is why the
  // check further down counts the occurrences of the locked text and does not look at the size of
  // the list.
  CModalScript record([&boxes](HWND modal) {
    // The callback must convert to a plain function pointer and so cannot capture; the vector
    // travels through the LPARAM instead.
    EnumChildWindows(
        modal,
        [](HWND child, LPARAM texts) -> BOOL {
          reinterpret_cast<std::vector<std::string>*>(texts)->push_back(WindowText(child));
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&boxes));
    // Ends the box directly, without relying on which buttons it has.
    EndDialog(modal, IDOK);
  });
  Press(*colourRow, CColorAttrDsp::kButtonId, colourRow->GetButton()->GetSafeHwnd());
  Press(*colourRow, CColorAttrDsp::kSwatchId, colourRow->GetSwatch()->GetSafeHwnd(), STN_CLICKED);
  Press(*fileRow, CFileAttrDsp::kBrowseButtonId, fileRow->GetBrowseButton()->GetSafeHwnd());
  Press(*fileRow, CFileAttrDsp::kClearButtonId, fileRow->GetClearButton()->GetSafeHwnd());
  // Two commands on each of the two rows make four presses. Four windows and four locked texts
  // together show that a press brought up the message alone, with no colour dialog, picker or file
  // dialog after it.
  EXPECT_EQ(record.Opened(), 4);
  EXPECT_EQ(std::count(boxes.begin(), boxes.end(), filler_test::Text(CColorAttrDsp::kLockedText)), 4);
  EXPECT_EQ(back->GetInt(), 77);
  CString path;
  picture->ToText(path);
  EXPECT_STREQ(path.GetString(), "/pictures/a.png");
  EXPECT_TRUE(m_page.Take().empty());
}

// The picker over the whole (headless) screen, its panel in the middle when it has no opener.
class ColorPicker : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    // Input state is shared between tests, so it is reset on both sides: a button left down or a
    // pointer position from one test must not influence the next.
    platform::ui::ResetInputState();
  }
  void TearDown() override {
    platform::ui::ResetInputState();
    GridTest::TearDown();
  }

  // Opens the picker and hands the script the running picker.
  COLORREF Pick(COLORREF initial, CWnd* opener, std::function<void(CColorPickDlg&)> script) {
    // Capturing `script` by reference works because the picker is modal: PickScreenColor returns
    // after it has closed, while both `script` and `run` are still alive.
    CModalScript run([&script](HWND modal) {
      auto* picker = dynamic_cast<CColorPickDlg*>(CWnd::FromHandle(modal));
      ASSERT_NE(picker, nullptr);
      // Finishes pending painting first, so that the injected clicks meet a drawn panel.
      UpdateWindow(modal);
      script(*picker);
    });
    return PickScreenColor(initial, 0, opener);
  }
};

// A plain top-level window painted in one colour.
class CColourWindow : public CWnd {
 public:
  BOOL Make(const CRect& place, COLORREF colour) {
    // Stored before the window is created, since a window with WS_VISIBLE can be asked to paint as
    // soon as it exists.
    m_colour = colour;
    return CreateEx(0, nullptr, "colour", WS_POPUP | WS_VISIBLE, place.left, place.top, place.Width(), place.Height(),
                    nullptr, nullptr);
  }
  // Invalidate just marks the area as out of date; UpdateWindow paints it at once, so the new
  // colour is on the screen when this returns.
  void Repaint(COLORREF colour) {
    m_colour = colour;
    Invalidate();
    UpdateWindow();
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Painting is handled here completely. CPaintDC has to be constructed even for a plain fill,
    // because it validates the area; otherwise WM_PAINT would keep coming back.
    if (message != WM_PAINT) return CWnd::WindowProc(message, wParam, lParam);
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, m_colour);
    return 0;
  }

 private:
  COLORREF m_colour = 0;
};

// The mean of the three corners, rounded to whole pixels by the integer division, and so up to a
// pixel away from the true centre.
POINT Centre(const CPoint corners[3]) {
  return POINT{(corners[0].x + corners[1].x + corners[2].x) / 3, (corners[0].y + corners[1].y + corners[2].y) / 3};
}

// The panel is 230 by 280 with a gap of 2. Below, its top is the opener's bottom plus 2, as in 520
// + 2 = 522; above, its bottom is the opener's top minus 2, as in 900 - 2 = 898. Its right edge
// meets the opener's left edge: 500 - 230 = 270.
TEST(ColorPickerPlace, BelowOrAboveTheOpenerAndLeftOfItUnlessAtTheEdge) {
  const CRect screen(0, 0, 1920, 1080);
  const struct {
    CRect opener;
    CRect panel;
  } cases[] = {
      {CRect(500, 500, 525, 520), CRect(270, 522, 500, 802)},      // below, to its left
      {CRect(500, 900, 525, 920), CRect(270, 618, 500, 898)},      // near the bottom: above
      {CRect(500, 780, 525, 800), CRect(270, 498, 500, 778)},      // just not room below
      {CRect(500, 779, 525, 799), CRect(270, 801, 500, 1081)},     // room below by one pixel
      {CRect(100, 500, 125, 520), CRect(100, 522, 330, 802)},      // near the left edge
      {CRect(239, 500, 265, 520), CRect(239, 522, 469, 802)},      // left edge at 9: too close
      {CRect(240, 500, 265, 520), CRect(10, 522, 240, 802)},
  };
  // The cases sit on both sides of each limit. An opener ending at 800 would put the panel's
  // bottom at 1082 and sends it above, while 799 gives 1081 and stays below. A left edge at 239 -
  // 230 = 9 makes the panel start at the opener's left edge instead, while 240 - 230 = 10 is
  // accepted.
  for (const auto& c : cases) {
    EXPECT_EQ(CColorPickDlg::PlacePanel(c.opener, screen, 2, 230, 280), c.panel)
        << c.opener.left << "," << c.opener.top;
  }
}

TEST_F(ColorPicker, AClickTakesTheFrozenScreenNotWhatChangedSince) {
  CColourWindow window;
  ASSERT_TRUE(window.Make(CRect(50, 60, 250, 160), RGB(200, 0, 0)));
  window.UpdateWindow();
  // The window turns blue while the picker is open, and the click at 100, 100 falls inside its
  // area. Getting the old red back shows that the colour comes from the picture taken at opening,
  // not from the live screen.
  const COLORREF picked = Pick(RGB(1, 1, 1), nullptr, [&window](CColorPickDlg& picker) {
    EXPECT_EQ(picker.CapturesDesktop(), 1);
    window.Repaint(RGB(0, 0, 200));
    platform::ui::InjectClick(POINT{100, 100});
  });
  EXPECT_EQ(picked, RGB(200, 0, 0));
  window.DestroyWindow();
}

TEST_F(ColorPicker, RightClickPreviewsAndTheTriangleGivesItsGradient) {
  // The right button changes the preview and leaves the picker open; the left click ends it. The
  // triangle's gradient depends on the preview, so the wheel has to be clicked before the triangle
  // for the expected centre to be that of red.
  const COLORREF picked = Pick(RGB(1, 1, 1), nullptr, [&](CColorPickDlg& picker) {
    EXPECT_EQ(picker.GetPreviewColour(), CColorPickDlg::kFirstPreview);
    // The wheel's red at the right of its opening, as drawn in the panel picture.
    CPoint corners[3];
    picker.GetTriangle(corners);
    // The point is given relative to the triangle's first corner, so it follows the panel wherever
    // that is placed.
    const POINT wheelRed{corners[0].x + 68, corners[0].y + 48};
    platform::ui::InjectMouse(platform::ui::MouseAction::kMove, wheelRed);
    platform::ui::InjectMouse(platform::ui::MouseAction::kRightDown, wheelRed);
    platform::ui::InjectMouse(platform::ui::MouseAction::kRightUp, wheelRed);
    // Enter does not close the picker: the click after it still picks.
    platform::ui::InjectKeyPress(VK_RETURN);
    platform::ui::InjectClick(Centre(corners));
  });
  // The centre of a red preview: 255 / 2 + (255 - 255 / 2) / 3 and (255 - 0) / 3.
  const COLORREF centre = CColorPickDlg::TriangleCentreColour(RGB(255, 0, 0));
  // In whole numbers, 255 / 2 is 127, the remaining 128 / 3 is 42, and 127 + 42 gives 169; green
  // and blue are 255 / 3 = 85.
  EXPECT_EQ(centre, RGB(169, 85, 85));
  // The pick reads a drawn pixel at a rounded position, so it has to be close to the computed
  // centre, not equal to it.
  EXPECT_NEAR(GetRValue(picked), GetRValue(centre), 4);
  EXPECT_NEAR(GetGValue(picked), GetGValue(centre), 4);
  EXPECT_NEAR(GetBValue(picked), GetBValue(centre), 4);
}

// The button goes down and comes up ten pixels apart, which must not count as a click. Had it
// picked, the picker would have returned a colour from the screen; the initial colour as the
// result shows that it was still open for Escape.
TEST_F(ColorPicker, ADragPicksNothingAndEscapeKeepsTheInitialColour) {
  const COLORREF initial = RGB(12, 34, 56);
  const COLORREF picked = Pick(initial, nullptr, [](CColorPickDlg&) {
    platform::ui::InjectMouse(platform::ui::MouseAction::kMove, POINT{300, 300});
    platform::ui::InjectMouse(platform::ui::MouseAction::kLeftDown, POINT{300, 300});
    platform::ui::InjectMouse(platform::ui::MouseAction::kMove, POINT{310, 300});
    platform::ui::InjectMouse(platform::ui::MouseAction::kLeftUp, POINT{310, 300});
    platform::ui::InjectKeyPress(VK_ESCAPE);
  });
  EXPECT_EQ(picked, initial);
}

TEST_F(ColorPicker, AnOpenerOffTheScreensStaysInTheMainWindowAndTheArrowComesBack) {
  CWnd opener;
  ASSERT_TRUE(opener.CreateEx(0, nullptr, "opener", WS_POPUP, -4000, -4000, 25, 20, nullptr, nullptr));
  // The cursor belongs to the window class, not to one window. This second dialog of the same
  // class lets the test read it both while the picker runs and after the picker's own window has
  // gone.
  CDlgOutputBase sameClass(nullptr);
  ASSERT_TRUE(sameClass.CreateModeless(nullptr));
  HCURSOR during = nullptr;
  Pick(0, &opener, [&](CColorPickDlg& picker) {
    EXPECT_EQ(picker.CapturesDesktop(), 0);
    during = reinterpret_cast<HCURSOR>(GetClassLongPtrA(sameClass.GetSafeHwnd(), GCLP_HCURSOR));
    platform::ui::InjectKeyPress(VK_ESCAPE);
  });
  // LoadCursor returns the same shared handle for the same resource, so comparing handles is
  // enough.
  EXPECT_EQ(during, LoadCursorA(GetModuleHandle(nullptr), MAKEINTRESOURCEA(CColorPickDlg::kEyedropperCursor)));
  // The arrow has to be restored in the class itself, or other dialogs of that class would go on
  // showing the eyedropper.
  EXPECT_EQ(reinterpret_cast<HCURSOR>(GetClassLongPtrA(sameClass.GetSafeHwnd(), GCLP_HCURSOR)),
            LoadCursorA(nullptr, IDC_ARROW));
  sameClass.DestroyWindow();
  opener.DestroyWindow();
}

TEST_F(ColorPicker, TheSwatchPicksIntoTheRow) {
  CFixtureControl control(2);
  CAttributeBase* back = BackColourOf(control);
  back->SetEditorCreator(CAttrDspColorCreator::GetInstance());
  CColourWindow window;
  // Placed far to the right of the row, so that a panel opened beside the swatch does not cover
  // the point clicked, 1550, 75, which is the middle of this window.
  ASSERT_TRUE(window.Make(CRect(1500, 50, 1600, 100), RGB(0, 160, 0)));
  window.UpdateWindow();
  auto row = MakeRow<CColorAttrDsp>(back, &m_page);
  ASSERT_NE(row, nullptr);
  CModalScript pick([](HWND modal) {
    UpdateWindow(modal);
    platform::ui::InjectClick(POINT{1550, 75});
  });
  Press(*row, CColorAttrDsp::kSwatchId, row->GetSwatch()->GetSafeHwnd(), STN_CLICKED);
  EXPECT_EQ(back->GetInt(), static_cast<int>(RGB(0, 160, 0)));
  // The pick goes through the same writing path as a dialog choice: 160 is A0 in hexadecimal, and
  // one begin and one change message follow.
  EXPECT_EQ(WindowText(row->GetValueEdit()->GetSafeHwnd()), "00A000");
  EXPECT_EQ(Messages(m_page.Take()), (std::vector<UINT>{UWM_ATTR_BEGIN_EDIT, UWM_ATTR_CHANGED}));
  window.DestroyWindow();
}

// A picture of a few colours, encoded as the type names it (image/png, image/jpeg).
std::vector<BYTE> EncodedPicture(const char16_t* type, int side) {
  // The casts to BYTE wrap, so x = 7 gives 259 and hence a red of 3. The pixels thus vary strongly
  // across a larger picture, which keeps its encoded form from shrinking to a few bytes.
  Gdiplus::Bitmap bitmap(side, side, Gdiplus::PixelFormat32bppARGB);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      bitmap.SetPixel(x, y, Gdiplus::Color(255, static_cast<BYTE>(x * 37), static_cast<BYTE>(y * 11), static_cast<BYTE>(x ^ y)));
  return COM_GUI_EX::EncodeImage(&bitmap, type);
}

void WriteBytes(const std::string& path, const std::vector<BYTE>& bytes) {
  // The stream is a temporary, closed at the end of this statement, so the file is complete on
  // disk when the function returns.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

// The file row with its own profile folder, so that the remembered file is the test's.
class FileRow : public GridTest {
 protected:
  void SetUp() override {
    // Set before the base fixture starts, so that whatever looks up the profile folder from then
    // on finds the test's own.
    m_environment.Set("TAVOLEX_HOME", m_home.Path());
    GridTest::SetUp();
    for (const char* name : {"a.png", "b.png"}) WriteBytes(m_pictures / name, EncodedPicture(u"image/png", 2));
  }

  // Members are destroyed in reverse order, so the environment object goes before the folder its
  // variable names.
  test::TempFolder m_home;
  test::TempFolder m_pictures;
  test::ScopedEnvironment m_environment;
};

TEST_F(FileRow, TheDialogStartsAtTheValueTheLastChoiceOrTheDocuments) {
  char documents[MAX_PATH] = {};
  ASSERT_TRUE(GetSpecialFolder(CSIDL_PERSONAL, documents));
  // Has to come before the dialog is used: a confirmed choice is remembered, and an empty value
  // would then lead to that file and no longer to the documents folder.
  EXPECT_STREQ(CFileAttrDsp::InitialPath("", CFileAttrDsp::kPictureFiles).GetString(), documents);
  EXPECT_STREQ(CFileAttrDsp::InitialPath("/x/y.png", CFileAttrDsp::kPictureFiles).GetString(), "/x/y.png");

  CFixtureControl control(7);
  std::unique_ptr<CAttributeBase> picture(CreateAttribute(&control, CAttributeBase::kTypeString));
  picture->SetEditorCreator(CAttrDspFileCreator::GetInstance());
  auto row = MakeRow<CFileAttrDsp>(picture.get(), &m_page);
  ASSERT_NE(row, nullptr);
  std::string shownFolder;
  std::string filter;
  // Reads what the dialog shows before typing the name, then confirms. The buffers are copied into
  // strings that outlive the dialog, and the same script serves both confirmed choices of this
  // test.
  CModalScript choose([&](HWND modal) {
    char text[MAX_PATH] = {};
    GetDlgItemTextA(modal, platform::framework::kFileDialogFolderLineId, text, sizeof text);
    shownFolder = text;
    char first[256] = {};
    SendDlgItemMessageA(modal, platform::framework::kFileDialogTypeComboId, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(first));
    filter = first;
    SetDlgItemTextA(modal, platform::framework::kFileDialogNameEditId, (m_pictures / "a.png").c_str());
    Click(modal, IDOK);
  });
  const HWND browse = row->GetBrowseButton()->GetSafeHwnd();
  Press(*row, CFileAttrDsp::kBrowseButtonId, browse);
  EXPECT_EQ(shownFolder, documents);
  EXPECT_EQ(filter, "All Images");
  CString path;
  picture->ToText(path);
  EXPECT_EQ(std::string(path.GetString()), m_pictures / "a.png");
  EXPECT_EQ(Messages(m_page.Take()), (std::vector<UINT>{UWM_ATTR_BEGIN_EDIT, UWM_ATTR_CHANGED}));
  // The row shows a new path at its next layout; the choice is remembered.
  row->CreateEditor(0);
  EXPECT_EQ(WindowText(row->GetValueEdit()->GetSafeHwnd()), m_pictures / "a.png");
  // What is remembered is the full path of the file, not just its folder.
  EXPECT_EQ(std::string(CFileAttrDsp::InitialPath("", CFileAttrDsp::kPictureFiles).GetString()), m_pictures / "a.png");

  // With a value, the dialog opens at the value's folder.
  picture->SetString((m_home / "elsewhere.png").c_str());
  // The file elsewhere.png was not created; its folder alone decides where the dialog opens. The
  // script picks a.png again, so the value changes once more here.
  Press(*row, CFileAttrDsp::kBrowseButtonId, browse);
  EXPECT_EQ(shownFolder, m_home.Path());
  // Cancel changes nothing.
  CModalScript cancel([](HWND modal) { Click(modal, IDCANCEL); });
  picture->SetString("/kept.png");
  // Discards the messages of the choice before, so that the check at the end sees just what the
  // cancelled dialog caused.
  m_page.Take();
  Press(*row, CFileAttrDsp::kBrowseButtonId, browse);
  picture->ToText(path);
  EXPECT_STREQ(path.GetString(), "/kept.png");
  EXPECT_TRUE(m_page.Take().empty());
}

// A file that gives no picture (a JPEG cut short, a text named .png) is refused when it is
// picked, by its name: the value stays, the page hears of no change and the choice is not
// remembered. The whole JPEG is taken.
TEST_F(FileRow, AFileThatIsNoPictureIsRefusedByNameWhenPicked) {
  const std::vector<BYTE> jpeg = EncodedPicture(u"image/jpeg", 64);
  // Makes sure that the half kept for the cut file is about 300 bytes or more, so that it begins
  // like a JPEG and breaks off later.
  ASSERT_GT(jpeg.size(), 600u);
  const std::string whole = m_pictures / "whole.jpg";
  const std::string cut = m_pictures / "cut.jpg";
  const std::string text = m_pictures / "notes.png";
  WriteBytes(whole, jpeg);
  WriteBytes(cut, std::vector<BYTE>(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(jpeg.size() / 2)));
  std::ofstream(text) << "not a picture";

  CFixtureControl control(7);
  std::unique_ptr<CAttributeBase> picture(CreateAttribute(&control, CAttributeBase::kTypeString));
  picture->SetEditorCreator(CAttrDspFileCreator::GetInstance());
  auto row = MakeRow<CFileAttrDsp>(picture.get(), &m_page);
  ASSERT_NE(row, nullptr);
  std::string chosen;
  std::vector<std::string> boxes;
  // Captures by reference, so assigning `chosen` changes what the next dialog is answered with.
  CModalScript choose([&](HWND modal) {
    // The hook sees the file dialog and the message box alike. The box is recognised by its text
    // control and must be dealt with first: returning here keeps the file name from being typed
    // into a window that has no field for it.
    if (HWND box = GetDlgItem(modal, kMessageBoxTextId)) {
      boxes.push_back(WindowText(box));
      Click(modal, IDOK);
      return;
    }
    SetDlgItemTextA(modal, platform::framework::kFileDialogNameEditId, chosen.c_str());
    Click(modal, IDOK);
  });
  const HWND browse = row->GetBrowseButton()->GetSafeHwnd();
  // Both kinds of failure take the same route: the cut file has the right beginning but not all
  // its data, the other has a fitting extension and no picture data. State is reset on each pass,
  // so the second file is not judged by what the first left behind.
  for (const std::string& refused : {cut, text}) {
    SCOPED_TRACE(refused);
    picture->SetString("/kept.png");
    m_page.Take();
    boxes.clear();
    chosen = refused;
    Press(*row, CFileAttrDsp::kBrowseButtonId, browse);
    CString path;
    picture->ToText(path);
    EXPECT_STREQ(path.GetString(), "/kept.png");
    EXPECT_TRUE(m_page.Take().empty());
    // Stops the test before boxes[0] is read if no box appeared, and rules out a second message
    // for the same file.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(refused), std::string::npos) << boxes[0];
    // The refused path must not become the starting point of the next dialog, even though the user
    // did confirm it.
    EXPECT_NE(std::string(CFileAttrDsp::InitialPath("", CFileAttrDsp::kPictureFiles).GetString()), refused);
  }
  boxes.clear();
  // The same JPEG uncut is accepted without a box, which shows that the refusal came from the
  // absent data and not from the file type.
  chosen = whole;
  Press(*row, CFileAttrDsp::kBrowseButtonId, browse);
  CString path;
  picture->ToText(path);
  EXPECT_EQ(std::string(path.GetString()), whole);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(FileRow, ClearingWritesAndNotifiesEvenWhenEmptyAndReachesEveryTarget) {
  CFixtureControl first(7);
  CFixtureControl second(7);
  std::unique_ptr<CAttributeBase> a(CreateAttribute(&first, CAttributeBase::kTypeString));
  std::unique_ptr<CAttributeBase> b(CreateAttribute(&second, CAttributeBase::kTypeString));
  a->SetString("/one.png");
  b->SetString("/two.png");
  std::unique_ptr<CAttributeBase> merged(a->Clone(nullptr));
  merged->SetEditorCreator(CAttrDspFileCreator::GetInstance());
  Link(*merged, {a.get(), b.get()});
  // The row shows empty text for differing values although both targets have a path. The clear
  // command therefore cannot judge by the shown text whether there is something to clear.
  merged->SetMixed();
  auto row = MakeRow<CFileAttrDsp>(merged.get(), &m_page);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(WindowText(row->GetValueEdit()->GetSafeHwnd()), "");
  const HWND clear = row->GetClearButton()->GetSafeHwnd();
  Press(*row, CFileAttrDsp::kClearButtonId, clear);
  CString text;
  // Reads the two targets themselves, since it is they, and not just the merged attribute, that
  // must end up empty.
  a->ToText(text);
  EXPECT_STREQ(text.GetString(), "");
  b->ToText(text);
  EXPECT_STREQ(text.GetString(), "");
  EXPECT_EQ(Messages(m_page.Take()), (std::vector<UINT>{UWM_ATTR_BEGIN_EDIT, UWM_ATTR_CHANGED}));
  // Already empty: still a step of its own.
  Press(*row, CFileAttrDsp::kClearButtonId, clear);
  EXPECT_EQ(Messages(m_page.Take()), (std::vector<UINT>{UWM_ATTR_BEGIN_EDIT, UWM_ATTR_CHANGED}));
}

// One pass over every control type: each number attribute that names a colour edits
// through the colour row, not as a plain integer.
TEST_F(GridTest, EveryColourAttributeOfEveryTypeTakesTheColourRow) {
  CProject project;
  ASSERT_NE(project.ReplaceDevice(2020), 0);
  project.AttachDevice();
  CScreenBase* screen = project.AddScreen();
  ASSERT_NE(screen, nullptr);
  int types = 0;
  std::vector<std::string> plain;
  // The type numbers have gaps; CreateControl gives null for those and the loop passes over them.
  // The count of 38 checked at the end keeps such skipping from hiding a type that can no longer
  // be created.
  for (int type = 1; type < 100; ++type) {
    std::unique_ptr<CControlBase> control(CreateControl(type, screen, 1, 0));
    if (!control) continue;
    ++types;
    // The groups have different classes, so they are cast to the common base to share one loop. A
    // control may lack a group, which the inner loop's condition allows for.
    CAttrList* groups[] = {static_cast<CAttrList*>(control->GetHideAttributes()),
                           static_cast<CAttrList*>(control->GetLayoutAttributes()),
                           static_cast<CAttrList*>(control->GetDisplayAttributes()),
                           static_cast<CAttrList*>(control->GetCustomAttributes()),
                           static_cast<CAttrList*>(control->GetDataAttributes()),
                           static_cast<CAttrList*>(control->GetOtherAttributes())};
    for (CAttrList* group : groups) {
      for (int i = 0; group && i < group->GetCount(); ++i) {
        CAttributeBase* attribute = group->GetAttributeAt(i);
        // A null name becomes an empty string, because constructing a std::string from null is
        // undefined.
        std::string name = attribute->GetName() ? attribute->GetName() : "";
        std::string lower = name;
        // Lower case lets "Line Color" and "Back color" match the same search. The parameter is an
        // unsigned char because tolower is undefined for negative values.
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        if (attribute->GetType() != CAttributeBase::kTypeInt || lower.find("color") == std::string::npos) continue;
        // Failures are collected, not asserted on the spot, so one run names every attribute that
        // still has another row.
        if (attribute->GetEditorCreator() != CAttrDspColorCreator::GetInstance())
          plain.push_back("type " + std::to_string(type) + " \"" + name + "\"");
      }
    }
  }
  EXPECT_EQ(types, 38);
  EXPECT_EQ(plain, std::vector<std::string>{});
}

TEST_F(GridTest, ColourAndPictureAttributesOfControlsAndScreensTakeTheirRows) {
  CProject project;
  ASSERT_NE(project.ReplaceDevice(2020), 0);
  project.AttachDevice();
  CScreenBase* screen = project.AddScreen();
  ASSERT_NE(screen, nullptr);
  CAttrDspCreatorBase* colour = CAttrDspColorCreator::GetInstance();
  CAttrDspCreatorBase* file = CAttrDspFileCreator::GetInstance();
  // Searches the display group first and then the custom one, and returns the first match, or null
  // when neither has the name.
  const auto find = [](CControlBase& control, UINT name) -> CAttributeBase* {
    for (CAttrList* group : {static_cast<CAttrList*>(control.GetDisplayAttributes()),
                             static_cast<CAttrList*>(control.GetCustomAttributes())}) {
      for (int i = 0; group && i < group->GetCount(); ++i) {
        if (group->GetAttributeAt(i)->IsNamed(name)) return group->GetAttributeAt(i);
      }
    }
    return nullptr;
  };
  const struct {
    int type;
    UINT name;
    CAttrDspCreatorBase* creator;
  } cases[] = {
      {2, 7060, colour},   // a rectangle's "Back color"
      {2, 7051, colour},   // "Line Color"
      {6, 7546, file},     // a text's "Back Image"
      {7, 7460, file},     // a picture's "Picture"
      {8, 7380, file},     // a bit button's "OFF Picture"
      {8, 7584, colour},   // "ON Text Color"
      {17, 7583, colour},  // a state lamp's "OFF Fill Color"
      {32, 7985, colour},  // a dial's "Up Limit Color"
      {35, 7924, file},    // a slider's "Pointer Image"
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " name " << c.name);
    std::unique_ptr<CControlBase> control(CreateControl(c.type, screen, 1, 0));
    ASSERT_NE(control, nullptr);
    CAttributeBase* found = find(*control, c.name);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetEditorCreator(), c.creator);
    // A copied control has to bring its rows along, so the binding is checked again on the clone.
    std::unique_ptr<CControlBase> copy(control->Clone(screen, 99));
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(find(*copy, c.name), nullptr);
    EXPECT_EQ(find(*copy, c.name)->GetEditorCreator(), c.creator);
  }
  CScrStyleAttributes* style = screen->GetStyleAttributes();
  EXPECT_EQ(style->GetBound(CScrStyleAttributes::kBackColor)->GetEditorCreator(), colour);
  EXPECT_EQ(style->GetBound(CScrStyleAttributes::kBackImage)->GetEditorCreator(), file);
  // A colour's name on a text, or a picture's on a number, keeps the row of its type.
  CAttributeString text;
  text.SetNameById(7062);
  CAttributeInt number;
  number.SetNameById(7460);
  // The binding must weigh type and name together: 7460 leads to the file row on the picture
  // control in the table above, yet has to leave this integer attribute with its integer row.
  BindPictureEditor(&text);
  BindPictureEditor(&number);
  EXPECT_EQ(text.GetEditorCreator(), CAttrDspStringCreator::GetInstance());
  EXPECT_EQ(number.GetEditorCreator(), CAttrDspIntegerCreator::GetInstance());
}

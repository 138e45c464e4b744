// The edit UI look: the dialog's choice (kept however it closes, the parameter untouched
// unless a look is chosen) and the flat picture the package carries for each panel shape.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "devices/DeviceBase.h"
#include "devices/support/DeviceTestEnvironment.h"
#include "devices/support/DialogChildren.h"
#include "devices/support/DialogDriver.h"
#include "editor/settings/DlgEditorUISetting.h"
#include "foundation/gui/GUIEXImageHelpers.h"
#include "platform/gdi/Gdiplus.h"
#include "platform/win/Resources.h"

namespace {

using namespace dialog_test;
using EditorUISettingDlg = CDlgEditorUISetting;

// A panel of any size, for the shapes no catalogue model has.
class CSizedPanel : public CDeviceBase {
 public:
  CSizedPanel(DWORD width, DWORD height, BOOL vertical, DWORD pixelOrder = 0) {
    SetIdentity(9000, width, height, vertical);
    SetPixelOrder(pixelOrder);
  }
};

std::unique_ptr<Gdiplus::Bitmap> ProgramPng(UINT id) {
  Gdiplus::Bitmap* picture = nullptr;
  COM_GUI_EX::LoadResourceImage(GetModuleHandle(nullptr), id, "PNG", &picture);
  return std::unique_ptr<Gdiplus::Bitmap>(picture);
}

WORD Pack(const Gdiplus::Color& colour, bool blueHigh) {
  const WORD high = (blueHigh ? colour.GetB() : colour.GetR()) >> 3;
  const WORD low = (blueHigh ? colour.GetR() : colour.GetB()) >> 3;
  return static_cast<WORD>(high << 11 | (colour.GetG() >> 2) << 5 | low);
}

WORD PixelAt(const BYTE* pixels, int index) { return static_cast<WORD>(pixels[2 * index] | pixels[2 * index + 1] << 8); }

class EditUISetting : public ::testing::Test {
 protected:
  // Opens the dialog on the device, runs `choose` (an index of the list, or -1 for none) and
  // closes it with `closing`; the list's choice as the dialog opened.
  int Run(EditorUISettingDlg& dialog, int choose, UINT closing) {
    int shown = -1;
    m_driver.script = [&](HWND window) {
      HWND list = NthChild(window, EditorUISettingDlg::kTypeListId, 0);
      shown = ListChoice(list);
      if (choose >= 0) ChooseInList(list, choose);
      SendMessageA(window, WM_COMMAND, closing, 0);
    };
    dialog.DoModal();
    return shown;
  }

  device_test::CDeviceTestEnvironment m_environment;
  CDialogDriver m_driver;
};

// The list shows 3D for any value but flat; the chosen look stands however the dialog closes
// and an untouched list leaves an unknown value as it was.
TEST_F(EditUISetting, ChoiceStandsHoweverTheDialogCloses) {
  const struct {
    WORD parameter;
    int choose;
    UINT closing;
    int shown;
    WORD result;
    UINT preview;
  } cases[] = {
      {2, -1, IDCANCEL, 0, 2, EditorUISettingDlg::kRaisedEnglishPreview},
      {2, 0, IDCANCEL, 0, 0, EditorUISettingDlg::kRaisedEnglishPreview},
      {0, 1, IDCANCEL, 0, 1, EditorUISettingDlg::kFlatEnglishPreview},
      {1, -1, IDOK, 1, 1, EditorUISettingDlg::kFlatEnglishPreview},
      {1, 0, IDOK, 1, 0, EditorUISettingDlg::kRaisedEnglishPreview},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.parameter * 100 + c.choose);
    CSizedPanel panel(800, 480, FALSE);
    panel.SetSysParam(EditorUISettingDlg::kStyleParam, c.parameter);
    EditorUISettingDlg dialog;
    dialog.SetDevice(&panel);
    EXPECT_EQ(Run(dialog, c.choose, c.closing), c.shown);
    EXPECT_EQ(dialog.GetUIType(), c.result);
    EXPECT_EQ(dialog.PreviewPicture(), c.preview);
    EXPECT_EQ(panel.GetSysParam(EditorUISettingDlg::kStyleParam), c.parameter) << "the dialog writes nothing itself";
    EXPECT_EQ(dialog.GetPreviewRect().Width(), EditorUISettingDlg::kPreviewWidth);
    EXPECT_EQ(dialog.GetPreviewRect().Height(), EditorUISettingDlg::kPreviewHeight);
  }
}

// Panels whose size is a picture's: every pixel is the picture's, turned for a portrait panel
// (its top right corner first) and in the panel's colour order.
TEST_F(EditUISetting, FlatPictureForEachPanelShape) {
  const struct {
    DWORD width;
    DWORD height;
    BOOL vertical;
    DWORD order;
    int set;
    UINT picture;
  } cases[] = {
      {480, 272, FALSE, 0, 0, 331},  {480, 272, FALSE, 0, 1, 341},  {800, 480, FALSE, 1, 0, 333},
      {800, 480, FALSE, 0, 1, 343},  {1024, 600, FALSE, 0, 1, 345}, {272, 480, TRUE, 0, 0, 332},
      {272, 480, TRUE, 1, 1, 342},   {480, 800, TRUE, 0, 0, 334},   {600, 1024, TRUE, 0, 1, 346},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture);
    CSizedPanel panel(c.width, c.height, c.vertical, c.order);
    panel.SetSysParam(EditorUISettingDlg::kStyleParam, EditorUISettingDlg::kFlatStyle);
    BYTE* pixels = nullptr;
    int size = 0;
    ASSERT_EQ(EditorUISettingDlg::BuildEditUIImage(&pixels, &size, &panel, c.set), 1);
    std::unique_ptr<BYTE[]> owned(pixels);
    const int w = static_cast<int>(c.width), h = static_cast<int>(c.height);
    ASSERT_EQ(size, w * h * 2);
    std::unique_ptr<Gdiplus::Bitmap> expected = ProgramPng(c.picture);
    ASSERT_TRUE(expected);
    ASSERT_EQ(static_cast<int>(expected->GetWidth()), w);
    int differing = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        // Turned, the picture's top right corner comes first: its (x, y) is row w - 1 - x,
        // column y of the panel's h-wide rows.
        const int outWidth = c.vertical ? h : w;
        const int index = c.vertical ? (w - 1 - x) * outWidth + y : y * w + x;
        Gdiplus::Color colour;
        expected->GetPixel(x, y, &colour);
        const WORD want = Pack(colour, c.order != 0), got = PixelAt(pixels, index);
        if (std::abs((want >> 11) - (got >> 11)) > 1 || std::abs(((want >> 5) & 63) - ((got >> 5) & 63)) > 1 ||
            std::abs((want & 31) - (got & 31)) > 1)
          ++differing;
      }
    }
    EXPECT_EQ(differing, 0);
  }
}

// A panel of another size gets the 800 x 480 picture stretched to its own size; a panel not in
// the flat look, or none, gets nothing.
TEST_F(EditUISetting, OtherSizesStretchAndOtherLooksGetNothing) {
  CSizedPanel wide(1280, 800, FALSE);
  wide.SetSysParam(EditorUISettingDlg::kStyleParam, EditorUISettingDlg::kFlatStyle);
  BYTE* pixels = nullptr;
  int size = 0;
  ASSERT_EQ(EditorUISettingDlg::BuildEditUIImage(&pixels, &size, &wide, EditorUISettingDlg::kEnglishSet), 1);
  std::unique_ptr<BYTE[]> owned(pixels);
  ASSERT_EQ(size, 1280 * 800 * 2);
  std::unique_ptr<Gdiplus::Bitmap> picture = ProgramPng(343);
  ASSERT_TRUE(picture);
  // Flat places of the picture, found again at the stretched places: the title band, the
  // background between the fields and the keys, the OK key.
  for (const auto& [x, y] : {std::pair{400, 5}, std::pair{362, 300}, std::pair{740, 440}}) {
    Gdiplus::Color colour;
    picture->GetPixel(x, y, &colour);
    EXPECT_EQ(PixelAt(pixels, (y * 800 / 480) * 1280 + x * 1280 / 800), Pack(colour, false)) << x << "," << y;
  }

  for (WORD parameter : {0, 2}) {
    CSizedPanel panel(800, 480, FALSE);
    panel.SetSysParam(EditorUISettingDlg::kStyleParam, parameter);
    BYTE* none = reinterpret_cast<BYTE*>(&panel);
    int noneSize = 7;
    EXPECT_EQ(EditorUISettingDlg::BuildEditUIImage(&none, &noneSize, &panel, 0), 0);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(noneSize, 0);
  }
  EXPECT_EQ(EditorUISettingDlg::BuildEditUIImage(&pixels, &size, nullptr, 0), 0);
}

}  // namespace

/*
 * Drives the startup picture dialog through a scripted modal run and checks what it draws and what
 * it stores in the project's startup section. A test opens a project for a panel type, puts a
 * script in the driver and calls DoModal; the script works the controls, copies what it sees into
 * locals and ends the dialog, and the checks follow once DoModal has returned. The script must
 * therefore be in place before DoModal and must end with Escape. Stored results are read from the
 * section, drawn ones from the dialog's preview bitmap.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "devices/support/DeviceTestEnvironment.h"
#include "devices/support/DialogChildren.h"
#include "devices/support/DialogDriver.h"
#include "editor/TavolexAppState.h"
#include "editor/settings/DlgStartupSetting.h"
#include "foundation/gui/GUIEXDC.h"
#include "foundation/gui/GUIEXImageHelpers.h"
#include "platform/TempFolder.h"
#include "platform/framework/FileDialogApi.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Gdiplus.h"
#include "project/Project.h"
#include "project/StartupDisplayMG.h"

namespace {

using namespace dialog_test;
using StartupSettingDlg = CDlgStartupSetting;

// The dialog has no buttons to close it: Esc (its cancel command) or the close box.
void Escape(HWND window) { SendMessageA(window, WM_COMMAND, IDCANCEL, 0); }

// Reads the preview bitmap and not the window, so x and y count from the bitmap's own corner,
// wherever the dialog places the preview.
COLORREF PreviewPixel(const StartupSettingDlg& dialog, int x, int y) { return dialog.GetPreview()->GetDC()->GetPixel(x, y); }

// Encodes a 6 x 4 opaque red picture in memory; one plain colour lets a test name the exact pixel
// it expects in the preview.
std::vector<BYTE> RedPng() {
  Gdiplus::Bitmap red(6, 4, Gdiplus::PixelFormat32bppARGB);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) red.SetPixel(x, y, Gdiplus::Color(0xFFFF0000));
  return COM_GUI_EX::EncodeImage(&red, u"image/png");
}

class StartupPicture : public ::testing::Test {
 protected:
  // May be called again in one test to change the panel of the same project. A failed assertion
  // here leaves only this function, and the calling test runs on.
  void Open(int type) {
    ASSERT_EQ(m_project.ReplaceDevice(type), 1);
    m_project.AttachDevice();
    theApp.SetCurrentProject(&m_project);
  }
  // The application must let go of the project before the fixture's members, m_project among them,
  // are destroyed.
  void TearDown() override { theApp.SetCurrentProject(nullptr); }

  CStartupDisplayMG& Section() { return *m_project.GetStartupDisplayMG(); }
  UINT PictureLength() {
    const BYTE* bytes = nullptr;
    UINT length = 0;
    Section().GetImage(bytes, length);
    return length;
  }
  // "Set New" with `path` typed into the file dialog.
  void ChoosePicture(HWND window, const std::string& path) {
    // Set before the click, because the file dialog opens and is answered while the click is still
    // being handled; the path is captured by value as the script is kept in the driver.
    m_driver.nested = [path](HWND files) {
      SetDlgItemTextA(files, platform::framework::kFileDialogNameEditId, path.c_str());
      SendDlgItemMessageA(files, IDOK, BM_CLICK, 0, 0);
    };
    Click(window, StartupSettingDlg::kSetNewId);
  }

  device_test::CDeviceTestEnvironment m_environment;
  CDialogDriver m_driver;
  CProject m_project;
  test::TempFolder m_folder;
};

// A project without a picture shows black with the built-in picture in the middle, at the
// panel's own size; "Yes" is chosen while the section's information flag is set.
TEST_F(StartupPicture, NewProjectShowsTheBuiltInPictureOnBlackAtThePanelSize) {
  const struct {
    int type;
    int width;
    int height;
  } cases[] = {{2020, 800, 480}, {2030, 1024, 600}};
  for (const auto& c : cases) {
    Open(c.type);
    StartupSettingDlg dialog;
    dialog.SetProject(&m_project);
    int chosen = -1;
    CRect client;
    // The starting values would fail the checks below, so a script that never ran can't pass.
    COLORREF corner = 1, middle = 0;
    m_driver.script = [&](HWND window) {
      chosen = ListChoice(NthChild(window, StartupSettingDlg::kInformationListId, 0));
      GetClientRect(window, &client);
      corner = PreviewPixel(dialog, 2, 2);
      middle = PreviewPixel(dialog, c.width / 2, c.height / 2);
      Escape(window);
    };
    dialog.DoModal();
    EXPECT_EQ(dialog.GetPreviewRect().Width(), c.width);
    EXPECT_EQ(dialog.GetPreviewRect().Height(), c.height);
    EXPECT_GE(client.Width(), c.width);
    EXPECT_GE(client.Height(), dialog.GetPreviewRect().bottom);
    EXPECT_EQ(corner, RGB(0, 0, 0));
    EXPECT_NE(middle, RGB(0, 0, 0)) << "the built-in picture";
    EXPECT_EQ(chosen, 0);
    EXPECT_FALSE(dialog.IsChanged());
  }
}

// With the information shown, the built-in picture keeps clear of its lines on every panel
// size, whole where the room beside or below them holds it; without, it is in the middle.
TEST_F(StartupPicture, BuiltInPictureKeepsClearOfTheInformation) {
  const struct {
    int type;
    int width;
    int height;
  } cases[] = {{2040, 480, 272}, {2041, 272, 480}, {2020, 800, 480}, {2021, 480, 800}, {2030, 1024, 600}, {2031, 600, 1024}};
  for (const auto& c : cases) {
    Open(c.type);
    // The round before ended by choosing "No", which clears the flag in this same project, so each
    // round sets it again.
    Section().SetMode(1);
    StartupSettingDlg dialog;
    dialog.SetProject(&m_project);
    CRect lines, picture, middle;
    int covered = 0;
    bool seen = false;
    m_driver.script = [&](HWND window) {
      lines = dialog.GetInformationArea();
      picture = dialog.GetBuiltInPicturePlace();
      // Counts every pixel that isn't black, so nothing at all may be drawn into the bitmap within
      // the lines' area.
      for (int y = lines.top; y < lines.bottom; ++y)
        for (int x = lines.left; x < lines.right; ++x) covered += PreviewPixel(dialog, x, y) != RGB(0, 0, 0);
      // One lit pixel is proof enough that the picture is drawn, so the scan takes every fourth
      // pixel and stops at the first hit.
      for (int y = picture.top; y < picture.bottom && !seen; y += 4)
        for (int x = picture.left; x < picture.right && !seen; x += 4) seen = PreviewPixel(dialog, x, y) != RGB(0, 0, 0);
      ChooseInList(NthChild(window, StartupSettingDlg::kInformationListId, 0), 1);
      // Read straight after the choice: the place has to move to the middle at once, not at the
      // next opening.
      middle = dialog.GetBuiltInPicturePlace();
      Escape(window);
    };
    dialog.DoModal();
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    // An empty area would make the count of covered pixels 0 without proving anything, hence the
    // least height and width.
    EXPECT_GE(lines.Height(), StartupSettingDlg::kInformationLines * 16) << "the information lines";
    EXPECT_GE(lines.Width(), 200) << "the information lines";
    EXPECT_EQ(covered, 0) << "pixels of the picture under the lines " << lines.left << "," << lines.top << " to "
                          << lines.right << "," << lines.bottom;
    EXPECT_TRUE(seen) << "the picture at " << picture.left << "," << picture.top;
    EXPECT_EQ(picture.Width(), StartupSettingDlg::kBuiltInWidth) << "whole";
    EXPECT_EQ(picture.Height(), StartupSettingDlg::kBuiltInHeight) << "whole";
    EXPECT_GE(picture.left, 0);
    EXPECT_GE(picture.top, 0);
    EXPECT_LE(picture.right, c.width);
    EXPECT_LE(picture.bottom, c.height);
    EXPECT_EQ(middle.CenterPoint(), CPoint(c.width / 2, c.height / 2)) << "without the lines";
  }
}

// "No" clears the information flag at once, a chosen picture goes into the section and the
// preview, "Default Picture" takes it out again; Esc keeps all of it.
TEST_F(StartupPicture, EditsApplyAtOnceAndEscapeKeepsThem) {
  Open(2020);
  const std::string red = m_folder / "red.png";
  const std::vector<BYTE> png = RedPng();
  // Binary mode keeps the PNG bytes unaltered, and the temporary stream closes the file at the end
  // of this statement, before the dialog reads it.
  std::ofstream(red, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  StartupSettingDlg dialog;
  dialog.SetProject(&m_project);
  UINT afterSetNew = 0, afterDefault = 1;
  COLORREF redShown = 0;
  m_driver.script = [&](HWND window) {
    ChooseInList(NthChild(window, StartupSettingDlg::kInformationListId, 0), 1);
    ChoosePicture(window, red);
    afterSetNew = PictureLength();
    // The middle of the 800 x 480 panel.
    redShown = PreviewPixel(dialog, 400, 240);
    Click(window, StartupSettingDlg::kDefaultPictureId);
    afterDefault = PictureLength();
    Escape(window);
  };
  dialog.DoModal();
  // Checked after the cancel command closed the dialog, so it also shows that nothing was rolled
  // back.
  EXPECT_EQ(Section().GetMode(), 0u);
  EXPECT_GT(afterSetNew, 0u);
  EXPECT_EQ(redShown, RGB(255, 0, 0));
  EXPECT_EQ(afterDefault, 0u);
  EXPECT_TRUE(dialog.IsChanged());
}

// A file that is no picture leaves the project's picture as it was and counts as no change.
TEST_F(StartupPicture, FileThatIsNoPictureKeepsThePreviousPicture) {
  Open(2020);
  const std::vector<BYTE> png = RedPng();
  auto bytes = std::make_unique<BYTE[]>(png.size());
  std::copy(png.begin(), png.end(), bytes.get());
  // The release hands the array over to the section; the test no longer frees it.
  Section().SetImage(bytes.release(), static_cast<UINT>(png.size()));
  const std::string text = m_folder / "notes.png";
  // The name ends in .png, so only the content tells that this is no picture.
  std::ofstream(text) << "not a picture";
  StartupSettingDlg dialog;
  dialog.SetProject(&m_project);
  m_driver.script = [&](HWND window) {
    ChoosePicture(window, text);
    Escape(window);
  };
  dialog.DoModal();
  EXPECT_EQ(PictureLength(), png.size());
  EXPECT_FALSE(dialog.IsChanged());
}

}  // namespace

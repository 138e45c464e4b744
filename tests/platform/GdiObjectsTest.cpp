/*
 * Checks when GDI handles are accepted or refused, what a device context keeps and gives back, and
 * which bytes a bitmap holds in each depth. Most tests make real objects through the API calls and
 * then look at them through a second path, such as the object table, a wrapper or the bitmap's
 * surface. Deletion order matters throughout: an object of one's own must leave its DC, by
 * selecting another or by deleting the DC, before DeleteObject accepts it. The handle table and
 * the display model outlive a single test, so what a test makes or changes is undone at its end.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/gdi/GdiDraw.h"
#include "platform/gdi/GdiObjectTable.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/Surface.h"
#include "platform/win/DisplayModel.h"
#include "platform/win/LastError.h"

namespace {

TEST(GdiObjects, StaleAndWrongHandlesAreRefused) {
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
  ASSERT_TRUE(pen);
  ASSERT_TRUE(DeleteObject(pen));
  HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_TRUE(dc);

  // Cleared first, so that the error read below can only come from this SelectObject.
  SetLastError(0);
  EXPECT_EQ(SelectObject(dc, pen), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_FALSE(DeleteObject(pen));
  EXPECT_EQ(GetObjectType(pen), 0u);
  LOGPEN logPen{};
  EXPECT_EQ(GetObject(pen, sizeof(logPen), &logPen), 0);
  EXPECT_FALSE(DeleteObject(dc));  // a DC is not an object for DeleteObject
  // The pen's handle is stale by now as well as of the wrong kind for a DC.
  EXPECT_EQ(SelectObject(reinterpret_cast<HDC>(pen), GetStockObject(BLACK_PEN)), nullptr);
  EXPECT_EQ(GetDeviceCaps(reinterpret_cast<HDC>(0x1234), LOGPIXELSX), 0);

  ASSERT_TRUE(DeleteDC(dc));
  EXPECT_FALSE(DeleteDC(dc));
  // Saved states count from 1, so 0 is free to mean failure.
  EXPECT_EQ(SaveDC(dc), 0);
}

// A thread remembers the handles it used last; a handle deleted by another thread must still be
// refused here at once, while threads make, use and delete objects side by side.
TEST(GdiObjects, HandleDeletedByAnotherThreadIsRefused) {
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
  HDC dc = CreateCompatibleDC(nullptr);
  LOGPEN logPen{};
  // These two lookups make this thread remember both handles; without them the refusals further
  // down would not meet a remembered entry.
  ASSERT_EQ(GetObject(pen, sizeof(logPen), &logPen), static_cast<int>(sizeof(logPen)));
  ASSERT_EQ(GetObjectType(dc), static_cast<UINT>(OBJ_MEMDC));
  // Joined at once, so both deletions are complete before the checks below and the outcome does
  // not depend on timing.
  std::thread([&] {
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteDC(dc));
  }).join();
  EXPECT_EQ(GetObject(pen, sizeof(logPen), &logPen), 0);
  EXPECT_EQ(GetObjectType(dc), 0u);
  EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_PEN)), nullptr);
  // Still alive through a reference held here, the object is gone from the table all the same.
  auto held = std::make_shared<platform::CPenData>(LOGPEN{PS_SOLID, {1, 0}, RGB(4, 5, 6)});
  HGDIOBJ handle = platform::RegisterGdiObject(held);
  ASSERT_EQ(platform::LookupGdiObject(handle), held);
  // The pointer in `held` keeps the pen data alive, so a null lookup afterwards shows that the
  // table entry itself is gone, not merely that the object has died.
  std::thread([&] { EXPECT_TRUE(platform::RemoveGdiObject(handle)); }).join();
  EXPECT_EQ(platform::LookupGdiObject(handle), nullptr);

  std::vector<std::thread> threads;
  // Shared by the four workers, hence atomic; it is read only after they are joined.
  std::atomic<int> failures{0};
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&failures, t] {
      HDC own = CreateCompatibleDC(nullptr);
      for (int i = 0; i < 200; ++i) {
        // The colour carries the thread and the round, so a handle that led to another thread's
        // pen would show: thread 2 in round 7 must read back RGB(2, 7, 0).
        HPEN made = CreatePen(PS_SOLID, 1, RGB(t, i % 256, 0));
        HGDIOBJ old = SelectObject(own, made);
        LOGPEN read{};
        if (GetObject(made, sizeof(read), &read) != static_cast<int>(sizeof(read)) || read.lopnColor != RGB(t, i % 256, 0))
          ++failures;
        // The old pen goes back first, because DeleteObject refuses a selected pen and the round
        // would count as a failure.
        SelectObject(own, old);
        if (!DeleteObject(made) || GetObjectType(made) != 0u) ++failures;
      }
      DeleteDC(own);
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
}

// A temporary wrapper is the same object for its handle and kind until DeleteTempMap, however
// many other handles are wrapped in between; then a fresh one wraps the handle.
TEST(GdiObjects, TemporaryWrappersLastUntilDeleteTempMap) {
  std::vector<HPEN> pens;
  std::vector<CPen*> wrappers;
  for (int i = 0; i < 40; ++i) {
    pens.push_back(CreatePen(PS_SOLID, 1, RGB(i, 0, 0)));
    wrappers.push_back(CPen::FromHandle(pens.back()));
    ASSERT_EQ(wrappers.back()->m_hObject, pens.back());
  }
  // The kind is part of the key: one handle wrapped as CGdiObject and as CPen gives two wrappers.
  // The casts compare bare addresses.
  EXPECT_NE(static_cast<void*>(CGdiObject::FromHandle(pens[0])), static_cast<void*>(wrappers[0]));
  for (int round = 0; round < 2; ++round)
    for (std::size_t i = 0; i < pens.size(); ++i) EXPECT_EQ(CPen::FromHandle(pens[i]), wrappers[i]);
  // The pointers in `wrappers` are not used from here on; the loop below starts again from the
  // handles.
  CGdiObject::DeleteTempMap();
  for (auto pen = pens.rbegin(); pen != pens.rend(); ++pen) {  // the last wrapped first
    EXPECT_EQ(CPen::FromHandle(*pen)->m_hObject, *pen);
    EXPECT_TRUE(DeleteObject(*pen));
  }
  // Drops the wrappers made in the loop above, whose handles are deleted by now.
  CGdiObject::DeleteTempMap();
}

TEST(GdiObjects, SelectedObjectsAreNotDeletedAndStockObjectsStay) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBRUSH brush = CreateSolidBrush(RGB(10, 20, 30));
  HGDIOBJ previous = SelectObject(dc, brush);
  // SelectObject returns what was selected before, which in a new DC is the white stock brush.
  EXPECT_EQ(previous, GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), brush);
  EXPECT_FALSE(DeleteObject(brush));
  SelectObject(dc, previous);
  EXPECT_TRUE(DeleteObject(brush));

  // Deleting a stock object reports success but leaves it in place, as the next line shows.
  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN)));
  EXPECT_EQ(GetObjectType(GetStockObject(BLACK_PEN)), static_cast<DWORD>(OBJ_PEN));
  EXPECT_EQ(GetStockObject(HOLLOW_BRUSH), GetStockObject(NULL_BRUSH));
  EXPECT_EQ(GetStockObject(99), nullptr);
  DeleteDC(dc);
}

TEST(GdiObjects, BitmapLivesInOneMemoryDcAtATime) {
  HDC screen = GetDC(nullptr);
  HDC first = CreateCompatibleDC(screen);
  HDC second = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 8, 4);
  ASSERT_TRUE(bitmap);
  HGDIOBJ original = SelectObject(first, bitmap);
  ASSERT_TRUE(original);
  // The bitmap is still selected into `first`; it becomes free for `second` only once `original`
  // is back there.
  EXPECT_EQ(SelectObject(second, bitmap), nullptr);
  EXPECT_EQ(SelectObject(screen, bitmap), nullptr);  // only memory DCs hold bitmaps
  SelectObject(first, original);
  EXPECT_TRUE(SelectObject(second, bitmap));
  DeleteDC(second);  // gives the bitmap up
  EXPECT_TRUE(DeleteObject(bitmap));
  DeleteDC(first);
  EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
}

TEST(GdiObjects, FreshMemoryDcMakesMonochromeBitmapsAsThePlatformDoes) {
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  // The format comes from the bitmap selected in the DC. A new memory DC holds a monochrome one,
  // even when it was made from a 32-bit screen.
  HBITMAP fromMemory = CreateCompatibleBitmap(memory, 10, 2);
  HBITMAP fromScreen = CreateCompatibleBitmap(screen, 10, 2);
  BITMAP info{};
  ASSERT_EQ(GetObject(fromMemory, sizeof(info), &info), static_cast<int>(sizeof(info)));
  EXPECT_EQ(info.bmBitsPixel, 1);
  // Ten pixels of one bit need 10 bits, so two bytes; at 32 bits the same row takes 10 × 4 = 40.
  EXPECT_EQ(info.bmWidthBytes, 2);
  ASSERT_EQ(GetObject(fromScreen, sizeof(info), &info), static_cast<int>(sizeof(info)));
  EXPECT_EQ(info.bmBitsPixel, 32);
  EXPECT_EQ(info.bmWidth, 10);
  EXPECT_EQ(info.bmWidthBytes, 40);
  // Only a DIB section shows its memory here.
  EXPECT_EQ(info.bmBits, nullptr);
  DeleteObject(fromMemory);
  DeleteObject(fromScreen);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
}

TEST(GdiObjects, SaveAndRestoreDcStates) {
  HDC dc = CreateCompatibleDC(nullptr);
  HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  HPEN blue = CreatePen(PS_DOT, 1, RGB(0, 0, 255));
  SelectObject(dc, red);
  // SaveDC returns the number of the state it saved, which RestoreDC takes.
  EXPECT_EQ(SaveDC(dc), 1);
  SelectObject(dc, blue);
  EXPECT_EQ(SaveDC(dc), 2);
  SelectObject(dc, GetStockObject(NULL_PEN));
  EXPECT_EQ(SaveDC(dc), 3);

  // A negative number counts back from the latest: -1 takes state 3, with the null pen, off the
  // stack and leaves 1 and 2.
  EXPECT_TRUE(RestoreDC(dc, -1));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(NULL_PEN));
  EXPECT_TRUE(RestoreDC(dc, 1));  // drops state 2 as well
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), red);
  // Restoring state 1 used it up, so nothing is saved any more.
  EXPECT_FALSE(RestoreDC(dc, 1));
  EXPECT_FALSE(RestoreDC(dc, 0));
  // State 2 had held the blue pen too; it went when state 1 was restored. Red is current again and
  // so still refused.
  EXPECT_TRUE(DeleteObject(blue));  // no longer selected anywhere
  EXPECT_FALSE(DeleteObject(red));
  DeleteDC(dc);
  EXPECT_TRUE(DeleteObject(red));
}

// Back to a saved state that stays saved: selections, modes and the origin as they were, the
// states saved after it gone, and selection counts right (what is no longer selected can be
// deleted).
TEST(GdiObjects, ReturnToASavedStateKeepsItSaved) {
  HDC dc = CreateCompatibleDC(nullptr);
  HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  HPEN blue = CreatePen(PS_DOT, 1, RGB(0, 0, 255));
  SelectObject(dc, red);
  ASSERT_EQ(SaveDC(dc), 1);
  EXPECT_TRUE(platform::ReturnToSavedState(dc, 1));  // nothing changed
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), red);
  SelectObject(dc, blue);
  SetBkMode(dc, TRANSPARENT);
  SetViewportOrgEx(dc, 4, 5, nullptr);
  EXPECT_EQ(SaveDC(dc), 2);
  // The first round undoes pen, mode and origin, the second only the pen selected at the end of
  // the first; state 1 must serve both.
  for (int round = 0; round < 2; ++round) {
    EXPECT_TRUE(platform::ReturnToSavedState(dc, 1)) << round;
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), red);
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    POINT origin{-1, -1};
    GetViewportOrgEx(dc, &origin);
    EXPECT_EQ(origin.x, 0);
    EXPECT_EQ(origin.y, 0);
    EXPECT_EQ(SaveDC(dc), 2) << "state 1 stays, state 2 went";
    SelectObject(dc, blue);
  }
  // States 1 and 2 are saved at this point, so 3 lies past the last and 0 before the first.
  EXPECT_FALSE(platform::ReturnToSavedState(dc, 3));
  EXPECT_FALSE(platform::ReturnToSavedState(dc, 0));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), blue);  // a refused return changes nothing
  EXPECT_TRUE(platform::ReturnToSavedState(dc, 1));
  // Blue was both the current pen and the one in state 2; the return released both.
  EXPECT_TRUE(DeleteObject(blue));
  EXPECT_FALSE(DeleteObject(red));
  DeleteDC(dc);
  EXPECT_TRUE(DeleteObject(red));
}

TEST(GdiObjects, DeviceCapsFollowTheDisplayModel) {
  HDC screen = GetDC(nullptr);
  EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 1920);
  EXPECT_EQ(GetDeviceCaps(screen, VERTRES), 1080);
  EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);
  EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 32);
  ReleaseDC(nullptr, screen);

  // Rectangles are left, top, right, bottom, so the second monitor is 2304 - 1024 = 1280 pixels
  // wide.
  ASSERT_TRUE(platform::SetDisplay({{{0, 0, 1024, 768}, 96, 96}, {{1024, 0, 2304, 1024}, 120, 120}}));
  HDC second = CreateDC(nullptr, "\\\\.\\DISPLAY2", nullptr, nullptr);
  ASSERT_TRUE(second);
  EXPECT_EQ(GetDeviceCaps(second, HORZRES), 1280);
  EXPECT_EQ(GetDeviceCaps(second, LOGPIXELSX), 120);
  EXPECT_EQ(CreateDC(nullptr, "\\\\.\\DISPLAY3", nullptr, nullptr), nullptr);
  // Without a monitor's name the DC describes the first monitor.
  HDC display = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  EXPECT_EQ(GetDeviceCaps(display, HORZRES), 1024);
  DeleteDC(second);
  DeleteDC(display);
  // Later tests rely on the default display, such as the 1920 × 1080 read above.
  platform::ResetDisplay();
}

TEST(GdiObjects, BitmapBitsRoundTripInBothDepths) {
  const BYTE colour[] = {1, 2, 3, 0, 4, 5, 6, 0};  // two pixels, B G R X
  HBITMAP bitmap = CreateBitmap(2, 1, 1, 32, colour);
  BYTE back[8] = {};
  ASSERT_EQ(GetBitmapBits(bitmap, sizeof(back), back), 8);
  const BYTE expected[] = {1, 2, 3, 255, 4, 5, 6, 255};  // GDI pixels are opaque
  EXPECT_EQ(std::vector<BYTE>(back, back + 8), std::vector<BYTE>(expected, expected + 8));
  // Without a buffer the call returns the size needed: 2 pixels of 4 bytes.
  EXPECT_EQ(GetBitmapBits(bitmap, 0, nullptr), 8);

  const BYTE mono[] = {0xA5, 0x80, 0x0F, 0x00};  // 9 pixels a row, rows padded to 2 bytes
  HBITMAP monochrome = CreateBitmap(9, 2, 1, 1, mono);
  BYTE monoBack[4] = {};
  ASSERT_EQ(GetBitmapBits(monochrome, sizeof(monoBack), monoBack), 4);
  EXPECT_EQ(std::vector<BYTE>(monoBack, monoBack + 4), std::vector<BYTE>(mono, mono + 4));
  // 0xA5 is 1010 0101 with the leftmost pixel in the top bit: pixel 0 is set and white, pixel 1 is
  // clear and black.
  EXPECT_EQ(platform::GetBitmapSurface(monochrome)->PixelAt(0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(platform::GetBitmapSurface(monochrome)->PixelAt(1, 0), 0xFF000000u);
  EXPECT_FALSE(CreateBitmap(2, 2, 1, 8, nullptr));
  DeleteObject(bitmap);
  DeleteObject(monochrome);
}

TEST(GdiObjects, DibSectionBitsAreTheSurface) {
  // A positive height asks for bottom-up rows, a negative one for top-down rows.
  for (LONG height : {3, -3}) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 4, height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_TRUE(section && bits);
    // The first row in memory is the bottom row of a bottom-up DIB.
    static_cast<std::uint32_t*>(bits)[0] = 0xFF445566u;
    // With height 3 the first row in memory is picture row 2, the lowest; with -3 it is row 0.
    int pictureRow = height > 0 ? 2 : 0;
    EXPECT_EQ(platform::GetBitmapSurface(section)->PixelAt(0, pictureRow), 0xFF445566u) << height;
    DIBSECTION described{};
    ASSERT_EQ(GetObject(section, sizeof(described), &described), static_cast<int>(sizeof(described)));
    EXPECT_EQ(described.dsBm.bmBits, bits);
    EXPECT_EQ(described.dsBmih.biHeight, height);
    // Worked out although the header passed 0: 4 pixels × 4 bytes × 3 rows.
    EXPECT_EQ(described.dsBmih.biSizeImage, 48u);
    DeleteObject(section);
  }
}

TEST(GdiObjects, GetDIBitsWritesBottomUpRowsOfTheAskedDepth) {
  const BYTE pixels[] = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 0};  // 2 × 2
  HBITMAP bitmap = CreateBitmap(2, 2, 1, 32, pixels);
  HDC dc = CreateCompatibleDC(nullptr);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  // With no buffer and a bit count of 0, the call only fills in the header, which the next call
  // then reuses with another depth.
  ASSERT_TRUE(GetDIBits(dc, bitmap, 0, 2, nullptr, &info, DIB_RGB_COLORS));
  EXPECT_EQ(info.bmiHeader.biWidth, 2);
  EXPECT_EQ(info.bmiHeader.biBitCount, 32);
  info.bmiHeader.biBitCount = 24;
  BYTE rows[16] = {};
  ASSERT_EQ(GetDIBits(dc, bitmap, 0, 2, rows, &info, DIB_RGB_COLORS), 2);
  // Two pixels of 3 bytes make 6, padded to 8. The positive height puts the lower row, 7 to 12,
  // first.
  const BYTE expected[] = {7, 8, 9, 10, 11, 12, 0, 0, 1, 2, 3, 4, 5, 6, 0, 0};  // rows padded to 4
  EXPECT_EQ(std::vector<BYTE>(rows, rows + 16), std::vector<BYTE>(expected, expected + 16));
  DeleteDC(dc);
  DeleteObject(bitmap);
}

}  // namespace

/*
 * Exercises two kinds of drop: files, which reach an accepting window as a WM_DROPFILES message,
 * and text dragged from a `COleDataSource` to a registered `COleDropTarget`. File drops are
 * injected at a screen point, queued, and read through the drop handle until DragFinish ends it.
 * Text drags run inside DoDragDrop, where a hook may choose the drop point or cancel, and the
 * target logs the callbacks it gets. A hook stays set until it is replaced, so the code that sets
 * one clears it again.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "WindowTestSupport.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/DropFiles.h"
#include "platform/ui/OleDropTarget.h"
#include "platform/ui/Wnd.h"
#include "platform/win/GlobalMemory.h"

namespace {

// A frame-like window that takes dropped files through its message map.
class CDropProbe : public CWnd {
 public:
  std::vector<std::string> files;
  std::vector<UINT> lengths;
  POINT point{};
  BOOL inClient = FALSE;

  // Index 0xFFFFFFFF asks for the number of files, and a null buffer for the length of a name
  // without its terminator. DragFinish comes last because the handle is no longer valid after it.
  void OnDropFiles(HDROP drop) {
    const UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
      lengths.push_back(DragQueryFileA(drop, i, nullptr, 0));
      char name[MAX_PATH] = {};
      DragQueryFileA(drop, i, name, MAX_PATH);
      files.emplace_back(name);
    }
    inClient = DragQueryPoint(drop, &point);
    DragFinish(drop);
  }

 protected:
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDropProbe, CWnd)
ON_WM_DROPFILES()
END_MESSAGE_MAP()

class ShellDropTest : public window_test::WindowTest {};

TEST_F(ShellDropTest, DroppedFilesArriveAtTheAcceptingWindow) {
  CDropProbe frame;
  ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, nullptr, nullptr));
  HWND child = Child(frame.m_hWnd, 7, {10, 10, 110, 60});  // a child that does not accept files

  EXPECT_FALSE(platform::ui::InjectFileDrop({"/p/a.tvx"}, {150, 150}));  // not accepting yet
  frame.DragAcceptFiles();
  EXPECT_TRUE(GetWindowLongA(frame.m_hWnd, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
  // The popup's client area starts at screen 100,100, so the drop at 130,140 should be reported as
  // 30,40, a point that the child covers.
  ASSERT_TRUE(platform::ui::InjectFileDrop({"/p/first project.tvx", "/q/b.tvx"}, {130, 140}));
  // The injected drop waits in the queue; the handler has not run before this.
  window_test::Pump();

  EXPECT_EQ(frame.files, (std::vector<std::string>{"/p/first project.tvx", "/q/b.tvx"}));
  EXPECT_EQ(frame.lengths, (std::vector<UINT>{20, 8}));
  EXPECT_EQ(frame.point.x, 30);  // in the frame's client area, though dropped over its child
  EXPECT_EQ(frame.point.y, 40);
  EXPECT_TRUE(frame.inClient);
  EXPECT_TRUE(IsWindow(child));

  frame.DragAcceptFiles(FALSE);
  EXPECT_FALSE(platform::ui::InjectFileDrop({"/p/a.tvx"}, {150, 150}));
  frame.DestroyWindow();
}

TEST_F(ShellDropTest, QueryingAFileNameIntoSmallBuffers) {
  HWND hwnd = Top();
  DragAcceptFiles(hwnd, TRUE);
  RECT client{};
  GetClientRect(hwnd, &client);
  POINT inside{5, 5};
  ClientToScreen(hwnd, &inside);
  ASSERT_TRUE(platform::ui::InjectFileDrop({"abcdef"}, inside));
  MSG message{};
  // Takes the message out by hand instead of dispatching it, so the drop handle stays open for the
  // queries below and the test must finish it itself.
  ASSERT_TRUE(PeekMessageA(&message, hwnd, WM_DROPFILES, WM_DROPFILES, PM_REMOVE));
  HDROP drop = reinterpret_cast<HDROP>(message.wParam);

  struct Case {
    UINT index;
    UINT size;
    UINT result;
    const char* text;
  };
  // The size includes the terminator and the result does not: size 6 leaves room for 5 characters,
  // size 1 for an empty string. Size 0 and an index past the last file write nothing.
  const Case cases[] = {{0, 100, 6, "abcdef"}, {0, 7, 6, "abcdef"}, {0, 6, 5, "abcde"},
                        {0, 1, 0, ""},         {0, 0, 0, "?"},      {1, 100, 0, "?"}};
  for (const Case& c : cases) {
    // The question mark shows whether the call wrote to the buffer at all.
    char buffer[100] = "?";
    EXPECT_EQ(DragQueryFileA(drop, c.index, buffer, c.size), c.result) << c.size;
    EXPECT_STREQ(buffer, c.text) << c.size;
  }
  EXPECT_EQ(DragQueryFileA(drop, 0, nullptr, 0), 6u);
  EXPECT_EQ(DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0), 1u);
  POINT point{};
  EXPECT_TRUE(DragQueryPoint(drop, &point));
  EXPECT_EQ(point.x, 5);
  DragFinish(drop);
}

// A drop target that takes text, as a view of ours might.
class CTextTarget : public COleDropTarget {
 public:
  DROPEFFECT accept = DROPEFFECT_COPY;
  std::string text;
  CPoint dropPoint;
  std::vector<std::string> calls;

  DROPEFFECT OnDragEnter(CWnd*, COleDataObject* data, DWORD, CPoint) override {
    calls.push_back("enter");
    return data->IsDataAvailable(CF_TEXT) ? accept : DROPEFFECT_NONE;
  }
  DROPEFFECT OnDragOver(CWnd*, COleDataObject* data, DWORD, CPoint) override {
    calls.push_back("over");
    return data->IsDataAvailable(CF_TEXT) ? accept : DROPEFFECT_NONE;
  }
  void OnDragLeave(CWnd*) override { calls.push_back("leave"); }
  BOOL OnDrop(CWnd*, COleDataObject* data, DROPEFFECT, CPoint point) override {
    calls.push_back("drop");
    // The block handed out belongs to the caller, who must free it after unlocking.
    HGLOBAL block = data->GetGlobalData(CF_TEXT);
    text = static_cast<const char*>(GlobalLock(block));
    GlobalUnlock(block);
    GlobalFree(block);
    dropPoint = point;
    return TRUE;
  }
};

// The block holds 200 bytes, so the text has to be shorter than that. `CacheGlobalData` takes the
// block over, and the caller does not free it.
HGLOBAL TextBlock(const char* text) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 200);
  std::strcpy(static_cast<char*>(GlobalLock(block)), text);
  GlobalUnlock(block);
  return block;
}

// Runs a whole drag in one call: the hook supplies the drop point and returns true to let the drop
// go ahead.
DROPEFFECT DragTextTo(POINT screenPoint, DWORD allowed) {
  platform::ui::SetDragDropHook([&](const COleDataSource&, POINT& point) {
    point = screenPoint;
    return true;
  });
  auto* source = new COleDataSource;
  source->CacheGlobalData(CF_TEXT, TextBlock("[TOOLBAR DRAG],CMD:1200,DATA:0"));
  const DROPEFFECT effect = source->DoDragDrop(allowed);
  // The source lives on the heap and is reference counted, so it is released rather than deleted.
  source->InternalRelease();
  // The hook refers to this function's parameter and must not outlive the call.
  platform::ui::SetDragDropHook({});
  return effect;
}

TEST_F(ShellDropTest, ADragOfTextIsAnsweredByARegisteredTarget) {
  HWND top = Top("Recorder", WS_POPUP | WS_VISIBLE, {0, 0, 400, 300});
  HWND child = Child(top, 3, {50, 50, 150, 150});
  CTextTarget target;
  ASSERT_TRUE(target.Register(CWnd::FromHandle(top)));

  EXPECT_EQ(DragTextTo({60, 70}, DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK), DROPEFFECT_COPY);
  EXPECT_EQ(target.text, "[TOOLBAR DRAG],CMD:1200,DATA:0");
  EXPECT_EQ(target.dropPoint, CPoint(60, 70));  // over the child, in the target window's client area
  EXPECT_EQ(target.calls, (std::vector<std::string>{"enter", "over", "drop"}));
  EXPECT_TRUE(IsWindow(child));

  target.calls.clear();
  // The target still offers a copy, but the source allows only a move. The two have nothing in
  // common, so the target gets a leave instead of a drop.
  EXPECT_EQ(DragTextTo({60, 70}, DROPEFFECT_MOVE), DROPEFFECT_NONE);  // copy is not allowed
  EXPECT_EQ(target.calls, (std::vector<std::string>{"enter", "over", "leave"}));

  // The window still exists, but once revoked the target no longer answers a drag over it.
  target.Revoke();
  EXPECT_EQ(DragTextTo({60, 70}, DROPEFFECT_COPY), DROPEFFECT_NONE);
}

TEST_F(ShellDropTest, WithoutAHookTheDragEndsAtTheCursor) {
  HWND top = Top("Recorder", WS_POPUP | WS_VISIBLE, {0, 0, 400, 300});
  // On the stack, so unlike the source in `DragTextTo` it needs no release; it can be dragged
  // several times.
  COleDataSource source;
  source.CacheGlobalData(CF_TEXT, TextBlock("x"));
  source.CacheGlobalData(CF_TEXT, TextBlock("y"));  // replaces and frees the first
  SetCursorPos(20, 30);
  EXPECT_EQ(source.DoDragDrop(), DROPEFFECT_NONE);  // no target there

  CTextTarget target;
  ASSERT_TRUE(target.Register(CWnd::FromHandle(top)));
  EXPECT_EQ(source.DoDragDrop(), DROPEFFECT_COPY);
  EXPECT_EQ(target.text, "y");
  EXPECT_EQ(target.dropPoint, CPoint(20, 30));

  // A hook that returns false cancels the drag, even with a registered target under the cursor.
  platform::ui::SetDragDropHook([](const COleDataSource&, POINT&) { return false; });
  EXPECT_EQ(source.DoDragDrop(), DROPEFFECT_NONE);
  platform::ui::SetDragDropHook({});
}

}  // namespace

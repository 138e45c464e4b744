/*
 * Checks that a toolbar command becomes a fixed-size block of text, and that a drag hands this
 * text to a drop target in the same process. One test builds blocks directly and reads their
 * bytes. The other runs whole drags: a hook supplies the drop point, and the target registered on
 * the parent window keeps the text it receives.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "KitWindowSupport.h"
#include "foundation/gui/GUIEXToolbarDrag.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/OleDropTarget.h"
#include "platform/win/GlobalMemory.h"

using namespace COM_GUI_EX;

namespace {

// Takes dropped text, as another window of the process might.
class CTextDropTarget : public COleDropTarget {
 public:
  std::string text;
  DROPEFFECT OnDragEnter(CWnd*, COleDataObject* data, DWORD, CPoint) override { return Offer(data); }
  DROPEFFECT OnDragOver(CWnd*, COleDataObject* data, DWORD, CPoint) override { return Offer(data); }
  BOOL OnDrop(CWnd*, COleDataObject* data, DROPEFFECT, CPoint) override {
    // The target frees the block it gets here, so the text is copied out first, while the block is
    // still locked.
    HGLOBAL block = data->GetGlobalData(CF_TEXT);
    text = static_cast<const char*>(GlobalLock(block));
    GlobalUnlock(block);
    GlobalFree(block);
    return TRUE;
  }

 private:
  static DROPEFFECT Offer(COleDataObject* data) {
    return data->IsDataAvailable(CF_TEXT) ? DROPEFFECT_MOVE : DROPEFFECT_NONE;
  }
};

std::string BlockText(HGLOBAL block) {
  std::string text(static_cast<const char*>(GlobalLock(block)));
  GlobalUnlock(block);
  return text;
}

class ToolbarDragTest : public kit_test::KitWindowTest {};

}  // namespace

TEST_F(ToolbarDragTest, TheBlockIsZeroFilledTextOfTheCommand) {
  // The smallest int is written as -2147483647 - 1 because 2147483648 does not fit an int before
  // the minus applies.
  const struct {
    int command, data;
    const char* text;
  } cases[] = {{32771, 0, "[TOOLBAR DRAG],CMD:32771,DATA:0"},
               {-1, 0, "[TOOLBAR DRAG],CMD:-1,DATA:0"},
               {-2147483647 - 1, -2147483647 - 1, "[TOOLBAR DRAG],CMD:-2147483648,DATA:-2147483648"}};
  for (const auto& c : cases) {
    HGLOBAL block = MakeToolbarDragBlock(c.command, c.data);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalSize(block), kToolbarDragBlockSize);
    EXPECT_EQ(BlockText(block), c.text);
    const auto* bytes = static_cast<const BYTE*>(GlobalLock(block));
    // Starts at the terminator: the first text has 31 characters, so bytes 31 up to the block's
    // end must be zero.
    for (size_t i = std::strlen(c.text); i < kToolbarDragBlockSize; ++i) ASSERT_EQ(bytes[i], 0) << i;
    GlobalUnlock(block);
    GlobalFree(block);
  }
}

TEST_F(ToolbarDragTest, ATargetInTheProcessReceivesTheCommandAsText) {
  CTextDropTarget target;
  ASSERT_TRUE(target.Register(&parent));
  platform::ui::SetDragDropHook([](const COleDataSource&, POINT& point) {
    point = {40, 40};
    return true;
  });
  EXPECT_EQ(DragToolbarCommand(1204), DROPEFFECT_MOVE);
  EXPECT_EQ(target.text, "[TOOLBAR DRAG],CMD:1204,DATA:0");

  // Dropped where no target is registered, nothing takes it.
  platform::ui::SetDragDropHook([](const COleDataSource&, POINT& point) {
    point = {1500, 900};
    return true;
  });
  target.text.clear();
  EXPECT_EQ(DragToolbarCommand(1205), DROPEFFECT_NONE);
  EXPECT_EQ(target.text, "");
  // The hook is not part of the fixture, so it is cleared by hand.
  platform::ui::SetDragDropHook({});
  target.Revoke();
}

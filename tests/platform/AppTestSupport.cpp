/*
 * Fills in the message maps through which the notes program's objects receive commands, and the
 * runtime creation of its document, view and frames. An id found in two maps, such as
 * kViewAndFrame, shows which object is asked first, since each handler records its own object's
 * name.
 */
#include "AppTestSupport.h"

namespace app_test {

// A document template creates its objects from their runtime classes, which needs this macro; the
// application object is constructed directly and does without it.
IMPLEMENT_DYNCREATE(CNotesDoc, CDocument)
BEGIN_MESSAGE_MAP(CNotesDoc, CDocument)
  ON_COMMAND(kDocOnly, OnDocOnly)
  ON_COMMAND(kDocAndApp, OnDocAndApp)
  ON_UPDATE_COMMAND_UI(kDocOnly, OnUpdateDocOnly)
END_MESSAGE_MAP()

IMPLEMENT_DYNCREATE(CNotesView, CView)
BEGIN_MESSAGE_MAP(CNotesView, CView)
  ON_COMMAND(kViewOnly, OnViewOnly)
  ON_COMMAND(kViewAndFrame, OnViewAndFrame)
END_MESSAGE_MAP()

IMPLEMENT_DYNCREATE(CNotesChild, CMDIChildWnd)
BEGIN_MESSAGE_MAP(CNotesChild, CMDIChildWnd)
  ON_COMMAND(kChildFrameAndApp, OnChildFrameAndApp)
END_MESSAGE_MAP()

IMPLEMENT_DYNCREATE(CNotesMainFrame, CMDIFrameWnd)
BEGIN_MESSAGE_MAP(CNotesMainFrame, CMDIFrameWnd)
  ON_COMMAND(kFrameOnly, OnFrameOnly)
  ON_COMMAND(kViewAndFrame, OnViewAndFrame)
  ON_COMMAND(kMainFrameAndApp, OnMainFrameAndApp)
  ON_UPDATE_COMMAND_UI(kFrameOnly, OnUpdateFrameOnly)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CNotesApp, CWinApp)
  ON_COMMAND(kAppOnly, OnAppOnly)
  ON_COMMAND(kDocAndApp, OnDocAndApp)
  ON_COMMAND(kChildFrameAndApp, OnChildFrameAndApp)
  ON_COMMAND(kMainFrameAndApp, OnMainFrameAndApp)
END_MESSAGE_MAP()

}  // namespace app_test

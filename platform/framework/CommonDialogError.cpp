/*
 * Keeps the error per thread, so dialogs on different threads do not overwrite each other's.
 */
#include "platform/framework/CommonDialogError.h"

namespace {
thread_local DWORD t_error = 0;
}  // namespace

DWORD CommDlgExtendedError() { return t_error; }

namespace platform::framework {
void SetCommonDialogError(DWORD error) { t_error = error; }
}  // namespace platform::framework

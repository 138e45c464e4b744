/*
 * Supplies CDialogEx's runtime class information, with CDialog as its base.
 */
#include "platform/ui/DialogEx.h"

IMPLEMENT_DYNAMIC(CDialogEx, CDialog)

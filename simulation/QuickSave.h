// Small things the editor remembers between runs, under numbered keys of the profile section
// "QUICK_SAVE": 30 the display scale choice of the simulation and the editor's style for new
// controls (the same key, as stored by both programs), 50 and 60 remembered folders, 51 the last zoom
// rate, 100 + n the last file of file chooser n, 200 + n and 300 + n the fold state of pane n
// of a control's and of a screen's attribute list, 1000 and 1002 the simulation's automatic
// data saving. Every call reads or writes the profile file itself; nothing is cached.
#pragma once

#include "platform/win/String.h"
#include "platform/win/WinTypes.h"

constexpr int kQuickSaveDisplayScale = 30;
constexpr int kQuickSaveProjectFolder = 50;
constexpr int kQuickSaveZoomRate = 51;
constexpr int kQuickSaveStyleFolder = 60;
constexpr int kQuickSaveFileChooserBase = 100;
constexpr int kQuickSaveControlPaneBase = 200;
constexpr int kQuickSaveScreenPaneBase = 300;
constexpr int kQuickSaveDataSavingFile = 1000;
constexpr int kQuickSaveDataSavingOn = 1002;

// The value of key n, or the default when the key is missing.
void QuickSaveRead(int n, CString& out, LPCSTR defaultText);
void QuickSaveReadText(CString& out, LPCSTR defaultText, int n);
// Key 100 + n.
void QuickSaveGetText(int n, CString& out, LPCSTR defaultText);
// Keys 200 + n and 300 + n, as integers.
int QuickSaveGetInt200(int n, int defaultValue);
int QuickSaveGetInt300(int n, int defaultValue);
int QuickSaveGetDisplayScale();
// The style new controls take (0 none, 1-8 the favourite, 9 + i further style i).
int QuickSaveGetNewControlStyle();
double QuickSaveGetZoomRate(double defaultValue);

BOOL QuickSaveWriteText(LPCSTR text, int n);
BOOL QuickSaveSetText(int n, LPCSTR text);
BOOL QuickSaveSetInt200(int n, int value);
BOOL QuickSaveSetInt300(int n, int value);
BOOL QuickSaveSetDisplayScale(int value);
BOOL QuickSaveSetNewControlStyle(int value);
// Stored with three decimals.
BOOL QuickSaveSetZoomRate(double value);

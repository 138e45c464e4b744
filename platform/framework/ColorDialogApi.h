// The colour dialog: CHOOSECOLORA and its flags, and the dialog window that answers it, a
// real modal dialog of the layer made at run time: the basic colours' grid, the custom
// colours' grid, and (opened in full, or after "Define Custom Colors") the red, green and
// blue edits, the current colour's sample and "Add to Custom Colors". Tests drive it through
// the modal hook; without a hook it ends as cancelled.
#pragma once

#include "platform/ui/WindowTypes.h"

constexpr DWORD CC_RGBINIT = 0x00000001;
constexpr DWORD CC_FULLOPEN = 0x00000002;
constexpr DWORD CC_PREVENTFULLOPEN = 0x00000004;
constexpr DWORD CC_ENABLEHOOK = 0x00000010;
constexpr DWORD CC_ANYCOLOR = 0x00000100;

struct CHOOSECOLORA {
  DWORD lStructSize;
  HWND hwndOwner;
  HWND hInstance;
  COLORREF rgbResult;
  COLORREF* lpCustColors;  // 16 colours
  DWORD Flags;
  LPARAM lCustData;
  void* lpfnHook;
  LPCSTR lpTemplateName;
};
using LPCHOOSECOLORA = CHOOSECOLORA*;
using CHOOSECOLOR = CHOOSECOLORA;

namespace platform::framework {

// The dialog's controls, with the desktop platform's numbers.
constexpr int kColorRedEditId = 706;
constexpr int kColorGreenEditId = 707;
constexpr int kColorBlueEditId = 708;
constexpr int kColorSampleId = 709;
constexpr int kColorAddButtonId = 712;
constexpr int kColorDefineButtonId = 719;
constexpr int kColorBasicGridId = 720;
constexpr int kColorCustomGridId = 721;
constexpr int kBasicColorCount = 48;
constexpr int kCustomColorCount = 16;

// Shows the dialog for `cc`. With CC_RGBINIT and a colour (rgbResult's high byte 0) that
// colour is the current one; otherwise none is, and OK without a choice leaves rgbResult
// as it was. TRUE on OK, with rgbResult the current colour and lpCustColors the custom
// colours as the user left them; FALSE on Cancel (nothing changes).
BOOL RunColorDialog(CHOOSECOLORA& cc);

}  // namespace platform::framework

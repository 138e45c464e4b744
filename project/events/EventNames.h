// The attribute names the change handlers look for. One name may be the text of several ids
// (the same English word made for different controls, with different Chinese texts); an
// attribute answers to the name when it is the text of any of them, in either language.
#pragma once

#include "platform/win/WinTypes.h"

// An aggregate, so the constants below are built at compile time. Ids not given become 0: {{7111}}
// holds 7111 followed by nine zeros.
struct tagEventName {
  static constexpr int kMaxIds = 10;
  // Zero cannot serve as an id, as it ends the list. A name using all ten slots would have no
  // closing 0, so a reader must stop at kMaxIds as well.
  UINT ids[kMaxIds];  // ends at the first 0
};

namespace EventNames {

// Being inline, each constant is one object across the whole program, so tables may keep its
// address, as the picture pairs and system parameters do.
inline constexpr tagEventName kX{{7111}};
inline constexpr tagEventName kY{{7112}};
inline constexpr tagEventName kWidth{{7113}};
inline constexpr tagEventName kHeight{{7114}};
inline constexpr tagEventName kLineWidth{{7052}};
inline constexpr tagEventName kFontSize{{7054}};
inline constexpr tagEventName kFontName{{7055}};
inline constexpr tagEventName kTransparent{{7061, 7340, 7482}};
inline constexpr tagEventName kCOMPort{{7030}};
inline constexpr tagEventName kPLCStation{{7023}};
inline constexpr tagEventName kRegister{{7024}};
inline constexpr tagEventName kRegisterAddr{{7025}};
inline constexpr tagEventName kCoil{{7027}};
inline constexpr tagEventName kCoilAddr{{7028}};

// Shapes.
inline constexpr tagEventName kStartX{{7400}};
// CEventLinePointChanged reads the four end point names to size the line's rectangle and writes
// them back after a move or resize.
inline constexpr tagEventName kStartY{{7401}};
inline constexpr tagEventName kEndX{{7402}};
inline constexpr tagEventName kEndY{{7403}};
inline constexpr tagEventName kRoundedCorner{{7410}};
inline constexpr tagEventName kRadius{{7411}};
inline constexpr tagEventName kPolygonPath{{7480}};

// Pictures: file names and their data.
inline constexpr tagEventName kPicture{{7460, 7567, 8006}};
// Not paired with kPicture alone: control types 6, 16, 25 and 31 keep their background picture
// here too.
inline constexpr tagEventName kPictureData{{7461, 7545, 7566}};
// Nine of the ten slots are taken; more than one further id needs a larger kMaxIds. Its data is
// kBackImageData or kPictureData, depending on the control type.
inline constexpr tagEventName kBackImage{{7254, 7431, 7546, 7651, 7701, 7751, 7852, 7922, 7955}};
inline constexpr tagEventName kBackImageData{{7432, 7652, 7700, 7750, 7850, 7920, 7954}};
// Fore and pointer images are stored from their files, but they are not part of the pair used for
// pasting and measuring.
inline constexpr tagEventName kForeImage{{7923}};
inline constexpr tagEventName kForeImageData{{7921}};
inline constexpr tagEventName kPointerImage{{7924}};
inline constexpr tagEventName kPointerImageData{{7925}};
inline constexpr tagEventName kOffPicture{{7380}};
inline constexpr tagEventName kOnPicture{{7382}};
inline constexpr tagEventName kOffPictureData{{7326, 7381}};
inline constexpr tagEventName kOnPictureData{{7328, 7383}};
// Ids need no ascending order, since only a 0 ends the list. For types 8 and 12 this value picks
// the ON or OFF picture.
inline constexpr tagEventName kDisplayStatus{{8800, 7543}};

// Buttons.
inline constexpr tagEventName kRWAddressDiff{{7329, 7435}};
// Shown and hidden together with kWriteCoilAddress.
inline constexpr tagEventName kWriteCoil{{7330}};
inline constexpr tagEventName kWriteCoilAddress{{7331}};
inline constexpr tagEventName kJumpPage{{7443}};
inline constexpr tagEventName kConcurrency{{7447}};
inline constexpr tagEventName kSetCoil{{7448}};
inline constexpr tagEventName kSetRegister{{7449}};
inline constexpr tagEventName kSetValue{{7562, 7322}};
inline constexpr tagEventName kOperateValue{{7563}};
inline constexpr tagEventName kLimitMax{{7564}};
inline constexpr tagEventName kLimitMin{{7565}};
inline constexpr tagEventName kVarType{{7425, 7568, 7540, 7715, 7950}};
inline constexpr tagEventName kResetOverLimit{{7569}};
inline constexpr tagEventName kResetValue{{7570}};

// Numbers.
inline constexpr tagEventName kFormat{{7420}};
// The fixed limits kMin and kMax give way to the three dynamic register names when dynamic limits
// are on.
inline constexpr tagEventName kMin{{7421, 7503}};
inline constexpr tagEventName kMax{{7422, 7502}};
inline constexpr tagEventName kIntegerCount{{7423}};
inline constexpr tagEventName kFloatCount{{7424}};
inline constexpr tagEventName kPassword{{7427}};
inline constexpr tagEventName kMaxCount{{7429}};
// Zero here makes the dynamic limits handler return before it changes any visibility.
inline constexpr tagEventName kEditable{{7430}};
inline constexpr tagEventName kWriteRegister{{7436}};
inline constexpr tagEventName kWriteRegisterAddress{{7437}};
inline constexpr tagEventName kOutOfRangeHidden{{7438}};
inline constexpr tagEventName kDynamicMaxMin{{7415}};
inline constexpr tagEventName kDynamicValueRegister{{7416}};
inline constexpr tagEventName kDynamicMaxAddress{{7417}};
inline constexpr tagEventName kDynamicMinAddress{{7418}};
inline constexpr tagEventName kUseLimitedBackcolor{{7983}};
inline constexpr tagEventName kUpperLimit{{7984, 7507}};
inline constexpr tagEventName kUpLimitColor{{7985, 7509}};
inline constexpr tagEventName kDownLimit{{7986, 7508}};
inline constexpr tagEventName kDnLimitColor{{7987, 7510}};
inline constexpr tagEventName kDisplay{{7511, 7953, 7655}};

// Alarms, date-time text, history controls, message box and text lists.
inline constexpr tagEventName kTimeMode{{7754}};
inline constexpr tagEventName kDisplayFormat{{7762}};
inline constexpr tagEventName kDisplayRemoved{{7757}};
inline constexpr tagEventName kRemovedHide{{7765}};
inline constexpr tagEventName kDisplayTime{{7855, 8083}};
inline constexpr tagEventName kDisplayTextFormat{{7851}};
inline constexpr tagEventName kDisplayType{{7650}};
inline constexpr tagEventName kTextLength{{7653}};
inline constexpr tagEventName kInsideFont{{7654, 7433}};
inline constexpr tagEventName kUseCustomScale{{7826}};
inline constexpr tagEventName kCustomScaleLabel{{7827}};
inline constexpr tagEventName kDynamicVertical{{7813}};
// The four fixed scale names, from here to kVerticalSubScale, are shown or hidden as one group; a
// new fixed scale setting must also join the handler's list.
inline constexpr tagEventName kVerticalScaleMax{{7802}};
inline constexpr tagEventName kVerticalScaleMin{{7803}};
inline constexpr tagEventName kVerticalMainScale{{7804}};
inline constexpr tagEventName kVerticalSubScale{{7805}};
inline constexpr tagEventName kOutputType{{9321}};
// Register and address form one pair, coil and address the other; the output type shows one pair
// and hides the other.
inline constexpr tagEventName kOutputRegister{{9322}};
inline constexpr tagEventName kOutputRegisterAddr{{9323}};
inline constexpr tagEventName kOutputCoil{{9324}};
inline constexpr tagEventName kOutputCoilAddr{{9325}};
inline constexpr tagEventName kListItemCount{{7541}};
inline constexpr tagEventName kListValue{{7542}};

// The System list's settings that are the panel's system parameters.
inline constexpr tagEventName kDisplayCommError{{7268}};
// Writes the same system parameter as kScreenDisplay, but only kScreenDisplay changes which
// settings are listed.
inline constexpr tagEventName kScreenSaver{{7269}};
// Shares system parameter 2 with kScreenSaverTime, although the ids differ.
inline constexpr tagEventName kScreenSaverTime10s{{7270}};
inline constexpr tagEventName kScreenBright{{7271}};
inline constexpr tagEventName kScreenSaverBright{{7272}};
inline constexpr tagEventName kScreenSaverTime{{7273}};
inline constexpr tagEventName kScreenDisplay{{7274}};
inline constexpr tagEventName kScreenSaverJump{{7278}};
inline constexpr tagEventName kStartupSetting{{7282}};
// The loop settings go to system parameters 5, 6 and 7 in the order start, end, switch time.
inline constexpr tagEventName kLoopStart{{7290}};
inline constexpr tagEventName kLoopEnd{{7291}};
inline constexpr tagEventName kLoopSwitchTime{{7292}};
// The value 1 shows the saver display brightness and any other hides it.
inline constexpr tagEventName kSaverBrightnessSetting{{7240}};
inline constexpr tagEventName kSaverDisplayBrightness{{7241}};

}  // namespace EventNames

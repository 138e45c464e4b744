// The panel message box's own pictures as 5-6-5 pixels with red in the high bits, rows top
// to bottom: the two icons, three rounded corners and the close box. Corners and close box
// are pure black outside their rounding, so that the drawing can recolour that part to
// whatever lies behind the box. They are the kit's PNG resources that tools/kitart draws,
// packed on first use.
#pragma once

#include "platform/win/WinTypes.h"

enum MessageBoxPictureType {
  kMessageBoxWarningIcon = 0,
  kMessageBoxQuestionIcon = 1,
  kMessageBoxTopLeftCorner = 2,
  kMessageBoxBottomLeftCorner = 3,
  kMessageBoxBottomRightCorner = 4,
  kMessageBoxCloseBox = 5,
  kMessageBoxPictureCount = 6,
};

struct MessageBoxPicture {
  int width;
  int height;
  const WORD* pixels;  // width × height values
};

// The PNG resource of a picture type is this id plus the type.
constexpr UINT kMessageBoxFirstPictureId = 5111;

constexpr int kMessageBoxIconSize = 50;
constexpr int kMessageBoxCornerSize = 12;
constexpr int kMessageBoxCloseWidth = 33;
constexpr int kMessageBoxCloseHeight = 25;

// The picture of a type; null for any other type, and when the executable does not carry it.
const MessageBoxPicture* GetMessageBoxPicture(int type);

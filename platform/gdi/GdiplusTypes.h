// Value types, status codes and enumerations of the Gdiplus namespace, with the desktop
// platform's names and numeric values (pixel format codes are stored in image records;
// GUIDs identify encoders and frame dimensions).
#pragma once

#include "platform/gdi/GdiTypes.h"

// Supplies the shared vocabulary of the drawing code: status codes, option enumerations, pixel
// format codes, geometry, colours and the records exchanged with image codecs. Integer points and
// rectangles convert implicitly to their float forms, while the way back is left to the caller, as
// TextureBrush does by rounding. Colours stay packed in one 32-bit value, and the accessors shift
// the channels out of it. The codec and property records are plain aggregates with raw pointers:
// they neither allocate nor free what they point at, and their fields have no default values.
TAVOLEX_DECLARE_HANDLE(HPALETTE);
using CLSID = GUID;

namespace Gdiplus {

using REAL = float;
using ARGB = DWORD;
using PROPID = ULONG;
using GraphicsState = UINT;
using GraphicsContainer = UINT;

// Ok is zero, so a nonzero status is a failure. The enumeration is unscoped: its names, Ok
// included, become visible directly in the Gdiplus namespace.
enum Status {
  Ok = 0,
  GenericError = 1,
  InvalidParameter = 2,
  OutOfMemory = 3,
  ObjectBusy = 4,
  InsufficientBuffer = 5,
  NotImplemented = 6,
  Win32Error = 7,
  WrongState = 8,
  Aborted = 9,
  FileNotFound = 10,
  ValueOverflow = 11,
  AccessDenied = 12,
  UnknownImageFormat = 13,
  FontFamilyNotFound = 14,
  FontStyleNotFound = 15,
  NotTrueTypeFont = 16,
  UnsupportedGdiplusVersion = 17,
  GdiplusNotInitialized = 18,
  PropertyNotFound = 19,
  PropertyNotSupported = 20,
};

enum Unit {
  UnitWorld = 0,
  UnitDisplay = 1,
  UnitPixel = 2,
  UnitPoint = 3,
  UnitInch = 4,
  UnitDocument = 5,
  UnitMillimeter = 6,
};

// The invalid value is negative, so a range check has to start at the default, 0, and not merely
// test the upper end.
enum SmoothingMode {
  SmoothingModeInvalid = -1,
  SmoothingModeDefault = 0,
  SmoothingModeHighSpeed = 1,
  SmoothingModeHighQuality = 2,
  SmoothingModeNone = 3,
  SmoothingModeAntiAlias = 4,
  SmoothingModeAntiAlias8x8 = 5,
};

enum TextRenderingHint {
  TextRenderingHintSystemDefault = 0,
  TextRenderingHintSingleBitPerPixelGridFit = 1,
  TextRenderingHintSingleBitPerPixel = 2,
  TextRenderingHintAntiAliasGridFit = 3,
  TextRenderingHintAntiAlias = 4,
  TextRenderingHintClearTypeGridFit = 5,
};

enum InterpolationMode {
  InterpolationModeInvalid = -1,
  InterpolationModeDefault = 0,
  InterpolationModeLowQuality = 1,
  InterpolationModeHighQuality = 2,
  InterpolationModeBilinear = 3,
  InterpolationModeBicubic = 4,
  InterpolationModeNearestNeighbor = 5,
  InterpolationModeHighQualityBilinear = 6,
  InterpolationModeHighQualityBicubic = 7,
};

enum PixelOffsetMode {
  PixelOffsetModeInvalid = -1,
  PixelOffsetModeDefault = 0,
  PixelOffsetModeHighSpeed = 1,
  PixelOffsetModeHighQuality = 2,
  PixelOffsetModeNone = 3,
  PixelOffsetModeHalf = 4,
};

enum CompositingMode { CompositingModeSourceOver = 0, CompositingModeSourceCopy = 1 };

enum CompositingQuality {
  CompositingQualityInvalid = -1,
  CompositingQualityDefault = 0,
  CompositingQualityHighSpeed = 1,
  CompositingQualityHighQuality = 2,
  CompositingQualityGammaCorrected = 3,
  CompositingQualityAssumeLinear = 4,
};

enum MatrixOrder { MatrixOrderPrepend = 0, MatrixOrderAppend = 1 };
// Only replacing and intersecting have names here; code that needs another way of combining
// regions has to add both the value and its handling.
enum CombineMode { CombineModeReplace = 0, CombineModeIntersect = 1 };
enum FillMode { FillModeAlternate = 0, FillModeWinding = 1 };

enum DashStyle {
  DashStyleSolid = 0,
  DashStyleDash = 1,
  DashStyleDot = 2,
  DashStyleDashDot = 3,
  DashStyleDashDotDot = 4,
  DashStyleCustom = 5,
};
enum LineCap { LineCapFlat = 0, LineCapSquare = 1, LineCapRound = 2, LineCapTriangle = 3 };
// The value 1 is left out, so the numbers line up with LineCap: round is 2 and triangle is 3 in
// both. A loop or table over dash caps has to allow for the gap.
enum DashCap { DashCapFlat = 0, DashCapRound = 2, DashCapTriangle = 3 };
enum LineJoin { LineJoinMiter = 0, LineJoinBevel = 1, LineJoinRound = 2, LineJoinMiterClipped = 3 };

// The order matters. TextureBrush::SetWrapMode accepts the closed range from WrapModeTile to
// WrapModeClamp, so a value added outside it would be refused. The mirrored modes also combine as
// bits: 1 for X, 2 for Y, 3 for both.
enum WrapMode {
  WrapModeTile = 0,
  WrapModeTileFlipX = 1,
  WrapModeTileFlipY = 2,
  WrapModeTileFlipXY = 3,
  WrapModeClamp = 4,
};
enum LinearGradientMode {
  LinearGradientModeHorizontal = 0,
  LinearGradientModeVertical = 1,
  LinearGradientModeForwardDiagonal = 2,
  LinearGradientModeBackwardDiagonal = 3,
};
// A brush passes its value to the Brush constructor, as TextureBrush does with
// BrushTypeTextureFill.
enum BrushType {
  BrushTypeSolidColor = 0,
  BrushTypeHatchFill = 1,
  BrushTypeTextureFill = 2,
  BrushTypePathGradient = 3,
  BrushTypeLinearGradient = 4,
};

// These are bits to be combined: bold italic is 1 | 2 = 3, and bold underlined text is 1 | 4 = 5,
// which has no name of its own. Test single bits instead of comparing the whole value.
enum FontStyle {
  FontStyleRegular = 0,
  FontStyleBold = 1,
  FontStyleItalic = 2,
  FontStyleBoldItalic = 3,
  FontStyleUnderline = 4,
  FontStyleStrikeout = 8,
};

// Each value is a single bit, with gaps between some of them. Combining two with | yields an
// integer, which needs a cast to become this type again.
enum StringFormatFlags {
  StringFormatFlagsDirectionRightToLeft = 0x0001,
  StringFormatFlagsDirectionVertical = 0x0002,
  StringFormatFlagsNoFitBlackBox = 0x0004,
  StringFormatFlagsDisplayFormatControl = 0x0020,
  StringFormatFlagsNoFontFallback = 0x0400,
  StringFormatFlagsMeasureTrailingSpaces = 0x0800,
  StringFormatFlagsNoWrap = 0x1000,
  StringFormatFlagsLineLimit = 0x2000,
  StringFormatFlagsNoClip = 0x4000,
};
enum StringAlignment { StringAlignmentNear = 0, StringAlignmentCenter = 1, StringAlignmentFar = 2 };
enum StringTrimming {
  StringTrimmingNone = 0,
  StringTrimmingCharacter = 1,
  StringTrimmingWord = 2,
  StringTrimmingEllipsisCharacter = 3,
  StringTrimmingEllipsisWord = 4,
  StringTrimmingEllipsisPath = 5,
};

// Only eight results are distinct: the low two bits count quarter turns and the bit of value 4
// adds a horizontal flip. The other names are aliases, since a vertical flip equals a half turn
// plus a horizontal one; Rotate90FlipY is thus Rotate270FlipX, 7. A switch can't list a name and
// its alias as separate cases, because the values collide.
enum RotateFlipType {
  RotateNoneFlipNone = 0,
  Rotate90FlipNone = 1,
  Rotate180FlipNone = 2,
  Rotate270FlipNone = 3,
  RotateNoneFlipX = 4,
  Rotate90FlipX = 5,
  Rotate180FlipX = 6,
  Rotate270FlipX = 7,
  RotateNoneFlipY = Rotate180FlipX,
  Rotate90FlipY = Rotate270FlipX,
  Rotate180FlipY = RotateNoneFlipX,
  Rotate270FlipY = Rotate90FlipX,
  RotateNoneFlipXY = Rotate180FlipNone,
  Rotate90FlipXY = Rotate270FlipNone,
  Rotate180FlipXY = RotateNoneFlipNone,
  Rotate270FlipXY = Rotate90FlipNone,
};

// The modes are separate bits, so reading and writing together is 1 | 2 = 3, a value without a
// name here.
enum ImageLockMode { ImageLockModeRead = 1, ImageLockModeWrite = 2, ImageLockModeUserInputBuf = 4 };
enum ImageType { ImageTypeUnknown = 0, ImageTypeBitmap = 1, ImageTypeMetafile = 2 };

enum ColorMatrixFlags { ColorMatrixFlagsDefault = 0, ColorMatrixFlagsSkipGrays = 1, ColorMatrixFlagsAltGray = 2 };
enum ColorAdjustType {
  ColorAdjustTypeDefault = 0,
  ColorAdjustTypeBitmap = 1,
  ColorAdjustTypeBrush = 2,
  ColorAdjustTypePen = 3,
  ColorAdjustTypeText = 4,
};

// Pixel formats: bits 0-7 the index, 8-15 the bits per pixel, the rest flags. The codes are
// stored in image records, so they are the platform's exact values.
using PixelFormat = INT;
// The flags start at bit 16, clear of the index and size bytes, so they can be tested without
// masking the rest.
constexpr PixelFormat PixelFormatIndexed = 0x00010000;
constexpr PixelFormat PixelFormatGDI = 0x00020000;
constexpr PixelFormat PixelFormatAlpha = 0x00040000;
constexpr PixelFormat PixelFormatPAlpha = 0x00080000;
constexpr PixelFormat PixelFormatExtended = 0x00100000;
constexpr PixelFormat PixelFormatCanonical = 0x00200000;
// Both names are 0, so a stored code can't tell an undefined format from an indifferent one.
constexpr PixelFormat PixelFormatUndefined = 0;
constexpr PixelFormat PixelFormatDontCare = 0;
// Worked out: index 1, 1 << 8 = 0x100, and the two flags 0x10000 and 0x20000 give 0x00030101.
constexpr PixelFormat PixelFormat1bppIndexed = 1 | (1 << 8) | PixelFormatIndexed | PixelFormatGDI;
constexpr PixelFormat PixelFormat4bppIndexed = 2 | (4 << 8) | PixelFormatIndexed | PixelFormatGDI;
constexpr PixelFormat PixelFormat8bppIndexed = 3 | (8 << 8) | PixelFormatIndexed | PixelFormatGDI;
constexpr PixelFormat PixelFormat16bppGrayScale = 4 | (16 << 8) | PixelFormatExtended;
constexpr PixelFormat PixelFormat16bppRGB555 = 5 | (16 << 8) | PixelFormatGDI;
constexpr PixelFormat PixelFormat16bppRGB565 = 6 | (16 << 8) | PixelFormatGDI;
constexpr PixelFormat PixelFormat16bppARGB1555 = 7 | (16 << 8) | PixelFormatAlpha | PixelFormatGDI;
constexpr PixelFormat PixelFormat24bppRGB = 8 | (24 << 8) | PixelFormatGDI;
constexpr PixelFormat PixelFormat32bppRGB = 9 | (32 << 8) | PixelFormatGDI;
// This adds up to 0x0026200A. It differs from the premultiplied format below in its index, in the
// canonical flag and in lacking PixelFormatPAlpha.
constexpr PixelFormat PixelFormat32bppARGB = 10 | (32 << 8) | PixelFormatAlpha | PixelFormatGDI | PixelFormatCanonical;
constexpr PixelFormat PixelFormat32bppPARGB = 11 | (32 << 8) | PixelFormatAlpha | PixelFormatPAlpha | PixelFormatGDI;
constexpr PixelFormat PixelFormat48bppRGB = 12 | (48 << 8) | PixelFormatExtended;
constexpr PixelFormat PixelFormat64bppARGB = 13 | (64 << 8) | PixelFormatAlpha | PixelFormatCanonical | PixelFormatExtended;
constexpr PixelFormat PixelFormat64bppPARGB = 14 | (64 << 8) | PixelFormatAlpha | PixelFormatPAlpha | PixelFormatExtended;
// No flags are set, so both the indexed and the alpha test answer false for this format.
constexpr PixelFormat PixelFormat32bppCMYK = 15 | (32 << 8);
// One above the highest index, 15; it bounds the index byte and is no format itself.
constexpr PixelFormat PixelFormatMax = 16;

// Bits per pixel, not bytes: 0x00021808 shifted right by 8 is 0x218, and the mask leaves 0x18,
// that is 24. The mask is needed to remove the flags.
constexpr UINT GetPixelFormatSize(PixelFormat format) { return (static_cast<UINT>(format) >> 8) & 0xFF; }
constexpr bool IsIndexedPixelFormat(PixelFormat format) { return (format & PixelFormatIndexed) != 0; }
// True for straight and premultiplied formats alike, because the premultiplied ones carry
// PixelFormatAlpha too.
constexpr bool IsAlphaPixelFormat(PixelFormat format) { return (format & PixelFormatAlpha) != 0; }

struct Point {
  INT X = 0;
  INT Y = 0;
  Point() = default;
  Point(INT x, INT y) : X(x), Y(y) {}
};

struct PointF {
  REAL X = 0;
  REAL Y = 0;
  PointF() = default;
  PointF(REAL x, REAL y) : X(x), Y(y) {}
  // Deliberately implicit, so integer points can be passed where float points are wanted. A float
  // holds integers exactly up to 16777216; larger coordinates may be rounded.
  PointF(const Point& point) : X(static_cast<REAL>(point.X)), Y(static_cast<REAL>(point.Y)) {}  // NOLINT
};

struct Size {
  INT Width = 0;
  INT Height = 0;
  Size() = default;
  Size(INT width, INT height) : Width(width), Height(height) {}
};

struct SizeF {
  REAL Width = 0;
  REAL Height = 0;
  SizeF() = default;
  SizeF(REAL width, REAL height) : Width(width), Height(height) {}
};

// A half-open rectangle: the left and top edges belong to it, the right and bottom edges do not.
// Width and height are stored as given, without normalising negative values.
struct Rect {
  INT X = 0;
  INT Y = 0;
  INT Width = 0;
  INT Height = 0;
  Rect() = default;
  Rect(INT x, INT y, INT width, INT height) : X(x), Y(y), Width(width), Height(height) {}
  INT GetLeft() const { return X; }
  INT GetTop() const { return Y; }
  // The first column past the rectangle: X = 2 with Width = 3 covers columns 2 to 4 and gives 5.
  INT GetRight() const { return X + Width; }
  INT GetBottom() const { return Y + Height; }
  bool IsEmptyArea() const { return Width <= 0 || Height <= 0; }
  // With a zero or negative width or height no point passes, so an empty rectangle contains
  // nothing.
  bool Contains(INT x, INT y) const { return x >= X && x < X + Width && y >= Y && y < Y + Height; }
};

struct RectF {
  REAL X = 0;
  REAL Y = 0;
  REAL Width = 0;
  REAL Height = 0;
  RectF() = default;
  RectF(REAL x, REAL y, REAL width, REAL height) : X(x), Y(y), Width(width), Height(height) {}
  RectF(const Rect& rect)  // NOLINT: widens as the platform's does
      : X(static_cast<REAL>(rect.X)), Y(static_cast<REAL>(rect.Y)), Width(static_cast<REAL>(rect.Width)),
        Height(static_cast<REAL>(rect.Height)) {}
  REAL GetLeft() const { return X; }
  REAL GetTop() const { return Y; }
  REAL GetRight() const { return X + Width; }
  REAL GetBottom() const { return Y + Height; }
  bool IsEmptyArea() const { return Width <= 0 || Height <= 0; }
};

// A colour as 0xAARRGGBB with straight alpha.
class Color {
 public:
  // The named colours are plain ARGB numbers, not Color objects; they become colours through the
  // implicit constructor. Transparent is white with zero alpha, so its colour channels are not
  // zero.
  enum : ARGB {
    Black = 0xFF000000u,
    White = 0xFFFFFFFFu,
    Red = 0xFFFF0000u,
    Green = 0xFF008000u,
    Blue = 0xFF0000FFu,
    Gray = 0xFF808080u,
    Transparent = 0x00FFFFFFu,
  };
  static constexpr int AlphaShift = 24;
  static constexpr int RedShift = 16;
  static constexpr int GreenShift = 8;
  static constexpr int BlueShift = 0;

  // The default is opaque black, not transparent.
  constexpr Color() : m_argb(Black) {}
  constexpr Color(ARGB argb) : m_argb(argb) {}  // NOLINT: the platform converts implicitly
  // Three channels mean an opaque colour. The overload with four takes alpha first, not last.
  constexpr Color(BYTE r, BYTE g, BYTE b) : m_argb(MakeARGB(255, r, g, b)) {}
  constexpr Color(BYTE a, BYTE r, BYTE g, BYTE b) : m_argb(MakeARGB(a, r, g, b)) {}

  static constexpr ARGB MakeARGB(BYTE a, BYTE r, BYTE g, BYTE b) {
    // Each byte is widened to ARGB before the shift; otherwise it would be promoted to a signed
    // int, and an alpha of 255 shifted by 24 would not fit. Example: (255, 0, 128, 0) gives
    // 0xFF008000, the value of Green.
    return (static_cast<ARGB>(a) << AlphaShift) | (static_cast<ARGB>(r) << RedShift) |
           (static_cast<ARGB>(g) << GreenShift) | static_cast<ARGB>(b);
  }
  constexpr BYTE GetA() const { return static_cast<BYTE>(m_argb >> AlphaShift); }
  // The cast to BYTE drops the alpha bits that remain above red after the shift.
  constexpr BYTE GetR() const { return static_cast<BYTE>(m_argb >> RedShift); }
  constexpr BYTE GetG() const { return static_cast<BYTE>(m_argb >> GreenShift); }
  constexpr BYTE GetB() const { return static_cast<BYTE>(m_argb); }
  constexpr BYTE GetAlpha() const { return GetA(); }
  constexpr BYTE GetRed() const { return GetR(); }
  constexpr BYTE GetGreen() const { return GetG(); }
  constexpr BYTE GetBlue() const { return GetB(); }
  constexpr ARGB GetValue() const { return m_argb; }
  void SetValue(ARGB argb) { m_argb = argb; }
  // A COLORREF brings no alpha, so the result is opaque. The channels go through the macros
  // because red sits in the lowest byte there, the opposite of ARGB.
  void SetFromCOLORREF(COLORREF color) { m_argb = MakeARGB(255, GetRValue(color), GetGValue(color), GetBValue(color)); }
  // Alpha is lost: a half transparent colour sent through a COLORREF and back returns opaque.
  constexpr COLORREF ToCOLORREF() const { return RGB(GetR(), GetG(), GetB()); }
  static Color FromCOLORREF(COLORREF color) {
    Color result;
    result.SetFromCOLORREF(color);
    return result;
  }

 private:
  ARGB m_argb;
};

// Row vector [r g b a 1] (each 0…1) times the matrix; row 4 is the translation.
struct ColorMatrix {
  // The first index is the input channel and the second the output channel: m[0][1] says how much
  // red goes into green, and m[4][0] is added to red.
  REAL m[5][5];
};

// Stride is in bytes and signed, so it can describe rows stored bottom up. Step between rows with
// Stride and not with Width times the pixel size, as rows may be padded.
struct BitmapData {
  UINT Width;
  UINT Height;
  INT Stride;
  INT PixelFormat;  // a PixelFormat code
  void* Scan0;
  UINT_PTR Reserved;
};

// The strings and signature tables are borrowed pointers, so their storage has to outlive each
// copy of the record.
struct ImageCodecInfo {
  CLSID Clsid;
  GUID FormatID;
  const WCHAR* CodecName;
  const WCHAR* DllName;
  const WCHAR* FormatDescription;
  const WCHAR* FilenameExtension;
  const WCHAR* MimeType;
  DWORD Flags;
  DWORD Version;
  DWORD SigCount;
  DWORD SigSize;
  const BYTE* SigPattern;
  const BYTE* SigMask;
};

// These codes have the same numbers as the PropertyTagType constants below but are ULONG, matching
// EncoderParameter::Type, where the property types are WORD.
constexpr ULONG EncoderParameterValueTypeByte = 1;
constexpr ULONG EncoderParameterValueTypeASCII = 2;
constexpr ULONG EncoderParameterValueTypeShort = 3;
constexpr ULONG EncoderParameterValueTypeLong = 4;

// Value is untyped; Type and NumberOfValues together say how to read it, the latter counting
// values and not bytes.
struct EncoderParameter {
  GUID Guid;
  ULONG NumberOfValues;
  ULONG Type;
  void* Value;
};

// The array of one stands for Count entries. Room for more must be allocated by the caller: three
// parameters need the size of this struct plus two further EncoderParameter.
struct EncoderParameters {
  UINT Count;
  EncoderParameter Parameter[1];
};

// Image properties: `value` points at `length` bytes of `type` values.
struct PropertyItem {
  PROPID id;
  // In bytes, not elements: three four-byte values have a length of 12.
  ULONG length;
  WORD type;
  void* value;
};
constexpr WORD PropertyTagTypeByte = 1;
constexpr WORD PropertyTagTypeASCII = 2;
constexpr WORD PropertyTagTypeShort = 3;
constexpr WORD PropertyTagTypeLong = 4;
constexpr PROPID PropertyTagFrameDelay = 0x5100;
constexpr PROPID PropertyTagLoopCount = 0x5101;

// Codec and frame identifiers.
constexpr GUID ImageFormatBMP = {0xB96B3CAB, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
// The ImageFormat identifiers differ only in their first field, so a comparison must include it.
// Compare values and not addresses, since each source file gets its own copy of these constants.
constexpr GUID ImageFormatJPEG = {0xB96B3CAE, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
constexpr GUID ImageFormatPNG = {0xB96B3CAF, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
constexpr GUID ImageFormatGIF = {0xB96B3CB0, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
constexpr GUID ImageFormatTIFF = {0xB96B3CB1, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
constexpr GUID ImageFormatMemoryBMP = {0xB96B3CAA, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
constexpr GUID FrameDimensionTime = {0x6AEDBD6D, 0x3FB5, 0x418A, {0x83, 0xA6, 0x7F, 0x45, 0x22, 0x9D, 0xC8, 0x72}};
constexpr GUID FrameDimensionPage = {0x7462DC86, 0x6180, 0x4C7E, {0x8E, 0x3F, 0xEE, 0x73, 0x33, 0xA7, 0xA4, 0x83}};
constexpr GUID EncoderQuality = {0x1D5BE4B5, 0xFA4A, 0x452D, {0x9C, 0xDD, 0x5D, 0xB3, 0x51, 0x05, 0xE7, 0xEB}};

}  // namespace Gdiplus

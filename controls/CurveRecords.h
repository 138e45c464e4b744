// The records the curve controls keep in their byte-array attributes: the 80-byte scale
// record of a trend curve's time and value axes, its channel block ("Curve Data"), and the
// entry block of the history curves. The compiler, the simulation and the cloud export read
// the same bytes, so the layouts are fixed; the structures here are the decoded forms.
#pragma once

#include <vector>

#include "platform/win/String.h"
#include "platform/win/WinTypes.h"

struct tagCurveScale {
  static constexpr UINT kSize = 80;
  static constexpr UINT kUnitSize = 36;

  DWORD shown = 1;
  char unit[kUnitSize] = {};
  double max = 0.0;
  double min = 0.0;
  INT main = 0;
  INT reserved = 0;
  INT sub = 0;
  INT displaySub = 1;
  INT position = 0;  // time scale 0 bottom, 1 top; value scale 0 left, 1 right
  DWORD reserved2 = 0;

  // False, and the record untouched, unless exactly 80 bytes are given.
  bool Read(const BYTE* bytes, UINT length);
  void Write(BYTE* out) const;
};

struct tagCurveChannel {
  static constexpr UINT kSize = 96;
  static constexpr UINT kNameSize = 32;
  static constexpr int kPoints = 5;

  char name[kNameSize] = {};
  WORD port = 0;
  WORD station = 0;
  DWORD dataType = 0;
  DWORD address = 0;
  DWORD varType = 1;  // 0 bit, 1 signed 16, 2 unsigned 16, 3 signed 32, 4 unsigned 32, 5 float
  DWORD colour = 0;
  DWORD reserved = 0;
  double minValue = 0.0;
  double maxValue = 100.0;
  DWORD previewValid = 0;
  SHORT previewX[kPoints] = {};
  SHORT previewY[kPoints] = {};
};

struct tagCurveData {
  static constexpr UINT kHeaderSize = 16;
  static constexpr WORD kCurrentVersion = 2;

  WORD displayLabel = 1;
  WORD version = kCurrentVersion;
  DWORD labelPos = 0;  // 0 legend at the bottom edge, 1 at the top
  std::vector<tagCurveChannel> channels;

  UINT Size() const { return kHeaderSize + tagCurveChannel::kSize * static_cast<UINT>(channels.size()); }
  // Reads the header and as many channels as the bytes hold, whatever the stored count says;
  // false for fewer than 16 bytes.
  bool Read(const BYTE* bytes, UINT length);
  std::vector<BYTE> Write() const;
};

struct tagHistoryCurveEntry {
  static constexpr UINT kSize = 72;
  static constexpr int kPoints = 5;

  DWORD nodeId = 0;
  DWORD colour = 0;
  double max = 100.0;
  double min = 0.0;
  DWORD reserved = 0;
  DWORD previewValid = 0;
  INT previewX[kPoints] = {};
  INT previewY[kPoints] = {};
};

struct tagHistoryCurveData {
  static constexpr UINT kHeaderSize = 8;
  // A block is never stored smaller than this, even with no entry.
  static constexpr UINT kSmallestBlock = 80;

  std::vector<tagHistoryCurveEntry> entries;

  // Reads as many entries as the bytes hold; false for fewer than 8 bytes.
  bool Read(const BYTE* bytes, UINT length);
  std::vector<BYTE> Write() const;
};

// One column of a history list: a data-saving item, its title (a narrow text, possibly a
// marker into the Unicode string table, not necessarily ending inside its 28 bytes) and the
// colour of its texts.
struct tagHistoryListEntry {
  static constexpr UINT kSize = 40;
  static constexpr UINT kTitleSize = 28;
  // What the parameters dialog lets a title be.
  static constexpr int kLongestTitle = 25;

  DWORD nodeId = 0;
  char title[kTitleSize] = {};
  DWORD colour = 0;
  DWORD reserved = 0;

  // The title up to its NUL or its 28th byte.
  CString Title() const;
};

// The history list's "Detail Data": size, count and a reserved word, then the columns.
struct tagHistoryListData {
  static constexpr UINT kHeaderSize = 12;
  // A block is never stored smaller than this, even with no column.
  static constexpr UINT kSmallestBlock = 52;

  std::vector<tagHistoryListEntry> entries;

  // Reads the columns the bytes hold, at most the stored count; false for fewer than 12 bytes.
  bool Read(const BYTE* bytes, UINT length);
  std::vector<BYTE> Write() const;
};

// The 24-byte register record of the dynamic value scale's limits.
struct tagHistoryCurveLinkRegs {
  static constexpr UINT kSize = 24;

  INT kind = 128;
  INT port = -1;  // -1: no register chosen
  INT station = 0;
  INT registerType = 0;
  INT address = 0;
  DWORD reserved = 0;

  bool Read(const BYTE* bytes, UINT length);
  void Write(BYTE* out) const;
};

// The colour a channel dialog gives a new channel without one.
COLORREF GetCurveDefaultColor(int index);

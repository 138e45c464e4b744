// Records of the controls that show a register as text: numbers, the read-only number or
// password, and the date-time and ASCII display.
#include <cstring>

#include "controls/ControlAsciiTime.h"
#include "controls/ControlDisplayKey.h"
#include "controls/ControlNumber.h"
#include "devices/DeviceCorvaneJVQ2020.h"
#include "devices/compiler/CompileExASCIIFontMG.h"
#include "devices/compiler/PackageBytes.h"
#include "devices/compiler/RecordFields.h"
#include "foundation/gui/ColorStyleBase.h"
#include "project/ControlBase.h"
#include "project/DefaultAttributes.h"

namespace {

// Builds the records of controls that show a register as text. BuildNumberRecord picks the branch
// by the control's class, writes the head and address first, then a display mode in byte 44 and
// the text's font, colour and offsets behind it. The font is either one built into the panel, with
// offsets given by the control, or one compiled from the sample text and laid out by
// CCompileExASCIIFontMG. Numbers with limit colours or dynamic limits take a longer record of
// another kind.
constexpr UINT kShortLength = 52;
constexpr UINT kLongLength = 80;
constexpr BYTE kLongKind = 21;
constexpr int kLastInsideFont = 8;
constexpr BYTE kEditable = 1;
constexpr BYTE kRangeHidden = 6;
constexpr BYTE kPasswordBit = 0x40;
constexpr BYTE kAsciiPanelFont = 10;

struct tagTextPlace {
  int font = 0;
  int x = 0;
  int y = 0;
};

int Length(LPCSTR text) { return text ? static_cast<int>(std::strlen(text)) : 0; }

// The compiled font laid out for a text of that many characters; the offsets centre it.
tagTextPlace CompiledPlace(CControlBase* control, LPCSTR text) {
  tagTextPlace place;
  // Tells the layout whether the text has a decimal point: 1 for "00.00", 0 for "0000" or a null
  // text.
  const int half = text && std::strchr(text, '.') ? 1 : 0;
  place.font = CCompileExASCIIFontMG::GetInstance().GetFontLayout(control, Length(text), &place.x, &place.y, nullptr,
                                                                   half);
  return place;
}

// Leaves a gap of two bytes after the font for the text colour, which the callers write
// themselves. With at = 45 the font is byte 45, the colour 46 and 47, x 48 and 49, y 50 and 51,
// which ends exactly at the short length of 52.
void PutTextPlace(BYTE* record, UINT at, const tagTextPlace& place) {
  record[at] = static_cast<BYTE>(place.font);
  PutPackageU16(record + at + 3, static_cast<WORD>(place.x));
  PutPackageU16(record + at + 5, static_cast<WORD>(place.y));
}

// A number's font: the built-in one at the control's own glyph offsets, else the compiled
// font of its "Format" text one row lower.
template <typename Number>
tagTextPlace NumberPlace(Number* number) {
  // Built-in fonts are numbered 0 to 8; another value, also a negative one, selects the compiled
  // font.
  const int inside = number->GetInsideFont();
  if (inside >= 0 && inside <= kLastInsideFont) {
    tagTextPlace place;
    place.font = inside;
    number->GetTextOrigin(place.x, place.y);
    return place;
  }
  tagTextPlace place = CompiledPlace(number, number->GetFormat());
  ++place.y;
  return place;
}

}  // namespace

CDeviceCorvaneJVQ2020::tagRecord CDeviceCorvaneJVQ2020::BuildNumberRecord(CControlBase* control) {
  CDefaultAttributes& defaults = CDefaultAttributes::GetInstance();
  if (auto* number = dynamic_cast<CControlNumber*>(control)) {
    const int limits = number->IsUseLimitedBackcolor();
    const int dynamic = number->IsDynamicMaxMin();
    // Either feature needs the long record. With dynamic limits alone, the limit colour flag and
    // both typed limits stay zero.
    const bool longForm = limits || dynamic;
    tagRecord record = NewRecord(control, longForm ? kLongLength : kShortLength,
                                 longForm ? kLongKind : GetRecordKind(control));
    BYTE* at = record.bytes.get();
    // Must follow NewRecord, whose head writing clears this byte.
    at[2] = static_cast<BYTE>(number->GetDisplayAlign());
    PutAddressRecord(control, at);
    const int varType = number->GetVarType();
    // Set with OR after the address is encoded, so the other bits of byte 32 are kept.
    if (number->IsPassword()) at[32] |= kPasswordBit;
    // Editable wins: an editable number that also hides out-of-range values gets mode 1 and no
    // range. A number that is neither keeps mode 0.
    if (number->IsEditable()) {
      at[44] = kEditable;
    } else if (number->IsOutOfRangeHidden()) {
      at[44] = kRangeHidden;
      double maximum = 0, minimum = 0;
      // Reads two bytes of the address record, so PutAddressRecord must have run. The range found
      // for that many digits is then written back into the same address record.
      record_fields::DigitRange(varType, at[kRecordHeadSize + 22], at[kRecordHeadSize + 23], maximum, minimum);
      record_fields::PutRange(at + kRecordHeadSize, record_fields::FormatOfVarType(varType), maximum, minimum);
    }
    PutTextPlace(at, 45, NumberPlace(number));
    PutPackageU16(at + 46, ColorTo565(control->GetForeColor()));
    if (longForm) defaults.RaiseRequiredFirmware(207, 6);
    if (dynamic) {
      // Only where the panel finds the dynamic limits goes into the record.
      BYTE scratch[kAddressRecordSize];
      BOOL isWord = FALSE;
      int words = 0;
      EncodeControlAddress(control, scratch, &isWord, &words, 1);
      // Of each encoded address only the first two bytes are kept, at 20 and 24, where the
      // progress bar records hold their maximum and minimum.
      PutPackageU16(at + 20, GetPackageU16(scratch));
      EncodeControlAddress(control, scratch, &isWord, &words, 2);
      PutPackageU16(at + 24, GetPackageU16(scratch));
      at[54] = 1;
      defaults.RaiseRequiredFirmware(212, 11);
    }
    if (limits) {
      PutPackageU16(at + 52, 1);
      // Two typed values of 12 bytes each, at 56 and 68, fill the long record up to 80.
      record_fields::PutTyped(at + 56, varType, number->GetUpperLimit());
      record_fields::PutTyped(at + 68, varType, number->GetDownLimit());
    }
    if (control->IsTransparent()) defaults.RaiseRequiredFirmware(212, 11);
    if (number->IsHexVarType()) defaults.RaiseRequiredFirmware(216, 2);
    return record;
  }
  if (auto* readOnly = dynamic_cast<CControlDisplayKey*>(control)) {
    tagRecord record = NewRecord(control, kShortLength, GetRecordKind(control));
    BYTE* at = record.bytes.get();
    at[2] = static_cast<BYTE>(readOnly->GetDisplayAlign());
    PutAddressRecord(control, at);
    // This control has no editable state, so its mode is fixed, and no digit range is written for
    // it.
    at[44] = kRangeHidden;
    PutTextPlace(at, 45, NumberPlace(readOnly));
    PutPackageU16(at + 46, ColorTo565(control->GetForeColor()));
    return record;
  }
  if (auto* text = dynamic_cast<CControlAsciiTime*>(control)) {
    tagRecord record = NewRecord(control, kShortLength, GetRecordKind(control));
    BYTE* at = record.bytes.get();
    PutAddressRecord(control, at);
    const int display = text->GetDisplayType();
    // ASCII gives 5, date only 3, time only 2 and any other display type 4.
    at[44] = display == CControlAsciiTime::kAscii      ? 5
             : display == CControlAsciiTime::kDateOnly ? 3
             : display == CControlAsciiTime::kTimeOnly ? 2
                                                       : 4;
    const int inside = text->GetInsideFont();
    tagTextPlace place;
    // A date or time in built-in font 3 keeps font 3 and the control's offsets. ASCII takes the
    // panel's font only for inside font 0, moved one pixel right and down; with inside font 3 it
    // goes to the compiled font like the rest.
    if (display != CControlAsciiTime::kAscii && inside >= 0 && inside <= kLastInsideFont) {
      place.font = inside;
      text->GetTextOrigin(place.x, place.y);
    } else if (display == CControlAsciiTime::kAscii && inside == 0) {
      // ASCII in the panel's own 8-bit character font.
      place.font = kAsciiPanelFont;
      text->GetTextOrigin(place.x, place.y);
      ++place.x;
      ++place.y;
    } else {
      place = CompiledPlace(control, text->GetDisplayText());
      ++place.y;
    }
    PutTextPlace(at, 45, place);
    PutPackageU16(at + 46, ColorTo565(control->GetForeColor()));
    return record;
  }
  return {};
}

// Control record bodies for `tvx dump-package --records`. A package may come from anywhere:
// each field is read only when the record's room holds it, and counts never lead past it.
#include "tools/tvx/DumpRecords.h"

#include <cstring>

#include "devices/compiler/PackageBytes.h"

namespace {

constexpr const char* kIndent = "      ";

// Reads little pieces of a record without leaving its room. A field that does not fit reads as 0,
// so a printed 0 can mean either a stored zero or a record that is too short. The bytes are
// borrowed and must outlive the view.
class CRecordView {
 public:
  CRecordView(const BYTE* record, UINT room) : m_pRecord(record), m_nRoom(room) {}
  // The size is compared with what is left after the offset, because offset + size could wrap
  // around. With a room of 10, offset 8 and size 4 fail, since only 2 bytes remain.
  bool Has(UINT offset, UINT size) const { return offset <= m_nRoom && size <= m_nRoom - offset; }
  UINT U8(UINT offset) const { return Has(offset, 1) ? m_pRecord[offset] : 0; }
  UINT U16(UINT offset) const { return Has(offset, 2) ? GetPackageU16(m_pRecord + offset) : 0; }
  DWORD U32(UINT offset) const { return Has(offset, 4) ? GetPackageU32(m_pRecord + offset) : 0; }
  // Sign-extends the 16 bits: 0xFFFE gives -2.
  int S16(UINT offset) const { return static_cast<short>(U16(offset)); }
  // Copies the bits instead of casting the pointer, which keeps clear of alignment and aliasing
  // rules. The double is what a variadic %g expects.
  double F32(UINT offset) const {
    const DWORD bits = U32(offset);
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  UINT Room() const { return m_nRoom; }

 private:
  const BYTE* m_pRecord;
  UINT m_nRoom;
};

// The 24-byte address record at `at`: position, write address, port, station, format and
// the range in the format's width.
void Address(const CRecordView& r, UINT at, LPCSTR label, CString& report) {
  // The address is printed whole or not at all, unlike single fields, which fall back to 0.
  if (!r.Has(at, 24)) return;
  const UINT format = r.U16(at + 20);
  // Bit 0x80 is taken off before the format is compared and is shown as "(panel)" instead: 0x0183
  // is treated as 0x0103.
  const UINT plain = format & ~0x80u;
  report.AppendFormat("%s%s: position %u, write %u, port %u, station %u, permissions %u/%u, format 0x%04X%s", kIndent,
                      label, r.U16(at), r.U16(at + 2), r.U8(at + 4), r.U8(at + 5), r.U8(at + 6), r.U8(at + 7), plain,
                      format & 0x80 ? " (panel)" : "");
  // The lower end is stored at +12 and the upper end at +8, so they are read in reverse order. The
  // format decides how those bytes are read: float, signed or unsigned 32 bits, signed 16 bits,
  // and unsigned 16 bits for any format not listed.
  if (plain == 0x0607)
    report.AppendFormat(", range %g..%g", r.F32(at + 12), r.F32(at + 8));
  else if (plain == 0x0105)
    report.AppendFormat(", range %d..%d", static_cast<int>(r.U32(at + 12)), static_cast<int>(r.U32(at + 8)));
  else if (plain == 0x0006 || plain == 0x040A)
    report.AppendFormat(", range %u..%u", r.U32(at + 12), r.U32(at + 8));
  else if (plain == 0x0103)
    report.AppendFormat(", range %d..%d", r.S16(at + 12), r.S16(at + 8));
  else
    report.AppendFormat(", range %u..%u", r.U16(at + 12), r.U16(at + 8));
  report.AppendFormat(", digits %u.%u\n", r.U8(at + 22), r.U8(at + 23));
}

// Four 16-bit values in eight bytes: x, y, width and height.
void Rect(const CRecordView& r, UINT at, LPCSTR label, CString& report) {
  report.AppendFormat("%s%s %u,%u %ux%u\n", kIndent, label, r.U16(at), r.U16(at + 2), r.U16(at + 4), r.U16(at + 6));
}

// The font takes a single byte, so the 16-bit values after it start at +1, +3 and +5.
void Text(const CRecordView& r, UINT fontAt, CString& report) {
  report.AppendFormat("%sfont %u, colour 0x%04X, text at %u,%u\n", kIndent, r.U8(fontAt), r.U16(fontAt + 1),
                      r.U16(fontAt + 3), r.U16(fontAt + 5));
}

// Repeated entries from `base`, `stride` apart, as many as the record holds of `count`.
template <typename Each>
void Entries(const CRecordView& r, UINT base, UINT stride, UINT count, Each each) {
  // Stops at the first entry that does not fit completely, whatever the count claims. With base
  // 36, stride 20, a count of 5 and a room of 80, the entries at 36 and 56 are visited and the one
  // at 76 is not.
  for (UINT k = 0; k < count && r.Has(base + stride * k, stride); ++k) each(base + stride * k, k);
}

void Curves(const CRecordView& r, CString& report) {
  const UINT channels = r.U8(33);
  // The heading prints the stored count, which can be higher than the number of channels listed
  // below it.
  report.AppendFormat("%ssize %u, %u channels\n", kIndent, r.U8(3), channels);
  Entries(r, 36, 20, channels, [&](UINT at, UINT k) {
    report.AppendFormat("%s  channel %u: position %u, colour 0x%04X, type 0x%02X, zoom %u\n", kIndent, k, r.U16(at),
                        r.U16(at + 2), r.U8(at + 12), r.U8(at + 13));
  });
}

void HistoryChannels(const CRecordView& r, UINT base, UINT count, CString& report) {
  Entries(r, base, 12, count, [&](UINT at, UINT k) {
    // One is added to the stored item, so 0 prints as item 1. The sum is wider than 16 bits and
    // does not wrap at 65535.
    report.AppendFormat("%s  channel %u: item %u, colour 0x%04X\n", kIndent, k, r.U16(at) + 1, r.U16(at + 2));
  });
}

// Prints bytes 32 to 43, which control types 9 and 10 lay out alike; each caller adds what
// differs.
void Alarms(const CRecordView& r, CString& report) {
  report.AppendFormat("%stime mode %u, states 0x%02X, font %u, %u alarms, colours 0x%04X/0x%04X/0x%04X, removed hide %u, "
                      "mode %u\n",
                      kIndent, r.U8(32), r.U8(33), r.U8(34), r.U8(35), r.U16(36), r.U16(38), r.U16(40), r.U8(42),
                      r.U8(43));
}

}  // namespace

// Appends text for one control record, choosing the layout by the type in byte 0. A null record,
// or one shorter than 12 bytes, adds nothing. Where a type has an address record it starts at 12
// and fills 24 bytes, so the type's own fields mostly follow from 36.
void DescribeControlRecord(const BYTE* record, UINT available, CString& report) {
  if (!record) return;
  const CRecordView r(record, available);
  if (!r.Has(0, 12)) return;
  switch (r.U8(0)) {
    case 3:
      Address(r, 12, "address", report);
      break;
    case 4:
      Address(r, 12, "address", report);
      report.AppendFormat("%saction %u, page %u, operate %d, reset %u\n", kIndent, r.U8(57), r.U8(56), r.S16(52),
                          r.U8(58));
      break;
    case 5:
    case 21:
      Address(r, 12, "address", report);
      report.AppendFormat("%salign %u, mode %u\n", kIndent, r.U8(2), r.U8(44));
      Text(r, 45, report);
      // Type 21 has the layout of type 5 with limits added. Offsets 20 and 24 lie inside the
      // address record, where they are also read as the range.
      if (r.U8(0) == 21)
        report.AppendFormat("%slimits %u (%d..%d), dynamic %u at %u/%u\n", kIndent, r.U16(52), r.S16(68), r.S16(56),
                            r.U8(54), r.U16(20), r.U16(24));
      break;
    case 6:
    case 15: {
      Address(r, 12, "address", report);
      // The stored number is one less than the number of entries: 0 means one entry. Entries still
      // stops at the end of the record.
      const UINT items = r.U16(44) + 1;
      report.AppendFormat("%s%u entries, area %u,%u %ux%u\n", kIndent, items, r.U16(46), r.U16(48), r.U16(50),
                          r.U16(52));
      Entries(r, 56, 8, items, [&](UINT at, UINT k) {
        report.AppendFormat("%s  entry %u: picture %u, colour 0x%04X\n", kIndent, k, r.U32(at), r.U16(at + 4));
      });
      break;
    }
    case 7:
      Address(r, 12, "address", report);
      // Offsets 24 and 20 are the range fields of the address above, read here as unsigned 16 bits
      // whatever the format says.
      report.AppendFormat("%srange %u..%u, mode %u, text %u (font %u, colour 0x%04X)\n", kIndent, r.U16(24), r.U16(20),
                          r.U8(52), r.U8(53), r.U8(3), r.U16(54));
      break;
    case 8:
      Curves(r, report);
      break;
    case 9:
      Alarms(r, report);
      report.AppendFormat("%stext area %u..%u, height %u, y %u\n", kIndent, r.U16(20), r.U16(24), r.U16(26), r.U16(30));
      break;
    case 10:
      Alarms(r, report);
      // Types 9 and 10 part ways here: this one has a full text rectangle where the other has
      // separate values.
      Rect(r, 20, "text", report);
      report.AppendFormat("%srow height %u, %u rows\n", kIndent, r.U8(58), r.U8(59));
      Rect(r, 72, "scroll up", report);
      Rect(r, 80, "scroll track", report);
      Rect(r, 88, "scroll down", report);
      break;
    case 11:
      report.AppendFormat("%ssize %u, plot %u, cursor %u,%u, date search %u (%u), time type %u, flags 0x%02X, font %u, "
                          "zoom %u, %u channels\n",
                          kIndent, r.U8(3), r.U16(20), r.U16(22), r.U16(24), r.U8(26), r.U8(27), r.U8(28), r.U8(29),
                          r.U8(32), r.U8(34), r.U8(33));
      // Four rectangles of eight bytes fill 40 to 71, and the channels begin right after them at
      // 72.
      for (UINT i = 0; i < 4; ++i) Rect(r, 40 + 8 * i, "button", report);
      HistoryChannels(r, 72, r.U8(33), report);
      break;
    case 12: {
      const UINT columns = r.U8(27);
      report.AppendFormat("%stime column %u, font %u, row height %u, %u rows, %u columns, date search %u (%u), "
                          "descending %u\n",
                          kIndent, r.U16(20), r.U8(24), r.U8(25), r.U8(26), columns, r.U8(28), r.U8(29), r.U8(30));
      for (UINT i = 0; i < 4; ++i) Rect(r, 36 + 8 * i, "button", report);
      // The columns follow the four buttons, which end at 36 + 32 = 68.
      Entries(r, 68, 8, columns, [&](UINT at, UINT k) {
        report.AppendFormat("%s  column %u: item %u, colour 0x%04X, width %u\n", kIndent, k, r.U16(at) + 1,
                            r.U16(at + 2), r.U16(at + 4));
      });
      break;
    }
    case 13:
      Address(r, 12, "address", report);
      report.AppendFormat("%s%s, %u states\n", kIndent, r.U8(38) ? "animation" : "pictures", r.U8(39));
      break;
    case 14:
      Address(r, 12, "address", report);
      report.AppendFormat("%sbeep %u ms, stop %u ms\n", kIndent, r.U16(36), r.U16(38));
      break;
    case 16:
    case 22:
      Address(r, 12, "address", report);
      report.AppendFormat("%sline 0x%04X, radius %u", kIndent, r.U16(44), r.U16(46));
      if (r.U8(0) == 22) report.AppendFormat(", limits %u", r.U16(56));
      // The line is closed separately because type 22 puts its limits before the break.
      report += "\n";
      break;
    case 17:
      report.AppendFormat("%ssize %u, plot %u, area %ux%u, time scale %u, font %u, %u channels\n", kIndent, r.U8(3),
                          r.U16(20), r.U16(26), r.U16(28), r.U16(30), r.U8(34), r.U8(35));
      HistoryChannels(r, 44, r.U8(35), report);
      break;
    case 18:
      Address(r, 12, "address", report);
      report.AppendFormat("%srange %u..%u, pointer %ux%u, mode %u\n", kIndent, r.U16(24), r.U16(20), r.U16(60),
                          r.U16(62), r.U16(64));
      break;
    case 19:
      Address(r, 12, "address", report);
      report.AppendFormat("%srange %u..%u, mode %u, text %u (font %u), limits %u..%u\n", kIndent, r.U16(24), r.U16(20),
                          r.U8(36), r.U8(38), r.U8(39), r.U16(42), r.U16(40));
      break;
    case 24:
      Address(r, 12, "address", report);
      // The image takes everything from offset 60 to the end of the record. The test keeps the
      // unsigned subtraction from wrapping in a shorter record.
      report.AppendFormat("%sfont %u, colour 0x%04X, text at %u,%u, dial image %u bytes\n", kIndent, r.U8(53),
                          r.U16(54), r.U16(56), r.U16(58), r.Room() > 60 ? r.Room() - 60 : 0);
      break;
    case 25:
      Address(r, 12, "address", report);
      report.AppendFormat("%s%u characters, colours 0x%04X/0x%04X, transparent %u, dot %u\n", kIndent, r.U16(36),
                          r.U16(38), r.U16(40), r.U8(42), r.U8(43));
      break;
    case 26:
      Address(r, 12, "trigger", report);
      // The second address starts where the first ends, at 12 + 24 = 36.
      Address(r, 36, "output", report);
      report.AppendFormat("%skey colour 0x%08X\n", kIndent, r.U32(68));
      Rect(r, 72, "close", report);
      Rect(r, 80, "OK", report);
      Rect(r, 88, "Cancel", report);
      break;
    // An unknown type adds no text.
    default:
      break;
  }
}

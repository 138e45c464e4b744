/*
 * Holds text layout settings and provides two shared, ready-made formats. The setters check enum
 * ranges before storing, and a refusal is both returned and kept until GetLastStatus reads it. The
 * typographic flag has no setter: it starts in GenericTypographic and travels only by copying.
 */
#include "platform/gdi/GdiplusStringFormat.h"

namespace Gdiplus {

StringFormat::StringFormat(INT formatFlags, LANGID) : m_flags(formatFlags) {}

// Clone comes through here. A null source leaves the defaults and records InvalidParameter; a
// source's own pending status is not copied.
StringFormat::StringFormat(const StringFormat* format) : m_flags(format ? format->m_flags : 0) {
  if (!format) {
    m_lastStatus = InvalidParameter;
    return;
  }
  m_alignment = format->m_alignment;
  m_lineAlignment = format->m_lineAlignment;
  m_trimming = format->m_trimming;
  m_typographic = format->m_typographic;
}

const StringFormat* StringFormat::GenericDefault() {
  static const StringFormat format;
  return &format;
}

const StringFormat* StringFormat::GenericTypographic() {
  // Built once by the lambda and shared by all callers, who must not delete it; Clone gives one
  // that can be changed.
  static const StringFormat format = [] {
    StringFormat typographic(StringFormatFlagsNoFitBlackBox | StringFormatFlagsLineLimit | StringFormatFlagsNoClip);
    typographic.m_trimming = StringTrimmingNone;
    typographic.m_typographic = true;
    return typographic;
  }();
  return &format;
}

Status StringFormat::SetFormatFlags(INT flags) {
  m_flags = flags;
  return Ok;
}

Status StringFormat::SetAlignment(StringAlignment alignment) {
  if (alignment < StringAlignmentNear || alignment > StringAlignmentFar) return m_lastStatus = InvalidParameter;
  m_alignment = alignment;
  return Ok;
}

Status StringFormat::SetLineAlignment(StringAlignment alignment) {
  if (alignment < StringAlignmentNear || alignment > StringAlignmentFar) return m_lastStatus = InvalidParameter;
  m_lineAlignment = alignment;
  return Ok;
}

Status StringFormat::SetTrimming(StringTrimming trimming) {
  if (trimming < StringTrimmingNone || trimming > StringTrimmingEllipsisPath) return m_lastStatus = InvalidParameter;
  m_trimming = trimming;
  return Ok;
}

Status StringFormat::GetLastStatus() const {
  Status last = m_lastStatus;
  m_lastStatus = Ok;
  return last;
}

}  // namespace Gdiplus

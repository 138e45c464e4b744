// Drawings remembered by what they draw and the pixels they draw over. A compile draws the
// same control, alike in all but its place, on page after page and over the same pixels; the
// second and later drawings take the first one's pixels instead of drawing again.
//
// What a drawing reads besides its surface is described by bytes that its subject (a
// control) makes; equal descriptions get one number. A drawing is the same drawing when its
// key (that number and the caller's own values), the surface's size and depth and its pixels
// before the drawing are all the same, compared byte for byte. The memo is on only while a
// caller holds it on (between Start and Stop), for a span in which nothing else the drawings
// read (fonts, pictures, language) changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/win/WinTypes.h"

namespace COM_GUI_EX {

class CGUIEXDC;

class CDrawingMemo {
 public:
  // The bytes the memo keeps at most (pixels before and after each drawing, descriptions);
  // past them, drawings are still recalled but no new ones are kept.
  static constexpr std::size_t kMostBytes = 32u * 1024 * 1024;
  using Describe = std::function<bool(std::vector<BYTE>&)>;

  CDrawingMemo();
  ~CDrawingMemo();
  CDrawingMemo(const CDrawingMemo&) = delete;
  CDrawingMemo& operator=(const CDrawingMemo&) = delete;

  void Start() {
    if (!m_bOn) ++m_nSpan;
    m_bOn = true;
  }
  // Forgets every drawing and description and stays off until the next Start.
  void Stop();
  bool IsOn() const { return m_bOn; }
  // Counts the spans from Start to Stop: description numbers mean the same within one.
  std::uint64_t GetSpan() const { return m_nSpan; }

  // The number of the subject's description, made by `describe` the first time the subject
  // is asked for since ForgetSubjects; 0 when the memo is off, the subject cannot describe
  // its drawing or there is no room left.
  std::uint32_t DescriptionOf(const void* subject, const Describe& describe);
  // The subjects' descriptions are made again when next asked for (their attributes may
  // have changed); the numbers of equal descriptions stay.
  void ForgetSubjects() { m_subjects.clear(); }

  // Draws on the surface through `draw`, or gives the surface the pixels that the drawing of
  // the same key left over the same pixels before. Without the memo on, or without pixels to
  // read, it only draws.
  void Draw(CGUIEXDC& surface, const std::vector<BYTE>& key, const std::function<void()>& draw);

  // The drawings taken from the memo and those drawn, since the last Stop.
  std::size_t GetRecalled() const { return m_nRecalled; }
  std::size_t GetDrawn() const { return m_nDrawn; }

 private:
  struct tagDrawing {
    std::vector<BYTE> key;
    std::unique_ptr<BYTE[]> before;
    std::unique_ptr<BYTE[]> after;
    std::size_t size = 0;
  };
  const tagDrawing* Find(std::size_t hash, const std::vector<BYTE>& key) const;

  bool m_bOn = false;
  std::uint64_t m_nSpan = 0;
  std::unordered_map<const void*, std::uint32_t> m_subjects;
  std::unordered_map<std::string, std::uint32_t> m_descriptions;
  std::unordered_multimap<std::size_t, tagDrawing> m_drawings;
  // The pixels of the surface being drawn on, before the drawing.
  std::vector<BYTE> m_before;
  std::vector<BYTE> m_description;
  std::size_t m_nBytes = 0;
  std::size_t m_nRecalled = 0;
  std::size_t m_nDrawn = 0;
};

}  // namespace COM_GUI_EX

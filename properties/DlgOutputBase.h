// The base of the editor's dialogs that have no dialog resource: a small in-memory template
// (a hidden 1 x 1 popup without controls, font or caption) from which the framework makes
// the window. Each dialog then places itself and makes every child control in code.
#pragma once

#include <cstddef>

#include "platform/ui/Dialog.h"

class CDlgOutputBase : public CDialog {
 public:
  static constexpr std::size_t kTemplateSize = 100;

  explicit CDlgOutputBase(CWnd* parent);
  ~CDlgOutputBase() override = default;
  CDlgOutputBase(const CDlgOutputBase&) = delete;
  CDlgOutputBase& operator=(const CDlgOutputBase&) = delete;

  // Prepares a modal run from the template; a rectangle, when given, becomes the template's
  // place and size as they are. DoModal follows.
  virtual BOOL InitModal(const RECT* rect);
  virtual BOOL CreateModeless(const RECT* rect);

  const BYTE* GetTemplateBytes() const { return m_template; }

  // Sizes the window to width x height (scaled): its top-right corner on the owner's
  // bottom-right corner, or centred on the primary screen without an owner window.
  static void PlaceBelowOwner(CWnd& dialog, CWnd* owner, int width, int height);

 private:
  void PatchRectangle(const RECT* rect);
  LPCDLGTEMPLATE Template() const { return reinterpret_cast<LPCDLGTEMPLATE>(m_template); }

  CWnd* m_pParent = nullptr;
  alignas(DWORD) BYTE m_template[kTemplateSize] = {};
};

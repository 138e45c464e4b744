// The start-up picture the panel shows while it boots, and its mode word.
//
// Section: "STUP" "IMGb", u32 mode word, u32 picture length n (0 for none), n picture bytes.
// Nothing at all is written in the default state (no picture, mode 1).
#pragma once

#include "foundation/interfaces/ISerialize.h"
#include "platform/win/WinTypes.h"

class CDeviceBase;

class CStartupDisplayMG : public COM_INTERFACE_EX::ISerialize {
 public:
  static constexpr DWORD kTag = 0x50555453;      // "STUP"
  static constexpr DWORD kImageTag = 0x62474D49;  // "IMGb"
  static constexpr UINT kHeaderSize = 16;

  CStartupDisplayMG() = default;
  ~CStartupDisplayMG() override;
  CStartupDisplayMG(const CStartupDisplayMG&) = delete;
  CStartupDisplayMG& operator=(const CStartupDisplayMG&) = delete;

  // 0 without both tags; a picture that is cut short gives no picture and 16 bytes used.
  int Load(const BYTE* data, UINT length) override;
  int Save(BYTE* out, UINT capacity) override;

  // Takes over a new[] block (the old one is freed).
  void SetImage(BYTE* bytes, UINT length);
  void GetImage(const BYTE*& bytes, UINT& length) const;
  int HasSettings() const;
  DWORD GetMode() const { return m_dwMode; }
  void SetMode(DWORD mode) { m_dwMode = mode; }
  // The picture stretched over the current project's panel as 5-6-5 pixels in a new[] block
  // for the caller; 0 and nothing made without a project, a device or a picture.
  int RenderImage(BYTE*& pixels, int& size, int rotate) const;
  // The same for the given panel (a compile renders for the device it compiles).
  int RenderImage(BYTE*& pixels, int& size, int rotate, CDeviceBase* device) const;

 private:
  void FreeImage();

  BYTE* m_pImage = nullptr;
  UINT m_nImageLength = 0;
  DWORD m_dwMode = 1;
};

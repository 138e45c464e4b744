/*
 * Holds an optional picture with a mode word, reads and writes both as one section, and draws the
 * picture to a device's size as RGB565 pixels. The object owns m_pImage: Load allocates it,
 * SetImage takes it over, and FreeImage releases it, also on destruction. Load returns the bytes
 * it used and Save the bytes it wrote or would need; 0 means no section was read or written.
 */
#include "project/StartupDisplayMG.h"

#include <cstring>
#include <memory>

#include "devices/DeviceBase.h"
#include "editor/TavolexAppState.h"
#include "foundation/common/ByteReader.h"
#include "foundation/common/ByteWriter.h"
#include "foundation/gui/ColourSurface.h"
#include "foundation/gui/GUIEXDC.h"
#include "foundation/gui/GUIEXImageData.h"
#include "project/Project.h"

CStartupDisplayMG::~CStartupDisplayMG() { FreeImage(); }

void CStartupDisplayMG::FreeImage() {
  delete[] m_pImage;
  m_pImage = nullptr;
  m_nImageLength = 0;
}

int CStartupDisplayMG::Load(const BYTE* data, UINT length) {
  COMMON_EX::CByteReader reader(data, length);
  DWORD tag = 0;
  DWORD imageTag = 0;
  if (!reader.ReadU32(tag) || tag != kTag || !reader.ReadU32(imageTag) || imageTag != kImageTag) return 0;
  DWORD mode = 0;
  DWORD imageLength = 0;
  if (!reader.ReadU32(mode) || !reader.ReadU32(imageLength)) return 0;
  // Folds every mode but 1 to 0, so a stored 7 loads as 0.
  m_dwMode = mode == 1 ? 1 : 0;
  // From here the old picture is gone and the new mode kept, even if the picture bytes turn out to
  // be cut short.
  FreeImage();
  if (imageLength == 0 || !reader.CanRead(imageLength)) return static_cast<int>(kHeaderSize);
  m_pImage = new BYTE[imageLength];
  reader.ReadBytes(m_pImage, imageLength);
  m_nImageLength = imageLength;
  return static_cast<int>(reader.Position());
}

int CStartupDisplayMG::Save(BYTE* out, UINT capacity) {
  if (!m_pImage && m_dwMode == 1) return 0;
  const UINT length = m_pImage ? m_nImageLength : 0;
  const std::size_t size = kHeaderSize + length;
  // A null buffer asks for the size alone: a 5-byte picture gives 16 + 5 = 21.
  if (!out) return static_cast<int>(size);
  if (capacity < size) return 0;
  COMMON_EX::CByteWriter writer(out, capacity);
  writer.WriteU32(kTag);
  writer.WriteU32(kImageTag);
  writer.WriteU32(m_dwMode);
  writer.WriteU32(length);
  if (length) writer.WriteBytes(m_pImage, length);
  return static_cast<int>(size);
}

void CStartupDisplayMG::SetImage(BYTE* bytes, UINT length) {
  // Handing back the block already held must not free it, or m_pImage would point at deleted
  // memory; only the length changes.
  if (bytes == m_pImage) {
    m_nImageLength = bytes ? length : 0;
    return;
  }
  FreeImage();
  m_pImage = bytes;
  m_nImageLength = bytes ? length : 0;
}

void CStartupDisplayMG::GetImage(const BYTE*& bytes, UINT& length) const {
  bytes = m_pImage;
  length = m_nImageLength;
}

// The conditional binds last, so this gives 1 for a non-empty picture in any mode, or for any mode
// other than 1.
int CStartupDisplayMG::HasSettings() const { return (m_pImage && m_nImageLength) || m_dwMode != 1 ? 1 : 0; }

int CStartupDisplayMG::RenderImage(BYTE*& pixels, int& size, int rotate) const {
  CProject* project = theApp.GetCurrentProject();
  return RenderImage(pixels, size, rotate, project ? project->GetDevice() : nullptr);
}

int CStartupDisplayMG::RenderImage(BYTE*& pixels, int& size, int rotate, CDeviceBase* device) const {
  pixels = nullptr;
  size = 0;
  if (!device || !m_pImage || !m_nImageLength) return 0;
  const int width = static_cast<int>(device->GetWidth());
  const int height = static_cast<int>(device->GetHeight());
  const std::unique_ptr<COM_GUI_EX::CGUIEXDC> surface = COM_GUI_EX::MakeColourSurface(width, height);
  COM_GUI_EX::CGUIEXImageData picture(m_pImage, static_cast<int>(m_nImageLength));
  if (picture.GetWidth() <= 0 || picture.GetHeight() <= 0) return 0;
  surface->DrawImage(&picture, 0, 0, width, height, false);
  return surface->ExportRGB565(&pixels, &size, 0, 0, width, height, rotate ? 270 : 0,
                              static_cast<int>(device->GetPixelOrder()))
             ? 1
             : 0;
}

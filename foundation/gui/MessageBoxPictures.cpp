/*
 * Decodes the message box pictures together on the first request with a valid type, then hands out
 * pointers into that one static object. Each picture's record points into a pixel vector held
 * beside it, so callers borrow the pixels and must not free them.
 */
#include "foundation/gui/MessageBoxPictures.h"

#include <memory>
#include <vector>

#include "foundation/gui/GUIEXImageHelpers.h"
#include "foundation/gui/PixelExport.h"
#include "platform/gdi/Gdiplus.h"
#include "platform/win/Resources.h"

namespace {

// The pictures read from the executable's resources; a picture that is missing or does not
// decode stays absent.
class LoadedPictures {
 public:
  LoadedPictures() {
    const HINSTANCE module = GetModuleHandle(nullptr);
    for (int type = 0; type < kMessageBoxPictureCount; ++type) Load(module, type);
  }
  const MessageBoxPicture* Get(int type) const { return m_present[type] ? &m_pictures[type] : nullptr; }

 private:
  // Returns before m_present is set when the image cannot be loaded, so Get answers null for that
  // type alone.
  void Load(HINSTANCE module, int type) {
    Gdiplus::Bitmap* decoded = nullptr;
    if (!COM_GUI_EX::LoadResourceImage(module, kMessageBoxFirstPictureId + static_cast<UINT>(type), "PNG", &decoded))
      return;
    const std::unique_ptr<Gdiplus::Bitmap> bitmap(decoded);
    const int width = static_cast<int>(bitmap->GetWidth());
    const int height = static_cast<int>(bitmap->GetHeight());
    std::vector<WORD>& pixels = m_pixels[type];
    pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        Gdiplus::Color colour;
        bitmap->GetPixel(x, y, &colour);
        // Alpha is dropped, and the final 0 puts red in the high bits: red 255, green 128, blue 0
        // packs to 0xFC00.
        pixels.push_back(COM_GUI_EX::PackRGB565(colour.GetR(), colour.GetG(), colour.GetB(), 0));
      }
    // The address is taken after the last push_back; growing the vector later could leave the
    // record pointing at released memory.
    m_pictures[type] = {width, height, pixels.data()};
    m_present[type] = true;
  }

  std::vector<WORD> m_pixels[kMessageBoxPictureCount];
  MessageBoxPicture m_pictures[kMessageBoxPictureCount] = {};
  bool m_present[kMessageBoxPictureCount] = {};
};

}  // namespace

const MessageBoxPicture* GetMessageBoxPicture(int type) {
  if (type < 0 || type >= kMessageBoxPictureCount) return nullptr;
  static const LoadedPictures loaded;  // read once, on first use from any thread
  return loaded.Get(type);
}

/*
 * Holds one parsed resource image for the whole process and finds dialog templates in it by
 * number. UseToolResources puts the image in place and ToolDialogTemplate searches it, both under
 * the same lock.
 */
#include "ivrana/ivranadlg/ToolResources.h"

#include <memory>
#include <mutex>
#include <string>

#include "platform/win/ResourceImage.h"

namespace ivrana {

namespace {

constexpr WORD kDialogType = 5;

std::mutex g_lock;
std::unique_ptr<platform::ResourceImage> g_image;

}  // namespace

bool UseToolResources(const BYTE* image, std::size_t size) {
  auto parsed = std::make_unique<platform::ResourceImage>();
  std::string problem;
  // Parsing fills a local image before the lock is taken, so bytes that fail to parse leave the
  // earlier image in use.
  if (image == nullptr || !platform::ParseResourceImage(image, size, *parsed, problem)) return false;
  std::lock_guard<std::mutex> lock(g_lock);
  g_image = std::move(parsed);
  return true;
}

LPCDLGTEMPLATE ToolDialogTemplate(UINT id) {
  std::lock_guard<std::mutex> lock(g_lock);
  if (!g_image) return nullptr;
  const platform::CResourceName type(kDialogType);
  const platform::CResourceName name(static_cast<WORD>(id));
  for (const platform::ResourceImageEntry& entry : g_image->entries)
    if (entry.type == type && entry.name == name) return reinterpret_cast<LPCDLGTEMPLATE>(entry.data);
  return nullptr;
}

}  // namespace ivrana

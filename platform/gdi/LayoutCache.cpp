#include "platform/gdi/LayoutCache.h"

#include <pango/pangocairo.h>

#include "platform/gdi/FontSystem.h"

namespace platform {

namespace {

// Enough for every caption of a large project.
constexpr std::size_t kMostLayouts = 4096;

// Past this many the table starts over rather than keeping track of use.
void Keep(ThreadLayoutTable& table, std::string key, PangoLayout* layout) {
  if (table.size() >= kMostLayouts) {
    for (auto& entry : table) g_object_unref(entry.second);
    table.clear();
  }
  g_object_ref(layout);
  table.emplace(std::move(key), layout);
}

template <class T>
void Append(std::string& key, const T& value) {
  key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Every input the layout depends on, the text last (it may hold any byte).
std::string KeyOf(PangoContext* context, const ResolvedFont& font, const std::string& text, const LayoutShape& shape) {
  std::string key;
  key.reserve(64 + font.family.size() + text.size());
  Append(key, context);
  Append(key, pango_context_get_serial(context));
  Append(key, font.emPixels);
  Append(key, font.weight);
  const char flags = static_cast<char>((font.italic ? 1 : 0) | (font.underline ? 2 : 0) | (font.strikeOut ? 4 : 0) |
                                       (shape.singleParagraph ? 8 : 0));
  key.push_back(flags);
  Append(key, shape.width);
  Append(key, shape.wrap);
  Append(key, shape.ellipsize);
  Append(key, shape.underlinedByte);
  Append(key, font.family.size());
  key += font.family;
  key += text;
  return key;
}

PangoLayout* MakeLayout(PangoContext* context, const ResolvedFont& font, const std::string& text,
                        const LayoutShape& shape) {
  PangoLayout* layout = pango_layout_new(context);
  PangoFontDescription* description = CreateFontDescription(font);
  pango_layout_set_font_description(layout, description);
  pango_font_description_free(description);
  if (shape.singleParagraph) pango_layout_set_single_paragraph_mode(layout, TRUE);
  pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
  PangoAttrList* attributes = pango_attr_list_new();
  // A line broken inside a word ends where the word was cut, as the desktop platform draws
  // it: no hyphen that the text does not have.
  pango_attr_list_insert(attributes, pango_attr_insert_hyphens_new(FALSE));
  if (font.underline) pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
  if (font.strikeOut) pango_attr_list_insert(attributes, pango_attr_strikethrough_new(TRUE));
  if (shape.underlinedByte >= 0 && static_cast<std::size_t>(shape.underlinedByte) < text.size()) {
    PangoAttribute* mark = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
    mark->start_index = static_cast<guint>(shape.underlinedByte);
    const char* next = g_utf8_next_char(text.c_str() + shape.underlinedByte);
    mark->end_index = static_cast<guint>(next - text.c_str());
    pango_attr_list_insert(attributes, mark);
  }
  pango_layout_set_attributes(layout, attributes);
  pango_attr_list_unref(attributes);
  if (shape.width >= 0) pango_layout_set_width(layout, shape.width);
  if (shape.wrap >= 0) pango_layout_set_wrap(layout, static_cast<PangoWrapMode>(shape.wrap));
  if (shape.ellipsize) pango_layout_set_ellipsize(layout, static_cast<PangoEllipsizeMode>(shape.ellipsize));
  // Laid out now, so that every later reader only reads it.
  pango_layout_get_line_count(layout);
  return layout;
}

}  // namespace

PangoLayout* SharedLayout(PangoContext* context, const ResolvedFont& font, const std::string& text,
                          const LayoutShape& shape) {
  ThreadLayoutTable& table = ThreadLayouts();
  std::string key = KeyOf(context, font, text, shape);
  auto found = table.find(key);
  if (found != table.end()) return PANGO_LAYOUT(g_object_ref(found->second));
  PangoLayout* layout = MakeLayout(context, font, text, shape);
  Keep(table, std::move(key), layout);
  return layout;
}

std::size_t SharedLayoutCount() { return ThreadLayouts().size(); }

}  // namespace platform

#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <string>
#include <vector>

#include "platform/gdi/FontSystem.h"
#include "platform/gdi/LayoutCache.h"

namespace {

using platform::LayoutShape;
using platform::ResolvedFont;
using platform::SharedLayout;

struct Request {
  const char* what;
  ResolvedFont font;
  std::string text;
  LayoutShape shape;
};

ResolvedFont Sans() {
  ResolvedFont font;
  font.family = "DejaVu Sans";
  font.emPixels = 13;
  return font;
}

std::vector<Request> Requests() {
  const ResolvedFont sans = Sans();
  std::vector<Request> requests;
  requests.push_back({"plain", sans, "Pump 1 running", {}});
  auto changed = [&](const char* what, auto&& change) {
    Request request{what, sans, "Pump 1 running", {}};
    change(request);
    requests.push_back(request);
  };
  changed("text", [](Request& r) { r.text = "Pump 2 running"; });
  changed("text prefix", [](Request& r) { r.text = "Pump 1 runnin"; });
  changed("family", [](Request& r) { r.font.family = "DejaVu Serif"; });
  changed("size", [](Request& r) { r.font.emPixels = 13.5; });
  changed("weight", [](Request& r) { r.font.weight = 700; });
  changed("italic", [](Request& r) { r.font.italic = true; });
  changed("underline", [](Request& r) { r.font.underline = true; });
  changed("strike-out", [](Request& r) { r.font.strikeOut = true; });
  changed("width", [](Request& r) { r.shape.width = 40 * PANGO_SCALE; });
  changed("wrap", [](Request& r) {
    r.shape.width = 40 * PANGO_SCALE;
    r.shape.wrap = PANGO_WRAP_WORD;
  });
  changed("other wrap", [](Request& r) {
    r.shape.width = 40 * PANGO_SCALE;
    r.shape.wrap = PANGO_WRAP_WORD_CHAR;
  });
  changed("ellipsis", [](Request& r) {
    r.shape.width = 40 * PANGO_SCALE;
    r.shape.ellipsize = PANGO_ELLIPSIZE_END;
  });
  changed("one paragraph", [](Request& r) { r.shape.singleParagraph = true; });
  changed("underlined letter", [](Request& r) { r.shape.underlinedByte = 2; });
  // Family names and text meet in the key: the boundary between them must count.
  changed("family and text split", [](Request& r) {
    r.font.family = "DejaVu SansP";
    r.text = "ump 1 running";
  });
  return requests;
}

// Asking again gives the layout made the first time; a request differing in any one input
// gives a layout of its own, and that layout is what a fresh one of the same request is.
TEST(LayoutCache, EachInputPicksItsOwnLayoutAndRepeatsShareOne) {
  PangoContext* context = platform::ThreadPangoContext();
  ASSERT_NE(context, nullptr);
  std::vector<PangoLayout*> made;
  for (const Request& request : Requests()) {
    PangoLayout* first = SharedLayout(context, request.font, request.text, request.shape);
    PangoLayout* again = SharedLayout(context, request.font, request.text, request.shape);
    EXPECT_EQ(first, again) << request.what;
    for (PangoLayout* earlier : made) EXPECT_NE(first, earlier) << request.what;
    EXPECT_STREQ(pango_layout_get_text(first), request.text.c_str()) << request.what;
    EXPECT_EQ(pango_layout_get_width(first), request.shape.width) << request.what;
    made.push_back(first);
    g_object_unref(again);
  }
  // The wrapped request breaks into lines, the ellipsised one does not.
  const std::vector<Request> requests = Requests();
  for (std::size_t i = 0; i < requests.size(); ++i) {
    const std::string what = requests[i].what;
    if (what == "wrap") {
      EXPECT_GT(pango_layout_get_line_count(made[i]), 1);
    }
    if (what == "ellipsis") {
      EXPECT_TRUE(pango_layout_is_ellipsized(made[i]));
    }
  }
  for (PangoLayout* layout : made) g_object_unref(layout);
}

// A change to the context (fonts or options, which Pango marks with a new serial) makes
// every later request lay out anew.
TEST(LayoutCache, AChangedContextIsNotServedOldLayouts) {
  PangoContext* context = pango_font_map_create_context(pango_context_get_font_map(platform::ThreadPangoContext()));
  const ResolvedFont font = Sans();
  PangoLayout* before = SharedLayout(context, font, "Tank level", {});
  pango_context_changed(context);
  PangoLayout* after = SharedLayout(context, font, "Tank level", {});
  PangoLayout* again = SharedLayout(context, font, "Tank level", {});
  EXPECT_NE(before, after);
  EXPECT_EQ(after, again);
  for (PangoLayout* layout : {before, after, again}) g_object_unref(layout);
  g_object_unref(context);
}

}  // namespace

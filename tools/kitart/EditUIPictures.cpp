// The panel's number entry screen as the package carries it (flat look) and as the settings
// dialog previews it (flat and 3D): a title, the upper and lower limit fields, the value
// field and the keys 0-9, sign, point, backspace, ESC, CLEAR and OK. The panel writes the
// numbers into the empty fields itself. Landscape panels get the fields left of the keys,
// portrait panels above them.
#include <string>

#include "tools/kitart/KitGlyphs.h"
#include "tools/kitart/KitPicture.h"

using Gdiplus::RectF;
using namespace kit_colour;

namespace {

// Draws the panel's number entry screen at whatever size the canvas has and lists fourteen
// renderings of it. EditUIPictures pairs each id and size with an instantiation of DrawEditScreen,
// which builds a short-lived EditScreenArt on the canvas and calls Draw once. Draw derives one
// scale unit from the shorter side, divides the canvas into title, fields and keys, and passes
// each helper a rectangle and that unit. Look and texts are fixed at construction and only read
// afterwards. Later boxes cover earlier ones, so the painting order matters.
enum class EditLook { Flat, Raised };
enum class EditLanguage { Chinese, English };

struct EditTexts {
  const char16_t* title;
  const char16_t* upper;
  const char16_t* lower;
  const char16_t* escape;
  const char16_t* clear;
  const char16_t* ok;
};

// Both tables are function statics, so the returned reference stays valid and EditScreenArt can
// keep it as a member.
const EditTexts& TextsOf(EditLanguage language) {
  static const EditTexts chinese = {u"数值输入", u"上限", u"下限", u"取消", u"清除", u"确定"};
  static const EditTexts english = {u"Numeric Input", u"Upper limit", u"Lower limit", u"ESC", u"CLEAR", u"OK"};
  return language == EditLanguage::Chinese ? chinese : english;
}

// The kind selects colours, border and bold text, nothing else. The sign and the point count as
// Digit because they look like the digit keys.
enum class KeyKind { Digit, Function, Confirm };

struct EditKey {
  const char16_t* text;  // null: the backspace arrow
  KeyKind kind;
};

class EditScreenArt {
 public:
  EditScreenArt(CKitCanvas& canvas, EditLook look, EditLanguage language)
      : m_canvas(canvas), m_look(look), m_texts(TextsOf(language)),
        m_width(static_cast<float>(canvas.Width())), m_height(static_cast<float>(canvas.Height())) {}

  void Draw() {
    const bool portrait = m_height > m_width;
    // The unit is 1 on 480x272 and 272x480. At 800x480 it is 480 / 272, about 1.76, which makes
    // the title band of 34 units 60 pixels high.
    const float unit = (portrait ? m_width : m_height) / 272.0f;
    m_canvas.Box(RectF(0, 0, m_width, m_height), m_look == EditLook::Flat ? Rgb(236, 241, 247) : kGreyLight);
    const float titleHeight = 34 * unit;
    DrawTitle(RectF(0, 0, m_width, titleHeight), unit);
    const float margin = 10 * unit;
    const float top = titleHeight + margin;
    if (portrait) {
      // On 272x480 the top is 44, so the fields take 436 * 0.36, about 157 pixels. The keys then
      // start near 211 and get the remaining 259 down to the margin.
      const float fieldsHeight = (m_height - top) * 0.36f;
      DrawFields(RectF(margin, top, m_width - 2 * margin, fieldsHeight), unit);
      const float keysTop = top + fieldsHeight + margin;
      DrawKeys(RectF(margin, keysTop, m_width - 2 * margin, m_height - keysTop - margin), unit);
    } else {
      // On 480x272 the fields are 201.6 wide and the keys start at 221.6. That leaves them 248.4
      // by 218 pixels.
      const float fieldsWidth = m_width * 0.42f;
      DrawFields(RectF(margin, top, fieldsWidth, m_height - top - margin), unit);
      const float keysLeft = 2 * margin + fieldsWidth;
      DrawKeys(RectF(keysLeft, top, m_width - keysLeft - margin, m_height - top - margin), unit);
    }
  }

 private:
  void DrawTitle(const RectF& band, float unit) {
    if (m_look == EditLook::Flat) {
      m_canvas.Box(band, kBlue);
    } else {
      // Radius 0 gives square corners. The light line that follows lies just inside the one-pixel
      // border, so it must be painted after this box.
      m_canvas.RoundBox(band, 0, {kBlueBright, kBlueDark}, kBlueNight, 1);
      m_canvas.Box(RectF(band.X + 1, band.Y + 1, band.Width - 2, 1), kBlueLight);
    }
    m_canvas.Text(band, m_texts.title, 17 * unit, kWhite, true);
  }

  // Three rows: the two limits with their labels, then the value field, twice as high.
  void DrawFields(const RectF& area, float unit) {
    const float gap = 8 * unit;
    // Four row heights and two gaps fill the area exactly. With a height of 218 and a gap of 8, a
    // row is 50.5, and the value field starts at 117 and is 101 high.
    const float row = (area.Height - 2 * gap) / 4;
    const float labelWidth = area.Width * 0.4f;
    const char16_t* labels[] = {m_texts.upper, m_texts.lower};
    for (int i = 0; i < 2; ++i) {
      const float y = area.Y + i * (row + gap);
      m_canvas.Text(RectF(area.X, y, labelWidth, row), labels[i], 13 * unit, kInk, false, false);
      DrawField(RectF(area.X + labelWidth, y, area.Width - labelWidth, row), unit);
    }
    DrawField(RectF(area.X, area.Y + 2 * (row + gap), area.Width, 2 * row), unit);
  }

  void DrawField(const RectF& r, float unit) {
    if (m_look == EditLook::Flat) {
      m_canvas.RoundBox(r, 3 * unit, Flat(kWhite), kBlueLine, 1);
      return;
    }
    // Sunken: dark above and left, light below and right.
    m_canvas.Box(r, kGreyDark);
    // Each box paints over the one before and leaves only a strip of it visible: dark along the
    // outer top and left, pale one pixel further in, white everywhere else. The order of the four
    // calls is therefore fixed.
    m_canvas.Box(RectF(r.X + 1, r.Y + 1, r.Width - 1, r.Height - 1), kWhite);
    m_canvas.Box(RectF(r.X + 1, r.Y + 1, r.Width - 2, r.Height - 2), kGreyPale);
    m_canvas.Box(RectF(r.X + 2, r.Y + 2, r.Width - 3, r.Height - 3), kWhite);
  }

  void DrawKeys(const RectF& area, float unit) {
    static const EditKey digits[4][3] = {
        {{u"7", KeyKind::Digit}, {u"8", KeyKind::Digit}, {u"9", KeyKind::Digit}},
        {{u"4", KeyKind::Digit}, {u"5", KeyKind::Digit}, {u"6", KeyKind::Digit}},
        {{u"1", KeyKind::Digit}, {u"2", KeyKind::Digit}, {u"3", KeyKind::Digit}},
        {{u"+/-", KeyKind::Digit}, {u"0", KeyKind::Digit}, {u".", KeyKind::Digit}},
    };
    // Not static, unlike the digits: the texts depend on the language, and a static table would
    // keep those of the first screen drawn. The entries run from top to bottom down the fourth
    // column.
    const EditKey functions[4] = {{nullptr, KeyKind::Function},
                                  {m_texts.clear, KeyKind::Function},
                                  {m_texts.escape, KeyKind::Function},
                                  {m_texts.ok, KeyKind::Confirm}};
    const float gap = 6 * unit;
    // Four keys and three gaps fill each direction. An area of 248.4 by 218 with a gap of 6 gives
    // keys of 57.6 by 50.
    const float keyWidth = (area.Width - 3 * gap) / 4;
    const float keyHeight = (area.Height - 3 * gap) / 4;
    for (int row = 0; row < 4; ++row) {
      const float y = area.Y + row * (keyHeight + gap);
      for (int column = 0; column < 4; ++column) {
        const RectF key(area.X + column * (keyWidth + gap), y, keyWidth, keyHeight);
        DrawKey(key, column < 3 ? digits[row][column] : functions[row], unit);
      }
    }
  }

  void DrawKey(const RectF& r, const EditKey& key, float unit) {
    const bool flat = m_look == EditLook::Flat;
    Gdiplus::ARGB face = kWhite, ink = kInk;
    if (key.kind == KeyKind::Function) {
      face = flat ? kBlueLight : kBlueFace;
      ink = kBlueDark;
    } else if (key.kind == KeyKind::Confirm) {
      face = flat ? kBlue : kBlueBright;
      ink = kWhite;
    }
    if (flat) {
      // A white digit key needs the grey line to stand out from the background. The other keys use
      // their own face colour as border, so no edge shows.
      m_canvas.RoundBox(r, 4 * unit, Flat(face), key.kind == KeyKind::Digit ? kGreyLine : face, 1);
    } else {
      // A digit's face is white too, so both ends of its fill are equal and it comes out as one
      // solid colour. The Confirm key has its own gradient and does not use `face` here.
      const KitFill raised = key.kind == KeyKind::Confirm ? KitFill{kBlueBright, kBlue} : KitFill{kWhite, face};
      m_canvas.RoundBox(r, 3 * unit, raised, kGreyDark, 1);
      m_canvas.Box(RectF(r.X + 2, r.Y + r.Height - 3, r.Width - 4, 1), kGrey);
    }
    const float size = 15 * unit;
    if (key.text) {
      // Longer words shrink to stay on one line inside the key.
      const float letters = static_cast<float>(std::char_traits<char16_t>::length(key.text));
      // Counts 0.72 of the text size as the width of a letter and lets the word take 85 percent of
      // the key. On a key 57.6 wide, CLEAR gets 48.96 / 3.6 = 13.6 and shrinks from 15, while ESC
      // could have 22.7 and stays at 15.
      const float fitting = r.Width * 0.85f / (0.72f * letters);
      m_canvas.Text(r, key.text, fitting < size ? fitting : size, ink, key.kind != KeyKind::Digit);
      return;
    }
    // Backspace: a left arrow with its shaft.
    const float cx = r.X + r.Width / 2, cy = r.Y + r.Height / 2;
    // With a size of 15 the head reaches from cx - 12 to cx - 1.5. The shaft starts at cx - 4.5,
    // inside the head, so its round cap is hidden and no gap appears.
    DrawTriangle(m_canvas, cx - size * 0.45f, cy, size * 0.7f, KitDirection::Left, ink);
    m_canvas.Line(cx - size * 0.3f, cy, cx + size * 0.6f, cy, ink, 2.5f * unit);
  }

  CKitCanvas& m_canvas;
  EditLook m_look;
  const EditTexts& m_texts;
  float m_width;
  float m_height;
};

// KitPicture holds a plain function pointer that receives only the canvas. Look and language are
// therefore template arguments, and each combination becomes a function of its own.
template <EditLook Look, EditLanguage Language>
void DrawEditScreen(CKitCanvas& canvas) {
  EditScreenArt(canvas, Look, Language).Draw();
}

constexpr auto kFlatChinese = DrawEditScreen<EditLook::Flat, EditLanguage::Chinese>;
constexpr auto kFlatEnglish = DrawEditScreen<EditLook::Flat, EditLanguage::English>;

}  // namespace

// The table is built on the first call and shared by later ones. Landscape and portrait entries
// use the same draw function, since Draw tells them apart by the canvas size.
const std::vector<KitPicture>& EditUIPictures() {
  static const std::vector<KitPicture> pictures = {
      {320, "edit-ui-raised-zh", 800, 480, DrawEditScreen<EditLook::Raised, EditLanguage::Chinese>},
      {321, "edit-ui-raised-en", 800, 480, DrawEditScreen<EditLook::Raised, EditLanguage::English>},
      {331, "edit-ui-flat-480x272-zh", 480, 272, kFlatChinese},
      {332, "edit-ui-flat-272x480-zh", 272, 480, kFlatChinese},
      {333, "edit-ui-flat-800x480-zh", 800, 480, kFlatChinese},
      {334, "edit-ui-flat-480x800-zh", 480, 800, kFlatChinese},
      {335, "edit-ui-flat-1024x600-zh", 1024, 600, kFlatChinese},
      {336, "edit-ui-flat-600x1024-zh", 600, 1024, kFlatChinese},
      {341, "edit-ui-flat-480x272-en", 480, 272, kFlatEnglish},
      {342, "edit-ui-flat-272x480-en", 272, 480, kFlatEnglish},
      {343, "edit-ui-flat-800x480-en", 800, 480, kFlatEnglish},
      {344, "edit-ui-flat-480x800-en", 480, 800, kFlatEnglish},
      {345, "edit-ui-flat-1024x600-en", 1024, 600, kFlatEnglish},
      {346, "edit-ui-flat-600x1024-en", 600, 1024, kFlatEnglish},
  };
  return pictures;
}

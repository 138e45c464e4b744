/*
 * Builds the fixture and helpers that control tests run on. SetUp selects the UI language first,
 * then creates a panel device with a PLC on port 0, and last a screens list whose first screen
 * points at that device. Records travel as byte vectors: SaveOf writes a control out, LoadControl
 * builds one back, and UnicodeTableBytes composes a string table by hand. CProbeSurface gives
 * tests a white bitmap to draw on and count pixels in. Language, defaults, scale and project
 * version live in singletons, so SetUp sets them again for each test.
 */
#include "ControlsTestSupport.h"

#include <cstdio>

#include "datafeatures/GlobalAttributes.h"
#include "devices/DeviceBase.h"
#include "devices/DeviceCollection.h"
#include "devices/compiler/UnicodeStringMG.h"
#include "devices/plc/PLCBase.h"
#include "devices/plc/PLCCollection.h"
#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "platform/gdi/GdiObjects.h"
#include "project/AttributeBase.h"
#include "project/ControlFactory.h"
#include "project/CustomAttributes.h"
#include "project/DataAttributes.h"
#include "project/DisplayAttributes.h"
#include "project/HideAttributes.h"
#include "project/LayoutAttributes.h"
#include "project/OtherAttributes.h"
#include "project/DefaultAttributes.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"
#include "properties/FontNameDspF.h"

namespace controls_test {

namespace {

constexpr int kPanel = 2020;  // 800 x 480
constexpr int kFX2N = 2001;

}  // namespace

Bytes SaveOf(CControlBase& control) {
  // A null buffer asks only for the size; the second call must write exactly that many bytes,
  // otherwise the result is empty.
  const int size = control.Save(nullptr, 0);
  Bytes bytes(static_cast<std::size_t>(size > 0 ? size : 0));
  if (size > 0 && control.Save(bytes.data(), static_cast<UINT>(size)) != size) bytes.clear();
  return bytes;
}

std::unique_ptr<CControlBase> LoadControl(int type, const Bytes& record, CScreenBase* owner) {
  std::unique_ptr<CControlBase> control(CreateControl(type, owner, 0, 0));
  // Load must consume the whole record: a control that stops early, or reports any other count, is
  // destroyed here and null is returned.
  if (!control || control->Load(record.data(), static_cast<UINT>(record.size())) != static_cast<int>(record.size()))
    return nullptr;
  return control;
}

CAttributeBase* FindNamed(CControlBase& control, LPCSTR name) {
  CAttrList* groups[] = {control.GetLayoutAttributes(), control.GetDisplayAttributes(), control.GetCustomAttributes(),
                         control.GetDataAttributes(),   control.GetOtherAttributes(),   control.GetHideAttributes()};
  // Groups are searched in the order listed, so a name present in two of them resolves to the
  // earlier one; null groups are skipped.
  for (CAttrList* group : groups) {
    if (CAttributeBase* found = group ? group->FindAttribute(name) : nullptr) return found;
  }
  return nullptr;
}

void SetNamed(CControlBase& control, LPCSTR name, int value) {
  CAttributeBase* attribute = FindNamed(control, name);
  ASSERT_NE(attribute, nullptr) << name;
  if (attribute->GetType() == CAttributeBase::kTypeBool) attribute->SetBool(static_cast<SHORT>(value));
  else attribute->SetInt(value);
}

std::string IndexMarker(DWORD id) {
  char text[40];
  std::snprintf(text, sizeof text, "%s%08X", CUnicodeStringMG::GetIndexMarkerPrefix(), static_cast<unsigned>(id));
  return std::string(text);
}

Bytes UnicodeTableBytes(std::initializer_list<std::pair<DWORD, std::u16string>> entries) {
  Bytes bytes;
  auto put = [&bytes](DWORD value, int size) {
    // Low byte first: put(0x1234, 2) appends 34 then 12.
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<BYTE>(value >> (8 * i)));
  };
  for (DWORD word : CUnicodeStringMG::kHeaderWords) put(word, 4);
  put(static_cast<DWORD>(entries.size()), 2);
  for (const auto& [id, text] : entries) {
    put(CUnicodeStringMG::kEntryTag, 4);
    put(id, 4);
    // The length counts UTF-16 units, not bytes, and no terminator follows the text.
    put(static_cast<DWORD>(text.size()), 2);
    for (char16_t unit : text) put(unit, 2);
  }
  return bytes;
}

void SetFileVersion(int hundredths) {
  CGlobalAttributes::GetInstance().SetProjectVersion(hundredths / 100.0);
}

void ControlsTest::SetUp() {
  SelectUI(0);
  if (CParametersBase::GetInstance().Scale(100) == 0) CParametersBase::GetInstance().Init(1.0);
  // Adding 0.5 rounds before the cast truncates: a product of 208.9999 gives 209 instead of 208.
  SetFileVersion(static_cast<int>(CGlobalAttributes::GetInstance().GetSoftwareVersion() * 100 + 0.5));
  m_device = CDeviceCollection::GetInstance().CreateDevice(kPanel);
  m_device->SetPLC(0, CPLCCollection::GetInstance().CreatePLC(kFX2N));
  // New controls start on the project's default port: the one with the PLC.
  m_device->SetSysParam(CDeviceBase::kDefaultComParam, 0);
  m_pages = std::make_unique<CScreensList>();
  Page()->SetDevice(m_device.get());
}

void ControlsTest::TearDown() {
  // The page holds a raw pointer to the device, so the pages go first.
  m_pages.reset();
  m_device.reset();
  m_language.reset();
}

void ControlsTest::SelectUI(int chinese) {
  // Without this reset the new language object would be constructed before the old one's
  // destructor ran.
  m_language.reset();
  m_language = std::make_unique<language_test::CChosenLanguage>(chinese);
  CLanguage::GetInstance().ApplyLanguage();
  CFontNameDspF::GetInstance()->BuildFontList();
  CDefaultAttributes::GetInstance().LoadDefaults();
}

CScreenBase* ControlsTest::Page() { return m_pages->GetFirstScreen(); }

void ControlsTest::Place(CControlBase& control, int x, int y, int width, int height) {
  control.SetX(x);
  control.SetY(y);
  control.SetWidth(width);
  control.SetHeight(height);
}

CProbeSurface::CProbeSurface(int width, int height) {
  m_reference.Attach(GetDC(nullptr));
  m_pSurface = std::make_unique<COM_GUI_EX::CGUIEXDC>(&m_reference, width, height);
  m_pSurface->Clear(RGB(255, 255, 255));
}

CProbeSurface::~CProbeSurface() {
  // The surface was created from the reference DC, so it is destroyed before that DC is released.
  m_pSurface.reset();
  ReleaseDC(nullptr, m_reference.Detach());
}

COLORREF CProbeSurface::At(int x, int y) const { return m_pSurface->GetDC()->GetPixel(x, y); }

int CProbeSurface::InkIn(const RECT& area) const {
  int count = 0;
  // Right and bottom are exclusive: RECT{85, 20, 86, 170} covers one column of 150 pixels.
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) count += At(x, y) != RGB(255, 255, 255) ? 1 : 0;
  return count;
}

int CProbeSurface::CountOf(const RECT& area, COLORREF colour) const {
  int count = 0;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) count += At(x, y) == colour ? 1 : 0;
  return count;
}

}  // namespace controls_test

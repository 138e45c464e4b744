/*
 * Holds the fixed model tables and turns a type number into a list entry, a device object, a name
 * or a screen size. The constructor copies the listed models into the inherited catalogue, and
 * lookups by name or list position work on those entries. CreateDevice and GetResolution search
 * their own tables instead, so a new model needs a row in each table that applies to it. Types
 * 3200 and 3010 are not in the list, so their names are handled separately.
 */
#include "devices/DeviceCollection.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "devices/DeviceCorvaneCloudHMIWeb.h"
#include "devices/DeviceCorvaneCloudHMIWebCover.h"
#include "devices/DeviceCorvaneCloudHMIWeb_V.h"
#include "devices/DeviceCorvaneFullScreenDspHMI.h"
#include "devices/DeviceCorvaneJVQ2020.h"
#include "devices/DeviceCorvaneJVQ2020_043.h"
#include "devices/DeviceCorvaneJVQ2020_043IPS.h"
#include "devices/DeviceCorvaneJVQ2020_043IPS_V.h"
#include "devices/DeviceCorvaneJVQ2020_043_V.h"
#include "devices/DeviceCorvaneJVQ2020_10.h"
#include "devices/DeviceCorvaneJVQ2020_10_V.h"
#include "devices/DeviceCorvaneJVQ2020_7IPS.h"
#include "devices/DeviceCorvaneJVQ2020_7IPS_V.h"
#include "devices/DeviceCorvaneJVQ2020_V.h"
#include "devices/DeviceCorvaneLargeDspHMI.h"
#include "devices/DeviceCorvaneLargeDspHMI_V.h"
#include "devices/DeviceCorvaneZUQ2020_100.h"
#include "devices/DeviceCorvaneZUQ2020_100_V.h"
#include "devices/DeviceCorvaneZUQ2020_43.h"
#include "devices/DeviceCorvaneZUQ2020_43IPS.h"
#include "devices/DeviceCorvaneZUQ2020_43IPS_V.h"
#include "devices/DeviceCorvaneZUQ2020_43_V.h"
#include "devices/DeviceCorvaneZUQ2020_70.h"
#include "devices/DeviceCorvaneZUQ2020_70IPS.h"
#include "devices/DeviceCorvaneZUQ2020_70IPS_V.h"
#include "devices/DeviceCorvaneZUQ2020_70_V.h"
#include "devices/DeviceTavolexFirst.h"
#include "foundation/common/Language.h"
#include "platform/win/Display.h"
#include "platform/win/String.h"

namespace {

constexpr char kSection[] = "Devices";
constexpr char kFullScreenName[] = "Full Screen Display HMI";
constexpr UINT kCloudCoverText = 3631;

struct ListedModel {
  int type;
  UINT textId;
  const char* shortName;
};

// Row order matters: the remembered choice is a list position, so inserting or moving a row makes
// a stored choice point at another model. Short names repeat (2040 and 2100 are both
// "Corvane4.3"), so they can't identify a model.
const ListedModel kListedModels[] = {
    {2040, 360, "Corvane4.3"},        {2060, 364, "Corvane4.3H"},          {2020, 361, "Corvane7.0"},
    {2050, 362, "Corvane7.0H"},       {2030, 363, "Corvane10.0"},          {2100, 370, "Corvane4.3"},
    {2140, 374, "Corvane4.3H"},       {2110, 371, "Corvane7.0"},           {2120, 372, "Corvane7.0H"},
    {2130, 373, "Corvane10.0"},       {3000, 450, "CloudHMI Web Version"}, {3100, 470, "Large Dsp HMI Version"},
    {2041, 400, "Corvane4.3_V"},      {2061, 404, "Corvane4.3H_V"},        {2021, 401, "Corvane7.0_V"},
    {2051, 402, "Corvane7.0H_V"},     {2031, 403, "Corvane10.0_V"},        {2101, 410, "Corvane4.3_V"},
    {2141, 414, "Corvane4.3H_V"},     {2111, 411, "Corvane7.0_V"},         {2121, 412, "Corvane7.0H_V"},
    {2131, 413, "Corvane10.0_V"},     {3001, 460, "CloudHMI_V Web"},       {3101, 472, "Large Dsp HMI_V Version"},
};

struct Resolution {
  int types[4];
  int width;
  int height;
};

// Unused slots in a row hold 0. Type 3010 has no row, so GetResolution leaves its caller's values
// as they were.
constexpr Resolution kResolutions[] = {
    {{100, 2040, 2100, 0}, 480, 272},
    {{2020, 2060, 2110, 2140}, 800, 480},
    {{2021, 2061, 2111, 2141}, 480, 800},
    {{2030, 2050, 2120, 2130}, 1024, 600},
    {{2031, 2051, 2121, 2131}, 600, 1024},
    {{2041, 2101, 0, 0}, 272, 480},
    {{3000, 0, 0, 0}, 1280, 700},
    {{3001, 0, 0, 0}, 700, 1280},
    {{3100, 0, 0, 0}, 1920, 1080},
    {{3101, 0, 0, 0}, 1080, 1920},
};

std::unique_ptr<CDeviceCollection> g_instance;

// Returning the base pointer gives every instantiation the same signature, so all fit the Factory
// pointer in kModelClasses.
template <typename T>
std::unique_ptr<CDeviceBase> Make() {
  return std::make_unique<T>();
}

using Factory = std::unique_ptr<CDeviceBase> (*)();

struct ModelClass {
  int type;
  Factory make;
};

// Covers the listed models plus 100, 3010 and 3200, which can be created by type though the list
// doesn't offer them.
const ModelClass kModelClasses[] = {
    {100, Make<CDeviceTavolexFirst>},
    {2020, Make<CDeviceCorvaneJVQ2020>},
    {2021, Make<CDeviceCorvaneJVQ2020_V>},
    {2030, Make<CDeviceCorvaneJVQ2020_10>},
    {2031, Make<CDeviceCorvaneJVQ2020_10_V>},
    {2040, Make<CDeviceCorvaneJVQ2020_043>},
    {2041, Make<CDeviceCorvaneJVQ2020_043_V>},
    {2050, Make<CDeviceCorvaneJVQ2020_7IPS>},
    {2051, Make<CDeviceCorvaneJVQ2020_7IPS_V>},
    {2060, Make<CDeviceCorvaneJVQ2020_043IPS>},
    {2061, Make<CDeviceCorvaneJVQ2020_043IPS_V>},
    {2100, Make<CDeviceCorvaneZUQ2020_43>},
    {2101, Make<CDeviceCorvaneZUQ2020_43_V>},
    {2110, Make<CDeviceCorvaneZUQ2020_70>},
    {2111, Make<CDeviceCorvaneZUQ2020_70_V>},
    {2120, Make<CDeviceCorvaneZUQ2020_70IPS>},
    {2121, Make<CDeviceCorvaneZUQ2020_70IPS_V>},
    {2130, Make<CDeviceCorvaneZUQ2020_100>},
    {2131, Make<CDeviceCorvaneZUQ2020_100_V>},
    {2140, Make<CDeviceCorvaneZUQ2020_43IPS>},
    {2141, Make<CDeviceCorvaneZUQ2020_43IPS_V>},
    {3000, Make<CDeviceCorvaneCloudHMIWeb>},
    {3001, Make<CDeviceCorvaneCloudHMIWeb_V>},
    {3010, Make<CDeviceCorvaneCloudHMIWebCover>},
    {3100, Make<CDeviceCorvaneLargeDspHMI>},
    {3101, Make<CDeviceCorvaneLargeDspHMI_V>},
    {3200, Make<CDeviceCorvaneFullScreenDspHMI>},
};

}  // namespace

CDeviceCollection& CDeviceCollection::GetInstance() { return Instance(g_instance); }

void CDeviceCollection::DeleteInstance() { CModelCatalogue::DeleteInstance(g_instance); }

CDeviceCollection::CDeviceCollection() : CModelCatalogue(kSection) {
  for (const ListedModel& model : kListedModels) {
    // The text id is stored beside the loaded text so that LocalizeName can later recognise the
    // name in another language.
    AddEntry(model.type, CLanguage::GetInstance().LoadText(model.textId), model.shortName, model.textId);
  }
}

CDeviceCollection::~CDeviceCollection() = default;

std::unique_ptr<CDeviceBase> CDeviceCollection::CreateDevice(int type) const {
  for (const ModelClass& model : kModelClasses) {
    if (model.type != type) continue;
    std::unique_ptr<CDeviceBase> device = model.make();
    // Must follow construction: the profile section is chosen by the device's type, which the
    // model's constructor sets. Type 3000, for example, reads "Settings_Device_Item_3000".
    device->LoadProfileLimits(GetProfile());
    return device;
  }
  return nullptr;
}

std::unique_ptr<CDeviceBase> CDeviceCollection::CreateDeviceByName(LPCSTR name) const {
  return CreateDevice(FindIdByName(name));
}

LPCSTR CDeviceCollection::GetDeviceName(int type) const {
  if (type == kFullScreenType) return kFullScreenName;
  // Loaded on each call, so this name follows the current UI language, while listed names keep the
  // text loaded when the catalogue was built.
  if (type == kCloudCoverType) return CLanguage::GetInstance().LoadText(kCloudCoverText);
  return FindName(type);
}

// Either output may be null when the caller needs only one dimension.
void CDeviceCollection::GetResolution(int type, int* width, int* height) {
  if (type == kFullScreenType) {
    // The full-screen model takes the size of the primary monitor of the PC running the program,
    // so the result can differ between machines.
    if (width) *width = GetSystemMetrics(SM_CXSCREEN);
    if (height) *height = GetSystemMetrics(SM_CYSCREEN);
    return;
  }
  // Must come before the table search: 0 would otherwise match the padding in the first row and
  // give 480 x 272.
  if (type == 0) {
    if (width) *width = 0;
    if (height) *height = 0;
    return;
  }
  for (const Resolution& size : kResolutions) {
    if (std::find(std::begin(size.types), std::end(size.types), type) == std::end(size.types)) continue;
    if (width) *width = size.width;
    if (height) *height = size.height;
    return;
  }
}

// Compares the name with each entry's text id and stops at the first match. A name that matches no
// entry stays unchanged, so custom names survive.
void CDeviceCollection::LocalizeName(CString& name) const {
  for (int i = 0; i < GetListedCount(); ++i) {
    const UINT id = EntryAt(i)->nameTextId;
    if (!CLanguage::GetInstance().IsTextOf(name, id)) continue;
    // Loads the text again instead of copying the entry's name, which may be in an earlier UI
    // language.
    name = CLanguage::GetInstance().LoadText(id);
    return;
  }
}

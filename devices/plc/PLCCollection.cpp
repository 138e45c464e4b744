/*
 * Fills the PLC catalogue from a fixed table and turns a protocol id into a new device object. The
 * table decides what is listed and the switch in MakeFamily what can be made, so a new model needs
 * a row in one and a case in the other. A lookup by name goes through the id and ends in the same
 * factory.
 */
#include "devices/plc/PLCCollection.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "devices/plc/PLCActAddress.h"
#include "devices/plc/PLCFX1N.h"
#include "devices/plc/PLCFX2N.h"
#include "devices/plc/PLCFX3.h"
#include "devices/plc/PLCJVQF1C100S.h"
#include "foundation/common/Language.h"

namespace {

constexpr char kSection[] = "PLC";

struct ListedModel {
  int protocolId;
  UINT textId;  // 0: the fixed name below
  const char* fixedName;
};

const ListedModel kListedModels[] = {
    {1000, 0, "Corvane PLC"}, {9000, 10119, nullptr}, {9001, 10118, nullptr}, {9002, 10117, nullptr},
    {2000, 10120, nullptr},   {2001, 10121, nullptr}, {2002, 10122, nullptr},
};

std::unique_ptr<CPLCCollection> g_instance;

std::unique_ptr<CPLCBase> MakeFamily(int protocolId) {
  switch (protocolId) {
    case 1000:
      return std::make_unique<CPLCJVQF1C100S>();
    case 2000:
      return std::make_unique<CPLCFX1N>();
    case 2001:
      return std::make_unique<CPLCFX2N>();
    case 2002:
      return std::make_unique<CPLCFX3>();
    case 9000:
    case 9001:
    // Three ids share one class, so the object must be told which one it serves; the other
    // families set their id in their constructors.
    case 9002: {
      auto modbus = std::make_unique<CPLCActAddress>();
      modbus->SetProtocolId(protocolId);
      return modbus;
    }
    default:
      return nullptr;
  }
}

}  // namespace

CPLCCollection& CPLCCollection::GetInstance() { return Instance(g_instance); }

void CPLCCollection::DeleteInstance() { CModelCatalogue::DeleteInstance(g_instance); }

CPLCCollection::CPLCCollection() : CModelCatalogue(kSection) {
  for (const ListedModel& model : kListedModels) {
    // A row with a text id has a null fixed name, so the id decides which of the two may be used.
    const char* name = model.textId ? CLanguage::GetInstance().LoadText(model.textId) : model.fixedName;
    AddEntry(model.protocolId, name, name, model.textId);
  }
}

CPLCCollection::~CPLCCollection() = default;

std::unique_ptr<CPLCBase> CPLCCollection::CreatePLC(int protocolId) const {
  std::unique_ptr<CPLCBase> plc = MakeFamily(protocolId);
  // Called on the finished object, so the family's own override runs.
  if (plc) plc->SetDefaultTypes();
  return plc;
}

// An unknown name gives id 0, for which MakeFamily has no case, so the result is null.
std::unique_ptr<CPLCBase> CPLCCollection::CreatePLCByName(LPCSTR name) const { return CreatePLC(FindIdByName(name)); }


// One line per loader of outside input: its name (and corpus folder), its entry function and
// its mutation tokens. The libFuzzer build reads the names from the table's lines, so keep
// each entry on one line starting with {"name",
#include <cstring>

#include "FuzzEntry.h"

void FuzzLoadDeviceRecord(const std::uint8_t* data, std::size_t size);
extern const char* const kDeviceRecordTokens[];
void FuzzParseJson(const std::uint8_t* data, std::size_t size);
extern const char* const kJsonTokens[];
void FuzzParseResourceImage(const std::uint8_t* data, std::size_t size);
extern const char* const kResourceTokens[];
void FuzzParseAppendedResources(const std::uint8_t* data, std::size_t size);
void FuzzLoadPLCRecord(const std::uint8_t* data, std::size_t size);
extern const char* const kPLCRecordTokens[];
void FuzzLoadSerialAttri(const std::uint8_t* data, std::size_t size);
extern const char* const kSerialAttriTokens[];
void FuzzParseXml(const std::uint8_t* data, std::size_t size);
extern const char* const kXmlTokens[];
void FuzzLoadAttributeList(const std::uint8_t* data, std::size_t size);
extern const char* const kAttrListTokens[];
void FuzzLoadRecipeTable(const std::uint8_t* data, std::size_t size);
extern const char* const kRecipeTableTokens[];
void FuzzLoadCustomPrint(const std::uint8_t* data, std::size_t size);
extern const char* const kCustomPrintTokens[];
void FuzzLoadAutoPrint(const std::uint8_t* data, std::size_t size);
extern const char* const kAutoPrintTokens[];

const FuzzEntry kFuzzEntries[] = {
    {"device-record", FuzzLoadDeviceRecord, kDeviceRecordTokens},
    {"json", FuzzParseJson, kJsonTokens},
    {"resource-image", FuzzParseResourceImage, kResourceTokens},
    {"resource-trailer", FuzzParseAppendedResources, kResourceTokens},
    {"plc-record", FuzzLoadPLCRecord, kPLCRecordTokens},
    {"serial", FuzzLoadSerialAttri, kSerialAttriTokens},
    {"xml", FuzzParseXml, kXmlTokens},
    {"attribute-list", FuzzLoadAttributeList, kAttrListTokens},
    {"recipe-table", FuzzLoadRecipeTable, kRecipeTableTokens},
    {"custom-print", FuzzLoadCustomPrint, kCustomPrintTokens},
    {"auto-print", FuzzLoadAutoPrint, kAutoPrintTokens},
};

const std::size_t kFuzzEntryCount = sizeof(kFuzzEntries) / sizeof(kFuzzEntries[0]);

const FuzzEntry* FindFuzzEntry(const char* name) {
  for (const FuzzEntry& entry : kFuzzEntries) {
    if (std::strcmp(entry.name, name) == 0) return &entry;
  }
  return nullptr;
}

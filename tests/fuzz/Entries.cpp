// One line per loader of outside input: its name (and corpus folder), its entry function and
// its mutation tokens. The libFuzzer build reads the names from the table's lines, so keep
// each entry on one line starting with {"name",
#include <cstring>

#include "FuzzEntry.h"

// The entry functions are declared here by hand, with the signature of FuzzFunction so that their
// addresses fit the table. Parameter types are part of a C++ function's linked name, so a
// definition with other parameters fails to link instead of being called wrongly. For this entry
// the first input byte is not part of the record: a seed for a 100-byte record is 101 bytes long.
void FuzzLoadDeviceRecord(const std::uint8_t* data, std::size_t size);
void FuzzClipboardReplies(const std::uint8_t* data, std::size_t size);
// A const array at namespace scope has internal linkage in C++, so the definition needs extern
// too, or the linker would not find the list. The bound is left open because the table needs only
// the address of the first token; readers walk on to the empty token.
extern const FuzzToken kClipboardRepliesTokens[];
extern const FuzzToken kDeviceRecordTokens[];
void FuzzParseJson(const std::uint8_t* data, std::size_t size);
extern const FuzzToken kJsonTokens[];
void FuzzParseResourceImage(const std::uint8_t* data, std::size_t size);
// Two entries share this list, resource-image and resource-trailer. Their runs stay separate,
// since each reads its own corpus folder and seeds its generator from its own name, but a token
// added here changes the token choices of both.
extern const FuzzToken kResourceTokens[];
void FuzzParseAppendedResources(const std::uint8_t* data, std::size_t size);
void FuzzLoadPLCRecord(const std::uint8_t* data, std::size_t size);
extern const FuzzToken kPLCRecordTokens[];
void FuzzLoadSerialAttri(const std::uint8_t* data, std::size_t size);
extern const FuzzToken kSerialAttriTokens[];
void FuzzParseXml(const std::uint8_t* data, std::size_t size);
extern const FuzzToken kXmlTokens[];
void FuzzLoadAttributeList(const std::uint8_t* data, std::size_t size);
extern const FuzzToken kAttrListTokens[];
// The attribute-list-old entry has no list of its own and takes kAttrListTokens, as attribute-list
// does.
void FuzzLoadOldAttributeList(const std::uint8_t* data, std::size_t size);
void FuzzDecodePng(const std::uint8_t* data, std::size_t size);
extern const FuzzToken kPngTokens[];
void FuzzDecodeJpeg(const std::uint8_t* data, std::size_t size);
extern const FuzzToken kJpegTokens[];
void FuzzDecodeGif(const std::uint8_t* data, std::size_t size);
extern const FuzzToken kGifTokens[];
void FuzzDecodeTiff(const std::uint8_t* data, std::size_t size);
extern const FuzzToken kTiffTokens[];
void FuzzLoadDataLinks(const std::uint8_t* data, std::size_t size);
extern const FuzzToken kDataLinkTokens[];
void FuzzLoadGifLibrary(const std::uint8_t* data, std::size_t size);
void FuzzReadPictureSet(const std::uint8_t* data, std::size_t size);
extern const FuzzToken kPictureSetTokens[];
extern const FuzzToken kGifLibraryTokens[];
void FuzzLoadUnicodeTable(const std::uint8_t* data, std::size_t size);
extern const FuzzToken kUnicodeTableTokens[];
void FuzzLoadAlarmTable(const std::uint8_t* data, std::size_t size);
extern const FuzzToken kAlarmTableTokens[];
void FuzzLoadHistoryTable(const std::uint8_t* data, std::size_t size);
extern const FuzzToken kHistoryTableTokens[];
void FuzzLoadHistoryTitles(const std::uint8_t* data, std::size_t size);
extern const FuzzToken kHistoryTitlesTokens[];
void FuzzLoadRecipeTable(const std::uint8_t* data, std::size_t size);
extern const FuzzToken kRecipeTableTokens[];
// An accepted section uses 16 bytes plus 404 for each node, so a seed with three nodes holds at
// least 1228 bytes. Mutated inputs are cut to 4096 bytes and so carry ten nodes at most: 16 + 10 *
// 404 = 4056.
void FuzzLoadCustomPrint(const std::uint8_t* data, std::size_t size);
extern const FuzzToken kCustomPrintTokens[];
void FuzzLoadAutoPrint(const std::uint8_t* data, std::size_t size);
extern const FuzzToken kAutoPrintTokens[];
void FuzzLoadImageRecord(const std::uint8_t* data, std::size_t size);
extern const FuzzToken kImageRecordTokens[];
void FuzzConvertDibToPng(const std::uint8_t* data, std::size_t size);
extern const FuzzToken kDibTokens[];
void FuzzLoadScreenRecord(const std::uint8_t* data, std::size_t size);
extern const FuzzToken kScreenRecordTokens[];
void FuzzPasteControls(const std::uint8_t* data, std::size_t size);
void FuzzStyleFile(const std::uint8_t* data, std::size_t size);
extern const FuzzToken kStyleFileTokens[];
extern const FuzzToken kPasteControlsTokens[];
void FuzzPasteClipboardRecord(const std::uint8_t* data, std::size_t size);
extern const FuzzToken kClipboardRecordTokens[];
// The first four bytes are the control type, low byte first, so 1D 00 00 00 asks the factory for
// type 29. Inputs shorter than that, or of a type the factory does not make, return before Load; a
// useful seed starts with a known type.
void FuzzLoadControlRecord(const std::uint8_t* data, std::size_t size);
extern const FuzzToken kControlRecordTokens[];
void FuzzParseFramePlacement(const std::uint8_t* data, std::size_t size);
extern const FuzzToken kFramePlacementTokens[];
void FuzzLoadProject(const std::uint8_t* data, std::size_t size);
extern const FuzzToken kProjectFileTokens[];
void FuzzParseModbusReply(const std::uint8_t* data, std::size_t size);
void FuzzTakeSimReadReply(const std::uint8_t* data, std::size_t size);
extern const FuzzToken kSimReadReplyTokens[];
void FuzzReadSimCsvImport(const std::uint8_t* data, std::size_t size);
extern const FuzzToken kSimCsvImportTokens[];
extern const FuzzToken kModbusReplyTokens[];
void FuzzTransactReply(const std::uint8_t* data, std::size_t size);
extern const FuzzToken kTransactReplyTokens[];
void FuzzAssembleMbapReply(const std::uint8_t* data, std::size_t size);
extern const FuzzToken kMbapReplyTokens[];
void FuzzDeliverRelayPayload(const std::uint8_t* data, std::size_t size);
void FuzzRelayIdentifyReply(const std::uint8_t* data, std::size_t size);
// This entry has no token list and passes null in the table. The mutator then holds no tokens, and
// its token step inserts a random byte instead.
void FuzzRelayBroadcast(const std::uint8_t* data, std::size_t size);
void FuzzCloudReply(const std::uint8_t* data, std::size_t size);
void FuzzCloudFindReply(const std::uint8_t* data, std::size_t size);
extern const FuzzToken kRelayIdentifyTokens[];
// Shared by cloud-reply and cloud-find-reply, so an edit to the list changes the mutated inputs of
// both.
extern const FuzzToken kCloudReplyTokens[];
extern const FuzzToken kRelayPayloadTokens[];
void FuzzReadHidReport(const std::uint8_t* data, std::size_t size);
extern const FuzzToken kHidReportTokens[];
void FuzzDecodePeerFrame(const std::uint8_t* data, std::size_t size);
extern const FuzzToken kPeerFrameTokens[];
void FuzzDecodeHidSocketHello(const std::uint8_t* data, std::size_t size);
extern const FuzzToken kHidSocketHelloTokens[];
void FuzzCollectUsbFragments(const std::uint8_t* data, std::size_t size);
extern const FuzzToken kUsbFragmentsTokens[];
void FuzzDecompressLzo(const std::uint8_t* data, std::size_t size);
extern const FuzzToken kLzoTokens[];
void FuzzReadUpgradeFile(const std::uint8_t* data, std::size_t size);
extern const FuzzToken kUpgradeFileTokens[];
void FuzzReadPackage(const std::uint8_t* data, std::size_t size);
extern const FuzzToken kPackageTokens[];
void FuzzLoadKlpc(const std::uint8_t* data, std::size_t size);
extern const FuzzToken kKlpcTokens[];
void FuzzIapReply(const std::uint8_t* data, std::size_t size);
extern const FuzzToken kIapReplyTokens[];
void FuzzIapHidReport(const std::uint8_t* data, std::size_t size);
extern const FuzzToken kIapHidReportTokens[];
// A refused record passes here whatever its CRC; the entry aborts only when a record is taken as
// whole and its CRC is wrong.
void FuzzReadFirmwareRecord(const std::uint8_t* data, std::size_t size);
extern const FuzzToken kFirmwareRecordTokens[];
void FuzzHexToBin(const std::uint8_t* data, std::size_t size);
extern const FuzzToken kHexToBinTokens[];

// The name does three jobs: it selects the entry on the command line, names its corpus folder and
// seeds its mutation sequence. Renaming an entry therefore needs its folder renamed too, and still
// gives other mutations. Without a folder there are no seeds, and the replay mutates an empty
// input. Names must be unique, since a lookup stops at the first match. Row order only sets the
// order of a replay with no entries named. The array is visible to other files despite const
// because FuzzEntry.h declares it extern.
const FuzzEntry kFuzzEntries[] = {
    {"device-record", FuzzLoadDeviceRecord, kDeviceRecordTokens},
    {"json", FuzzParseJson, kJsonTokens},
    {"resource-image", FuzzParseResourceImage, kResourceTokens},
    {"resource-trailer", FuzzParseAppendedResources, kResourceTokens},
    {"plc-record", FuzzLoadPLCRecord, kPLCRecordTokens},
    {"serial", FuzzLoadSerialAttri, kSerialAttriTokens},
    {"xml", FuzzParseXml, kXmlTokens},
    {"attribute-list", FuzzLoadAttributeList, kAttrListTokens},
    {"attribute-list-old", FuzzLoadOldAttributeList, kAttrListTokens},
    {"png", FuzzDecodePng, kPngTokens},
    {"jpeg", FuzzDecodeJpeg, kJpegTokens},
    {"gif", FuzzDecodeGif, kGifTokens},
    {"tiff", FuzzDecodeTiff, kTiffTokens},
    {"data-link", FuzzLoadDataLinks, kDataLinkTokens},
    {"gif-library", FuzzLoadGifLibrary, kGifLibraryTokens},
    {"picture-set", FuzzReadPictureSet, kPictureSetTokens},
    {"unicode-table", FuzzLoadUnicodeTable, kUnicodeTableTokens},
    {"alarm-table", FuzzLoadAlarmTable, kAlarmTableTokens},
    {"history-table", FuzzLoadHistoryTable, kHistoryTableTokens},
    {"history-titles", FuzzLoadHistoryTitles, kHistoryTitlesTokens},
    {"recipe-table", FuzzLoadRecipeTable, kRecipeTableTokens},
    {"custom-print", FuzzLoadCustomPrint, kCustomPrintTokens},
    {"auto-print", FuzzLoadAutoPrint, kAutoPrintTokens},
    {"image-record", FuzzLoadImageRecord, kImageRecordTokens},
    {"dib-png", FuzzConvertDibToPng, kDibTokens},
    {"screen-record", FuzzLoadScreenRecord, kScreenRecordTokens},
    {"paste-controls", FuzzPasteControls, kPasteControlsTokens},
    {"style-file", FuzzStyleFile, kStyleFileTokens},
    {"clipboard-record", FuzzPasteClipboardRecord, kClipboardRecordTokens},
    {"control-record", FuzzLoadControlRecord, kControlRecordTokens},
    {"frame-placement", FuzzParseFramePlacement, kFramePlacementTokens},
    {"project-file", FuzzLoadProject, kProjectFileTokens},
    {"modbus-reply", FuzzParseModbusReply, kModbusReplyTokens},
    {"sim-read-reply", FuzzTakeSimReadReply, kSimReadReplyTokens},
    {"sim-csv-import", FuzzReadSimCsvImport, kSimCsvImportTokens},
    {"transact-reply", FuzzTransactReply, kTransactReplyTokens},
    {"mbap-reply", FuzzAssembleMbapReply, kMbapReplyTokens},
    {"relay-payload", FuzzDeliverRelayPayload, kRelayPayloadTokens},
    {"hid-report", FuzzReadHidReport, kHidReportTokens},
    {"peer-frame", FuzzDecodePeerFrame, kPeerFrameTokens},
    {"hid-socket-hello", FuzzDecodeHidSocketHello, kHidSocketHelloTokens},
    {"usb-fragments", FuzzCollectUsbFragments, kUsbFragmentsTokens},
    {"lzo", FuzzDecompressLzo, kLzoTokens},
    {"package", FuzzReadPackage, kPackageTokens},
    {"upgrade-file", FuzzReadUpgradeFile, kUpgradeFileTokens},
    {"klpc", FuzzLoadKlpc, kKlpcTokens},
    {"iap-reply", FuzzIapReply, kIapReplyTokens},
    {"iap-hid-report", FuzzIapHidReport, kIapHidReportTokens},
    {"fw-record", FuzzReadFirmwareRecord, kFirmwareRecordTokens},
    {"hex-to-bin", FuzzHexToBin, kHexToBinTokens},
    {"relay-identify", FuzzRelayIdentifyReply, kRelayIdentifyTokens},
    {"relay-broadcast", FuzzRelayBroadcast, nullptr},
    {"cloud-reply", FuzzCloudReply, kCloudReplyTokens},
    {"cloud-find-reply", FuzzCloudFindReply, kCloudReplyTokens},
    {"clipboard-replies", FuzzClipboardReplies, kClipboardRepliesTokens},
};

// Computed here because only this file sees the array's bound; through the header its size is
// unknown and sizeof would not compile. It follows the table by itself when a row is added.
const std::size_t kFuzzEntryCount = sizeof(kFuzzEntries) / sizeof(kFuzzEntries[0]);

// The result points into the static table, so it stays valid for the whole run and is not to be
// freed. Callers must handle null: the replay program reports an unknown argument, and the
// libFuzzer program aborts before its first input. The name itself must not be null, as strcmp
// reads it.
const FuzzEntry* FindFuzzEntry(const char* name) {
  for (const FuzzEntry& entry : kFuzzEntries) {
    // The whole name must match, case included: "gif" finds its own row and not "gif-library", and
    // "GIF" finds none.
    if (std::strcmp(entry.name, name) == 0) return &entry;
  }
  return nullptr;
}

// The upload of a project to the cloud web configuration service: the element with its line
// settings and parameters, the gateway, the element's instance in the gateway, the plan, the
// picture type, then the project and comm documents.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "cloud/CloudAccessManage.h"
#include "cloud/CloudJsonText.h"
#include "cloud/CommNode.h"
#include "datafeatures/GlobalAttributes.h"
#include "devices/DeviceBase.h"
#include "devices/compiler/CompileExImageMG.h"
#include "devices/plc/PLCBase.h"
#include "foundation/common/HADEXSerialAttri.h"
#include "foundation/common/JsonObject.h"
#include "foundation/common/Language.h"
#include "platform/win/CodePage.h"
#include "platform/ui/Wnd.h"
#include "platform/win/SystemTime.h"
#include "project/Project.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"

namespace {

constexpr char kCloudUploadCodeText[] = "\"code\"";
// Ids of language texts. The two picture texts are sent to the service as names; the failure texts
// end up in m_strLastError.
constexpr UINT kPlanPictureText = 11564;
constexpr UINT kPictureTypeText = 11565;
constexpr UINT kFindElementFailure = 11582;
constexpr UINT kFindGatewayFailure = 11583;
constexpr UINT kFindPlanFailure = 11584;
constexpr UINT kSaveElementFailure = 11590;
constexpr UINT kSaveGatewayFailure = 11591;
constexpr UINT kSavePlanFailure = 11592;
constexpr UINT kInstanceFailure = 11593;
constexpr UINT kPictureTypeFailure = 11594;
constexpr UINT kProjectFileFailure = 11597;
constexpr UINT kCommFileFailure = 11598;
// A find reads pages of ten records; the pages after the first only while a full page did
// not hold the name, and never more than this many.
constexpr int kFindPageSize = 10;
// At ten records a page this bounds a search to 1000 records. The paths given to FindByName carry
// size=10 as a literal, so they have to change together with kFindPageSize.
constexpr int kMostFindPages = 100;
constexpr int kDefaultSlave = 10;
// Each level takes two consecutive system parameters, so six levels cover 32 to 43.
constexpr int kFirstPasswordParameter = 32;
constexpr int kPasswordLevels = 6;

CString WithoutSpaces(LPCSTR text) {
  CString out;
  for (const char* at = text; at != nullptr && *at != '\0'; ++at)
    if (*at != ' ') out += *at;
  return out;
}

CString LoadText(UINT id) { return CLanguage::GetInstance().LoadText(id); }

// Uses local time with every part padded to two digits, so 3 February, 7:05:09 reads "02/03
// 07:05:09".
CString Remark() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  const CString when = FormatText("%02u/%02u %02u:%02u:%02u", now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond);
  return FormatText("Tavolex_%g generated at %s.", CGlobalAttributes::GetInstance().GetSoftwareVersion(), when.GetString());
}

// The defaults describe a node of data type 0, and also stand in for a node whose tag can't be
// determined.
struct tagParameterType {
  int typeValue = 0;
  int dataAttr = 0;
  int paramTypeId = 2;
};

// Decimal digits turn paramTypeId from 1 into 3 and travel as typeValue: data type 3 with two
// digits gives {2, 3, 3}, without digits {0, 3, 1}. Types 6 and 7 ignore the digits, and type 5
// has paramTypeId 4 whatever they are.
tagParameterType ParameterTypeOf(const COMM_NODE& node) {
  if (node.dataType == 0) return {};
  const int digits = node.decimalDigits;
  const int scaled = digits != 0 ? 3 : 1;
  switch (node.dataType) {
    case 2:
      return {digits, 1, scaled};
    case 3:
    case 4:
      return {digits, 3, scaled};
    case 5:
      return {digits, 7, 4};
    case 6:
      return {0, 1, 1};
    case 7:
      return {0, 3, 1};
    default:
      return {digits, 0, scaled};
  }
}

}  // namespace

// The inputs are stored before the request flag is raised and the worker started, so a worker that
// sees the flag finds them in place. Raising the flag first would let it start on the inputs of an
// earlier request.
void CCloudAccessManage::RequestUpload(CProject* project, COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri* serial,
                                       CPList<COMM_NODE>* nodes, int extraSteps, LPCSTR elementName, LPCSTR gatewayName,
                                       LPCSTR planName) {
  SetUploadInputs(project, serial, nodes, extraSteps, elementName, gatewayName, planName);
  m_uploadNumber.store(++m_requestNumber);
  m_flags.fetch_or(kUploadRequested);
  StartWorker();
}

// Project, serial settings and node list are kept as pointers, so they must outlive the upload;
// CreateParameter also writes ids into the caller's nodes. The names are stored without blanks,
// and since creating and finding both use the stored form, a name given with blanks is still found
// again.
void CCloudAccessManage::SetUploadInputs(CProject* project, COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri* serial,
                                         CPList<COMM_NODE>* nodes, int extraSteps, LPCSTR elementName,
                                         LPCSTR gatewayName, LPCSTR planName) {
  m_pProject = project;
  m_pSerial = serial;
  m_pParamList = nodes;
  m_nExtraSteps = static_cast<WORD>(extraSteps);
  m_strOriginalName = WithoutSpaces(elementName);
  m_strGatewayName = WithoutSpaces(gatewayName);
  m_strPlanName = WithoutSpaces(planName);
}

// Called once for each unit of the total that Upload computes. A step that adds a request of its
// own must either call this and raise the total, or leave both alone as CreateImageType does.
void CCloudAccessManage::CountStep() {
  ++m_nStepsDone;
  SetProgress(static_cast<WORD>(m_nStepsDone), static_cast<WORD>(m_nTotalSteps));
  PostProgress();
}

// Fills in the general text only where none is set yet, so a text left by an earlier failure
// survives. It takes m_textLock itself, so callers release theirs first.
void CCloudAccessManage::SetFailureText(int result, UINT textId) {
  if (result == 0) return;
  std::lock_guard lock(m_textLock);
  if (m_strLastError.IsEmpty()) m_strLastError = LoadText(textId);
}

int CCloudAccessManage::Upload() {
  const int nodes = m_pParamList != nullptr ? m_pParamList->GetCount() : 0;
  // The fixed part is 12: ten of the steps below count once each, UploadDocuments counts its two
  // files, and UploadParameters counts once per node. With 20 nodes and 5 extra steps the total is
  // 37.
  m_nTotalSteps = static_cast<WORD>(11 + nodes + m_nExtraSteps + 1);
  m_nStepsDone = 0;
  {
    std::lock_guard lock(m_textLock);
    m_strLastError.Empty();
  }
  using Step = int (CCloudAccessManage::*)();
  // The order follows the ids. Each find stores the id that later bodies insert: parameters need
  // the element, the instance needs element, gateway and the parameter list, the plan needs the
  // gateway, and the documents need the plan. The first nonzero result ends the run, so no later
  // step works with an id that wasn't found.
  constexpr Step kSteps[] = {&CCloudAccessManage::CreateOriginal,      &CCloudAccessManage::FindOriginal,
                             &CCloudAccessManage::ConfigureSerialPort, &CCloudAccessManage::UploadParameters,
                             &CCloudAccessManage::CreateGateway,       &CCloudAccessManage::FindGateway,
                             &CCloudAccessManage::CreateSubOriginal,   &CCloudAccessManage::FindSubOriginal,
                             &CCloudAccessManage::CreatePlan,          &CCloudAccessManage::FindPlan,
                             &CCloudAccessManage::FindImageType,       &CCloudAccessManage::UploadDocuments};
  for (Step step : kSteps)
    if (const int result = (this->*step)()) return result;
  return 0;
}

// Body and header flags are members that the sending call works from, so they are set before it.
// The reply is then read from m_reply, which makes this unsuitable for two requests at the same
// time.
int CCloudAccessManage::SendJson(LPCSTR path, const CString& body, BOOL put, JsonValue& data) {
  m_strBody = body;
  m_dwHeaderFlags = kHeaderJson | kHeaderToken;
  const int sent = SendTextRequest(path, kCloudUploadCodeText, nullptr, put);
  {
    // Clears whatever text the sending left, so that SetFailureText, which writes only into an
    // empty text, can supply the one for this step.
    std::lock_guard lock(m_textLock);
    m_strLastError.Empty();
  }
  return EvaluateReply(m_reply, std::strlen(m_reply), sent, data);
}

// The reply's data is dropped here. A step whose new id is needed later is therefore followed by a
// find that looks the record up by name. The step is counted on failure too.
int CCloudAccessManage::CreateStep(LPCSTR path, const CString& body, BOOL put, UINT failureText) {
  JsonValue data;
  const int result = SendJson(path, body, put, data);
  CountStep();
  SetFailureText(result, failureText);
  return result;
}

// Leaves id untouched unless a record matches, so the caller has to preset it. records reports the
// size of the page, from which FindByName tells whether another page can follow. A reply without a
// data object gives zero records and the request's own result.
int CCloudAccessManage::EvaluateFindReply(const char* reply, std::size_t length, int requestResult, LPCSTR nameMember,
                                          LPCSTR idMember, LPCSTR wanted, int& id, int& records) {
  records = 0;
  JsonValue data;
  const int result = EvaluateReply(reply, length, requestResult, data);
  if (result != 0 || data.GetObject() == nullptr) return result;
  const JsonValue list = data.GetMember("records");
  records = list.GetArray() != nullptr ? list->AsInt() : 0;
  for (int i = 0; i < records; ++i) {
    const JsonValue record = list.GetItem(i);
    const JsonObject* object = record.GetObject();
    if (object == nullptr || !object->HasMember(nameMember)) continue;
    // Replies are in UTF-8 while the wanted name is in the system code page, so the record's name
    // is converted before the exact, case-sensitive comparison.
    const std::string name = platform::Utf8ToAnsi(record.GetMemberString(nameMember).View());
    if (name != wanted) continue;
    if (object->HasMember(idMember)) id = record.GetMemberInt(idMember);
    // The first match wins, so of several records with the same name on a page the later ones are
    // ignored.
    break;
  }
  return result;
}

// path is a template with one %d for the page number. Success is judged by the id alone: a search
// that ends without one returns kRequestFailed even when every request succeeded.
int CCloudAccessManage::FindByName(LPCSTR path, LPCSTR nameMember, LPCSTR idMember, const CString& wanted, int& id,
                                   UINT failureText) {
  id = -1;
  for (int page = 1; page <= kMostFindPages && id < 0; ++page) {
    m_dwHeaderFlags = kHeaderToken;
    const int sent = SendGetRequest(FormatText(path, page), kCloudUploadCodeText, nullptr);
    int records = 0;
    const int result =
        EvaluateFindReply(m_reply, std::strlen(m_reply), sent, nameMember, idMember, wanted.GetString(), id, records);
    // A page that isn't full is the last one. With 23 records, pages 1 and 2 return ten each and
    // page 3 returns three, which ends the search.
    if (result != 0 || records < kFindPageSize) break;
  }
  // Counted once however many pages were read, since the total allows one unit for each find.
  CountStep();
  if (id >= 0) return 0;
  std::lock_guard lock(m_textLock);
  // Replaces any text already there, unlike SetFailureText, because not finding the name is the
  // failure to report.
  m_strLastError = LoadText(failureText);
  return kRequestFailed;
}

// Used for both the element's port and the instance's config, so the two requests carry the same
// line settings. The slave address comes from the first node only; an empty list gives 10. Without
// serial settings the line is 115200 baud, 8 data bits, no parity, 1 stop bit.
void CCloudAccessManage::GetLineSettings(int& slave, int& baud, int& dataBits, CString& parity, int& stopBits) const {
  slave = kDefaultSlave;
  if (m_pParamList != nullptr) {
    auto* head = m_pParamList->GetHead();
    if (head != nullptr && head->pItem != nullptr) slave = head->pItem->station;
  }
  baud = 115200;
  dataBits = 8;
  parity = "None";
  stopBits = 1;
  if (m_pSerial == nullptr) return;
  baud = m_pSerial->GetBaudRate();
  dataBits = m_pSerial->GetDataBits();
  // Any value but 2 becomes one stop bit, and below any parity but 1 or 2 becomes "None", so the
  // service receives one of the listed forms only.
  stopBits = m_pSerial->GetStopBits() == 2 ? 2 : 1;
  parity = m_pSerial->GetParity() == 1 ? "Odd" : m_pSerial->GetParity() == 2 ? "Even" : "None";
}

int CCloudAccessManage::CreateOriginal() {
  return CreateStep("/original",
                    FormatText("{ \"industryId\":%d, \"originalName\":\"%s\", \"originalImg\":\"original.png\", "
                           "\"remark\":\"%s\" }",
                           3, AnsiJson(m_strOriginalName).GetString(), Remark().GetString()),
                    FALSE, kSaveElementFailure);
}

int CCloudAccessManage::FindOriginal() {
  return FindByName("/original/page?size=10&current=%d&isPublic=1", "originalName", "originalId", m_strOriginalName,
                    m_nOriginalId, kFindElementFailure);
}

// Sent with put set, and with the element's id as the port's id as well, so FindOriginal must have
// run.
int CCloudAccessManage::ConfigureSerialPort() {
  int slave = 0, baud = 0, dataBits = 0, stopBits = 0;
  CString parity;
  GetLineSettings(slave, baud, dataBits, parity, stopBits);
  return CreateStep("/serialPortConfig",
                    FormatText("{ \"serialPortId\": %d, \"originalId\": %d, \"protocolId\": 1, \"slaveAddr\": %d, "
                           "\"baudrate\": %d, \"dataBits\": %d, \"parity\": \"%s\", \"stopBits\": %d }",
                           m_nOriginalId, m_nOriginalId, slave, baud, dataBits, parity.GetString(), stopBits),
                    TRUE, kSaveElementFailure);
}

int CCloudAccessManage::UploadParameters() {
  {
    std::lock_guard lock(m_textLock);
    m_strLastError.Empty();
  }
  // The list is rebuilt on every upload; entries left from an earlier run would otherwise be sent
  // again with the new instance.
  m_strParams.Empty();
  if (m_pParamList == nullptr) return 0;
  for (COMM_NODE* node : CListWalk(*m_pParamList)) {
    if (node == nullptr) continue;
    const int result = CreateParameter(*node);
    if (result != 0) {
      SetFailureText(result, kSaveElementFailure);
      return result;
    }
    // Has to follow CreateParameter, which stores the service's id in the node; the list entry
    // carries that id.
    AddParameterToList(*node);
  }
  return 0;
}

// The service's id is written back to the node. A reply without data, or with id 0, leaves the
// node's previous paramId in place.
int CCloudAccessManage::CreateParameter(COMM_NODE& node) {
  if (m_nOriginalId < 0) return kRequestFailed;
  JsonValue data;
  const int result = SendJson("/parameter", BuildParameterBody(node), FALSE, data);
  if (result == 0 && !data.IsEmpty()) {
    const int id = data->AsInt();
    if (id != 0) node.paramId = id;
  }
  CountStep();
  return result;
}

// The tag combines a prefix for word or bit, the type name and the address: a register of type
// name D at 100 gives "W_D100". On false the tag is empty, the address 0 and the function code 3,
// and callers fall back to the default parameter type.
bool CCloudAccessManage::ParameterTag(const COMM_NODE& node, CString& tag, int& functionCode, int& address) const {
  tag.Empty();
  functionCode = node.dataType != 0 ? 3 : 1;
  address = 0;
  CPLCBase* plc = m_pProject != nullptr ? m_pProject->GetPortPLC(node.port) : nullptr;
  CDeviceBase* device = m_pProject != nullptr ? m_pProject->GetDevice() : nullptr;
  if (plc == nullptr || device == nullptr) {
    functionCode = 3;
    return false;
  }
  CString typeName;
  if (node.dataType != 0) {
    plc->GetRegisterTypeName(node.addressType, typeName);
    tag = FormatText("W_%s%d", typeName.GetString(), node.address);
    address = device->GetRegisterDeviceAddress(node.port, node.addressType, node.address);
  } else {
    plc->GetCoilTypeName(node.addressType, typeName);
    // Octal coil types print their address in base 8, so address 8 of a type named X gives "B_X10"
    // rather than "B_X8".
    tag = FormatText(plc->IsOctalCoilType(node.addressType) ? "B_%s%o" : "B_%s%d", typeName.GetString(),
                 static_cast<unsigned>(node.address));
    address = device->GetCoilDeviceAddress(node.port, node.addressType, node.address, 1);
  }
  return true;
}

CString CCloudAccessManage::BuildParameterBody(const COMM_NODE& node) const {
  CString tag;
  int functionCode = 3, address = 0;
  const bool known = ParameterTag(node, tag, functionCode, address);
  const tagParameterType type = known ? ParameterTypeOf(node) : tagParameterType{};
  // The note goes into the display name alone; paramTag keeps the bare tag.
  CString name = tag;
  AppendNote(node, name);
  return FormatText(
      "{ \"paramName\":\"%s\", \"paramTag\":\"%s\", \"originalId\":%d, \"functionCode\":%d, "
      "\"paramTypeId\":%d, \"typeValue\":%d, \"dataAttr\":%d, \"dataAddr\":%d }",
      AnsiJson(name).GetString(), AnsiJson(tag).GetString(), m_nOriginalId, functionCode, type.paramTypeId,
      type.typeValue, type.dataAttr, address);
}

// Puts the note in front and the tag in brackets, so note "Flow" and tag "W_D100" give
// "Flow(W_D100)". Without a note the name stays the tag.
void CCloudAccessManage::AppendNote(const COMM_NODE& node, CString& name) {
  // One byte longer than the node's field and zeroed, so that a name filling the whole field still
  // ends in a terminator.
  char note[COMM_NODE::kNameSize + 1] = {};
  std::memcpy(note, node.name, COMM_NODE::kNameSize);
  if (note[0] == '\0') return;
  name = FormatText("%s(%s)", note, name.GetString());
}

// Appends to the array content that CreateSubOriginal puts between brackets, hence the separator
// before every entry but the first. Tag and type are worked out again exactly as for the
// parameter's own request, so both descriptions agree.
void CCloudAccessManage::AddParameterToList(const COMM_NODE& node) {
  CString tag;
  int functionCode = 0, address = 0;
  const bool known = ParameterTag(node, tag, functionCode, address);
  const tagParameterType type = known ? ParameterTypeOf(node) : tagParameterType{};
  if (!m_strParams.IsEmpty()) m_strParams += ", ";
  m_strParams +=
      FormatText("{ \"paramId\":%d, \"typeValue\":%d, \"dataAttr\":%d, \"paramName\":\"%s\",\"isShowHistory\":%d }",
             node.paramId, type.typeValue, type.dataAttr, AnsiJson(tag).GetString(), node.history);
}

int CCloudAccessManage::CreateGateway() {
  return CreateStep("/gateway",
                    FormatText("{ \"gatewayName\": \"%s\", \"networkModeId\": 1, \"remark\": \"%s\" }",
                           AnsiJson(m_strGatewayName).GetString(), Remark().GetString()),
                    FALSE, kSaveGatewayFailure);
}

int CCloudAccessManage::FindGateway() {
  return FindByName("/gateway/page?size=10&current=%d", "gatewayName", "gatewayId", m_strGatewayName, m_nGatewayId,
                    kFindGatewayFailure);
}

// Ties element, gateway and parameters together. m_strParams goes in unescaped because it is
// already JSON, with its names escaped when they were added.
int CCloudAccessManage::CreateSubOriginal() {
  int slave = 0, baud = 0, dataBits = 0, stopBits = 0;
  CString parity;
  GetLineSettings(slave, baud, dataBits, parity, stopBits);
  return CreateStep(
      "/subOriginal",
      FormatText("{ \"subOriginal\": { \"parentId\":%d, \"gatewayId\": %d, \"subOriginalName\":\"New\", \"isCarryId\": %d "
             "},  \"config\":{ \"subSerialPortId\":0, \"protocolId\":1, \"slaveAddr\":%d,\"baudrate\":%d, "
             "\"dataBits\":%d, \"parity\":\"%s\", \"stopBits\":%d },  \"params\":[%s], \"paramList\":[] }",
             m_nOriginalId, m_nGatewayId, m_nCarryId, slave, baud, dataBits, parity.GetString(), stopBits,
             m_strParams.GetString()),
      FALSE, kInstanceFailure);
}

// Instances are looked up by gateway rather than by name, as each is created under the same name
// "New". One record is requested; if a reply held several, the last one with an id would count.
int CCloudAccessManage::FindSubOriginal() {
  // Reset first, so that an id from an earlier upload can't pass for a result of this one.
  m_nSubOriginalId = -1;
  m_dwHeaderFlags = kHeaderToken;
  const int sent =
      SendGetRequest(FormatText("/subOriginal/page?size=1&current=1&gatewayId=%d", m_nGatewayId), kCloudUploadCodeText, nullptr);
  JsonValue data;
  const int result = EvaluateReply(m_reply, std::strlen(m_reply), sent, data);
  if (result == 0 && data.GetObject() != nullptr) {
    const JsonValue records = data.GetMember("records");
    const int count = records.GetArray() != nullptr ? records->AsInt() : 0;
    for (int i = 0; i < count; ++i) {
      const JsonValue record = records.GetItem(i);
      if (record.GetObject() != nullptr && record.GetObject()->HasMember("subOriginalId"))
        m_nSubOriginalId = record.GetMemberInt("subOriginalId");
    }
  }
  CountStep();
  if (m_nSubOriginalId >= 0) return 0;
  std::lock_guard lock(m_textLock);
  m_strLastError = LoadText(kInstanceFailure);
  return kRequestFailed;
}

// Needs the gateway's id from FindGateway. FindPlan then fetches the plan's id, which UploadFile
// sends with each document.
int CCloudAccessManage::CreatePlan() {
  return CreateStep("/plan",
                    FormatText("{ \"planName\":\"%s\",\"planImg\":\"%s\",\"serverId\":0,\"serverType\":0,\"showType\":1,"
                           "\"uploadMode\":0,\"gatewayIds\":[%d],\"isCarryId\":%d }",
                           AnsiJson(m_strPlanName).GetString(), AnsiJson(LoadText(kPlanPictureText)).GetString(),
                           m_nGatewayId, m_nCarryId),
                    FALSE, kSavePlanFailure);
}

int CCloudAccessManage::FindPlan() {
  return FindByName("/plan/page?size=10&current=%d", "planName", "planId", m_strPlanName, m_nPlanId, kFindPlanFailure);
}

// Sets id when a type has the wanted name, and meanwhile raises largest to the highest id passed.
// The search stops at a match, so largest covers the whole list only when nothing matched, the one
// case in which the caller uses it.
int CCloudAccessManage::EvaluatePictureTypes(const char* reply, std::size_t length, int requestResult, LPCSTR wanted,
                                             int& id, int& largest) {
  JsonValue data;
  const int result = EvaluateReply(reply, length, requestResult, data);
  const int count = data.GetArray() != nullptr ? data->AsInt() : 0;
  for (int i = 0; i < count; ++i) {
    const JsonValue record = data.GetItem(i);
    if (record.GetObject() == nullptr) continue;
    const int recordId = record.GetMemberInt("imgTypeId");
    if (record.GetObject()->HasMember("typeName") &&
        record.GetMemberString("typeName").View() == std::string_view(wanted)) {
      id = recordId;
      break;
    }
    if (recordId >= largest) largest = recordId;
  }
  return result;
}

int CCloudAccessManage::FindImageType() {
  CString wanted = LoadText(kPictureTypeText);
  // EvaluatePictureTypes compares against the raw UTF-8 of the reply, so the wanted name is
  // converted here, whereas FindByName converts the records instead.
  AnsiToUtf8(wanted);
  m_nPictureTypeId = -1;
  int largest = 0;
  m_dwHeaderFlags = kHeaderToken;
  const int sent = SendGetRequest("/configurationImgType/list", kCloudUploadCodeText, nullptr);
  int result = EvaluatePictureTypes(m_reply, std::strlen(m_reply), sent, wanted.GetString(), m_nPictureTypeId, largest);
  if (m_nPictureTypeId < 0) {
    // The new type takes the id after the highest one: a list with ids 1, 4 and 2 gives 5, and an
    // empty list gives 1.
    m_nPictureTypeId = largest + 1;
    result = CreateImageType(m_nPictureTypeId);
  }
  // One unit, whether or not the type had to be created as well.
  CountStep();
  SetFailureText(result, kPictureTypeFailure);
  return result;
}

int CCloudAccessManage::CreateImageType(int id) {
  // Loaded afresh in the system code page because AnsiJson does the conversion to UTF-8; passing
  // the already converted name would encode it twice.
  CString name = LoadText(kPictureTypeText);
  JsonValue data;
  return SendJson(
      "/configurationImgType",
      FormatText("{ \"imgTypeId\":%d, \"typeName\":\"%s\", \"orderNum\":%d }", id, AnsiJson(name).GetString(), id), FALSE,
      data);
}

// Shared by both documents, which differ in file name, type number and failure text. An empty
// document is refused before any request is made, so a project document that was never formatted
// ends the upload here.
int CCloudAccessManage::UploadFile(const CString& document, LPCSTR fileName, LPCSTR fileType, UINT failureText) {
  if (document.IsEmpty()) return kRequestFailed;
  // The form is a member used for both files, so the previous file's parts are cleared before new
  // ones are added, and Build comes after the last of them.
  m_FormData.Clear();
  m_FormData.AddFile("file", fileName, reinterpret_cast<const BYTE*>(document.GetString()), document.GetLength());
  m_FormData.AddField("fileType", fileType);
  m_FormData.AddField("planId", FormatText("%d", m_nPlanId));
  m_FormData.Build();
  m_dwHeaderFlags = kHeaderToken | kHeaderMultipart;
  const int sent = SendFormRequest("/configurationFile", kCloudUploadCodeText, TRUE);
  {
    std::lock_guard lock(m_textLock);
    m_strLastError.Empty();
  }
  JsonValue data;
  const int result = EvaluateReply(m_reply, std::strlen(m_reply), sent, data);
  CountStep();
  SetFailureText(result, failureText);
  return result;
}

int CCloudAccessManage::UploadProjectFile() {
  return UploadFile(m_strProjectDoc, "project_file.json", "1", kProjectFileFailure);
}

int CCloudAccessManage::UploadCommFile() { return UploadFile(m_strCommDoc, "comm_file.json", "2", kCommFileFailure); }

// Exports all pages first and uploads afterwards, so an export failure sends neither document. The
// project document goes out before the comm document, and a failure of the first stops the second.
int CCloudAccessManage::UploadDocuments() {
  int width = -1, height = -1, startPage = 0;
  // Emptied up front: without a project or a screen list it stays empty, and UploadFile then
  // reports failure instead of sending the document of an earlier run.
  m_strProjectDoc.Empty();
  ClearExportTexts();
  m_nPageIndex = 0;
  m_nControlId = 0;
  int result = 0;
  if (m_pProject != nullptr) {
    CCompileExImageMG& images = CCompileExImageMG::GetInstance();
    HWND window = nullptr;
    {
      // Only the handle is copied under the lock, which is released before the lengthy page
      // export.
      std::lock_guard lock(m_settingsLock);
      window = m_notifyWindow;
    }
    // The notify window's own object when it has one; else the desktop's surfaces.
    images.SetMode(window != nullptr ? CWnd::FromHandlePermanent(window) : nullptr, 1);
    const int cover = m_pProject->HasCloudCover() ? 1 : 0;
    // A project that has no current page yet opens on its first.
    const int currentPage = std::max(m_pProject->GetCurrentScreenIndex(), 0) + cover;
    result = ExportCoverPage();
    CScreensList* screens = m_pProject->GetScreensList();
    if (result == 0 && screens != nullptr) {
      // The list keeps the walk's position itself, so it is rewound before the first
      // GetNextScreen, and nothing called in the loop may walk the same list.
      screens->ResetIterator();
      while (CScreenBase* screen = screens->GetNextScreen()) {
        // Taken before the index moves on, so it is the number of the page being exported. With
        // several startup pages the last one counts, with none page 0.
        if (screen->IsStartupPage()) startPage = m_nPageIndex;
        // Images and control texts are collected per page; both are emptied so that nothing of the
        // previous screen enters this one.
        images.RemoveAll();
        screen->RenderBackgroundImage(0, 1);
        m_strPageControls.Empty();
        if ((result = ExportPageControls(screen, 0)) != 0) break;
        if ((result = ExportPage(screen)) != 0) break;
        // The document has one size for all pages, taken from the first screen exported.
        if (width < 0 || height < 0) {
          width = screen->GetWidth();
          height = screen->GetHeight();
        }
        ++m_nPageIndex;
      }
    }
    if (screens != nullptr) FormatProjectDocument(width, height, currentPage, startPage);
    // Reached after a failed export too, since the loop breaks instead of returning; the shared
    // image object is thus always emptied and its mode reset before the result is checked.
    images.RemoveAll();
    images.SetMode(nullptr, 0);
    if (result != 0) return result;
  }
  if ((result = UploadProjectFile()) != 0) return result;
  // Two device entries: the gateway found earlier, and one whose gateway is null.
  m_strDevices = FormatText("{\"gatewayId\":%d,\"dtuSn\":\"\"},{\"gatewayId\":null,\"dtuSn\":\"\"}", m_nGatewayId);
  m_strCommDoc = FormatText("{\"devices\":[%s],\"comms\":[%s]}", m_strDevices.GetString(), m_strComms.GetString());
  return UploadCommFile();
}

// Called after the page loop because it inserts the finished page list. It uses m_pProject without
// a check, so the caller must have one.
void CCloudAccessManage::FormatProjectDocument(int width, int height, int currentPage, int startPage) {
  CString permissions;
  for (int level = 0; level < kPasswordLevels; ++level) {
    const int index = kFirstPasswordParameter + 2 * level;
    const auto low = static_cast<DWORD>(m_pProject->GetSystemParameter(index) & 0xFFFF);
    const auto high = static_cast<DWORD>(m_pProject->GetSystemParameter(index + 1) & 0xFFFF);
    if (level != 0) permissions += ",";
    // The first parameter of a pair is the low word, the second the high word: 57920 and 1 give
    // 57920 + 65536 = 123456, written as a quoted string. Both are masked to 16 bits so that a
    // sign-extended low word can't overwrite the high one.
    permissions += FormatText("\"%d\"", static_cast<int>(low | (high << 16)));
  }
  m_strProjectDoc = FormatText(
      "{\"setting\":{\"width\":%d,\"height\":%d,\"deviceZoom\":1},\"curPg\":%d,\"startPg\":%d,\"allPg\":[%s],"
      "\"modified\":false,\"refreshDraw\":false,\"allImgs\":[],\"version\":%g,\"sysPermissions\":[%s],"
      "\"curLoginPermission\":0}",
      width, height, currentPage, startPage, m_strPageList.GetString(),
      CGlobalAttributes::GetInstance().GetSoftwareVersion(), permissions.GetString());
}

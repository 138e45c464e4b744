// The upload sequence against a local stand-in of the service: the requests in order with
// their bodies, the counting of steps, the parameter texts, each step's failure, and the two
// documents.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "cloud/CloudAccessManage.h"
#include "cloud/CommNode.h"
#include "devices/DeviceBase.h"
#include "devices/compiler/CompileExImageMG.h"
#include "devices/plc/PLCCollection.h"
#include "devices/plc/PLCMitsubishiBase.h"
#include "devices/support/DeviceTestEnvironment.h"
#include "editor/TavolexApp.h"
#include "foundation/common/HADEXSerialAttri.h"
#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "project/ControlFactory.h"
#include "project/DataAttributes.h"
#include "project/Project.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"
#include "support/CloudService.h"

namespace {

// A scripted local service is started once for the suite, and each test gets its own project, node
// list and client, logged in by SetUp. A test fills the project and nodes, passes them to the
// client through SetUploadInputs, runs the upload on its own thread and compares the client's ids
// and the service's request log with what the rules imply. The element, gateway and plan names
// choose which rule answers, so a test steers the sequence by its names alone. The log is shared
// by the suite and keeps growing, so a test that reads it notes its length first.
constexpr int kFX2N = 2001;
constexpr int kD = CPLCMitsubishiBase::kRegisterD;
constexpr int kX = CPLCMitsubishiBase::kCoilX;

// Names pick the service's answers: "Bad…" makes a create step fail with a message, "Mute…"
// without one, "Lost…" is never found.
const char kCloudUploadRules[] = R"([
  {"path": "/login", "body": "{\"code\":200,\"data\":{\"fullName\":\"Ana\",\"token\":\"tok-1\"}}"},
  {"path": "/original", "body_contains": "BadElement", "body": "{\"code\":501,\"msg\":\"element refused\"}"},
  {"path": "/original", "body": "{\"code\":200,\"msg\":\"ok\"}"},
  {"method": "GET", "path": "/original/page?size=10&current=1&isPublic=1",
   "body": "{\"code\":200,\"data\":{\"records\":[{\"originalName\":\"a1\",\"originalId\":1},{\"originalName\":\"a2\",\"originalId\":2},{\"originalName\":\"a3\",\"originalId\":3},{\"originalName\":\"a4\",\"originalId\":4},{\"originalName\":\"a5\",\"originalId\":5},{\"originalName\":\"a6\",\"originalId\":6},{\"originalName\":\"a7\",\"originalId\":7},{\"originalName\":\"a8\",\"originalId\":8},{\"originalName\":\"a9\",\"originalId\":9},{\"originalName\":\"a10\",\"originalId\":10}]}}"},
  {"method": "GET", "path": "/original/page?size=10&current=2&isPublic=1",
   "body": "{\"code\":200,\"data\":{\"records\":[{\"originalName\":\"MyPanel1\",\"originalId\":41},{\"originalName\":\"MuteSerial\",\"originalId\":42},{\"originalName\":\"BadParam\",\"originalId\":43}]}}"},
  {"method": "PUT", "path": "/serialPortConfig", "body_contains": "\"originalId\": 42", "status": 500, "body": ""},
  {"method": "PUT", "path": "/serialPortConfig", "body": "{\"code\":200}"},
  {"path": "/parameter", "body_contains": "W_D999", "body": "{\"code\":502,\"msg\":\"no such register\"}"},
  {"path": "/parameter", "body_contains": "W_D100", "body": "{\"code\":200,\"data\":501}"},
  {"path": "/parameter", "body_contains": "B_X10", "body": "{\"code\":200,\"data\":502}"},
  {"path": "/parameter", "body": "{\"code\":200,\"data\":503}"},
  {"path": "/gateway", "body": "{\"code\":200}"},
  {"method": "GET", "path": "/gateway/page?size=10&current=1",
   "body": "{\"code\":200,\"data\":{\"records\":[{\"gatewayName\":\"GW\",\"gatewayId\":12},{\"gatewayName\":\"NoSub\",\"gatewayId\":13},{\"gatewayName\":\"MuteSub\",\"gatewayId\":14}]}}"},
  {"path": "/subOriginal", "body_contains": "\"gatewayId\": 14", "body": "{\"code\":503}"},
  {"path": "/subOriginal", "body": "{\"code\":200}"},
  {"method": "GET", "path": "/subOriginal/page?size=1&current=1&gatewayId=12",
   "body": "{\"code\":200,\"data\":{\"records\":[{\"subOriginalId\":34}]}}"},
  {"method": "GET", "path": "/subOriginal/page?size=1&current=1&gatewayId=13", "body": "{\"code\":200,\"data\":{\"records\":[]}}"},
  {"path": "/plan", "body_contains": "BadPlan", "body": "{\"code\":504,\"msg\":\"plan refused\"}"},
  {"path": "/plan", "body": "{\"code\":200}"},
  {"method": "GET", "path": "/plan/page?size=10&current=1",
   "body": "{\"code\":200,\"data\":{\"records\":[{\"planName\":\"PN\",\"planId\":77},{\"planName\":\"MuteFile\",\"planId\":78}]}}"},
  {"method": "GET", "path": "/configurationImgType/list",
   "body": "{\"code\":200,\"data\":[{\"imgTypeId\":3,\"typeName\":\"a\"},{\"imgTypeId\":7,\"typeName\":\"b\"},{\"imgTypeId\":5,\"typeName\":\"c\"}]}"},
  {"path": "/configurationImgType", "body": "{\"code\":200}"},
  {"path": "/configurationImg", "body": "{\"code\":200,\"data\":[\"https://img/1.jpg\",\"https://img/2.jpg\"]}"},
  {"method": "PUT", "path": "/configurationFile", "body_contains": "\r\n78\r\n", "body": "{\"code\":505}"},
  {"method": "PUT", "path": "/configurationFile", "body": "{\"code\":200}"}
])";

class CloudUpload : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Keeps proxy settings from the environment from routing the loopback requests elsewhere; the
    // last argument replaces a value that is already set.
    setenv("no_proxy", "127.0.0.1,localhost", 1);
    s_service = new cloud_test::CCloudService(kCloudUploadRules);
  }
  static void TearDownTestSuite() {
    delete s_service;
    s_service = nullptr;
  }
  // The steps build on each other: the PLC needs the device that ReplaceDevice brings, and the
  // login needs the server and its certificate. A failed ASSERT here skips the test body, but
  // TearDown still runs.
  void SetUp() override {
    ASSERT_GT(s_service->Port(), 0);
    ASSERT_TRUE(m_project.ReplaceDevice(2020));
    m_project.AttachDevice();
    // Parameter tags such as W_D100 come from the PLC model of the node's port, so port 0 needs
    // one; the last test shows that a port without a model gives empty names.
    m_project.GetDevice()->SetPLC(0, CPLCCollection::GetInstance().CreatePLC(kFX2N));
    theApp.SetCurrentProject(&m_project);
    m_client.SetServer(1, "127.0.0.1", s_service->Port(), 1);
    m_client.SetVerification(1, s_service->CertificateFile().c_str());
    // The token of this answer, tok-1, is what the upload's requests must carry as their bearer
    // header.
    ASSERT_EQ(m_client.Login(), 0);
  }
  void TearDown() override {
    // The application holds a plain pointer to a member of this fixture, so it is cleared before
    // the project is destroyed.
    theApp.SetCurrentProject(nullptr);
    m_nodes.DeleteAll();
  }
  // The list takes over the new node, so the returned pointer is good only until DeleteAll. Tests
  // keep it to read the paramId that the upload writes into the node.
  COMM_NODE* AddNode(int dataType, int type, int address, int decimals = 0, const char* name = "") {
    auto* node = new COMM_NODE{};
    // This station comes back as slaveAddr 3 in the serial port and sub-element bodies; without
    // nodes the client sends 10 instead.
    node->station = 3;
    node->dataType = static_cast<BYTE>(dataType);
    node->addressType = static_cast<BYTE>(type);
    node->address = static_cast<WORD>(address);
    node->decimalDigits = static_cast<BYTE>(decimals);
    std::snprintf(node->name, sizeof node->name, "%s", name);
    EXPECT_NE(m_nodes.AddTail(node), nullptr);
    return node;
  }
  // An upload run on the test's thread; its result.
  int Run(const char* element, const char* gateway, const char* plan, CCommNodeList* nodes, int extra = 0) {
    m_client.SetUploadInputs(&m_project, nullptr, nodes, extra, element, gateway, plan);
    return m_client.Upload();
  }
  std::string LastError() {
    CString text;
    m_client.GetLastErrorText(text);
    return text.GetString();
  }

  static cloud_test::CCloudService* s_service;
  // Members are destroyed in reverse order, so the client goes before the nodes and the project it
  // points to, and the environment goes last.
  device_test::CDeviceTestEnvironment m_environment;
  CProject m_project;
  CCommNodeList m_nodes;
  CCloudAccessManage m_client;
};

cloud_test::CCloudService* CloudUpload::s_service = nullptr;

}  // namespace

namespace {

// Returns the text from the start of one marker up to, but not including, the next occurrence of
// the other. The second search begins behind the first marker, so the two cannot overlap; if
// either is missing the result is empty.
std::string BodyPart(const std::string& body, const std::string& from, const std::string& to) {
  const std::size_t start = body.find(from);
  if (start == std::string::npos) return "";
  const std::size_t end = body.find(to, start + from.size());
  return end == std::string::npos ? "" : body.substr(start, end - start);
}

TEST_F(CloudUpload, FullUploadSendsEachStepInOrder) {
  // The control on the project's first page; every page brings its background picture.
  CScreenBase* screen =
      m_project.GetScreenCount() > 0 ? m_project.GetScreensList()->GetScreenAt(0) : m_project.AddScreen();
  ASSERT_NE(screen, nullptr);
  // The path sits in a process-wide singleton, so it is emptied again after the upload to keep it
  // out of later tests.
  CCompileExImageMG::GetInstance().SetProjectPath("/tmp/cloudupload.RVLM");
  CControlBase* number = CreateControl(14, screen, 1, 0);
  ASSERT_NE(number, nullptr);
  // The id 1 given here returns as "id":1 in the project document and as ctrlId 1 in the
  // communication document.
  screen->AddControl(number, 1);
  // Port 0, station 3 and D100 are the same address as the Temp node below. That match lets the
  // documents tie the control to parameter 501.
  number->SetCOMPort(0);
  number->SetPLCStation(3);
  number->SetRegisterType(kD);
  number->SetRegisterAddr(100);
  // A level-1 password of 70000 needs both halves; level 2 stays 0.
  m_project.SetSystemParameter(32, 70000 & 0xFFFF);
  // 70000 is 1 * 65536 + 4464, so parameter 32 holds 4464 and parameter 33 holds 1. Parameters 34
  // to 43 are five more pairs, which gives the six entries of sysPermissions.
  m_project.SetSystemParameter(33, 70000 >> 16);
  for (int index = 34; index < 44; ++index) m_project.SetSystemParameter(index, 0);
  // The three nodes cover a register with a name and one decimal, a bit, and a data type 5 value
  // with two decimals. Their tags W_D100, B_X10 and W_D101 select the answers 501, 502 and,
  // through the rule without a body condition, 503.
  COMM_NODE* temp = AddNode(1, kD, 100, 1, "Temp");
  COMM_NODE* bit = AddNode(0, kX, 8);
  COMM_NODE* real = AddNode(5, kD, 101, 2);
  // The log already holds this test's login and whatever earlier tests sent, so only entries from
  // this index on belong to the upload.
  const std::size_t before = s_service->Requests().size();

  // The blanks in the element name are dropped before it is sent, and the lookup then searches for
  // MyPanel1, the spelling in the service's list.
  ASSERT_EQ(Run("My Panel 1", "GW", "PN", &m_nodes, 20), 0) << LastError();
  CCompileExImageMG::GetInstance().SetProjectPath("");
  // The run without nodes and extra takes 12 steps; three nodes and the extra 20 make 35.
  EXPECT_EQ(m_client.GetTotalSteps(), 35);
  EXPECT_EQ(m_client.GetOriginalId(), 41) << "found on the second page";
  EXPECT_EQ(m_client.GetGatewayId(), 12);
  EXPECT_EQ(m_client.GetSubOriginalId(), 34);
  EXPECT_EQ(m_client.GetPlanId(), 77);
  // The listed types 3, 7 and 5 do not include Tavolex_Upload_Only, so a new one is created with
  // the highest id plus one: 7 + 1 = 8. The list is unsorted, so taking the last id would give 6.
  EXPECT_EQ(m_client.GetPictureTypeId(), 8);
  EXPECT_EQ(temp->paramId, 501);
  EXPECT_EQ(bit->paramId, 502);
  EXPECT_EQ(real->paramId, 503);

  std::vector<cloud_test::tagLoggedRequest> all = s_service->Requests();
  std::vector<cloud_test::tagLoggedRequest> requests(all.begin() + static_cast<long>(before), all.end());
  std::vector<std::string> sent;
  for (const auto& request : requests) sent.push_back(request.method + " " + request.path);
  std::vector<std::string> expected = {"POST /original",
                                       "GET /original/page?size=10&current=1&isPublic=1",
                                       "GET /original/page?size=10&current=2&isPublic=1",
                                       "PUT /serialPortConfig",
                                       "POST /parameter",
                                       "POST /parameter",
                                       "POST /parameter",
                                       "POST /gateway",
                                       "GET /gateway/page?size=10&current=1",
                                       "POST /subOriginal",
                                       "GET /subOriginal/page?size=1&current=1&gatewayId=12",
                                       "POST /plan",
                                       "GET /plan/page?size=10&current=1",
                                       "GET /configurationImgType/list",
                                       "POST /configurationImgType",
                                       "PUT /configurationFile",
                                       "PUT /configurationFile"};
  // One picture goes out for each page, after the picture type exists and before the two files,
  // because the project document contains the picture addresses the service returns.
  expected.insert(expected.end() - 2, static_cast<std::size_t>(m_project.GetScreenCount()), "POST /configurationImg");
  // This has to be fatal, as the checks below pick requests by their position in the sequence.
  ASSERT_EQ(sent, expected);
  // Index of the first of the two closing file requests; it moves with the number of pages, unlike
  // the fixed indexes used before the pictures.
  const std::size_t files = expected.size() - 2;

  // A pattern is used because the remark carries the current time; regex_match still demands that
  // the whole body fits.
  EXPECT_TRUE(std::regex_match(
      requests[0].body, std::regex(R"(\{ "industryId":3, "originalName":"MyPanel1", "originalImg":"original.png", )"
                                   R"("remark":"Tavolex_4.87 generated at \d\d/\d\d \d\d:\d\d:\d\d\." \})")))
      << requests[0].body;
  bool json = false, token = false;
  for (const std::string& header : requests[0].headers) {
    json = json || header == "Content-Type: application/json;charset=UTF-8";
    token = token || header == "Authorization: Bearer tok-1";
  }
  EXPECT_TRUE(json && token);
  EXPECT_EQ(requests[3].body,
            R"({ "serialPortId": 41, "originalId": 41, "protocolId": 1, "slaveAddr": 3, "baudrate": 115200, )"
            R"("dataBits": 8, "parity": "None", "stopBits": 1 })");
  CDeviceBase* device = m_project.GetDevice();
  // A node's own name goes in front of its tag in brackets, while an unnamed node is sent with the
  // tag alone. The address is taken from the device, so the test does not repeat its mapping.
  EXPECT_EQ(requests[4].body,
            R"x({ "paramName":"Temp(W_D100)", "paramTag":"W_D100", "originalId":41, "functionCode":3, )x"
            R"("paramTypeId":3, "typeValue":1, "dataAttr":0, "dataAddr":)" +
                std::to_string(device->GetRegisterDeviceAddress(0, kD, 100)) + " }");
  // X addresses are written in octal, so address 8 becomes X10. A bit uses function code 1 where
  // the registers use 3.
  EXPECT_EQ(requests[5].body, R"({ "paramName":"B_X10", "paramTag":"B_X10", "originalId":41, "functionCode":1, )"
                              R"("paramTypeId":2, "typeValue":0, "dataAttr":0, "dataAddr":)" +
                                  std::to_string(device->GetCoilDeviceAddress(0, kX, 8, 1)) + " }");
  EXPECT_NE(requests[6].body.find(R"("paramTypeId":4, "typeValue":2, "dataAttr":7,)"), std::string::npos);
  EXPECT_TRUE(std::regex_match(
      requests[7].body,
      std::regex(
          R"(\{ "gatewayName": "GW", "networkModeId": 1, "remark": "Tavolex_4.87 generated at [0-9/: ]+\." \})")))
      << requests[7].body;
  // Parameters are listed in node order with the ids the service gave them, and paramName is the
  // bare tag here, so the name Temp does not appear.
  EXPECT_EQ(requests[9].body,
            R"({ "subOriginal": { "parentId":41, "gatewayId": 12, "subOriginalName":"New", "isCarryId": 0 },  )"
            R"("config":{ "subSerialPortId":0, "protocolId":1, "slaveAddr":3,"baudrate":115200, "dataBits":8, )"
            R"("parity":"None", "stopBits":1 },  "params":[{ "paramId":501, "typeValue":1, "dataAttr":0, )"
            R"("paramName":"W_D100","isShowHistory":0 }, { "paramId":502, "typeValue":0, "dataAttr":0, )"
            R"("paramName":"B_X10","isShowHistory":0 }, { "paramId":503, "typeValue":2, "dataAttr":7, )"
            R"("paramName":"W_D101","isShowHistory":0 }], "paramList":[] })");
  EXPECT_EQ(requests[11].body, R"({ "planName":"PN","planImg":"energy.png","serverId":0,"serverType":0,"showType":1,)"
                               R"("uploadMode":0,"gatewayIds":[12],"isCarryId":0 })");
  EXPECT_EQ(requests[14].body, R"({ "imgTypeId":8, "typeName":"Tavolex_Upload_Only", "orderNum":8 })");

  const std::string project = requests[files].body;
  EXPECT_NE(project.find("filename=\"project_file.json\""), std::string::npos);
  EXPECT_NE(project.find("name=\"fileType\"\r\n\r\n1\r\n"), std::string::npos);
  EXPECT_NE(project.find("name=\"planId\"\r\n\r\n77\r\n"), std::string::npos);
  // The document runs to the line break that ends its multipart section, so this also proves that
  // it was sent exactly as the client keeps it.
  const std::string document = BodyPart(project, "{\"setting\"", "\r\n");
  EXPECT_EQ(document, std::string(m_client.GetProjectDocument().GetString()));
  // A search backwards from position 0 can only match at the start, so this is a prefix test.
  EXPECT_EQ(document.rfind("{\"setting\":{\"width\":" + std::to_string(screen->GetWidth()) +
                               ",\"height\":" + std::to_string(screen->GetHeight()) +
                               ",\"deviceZoom\":1},\"curPg\":0,\"startPg\":0,\"allPg\":[{\"type\":1,\"idx\":0,",
                           0),
            0u)
      << document;
  EXPECT_NE(document.find(R"("ctrls":[{"type":12,"id":1,)"), std::string::npos) << document;
  // The three numbers are the gateway, sub-element and parameter ids, which is why those lookups
  // must come before the documents are built.
  EXPECT_NE(document.find(R"("param":[12,34,501],"readonly":false,)"), std::string::npos) << document;
  EXPECT_NE(document.find(R"("bgImage":"https://img/1.jpg")"), std::string::npos) << document;
  const std::string tail = R"(,"modified":false,"refreshDraw":false,"allImgs":[],"version":4.87,)"
                           R"("sysPermissions":["70000","0","0","0","0","0"],"curLoginPermission":0})";
  EXPECT_EQ(document.substr(document.size() - tail.size()), tail);

  const std::string comm = requests[files + 1].body;
  EXPECT_NE(comm.find("filename=\"comm_file.json\""), std::string::npos);
  EXPECT_NE(comm.find("name=\"fileType\"\r\n\r\n2\r\n"), std::string::npos);
  // The control's entry repeats the same three ids, and the second device has a null gateway.
  EXPECT_NE(comm.find(R"({"devices":[{"gatewayId":12,"dtuSn":""},{"gatewayId":null,"dtuSn":""}],)"
                      R"("comms":[{"pageId":0,"ctrlId":1,"gatewayId":12,"subOriginalId":34,"paramId":501,"url":1}]})"),
            std::string::npos)
      << comm;
}

// The result is the service's code when it sends one and 12 when there is none, as for a missing
// record or the empty status 500 answer. The text is the service's message if present, otherwise
// the step's own: MuteSub gives 503 with the client's text, BadPlan gives 504 with "plan refused".
TEST_F(CloudUpload, EachFailingStepEndsTheUploadWithItsCodeAndText) {
  struct Case {
    const char* element;
    const char* gateway;
    const char* plan;
    // D999 gives the tag W_D999, which the service refuses. The other rows run without nodes, so
    // they pass the parameter step without a request.
    int register_;  // a node at this D register, 0 for none
    int result;
    const char* error;
  } cases[] = {
      {"BadElement", "GW", "PN", 0, 501, "element refused"},
      {"LostElement", "GW", "PN", 0, 12, "Get element ID error."},
      {"MuteSerial", "GW", "PN", 0, 12, "Save element error."},
      {"BadParam", "GW", "PN", 999, 502, "no such register"},
      {"MyPanel1", "LostGW", "PN", 0, 12, "Get gateway ID error."},
      {"MyPanel1", "NoSub", "PN", 0, 12, "The element instance of gateway error."},
      {"MyPanel1", "MuteSub", "PN", 0, 503, "The element instance of gateway error."},
      {"MyPanel1", "GW", "BadPlan", 0, 504, "plan refused"},
      {"MyPanel1", "GW", "LostPlan", 0, 12, "Get plan ID error."},
      {"MyPanel1", "GW", "MuteFile", 0, 505, "Savie project file error."},
  };
  // Project and client are reused, so each row also shows that a failed upload leaves nothing
  // behind that changes the next result.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.element) + " " + c.gateway + " " + c.plan);
    m_nodes.DeleteAll();
    if (c.register_ != 0) AddNode(1, kD, c.register_);
    m_project.AddScreen();
    EXPECT_EQ(Run(c.element, c.gateway, c.plan, c.register_ != 0 ? &m_nodes : nullptr), c.result);
    EXPECT_EQ(LastError(), c.error);
  }
}

TEST_F(CloudUpload, WithoutNodesTheSlaveIsTenAndNoParameterIsSent) {
  m_project.AddScreen();
  const std::size_t before = s_service->Requests().size();
  ASSERT_EQ(Run("MyPanel1", "GW", "PN", nullptr, 0), 0);
  EXPECT_EQ(m_client.GetTotalSteps(), 12);
  const std::vector<cloud_test::tagLoggedRequest> all = s_service->Requests();
  for (std::size_t i = before; i < all.size(); ++i) {
    EXPECT_NE(all[i].path, "/parameter");
    // Logged paths include the query, so the lookup of the sub-element does not match and only the
    // POST is examined.
    if (all[i].path != "/subOriginal") continue;
    EXPECT_NE(all[i].body.find(R"("slaveAddr":10,)"), std::string::npos) << all[i].body;
    EXPECT_NE(all[i].body.find(R"("params":[], )"), std::string::npos) << all[i].body;
  }
}

TEST_F(CloudUpload, WithoutAProjectTheDocumentsStepFails) {
  // UploadDocuments is called directly, so the failure comes from the missing project and not from
  // an earlier step.
  m_client.SetUploadInputs(nullptr, nullptr, nullptr, 0, "a", "b", "c");
  EXPECT_EQ(m_client.UploadDocuments(), 12);
  EXPECT_TRUE(m_client.GetProjectDocument().IsEmpty());
}

// Rows give data type and decimals, then the expected typeValue, dataAttr and paramTypeId.
// Decimals pass through for types 1, 3, 5 and 9, so {1, 2} gives typeValue 2 and paramTypeId 3,
// but are ignored for 0, 6 and 7: {6, 3} gives 0 and 1.
TEST_F(CloudUpload, ParameterTypesByDataType) {
  struct Case {
    int dataType, decimals;
    int typeValue, dataAttr, paramType;
  } cases[] = {{1, 0, 0, 0, 1}, {1, 2, 2, 0, 3}, {2, 0, 0, 1, 1}, {3, 1, 1, 3, 3}, {4, 0, 0, 3, 1},
               {5, 2, 2, 7, 4}, {6, 3, 0, 1, 1}, {7, 3, 0, 3, 1}, {9, 1, 1, 0, 3}, {0, 4, 0, 0, 2}};
  for (const Case& c : cases) {
    COMM_NODE node{};
    node.dataType = static_cast<BYTE>(c.dataType);
    node.decimalDigits = static_cast<BYTE>(c.decimals);
    node.addressType = c.dataType == 0 ? kX : kD;
    node.address = 8;
    m_client.SetUploadInputs(&m_project, nullptr, nullptr, 0, "", "", "");
    const std::string body = m_client.BuildParameterBody(node).GetString();
    char expected[96];
    std::snprintf(expected, sizeof expected, "\"paramTypeId\":%d, \"typeValue\":%d, \"dataAttr\":%d,", c.paramType,
                  c.typeValue, c.dataAttr);
    EXPECT_NE(body.find(expected), std::string::npos) << c.dataType << " " << body;
  }
  // A port without a PLC model names nothing.
  COMM_NODE unknown{};
  // SetUp fills only port 0. Without a model, data type 5 no longer yields paramTypeId 4 and
  // dataAttr 7 but falls back to 2 and 0. The originalId is -1 because no element has been looked
  // up yet.
  unknown.port = 3;
  unknown.dataType = 5;
  EXPECT_EQ(std::string(m_client.BuildParameterBody(unknown).GetString()),
            R"({ "paramName":"", "paramTag":"", "originalId":-1, "functionCode":3, "paramTypeId":2, "typeValue":0, )"
            R"("dataAttr":0, "dataAddr":0 })");
}

}  // namespace

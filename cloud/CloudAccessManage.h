// The client of the cloud web configuration service (HTTPS, JSON replies): it keeps the
// server and the user's login, sends the service's requests and reads its replies. The login
// runs on the client's own worker, started by the first request; results reach the notify
// window as UWM_CLOUD_RESULT.
//
// The password is kept only until the login has sent it, and neither it nor the token is
// ever written out.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "foundation/common/HTTPFormData.h"
#include "foundation/common/JsonValue.h"
#include "platform/win/String.h"
#include "platform/win/WinTypes.h"

namespace COM_HARDWARE_ATTRIBUTES_EX {
class CHADEXSerialAttri;
}
namespace platform::io {
class CHttpsClient;
}
class CControlBase;
class CProject;
class CScreenBase;
struct COMM_NODE;
template <typename T>
class CPList;

constexpr UINT UWM_CLOUD_RESULT = 0x6500;
constexpr WPARAM CLOUD_LOGIN_DONE = 0x6501;
constexpr WPARAM CLOUD_UPLOAD_DONE = 0x6503;
constexpr WPARAM CLOUD_PROGRESS = 0x6504;

class CCloudAccessManage {
 public:
  // Header lines of the next request.
  static constexpr DWORD kHeaderForm = 0x01;
  static constexpr DWORD kHeaderMultipart = 0x02;
  static constexpr DWORD kHeaderJson = 0x10;
  static constexpr DWORD kHeaderToken = 0x20;
  // Request flags of the worker.
  static constexpr int kLoginRequested = 0x01;
  static constexpr int kUploadRequested = 0x04;
  static constexpr DWORD INTERNET_FLAG_SECURE = 0x00800000;
  // A failed request, or an id that is not there.
  static constexpr int kRequestFailed = 12;
  static constexpr int kReplyBufferSize = 8192;
  // The service answers on a second host of its own beside the built-in one
  // (CDefaultAttributes::kBuiltInCloudHost); an upload to either needs no cover page.
  static constexpr char kSecondCloudHost[] = "web.cloud.tavolex.com";

  // The one client of the program, made on first use.
  static CCloudAccessManage& GetInstance();

  CCloudAccessManage();
  virtual ~CCloudAccessManage();
  CCloudAccessManage(const CCloudAccessManage&) = delete;
  CCloudAccessManage& operator=(const CCloudAccessManage&) = delete;

  void SetNotifyWindow(HWND window);
  // Stops notifying the window, when it is still the one notified.
  void WithdrawNotifyWindow(HWND window);
  HWND GetNotifyWindow();
  // Without the custom flag the built-in server on port 443; the secure flag counts either way.
  // The next request opens a new connection.
  void SetServer(int custom, LPCSTR host, int port, int secure);
  // Whether the server's certificate is checked, and a CA file trusted beside the system's.
  void SetVerification(int verify, LPCSTR caFile);
  void RequestLogin(LPCSTR userName, LPCSTR password);
  // Ends the login or upload asked for so far (its result is still posted, as a failure).
  void CancelRequests();
  bool Cancelled() const { return m_cancelledUpTo.load() >= m_runningNumber.load() && m_runningNumber.load() != 0; }
  void GetLastErrorText(CString& text);
  void GetUserFullName(CString& name);
  // The name a login brings; set by hand only to show a logged-in dialog without a service.
  void SetUserFullName(LPCSTR name);
  void PostProgress();
  void SetProgress(WORD done, WORD total);

  // Pictures for the web pages, under the picture type the upload found; the URLs come back
  // in the order of the pictures. 0 or an error code.
  virtual int UploadImages(const std::vector<const BYTE*>& pictures, const std::vector<int>& sizes,
                           std::vector<CString>& urls);
  virtual int UploadImage(const BYTE* picture, int size, CString& url);
  void SetPictureTypeId(int id) { m_nPictureTypeId = id; }

  // The web export's working state: the project, the dialog's parameter nodes (may be
  // absent) and the ids the upload found on the service.
  void SetExportProject(CProject* project) { m_pProject = project; }
  void SetParameterList(CPList<COMM_NODE>* nodes) { m_pParamList = nodes; }
  void SetCloudIds(int gatewayId, int subOriginalId) {
    m_nGatewayId = gatewayId;
    m_nSubOriginalId = subOriginalId;
  }
  void SetPageIndex(int index) { m_nPageIndex = index; }
  void SetControlIdCounter(int id) { m_nControlId = id; }
  int GetControlIdCounter() const { return m_nControlId; }
  const CString& GetCommsList() const { return m_strComms; }
  // Empties the comms list, the page list and the controls of the current page.
  void ClearExportTexts();

  // Parameter bindings of the web export.
  int IsInternalRegisterControl(CControlBase* control);
  void BindControlParam(CControlBase* control, CString& text);
  void AddBinding(CControlBase* control, int urlKind);
  void AddMultiBinding(CControlBase* control, LPCSTR channels);

  // The web pages: the records go into the page list, the controls of the current page and
  // the comms list; each exported control and page counts a step of the progress.
  void SetSteps(int done, int total) {
    m_nStepsDone = done;
    m_nTotalSteps = total;
  }
  int GetStepsDone() const { return m_nStepsDone; }
  const CString& GetPageList() const { return m_strPageList; }
  const CString& GetPageControls() const { return m_strPageControls; }
  void ClearPageControls() { m_strPageControls.Empty(); }
  int ExportCoverPage();
  int ExportPageControls(CScreenBase* screen, int cover);
  int ExportPage(CScreenBase* screen);
  int ExportControl(CControlBase* control);
  void WriteCoverStatusControl(CScreenBase* cover);
  void BindCoverStatus(CScreenBase* cover, CString& text);
  void BindCurveChannels(CControlBase* curve, CString& text);
  void BindHistoryCurveChannels(CControlBase* curve, CString& text);
  void BuildHistoryTable(CControlBase* list, CString& text);
  // The fore colour text, the font name (JSON-escaped UTF-8) and the point size text.
  void GetFontAndColorTexts(CControlBase* control, CString& foreColor, CString& fontName, CString& fontSize);

  // The upload: the inputs are kept (spaces taken out of the names) and the worker runs
  // Upload, reporting each counted step and the result to the notify window. The project,
  // the serial settings and the nodes stay the caller's and unchanged until the result,
  // except the nodes' parameter ids.
  void RequestUpload(CProject* project, COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri* serial,
                     CPList<COMM_NODE>* nodes, int extraSteps, LPCSTR elementName, LPCSTR gatewayName,
                     LPCSTR planName);
  void SetUploadInputs(CProject* project, COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri* serial,
                       CPList<COMM_NODE>* nodes, int extraSteps, LPCSTR elementName, LPCSTR gatewayName,
                       LPCSTR planName);
  // The device serial number choice the sub-element and the plan carry.
  void SetCarryId(int carryId) { m_nCarryId = carryId; }
  int Upload();
  int UploadDocuments();
  int GetTotalSteps() const { return m_nTotalSteps; }
  const CString& GetProjectDocument() const { return m_strProjectDoc; }
  const CString& GetCommDocument() const { return m_strCommDoc; }
  int GetOriginalId() const { return m_nOriginalId; }
  int GetGatewayId() const { return m_nGatewayId; }
  int GetSubOriginalId() const { return m_nSubOriginalId; }
  int GetPlanId() const { return m_nPlanId; }
  int GetPictureTypeId() const { return m_nPictureTypeId; }
  // The steps, each on the client's fields; 0 or an error code with the last error text set.
  int CreateOriginal();
  int FindOriginal();
  int ConfigureSerialPort();
  int UploadParameters();
  int CreateParameter(COMM_NODE& node);
  CString BuildParameterBody(const COMM_NODE& node) const;
  static void AppendNote(const COMM_NODE& node, CString& name);
  void AddParameterToList(const COMM_NODE& node);
  int CreateGateway();
  int FindGateway();
  int CreateSubOriginal();
  int FindSubOriginal();
  int CreatePlan();
  int FindPlan();
  int FindImageType();
  int CreateImageType(int id);
  int UploadProjectFile();
  int UploadCommFile();
  // The reply of a find page: the id of the first record named `wanted` (id unchanged when
  // none is) and the number of records of the page; the reply evaluation's result.
  int EvaluateFindReply(const char* reply, std::size_t length, int requestResult, LPCSTR nameMember,
                        LPCSTR idMember, LPCSTR wanted, int& id, int& records);
  // The picture type list: the id of the type named `wanted` (UTF-8), else the largest id of
  // the others in `largest`; the reply evaluation's result.
  int EvaluatePictureTypes(const char* reply, std::size_t length, int requestResult, LPCSTR wanted, int& id,
                           int& largest);

  // Runs the login now on the calling thread (the worker's step); 0 or an error code.
  int Login();
  static bool UsableToken(const std::string& token);
  int RefuseToken();
  bool HasToken() const { return !m_strToken.IsEmpty(); }
  // Ends the worker (a running request is cut off); the client takes no further requests.
  void Stop();

  // The reply evaluation of a reply text (at most its length, or up to a zero byte): the
  // service's "code" (200 success; else "msg" becomes the last error text), otherwise the
  // request's own result. `data` gets the reply's "data" when the code is 200, else nothing.
  int EvaluateReply(const char* reply, std::size_t length, int requestResult, JsonValue& data);
  // Header text of the flags, each line ended by a line feed.
  CString BuildHeaders(DWORD flags) const;
  // A form value percent-encoded byte by byte (unreserved characters stay).
  static std::string FormEscape(const char* text);

 private:
  int OpenConnection();
  int SendTextRequest(LPCSTR path, LPCSTR expected, LPCSTR secondExpected, BOOL put);
  int SendGetRequest(LPCSTR path, LPCSTR expected, LPCSTR secondExpected);
  int SendFormRequest(LPCSTR path, LPCSTR expected, BOOL put);
  int SendRequest(const char* verb, LPCSTR path, const BYTE* body, std::size_t size, LPCSTR expected,
                  LPCSTR secondExpected);
  int SendPictures(const std::vector<const BYTE*>& pictures, const std::vector<int>& sizes, bool several,
                   std::vector<CString>& urls);
  void SetLastErrorText(const char* text);
  void StepDone();
  void CountStep();
  void SetFailureText(int result, UINT textId);
  int SendJson(LPCSTR path, const CString& body, BOOL put, JsonValue& data);
  int CreateStep(LPCSTR path, const CString& body, BOOL put, UINT failureText);
  int FindByName(LPCSTR pathFormat, LPCSTR nameMember, LPCSTR idMember, const CString& wanted, int& id,
                 UINT failureText);
  void GetLineSettings(int& slave, int& baud, int& dataBits, CString& parity, int& stopBits) const;
  bool ParameterTag(const COMM_NODE& node, CString& tag, int& functionCode, int& address) const;
  int UploadFile(const CString& document, LPCSTR fileName, LPCSTR fileType, UINT failureText);
  void FormatProjectDocument(int width, int height, int currentPage, int startPage);
  // The picture's address (JSON-escaped), empty when the cache has no such picture or the
  // upload failed.
  CString UploadPicture(CScreenBase* screen, CControlBase* control, int key);
  // One address per key, in the keys' order; `foundOnly` leaves absent pictures out of the
  // upload, else they go as empty parts.
  std::vector<CString> UploadPictures(CControlBase* control, const std::vector<int>& keys, bool foundOnly);
  static bool HasPicture(CControlBase* control, int key);
  void AppendControlRecord(const CString& record);
  void AddChannel(CString& channels, const COMM_NODE& record);
  bool HistoryItemRecord(int nodeId, COMM_NODE& record);
  int WriteControlRecord(CControlBase* control);
  int WriteProgressRecord(CControlBase* control, const CString& fore, const CString& font, const CString& size,
                          const CString& back, const CString& line);
  int WriteListRecord(CControlBase* control, const CString& font, const CString& size);
  int WritePictureListRecord(CControlBase* control);
  int WriteCurveRecord(CControlBase* control, const CString& font, const CString& size, const CString& back);
  void PostResult(WPARAM what, LPARAM result);
  void StartWorker();
  void ThreadProc();

  std::mutex m_workerMutex;
  std::thread m_worker;
  bool m_workerEnded = false;
  std::atomic<int> m_stop{0};
  // Each login or upload asked for gets the next number; a dialog that goes away cancels every
  // number given so far: the request in flight ends at once, and so does any later request of
  // the same login or upload, while one asked for afterwards runs.
  std::atomic<unsigned> m_requestNumber{0};
  std::atomic<unsigned> m_loginNumber{0};   // the newest login's number
  std::atomic<unsigned> m_uploadNumber{0};  // the newest upload's number
  std::atomic<unsigned> m_cancelledUpTo{0};
  std::atomic<unsigned> m_runningNumber{0};
  // The last error text is the client's own account of the reply (a status line other than 200,
  // a reply cut at the buffer); a picture upload has words of its own for those.
  bool m_bStatusLineIsError = false;
  std::atomic<int> m_flags{0};

  // Guards the notify window, the server settings and the credentials the UI thread hands over.
  std::mutex m_settingsLock;
  HWND m_notifyWindow = nullptr;
  int m_reconnect = 0;
  CString m_strHost;
  int m_nPort = 443;
  DWORD m_dwConnectionFlags = INTERNET_FLAG_SECURE;
  int m_nVerify = 1;
  CString m_strCaFile;
  std::string m_userName;
  std::string m_password;

  std::unique_ptr<platform::io::CHttpsClient> m_pClient;
  DWORD m_dwHeaderFlags = 0;
  CString m_strBody;
  COMMON_EX::CHTTPFormData m_FormData;
  char m_reply[kReplyBufferSize] = {};

  // Guards the last error text and the full name against the UI thread's copies.
  std::mutex m_textLock;
  CString m_strUserFullName;
  CString m_strLastError;
  CString m_strToken;

  int m_nPictureTypeId = -1;

  // The web export: owned by the upload's caller, used by the worker during the run.
  CProject* m_pProject = nullptr;
  CPList<COMM_NODE>* m_pParamList = nullptr;
  int m_nGatewayId = -1;
  int m_nSubOriginalId = -1;
  int m_nPageIndex = 0;
  int m_nControlId = 0;
  int m_nLastParamId = 0;
  CString m_strComms;
  CString m_strPageList;
  CString m_strPageControls;
  int m_nStepsDone = 0;
  int m_nTotalSteps = 0;
  COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri* m_pSerial = nullptr;
  WORD m_nExtraSteps = 0;
  int m_nCarryId = 0;
  CString m_strOriginalName;
  CString m_strGatewayName;
  CString m_strPlanName;
  CString m_strParams;
  int m_nOriginalId = -1;
  int m_nPlanId = -1;
  CString m_strProjectDoc;
  CString m_strCommDoc;
  CString m_strDevices;
  std::atomic<DWORD> m_dwProgress{0};
};

// Text conversions for what goes to or comes from the cloud: in place; a failed conversion
// leaves the text as it was. An empty UTF-16 text leaves the out text unchanged.
void AnsiToUtf8(CString& text);
void Utf8ToAnsi(CString& text);
void WideToUtf8(LPCWSTR text, CString& out);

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

namespace platform::io {
class CHttpsClient;
}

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
  static constexpr DWORD INTERNET_FLAG_SECURE = 0x00800000;
  // A failed request, or an id that is not there.
  static constexpr int kRequestFailed = 12;
  static constexpr int kReplyBufferSize = 8192;

  // The one client of the program, made on first use.
  static CCloudAccessManage& GetInstance();

  CCloudAccessManage();
  virtual ~CCloudAccessManage();
  CCloudAccessManage(const CCloudAccessManage&) = delete;
  CCloudAccessManage& operator=(const CCloudAccessManage&) = delete;

  void SetNotifyWindow(HWND window);
  // Without the custom flag the built-in server on port 443; the secure flag counts either way.
  // The next request opens a new connection.
  void SetServer(int custom, LPCSTR host, int port, int secure);
  // Whether the server's certificate is checked, and a CA file trusted beside the system's.
  void SetVerification(int verify, LPCSTR caFile);
  void RequestLogin(LPCSTR userName, LPCSTR password);
  void GetLastErrorText(CString& text);
  void GetUserFullName(CString& name);
  void PostProgress();
  void SetProgress(WORD done, WORD total);

  // Pictures for the web pages, under the picture type the upload found; the URLs come back
  // in the order of the pictures. 0 or an error code.
  int UploadImages(const std::vector<const BYTE*>& pictures, const std::vector<int>& sizes,
                   std::vector<CString>& urls);
  int UploadImage(const BYTE* picture, int size, CString& url);
  void SetPictureTypeId(int id) { m_nPictureTypeId = id; }

  // Runs the login now on the calling thread (the worker's step); 0 or an error code.
  int Login();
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
  void PostResult(WPARAM what, LPARAM result);
  void StartWorker();
  void ThreadProc();

  std::mutex m_workerMutex;
  std::thread m_worker;
  bool m_workerEnded = false;
  std::atomic<int> m_stop{0};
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
  std::atomic<DWORD> m_dwProgress{0};
};

// Text conversions for what goes to or comes from the cloud: in place; a failed conversion
// leaves the text as it was. An empty UTF-16 text leaves the out text unchanged.
void AnsiToUtf8(CString& text);
void Utf8ToAnsi(CString& text);
void WideToUtf8(LPCWSTR text, CString& out);

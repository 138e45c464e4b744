/*
 * Logs in to the cloud service and uploads to it from one background thread, and posts each
 * outcome to the notify window. A request sets a bit in m_flags and starts the thread; ThreadProc
 * takes the bit, runs Login or Upload and passes the result to PostResult. Each exchange goes
 * through SendRequest, which leaves the reply in m_reply, and EvaluateReply turns that into a
 * result code and the reply's data. m_settingsLock guards the settings and credentials handed in,
 * m_textLock the name and error text read back. The token, header flags, body and reply buffer
 * have no lock, so exchanges must not overlap. Picture uploads send the token Login stored, so a
 * login comes first.
 */
#include "cloud/CloudAccessManage.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>

#include "foundation/common/JsonObject.h"
#include "foundation/common/JsonParser.h"
#include "foundation/common/Language.h"
#include "platform/io/HttpsClient.h"
#include "platform/ui/Message.h"
#include "platform/win/CodePage.h"
#include "platform/win/SystemTime.h"
#include "project/DefaultAttributes.h"

namespace {

constexpr UINT kPicturesErrorText = 11595;
constexpr UINT kPictureErrorText = 11596;
// The quotes belong to the search text: they make it match the JSON member rather than the bare
// word inside some message.
constexpr char kCodeText[] = "\"code\"";

// Overwrites a secret before its memory is given back.
void Wipe(std::string& secret) {
  // clear() only resets the length and leaves the characters in the buffer, so the fill has to
  // come first.
  std::fill(secret.begin(), secret.end(), '\0');
  secret.clear();
}

void Wipe(CString& secret) {
  for (int i = 0; i < secret.GetLength(); ++i) secret.SetAt(i, '\0');
  secret.Empty();
}

// The ranges are written out so that the answer does not depend on the locale, as isalnum's does;
// bytes from 0x80 up are refused and get escaped.
bool Unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

}  // namespace

CCloudAccessManage& CCloudAccessManage::GetInstance() {
  static CCloudAccessManage client;
  return client;
}

CCloudAccessManage::CCloudAccessManage() : m_strHost(CDefaultAttributes::kBuiltInCloudHost) {}

CCloudAccessManage::~CCloudAccessManage() {
  // The worker reads the password and writes the token, so it must be joined before either is
  // wiped.
  Stop();
  Wipe(m_password);
  Wipe(m_strToken);
}

void CCloudAccessManage::StartWorker() {
  std::lock_guard lock(m_workerMutex);
  // A started thread stays joinable until Stop joins it, so repeated requests share one worker.
  // m_workerEnded keeps a request made after Stop from starting another.
  if (m_worker.joinable() || m_workerEnded) return;
  m_worker = std::thread([this] { ThreadProc(); });
}

// m_stop ends the worker's loop and is also the stop flag given to the HTTPS client, so it is set
// before the join. A second call finds nothing to join. The worker itself must not call this, as
// it would join itself.
void CCloudAccessManage::Stop() {
  std::lock_guard lock(m_workerMutex);
  m_workerEnded = true;
  m_stop.store(1);
  if (m_worker.joinable()) m_worker.join();
}

// fetch_and returns the old bits, so a request is tested and taken in one atomic step. One that
// arrives while its kind is running sets the bit again and is served in the next round; two that
// arrive before the bit is taken are served by a single run.
void CCloudAccessManage::ThreadProc() {
  while (m_stop.load() == 0) {
    // A request runs under the number of its own kind, read after its flag is taken: the one
    // of the request taken, or of a later one of the same kind. The newest number of any kind
    // would let a login cancelled while it waited run under the number of an upload asked for
    // after the cancel.
    if ((m_flags.fetch_and(~kLoginRequested) & kLoginRequested) != 0) {
      m_runningNumber.store(m_loginNumber.load());
      PostResult(CLOUD_LOGIN_DONE, Login());
    }
    // Tested after the login, so when both were asked for, the upload runs with the token just
    // obtained.
    if ((m_flags.fetch_and(~kUploadRequested) & kUploadRequested) != 0) {
      m_runningNumber.store(m_uploadNumber.load());
      PostResult(CLOUD_UPLOAD_DONE, Upload());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  m_pClient.reset();
}

void CCloudAccessManage::SetNotifyWindow(HWND window) {
  std::lock_guard lock(m_settingsLock);
  m_notifyWindow = window;
}

void CCloudAccessManage::SetUserFullName(LPCSTR name) {
  std::lock_guard lock(m_textLock);
  m_strUserFullName = name != nullptr ? name : "";
}

HWND CCloudAccessManage::GetNotifyWindow() {
  std::lock_guard lock(m_settingsLock);
  return m_notifyWindow;
}

void CCloudAccessManage::WithdrawNotifyWindow(HWND window) {
  std::lock_guard lock(m_settingsLock);
  // A dialog that closes after another has registered itself must not silence the newer one, hence
  // the comparison under the lock.
  if (m_notifyWindow == window) m_notifyWindow = nullptr;
}

void CCloudAccessManage::SetServer(int custom, LPCSTR host, int port, int secure) {
  std::lock_guard lock(m_settingsLock);
  if (custom) {
    m_strHost = host != nullptr ? host : "";
    m_nPort = port;
  } else {
    m_strHost = CDefaultAttributes::kBuiltInCloudHost;
    m_nPort = CDefaultAttributes::kBuiltInCloudPort;
  }
  m_dwConnectionFlags = secure ? INTERNET_FLAG_SECURE : 0;
  // Only marks the change, as the worker may be in the middle of a request on m_pClient; the next
  // SendRequest applies it through OpenConnection.
  m_reconnect = 1;
}

void CCloudAccessManage::SetVerification(int verify, LPCSTR caFile) {
  std::lock_guard lock(m_settingsLock);
  m_nVerify = verify ? 1 : 0;
  m_strCaFile = caFile != nullptr ? caFile : "";
  m_reconnect = 1;
}

void CCloudAccessManage::RequestLogin(LPCSTR userName, LPCSTR password) {
  {
    std::lock_guard lock(m_settingsLock);
    m_userName = userName != nullptr ? userName : "";
    // Assignment may move to a new buffer or overwrite only part of a longer old password, so the
    // old one is wiped first.
    Wipe(m_password);
    m_password = password != nullptr ? password : "";
  }
  // The number is stored before the flag is raised because the worker reads it after taking the
  // flag. In the other order, login 2 could run under number 1 and end at once if 1 had been
  // cancelled.
  m_loginNumber.store(++m_requestNumber);
  m_flags.fetch_or(kLoginRequested);
  StartWorker();
}

// With numbers 1 to 3 given, this stores 3: Cancelled() then holds for a running request numbered
// 3 or less, while number 4 runs normally.
void CCloudAccessManage::CancelRequests() { m_cancelledUpTo.store(m_requestNumber.load()); }

void CCloudAccessManage::GetLastErrorText(CString& text) {
  std::lock_guard lock(m_textLock);
  text = m_strLastError;
}

void CCloudAccessManage::GetUserFullName(CString& name) {
  std::lock_guard lock(m_textLock);
  name = m_strUserFullName;
}

void CCloudAccessManage::SetLastErrorText(const char* text) {
  std::lock_guard lock(m_textLock);
  m_strLastError = text != nullptr ? text : "";
}

void CCloudAccessManage::PostResult(WPARAM what, LPARAM result) {
  // The handle is copied out so that the lock is not held during PostMessage. Without a window the
  // result is dropped.
  HWND window = nullptr;
  {
    std::lock_guard lock(m_settingsLock);
    window = m_notifyWindow;
  }
  if (window != nullptr) PostMessage(window, UWM_CLOUD_RESULT, what, result);
}

void CCloudAccessManage::SetProgress(WORD done, WORD total) {
  // Both counts share one atomic value, so a reader never pairs one step's count with another's
  // total: 3 of 20 becomes 0x00030014.
  m_dwProgress.store((static_cast<DWORD>(done) << 16) | total);
}

void CCloudAccessManage::PostProgress() { PostResult(CLOUD_PROGRESS, static_cast<LPARAM>(m_dwProgress.load())); }

CString CCloudAccessManage::BuildHeaders(DWORD flags) const {
  CString headers;
  if (flags & kHeaderForm) headers += "Content-Type: application/x-www-form-urlencoded;charset=UTF-8\n";
  if (flags & kHeaderJson) headers += "Content-Type: application/json;charset=UTF-8\n";
  if (flags & kHeaderToken) {
    headers += "Authorization: Bearer ";
    headers += m_strToken;
    headers += "\n";
  }
  if (flags & kHeaderMultipart) {
    headers += "Content-Type: multipart/form-data; boundary=";
    // The header must name the same boundary that separates the parts of the body, so both come
    // from m_FormData.
    headers += m_FormData.GetBoundary();
    headers += "\n";
  }
  return headers;
}

// Turns "a b&c" into "a%20b%26c"; a null text gives an empty result.
std::string CCloudAccessManage::FormEscape(const char* text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string escaped;
  for (const char* at = text; at != nullptr && *at != '\0'; ++at) {
    // With a signed char, a byte such as 0xE9 would be negative and index before the start of
    // kHex; unsigned, it becomes "%E9".
    const auto c = static_cast<unsigned char>(*at);
    if (Unreserved(c)) {
      escaped += static_cast<char>(c);
    } else {
      escaped += '%';
      escaped += kHex[c >> 4];
      escaped += kHex[c & 0x0F];
    }
  }
  return escaped;
}

int CCloudAccessManage::OpenConnection() {
  // Held throughout, so the client gets a matching set of settings: a change made during the call
  // waits and then raises m_reconnect again.
  std::lock_guard lock(m_settingsLock);
  if (!m_pClient) {
    m_pClient = std::make_unique<platform::io::CHttpsClient>();
    m_pClient->SetStopFlag(&m_stop);
    m_pClient->SetCancelTest([this] { return Cancelled(); });
  }
  m_pClient->SetServer(m_strHost, m_nPort, (m_dwConnectionFlags & INTERNET_FLAG_SECURE) != 0);
  m_pClient->SetVerification(m_nVerify != 0, m_strCaFile);
  m_reconnect = 0;
  return 0;
}

int CCloudAccessManage::SendRequest(const char* verb, LPCSTR path, const BYTE* body, std::size_t size,
                                    LPCSTR expected, LPCSTR secondExpected) {
  // Callers evaluate m_reply even after a failure. Emptied here, it makes EvaluateReply pass the
  // failure code on instead of judging the previous reply.
  std::memset(m_reply, 0, sizeof m_reply);
  m_bStatusLineIsError = false;
  bool reconnect = false;
  {
    std::lock_guard lock(m_settingsLock);
    reconnect = m_reconnect != 0;
  }
  if (!m_pClient || reconnect) {
    const int opened = OpenConnection();
    if (opened != 0) return opened;
  }
  const CString headers = BuildHeaders(m_dwHeaderFlags);
  const DWORD sent = m_pClient->Send(verb, path, headers, body, size);
  if (sent != 0) {
    SetLastErrorText(m_pClient->GetErrorText().c_str());
    return static_cast<int>(sent);
  }
  if (m_pClient->GetStatus() != 200) {
    // Code 12 has no words of its own: the status line says what went wrong.
    SetLastErrorText(m_pClient->GetStatusText().c_str());
    m_bStatusLineIsError = true;
    return kRequestFailed;
  }
  // The text searches here and the callers' strlen need a zero after the copied bytes. It comes
  // from the clearing above, so the reply must be shorter than kReplyBufferSize.
  std::memcpy(m_reply, m_pClient->GetReply(), m_pClient->GetReplyLength());
  const bool complete = std::strstr(m_reply, expected) != nullptr &&
                        (secondExpected == nullptr || std::strstr(m_reply, secondExpected) != nullptr);
  if (complete) return 0;
  // Code 12 has no words of its own: a reply cut at the buffer says so, as its missing part is
  // why the request failed; any other names the text it lacks. A service code in the reply
  // replaces this with the service's own message.
  m_bStatusLineIsError = true;
  if (m_pClient->ReplyWasCut()) {
    SetLastErrorText(("The server's reply was longer than " + std::to_string(platform::io::CHttpsClient::kMaxReply) +
                      " bytes and was cut there.")
                         .c_str());
    return kRequestFailed;
  }
  // When the first text is present, the second must be the one lacking, and so is not null: a null
  // second text counts as found above.
  const char* missing = std::strstr(m_reply, expected) == nullptr ? expected : secondExpected;
  const std::string quoted = missing[0] == '"' ? missing : "\"" + std::string(missing) + "\"";
  SetLastErrorText(("The server's reply has no " + quoted + ".").c_str());
  return kRequestFailed;
}

int CCloudAccessManage::SendTextRequest(LPCSTR path, LPCSTR expected, LPCSTR secondExpected, BOOL put) {
  return SendRequest(put ? "PUT" : "POST", path, reinterpret_cast<const BYTE*>(m_strBody.GetString()),
                     static_cast<std::size_t>(m_strBody.GetLength()), expected, secondExpected);
}

int CCloudAccessManage::SendGetRequest(LPCSTR path, LPCSTR expected, LPCSTR secondExpected) {
  return SendRequest("GET", path, nullptr, 0, expected, secondExpected);
}

int CCloudAccessManage::SendFormRequest(LPCSTR path, LPCSTR expected, BOOL put) {
  return SendRequest(put ? "PUT" : "POST", path, m_FormData.GetBody(), static_cast<std::size_t>(m_FormData.GetBodySize()),
                     expected, nullptr);
}

// A service code other than 200 outranks the request's own result: if the request gave 12 because
// "token" was lacking and the reply has code 401, this returns 401 with the "msg" text. With code
// 200 the 12 stands, though data is filled. A reply that is no object or has no code also leaves
// the request's result.
int CCloudAccessManage::EvaluateReply(const char* replyText, std::size_t length, int requestResult, JsonValue& data) {
  data.Release();
  const JsonValue reply = ParseJson(replyText, length);
  const JsonObject* object = reply.GetObject();
  if (object == nullptr || !object->HasMember("code")) return requestResult;
  const int code = reply.GetMemberInt("code");
  if (code == 200) {
    data = reply.GetMember("data");
    return requestResult;
  }
  std::string message;
  if (object->HasMember("msg")) message = platform::Utf8ToAnsi(reply.GetMemberString("msg").View());
  SetLastErrorText(message.c_str());
  return code;
}

int CCloudAccessManage::Login() {
  {
    std::lock_guard lock(m_textLock);
    m_strUserFullName.Empty();
    m_strLastError.Empty();
  }
  // Dropped before anything is sent, so a failed login leaves no earlier user's token behind.
  Wipe(m_strToken);
  std::string userName;
  std::string password;
  {
    std::lock_guard lock(m_settingsLock);
    userName = m_userName;
    // Swapping empties the member under the lock without making a second copy; each login
    // therefore needs its password handed over anew.
    password.swap(m_password);
  }
  // Both values percent-encoded as typed: an "&" or "=" in a password stays part of it.
  std::string body = "username=" + FormEscape(userName.c_str()) + "&password=" + FormEscape(password.c_str());
  Wipe(password);
  m_strBody = body.c_str();
  Wipe(body);
  m_dwHeaderFlags = kHeaderForm;
  const int sent = SendTextRequest("/login", kCodeText, "token", FALSE);
  Wipe(m_strBody);

  JsonValue data;
  const int result = EvaluateReply(m_reply, std::strlen(m_reply), sent, data);
  if (data.GetObject() != nullptr) {
    const std::string fullName = platform::Utf8ToAnsi(data.GetMemberString("fullName").View());
    {
      std::lock_guard lock(m_textLock);
      m_strUserFullName = fullName.c_str();
    }
    if (data.GetObject()->HasMember("token")) {
      const std::string token(data.GetMemberString("token").View());
      // Tested before the token is stored, so after a refusal m_strToken is still empty and
      // HasToken() is false.
      if (!UsableToken(token)) return RefuseToken();
      m_strToken = token.c_str();
    }
  }
  std::memset(m_reply, 0, sizeof m_reply);  // the reply carried the token
  // The word may stand anywhere in the reply; only a token in its data is a login.
  if (result == 0 && m_strToken.IsEmpty()) {
    SetLastErrorText("The server's login reply has no token.");
    return kRequestFailed;
  }
  return result;
}

// The token goes into a header line as it came: a line break or any other control character in
// it would add lines of the server's choosing to every later request.
bool CCloudAccessManage::UsableToken(const std::string& token) {
  // Unsigned, so that bytes from 0x80 up do not compare as negative and get refused. An empty
  // token passes here; Login's last check catches it.
  return std::none_of(token.begin(), token.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
}

int CCloudAccessManage::RefuseToken() {
  // Login returns straight after this and skips its own clearing, so the refused token is erased
  // from the buffer here.
  std::memset(m_reply, 0, sizeof m_reply);
  SetLastErrorText("The server's login reply carries a token that is not valid.");
  return kRequestFailed;
}

int CCloudAccessManage::SendPictures(const std::vector<const BYTE*>& pictures, const std::vector<int>& sizes,
                                     bool several, std::vector<CString>& urls) {
  urls.clear();
  m_FormData.Clear();
  // If the lists differ in length, the surplus entries of the longer one are ignored.
  const std::size_t count = std::min(pictures.size(), sizes.size());
  for (std::size_t i = 0; i < count; ++i) {
    char name[32];
    // Several pictures are named from Image_1.jpg on. The single name has no placeholder, and
    // printf ignores the extra argument.
    std::snprintf(name, sizeof name, several ? "Image_%zu.jpg" : "Image.jpg", i + 1);
    m_FormData.AddFile("files", name, pictures[i], sizes[i]);
  }
  char typeId[16];
  std::snprintf(typeId, sizeof typeId, "%d", m_nPictureTypeId);
  m_FormData.AddField("imgTypeId", typeId);
  m_FormData.Build();
  m_dwHeaderFlags = kHeaderToken | kHeaderMultipart;
  {
    std::lock_guard lock(m_textLock);
    // Emptied so that the test at the end sees only text set by this request.
    m_strLastError.Empty();
  }
  const int sent = SendFormRequest("/configurationImg", kCodeText, FALSE);
  JsonValue data;
  const int result = EvaluateReply(m_reply, std::strlen(m_reply), sent, data);
  if (data.GetArray() != nullptr) {
    // An array reads as its number of elements.
    const int items = data->AsInt();
    for (int i = 0; i < items && (several || i < 1); ++i) {
      urls.emplace_back(std::string(data.GetItemString(i).View()).c_str());
    }
  }
  if (result != 0) {
    std::lock_guard lock(m_textLock);
    // A message from the service or a transport error stays; the general text replaces an empty
    // message or the client's own account of the reply. The member is assigned directly because
    // SetLastErrorText would lock m_textLock a second time.
    if (m_strLastError.IsEmpty() || m_bStatusLineIsError) m_strLastError = CLanguage::GetInstance().LoadText(several ? kPicturesErrorText : kPictureErrorText);
  }
  return result;
}

int CCloudAccessManage::UploadImages(const std::vector<const BYTE*>& pictures, const std::vector<int>& sizes,
                                     std::vector<CString>& urls) {
  return SendPictures(pictures, sizes, true, urls);
}

int CCloudAccessManage::UploadImage(const BYTE* picture, int size, CString& url) {
  std::vector<CString> urls;
  const int result = SendPictures({picture}, {size}, false, urls);
  // The caller's url keeps its old value when the reply brought no address.
  if (!urls.empty()) url = urls.front();
  return result;
}

void AnsiToUtf8(CString& text) { text = platform::AnsiToUtf8(std::string_view(text.GetString(), text.GetLength())).c_str(); }

void Utf8ToAnsi(CString& text) { text = platform::Utf8ToAnsi(std::string_view(text.GetString(), text.GetLength())).c_str(); }

void WideToUtf8(LPCWSTR text, CString& out) {
  if (text == nullptr || text[0] == 0) return;
  // The text is in 16-bit units, so wcslen would not do for its length: wchar_t has 32 bits on
  // Linux.
  out = platform::WideToUtf8(std::u16string_view(text, platform::WideLength(text))).c_str();
}

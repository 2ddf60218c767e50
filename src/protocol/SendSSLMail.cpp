/*
 * Sends one letter with libcurl over SMTP inside TLS and returns either success or a readable
 * reason. SendSSLMail checks the account and the letter before any curl handle exists, then builds
 * the URL and the MIME letter, sets the options on an easy handle and lets runConversation drive
 * it through a multi handle, so that the caller's callback runs between the steps. A failure
 * during the conversation is worded by conversationFailure and passes through withoutPassword.
 * Owning wrappers release the curl objects on the early returns.
 */
#include "protocol/SendSSLMail.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <ctime>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <utility>

#include "protocol/MailText.h"

namespace flk::protocol {
namespace {

namespace fs = std::filesystem;

constexpr long kDefaultTimeoutSeconds = 10;
constexpr int kKeepAliveMilliseconds = 20;
constexpr std::string_view kDefaultCharSet = "utf-8";
constexpr long kHighestPort = 65535;

struct EasyDeleter {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MultiDeleter {
  void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
struct MimeDeleter {
  void operator()(curl_mime* mime) const { curl_mime_free(mime); }
};
struct ListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using Easy = std::unique_ptr<CURL, EasyDeleter>;
using Multi = std::unique_ptr<CURLM, MultiDeleter>;
using Mime = std::unique_ptr<curl_mime, MimeDeleter>;
using List = std::unique_ptr<curl_slist, ListDeleter>;
using Url = std::unique_ptr<CURLU, UrlDeleter>;

// The easy handle belongs to the multi handle while the conversation runs.
class Attached {
 public:
  Attached(CURLM* multi, CURL* easy) : multi_(multi), easy_(easy) {
    curl_multi_add_handle(multi_, easy_);
  }
  // Runs when runConversation returns, while the caller still owns both handles; curl wants an
  // easy handle taken out of its multi handle before either is cleaned up.
  ~Attached() { curl_multi_remove_handle(multi_, easy_); }
  Attached(const Attached&) = delete;
  Attached& operator=(const Attached&) = delete;

 private:
  CURLM* multi_;
  CURL* easy_;
};

// Why a conversation failed, in the words of the program's log.
struct FailureText {
  CURLcode code;
  std::string_view text;
};
constexpr std::array kFailureTexts{
    FailureText{CURLE_OPERATION_TIMEDOUT, "сервер не ответил за отведенное время"},
    FailureText{CURLE_COULDNT_RESOLVE_HOST, "сервер не найден"},
    FailureText{CURLE_COULDNT_CONNECT, "не удалось соединиться с сервером"},
    FailureText{CURLE_PEER_FAILED_VERIFICATION, "сертификат сервера не прошел проверку"},
    FailureText{CURLE_SSL_CACERT_BADFILE, "не удалось прочитать доверенные корневые сертификаты"},
    FailureText{CURLE_SSL_CONNECT_ERROR, "не удалось установить защищенное соединение"},
    FailureText{CURLE_LOGIN_DENIED, "сервер отклонил имя пользователя или пароль"},
    FailureText{CURLE_AUTH_ERROR, "сервер отклонил имя пользователя или пароль"},
    FailureText{CURLE_SEND_ERROR, "сервер отклонил письмо"},
    FailureText{CURLE_RECV_ERROR, "соединение с сервером прервано"},
    FailureText{CURLE_GOT_NOTHING, "сервер ничего не ответил"},
    FailureText{CURLE_WEIRD_SERVER_REPLY, "непонятный ответ сервера"},
};

void initialiseCurl() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Gives nullopt when the file cannot be opened. An empty file gives an empty string, which still
// counts as read.
std::optional<std::string> readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    return std::nullopt;
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) {
    return std::nullopt;
  }
  return bytes.str();
}

// The name goes unquoted into the Content-Type header, so a space, semicolon or line break, which
// could end or extend the value, is refused.
bool isCharSetName(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_' || c == '.' ||
           c == ':';
  });
}

// Gives nullopt for an empty port, -1 for an unusable one and otherwise the number. "465" gives
// 465; "70000" passes the digit check but exceeds 65535 and gives -1; "123456" is stopped by its
// length, which also keeps std::stol from overflowing.
std::optional<long> portNumber(const std::string& port) {
  if (port.empty()) {
    return std::nullopt;
  }
  if (port.size() > 5 ||
      !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return -1;
  }
  const long number = std::stol(port);
  return number >= 1 && number <= kHighestPort ? number : -1;
}

// The account and the letter checked before any connection; empty when they can be used.
std::string accountFailure(const base::MailAccount& account, const MailLetter& letter,
                           std::string_view charSet) {
  if (!account.passwordFailure.empty()) {
    return "пароль почты не прочитан: " + account.passwordFailure;
  }
  if (account.host.empty()) {
    return "не указан SMTP сервер";
  }
  // An empty port becomes 0 here and is accepted; urlFailure then leaves the port out and curl
  // takes its default for smtps, 465.
  if (portNumber(account.port).value_or(0) < 0) {
    return "неверный SMTP порт \"" + account.port + "\"";
  }
  if (letter.to.empty()) {
    return "не указан адрес получателя";
  }
  if (!isHeaderSafe(letter.to) || !isHeaderSafe(account.fromName) ||
      !isHeaderSafe(letter.subject) || !isHeaderSafe(account.signOn)) {
    return "адрес, тема или имя отправителя содержат управляющие символы";
  }
  if (!isCharSetName(charSet)) {
    return "неверная кодировка \"" + std::string(charSet) + "\"";
  }
  if (!account.caFile.empty() && !readBytes(account.caFile)) {
    return "не удалось прочитать файл корневых сертификатов " + account.caFile;
  }
  return {};
}

std::string angleAddress(const std::string& address) {
  return "<" + address + ">";
}

// Adds the extra trusted roots to those curl has already loaded from the system.
CURLcode addExtraRoots(CURL*, void* sslContext, void* caFile) {
  // The store stays owned by the context, so it is not freed here. An error code returned from
  // this callback ends the connection attempt and becomes the transfer's result.
  X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
  return X509_STORE_load_file(store, static_cast<const char*>(caFile)) == 1
             ? CURLE_OK
             : CURLE_SSL_CACERT_BADFILE;
}

// When failure is not empty, the other two members may be missing or half built and must not be
// used. On success both must outlive the conversation, since curl keeps pointers to them.
struct Letter {
  Mime mime;
  List headers;
  std::string failure;
};

Letter composeLetter(CURL* easy, const base::MailAccount& account, const MailLetter& letter,
                     const std::string& charSet) {
  Letter composed;
  const auto subject = headerText(letter.subject, charSet);
  const auto body = encodeText(letter.body, charSet);
  if (!subject || !body) {
    composed.failure = "текст письма нельзя записать в кодировке \"" + charSet + "\"";
    return composed;
  }
  const std::array headerLines{
      "Date: " + mailDate(std::time(nullptr)),
      "From: " + angleAddress(account.fromName),
      "To: " + angleAddress(letter.to),
      "Subject: " + *subject,
      std::string("X-Priority: 1"),
      std::string("Importance: high"),
  };
  for (const auto& line : headerLines) {
    // curl_slist_append returns the list's head, which is new for the first line and the same
    // afterwards. Ownership is released for the call, because resetting to a pointer still held
    // would free the list just extended.
    composed.headers.reset(curl_slist_append(composed.headers.release(), line.c_str()));
  }
  composed.mime.reset(curl_mime_init(easy));
  curl_mimepart* text = curl_mime_addpart(composed.mime.get());
  // curl copies the bytes, so body may go away when this function returns. The explicit size keeps
  // zero bytes from cutting the data short.
  curl_mime_data(text, body->data(), body->size());
  curl_mime_type(text, ("text/plain; charset=" + charSet).c_str());
  curl_mime_encoder(text, "base64");
  for (const auto& file : letter.attachments) {
    const auto bytes = readBytes(file);
    if (!bytes) {
      composed.failure = "не удалось прочитать вложение " + file.string();
      return composed;
    }
    curl_mimepart* part = curl_mime_addpart(composed.mime.get());
    curl_mime_data(part, bytes->data(), bytes->size());
    curl_mime_filename(part, file.filename().string().c_str());
    curl_mime_type(part, "application/octet-stream");
    curl_mime_encoder(part, "base64");
  }
  return composed;
}

// Setting the parts singly lets curl check them, and && stops at the first it rejects. Port 0
// means none was given. For SMTP curl takes the URL path as the name to announce in EHLO, which is
// why signOn goes there, percent-encoded.
std::string urlFailure(CURLU* url, const base::MailAccount& account, long port) {
  const bool ok = curl_url_set(url, CURLUPART_SCHEME, "smtps", 0) == CURLUE_OK &&
                  curl_url_set(url, CURLUPART_HOST, account.host.c_str(), 0) == CURLUE_OK &&
                  (port == 0 || curl_url_set(url, CURLUPART_PORT, std::to_string(port).c_str(),
                                             0) == CURLUE_OK) &&
                  curl_url_set(url, CURLUPART_PATH, ("/" + account.signOn).c_str(),
                               CURLU_URLENCODE) == CURLUE_OK;
  return ok ? std::string() : "неверное имя SMTP сервера \"" + account.host + "\"";
}

// Joins the wording, the detail and the server's reply code: a refused login with reply 535 ends
// in "; ответ сервера 535)". The reply is 0 when the server sent none, and codes below 400 are not
// errors, so both are left out.
std::string conversationFailure(CURL* easy, CURLcode code, const char* detail) {
  const auto known = std::find_if(kFailureTexts.begin(), kFailureTexts.end(),
                                  [code](const FailureText& entry) { return entry.code == code; });
  std::string reason = known != kFailureTexts.end() ? std::string(known->text) : "ошибка отправки";
  reason += " (";
  reason += *detail != '\0' ? detail : curl_easy_strerror(code);
  long reply = 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &reply);
  if (reply >= 400) {
    reason += "; ответ сервера " + std::to_string(reply);
  }
  reason += ")";
  return reason;
}

// The password must not reach the log even if a server quotes it back.
std::string withoutPassword(std::string reason, const std::string& password) {
  // An empty search text is found at any position, so the loop below would insert asterisks
  // without end.
  if (password.empty()) {
    return reason;
  }
  for (auto at = reason.find(password); at != std::string::npos; at = reason.find(password, at)) {
    reason.replace(at, password.size(), "***");
  }
  return reason;
}

CURLcode runConversation(CURLM* multi, CURL* easy, const std::function<void()>& keepAlive) {
  const Attached attached(multi, easy);
  int running = 1;
  while (running != 0) {
    if (curl_multi_perform(multi, &running) != CURLM_OK) {
      return CURLE_FAILED_INIT;
    }
    if (running != 0) {
      // Returns sooner when the socket is ready, so 20 ms is the longest wait and keepAlive may be
      // called more often.
      curl_multi_poll(multi, nullptr, 0, kKeepAliveMilliseconds, nullptr);
    }
    if (keepAlive) {
      keepAlive();
    }
  }
  // Stands if no completion message turns up. The messages have to be read before attached is
  // destroyed, because removing the easy handle invalidates them.
  CURLcode result = CURLE_FAILED_INIT;
  int left = 0;
  while (const CURLMsg* message = curl_multi_info_read(multi, &left)) {
    if (message->msg == CURLMSG_DONE) {
      result = message->data.result;
    }
  }
  return result;
}

}  // namespace

MailResult SendSSLMail(const base::MailAccount& account, const MailLetter& letter,
                       const std::function<void()>& keepAlive) {
  const std::string charSet =
      account.charSet.empty() ? std::string(kDefaultCharSet) : account.charSet;
  if (auto failure = accountFailure(account, letter, charSet); !failure.empty()) {
    return {false, std::move(failure)};
  }
  initialiseCurl();
  const Easy easy(curl_easy_init());
  const Multi multi(curl_multi_init());
  const Url url(curl_url());
  if (!easy || !multi || !url) {
    return {false, "не удалось подготовить соединение"};
  }
  const long port = portNumber(account.port).value_or(0);
  if (auto failure = urlFailure(url.get(), account, port); !failure.empty()) {
    return {false, std::move(failure)};
  }
  const Letter composed = composeLetter(easy.get(), account, letter, charSet);
  if (!composed.failure.empty()) {
    return {false, composed.failure};
  }
  const List recipients(curl_slist_append(nullptr, angleAddress(letter.to).c_str()));
  const long timeout = account.timeoutSeconds > 0 ? account.timeoutSeconds : kDefaultTimeoutSeconds;
  // Starts zeroed: curl may fail without writing a text, and conversationFailure then falls back
  // to curl_easy_strerror.
  std::array<char, CURL_ERROR_SIZE> detail{};
  CURL* handle = easy.get();
  curl_easy_setopt(handle, CURLOPT_CURLU, url.get());
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "smtps");
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
  // Turns off curl's cached root store, so addExtraRoots adds to a store built for this connection
  // and not to a shared one.
  curl_easy_setopt(handle, CURLOPT_CA_CACHE_TIMEOUT, 0L);
  if (!account.caFile.empty()) {
    curl_easy_setopt(handle, CURLOPT_SSL_CTX_FUNCTION, addExtraRoots);
    curl_easy_setopt(handle, CURLOPT_SSL_CTX_DATA, account.caFile.c_str());
  }
  curl_easy_setopt(handle, CURLOPT_USERNAME, account.username.c_str());
  curl_easy_setopt(handle, CURLOPT_PASSWORD, account.password.c_str());
  curl_easy_setopt(handle, CURLOPT_LOGIN_OPTIONS, "AUTH=PLAIN");
  // The temporary string may die here, since curl copies string options. The CA file path, the
  // lists, the MIME tree, the URL handle and the error buffer are used by pointer and must stay
  // alive through the conversation.
  curl_easy_setopt(handle, CURLOPT_MAIL_FROM, angleAddress(account.fromName).c_str());
  curl_easy_setopt(handle, CURLOPT_MAIL_RCPT, recipients.get());
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, composed.headers.get());
  curl_easy_setopt(handle, CURLOPT_MIMEPOST, composed.mime.get());
  // This limits the whole sending, attachments included, not a pause in it: with timeoutSeconds 0
  // the letter has to be through in 10 seconds.
  curl_easy_setopt(handle, CURLOPT_TIMEOUT, timeout);
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, timeout);
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, detail.data());
  const CURLcode result = runConversation(multi.get(), handle, keepAlive);
  if (result != CURLE_OK) {
    return {false,
            withoutPassword(conversationFailure(handle, result, detail.data()), account.password)};
  }
  return {true, {}};
}

}  // namespace flk::protocol

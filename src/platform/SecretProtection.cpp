/*
 * Encrypts secrets with a key kept in a file and turns them back into plain text. Protecting reads
 * the key, making it first if needed, then encrypts and writes marker plus base64; unprotecting
 * runs the same steps backwards but never makes a key. Both directions rely on one byte layout:
 * nonce, cipher text, tag. Failures of the key file, the encoding or the cipher travel back as an
 * empty value with a message for the user.
 */
#include "platform/SecretProtection.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <memory>
#include <vector>

#include "platform/ProgramPlaces.h"

namespace flk::platform {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kMarker = "aes256gcm:";
constexpr std::size_t kKeySize = 32;
constexpr std::size_t kNonceSize = 12;
constexpr std::size_t kTagSize = 16;
constexpr std::string_view kHexDigits = "0123456789abcdef";

using Key = std::array<unsigned char, kKeySize>;
using Bytes = std::vector<unsigned char>;

// Holds either the key or the message that says why there is none.
struct KeyResult {
  std::optional<Key> key;
  std::string failure;
};

struct CipherDeleter {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using Cipher = std::unique_ptr<EVP_CIPHER_CTX, CipherDeleter>;

// Closes the descriptor when it goes out of scope. A negative value, left by a failed open, is
// kept but not closed; copying is forbidden because two owners would close the same number twice.
class FileDescriptor {
 public:
  explicit FileDescriptor(int descriptor) : descriptor_(descriptor) {}
  ~FileDescriptor() {
    if (descriptor_ >= 0) {
      ::close(descriptor_);
    }
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return descriptor_; }

 private:
  int descriptor_;
};

std::string toHex(const Key& key) {
  std::string text;
  for (const unsigned char byte : key) {
    text += kHexDigits[byte >> 4];
    text += kHexDigits[byte & 0x0f];
  }
  return text;
}

// Decodes the first 64 characters and ignores what follows, so the line end that readOrCreateKey
// writes does no harm. The digits must be lower case, as toHex writes them.
std::optional<Key> fromHex(std::string_view text) {
  if (text.size() < 2 * kKeySize) {
    return std::nullopt;
  }
  Key key{};
  for (std::size_t i = 0; i < kKeySize; ++i) {
    const auto high = kHexDigits.find(text[2 * i]);
    const auto low = kHexDigits.find(text[2 * i + 1]);
    if (high == std::string_view::npos || low == std::string_view::npos) {
      return std::nullopt;
    }
    key[i] = static_cast<unsigned char>(high << 4 | low);
  }
  return key;
}

// Four characters stand for each started group of three bytes: 28 bytes give 4 * (30 / 3) = 40.
// EVP_EncodeBlock also writes a terminating zero, which lands on the string's own terminator.
std::string base64(const Bytes& bytes) {
  std::string text(4 * ((bytes.size() + 2) / 3), '\0');
  EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                  static_cast<int>(bytes.size()));
  return text;
}

std::optional<Bytes> fromBase64(std::string_view text) {
  if (text.empty() || text.size() % 4 != 0) {
    return std::nullopt;
  }
  Bytes bytes(text.size() / 4 * 3);
  const int size =
      EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                      static_cast<int>(text.size()));
  if (size < 0) {
    return std::nullopt;
  }
  // EVP_DecodeBlock counts padding as zero bytes, so they are taken off here: 40 characters ending
  // in "==" decode to 30 bytes, of which 28 are real. Left in place, they would shift the tag that
  // decrypt looks for at the end.
  const std::size_t padding = text.ends_with("==") ? 2 : text.ends_with("=") ? 1 : 0;
  bytes.resize(static_cast<std::size_t>(size) - padding);
  return bytes;
}

// Reads the key; the file must be a plain file of this account that nobody else may read.
KeyResult readKey(const fs::path& file) {
  // O_NOFOLLOW makes the open fail when the file itself is a symbolic link.
  const FileDescriptor descriptor(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (descriptor.get() < 0) {
    return {std::nullopt, "нет ключа учетной записи " + file.string()};
  }
  // The checks use the open descriptor, not the path, so the file examined is the very one read
  // below, even if the path is replaced meanwhile.
  struct stat status {};
  if (::fstat(descriptor.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
      status.st_uid != ::geteuid() || (status.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    return {std::nullopt,
            "ключ " + file.string() + " должен принадлежать владельцу и быть закрыт для других"};
  }
  // Room for 64 digits, a line end and one byte more.
  std::array<char, 2 * kKeySize + 2> text{};
  const auto size = ::read(descriptor.get(), text.data(), text.size());
  const auto key = size > 0 ? fromHex(std::string_view(text.data(), static_cast<std::size_t>(size)))
                            : std::nullopt;
  if (!key) {
    return {std::nullopt, "ключ " + file.string() + " поврежден"};
  }
  return {key, {}};
}

// Makes a new random key unless the file already exists; two processes that race both end up
// with the one key that was linked first.
KeyResult readOrCreateKey(const fs::path& file) {
  std::error_code error;
  // This test merely saves work when the key is there; the link below settles who wins if several
  // processes get past it.
  if (!fs::exists(file, error)) {
    const fs::path folder = file.parent_path();
    // The error is not looked at here: if the folder could not be made, mkstemp fails and reports
    // it.
    fs::create_directories(folder, error);
    fs::permissions(folder, fs::perms::owner_all, error);
    Key key{};
    if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1) {
      return {std::nullopt, "не удалось получить случайный ключ"};
    }
    // The temporary file sits in the key's own folder because a hard link cannot cross file
    // systems. mkstemp replaces the X's in this string, so afterwards it holds the real name.
    std::string temporary = (folder / ".secret.key.XXXXXX").string();
    const FileDescriptor descriptor(::mkstemp(temporary.data()));
    if (descriptor.get() < 0) {
      return {std::nullopt, "не удалось создать ключ в " + folder.string()};
    }
    const std::string text = toHex(key) + "\n";
    // The key is complete and flushed to disk before it gets its final name, so another process
    // never finds half a key there.
    const bool written =
        ::fchmod(descriptor.get(), S_IRUSR | S_IWUSR) == 0 &&
        ::write(descriptor.get(), text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
        ::fsync(descriptor.get()) == 0;
    // Unlike a rename, link does not replace an existing file. EEXIST means another process was
    // first, which counts as success.
    const bool linked =
        written && (::link(temporary.c_str(), file.c_str()) == 0 || errno == EEXIST);
    ::unlink(temporary.c_str());
    if (!linked) {
      return {std::nullopt, "не удалось записать ключ " + file.string()};
    }
  }
  // Reads the file back instead of returning the key made above, because the process that lost the
  // race must use the winner's key.
  return readKey(file);
}

// Returns 12 bytes of nonce, the cipher text and 16 bytes of tag in one block. GCM keeps the
// length of the text, so a secret of 8 bytes gives 12 + 8 + 16 = 36.
std::optional<Bytes> encrypt(const Key& key, std::string_view plain) {
  Bytes out(kNonceSize + plain.size() + kTagSize);
  // Each call draws a new nonce: GCM loses its protection when a nonce repeats under one key.
  if (RAND_bytes(out.data(), kNonceSize) != 1) {
    return std::nullopt;
  }
  const Cipher cipher(EVP_CIPHER_CTX_new());
  int size = 0;
  int last = 0;
  const bool ok =
      cipher &&
      EVP_EncryptInit_ex(cipher.get(), EVP_aes_256_gcm(), nullptr, key.data(), out.data()) == 1 &&
      EVP_EncryptUpdate(cipher.get(), out.data() + kNonceSize, &size,
                        reinterpret_cast<const unsigned char*>(plain.data()),
                        static_cast<int>(plain.size())) == 1 &&
      EVP_EncryptFinal_ex(cipher.get(), out.data() + kNonceSize + size, &last) == 1 &&
      EVP_CIPHER_CTX_ctrl(cipher.get(), EVP_CTRL_GCM_GET_TAG, kTagSize,
                          out.data() + kNonceSize + plain.size()) == 1;
  return ok ? std::optional<Bytes>(std::move(out)) : std::nullopt;
}

std::optional<std::string> decrypt(const Key& key, Bytes sealed) {
  // Anything under 28 bytes cannot hold nonce and tag, and the subtraction below would wrap
  // around. Exactly 28 bytes is an empty secret.
  if (sealed.size() < kNonceSize + kTagSize) {
    return std::nullopt;
  }
  const std::size_t textSize = sealed.size() - kNonceSize - kTagSize;
  std::string plain(textSize, '\0');
  const Cipher cipher(EVP_CIPHER_CTX_new());
  int size = 0;
  int last = 0;
  // The tag must be set before the final call, which compares it. Until that succeeds the
  // decrypted text is unverified, so it is given out only when the whole chain held.
  const bool ok =
      cipher &&
      EVP_DecryptInit_ex(cipher.get(), EVP_aes_256_gcm(), nullptr, key.data(), sealed.data()) ==
          1 &&
      EVP_DecryptUpdate(cipher.get(), reinterpret_cast<unsigned char*>(plain.data()), &size,
                        sealed.data() + kNonceSize, static_cast<int>(textSize)) == 1 &&
      EVP_CIPHER_CTX_ctrl(cipher.get(), EVP_CTRL_GCM_SET_TAG, kTagSize,
                          sealed.data() + kNonceSize + textSize) == 1 &&
      EVP_DecryptFinal_ex(cipher.get(), reinterpret_cast<unsigned char*>(plain.data()) + size,
                          &last) == 1;
  return ok ? std::optional<std::string>(std::move(plain)) : std::nullopt;
}

}  // namespace

fs::path userSecretKeyFile() {
  return userConfigFolder() / "flk" / "secret.key";
}

SecretProtection::SecretProtection(fs::path keyFile) : keyFile_(std::move(keyFile)) {}

bool SecretProtection::isProtected(std::string_view stored) {
  return stored.starts_with(kMarker);
}

SecretText SecretProtection::protect(std::string_view plain) const {
  const KeyResult key = readOrCreateKey(keyFile_);
  if (!key.key) {
    return {std::nullopt, key.failure};
  }
  const auto sealed = encrypt(*key.key, plain);
  if (!sealed) {
    return {std::nullopt, "не удалось зашифровать пароль"};
  }
  return {std::string(kMarker) + base64(*sealed), {}};
}

SecretText SecretProtection::unprotect(std::string_view stored) const {
  if (!isProtected(stored)) {
    return {std::string(stored), {}};
  }
  // Does not create a missing key: a new random one could not open a text sealed earlier.
  const KeyResult key = readKey(keyFile_);
  if (!key.key) {
    return {std::nullopt, key.failure};
  }
  auto sealed = fromBase64(stored.substr(kMarker.size()));
  auto plain = sealed ? decrypt(*key.key, std::move(*sealed)) : std::nullopt;
  // A wrong key and damaged data both end in a failed tag check and cannot be told apart, so the
  // message names both.
  if (!plain) {
    return {std::nullopt, "пароль сохранен под другой учетной записью или поврежден"};
  }
  return {std::move(plain), {}};
}

}  // namespace flk::platform

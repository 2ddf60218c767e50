#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace flk::platform {

// The key file of the user account: "flk/secret.key" in $XDG_CONFIG_HOME, or in ~/.config when
// that is not set.
std::filesystem::path userSecretKeyFile();

// A text made from a secret, or why it could not be made.
struct SecretText {
  std::optional<std::string> value;
  std::string failure;
};

// Keeps secrets (the mail password) encrypted with AES-256-GCM under a key that belongs to one
// user account: a random key in a file readable by its owner alone, made on first use. A secret
// protected under another key cannot be read back.
class SecretProtection {
 public:
  explicit SecretProtection(std::filesystem::path keyFile = userSecretKeyFile());

  // The protected form of a secret: a marker followed by base64 of nonce, cipher text and tag.
  SecretText protect(std::string_view plain) const;
  // The secret of a protected text; a text without the marker is a secret kept in the clear and is
  // given back as it is.
  SecretText unprotect(std::string_view stored) const;
  static bool isProtected(std::string_view stored);

 private:
  std::filesystem::path keyFile_;
};

}  // namespace flk::platform

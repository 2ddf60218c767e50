/*
 * Checks that a secret sealed under a key file opens again only with that same file, and only
 * while the file is private and the sealed text unchanged. The fixture holds two protectors with
 * separate key files, and the first protect() call on each creates its key.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "TestFolders.h"
#include "platform/SecretProtection.h"

namespace flk::platform {
namespace {

namespace fs = std::filesystem;

class SecretProtectionTest : public ::testing::Test {
 protected:
  test::TempFolder home;
  // The parent folders do not exist yet, so protect() has to create them along with the key.
  SecretProtection mine{home / "mine/flk/secret.key"};
  SecretProtection other{home / "other/flk/secret.key"};
};

TEST_F(SecretProtectionTest, SecretComesBackOnlyUnderItsOwnKey) {
  const auto sealed = mine.protect("Пароль-42");
  ASSERT_TRUE(sealed.value) << sealed.failure;
  EXPECT_TRUE(SecretProtection::isProtected(*sealed.value));
  EXPECT_EQ(sealed.value->find("Пароль"), std::string::npos);
  EXPECT_NE(*mine.protect("Пароль-42").value, *sealed.value);  // a fresh nonce each time
  EXPECT_EQ(mine.unprotect(*sealed.value).value, "Пароль-42");

  EXPECT_FALSE(other.unprotect(*sealed.value).value);  // no key there yet
  // Gives the second protector a key of its own, so the next failure comes from a wrong key and
  // not from a missing one.
  ASSERT_TRUE(other.protect("x").value);
  const auto foreign = other.unprotect(*sealed.value);
  EXPECT_FALSE(foreign.value);
  EXPECT_NE(foreign.failure, "");
}

TEST_F(SecretProtectionTest, KeyFileIsTheOwnersAlone) {
  ASSERT_TRUE(mine.protect("x").value);
  struct stat key {};
  struct stat folder {};
  ASSERT_EQ(stat((home / "mine/flk/secret.key").c_str(), &key), 0);
  ASSERT_EQ(stat((home / "mine/flk").c_str(), &folder), 0);
  EXPECT_EQ(key.st_mode & 0777, 0600u);
  EXPECT_EQ(folder.st_mode & 0777, 0700u);

  const auto sealed = mine.protect("secret");
  // A key file the group can read is refused, even though its content is still the right key.
  fs::permissions(home / "mine/flk/secret.key", fs::perms::group_read, fs::perm_options::add);
  EXPECT_FALSE(mine.unprotect(*sealed.value).value);
}

TEST_F(SecretProtectionTest, ClearAndDamagedTexts) {
  // Text without the protection mark passes through unchanged, so a password typed into the
  // settings by hand still works.
  EXPECT_EQ(mine.unprotect("written by hand").value, "written by hand");
  EXPECT_EQ(mine.unprotect("").value, "");
  auto sealed = *mine.protect("secret").value;
  // An A becomes B and any other character becomes A, so the text is sure to differ from what was
  // sealed.
  sealed[sealed.size() - 6] = sealed[sealed.size() - 6] == 'A' ? 'B' : 'A';
  EXPECT_FALSE(mine.unprotect(sealed).value);
  EXPECT_FALSE(mine.unprotect("aes256gcm:???").value);
}

}  // namespace
}  // namespace flk::platform

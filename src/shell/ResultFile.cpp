#include "shell/ResultFile.h"

#include <unistd.h>

#include <string>
#include <string_view>
#include <system_error>

#include "platform/LocalProcesses.h"
#include "shell/InterruptCleanup.h"

namespace flk::shell {
namespace {

constexpr std::string_view kPartExtension = ".part";

// ".<host name>." that begins the tail of this machine's temporary names.
std::string hostMark() {
  return "." + platform::hostName() + ".";
}

// The temporary file goes with this object unless it was renamed into place.
class TemporaryResult {
 public:
  explicit TemporaryResult(std::filesystem::path file)
      : file_(std::move(file)), removedOnInterrupt_(file_) {}
  ~TemporaryResult() {
    std::error_code ignored;
    std::filesystem::remove(file_, ignored);
  }
  TemporaryResult(const TemporaryResult&) = delete;
  TemporaryResult& operator=(const TemporaryResult&) = delete;
  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
  RemovedOnInterrupt removedOnInterrupt_;
};

}  // namespace

bool replaceResultFile(const std::filesystem::path& target,
                       const std::function<bool(const std::filesystem::path&)>& write) {
  auto name = target;
  name += hostMark() + std::to_string(getpid()) + std::string(kPartExtension);
  const TemporaryResult temporary(std::move(name));
  if (!write(temporary.file())) {
    return false;
  }
  std::error_code error;
  std::filesystem::rename(temporary.file(), target, error);
  return !error;
}

void removeAbandonedParts(const std::filesystem::path& folder) {
  const std::string mark = hostMark();
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (!name.ends_with(kPartExtension)) {
      continue;
    }
    const std::string_view stem(name.data(), name.size() - kPartExtension.size());
    const auto hostAt = stem.rfind(mark);
    const auto pid = hostAt == std::string_view::npos
                         ? std::nullopt
                         : platform::processNumber(stem.substr(hostAt + mark.size()));
    if (pid && *pid != getpid() && !platform::processAlive(*pid)) {
      std::error_code ignored;
      std::filesystem::remove(entry.path(), ignored);
    }
  }
}

bool replaceResultOfKind(const std::filesystem::path& target,
                         const std::filesystem::path& otherKind,
                         const std::function<bool(const std::filesystem::path&)>& write) {
  if (!replaceResultFile(target, write)) {
    return false;
  }
  std::error_code ignored;
  std::filesystem::remove(otherKind, ignored);
  return true;
}

}  // namespace flk::shell

#include "xml/RecordFile.h"

#include <cstring>
#include <thread>
#include <utility>

#include "platform/TextEncoding.h"
#include "xml/ParseBuffer.h"
#include "xml/RecordCutter.h"
#include "xml/RecordQueue.h"

namespace flk::xml {
namespace {

// Parsed records waiting for the checking thread: enough to keep it busy, few enough to stay
// small.
constexpr std::size_t kQueuedRecords = 256;

// One record the reading thread parsed: its document, or why it could not be parsed.
using ParsedRecord = LoadResult;

// Ends the reading thread however the consuming loop ends: closing the queue lets a waiting
// producer return.
class ReadingThread {
 public:
  ReadingThread(RecordQueue<ParsedRecord>& queue, std::function<void()> work)
      : queue_(queue), thread_(std::move(work)) {}
  ~ReadingThread() {
    queue_.close();
    thread_.join();
  }
  ReadingThread(const ReadingThread&) = delete;
  ReadingThread& operator=(const ReadingThread&) = delete;

 private:
  RecordQueue<ParsedRecord>& queue_;
  std::thread thread_;
};

}  // namespace

RecordFile::RecordFile() = default;
RecordFile::~RecordFile() = default;

bool RecordFile::open(const std::filesystem::path& path, std::string_view recordName) {
  path_ = path;
  recordName_ = recordName;
  records_ = 0;
  head_.reset();
  bool headParsed = false;
  CutHandler handler;
  handler.head = [&](std::string_view head, std::string_view rootTag, std::string_view rootName,
                     bool cp1251) {
    cp1251_ = cp1251;
    rootTag_ = utf8(rootTag);
    rootEnd_ = "</" + std::string(rootName) + ">";
    const std::size_t size = cp1251 ? platform::cp1251Utf8Size(head) : head.size();
    ParseBuffer buffer(size + rootEnd_.size());
    if (buffer.data() == nullptr) {
      return;
    }
    if (cp1251) {
      platform::cp1251ToUtf8(head, buffer.data());
    } else {
      std::memcpy(buffer.data(), head.data(), head.size());
    }
    std::memcpy(buffer.data() + size, rootEnd_.data(), rootEnd_.size());
    LoadResult parsed = buffer.parse();
    head_ = std::move(parsed.document);
    headParsed = head_ != nullptr;
  };
  handler.record = [this](std::string_view) {
    ++records_;
    return true;
  };
  return cutRecords(path, recordName_, handler) == CutOutcome::Whole && headParsed;
}

std::size_t RecordFile::rootChildCount() const {
  return containerCount(rootElement(*head_)) + records_;
}

std::string RecordFile::utf8(std::string_view bytes) const {
  return cp1251_ ? platform::cp1251ToUtf8(bytes) : std::string(bytes);
}

LoadResult RecordFile::parseRecord(std::string_view bytes) const {
  const std::size_t size = cp1251_ ? platform::cp1251Utf8Size(bytes) : bytes.size();
  ParseBuffer buffer(rootTag_.size() + size + rootEnd_.size());
  if (buffer.data() == nullptr) {
    return buffer.parse();
  }
  char* out = buffer.data();
  std::memcpy(out, rootTag_.data(), rootTag_.size());
  out += rootTag_.size();
  if (cp1251_) {
    platform::cp1251ToUtf8(bytes, out);
  } else {
    std::memcpy(out, bytes.data(), bytes.size());
  }
  std::memcpy(out + size, rootEnd_.data(), rootEnd_.size());
  return buffer.parse();
}

bool RecordFile::forEachRecordText(const std::function<void(std::string_view)>& visit) const {
  CutHandler handler;
  handler.head = [](std::string_view, std::string_view, std::string_view, bool) {};
  std::string text;
  handler.record = [&](std::string_view bytes) {
    if (cp1251_) {
      text.resize(platform::cp1251Utf8Size(bytes));
      platform::cp1251ToUtf8(bytes, text.data());
      visit(text);
    } else {
      visit(bytes);
    }
    return true;
  };
  return cutRecords(path_, recordName_, handler) == CutOutcome::Whole;
}

bool RecordFile::forEachRecord(const std::function<bool(const Document&)>& visit) const {
  RecordQueue<ParsedRecord> queue(kQueuedRecords);
  bool cut = true;
  {
    const ReadingThread reading(queue, [&] {
      CutHandler handler;
      handler.head = [](std::string_view, std::string_view, std::string_view, bool) {};
      handler.record = [&](std::string_view bytes) {
        LoadResult parsed = parseRecord(bytes);
        const bool failed = parsed.document == nullptr;
        return queue.push(std::move(parsed)) && !failed;
      };
      cut = cutRecords(path_, recordName_, handler) != CutOutcome::Unusual;
      queue.close();
    });
    while (std::optional<ParsedRecord> record = queue.pop()) {
      if (record->document == nullptr) {
        return false;
      }
      if (!visit(*record->document)) {
        return true;
      }
    }
  }
  return cut;
}

}  // namespace flk::xml

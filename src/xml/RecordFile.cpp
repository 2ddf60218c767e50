/*
 * Reads a registry in two stages: open() cuts the whole file once, keeping the parsed head and the
 * position of each record, and later passes read the records by those positions. In a pass a
 * second thread reads and converts or parses records and sends them in batches through a bounded
 * queue, while the visitor runs on the calling thread. The root tag, its end tag and the encoding
 * found by open() are what parseRecord needs to make a document of a single record. The passes,
 * head() and rootChildCount() therefore count on an open() that returned true.
 */
#include "xml/RecordFile.h"

#include <cstring>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/TextEncoding.h"
#include "xml/ParseBuffer.h"
#include "xml/RecordCutter.h"
#include "xml/RecordHead.h"
#include "xml/RecordQueue.h"

namespace flk::xml {
namespace {

// Parsed records go to the checking thread in batches, so that the threads meet once a batch
// rather than once a record; the batches waiting are enough to keep it busy, few enough to stay
// small.
constexpr std::size_t kBatchRecords = 32;
// With 32 records to a batch, up to 256 records wait, besides the batch being filled and the one
// being visited.
constexpr std::size_t kQueuedBatches = 8;

// Records the reading thread parsed, in file order: each its document, or why it could not be
// parsed (the last of its batch then).
using ParsedBatch = std::vector<LoadResult>;

// Records the reading thread turned into UTF-8, in file order: their texts one after another and
// where each ends.
struct TextBatch {
  std::string text;
  // Offsets into `text`: records "ab" and "cde" give "abcde" with ends 2 and 5.
  std::vector<std::size_t> ends;
};

void appendUtf8(std::string& text, std::string_view bytes, bool cp1251) {
  if (!cp1251) {
    text.append(bytes);
    return;
  }
  const std::size_t size = text.size();
  // Grows the string by the exact converted size first, so that the conversion writes straight
  // into its place.
  text.resize(size + platform::cp1251Utf8Size(bytes));
  platform::cp1251ToUtf8(bytes, text.data() + size);
}

std::uintmax_t sizeOf(const std::filesystem::path& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  return error ? 0 : size;
}

// Ends the reading thread however the consuming loop ends: closing the queue lets a waiting
// producer return.
template <typename Batch>
class ReadingThread {
 public:
  ReadingThread(RecordQueue<Batch>& queue, std::function<void()> work)
      : queue_(queue), thread_(std::move(work)) {}
  // Closing must come before joining: a producer waiting in push() on a full queue would otherwise
  // never finish, and the join would wait for it.
  ~ReadingThread() {
    queue_.close();
    thread_.join();
  }
  ReadingThread(const ReadingThread&) = delete;
  ReadingThread& operator=(const ReadingThread&) = delete;

 private:
  RecordQueue<Batch>& queue_;
  std::thread thread_;
};

}  // namespace

RecordFile::RecordFile() = default;
RecordFile::~RecordFile() = default;

bool RecordFile::open(const std::filesystem::path& path, std::string_view recordName) {
  path_ = path;
  recordName_ = recordName;
  spans_.clear();
  head_.reset();
  // Taken before the cut, so that a file which grows during or after it no longer matches in later
  // passes.
  fileSize_ = sizeOf(path);
  CutHandler handler;
  handler.head = [&](std::string_view head, std::string_view rootTag, std::string_view rootName,
                     bool cp1251) {
    // Set first, because utf8() on the next line depends on it.
    cp1251_ = cp1251;
    rootTag_ = utf8(rootTag);
    rootEnd_ = "</" + std::string(rootName) + ">";
    head_ = parseHead(head, rootName, cp1251);
    // A head that cannot be parsed stops the cut before any record is noted, and open() returns
    // false.
    return head_ != nullptr;
  };
  bool noted = true;
  handler.record = [&](std::string_view record, std::uint64_t offset) {
    // A span that cannot be noted stops the cut, so the outcome is not Whole and the file does not
    // open.
    noted = spans_.add(offset, record.size());
    return noted;
  };
  return cutRecords(path, recordName_, handler) == CutOutcome::Whole && noted && head_ != nullptr;
}

std::size_t RecordFile::rootChildCount() const {
  return containerCount(rootElement(*head_)) + spans_.size();
}

std::string RecordFile::utf8(std::string_view bytes) const {
  return cp1251_ ? platform::cp1251ToUtf8(bytes) : std::string(bytes);
}

LoadResult RecordFile::parseRecord(std::string_view bytes) const {
  const std::size_t size = cp1251_ ? platform::cp1251Utf8Size(bytes) : bytes.size();
  // Sized for the UTF-8 form and filled without gaps: root tag <r>, record <e/> and end tag </r>
  // take 3 + 4 + 4 = 11 bytes.
  ParseBuffer buffer(rootTag_.size() + size + rootEnd_.size());
  if (buffer.data() == nullptr) {
    // parse() on a buffer without memory returns the matching error.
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

bool RecordFile::forEachRecordBytes(const std::function<bool(std::string_view)>& visit) const {
  // The spans are offsets into the file as open() saw it, so a different size rules them out. A
  // visitor that stops the pass early is no failure; only Unusual is.
  return sizeOf(path_) == fileSize_ &&
         readSpans(path_, spans_, recordName_, visit) != CutOutcome::Unusual;
}

bool RecordFile::forEachRecordText(const std::function<void(std::string_view)>& visit) const {
  RecordQueue<TextBatch> queue(kQueuedBatches);
  bool read = true;
  {
    // The inner scope joins the thread before `read` is returned, which the thread writes without
    // a lock.
    const ReadingThread reading(queue, [&] {
      TextBatch batch;
      read = forEachRecordBytes([&](std::string_view bytes) {
        appendUtf8(batch.text, bytes, cp1251_);
        batch.ends.push_back(batch.text.size());
        // Below 32 records reading simply goes on; at 32 the push decides whether it does. The
        // exchange leaves an empty batch to fill next.
        return batch.ends.size() < kBatchRecords || queue.push(std::exchange(batch, {}));
      });
      // The last, partly filled batch: 70 records go out as 32, 32 and 6.
      if (!batch.ends.empty()) {
        queue.push(std::move(batch));
      }
      queue.close();
    });
    while (std::optional<TextBatch> batch = queue.pop()) {
      const std::string_view text = batch->text;
      std::size_t start = 0;
      for (const std::size_t end : batch->ends) {
        // The view lies in the batch and is gone once the next batch is popped, so a visitor must
        // copy what it keeps.
        visit(text.substr(start, end - start));
        start = end;
      }
    }
  }
  return read;
}

bool RecordFile::forEachRecord(const std::function<bool(const Document&)>& visit) const {
  RecordQueue<ParsedBatch> queue(kQueuedBatches);
  bool read = true;
  {
    const ReadingThread reading(queue, [&] {
      ParsedBatch batch;
      read = forEachRecordBytes([&](std::string_view bytes) {
        batch.push_back(parseRecord(bytes));
        // A failed record is sent at once with the good ones before it, so the visitor still sees
        // those; reading then ends.
        const bool failed = batch.back().document == nullptr;
        if (batch.size() < kBatchRecords && !failed) {
          return true;
        }
        return queue.push(std::exchange(batch, {})) && !failed;
      });
      if (!batch.empty()) {
        queue.push(std::move(batch));
      }
      queue.close();
    });
    while (std::optional<ParsedBatch> batch = queue.pop()) {
      for (const LoadResult& record : *batch) {
        if (record.document == nullptr) {
          // Leaving the loop early here or below runs the ReadingThread destructor, which closes
          // the queue and waits for the thread.
          return false;
        }
        if (!visit(*record.document)) {
          // Stopping at the visitor's wish counts as success, whatever the reading thread met
          // further on.
          return true;
        }
      }
    }
  }
  return read;
}

}  // namespace flk::xml

#include "platform/text_file.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {
constexpr size_t kMaxLine = 255;
constexpr char kEndOfData = 26;
constexpr size_t kBufferSize = 1 << 16;

// Appends a character to a line under construction, keeping at most 255.
inline void Take(std::string& line, char c) {
  if (c == '\r') return;
  if (line.size() < kMaxLine) line.push_back(c);
}

// Appends a run of characters, carriage returns dropped, keeping at most 255.
void AppendRun(std::string& line, const char* p, size_t n) {
  while (n > 0 && line.size() < kMaxLine) {
    const char* cr = static_cast<const char*>(std::memchr(p, '\r', n));
    size_t plain = cr ? static_cast<size_t>(cr - p) : n;
    line.append(p, std::min(plain, kMaxLine - line.size()));
    if (!cr) break;
    n -= plain + 1;
    p = cr + 1;
  }
}

// The common line: a run without carriage returns but perhaps a final one.
// Gives the line as a view into the run; false when a stray carriage return
// needs the copying path.
bool PlainRun(const char* p, size_t n, std::string_view* line) {
  if (n > 0 && p[n - 1] == '\r') --n;
  if (n > 0 && std::memchr(p, '\r', n)) return false;
  *line = std::string_view(p, std::min(n, kMaxLine));
  return true;
}
}  // namespace

MemoryTextSource::MemoryTextSource(std::string data) : data_(std::move(data)) { line_.reserve(kMaxLine); }

bool MemoryTextSource::Eof() { return pos_ >= data_.size() || data_[pos_] == kEndOfData; }

std::string_view MemoryTextSource::ReadLineView() {
  if (pos_ < data_.size()) {
    const char* begin = data_.data() + pos_;
    size_t avail = data_.size() - pos_;
    const char* lf = static_cast<const char*>(std::memchr(begin, '\n', avail));
    size_t run = lf ? static_cast<size_t>(lf - begin) : avail;
    std::string_view view;
    if (!std::memchr(begin, kEndOfData, run) && PlainRun(begin, run, &view)) {
      pos_ += lf ? run + 1 : run;
      return view;
    }
  }
  std::string& line = line_;
  line.clear();
  while (pos_ < data_.size()) {
    char c = data_[pos_];
    if (c == kEndOfData) break;
    ++pos_;
    if (c == '\n') break;
    Take(line, c);
  }
  return line;
}

FileTextSource::FileTextSource(const std::string& name) : buf_(new char[kBufferSize]) {
  line_.reserve(kMaxLine);
  ok_ = file_.Open(name, Access::kRead) == 0;
}

bool FileTextSource::Fill() {
  if (ended_) return false;
  int32_t got = 0;
  if (file_.Read(buf_.get(), static_cast<int32_t>(kBufferSize), &got) != 0 || got == 0) {
    ended_ = true;
    return false;
  }
  pos_ = 0;
  end_ = static_cast<size_t>(got);
  return true;
}

int FileTextSource::Peek() {
  if (pos_ >= end_ && !Fill()) return -1;
  return static_cast<unsigned char>(buf_[pos_]);
}

bool FileTextSource::Eof() {
  if (!ok_) return true;
  int c = Peek();
  return c < 0 || c == kEndOfData;
}

std::string_view FileTextSource::ReadLineView() {
  if (!ok_) return {};
  if (pos_ < end_) {
    // A line that lies whole in the buffer is handed out in place.
    const char* begin = buf_.get() + pos_;
    const char* lf = static_cast<const char*>(std::memchr(begin, '\n', end_ - pos_));
    std::string_view view;
    if (lf) {
      size_t run = static_cast<size_t>(lf - begin);
      if (!std::memchr(begin, kEndOfData, run) && PlainRun(begin, run, &view)) {
        pos_ += run + 1;
        return view;
      }
    }
  }
  return ReadLineSlow();
}

std::string_view FileTextSource::ReadLineSlow() {
  std::string& line = line_;
  line.clear();
  for (;;) {
    if (pos_ >= end_ && !Fill()) break;
    // Take the buffered run up to the next line feed or end-of-data mark.
    const char* begin = buf_.get() + pos_;
    size_t avail = end_ - pos_;
    const char* lf = static_cast<const char*>(std::memchr(begin, '\n', avail));
    size_t run = lf ? static_cast<size_t>(lf - begin) : avail;
    const char* eod = static_cast<const char*>(std::memchr(begin, kEndOfData, run));
    if (eod) run = static_cast<size_t>(eod - begin);
    AppendRun(line, begin, run);
    if (eod) {
      pos_ += run;  // the end-of-data mark stays unread
      break;
    }
    if (lf) {
      pos_ += run + 1;
      break;
    }
    pos_ = end_;
  }
  return line;
}

namespace {
class DiskOpener : public TextFileOpener {
 public:
  std::unique_ptr<TextSource> Open(const std::string& name) override {
    auto src = std::make_unique<FileTextSource>(name);
    if (!src->ok()) return nullptr;
    return src;
  }
};
}  // namespace

TextFileOpener& DiskFiles() {
  static DiskOpener opener;
  return opener;
}

}  // namespace platform

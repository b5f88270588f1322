#include "platform/text_file.h"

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
}  // namespace

MemoryTextSource::MemoryTextSource(std::string data) : data_(std::move(data)) {}

bool MemoryTextSource::Eof() { return pos_ >= data_.size() || data_[pos_] == kEndOfData; }

std::string MemoryTextSource::ReadLine() {
  std::string line;
  while (pos_ < data_.size()) {
    char c = data_[pos_];
    if (c == kEndOfData) break;
    ++pos_;
    if (c == '\n') break;
    Take(line, c);
  }
  return line;
}

FileTextSource::FileTextSource(const std::string& name) : buf_(kBufferSize) {
  ok_ = file_.Open(name, Access::kRead) == 0;
}

bool FileTextSource::Fill() {
  if (ended_) return false;
  int32_t got = 0;
  if (file_.Read(buf_.data(), static_cast<int32_t>(buf_.size()), &got) != 0 || got == 0) {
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

std::string FileTextSource::ReadLine() {
  std::string line;
  if (!ok_) return line;
  for (;;) {
    if (pos_ >= end_ && !Fill()) break;
    // Scan the buffered run up to the next line feed or end-of-data mark.
    size_t i = pos_;
    bool stop = false;
    for (; i < end_; ++i) {
      char c = buf_[i];
      if (c == '\n') {
        stop = true;
        break;
      }
      if (c == kEndOfData) {
        stop = true;
        break;
      }
      Take(line, c);
    }
    if (stop) {
      pos_ = buf_[i] == '\n' ? i + 1 : i;  // the end-of-data mark stays unread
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

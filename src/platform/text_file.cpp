#include "platform/text_file.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {
namespace {
constexpr size_t kMaxLine = 255;
constexpr char kEndOfData = 26;
constexpr size_t kBufferSize = 1 << 16;
// A source is a few hundred kilobytes; a device or pipe that gives more
// than this is no source.
constexpr uint64_t kReadLimit = uint64_t{64} << 20;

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

// Offset of the first line feed, carriage return or end-of-data mark in
// the n bytes at p, or n when there is none; sixteen bytes a step where the
// processor has the vector instructions for it.
size_t FindLineBreak(const char* p, size_t n) {
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r'), eod = _mm_set1_epi8(kEndOfData);
  for (; i + 16 <= n; i += 16) {
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, lf), _mm_cmpeq_epi8(x, cr)), _mm_cmpeq_epi8(x, eod));
    if (int mask = _mm_movemask_epi8(hit)) return i + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
  }
#endif
  for (; i < n; ++i)
    if (p[i] == '\n' || p[i] == '\r' || p[i] == kEndOfData) return i;
  return n;
}

// Sets bit i of marks[i / 64] for each byte up to the end-of-data mark, 26,
// among the n bytes at p, and clears every other bit of the words that cover
// them. The line breaks are among those bytes, and marking every control
// byte costs a comparison less than marking the three; the marks are found
// once a buffer, so that finding a line's end takes a word or two.
void MarkControlBytes(const char* p, size_t n, uint64_t* marks) {
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i top = _mm_set1_epi8(kEndOfData);
  for (; i + 64 <= n; i += 64) {
    uint64_t word = 0;
    for (size_t k = 0; k < 64; k += 16) {
      __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + k));
      __m128i hit = _mm_cmpeq_epi8(_mm_max_epu8(x, top), top);
      word |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(hit))) << k;
    }
    marks[i / 64] = word;
  }
#endif
  for (; i < n; i += 64) {
    uint64_t word = 0;
    for (size_t k = 0; k < 64 && i + k < n; ++k)
      if (static_cast<unsigned char>(p[i + k]) <= kEndOfData) word |= uint64_t{1} << k;
    marks[i / 64] = word;
  }
}

// The common line: plain characters up to a line feed or a carriage return
// and line feed. Gives the line as a view into the n bytes at p and the
// bytes it takes; false for anything else (a stray carriage return, the
// end-of-data mark, no line end in sight), which the copying path handles.
inline bool PlainLine(const char* p, size_t n, std::string_view* line, size_t* taken) {
  size_t at = FindLineBreak(p, n);
  if (at >= n) return false;
  if (p[at] == '\n') {
    *taken = at + 1;
  } else if (p[at] == '\r' && at + 1 < n && p[at + 1] == '\n') {
    *taken = at + 2;
  } else {
    return false;
  }
  *line = std::string_view(p, std::min(at, kMaxLine));
  return true;
}
}  // namespace

MemoryTextSource::MemoryTextSource(std::string data) : data_(std::move(data)) { line_.reserve(kMaxLine); }

bool MemoryTextSource::Eof() const { return pos_ >= data_.size() || data_[pos_] == kEndOfData; }

bool MemoryTextSource::NextLine(std::string_view* line) {
  if (Eof()) return false;
  *line = ReadLine();
  return true;
}

std::string_view MemoryTextSource::ReadLine() {
  std::string_view view;
  size_t taken = 0;
  if (pos_ < data_.size() && PlainLine(data_.data() + pos_, data_.size() - pos_, &view, &taken)) {
    pos_ += taken;
    return view;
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

FileTextSource::FileTextSource(const std::string& name)
    : buf_(new char[kBufferSize]), marks_(new uint64_t[kBufferSize / 64]) {
  line_.reserve(kMaxLine);
  ok_ = file_.Open(name, Access::kRead) == 0;
}

bool FileTextSource::Fill() {
  if (ended_) return false;
  int32_t got = 0;
  error_ = file_.Read(buf_.get(), static_cast<int32_t>(kBufferSize), &got);
  total_ += static_cast<uint64_t>(got);
  if (total_ > kReadLimit) error_ = EFBIG;
  if (error_ != 0 || got == 0) {
    ended_ = true;
    if (error_ != 0 && onError_) onError_(error_);
    return false;
  }
  pos_ = 0;
  end_ = static_cast<size_t>(got);
  words_ = (end_ + 63) / 64;
  MarkControlBytes(buf_.get(), end_, marks_.get());
  // A plain file that filled less than the buffer has nothing more to give:
  // the bytes just read are its last.
  ended_ = file_.SizeAtOpen() >= 0 && end_ < kBufferSize;
  return true;
}

bool FileTextSource::Eof() {
  if (!ok_ || (pos_ >= end_ && !Fill())) return true;
  return buf_[pos_] == kEndOfData;
}

bool FileTextSource::NextLine(std::string_view* line) {
  // A line that lies whole in the buffer, ended by a line feed or a carriage
  // return and line feed, is handed out in place.
  if (pos_ < end_) {
    const char* p = buf_.get();
    size_t w = pos_ / 64;
    uint64_t marks = marks_[w] & (~uint64_t{0} << (pos_ % 64));
    for (;;) {
      while (marks == 0) {
        if (++w >= words_) return NextLineSlow(line);
        marks = marks_[w];
      }
      const size_t at = w * 64 + static_cast<size_t>(std::countr_zero(marks));
      const char c = p[at];
      size_t next = 0;
      if (c == '\n') {
        next = at + 1;
      } else if (c == '\r' && at + 1 < end_ && p[at + 1] == '\n') {
        next = at + 2;
      } else if (c == '\r' || c == kEndOfData) {
        break;
      } else {
        marks &= marks - 1;  // a tab, say: part of the line
        continue;
      }
      *line = std::string_view(p + pos_, std::min(at - pos_, kMaxLine));
      pos_ = next;
      return true;
    }
  }
  return NextLineSlow(line);
}

bool FileTextSource::NextLineSlow(std::string_view* line) {
  if (Eof()) return false;
  *line = ReadLineSlow();
  return true;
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

bool TextFileOpener::ReadAll(const std::string& name, std::string* bytes) {
  return ReadRegularFile(name, kReadLimit, bytes) == ReadResult::kRead;
}

std::unique_ptr<TextSource> MemoryFiles::Open(const std::string& name) {
  auto it = files_.find(name);
  if (it == files_.end()) return nullptr;
  return std::make_unique<MemoryTextSource>(it->second);
}

bool MemoryFiles::ReadAll(const std::string& name, std::string* bytes) {
  auto it = files_.find(name);
  if (it == files_.end()) return false;
  *bytes = it->second;
  return true;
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

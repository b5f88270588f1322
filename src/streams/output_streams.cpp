#include "streams/output_streams.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {
// The error detail of an operation on a closed stream, as for files.
constexpr int32_t kClosedDetail = 103;
}  // namespace

// Bytes in memory with the failure rules of a file stream: a writing stream
// owns its bytes and hands them over on Commit, a reading one shares bytes
// committed before.
class MemoryOutputs::ByteStream final : public TStream {
 public:
  /// Writes; the bytes go to owner under name on Commit (no owner: data of
  /// the compile's own, which goes with the stream).
  ByteStream(MemoryOutputs* owner, std::string name) : owner_(owner), name_(std::move(name)) {}
  /// Reads bytes committed before.
  explicit ByteStream(std::shared_ptr<const std::string> bytes) : shared_(std::move(bytes)) {
    Size = static_cast<int32_t>(std::min<size_t>(shared_->size(), INT32_MAX));
  }

  void Read(void* buf, int32_t count) override {
    if (closed_) {
      Error(stReadError, kClosedDetail);
    } else if (static_cast<int64_t>(Position) + count > Size) {
      Error(stReadError, 0);
    } else if (Status == stOk && count > 0) {
      std::memcpy(buf, Data() + Position, static_cast<size_t>(count));
      Position += count;
      return;
    }
    if (Status != stOk && count > 0) std::memset(buf, 0, static_cast<size_t>(count));
  }

  void Seek(int32_t pos) override {
    if (Status != stOk) return;
    if (closed_) {
      Error(stSeekError, 3);
      return;
    }
    Position = std::max(pos, 0);
  }

  void Truncate() override {
    if (Status != stOk) return;
    if (closed_ || shared_) {
      Error(stError, kClosedDetail);
      return;
    }
    own_.resize(static_cast<size_t>(Position));
    Size = Position;
  }

  void Close() override {
    closed_ = true;
    Position = 0;
  }

  bool Commit() override {
    Flush();
    if (closed_ && Status == stOk) Error(stError, kClosedDetail);
    if (Status == stOk && owner_ && !shared_)
      owner_->outputs_[name_] = std::make_shared<const std::string>(std::move(own_));
    own_.clear();
    closed_ = true;
    Position = 0;
    return Status == stOk;
  }

 protected:
  void WriteSlow(const void* buf, int32_t count) override {
    if (closed_ || shared_) {
      Error(stWriteError, kClosedDetail);
      return;
    }
    if (Status != stOk || count <= 0) return;
    const int64_t end = static_cast<int64_t>(Position) + count;
    if (end > INT32_MAX) {
      Error(stWriteError, 0);
      return;
    }
    // A write past the end leaves zeros in the gap, as in a file.
    if (own_.size() < static_cast<size_t>(end)) own_.resize(static_cast<size_t>(end));
    std::memcpy(own_.data() + Position, buf, static_cast<size_t>(count));
    Position = static_cast<int32_t>(end);
    if (Position > Size) Size = Position;
  }

 private:
  const char* Data() const { return shared_ ? shared_->data() : own_.data(); }

  MemoryOutputs* owner_ = nullptr;
  std::string name_;
  std::string own_;
  std::shared_ptr<const std::string> shared_;
  bool closed_ = false;
};

MemoryOutputs::MemoryOutputs() = default;
MemoryOutputs::~MemoryOutputs() = default;

std::unique_ptr<TStream> MemoryOutputs::Create(const std::string& name) {
  return std::make_unique<ByteStream>(this, name);
}

std::unique_ptr<TStream> MemoryOutputs::OpenRead(const std::string& name) {
  auto it = outputs_.find(name);
  if (it == outputs_.end()) return nullptr;
  return std::make_unique<ByteStream>(it->second);
}

std::unique_ptr<TStream> MemoryOutputs::CreateTemporary() {
  return std::make_unique<ByteStream>(nullptr, std::string());
}

const std::string* MemoryOutputs::Bytes(const std::string& name) const {
  auto it = outputs_.find(name);
  return it == outputs_.end() ? nullptr : it->second.get();
}

std::vector<std::string> MemoryOutputs::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : outputs_) names.push_back(name);
  return names;
}

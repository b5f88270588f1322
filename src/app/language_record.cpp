#include "app/language_record.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "streams/resource_file.h"

// An output in memory that tells the record each write and its commit.
class LanguageRecord::OutputStream final : public ByteStream {
 public:
  OutputStream(LanguageRecord& record, uint32_t output)
      : ByteStream([&record, output](std::string_view bytes) {
          Output& o = record.outputs_[output];
          if (!o.Resources()) o.bytes = std::make_shared<const std::string>(bytes);
        }),
        record_(record),
        output_(output) {}

  bool Commit() override {
    const bool ok = ByteStream::Commit();
    if (ok) record_.AddStep(StepKind::kCommit, output_);
    return ok;
  }

 protected:
  bool CopyIntoBuffer(TStream& source, int32_t count) override {
    // The resource file's data, copied behind its index: passed over, since
    // the file is made again from the data when carried out.
    if (!record_.outputs_[output_].Resources()) return ByteStream::CopyIntoBuffer(source, count);
    source.Seek(source.Position + count);
    Position += count;
    return true;
  }

  void WriteSlow(const void* buf, int32_t count) override {
    Output& o = record_.outputs_[output_];
    if (o.Resources()) {
      // Made again from the data when carried out: its bytes are not kept.
      if (Status == stOk && count > 0) Position += count;
      return;
    }
    const int32_t start = Position;
    ByteStream::WriteSlow(buf, count);
    // A string list is written unbuffered: each write is a piece of its own.
    EndWriteBuffer();
    if (Status == stOk && count > 0) o.pieces.push_back({start, Position});
  }

 private:
  LanguageRecord& record_;
  const uint32_t output_;
};

// The resource file's temporary data; its bytes stay with the record.
class LanguageRecord::TemporaryStream final : public ByteStream {
 public:
  explicit TemporaryStream(LanguageRecord& record, HeldBytes block, size_t size)
      : ByteStream(std::move(block), size), record_(record) {
    record_.temporary_ = this;
  }
  ~TemporaryStream() override {
    record_.data_ = TakeBytes(&record_.dataRoom_);
    record_.temporary_ = nullptr;
  }

  // Room for the data of a large resource file at once: growing it would move
  // the data written so far, again and again.
  static constexpr size_t kDataRoom = size_t{1} << 20;

 private:
  LanguageRecord& record_;
};

HeldBytes DataBlocks::Take(size_t size, size_t* got) {
  std::lock_guard lock(mutex_);
  for (auto it = free_.begin(); it != free_.end(); ++it)
    if (it->second >= size) {
      HeldBytes block = std::move(it->first);
      *got = it->second;
      free_.erase(it);
      return block;
    }
  return nullptr;
}

void DataBlocks::Give(HeldBytes block, size_t size) {
  if (!block) return;
  std::lock_guard lock(mutex_);
  free_.emplace_back(std::move(block), size);
}

LanguageRecord::~LanguageRecord() { DropData(); }

void LanguageRecord::DropData() {
  if (blocks_) blocks_->Give(std::move(data_), dataRoom_);
  data_.reset();
  dataRoom_ = 0;
}

void LanguageRecord::Write(std::string_view text) {
  // The line counter comes with every line: the run's wish to stop is seen soon.
  if (cancel_ && cancel_->load(std::memory_order_relaxed)) throw Cancelled{};
  text_.append(text);
}

void LanguageRecord::WriteLine(std::string_view text) {
  Write(text);
  text_.push_back('\n');
}

void LanguageRecord::Progress(std::string_view text) {
  const size_t start = text_.size();
  Write(text);
  progress_.push_back({start, text_.size()});
}

void LanguageRecord::ProgressLine(std::string_view text) {
  const size_t start = text_.size();
  WriteLine(text);
  progress_.push_back({start, text_.size()});
}

void LanguageRecord::AddStep(StepKind kind, uint32_t output, uint8_t key, int32_t dataEnd) {
  steps_.push_back({kind, key, output, text_.size(), dataEnd});
}

std::unique_ptr<TStream> LanguageRecord::Create(const std::string& name, OutputKind kind) {
  const auto output = static_cast<uint32_t>(outputs_.size());
  Output& o = outputs_.emplace_back();
  o.name = name;
  o.kind = kind;
  AddStep(StepKind::kCreate, output);
  return std::make_unique<OutputStream>(*this, output);
}

std::unique_ptr<TStream> LanguageRecord::CreateTemporary() {
  DropData();
  size_t size = TemporaryStream::kDataRoom;
  HeldBytes block = blocks_ ? blocks_->Take(TemporaryStream::kDataRoom, &size) : nullptr;
  return std::make_unique<TemporaryStream>(*this, std::move(block), size);
}

void LanguageRecord::ObjectPut(uint8_t key) {
  AddStep(StepKind::kPut, 0, key, temporary_ ? temporary_->GetPos() : 0);
}

namespace {
// Two names of one file, as far as the names tell: "./X.LNG" is "X.LNG".
bool SameName(const std::string& a, const std::string& b) {
  return a == b || std::filesystem::path(a).lexically_normal() == std::filesystem::path(b).lexically_normal();
}
}  // namespace

const LanguageRecord::Output* LanguageRecord::LastCommitted(const std::string& name) const {
  for (auto step = steps_.rbegin(); step != steps_.rend(); ++step)
    if (step->kind == StepKind::kCommit && SameName(outputs_[step->output].name, name)) return &outputs_[step->output];
  return nullptr;
}

bool LanguageRecord::Committed(const std::string& name) const { return LastCommitted(name) != nullptr; }

bool LanguageRecord::LastCommitIsList(const std::string& name) const {
  const Output* o = LastCommitted(name);
  return o && !o->Resources();
}

std::unique_ptr<TStream> LanguageRecord::OpenRead(const std::string& name) {
  if (const Output* own = LastCommitted(name); own && own->bytes) return std::make_unique<ByteStream>(own->bytes);
  if (lender_) {
    if (const Output* lent = lender_->LastCommitted(name); lent && lent->bytes) {
      borrowed_ = name;
      return std::make_unique<ByteStream>(lent->bytes);
    }
  }
  return disk_.OpenRead(name);
}

void LanguageRecord::End(std::exception_ptr error, const CarriedState& carried, bool fallbackTried) {
  error_ = std::move(error);
  carried_ = carried;
  fallbackTried_ = fallbackTried;
}

void LanguageRecord::Replay(MessageSink& out, OutputStreams& files) {
  size_t shown = 0;
  auto next = progress_.begin();  // the first progress not shown to its end
  auto show = [&](size_t end) {
    while (shown < end) {
      // The text up to the next progress, or the progress itself.
      const bool progress = next != progress_.end() && next->start <= shown;
      size_t stop = end;
      if (progress) stop = std::min(end, next->end);
      else if (next != progress_.end()) stop = std::min(end, next->start);
      const std::string_view piece = std::string_view(text_).substr(shown, stop - shown);
      if (progress) out.Progress(piece);
      else out.Write(piece);
      shown = stop;
      if (progress && shown == next->end) ++next;
    }
  };
  // Through the outputs the compilers write to when no record is in between.
  std::unique_ptr<TStream> list;
  std::unique_ptr<TResourceFile> resources;
  int32_t dataDone = 0;
  for (const Step& step : steps_) {
    show(step.textEnd);
    const Output& o = outputs_[step.output];
    switch (step.kind) {
      case StepKind::kCreate:
        if (o.Resources()) {
          std::unique_ptr<TStream> stream = files.Create(o.name, o.kind);
          resources = std::make_unique<TResourceFile>(std::move(stream), files.CreateTemporary());
          dataDone = 0;
        } else {
          list = files.Create(o.name, o.kind);
        }
        break;
      case StepKind::kPut:
        resources->PutStored(step.key, data_.get() + dataDone, step.dataEnd - dataDone);
        dataDone = step.dataEnd;
        break;
      case StepKind::kCommit:
        if (o.Resources()) {
          const bool written = resources->Close();
          resources.reset();
          if (!written) FailWriteOutput(o.kind, ShortString(o.name));
        } else {
          for (const Piece& piece : o.pieces) {
            if (list->GetPos() != piece.start) list->Seek(piece.start);
            list->Write(o.bytes->data() + piece.start, piece.end - piece.start);
          }
          if (!list->Commit()) {
            list.reset();
            FailWriteOutput(o.kind, ShortString(o.name));
          }
          list.reset();
        }
        break;
    }
  }
  show(text_.size());
  std::string().swap(text_);
  std::vector<TextRange>().swap(progress_);
  DropData();
  if (error_) std::rethrow_exception(error_);
}

#include "strings/str_list.h"

#include <algorithm>
#include <cstring>

#include "streams/stream.h"

TStrListMaker::TStrListMaker(uint16_t strSize, uint16_t indexSize)
    // Left uninitialised: only the bytes Put writes are ever read, and
    // filling 64 KB costs more than compiling a small list.
    : StrSize(strSize), Strings(new uint8_t[strSize]), IndexSize(indexSize) {
  Index.reserve(indexSize);
}

bool TStrListMaker::Put(uint16_t key, const ShortString& s) { return PutText(key, s.view()); }

void TStrListMaker::CloseRun() {
  if (Cur.Count == 0) return;
  Index.push_back(Cur);
  ++IndexPos;
  Cur.Count = 0;
}

namespace {
// Little-endian words assembled in memory, so the index reaches the stream
// in one write instead of three per run.
class WordBuffer {
 public:
  explicit WordBuffer(size_t words) { bytes_.reserve(words * 2); }
  WordBuffer& u16(uint16_t v) {
    const auto b = LittleEndian16(v);
    bytes_.insert(bytes_.end(), b.begin(), b.end());
    return *this;
  }
  void WriteTo(TStream& s) const { s.Write(bytes_.data(), static_cast<int32_t>(bytes_.size())); }

 private:
  std::vector<uint8_t> bytes_;
};

void PutEntry(WordBuffer& b, const TStrIndexEntry& e) { b.u16(e.Key).u16(e.Count).u16(e.Offset); }
}  // namespace

void TStrListMaker::Store(TStream& s) const {
  // Writes the open run as if closed, leaving the maker unchanged.
  s.WriteU16(StrPos);
  s.Write(Strings.get(), StrPos);
  const uint16_t runs = static_cast<uint16_t>(IndexPos + (Cur.Count != 0 ? 1 : 0));
  WordBuffer index(1 + size_t{runs} * 3);
  index.u16(runs);
  for (uint16_t i = 0; i < IndexPos; ++i) PutEntry(index, Index[i]);
  if (Cur.Count != 0) PutEntry(index, Cur);
  index.WriteTo(s);
}

std::unique_ptr<TStringList> TStringList::Load(TStream& s) {
  auto list = std::make_unique<TStringList>();
  list->Stream = &s;
  uint16_t size = s.ReadU16();
  list->BasePos = s.GetPos();
  s.Seek(list->BasePos + size);
  list->IndexSize = s.ReadU16();
  list->Index.resize(list->IndexSize);
  // The entries the stream holds whole come in one read: the same bytes, and
  // the same failure at the same place, as reading them word by word.
  const int64_t held = s.Status == stOk ? std::max<int64_t>(0, (int64_t{s.Size} - s.Position) / 6) : 0;
  const size_t whole = static_cast<size_t>(std::min<int64_t>(list->IndexSize, held));
  std::vector<uint8_t> bytes(whole * 6);
  if (whole > 0) s.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
  auto word = [&bytes](size_t at) { return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8); };
  for (size_t i = 0; i < whole; ++i) {
    TStrIndexEntry& e = list->Index[i];
    e.Key = word(i * 6);
    e.Count = word(i * 6 + 2);
    e.Offset = word(i * 6 + 4);
  }
  for (size_t i = whole; i < list->Index.size(); ++i) {
    // A failed stream reads zeros, which the entries already hold.
    if (s.Status != stOk) break;
    TStrIndexEntry& e = list->Index[i];
    e.Key = s.ReadU16();
    e.Count = s.ReadU16();
    e.Offset = s.ReadU16();
  }
  return list;
}

ShortString TStringList::Get(uint16_t key) const {
  ShortString result;
  for (const TStrIndexEntry& e : Index) {
    if (!result.empty()) break;
    // Unsigned 32-bit difference: keys below the run's first never match.
    uint32_t k = static_cast<uint32_t>(key) - e.Key;
    if (k >= e.Count) continue;
    // Clear an earlier failure first, or the seek would be skipped and the
    // strings read from a stale position.
    Stream->Reset();
    Stream->Seek(BasePos + e.Offset);
    for (uint32_t i = 0; i <= k; ++i) {
      result = Stream->ReadStr();
      // A failed stream reads only empty strings from here on: stop, so that a
      // damaged run claiming thousands of strings costs no more than one.
      if (Stream->Status != stOk && i < k) {
        result.Clear();
        break;
      }
    }
  }
  return result;
}

TStreamRec& StrListMakerRec() {
  static TStreamRec rec = StoreOnlyStreamRec<TStrListMaker>(kStringListTypeId);
  return rec;
}

TStreamRec& StringListRec() {
  static TStreamRec rec = LoadOnlyStreamRec<TStringList>(kStringListTypeId);
  return rec;
}

// The compiled string list: one stored object of type id 52 holding every
// string of a language under a 16-bit key. TStrListMaker collects and writes
// it; TStringList keeps only the run index and reads strings on demand.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "base/short_string.h"
#include "streams/object.h"
#include "streams/stream_registry.h"

class TStream;

/// One run of consecutive keys; stored as the three words in this order.
struct TStrIndexEntry {
  uint16_t Key = 0;     // key of the run's first string
  uint16_t Count = 0;   // 1 to 16 strings, keys Key to Key + Count - 1
  uint16_t Offset = 0;  // offset of the first string in the string area
};

/// The type id of both forms of the string list.
constexpr uint32_t kStringListTypeId = 52;

/// The most strings one run holds.
constexpr uint16_t kMaxRunLength = 16;

/// Collects strings in memory and writes the string list (store only).
class TStrListMaker : public TObject {
 public:
  /// A maker with a string area of strSize bytes and room for indexSize runs.
  TStrListMaker(uint16_t strSize, uint16_t indexSize);

  /// Adds a string under a key; false, with nothing changed, when the string
  /// would not fit in the string area or a new run would not fit in the index.
  bool Put(uint16_t key, const ShortString& s);
  /// Put for a text, cut to 255 bytes as a short string would be.
  bool PutText(uint16_t key, std::string_view s);

  /// Writes the string area and the index, the run still being filled last.
  void Store(TStream& s) const;

  uint16_t StrPos = 0;
  uint16_t StrSize = 0;
  std::unique_ptr<uint8_t[]> Strings;  // StrSize bytes, the first StrPos in use
  uint16_t IndexPos = 0;
  uint16_t IndexSize = 0;
  std::vector<TStrIndexEntry> Index;  // the IndexPos closed runs (room for IndexSize)
  TStrIndexEntry Cur;                 // the open run; Count 0 means none

 private:
  void CloseRun();
};

// In line: the language compiler calls it for every string.
inline bool TStrListMaker::PutText(uint16_t key, std::string_view s) {
  s = s.substr(0, ShortString::kMaxLength);  // a stored string's length is one byte
  // Integer arithmetic: a run ending at key 65535 is never continued by key 0.
  bool newRun = Cur.Count == 0 || Cur.Count == kMaxRunLength || key != Cur.Key + Cur.Count;
  size_t need = s.size() + 1;
  if (StrPos + need > StrSize) return false;
  // The open run takes an index slot too, so the final close in Store fits.
  if (newRun && IndexPos + (Cur.Count != 0 ? 1 : 0) + 1 > IndexSize) return false;

  if (newRun) {
    CloseRun();
    Cur.Key = key;
    Cur.Offset = StrPos;
  }
  ++Cur.Count;
  Strings[StrPos] = static_cast<uint8_t>(s.size());
  std::memcpy(Strings.get() + StrPos + 1, s.data(), s.size());
  StrPos = static_cast<uint16_t>(StrPos + need);
  return true;
}

/// Reads strings from the stream it was loaded from (load only).
class TStringList : public TObject {
 public:
  /// Reads the string area's size and the index; the stream must stay open
  /// (and alive) as long as the list, since every lookup reads from it.
  static std::unique_ptr<TStringList> Load(TStream& s);

  /// The string stored under key; empty when there is none or reading fails.
  ShortString Get(uint16_t key) const;

  TStream* Stream = nullptr;  // not owned
  int32_t BasePos = 0;        // stream position of the string area
  uint16_t IndexSize = 0;
  std::vector<TStrIndexEntry> Index;
};

/// The writer form of id 52, registered at start-up and after each language.
TStreamRec& StrListMakerRec();

/// The reader form of id 52, registered while a list is loaded.
TStreamRec& StringListRec();

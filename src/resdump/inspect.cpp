#include "resdump/inspect.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <new>
#include <set>

#include "platform/memory.h"
#include "resdump/describe.h"
#include "resdump/load_guard.h"
#include "streams/stream.h"
#include "streams/stream_registry.h"
#include "strings/str_list.h"
#include "views/type_names.h"

namespace inspect {

namespace {

using std::to_string;

/// The file in memory. Keeps the first failure and where it happened: later
/// reads past the end would otherwise replace the reason.
class InspectStream : public GuardedStream {
 public:
  explicit InspectStream(std::string_view bytes) : GuardedStream(static_cast<int32_t>(bytes.size()), 0) {
    Registry = &types_;
    Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    Seek(0);
  }

  void Error(int32_t code, int32_t info) override {
    if (Status != stOk) return;
    FailPos = Position;
    GuardedStream::Error(code, info);
  }

  int64_t FailPos = 0;

 private:
  StreamRegistry types_ = InspectorRegistry();  // its own, for the memo of its lookups
};

/// Why the last load failed, in words.
std::string FailureText(const InspectStream& s) {
  const GuardFailure& guard = s.Failure;
  if (guard.set) return guard.message;
  const std::string size = to_string(s.Size) + " bytes";
  switch (s.Status) {
    case stGetError:
      return "unknown type id " + to_string(static_cast<uint32_t>(s.ErrorInfo)) + " at offset " +
             to_string(s.FailPos - 4);
    case stReadError:
      return "cut off: a read at offset " + to_string(s.FailPos) + " goes past the end of the file (" + size + ")";
    case stSeekError:
      return "cut off: a seek to offset " + to_string(s.ErrorInfo) + " goes past the end of the file (" + size + ")";
    default:
      return "stream status " + to_string(s.Status) + " at offset " + to_string(s.FailPos);
  }
}

// Far more than any object the compiler writes takes to load.
constexpr size_t kOrdinaryLoad = size_t{4} << 20;

/// Gets one object at offset; false with the reason when it fails to load.
bool GetAt(InspectStream& s, int64_t offset, std::unique_ptr<TObject>& object, std::string& error) {
  s.Reset();
  s.ResetGuard();
  s.Seek(static_cast<int32_t>(offset));
  try {
    object = s.Get();
  } catch (const std::bad_alloc&) {
    // A damaged count asks for more than any memory holds; with the object
    // let go, a program that cannot get a few MiB more has run out itself.
    if (!platform::RoomFor(kOrdinaryLoad)) throw;
    error = "out of memory while loading";
    return false;
  }
  if (s.Status == stOk) return true;
  error = FailureText(s);
  object.reset();
  return false;
}

std::string LeftOverText(int64_t pos, int64_t end, int64_t size) {
  if (pos < end)
    return to_string(end - pos) + " bytes left over after the object (it ends at offset " + to_string(pos) +
           (end == size ? ", the file at " : ", the next object begins at ") + to_string(end) + ")";
  return "the object runs " + to_string(pos - end) + " bytes past offset " + to_string(end) +
         ", where the next object begins";
}

// ---------------------------------------------------------------------------
// Recognition

uint32_t PeekU16(std::string_view b, size_t at) {
  return static_cast<uint8_t>(b[at]) | (static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8);
}

int64_t PeekI32(std::string_view b, size_t at) {
  uint32_t v = PeekU16(b, at) | (PeekU16(b, at + 2) << 16);
  return static_cast<int32_t>(v);
}

bool StartsWithStringListId(std::string_view b) { return b.size() >= 4 && PeekI32(b, 0) == kStringListTypeId; }

/// The id, then a string area and a run table whose sizes add up to the file.
bool IsStringList(std::string_view b) {
  if (!StartsWithStringListId(b) || b.size() < 8) return false;
  size_t area = PeekU16(b, 4);
  if (8 + area > b.size()) return false;
  return 8 + area + 6 * size_t{PeekU16(b, 6 + area)} == b.size();
}

int64_t SlotCount(std::string_view b) { return static_cast<int16_t>(PeekU16(b, 0)); }

/// A count and that many offsets, each behind the index and inside the file.
bool IsResourceFile(std::string_view b) {
  if (b.size() < 2 || SlotCount(b) < 0) return false;
  int64_t header = 2 + 4 * SlotCount(b);
  if (header > static_cast<int64_t>(b.size())) return false;
  for (int64_t k = 0; k < SlotCount(b); ++k) {
    int64_t off = PeekI32(b, static_cast<size_t>(2 + 4 * k));
    if (off < header || off >= static_cast<int64_t>(b.size())) return false;
  }
  return true;
}

FileKind Recognise(std::string_view b) {
  if (IsStringList(b)) return FileKind::StringList;
  if (IsResourceFile(b)) return FileKind::Resource;
  // Damaged files: the leading id, or a usable count, says what was meant.
  if (StartsWithStringListId(b)) return FileKind::StringList;
  if (b.size() >= 2 && SlotCount(b) >= 0) return FileKind::Resource;
  return FileKind::Unknown;
}

// ---------------------------------------------------------------------------
// Resource files

/// Why a slot cannot hold an object; empty when it can.
std::string SlotError(int64_t off, int64_t header, int64_t size) {
  if (off < header)
    return "offset " + to_string(off) + " points into the index, which ends at offset " + to_string(header);
  if (off >= size) return "offset " + to_string(off) + " is outside the file (" + to_string(size) + " bytes)";
  return "";
}

/// False when the object does not load; one that loads but does not fill its
/// bytes exactly is still an error of the key.
bool LoadKey(InspectStream& s, Report& r, KeyEntry& e, int64_t end) {
  std::unique_ptr<TObject> object;
  if (!GetAt(s, e.offset, object, e.error)) return false;
  int64_t pos = s.Position;
  if (pos != end) e.error = LeftOverText(pos, end, r.size);
  e.object = object ? Describe(*object) : Value::Null();
  e.loaded = std::move(object);
  return true;
}

// A resource file's keys fail one by one, and each is reported at its key.
// When most keys fail, and more than one, the index is not one the compiler
// wrote: an error for each of its slots would only bury that in noise.
bool MostFail(int64_t failed, int64_t of) { return failed > 1 && 2 * failed > of; }

/// "3 point", "1 points": a count with its verb.
std::string Counted(int64_t n, const char* one, const char* many) { return to_string(n) + " " + (n == 1 ? one : many); }

/// Throws away what was read as a resource file, keeping the reason alone.
void NotAResourceFile(Report& r, const std::string& why) {
  r.kind = FileKind::Unknown;
  r.count = 0;
  r.keys.clear();
  r.problems = {{-1, -1, "not a resource file: " + why}};
}

/// The keys that give no object, by why.
struct Failures {
  int64_t intoIndex = 0;
  int64_t pastEnd = 0;
  int64_t notLoading = 0;

  int64_t Total() const { return intoIndex + pastEnd + notLoading; }

  /// "2 point into the index, 1 past the end of the file (90 bytes) and 3 do
  /// not load", leaving out the parts that are none.
  std::string Text(int64_t size) const {
    std::vector<std::string> parts;
    if (intoIndex) parts.push_back(Counted(intoIndex, "points", "point") + " into the index");
    if (pastEnd)
      parts.push_back((intoIndex ? to_string(pastEnd) : Counted(pastEnd, "points", "point")) +
                      " past the end of the file (" + to_string(size) + " bytes)");
    if (notLoading) parts.push_back(Counted(notLoading, "does", "do") + " not load");
    std::string s;
    for (size_t i = 0; i < parts.size(); ++i) s += (i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ") + parts[i];
    return s;
  }
};

/// The count and the slots; false when the index itself is cut off. A file
/// cut inside its index still holds slots that point behind the whole index;
/// more than one that points into it is no resource file's.
bool ReadIndex(InspectStream& s, Report& r, std::vector<int64_t>& slots) {
  s.Seek(0);
  r.count = s.ReadI16();
  const int64_t header = 2 + 4 * int64_t{r.count};
  if (header > r.size) {
    const int64_t k = (r.size - 2) / 4;
    int64_t intoIndex = 0;
    for (int64_t i = 0; i < k; ++i) {
      s.Seek(static_cast<int32_t>(2 + 4 * i));
      if (s.ReadI32() < header) ++intoIndex;
    }
    if (intoIndex > 1) {
      NotAResourceFile(r, "its index of " + to_string(r.count) + " slots is cut off, and " + to_string(intoIndex) +
                              " of the " + to_string(k) + " it holds point into it");
      return false;
    }
    r.problems.push_back({static_cast<int>(k), -1,
                          "index slot at offset " + to_string(2 + 4 * k) + " is cut off: " + to_string(r.count) +
                              " slots need " + to_string(header) + " bytes, the file has " + to_string(r.size)});
    return false;
  }
  for (int k = 0; k < r.count; ++k) {
    s.Seek(2 + 4 * k);
    slots.push_back(s.ReadI32());
  }
  return true;
}

/// Bytes between the index and the first object belong to no key.
void CheckStart(const std::vector<int64_t>& slots, const std::set<int64_t>& starts, int64_t header, Report& r) {
  if (r.count == 0 && r.size > header)
    r.problems.push_back({-1, header, to_string(r.size - header) + " bytes left over after the empty index"});
  if (starts.empty() || *starts.begin() == header) return;
  int first = static_cast<int>(std::find(slots.begin(), slots.end(), *starts.begin()) - slots.begin());
  r.problems.push_back({first, *starts.begin(),
                        to_string(*starts.begin() - header) + " bytes between the end of the index (offset " +
                            to_string(header) + ") and this object belong to no key"});
}

void InspectResource(InspectStream& s, Report& r) {
  std::vector<int64_t> slots;
  if (!ReadIndex(s, r, slots)) return;
  const int64_t header = 2 + 4 * int64_t{r.count};
  std::set<int64_t> starts;  // of the usable slots, in file order
  for (int64_t off : slots)
    if (SlotError(off, header, r.size).empty()) starts.insert(off);
  CheckStart(slots, starts, header, r);
  Failures failed;
  for (int k = 0; k < r.count; ++k) {
    KeyEntry e;
    e.key = k;
    e.offset = slots[static_cast<size_t>(k)];
    e.error = SlotError(e.offset, header, r.size);
    if (!e.error.empty()) {
      ++(e.offset < header ? failed.intoIndex : failed.pastEnd);
      r.problems.push_back({k, -1, e.error});
    } else {
      // An object ends where the next one in file order begins.
      auto next = starts.upper_bound(e.offset);
      int64_t end = next == starts.end() ? r.size : *next;
      e.length = end - e.offset;
      if (!LoadKey(s, r, e, end)) ++failed.notLoading;
      if (!e.error.empty()) r.problems.push_back({k, e.offset, e.error});
    }
    r.keys.push_back(std::move(e));
  }
  if (MostFail(failed.Total(), r.count))
    NotAResourceFile(r, "of the " + to_string(r.count) + " keys its index counts, " + failed.Text(r.size));
}

// ---------------------------------------------------------------------------
// String lists

/// The most runs a string list holds: the string compiler's index size. Every
/// lookup scans the runs, so a damaged count must not make listing endless.
constexpr uint16_t kMaxRuns = 640;

/// Runs must hold 1 to 16 strings and start inside the string area; keys
/// of the runs that do are returned.
std::set<uint32_t> CheckRuns(const TStringList& list, int64_t areaEnd, Report& r) {
  std::set<uint32_t> keys;
  if (list.IndexSize > kMaxRuns) {
    r.problems.push_back({-1, areaEnd, to_string(list.IndexSize) + " runs, more than the " + to_string(kMaxRuns) +
                                           " the string compiler writes"});
    return keys;
  }
  for (const TStrIndexEntry& e : list.Index) {
    int64_t at = int64_t{list.BasePos} + e.Offset;
    if (e.Count == 0 || e.Count > kMaxRunLength) {
      r.problems.push_back({e.Key, at, "a run of " + to_string(e.Count) + " strings; a run holds 1 to 16"});
    } else if (at >= areaEnd) {
      r.problems.push_back({e.Key, at, "the run starts outside the string area (offsets " +
                                           to_string(list.BasePos) + " to " + to_string(areaEnd) + ")"});
    } else {
      for (uint32_t k = e.Key; k < uint32_t{e.Key} + e.Count && k <= 0xFFFF; ++k) keys.insert(k);
    }
  }
  return keys;
}

/// The file offset of the first run that covers the key.
int64_t RunOffset(const TStringList& list, uint32_t key) {
  for (const TStrIndexEntry& e : list.Index)
    if (key - e.Key < e.Count) return int64_t{list.BasePos} + e.Offset;
  return -1;
}

void InspectStringList(InspectStream& s, Report& r) {
  std::unique_ptr<TObject> object;
  std::string error;
  if (!GetAt(s, 0, object, error)) {
    r.problems.push_back({-1, 0, "string list: " + error});
    return;
  }
  auto* list = dynamic_cast<TStringList*>(object.get());
  if (!list) {
    r.problems.push_back({-1, 0, "the object at offset 0 is not a string list"});
    return;
  }
  r.count = list->IndexSize;
  const int64_t end = s.Position;
  if (end != r.size)
    r.problems.push_back({-1, end, to_string(r.size - end) + " bytes left over after the string list (it ends at "
                                   "offset " + to_string(end) + ", the file at " + to_string(r.size) + ")"});
  const int64_t areaEnd = end - 2 - 6 * int64_t{list->IndexSize};
  for (uint32_t key : CheckRuns(*list, areaEnd, r)) {
    ShortString text = list->Get(static_cast<uint16_t>(key));
    if (s.Status != stOk)
      r.problems.push_back({static_cast<int>(key), RunOffset(*list, key), FailureText(s)});
    else if (s.Position > areaEnd)
      r.problems.push_back({static_cast<int>(key), RunOffset(*list, key),
                            "the string ends at offset " + to_string(s.Position) +
                                ", past the string area, which ends at offset " + to_string(areaEnd)});
    else
      r.strings.push_back({key, text.str()});
  }
}

}  // namespace

std::string Problem::Text() const {
  std::string where;
  if (key >= 0) where = "key " + to_string(key);
  if (offset >= 0) where += (where.empty() ? "at offset " : " at offset ") + to_string(offset);
  return where.empty() ? message : where + ": " + message;
}

const StreamRegistry& InspectorRegistry() {
  static const StreamRegistry registry = [] {
    StreamRegistry r = StoredTypes();
    GuardLoads(r, KnownTypeIds());
    return r;
  }();
  return registry;
}

Report Inspect(std::string_view bytes) {
  Report r;
  r.size = static_cast<int64_t>(bytes.size());
  if (bytes.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
    r.problems.push_back({-1, -1, "the file is larger than a stream can hold"});
    return r;
  }
  r.kind = Recognise(bytes);
  if (r.kind == FileKind::Unknown) {
    r.problems.push_back({-1, -1, "not a string list or resource file (" + to_string(r.size) + " bytes)"});
    return r;
  }
  InspectStream s(bytes);
  if (r.kind == FileKind::Resource)
    InspectResource(s, r);
  else
    InspectStringList(s, r);
  return r;
}

}  // namespace inspect

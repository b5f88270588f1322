/*
 * Checks the string list from both ends: the bytes a maker writes are compared with files
 * assembled from the format's rules, and lists are loaded back through the registry and queried.
 * Writer and reader share one type id, so a test that loads must put the reader record in place
 * before it calls Get on a stream. Hand-built files also bring the loader and the lookup offsets
 * past the data and counts larger than the file holds. A loaded list goes on reading from its
 * stream, so every test keeps that stream alive past the last lookup.
 */
#include "strings/str_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "streams/stream.h"
#include "streams/stream_registry.h"
#include "support/test_support.h"

namespace {

using testing_support::Bytes;

std::vector<uint8_t> Contents(TMemoryStream& m) {
  std::vector<uint8_t> out(static_cast<size_t>(m.Size));
  // Writing leaves the position at the end, so go back before reading everything.
  m.Seek(0);
  m.Read(out.data(), m.Size);
  return out;
}

// The file a maker writes through the registry: type id and stored form.
std::vector<uint8_t> Written(const TStrListMaker& maker) {
  // A registry of its own gives the writer form whichever form the fixture's registry holds at the
  // moment.
  StreamRegistry types;
  types.Register(StrListMakerRec());
  TMemoryStream m(0, 0);
  m.Registry = &types;
  m.Put(&maker);
  return Contents(m);
}

// The tests' braced lists rely on this member order: {16, 1, 48} is a run from key 16 with one
// string at offset 48.
struct Entry {
  uint16_t key, count, offset;
};

// The file built from the format's rules: id, S, string area, N, entries.
Bytes ListFile(const Bytes& area, const std::vector<Entry>& runs) {
  Bytes b;
  // The id takes four bytes and the area size two, so the area starts at byte 6. Both sizes are
  // cut to 16 bits and must stay below 65536.
  b.u32(52).u16(static_cast<uint16_t>(area.size())).raw(area).u16(static_cast<uint16_t>(runs.size()));
  for (const Entry& r : runs) b.u16(r.key).u16(r.count).u16(r.offset);
  return b;
}

// Two-character strings, three bytes each, so string i starts at 3 * i.
std::string Text(uint16_t key) { return {static_cast<char>('a' + key % 26), static_cast<char>('A' + key / 26 % 26)}; }

// The list an object stream delivered, or null when it is something else.
std::unique_ptr<TStringList> AsList(std::unique_ptr<TObject> obj) {
  auto* list = dynamic_cast<TStringList*>(obj.get());
  // On a failed cast obj still owns the object and frees it; ownership moves only once the type is
  // known.
  if (!list) return nullptr;
  obj.release();
  return std::unique_ptr<TStringList>(list);
}

class StrListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(types_.Register(StrListMakerRec()));
    stream_.Registry = &types_;
  }

  // Writes the maker, swaps id 52 to the reader and gets the list back.
  std::unique_ptr<TStringList> RoundTrip(const TStrListMaker& maker, TMemoryStream* m = nullptr) {
    if (!m) m = &stream_;
    // An earlier round trip leaves the reader registered, so the writer has to be put back before
    // Put.
    types_.ReRegister(StrListMakerRec());
    m->Put(&maker);
    types_.ReRegister(StringListRec());
    // The list is expected at position 0, so the stream must be empty on entry. The returned list
    // keeps pointing at *m, which has to outlive it.
    m->Seek(0);
    return AsList(m->Get());
  }

  // Declared before stream_, which points to it, and therefore destroyed after it.
  StreamRegistry types_;
  TMemoryStream stream_{0, 0};
};

TEST_F(StrListTest, WorkedExampleAndEmptyList) {
  TStrListMaker maker(65520, 640);
  EXPECT_TRUE(maker.Put(0, "Yes"));
  EXPECT_TRUE(maker.Put(1, "No"));
  EXPECT_TRUE(maker.Put(2, ""));
  // 0x34 is 52. The area size 8 is 4 bytes for "Yes", 3 for "No" and 1 for the empty string, which
  // still stores its length byte. One run follows: key 0, count 3, offset 0.
  EXPECT_BYTES((Bytes{0x34, 0x00, 0x00, 0x00, 0x08, 0x00, 0x03, 0x59, 0x65, 0x73, 0x02, 0x4E, 0x6F,
                      0x00, 0x01, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00}
                    .vec()),
               Written(maker));

  TStrListMaker empty(65520, 640);
  // An empty list is still eight bytes: the id, a zero area size and a zero run count.
  EXPECT_BYTES((Bytes{0x34, 0, 0, 0, 0, 0, 0, 0}.vec()), Written(empty));
}

TEST_F(StrListTest, KeysAreGroupedIntoRuns) {
  struct Case {
    const char* name;
    std::vector<uint16_t> keys;
    std::vector<Entry> runs;
  };
  std::vector<uint16_t> upTo16, upTo31;
  for (uint16_t k = 0; k <= 16; ++k) upTo16.push_back(k);
  for (uint16_t k = 0; k <= 31; ++k) upTo31.push_back(k);
  // With three bytes per string, 16 strings put the next run at 48 and two strings put it at 6. A
  // repeated key is not the next key, so it opens a run just as a gap or a step back does.
  const Case cases[] = {
      {"a 17th key starts a run", upTo16, {{0, 16, 0}, {16, 1, 48}}},
      {"two full runs", upTo31, {{0, 16, 0}, {16, 16, 48}}},
      {"out of order", {5, 6, 2}, {{5, 2, 0}, {2, 1, 6}}},
      {"a gap", {1, 3, 4}, {{1, 1, 0}, {3, 2, 3}}},
      {"the same key twice", {7, 7}, {{7, 1, 0}, {7, 1, 3}}},
      {"descending", {2, 1}, {{2, 1, 0}, {1, 1, 3}}},
      {"no wrap after 65535", {65535, 0}, {{65535, 1, 0}, {0, 1, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TStrListMaker maker(65520, 640);
    Bytes area;
    for (uint16_t k : c.keys) {
      ASSERT_TRUE(maker.Put(k, Text(k)));
      // The area follows the order of the Put calls, not the order of the keys.
      area.str(Text(k));
    }
    EXPECT_BYTES(ListFile(area, c.runs).vec(), Written(maker));
  }
}

TEST_F(StrListTest, LongestStringTakes256Bytes) {
  TStrListMaker maker(65520, 640);
  std::string longest(255, 'x');
  ASSERT_TRUE(maker.Put(9, longest));
  EXPECT_EQ(maker.StrPos, 256);
  // A longer text is cut as a short string would be.
  ASSERT_TRUE(maker.PutText(10, std::string(300, 'y')));
  EXPECT_EQ(maker.StrPos, 512);
  // Both keys share one run, so the index stores only offset 0; the second string, at 256, is
  // reached by reading past the first.
  EXPECT_BYTES(ListFile(Bytes().u8(255).raw(longest).u8(255).raw(std::string(255, 'y')), {{9, 2, 0}}).vec(),
               Written(maker));
}

TEST_F(StrListTest, StringAreaCapacityIsChecked) {
  TStrListMaker maker(10, 4);
  EXPECT_TRUE(maker.Put(0, "abcd"));
  EXPECT_TRUE(maker.Put(1, "abcd"));  // fills the area exactly
  // Even an empty string needs its length byte, and the two strings of 5 bytes have used all 10.
  EXPECT_FALSE(maker.Put(2, ""));
  EXPECT_FALSE(maker.Put(2, std::string(255, 'y')));
  EXPECT_EQ(maker.StrPos, 10);
  EXPECT_BYTES(ListFile(Bytes().str("abcd").str("abcd"), {{0, 2, 0}}).vec(), Written(maker));

  TStrListMaker none(0, 4);
  EXPECT_FALSE(none.Put(0, ""));
  EXPECT_BYTES(ListFile(Bytes(), {}).vec(), Written(none));
}

TEST_F(StrListTest, IndexCapacityCountsTheOpenRun) {
  TStrListMaker maker(100, 2);
  EXPECT_TRUE(maker.Put(0, "a"));
  EXPECT_TRUE(maker.Put(5, "b"));   // second run, still open
  // One closed run, the open run and the new one make 3, over the limit of 2.
  EXPECT_FALSE(maker.Put(9, "c"));  // a third run would not fit
  EXPECT_TRUE(maker.Put(6, "d"));   // continuing the open run needs no slot
  // Three strings of two bytes each; the refused "c" took no space.
  EXPECT_EQ(maker.StrPos, 6);
  EXPECT_BYTES(ListFile(Bytes().str("a").str("b").str("d"), {{0, 1, 0}, {5, 2, 2}}).vec(), Written(maker));

  // A full run must be closed, so the 17th key needs a new slot.
  TStrListMaker one(100, 1);
  for (uint16_t k = 0; k < 16; ++k) ASSERT_TRUE(one.Put(k, ""));
  // The full run is still open but counts as one slot, so a new run would need 2 where there is 1.
  EXPECT_FALSE(one.Put(16, ""));

  TStrListMaker noIndex(100, 0);
  EXPECT_FALSE(noIndex.Put(0, "a"));
  EXPECT_EQ(noIndex.StrPos, 0);
}

TEST_F(StrListTest, LoadKeepsTheIndexAndLooksStringsUp) {
  TStrListMaker maker(65520, 640);
  for (uint16_t k = 0; k <= 16; ++k) ASSERT_TRUE(maker.Put(k, Text(k)));
  ASSERT_TRUE(maker.Put(40, "forty"));
  ASSERT_TRUE(maker.Put(41, ""));
  ASSERT_TRUE(maker.Put(30, "thirty"));
  auto list = RoundTrip(maker);
  ASSERT_NE(list, nullptr);

  EXPECT_EQ(list->Stream, &stream_);
  EXPECT_EQ(list->BasePos, 6);
  // The runs are 0 to 15, 16, 40 to 41, and 30, in the order they were put.
  ASSERT_EQ(list->IndexSize, 4);
  EXPECT_EQ(list->Index[1].Key, 16);
  EXPECT_EQ(list->Index[1].Count, 1);
  EXPECT_EQ(list->Index[1].Offset, 48);
  EXPECT_EQ(list->Index[3].Key, 30);

  for (uint16_t k = 0; k <= 16; ++k) EXPECT_EQ(list->Get(k).str(), Text(k)) << k;
  EXPECT_EQ(list->Get(40).str(), "forty");
  // Key 41 is stored, yet its empty string looks the same to a caller as a missing key.
  EXPECT_EQ(list->Get(41).str(), "");
  EXPECT_EQ(list->Get(30).str(), "thirty");
  // Mostly the keys right next to a run, where an off-by-one in the range check would show.
  for (uint16_t missing : {17, 29, 31, 39, 42, 65535}) EXPECT_EQ(list->Get(missing).str(), "") << missing;
}

TEST_F(StrListTest, ACutIndexKeepsTheWholeWordsBeforeTheCut) {
  // Three runs whose nine words are 1 to 9, the file cut anywhere in them: a
  // word is read when it lies whole before the cut, every later one is 0.
  types_.ReRegister(StringListRec());
  const Bytes full = ListFile(Bytes(), {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
  // Three entries of six bytes end the file, so the cuts never touch the run count, and the index
  // has 3 entries each time.
  const size_t indexStart = full.size() - 18;
  for (size_t cut = 0; cut <= 18; ++cut) {
    SCOPED_TRACE(cut);
    TMemoryStream m(0, 0);
    m.Registry = &types_;
    m.Write(full.vec().data(), static_cast<int32_t>(indexStart + cut));
    m.Seek(0);
    auto list = AsList(m.Get());
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Index.size(), 3u);
    for (size_t w = 0; w < 9; ++w) {
      const TStrIndexEntry& e = list->Index[w / 3];
      uint16_t got = w % 3 == 0 ? e.Key : w % 3 == 1 ? e.Count : e.Offset;
      // Word w ends at byte 2 * (w + 1) of the index. A cut of 8 keeps the first entry and the key
      // of the second, so the words read 1, 2, 3, 4 and then zeros.
      EXPECT_EQ(got, 2 * (w + 1) <= cut ? w + 1 : 0) << "word " << w;
    }
  }
}

TEST_F(StrListTest, KeysOutsideTheOnlyRunAreEmpty) {
  TStrListMaker maker(65520, 640);
  ASSERT_TRUE(maker.Put(5, "five"));
  ASSERT_TRUE(maker.Put(6, "six"));
  auto list = RoundTrip(maker);
  ASSERT_NE(list, nullptr);
  // 3 - 5 wraps to a huge unsigned number, which is not below the run's count of 2.
  EXPECT_EQ(list->Get(3).str(), "");
  EXPECT_EQ(list->Get(7).str(), "");
  EXPECT_EQ(list->Get(6).str(), "six");

  TStrListMaker empty(65520, 640);
  // A second stream is needed because stream_ still holds the first list's file.
  TMemoryStream other(0, 0);
  other.Registry = &types_;
  auto none = RoundTrip(empty, &other);
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->IndexSize, 0);
  EXPECT_EQ(none->Get(0).str(), "");
}

TEST_F(StrListTest, LookupRulesOnHandBuiltIndexes) {
  types_.ReRegister(StringListRec());
  // Area: an empty string at 0, "x" at 1, "yz" at 3.
  Bytes area = Bytes().str("").str("x").str("yz");
  struct Case {
    const char* name;
    std::vector<Entry> runs;
    uint16_t key;
    const char* expected;
  };
  // Key 12 is the third string of the run from 10, so "" and "x" are read before "yz". For the run
  // at 65535, key 0 gives a 32-bit difference of 4294901761, far above its count of 2; in 16 bits
  // it would be 1 and match.
  const Case cases[] = {
      {"an empty string lets a later run answer", {{3, 1, 0}, {3, 1, 1}}, 3, "x"},
      {"the first non-empty answer wins", {{3, 1, 1}, {3, 1, 3}}, 3, "x"},
      {"later strings of a run are read in turn", {{10, 3, 0}}, 12, "yz"},
      {"keys below a run never match", {{65535, 2, 1}}, 0, ""},
      {"an offset past the end reads nothing", {{1, 1, 200}}, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMemoryStream m(0, 0);
    m.Registry = &types_;
    Bytes file = ListFile(area, c.runs);
    m.Write(file.vec().data(), static_cast<int32_t>(file.size()));
    m.Seek(0);
    auto list = AsList(m.Get());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Get(c.key).str(), c.expected);
  }
}

// Counts the reads a lookup makes.
class CountingStream : public TMemoryStream {
 public:
  CountingStream() : TMemoryStream(0, 0) {}
  void Read(void* buf, int32_t count) override {
    // Counted before the call is passed on, so reads that fail count too.
    ++Reads;
    TMemoryStream::Read(buf, count);
  }
  int Reads = 0;
};

// Found by fuzzing: forty runs of 30840 strings each, all at an offset past
// the data, made one lookup read 1.2 million strings from a failed stream.
TEST_F(StrListTest, DamagedRunsStopAtTheFirstFailedRead) {
  types_.ReRegister(StringListRec());
  Bytes area = Bytes().str("ab").str("c");
  // 0x7878 is 30840, used for key, count and offset alike.
  std::vector<Entry> runs(40, Entry{0x7878, 0x7878, 0x7878});
  runs.push_back({0, 65535, 0});  // in the data, but far more strings than it holds
  CountingStream m;
  m.Registry = &types_;
  Bytes file = ListFile(area, runs);
  m.Write(file.vec().data(), static_cast<int32_t>(file.size()));
  m.Seek(0);
  auto list = AsList(m.Get());
  ASSERT_NE(list, nullptr);
  // Leaves the reads made by loading out of the limit below.
  m.Reads = 0;
  // The last key of the forty runs, so without the early stop each of them would be read to its
  // end. The run from key 0 covers it as well.
  EXPECT_EQ(list->Get(0x7878 + 0x7877).str(), "");
  // Beyond the forty runs, which end at key 61679; only the run from key 0 matches.
  EXPECT_EQ(list->Get(65534).str(), "");
  EXPECT_LT(m.Reads, 1000);
  EXPECT_EQ(list->Get(1).str(), "c");  // a later lookup is not spoiled
}

TEST_F(StrListTest, AnIndexCountPastTheEndLoadsZeroEntriesCheaply) {
  types_.ReRegister(StringListRec());
  CountingStream m;
  m.Registry = &types_;
  // The count claims 65535 runs, but only one entry follows.
  Bytes file = Bytes().u32(52).u16(0).u16(65535).u16(7).u16(1).u16(0);
  m.Write(file.vec().data(), static_cast<int32_t>(file.size()));
  m.Seek(0);
  auto list = AsList(m.Get());
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Index.size(), 65535u);
  EXPECT_EQ(list->Index[0].Key, 7);
  EXPECT_EQ(list->Index[0].Count, 1);
  EXPECT_EQ(list->Index[1].Count, 0);
  EXPECT_EQ(list->Index[65534].Key, 0);
  // The reads are not reset after loading, so the limit covers the whole load.
  EXPECT_LT(m.Reads, 100);
}

TEST_F(StrListTest, EachLookupClearsAnEarlierFailure) {
  TStrListMaker maker(65520, 640);
  ASSERT_TRUE(maker.Put(0, "zero"));
  ASSERT_TRUE(maker.Put(1, "one"));
  auto list = RoundTrip(maker);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Get(1).str(), "one");  // leaves the position after "one"

  // Sets the failure directly, without a failed read or seek.
  stream_.Error(stReadError, 0);
  EXPECT_EQ(list->Get(0).str(), "zero");
  stream_.Seek(1000);  // a failed seek, as a reader elsewhere might cause
  EXPECT_NE(stream_.Status, stOk);
  EXPECT_EQ(list->Get(1).str(), "one");
  // Get resets the status before it seeks, so the failure is gone for other users of the stream
  // too.
  EXPECT_EQ(stream_.Status, stOk);
}

TEST_F(StrListTest, RoundTripThroughABufferedFile) {
  testing_support::ScratchDir dir;
  TStrListMaker maker(65520, 640);
  for (uint16_t k = 0; k < 300; ++k) ASSERT_TRUE(maker.Put(k, std::string(k % 200, 'a' + k % 26)));
  {
    // The inner scope destroys the writing stream before the same file is opened for reading.
    TBufStream out(dir.File("LIST.LNG"), smCreate, 512);
    out.Registry = &types_;
    out.Put(&maker);
    ASSERT_EQ(out.Status, stOk);
  }
  types_.ReRegister(StringListRec());
  TBufStream in(dir.File("LIST.LNG"), smOpenRead, 512);
  in.Registry = &types_;
  auto list = AsList(in.Get());
  ASSERT_NE(list, nullptr);
  // 300 consecutive keys make 18 full runs, 288 keys, and one run of 12.
  EXPECT_EQ(list->IndexSize, 19);
  // Covers the last key, an empty string at 0, and both sides of the first run boundary at 15 and
  // 16.
  for (uint16_t k : {299, 0, 150, 16, 15, 255})
    EXPECT_EQ(list->Get(k).str(), std::string(k % 200, 'a' + k % 26)) << k;
}

}  // namespace

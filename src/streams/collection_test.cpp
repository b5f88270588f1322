#include "streams/collection.h"

#include <gtest/gtest.h>

#include <memory>

#include "streams/stream.h"
#include "support/test_support.h"

namespace {

using testing_support::Bytes;

struct Item : TObject {
  explicit Item(int v) : value(v) {}
  int value;
};

std::vector<uint8_t> Contents(TMemoryStream& m) {
  std::vector<uint8_t> out(static_cast<size_t>(m.Size));
  m.Seek(0);
  m.Read(out.data(), m.Size);
  return out;
}

std::string Strings(TStringCollection& c) {
  std::string out;
  for (int32_t i = 0; i < c.Count; ++i) out += c.StrAt(i).str() + ",";
  return out;
}

TEST(CollectionTest, FixedCapacityOverflowsWithoutGrowing) {
  TCollection c(4, 0);
  Item* items[5];
  for (int i = 0; i < 5; ++i) {
    items[i] = new Item(i);
    c.Insert(items[i]);
  }
  EXPECT_EQ(c.Count, 4);
  EXPECT_EQ(c.ErrorCode, coOverflow);
  EXPECT_EQ(c.ErrorInfo, 4);
  delete items[4];  // a refused item stays with the caller
}

TEST(CollectionTest, IndexErrorsAreRecorded) {
  TCollection c(2, 2);
  c.Insert(new Item(1));
  EXPECT_EQ(c.At(-1), nullptr);
  EXPECT_EQ(c.ErrorCode, coIndexError);
  EXPECT_EQ(c.ErrorInfo, -1);
  EXPECT_EQ(c.At(1), nullptr);
  EXPECT_EQ(c.ErrorInfo, 1);
  c.AtInsert(1, new Item(2));  // appending at Count is valid
  EXPECT_EQ(static_cast<Item*>(c.At(1))->value, 2);
  c.AtInsert(1, new Item(3));  // grows by delta
  EXPECT_EQ(c.Limit, 4);
  EXPECT_EQ(static_cast<Item*>(c.At(2))->value, 2);
  c.AtFree(0);
  EXPECT_EQ(c.Count, 2);
  EXPECT_EQ(static_cast<Item*>(c.At(0))->value, 3);
}

TEST(CollectionTest, SetLimitBoundsAndPack) {
  TCollection c(0, 1);
  c.Insert(new Item(1));
  c.Insert(nullptr);
  c.Insert(new Item(2));
  c.Insert(nullptr);
  c.SetLimit(1);
  EXPECT_EQ(c.Limit, 4);
  c.SetLimit(MaxCollectionCount + 5);
  EXPECT_EQ(c.Limit, MaxCollectionCount);
  c.SetLimit(0);
  c.Pack();
  ASSERT_EQ(c.Count, 2);
  EXPECT_EQ(static_cast<Item*>(c.At(0))->value, 1);
  EXPECT_EQ(static_cast<Item*>(c.At(1))->value, 2);
  EXPECT_EQ(c.IndexOf(c.At(1)), 1);
}

// Growth is cheap underneath, but Limit still moves by Delta, and every slot
// past Count reads null after a regrowth, as in a fresh array.
TEST(CollectionTest, GrowingKeepsLimitByDeltaAndClearsTheSlotsPastCount) {
  TCollection c(0, 3);
  std::vector<std::unique_ptr<Item>> owned;
  for (int i = 0; i < 1000; ++i) {
    owned.push_back(std::make_unique<Item>(i));
    c.Insert(owned.back().get());
    ASSERT_EQ(c.Limit, (i / 3 + 1) * 3);
    ASSERT_EQ(c.Items.size(), static_cast<size_t>(c.Limit));
  }
  for (int i = 0; i < 1000; i += 97) EXPECT_EQ(static_cast<Item*>(c.At(i))->value, i);
  c.AtDelete(999);  // leaves the old pointer in the vacated slot
  c.SetLimit(1500);
  EXPECT_EQ(c.Limit, 1500);
  ASSERT_EQ(c.Items.size(), 1500u);
  for (size_t i = 999; i < 1500; ++i) ASSERT_EQ(c.Items[i], nullptr) << i;
  c.SetLimit(0);
  EXPECT_EQ(c.Limit, 999);
  EXPECT_EQ(c.Items.size(), 999u);
  c.DeleteAll();  // the items belong to the test
}

TEST(StringCollectionTest, ByteOrderWithoutDuplicates) {
  TStringCollection c(2, 2);
  for (const char* s : {"B", "A", "C", "\x80", "a", "abc", "ab", "abd", "Z"}) c.Insert(NewStr(s));
  // An equal key is refused quietly; the item stays with the caller.
  std::unique_ptr<ShortString> again(NewStr("A"));
  c.Insert(again.get());
  EXPECT_EQ(c.IndexOf(again.get()), 0);
  EXPECT_EQ(Strings(c), "A,B,C,Z,a,ab,abc,abd,\x80,");
  EXPECT_EQ(c.ErrorCode, 0);
  int32_t index = -1;
  ShortString key("abc");
  EXPECT_TRUE(c.Search(&key, index));
  EXPECT_EQ(index, 6);
  ShortString missing("b");
  EXPECT_FALSE(c.Search(&missing, index));
  EXPECT_EQ(index, 8);
  TStringCollection empty(0, 0);
  EXPECT_FALSE(empty.Search(&missing, index));
  EXPECT_EQ(index, 0);
}

TEST(StringCollectionTest, StoredFormAndLoad) {
  TStringCollection c(2, 0);
  c.AtInsert(0, NewStr(""));
  c.AtInsert(1, NewStr("ab"));
  TMemoryStream m(0, 0);
  c.Store(m);
  EXPECT_BYTES(Bytes().u32(2).u32(2).u32(0).u8(0).str("ab").u8(0).vec(), Contents(m));
  m.Seek(0);
  TStringCollection back(0, 0);
  ASSERT_TRUE(back.LoadFrom(m));
  ASSERT_EQ(back.Count, 2);
  EXPECT_EQ(back.At(0), nullptr);
  EXPECT_EQ(back.StrAt(1), ShortString("ab"));
  EXPECT_FALSE(back.Duplicates);
}

TEST(StringCollectionTest, RefusedStoredForms) {
  struct Case {
    int32_t count, limit, delta;
  } cases[] = {{3, 2, 0}, {1, 1, -1}};
  for (const auto& k : cases) {
    TMemoryStream m(0, 0);
    m.WriteI32(k.count);
    m.WriteI32(k.limit);
    m.WriteI32(k.delta);
    m.WriteU8(0);
    m.WriteU8(0);
    m.WriteU8(0);
    m.WriteU8(0);
    m.Seek(0);
    TStringCollection c(0, 0);
    EXPECT_FALSE(c.LoadFrom(m)) << k.count << " " << k.limit << " " << k.delta;
  }
  // A stored form cut short fails too.
  TMemoryStream cut(0, 0);
  cut.WriteI32(2);
  cut.WriteI32(2);
  cut.WriteI32(0);
  cut.WriteStr("x");
  cut.Seek(0);
  TStringCollection c(0, 0);
  EXPECT_FALSE(c.LoadFrom(cut));
  EXPECT_EQ(c.Count, 0);
}

// A stored collection in memory, read from its start.
void Fill(TMemoryStream& m, const Bytes& b) {
  m.Write(b.vec().data(), static_cast<int32_t>(b.size()));
  m.Seek(0);
}

// A damaged limit made every load of one collection reserve 33554432 slots
// (a quarter of a gigabyte of pointers for a few bytes of input), and a
// damaged count asked for items that the few bytes left could never hold.
TEST(StringCollectionTest, LoadReservesNoMoreThanTheBytesLeftCanFill) {
  Bytes stored = Bytes().u32(1).u32(MaxCollectionCount).u32(0).str("x").u8(0);
  TMemoryStream m(0, 0);
  Fill(m, stored);
  TStringCollection c(0, 0);
  ASSERT_TRUE(c.LoadFrom(m));
  EXPECT_EQ(Strings(c), "x,");
  EXPECT_EQ(c.Limit, MaxCollectionCount);  // part of the stored form
  EXPECT_LE(c.Items.size(), 3u);
  TMemoryStream back(0, 0);
  c.Store(back);
  EXPECT_BYTES(stored.vec(), Contents(back));

  for (int32_t count : {4, 1000000, MaxCollectionCount}) {
    TMemoryStream damaged(0, 0);
    Fill(damaged, Bytes().u32(static_cast<uint32_t>(count)).u32(MaxCollectionCount).u32(0).str("ab").u8(0));
    TStringCollection refused(0, 0);
    EXPECT_FALSE(refused.LoadFrom(damaged)) << count;
    EXPECT_EQ(refused.Count, 0);
  }
}

TEST(StringCollectionTest, ALoadedCollectionGrowsToItsLimitOnDemand) {
  TMemoryStream m(0, 0);
  Fill(m, Bytes().u32(1).u32(4).u32(2).str("b").u8(0));
  TStringCollection c(0, 0);
  ASSERT_TRUE(c.LoadFrom(m));
  for (const char* s : {"d", "a", "c", "e", "f"}) c.Insert(NewStr(s));
  EXPECT_EQ(Strings(c), "a,b,c,d,e,f,");
  EXPECT_EQ(c.Limit, 6);
  EXPECT_EQ(c.ErrorCode, 0);
}

TEST(UnsortedStringCollectionTest, KeepsInsertionOrder) {
  TUnsortedStringCollection c(1, 1);
  for (const char* s : {"b", "a", "b"}) c.Insert(NewStr(s));
  ASSERT_EQ(c.Count, 3);
  EXPECT_EQ(c.StrAt(0), ShortString("b"));
  EXPECT_EQ(c.StrAt(1), ShortString("a"));
  void* found = c.FirstThat([](void* p) { return *static_cast<ShortString*>(p) == "a"; });
  EXPECT_EQ(found, c.At(1));
  int n = 0;
  c.ForEach([&n](void*) { ++n; });
  EXPECT_EQ(n, 3);
}

TEST(UnsortedStringCollectionTest, StoredFormAndLoad) {
  TUnsortedStringCollection c(2, 1);
  c.Insert(NewStr("b"));
  c.Insert(NewStr(""));
  c.Insert(NewStr("a"));
  TMemoryStream m(0, 0);
  c.Store(m);
  // No duplicates flag after the items, as a sorted collection has.
  EXPECT_BYTES(Bytes().u32(3).u32(3).u32(1).str("b").u8(0).str("a").vec(), Contents(m));
  m.Seek(0);
  TUnsortedStringCollection back(0, 0);
  ASSERT_TRUE(back.LoadFrom(m));
  ASSERT_EQ(back.Count, 3);
  EXPECT_EQ(back.StrAt(0), ShortString("b"));
  EXPECT_EQ(back.At(1), nullptr);
  EXPECT_EQ(back.StrAt(1), ShortString());
  EXPECT_EQ(back.StrAt(2), ShortString("a"));
  EXPECT_EQ(back.StrAt(3), ShortString());
  EXPECT_EQ(m.GetPos(), m.Size);
}

}  // namespace

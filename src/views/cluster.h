// Clusters: a column of item texts with a value — radio buttons, check
// boxes, and check boxes with several states per item.
#pragma once

#include <cstdint>
#include <memory>

#include "base/short_string.h"
#include "streams/collection.h"
#include "views/view.h"
#include "views/view_storage.h"

/// One item of the text list a cluster is built from.
struct TSItem {
  ShortString Value;  // empty stands for no text
  std::unique_ptr<TSItem> Next;

  ~TSItem();  // unlinks the rest without recursion

  // Items live as briefly as the cluster built from them: see view_storage.h.
  static void* operator new(std::size_t size) { return view_storage::Allocate(size); }
  static void operator delete(void* block, std::size_t size) noexcept { view_storage::Release(block, size); }
};

/// A new item holding the text in front of the rest of the list.
std::unique_ptr<TSItem> NewSItem(const ShortString& text, std::unique_ptr<TSItem> next);

/// The texts of a cluster, a string collection like any other. Built from
/// items, it copies their texts into one block of its own instead of a heap
/// string each; those strings last as long as the collection.
class ClusterStrings : public TStringCollection {
 public:
  using TStringCollection::TStringCollection;
  ~ClusterStrings() override;
  /// Strings of the block are given back with it; any other goes as usual.
  void FreeItem(void* item) override;
  /// Appends the item texts, in list order, to an empty collection.
  void TakeTexts(const TSItem* items);

 private:
  ShortString* block_ = nullptr;
  size_t blockCount_ = 0;
};

class TCluster : public TView {
 public:
  /// Takes the item texts, in list order, into Strings.
  TCluster(const TRect& bounds, std::unique_ptr<TSItem> items);
  /// Null when the stored string collection is refused.
  static std::unique_ptr<TCluster> Load(TStream& s);
  /// View form, Value, Sel, EnableMask, then Strings as a sorted string collection.
  void Store(TStream& s) const override;

  uint32_t Value = 0;
  int16_t Sel = 0;
  uint32_t EnableMask = 0xFFFFFFFF;
  ClusterStrings Strings;  // in the order given, never sorted

 protected:
  explicit TCluster(TStream& s);
  /// Builds a cluster type from its load constructor; null when its strings were refused.
  template <class T>
  static std::unique_ptr<T> LoadAs(TStream& s) {
    std::unique_ptr<T> cluster(new T(s));
    if (!cluster->stringsLoaded_) return nullptr;
    return cluster;
  }

 private:
  bool stringsLoaded_ = true;
};

class TRadioButtons : public TCluster {
 public:
  using TCluster::TCluster;
  static std::unique_ptr<TRadioButtons> Load(TStream& s) { return LoadAs<TRadioButtons>(s); }

 private:
  friend class TCluster;  // LoadAs builds it from its load constructor
};

class TCheckBoxes : public TCluster {
 public:
  using TCluster::TCluster;
  static std::unique_ptr<TCheckBoxes> Load(TStream& s) { return LoadAs<TCheckBoxes>(s); }

 private:
  friend class TCluster;  // LoadAs builds it from its load constructor
};

class TMultiStateCheckBoxes : public TCluster {
 public:
  /// stateFlags: low byte the mask of one item's bits, high byte the bits per item.
  TMultiStateCheckBoxes(const TRect& bounds, std::unique_ptr<TSItem> items, uint8_t selRange,
                        uint16_t stateFlags, const ShortString& stateChars);
  static std::unique_ptr<TMultiStateCheckBoxes> Load(TStream& s) { return LoadAs<TMultiStateCheckBoxes>(s); }
  /// Cluster form, SelRange, StateFlags, StateChars.
  void Store(TStream& s) const override;
  int32_t DataSize() const override { return 4; }

  uint8_t SelRange = 0;
  uint16_t StateFlags = 0;
  ShortString StateChars;  // one display character per state

 protected:
  explicit TMultiStateCheckBoxes(TStream& s);

 private:
  friend class TCluster;  // LoadAs builds it from its load constructor
};

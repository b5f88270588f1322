// The colour groups and items the colour dialog offers: a name and a palette
// index per item, items listed per group.
#pragma once

#include <cstdint>
#include <memory>

#include "base/short_string.h"

struct TColorItem {
  ShortString Name;  // empty stands for no name
  uint8_t Index = 0;
  std::unique_ptr<TColorItem> Next;

  ~TColorItem() {
    // Unlink the rest one by one so a long list is not released recursively.
    for (auto rest = std::move(Next); rest;) rest = std::move(rest->Next);
  }
};

struct TColorGroup {
  ShortString Name;
  uint8_t Index = 0;  // run-time only, never stored
  std::unique_ptr<TColorItem> Items;
  std::unique_ptr<TColorGroup> Next;

  ~TColorGroup() {
    for (auto rest = std::move(Next); rest;) rest = std::move(rest->Next);
  }
};

inline std::unique_ptr<TColorGroup> NewColorGroup(const ShortString& name, std::unique_ptr<TColorItem> items,
                                                  std::unique_ptr<TColorGroup> next) {
  auto g = std::make_unique<TColorGroup>();
  g->Name = name;
  g->Items = std::move(items);
  g->Next = std::move(next);
  return g;
}

inline std::unique_ptr<TColorItem> NewColorItem(const ShortString& name, uint8_t index,
                                                std::unique_ptr<TColorItem> next) {
  auto i = std::make_unique<TColorItem>();
  i->Name = name;
  i->Index = index;
  i->Next = std::move(next);
  return i;
}

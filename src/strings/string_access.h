// The strings of the current language: the loaded string list, the stream it
// reads from, and a cache of recently used strings. One compile owns one;
// the string compiler sets it, the code-built views read it, and the driver
// releases it after each language.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/short_string.h"
#include "streams/stream.h"
#include "strings/str_list.h"

class StreamRegistry;

/// Where the fallback loading of a string list looks when KVDLG is not set
/// (home) and second (program): each a folder ending with the separator,
/// asked for only when a fallback is needed. Unset, both are empty.
struct FallbackFolders {
  std::function<std::string()> home;
  std::function<std::string()> program;
};

/// Where the fallback loading looks for a string list, in order, and the
/// file's name without its folder.
struct FallbackSearch {
  ShortString FileName;
  std::vector<ShortString> Paths;
};

/// Where a fallback list is looked for now: the folder KVDLG names, else
/// home, then program; in each, the list of the language KVLNG names when
/// both its files are in one of them, else English's.
FallbackSearch FallbackPlaces(const FallbackFolders& folders);

class LanguageStrings {
 public:
  /// types is the compile's registry, whose id 52 this swaps between the
  /// writer and the reader of string lists.
  explicit LanguageStrings(StreamRegistry& types) : types_(types) {}

  StreamRegistry& Types() { return types_; }
  void SetFallbackFolders(FallbackFolders folders) { fallback_ = std::move(folders); }
  /// Told the name of the file the fallback loading opened a string list
  /// from, for a caller that lists what a run read.
  void SetFallbackReadObserver(std::function<void(const std::string& name)> observer) {
    fallbackRead_ = std::move(observer);
  }

  /// True once a fallback list was looked for: what it found depends on the
  /// files on disk at the time.
  bool FallbackTried() const { return fallbackTried_; }

  /// Reads a string list from the stream's position on, through the
  /// registry with the reader form of id 52 registered first (also without a
  /// stream); null when the stream holds none. The list reads from the
  /// stream on every lookup, so the stream must outlive it.
  std::unique_ptr<TStringList> ReadList(TStream* stream);
  /// Reads the list the stream holds and makes it the current one; the
  /// stream becomes the string-list stream, with or without a list. False
  /// when it holds none.
  bool Load(std::unique_ptr<TStream> stream);

  /// Takes the string-list stream; a list reading from the old stream is released.
  void SetStream(std::unique_ptr<TStream> stream);
  /// The string-list stream, or null while none is open.
  TStream* Stream() { return stream_.get(); }

  /// Makes a list the current one, releasing the previous list and its cache.
  void SetCurrent(std::unique_ptr<TStringList> list);
  /// True while a string list is loaded.
  bool HasList() const { return list_ != nullptr; }
  /// The current string list, or null.
  TStringList* Current() { return list_.get(); }

  /// The string under a key, through a cache of the 64 most recently used
  /// strings. With no list loaded, loads the fallback list first; stops the
  /// run (no usable string list) when that fails.
  ShortString Get(uint16_t key);

  /// The per-language clean-up: releases the list and then the cache (the
  /// cache stays when no list was loaded), closes the string-list stream,
  /// and registers the writer form of id 52 again.
  void Release();

  /// The most strings the cache holds.
  static constexpr size_t kCacheSize = 64;
  /// Whether the cache exists, and its keys, most recent first.
  bool HasCache() const { return cache_.has_value(); }
  std::vector<uint16_t> CacheKeys() const;

 private:
  struct CacheEntry {
    uint16_t key;
    ShortString text;
  };

  void ReleaseList();
  void LoadFallbackList();

  StreamRegistry& types_;
  std::unique_ptr<TStringList> list_;
  // Holds the fallback list's bytes; the list reads from it, so it goes with it.
  std::unique_ptr<TMemoryStream> fallbackData_;
  std::optional<std::deque<CacheEntry>> cache_;  // most recent first
  std::unique_ptr<TStream> stream_;
  FallbackFolders fallback_;
  std::function<void(const std::string&)> fallbackRead_;
  bool fallbackTried_ = false;
};

// The strings of the current language: the loaded string list, the stream it
// reads from, and a cache of recently used strings. Process-wide state, set by
// the string compiler, read by the code-built views, released by the driver.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/short_string.h"
#include "streams/stream.h"
#include "strings/str_list.h"

/// Where the fallback loading of a string list looks when KVDLG is not set
/// (home) and second (program): each a folder ending with the separator,
/// asked for only when a fallback is needed. Unset, both are empty.
struct FallbackFolders {
  std::function<std::string()> home;
  std::function<std::string()> program;
};
void SetFallbackFolders(FallbackFolders folders);

/// Takes the string-list stream; a list reading from the old stream is released.
void SetStringListStream(std::unique_ptr<TBufStream> stream);

/// The string-list stream, or null while none is open.
TBufStream* StringListStream();

/// Makes a list the current one, releasing the previous list and its cache.
void SetCurrentStringList(std::unique_ptr<TStringList> list);

/// True while a string list is loaded.
bool HasStringList();

/// The current string list, or null.
TStringList* CurrentStringList();

/// The string of the current language under a key, through a cache of the 64
/// most recently used strings. With no list loaded, loads the fallback list
/// first; stops the run with exit code 219 when that fails.
ShortString GetString(uint16_t key);

/// The per-language clean-up: releases the list and then the cache (the cache
/// stays when no list was loaded), closes the string-list stream, and
/// registers the writer form of id 52 again.
void ReleaseLanguageStrings();

/// The most strings the cache holds.
constexpr size_t kStringCacheSize = 64;

/// For tests: whether the cache exists, and its keys, most recent first.
bool HasStringCache();
std::vector<uint16_t> StringCacheKeys();

/// For tests: drops the list, the cache and the stream without registering.
void ResetStringAccess();

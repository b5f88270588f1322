#include "strings/string_access.h"

#include <deque>
#include <optional>
#include <string>
#include <utility>

#include "base/error.h"
#include "base/text_utils.h"
#include "platform/system.h"
#include "streams/stream_registry.h"

namespace {

struct CacheEntry {
  uint16_t key;
  ShortString text;
};

struct LanguageStrings {
  std::unique_ptr<TStringList> list;
  // Holds the fallback list's bytes; the list reads from it, so it goes with it.
  std::unique_ptr<TMemoryStream> fallbackData;
  std::optional<std::deque<CacheEntry>> cache;  // most recent first
  std::unique_ptr<TBufStream> stream;
  FallbackFolders fallback;
};

LanguageStrings& State() {
  static LanguageStrings state;
  return state;
}

// Releases the list and, only when there was one, the cache with it.
void ReleaseList() {
  LanguageStrings& st = State();
  if (!st.list) return;
  st.list.reset();
  st.fallbackData.reset();
  st.cache.reset();
}

std::string HomeFolder() {
  const FallbackFolders& f = State().fallback;
  return f.home ? f.home() : std::string();
}

std::string ProgramFolder() {
  const FallbackFolders& f = State().fallback;
  return f.program ? f.program() : std::string();
}

std::string StringListDirectory() {
  std::string dir = platform::GetEnv("KVDLG").value_or("");
  if (dir.empty()) dir = HomeFolder();
  return WithDirSeparator(dir);
}

bool FoundInEither(const std::string& dir, const std::string& file) {
  return platform::PathExists(dir + file) || platform::PathExists(ProgramFolder() + file);
}

// A language exists when both its dialog and its string file can be found.
bool LanguageExists(const ShortString& name, const std::string& dir) {
  if (name.empty()) return false;
  return FoundInEither(dir, name.str() + ".DLG") && FoundInEither(dir, name.str() + ".LNG");
}

ShortString FallbackLanguageName(const std::string& dir) {
  // The file manager's current-language setting is always empty here, so the
  // first candidate is the environment's choice.
  ShortString kvlng(platform::GetEnv("KVLNG").value_or(""));
  if (LanguageExists(kvlng, dir)) return kvlng;
  return "English";
}

void LoadFallbackList() {
  std::string dir = StringListDirectory();
  ShortString name = FallbackLanguageName(dir);
  ShortString fileName = name + ".LNG";
  auto file = std::make_unique<TBufStream>(ShortString(dir) + fileName, smOpenDenyWrite, 1024);
  if (file->Status != stOk)
    file = std::make_unique<TBufStream>(ShortString(ProgramFolder()) + fileName, smOpenDenyWrite, 1024);
  if (file->Status != stOk) FailNoStringList("Could not open resource file (" + fileName + ")");

  int32_t size = file->GetSize();
  auto data = std::make_unique<TMemoryStream>(size, 0);
  data->CopyFrom(*file, size);
  file.reset();
  data->Seek(0);
  ReRegisterType(StringListRec());
  std::unique_ptr<TObject> object = data->Get();
  auto* list = dynamic_cast<TStringList*>(object.get());
  if (!list) FailNoStringList("Could not open resource file (reading " + fileName + ")");

  object.release();
  LanguageStrings& st = State();
  st.list.reset(list);
  st.fallbackData = std::move(data);
}

}  // namespace

void SetFallbackFolders(FallbackFolders folders) { State().fallback = std::move(folders); }

void SetStringListStream(std::unique_ptr<TBufStream> stream) {
  LanguageStrings& st = State();
  if (st.list && st.stream && st.list->Stream == st.stream.get()) ReleaseList();
  st.stream = std::move(stream);
}

TBufStream* StringListStream() { return State().stream.get(); }

void SetCurrentStringList(std::unique_ptr<TStringList> list) {
  ReleaseList();
  State().list = std::move(list);
}

bool HasStringList() { return State().list != nullptr; }

TStringList* CurrentStringList() { return State().list.get(); }

ShortString GetString(uint16_t key) {
  LanguageStrings& st = State();
  if (!st.cache) st.cache.emplace();
  std::deque<CacheEntry>& cache = *st.cache;
  for (auto it = cache.begin(); it != cache.end(); ++it) {
    if (it->key != key) continue;
    if (it != cache.begin()) {
      CacheEntry hit = std::move(*it);
      cache.erase(it);
      cache.push_front(std::move(hit));
    }
    return cache.front().text;
  }
  if (!st.list) LoadFallbackList();
  ShortString text = st.list->Get(key);
  if (cache.size() == kStringCacheSize) cache.pop_back();
  cache.push_front({key, text});
  return text;
}

void ReleaseLanguageStrings() {
  ReleaseList();
  State().stream.reset();
  ReRegisterType(StrListMakerRec());
}

bool HasStringCache() { return State().cache.has_value(); }

std::vector<uint16_t> StringCacheKeys() {
  std::vector<uint16_t> keys;
  if (State().cache)
    for (const CacheEntry& e : *State().cache) keys.push_back(e.key);
  return keys;
}

void ResetStringAccess() {
  LanguageStrings& st = State();
  st.list.reset();
  st.fallbackData.reset();
  st.cache.reset();
  st.stream.reset();
}

/*
 * Answers lookups by key from a most-recently-used cache first, then from the current list, which
 * reads its stream. When a miss finds no list, the fallback file is searched for on disk, copied
 * into memory and its list made current. Releasing or replacing a list drops the cache too, so
 * cached texts come from the current list.
 */
#include "strings/string_access.h"

#include <string>
#include <utility>

#include "base/error.h"
#include "base/text_utils.h"
#include "platform/system.h"
#include "streams/stream_registry.h"

// Releases the list and, only when there was one, the cache with it.
void LanguageStrings::ReleaseList() {
  // Without a list the cache can hold no entry, since Get adds one only after a list has answered.
  if (!list_) return;
  list_.reset();
  fallbackData_.reset();
  cache_.reset();
}

namespace {

std::string Folder(const std::function<std::string()>& folder) { return folder ? folder() : std::string(); }

}  // namespace

FallbackSearch FallbackPlaces(const FallbackFolders& folders) {
  std::string dir = platform::GetEnv("KVDLG").value_or("");
  if (dir.empty()) dir = Folder(folders.home);
  dir = WithDirSeparator(dir);
  // No separator is added to the program folder, so its function must return one.
  const std::string program = Folder(folders.program);
  auto found = [&](const std::string& file) {
    return platform::PathExists(dir + file) || platform::PathExists(program + file);
  };
  // A language exists when both its dialog and its string file can be
  // found. The file manager's current-language setting is always empty
  // here, so the first candidate is the environment's choice.
  ShortString kvlng(platform::GetEnv("KVLNG").value_or(""));
  // The two files may lie in different folders. With RUSSIAN.LNG but no RUSSIAN.DLG in either, the
  // name becomes English.LNG.
  const bool chosen = !kvlng.empty() && found(kvlng.str() + ".DLG") && found(kvlng.str() + ".LNG");
  FallbackSearch search;
  search.FileName = (chosen ? kvlng : ShortString("English")) + ".LNG";
  search.Paths = {ShortString(dir) + search.FileName, ShortString(program) + search.FileName};
  return search;
}

void LanguageStrings::LoadFallbackList() {
  fallbackTried_ = true;
  const FallbackSearch search = FallbackPlaces(fallback_);
  const ShortString& fileName = search.FileName;
  ShortString path = search.Paths[0];
  auto file = std::make_unique<TBufStream>(path, smOpenDenyWrite, 1024);
  if (file->Status != stOk) {
    path = search.Paths[1];
    file = std::make_unique<TBufStream>(path, smOpenDenyWrite, 1024);
  }
  if (file->Status != stOk) FailNoStringList("Could not open resource file (" + fileName + ")");
  if (fallbackRead_) fallbackRead_(path.str());

  int32_t size = file->GetSize();
  auto data = std::make_unique<TMemoryStream>(size, 0);
  data->CopyFrom(*file, size);
  file.reset();
  // The copy leaves the position at the end, and ReadList starts where the stream stands.
  data->Seek(0);
  std::unique_ptr<TStringList> list = ReadList(data.get());
  if (!list) FailNoStringList("Could not open resource file (reading " + fileName + ")");

  // Set only now, so a failed load leaves no list. Moving the pointer keeps the address of the
  // stream, which the list holds.
  list_ = std::move(list);
  fallbackData_ = std::move(data);
}

std::unique_ptr<TStringList> LanguageStrings::ReadList(TStream* stream) {
  types_.ReRegister(StringListRec());
  if (!stream) return nullptr;
  stream->Registry = &types_;
  std::unique_ptr<TObject> object = stream->Get();
  auto* list = dynamic_cast<TStringList*>(object.get());
  if (!list) return nullptr;
  // Ownership passes to the returned pointer; after a failed cast, object deletes what was read.
  object.release();
  return std::unique_ptr<TStringList>(list);
}

// A stream without a list still replaces the old one, but a current list that reads from
// elsewhere, such as the fallback's memory, stays.
bool LanguageStrings::Load(std::unique_ptr<TStream> stream) {
  std::unique_ptr<TStringList> list = ReadList(stream.get());
  SetStream(std::move(stream));
  if (!list) return false;
  SetCurrent(std::move(list));
  return true;
}

void LanguageStrings::SetStream(std::unique_ptr<TStream> stream) {
  if (list_ && stream_ && list_->Stream == stream_.get()) ReleaseList();
  stream_ = std::move(stream);
}

void LanguageStrings::SetCurrent(std::unique_ptr<TStringList> list) {
  ReleaseList();
  list_ = std::move(list);
}

ShortString LanguageStrings::Get(uint16_t key) {
  if (!cache_) cache_.emplace();
  std::deque<CacheEntry>& cache = *cache_;
  for (auto it = cache.begin(); it != cache.end(); ++it) {
    if (it->key != key) continue;
    if (it != cache.begin()) {
      // Moved out first, because erase destroys the entry.
      CacheEntry hit = std::move(*it);
      cache.erase(it);
      cache.push_front(std::move(hit));
    }
    return cache.front().text;
  }
  if (!list_) LoadFallbackList();
  ShortString text = list_->Get(key);
  // Making room before the insert keeps the size within 64. Empty texts of unknown keys take a
  // place as well.
  if (cache.size() == kCacheSize) cache.pop_back();
  cache.push_front({key, text});
  return text;
}

void LanguageStrings::Release() {
  ReleaseList();
  stream_.reset();
  types_.ReRegister(StrListMakerRec());
}

std::vector<uint16_t> LanguageStrings::CacheKeys() const {
  std::vector<uint16_t> keys;
  if (cache_)
    for (const CacheEntry& e : *cache_) keys.push_back(e.key);
  return keys;
}

#include "strings/string_access.h"

#include <string>
#include <utility>

#include "base/error.h"
#include "base/text_utils.h"
#include "platform/system.h"
#include "streams/stream_registry.h"

// Releases the list and, only when there was one, the cache with it.
void LanguageStrings::ReleaseList() {
  if (!list_) return;
  list_.reset();
  fallbackData_.reset();
  cache_.reset();
}

std::string LanguageStrings::HomeFolder() const { return fallback_.home ? fallback_.home() : std::string(); }

std::string LanguageStrings::ProgramFolder() const {
  return fallback_.program ? fallback_.program() : std::string();
}

std::string LanguageStrings::ListFolder() const {
  std::string dir = platform::GetEnv("KVDLG").value_or("");
  if (dir.empty()) dir = HomeFolder();
  return WithDirSeparator(dir);
}

bool LanguageStrings::FoundInEither(const std::string& dir, const std::string& file) const {
  return platform::PathExists(dir + file) || platform::PathExists(ProgramFolder() + file);
}

// A language exists when both its dialog and its string file can be found.
bool LanguageStrings::LanguageExists(const ShortString& name, const std::string& dir) const {
  if (name.empty()) return false;
  return FoundInEither(dir, name.str() + ".DLG") && FoundInEither(dir, name.str() + ".LNG");
}

void LanguageStrings::LoadFallbackList() {
  fallbackTried_ = true;
  std::string dir = ListFolder();
  // The file manager's current-language setting is always empty here, so the
  // first candidate is the environment's choice.
  ShortString kvlng(platform::GetEnv("KVLNG").value_or(""));
  ShortString name = LanguageExists(kvlng, dir) ? kvlng : ShortString("English");
  ShortString fileName = name + ".LNG";
  ShortString path = ShortString(dir) + fileName;
  auto file = std::make_unique<TBufStream>(path, smOpenDenyWrite, 1024);
  if (file->Status != stOk) {
    path = ShortString(ProgramFolder()) + fileName;
    file = std::make_unique<TBufStream>(path, smOpenDenyWrite, 1024);
  }
  if (file->Status != stOk) FailNoStringList("Could not open resource file (" + fileName + ")");
  if (fallbackRead_) fallbackRead_(path.str());

  int32_t size = file->GetSize();
  auto data = std::make_unique<TMemoryStream>(size, 0);
  data->CopyFrom(*file, size);
  file.reset();
  data->Seek(0);
  std::unique_ptr<TStringList> list = ReadList(data.get());
  if (!list) FailNoStringList("Could not open resource file (reading " + fileName + ")");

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
  object.release();
  return std::unique_ptr<TStringList>(list);
}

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
      CacheEntry hit = std::move(*it);
      cache.erase(it);
      cache.push_front(std::move(hit));
    }
    return cache.front().text;
  }
  if (!list_) LoadFallbackList();
  ShortString text = list_->Get(key);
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

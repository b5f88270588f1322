/*
 * Checks the string cache, the choice and loading of the fallback list, and what becomes of list,
 * cache, stream and type registration when one of them is replaced or released. The tests compile
 * small lists with the real writer, put them in scratch folders and read them back through
 * LanguageStrings. Each text contains its key, and a tag where several files compete, so a result
 * shows which string of which file was read. The fallback tests steer the search through KVDLG and
 * KVLNG or through folder functions.
 */
#include "strings/string_access.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/error.h"
#include "streams/stream_registry.h"
#include "support/test_support.h"

namespace {

using testing_support::ScratchDir;

std::string Text(uint16_t key) { return "text " + std::to_string(key); }

// The bytes of a compiled list holding Text(k) for keys first..last, each
// prefixed with the tag so that files can be told apart.
std::string CompiledList(uint16_t first, uint16_t last, const std::string& tag = "") {
  // Consecutive keys share runs of up to 16, so 65 strings take five of the 640 index slots.
  TStrListMaker maker(65520, 640);
  // The counter is wider than a key, so the loop also ends when last is 65535.
  for (uint32_t k = first; k <= last; ++k) EXPECT_TRUE(maker.Put(static_cast<uint16_t>(k), tag + Text(k)));
  StreamRegistry types;
  // A registry of its own lets the writer be used here whichever form of id 52 the test's registry
  // holds.
  types.Register(StrListMakerRec());
  TMemoryStream m(0, 0);
  m.Registry = &types;
  m.Put(&maker);
  std::string bytes(static_cast<size_t>(m.Size), '\0');
  // Writing left the position at the end; reading has to start at the first byte.
  m.Seek(0);
  m.Read(bytes.data(), m.Size);
  return bytes;
}

void SetEnv(const char* name, const std::string& value) { setenv(name, value.c_str(), 1); }

// Starts each test as a compile does, with the writer registered, and with neither variable set,
// so the environment the tests run in cannot steer the fallback.
class StringAccessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(types_.Register(StrListMakerRec()));
    for (const char* name : {"KVDLG", "KVLNG"}) unsetenv(name);
  }
  void TearDown() override {
    for (const char* name : {"KVDLG", "KVLNG"}) unsetenv(name);
  }

  // Loads a list the way the string compiler does: a file, its open stream,
  // id 52 swapped to the reader.
  void LoadCompiledList(uint16_t first, uint16_t last) {
    dir_.Write("LIST.LNG", CompiledList(first, last));
    ASSERT_TRUE(strings_.Load(std::make_unique<TBufStream>(dir_.File("LIST.LNG"), smOpenRead, 512)));
  }

  // The error that stops GetString; an empty fatal one when it returned.
  Error ErrorOf(uint16_t key) {
    try {
      strings_.Get(key);
    } catch (const Error& error) {
      return error;
    }
    // This kind differs from the kNoStringList the tests expect, so a lookup that returns normally
    // fails their comparison.
    return Error(ErrorKind::kFatal, "");
  }

  StreamRegistry types_;
  // Keeps a reference to types_, which is therefore declared before it.
  LanguageStrings strings_{types_};
  ScratchDir dir_;
};

TEST_F(StringAccessTest, CacheKeepsThe64MostRecentStrings) {
  LoadCompiledList(0, 64);
  // The 65th lookup finds 64 entries and pushes out the oldest.
  for (uint16_t k = 0; k <= 64; ++k) ASSERT_EQ(strings_.Get(k).str(), Text(k));
  std::vector<uint16_t> keys = strings_.CacheKeys();
  ASSERT_EQ(keys.size(), LanguageStrings::kCacheSize);
  EXPECT_EQ(keys.front(), 64);
  EXPECT_EQ(keys.back(), 1);  // key 0, fetched first, was dropped

  // With the stream closed only the cache can answer.
  strings_.Stream()->Close();
  EXPECT_EQ(strings_.Get(10).str(), Text(10));
  keys = strings_.CacheKeys();
  ASSERT_EQ(keys.size(), LanguageStrings::kCacheSize);
  // The hit moved key 10 ahead of 64 without adding an entry, so key 1 is still the last.
  EXPECT_EQ(keys[0], 10);
  EXPECT_EQ(keys[1], 64);
  EXPECT_EQ(keys.back(), 1);

  // A miss now reads nothing, and still drops the oldest entry.
  EXPECT_EQ(strings_.Get(0).str(), "");
  keys = strings_.CacheKeys();
  EXPECT_EQ(keys.size(), LanguageStrings::kCacheSize);
  EXPECT_EQ(keys[0], 0);
  // Key 0 came in at the front as an empty text and pushed out key 1.
  EXPECT_EQ(keys.back(), 2);
}

// The cache goes from 2 to 99, 2, then 1, 99, 2, and the second lookup of 99 moves it to the
// front: 99, 1, 2. The repeated 2 adds nothing.
TEST_F(StringAccessTest, HitsOnTheFrontAndMissingKeysAreCachedToo) {
  LoadCompiledList(0, 3);
  EXPECT_EQ(strings_.Get(2).str(), Text(2));
  EXPECT_EQ(strings_.Get(2).str(), Text(2));
  EXPECT_EQ(strings_.Get(99).str(), "");
  EXPECT_EQ(strings_.Get(1).str(), Text(1));
  EXPECT_EQ(strings_.Get(99).str(), "");
  EXPECT_EQ(strings_.CacheKeys(), (std::vector<uint16_t>{99, 1, 2}));
}

TEST_F(StringAccessTest, ReleaseDropsListCacheAndStreamAndRestoresTheWriter) {
  LoadCompiledList(0, 3);
  strings_.Get(1);
  ASSERT_TRUE(strings_.HasCache());
  strings_.Release();
  EXPECT_FALSE(strings_.HasList());
  EXPECT_FALSE(strings_.HasCache());
  EXPECT_EQ(strings_.Stream(), nullptr);
  EXPECT_EQ(types_.Find(52), &StrListMakerRec());
}

TEST_F(StringAccessTest, ReleaseWithoutAListKeepsTheCache) {
  // A failed fallback leaves a cache behind with no list.
  SetEnv("KVDLG", dir_.path());
  // Get creates the cache before it looks for a list, so the cache exists, though empty, when the
  // error is thrown.
  ASSERT_EQ(ErrorOf(1).Kind, ErrorKind::kNoStringList);
  strings_.SetStream(std::make_unique<TBufStream>(dir_.File("OUT.LNG"), smCreate, 512));
  // Registers the reader by hand, so the last check shows that Release restores the writer even
  // when there is no list to release.
  types_.ReRegister(StringListRec());
  strings_.Release();
  EXPECT_TRUE(strings_.HasCache());
  EXPECT_EQ(strings_.Stream(), nullptr);
  EXPECT_EQ(types_.Find(52), &StrListMakerRec());
}

TEST_F(StringAccessTest, FallbackChoosesTheLanguageAndDirectory) {
  struct Case {
    const char* name;
    const char* kvlng;               // null: unset
    std::vector<const char*> files;  // besides the lists below
    bool kvdlgWithSeparator;
    const char* expectedTag;
  };
  const Case cases[] = {
      {"KVLNG names a complete language", "RUSSIAN", {"RUSSIAN.DLG"}, false, "ru "},
      {"with a trailing separator", "RUSSIAN", {"RUSSIAN.DLG"}, true, "ru "},
      {"a language without its dialog file", "RUSSIAN", {}, false, "en "},
      {"KVLNG unset", nullptr, {"RUSSIAN.DLG"}, false, "en "},
      {"KVLNG naming no files", "GERMAN", {"RUSSIAN.DLG"}, false, "en "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, key 3 would be answered from the cache of the case before.
    strings_.Release();
    ScratchDir dir;
    // Both lists are present in each case, so the tag alone tells which one was chosen.
    dir.Write("RUSSIAN.LNG", CompiledList(0, 5, "ru "));
    dir.Write("English.LNG", CompiledList(0, 5, "en "));
    // An empty file is enough, since the search only asks whether the dialog file exists.
    for (const char* f : c.files) dir.Write(f, "");
    SetEnv("KVDLG", c.kvdlgWithSeparator ? dir.path() + "/" : dir.path());
    if (c.kvlng) SetEnv("KVLNG", c.kvlng);
    else unsetenv("KVLNG");

    EXPECT_EQ(strings_.Get(3).str(), c.expectedTag + Text(3));
    EXPECT_TRUE(strings_.HasList());
    // The fallback leaves the reader registered; the writer returns only with Release.
    EXPECT_EQ(types_.Find(52), &StringListRec());
  }
}

TEST_F(StringAccessTest, FallbackListLivesInMemory) {
  dir_.Write("ENGLISH.LNG", CompiledList(0, 20));
  // Without this file ENGLISH would not count as a language, and the search would turn to
  // English.LNG, a different name where case matters.
  dir_.Write("ENGLISH.DLG", "");
  SetEnv("KVDLG", dir_.path());
  SetEnv("KVLNG", "ENGLISH");
  EXPECT_EQ(strings_.Get(2).str(), Text(2));
  std::filesystem::remove(dir_.File("ENGLISH.LNG"));
  // Key 17 was not looked up before, so the cache cannot answer; its text must come from the copy
  // in memory.
  EXPECT_EQ(strings_.Get(17).str(), Text(17));
  EXPECT_EQ(strings_.Stream(), nullptr);  // the driver's stream is not involved

  strings_.Release();
  EXPECT_FALSE(strings_.HasList());
  EXPECT_FALSE(strings_.HasCache());
}

TEST_F(StringAccessTest, FallbackUsesTheHomeFolderWithoutKVDLGAndTheProgramFolderSecond) {
  ScratchDir home, program;
  // Both functions return a trailing separator, which the search needs for the program folder.
  strings_.SetFallbackFolders({[&] { return home.path() + "/"; }, [&] { return program.path() + "/"; }});
  home.Write("English.LNG", CompiledList(0, 2, "home "));
  program.Write("English.LNG", CompiledList(0, 2, "program "));
  EXPECT_EQ(strings_.Get(1).str(), "home " + Text(1));
  // Drops the list and the cached key 1, so the next lookup searches the folders again.
  strings_.Release();
  std::filesystem::remove(home.File("English.LNG"));
  EXPECT_EQ(strings_.Get(1).str(), "program " + Text(1));
}

TEST_F(StringAccessTest, FallbackTellsTheFileItOpenedAndNothingWhenNoneOpens) {
  ScratchDir home, program;
  std::vector<std::string> read;
  strings_.SetFallbackFolders({[&] { return home.path() + "/"; }, [&] { return program.path() + "/"; }});
  strings_.SetFallbackReadObserver([&](const std::string& name) { read.push_back(name); });
  // At first only the program folder has a list. Once home has one too, home is preferred.
  program.Write("English.LNG", CompiledList(0, 2, "program "));
  strings_.Get(1);
  strings_.Release();
  home.Write("English.LNG", CompiledList(0, 2, "home "));
  strings_.Get(1);
  strings_.Get(0);  // the list is loaded: no second read
  strings_.Release();
  std::filesystem::remove(home.File("English.LNG"));
  std::filesystem::remove(program.File("English.LNG"));
  EXPECT_THROW(strings_.Get(1), Error);
  // Two names for three searches: the observer is called only after a file has opened, so the last
  // one adds nothing.
  EXPECT_EQ(read, (std::vector<std::string>{program.File("English.LNG"), home.File("English.LNG")}));
}

TEST_F(StringAccessTest, FallbackWithoutAUsableFileStopsWith219) {
  struct Case {
    const char* name;
    const char* content;  // null: no file
    // Given separately because the contents include zero bytes, at which a plain C string would
    // end.
    size_t size;
    const char* line;
  };
  // The first case fails on opening; the others open but yield no list, which the message tells by
  // "reading".
  const Case cases[] = {
      {"no file", nullptr, 0, "Could not open resource file (English.LNG)"},
      {"an empty file", "", 0, "Could not open resource file (reading English.LNG)"},
      {"a null object", "\0\0\0\0", 4, "Could not open resource file (reading English.LNG)"},
      {"an unknown type id", "\x63\0\0\0", 4, "Could not open resource file (reading English.LNG)"},
  };
  // No Release is needed between cases: a failed search leaves no list and no cached text, so the
  // next lookup searches again.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    if (c.content) dir.Write("English.LNG", std::string(c.content, c.size));
    // With no program folder set, the second path is the bare file name, so the working directory
    // must not hold an English.LNG.
    SetEnv("KVDLG", dir.path());
    Error error = ErrorOf(0);
    EXPECT_EQ(error.Kind, ErrorKind::kNoStringList);
    EXPECT_EQ(error.Message, c.line);
    EXPECT_FALSE(strings_.HasList());
  }
}

// No stream, a file of other bytes and a missing file: what holds no list
// still becomes the string-list stream, with the reader registered.
TEST_F(StringAccessTest, LoadingWhatHoldsNoListTakesTheStreamAndNoList) {
  dir_.Write("NOLIST.LNG", std::string(16, '\x07'));
  for (const char* file : {"", "NOLIST.LNG", "NONE.LNG"}) {
    SCOPED_TRACE(file);
    // Puts the writer back, so the check below proves that this very Load registered the reader.
    types_.ReRegister(StrListMakerRec());
    std::unique_ptr<TStream> stream;
    if (*file) stream = std::make_unique<TBufStream>(dir_.File(file), smOpenRead, 512);
    // Kept for the comparison below, since the move empties the pointer.
    TStream* raw = stream.get();
    EXPECT_FALSE(strings_.Load(std::move(stream)));
    EXPECT_FALSE(strings_.HasList());
    EXPECT_EQ(strings_.Stream(), raw);
    EXPECT_EQ(types_.Find(52), &StringListRec());
  }
}

TEST_F(StringAccessTest, ReplacingTheStreamReleasesAListReadingFromIt) {
  LoadCompiledList(0, 3);
  strings_.Get(0);
  // The new stream opens the same file, but the list is tied to the old stream object, so it has
  // to go, and its cache with it.
  strings_.SetStream(std::make_unique<TBufStream>(dir_.File("LIST.LNG"), smOpenRead, 512));
  EXPECT_FALSE(strings_.HasList());
  EXPECT_FALSE(strings_.HasCache());
}

}  // namespace

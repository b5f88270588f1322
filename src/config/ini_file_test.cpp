#include "config/ini_file.h"

#include <gtest/gtest.h>

#include <string>

#include "streams/stream.h"
#include "support/test_support.h"

namespace {

using testing_support::ScratchDir;

// Sections and their stored lines, one section a line: "[name]|line|line".
std::string Dump(const TIniFile& ini) {
  std::string out;
  for (int32_t i = 0; i < ini.Count; ++i) {
    const TIniSection* s = ini.SectionAt(i);
    out += "[" + s->GetName().str() + "]";
    for (int32_t j = 0; j < s->Count; ++j) out += "|" + s->LineAt(j).str();
    out += "\n";
  }
  return out;
}

// Code page 866: small de, el, ya and their capitals; small er, yo and their capitals.
const std::string kCyrKeyLower = "\xA4\xAB\xEF";
const std::string kCyrKeyUpper = "\x84\x8B\x9F";
const std::string kCyrNameLower = "\xE0\xF1";
const std::string kCyrNameUpper = "\x90\xF0";

const std::string kFixture =
    "[Sec]\r\n"
    "  Key  =  value  \r\n"
    "Tabbed\t=\tv\r\n"
    "Eq = a=b \r\n"
    "Process DLs=YES\r\n" +
    kCyrKeyLower + "=cyr\r"  // a carriage return alone ends a line
    "Lf=a\nb\r\n"            // a line feed alone is an ordinary character
    "NoEquals  \r\n"
    "\r\n"
    "After=blank\r\n"
    "\r\n\r\n"
    "[sec]\r\n"
    "Second=x\r\n"
    "   \r\n"  // spaces only: ends the section like an empty line
    "[Trail] \r\n"
    "T=1\r\n"
    "\r\n"
    "   \r\n"  // not empty as a raw line, so it starts a section of its own
    "[Glued]\r\n"
    "G=1\r\n"
    "[Inner]\r\n"
    "I=1\r\n"
    "\r\n"
    "[" + kCyrNameLower + "]\r\n"
    "End=final";  // no line end after the last line

class IniFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.Write("T.INI", kFixture);
    ini_ = std::make_unique<TIniFile>(dir_.File("T.INI"), status_);
  }
  ScratchDir dir_;
  int32_t status_ = -99;
  std::unique_ptr<TIniFile> ini_;
};

TEST_F(IniFixture, SplitsSectionsAndNormalizesLines) {
  EXPECT_EQ(status_, 0);
  EXPECT_EQ(Dump(*ini_),
            "[Sec]|Key=value|Tabbed\t=\tv|Eq=a=b|Process DLs=YES|" + kCyrKeyLower +
                "=cyr|Lf=a\nb|NoEquals\n"
                "[]|After=blank\n"
                "[sec]|Second=x\n"
                "[]|[Trail]|T=1\n"
                "[]\n"
                "[Glued]|G=1|[Inner]|I=1\n"
                "[" + kCyrNameLower + "]|End=final\n");
}

// Lines count carriage returns (a CR LF is one line end); a value's column
// is past the spaces after its "=", and a line without "=" has none.
TEST_F(IniFixture, EveryHeaderAndLineKnowsItsPlace) {
  std::string places;
  for (int32_t i = 0; i < ini_->Count; ++i) {
    const TIniSection* s = ini_->SectionAt(i);
    places += "@" + std::to_string(s->HeaderLine);
    for (int32_t j = 0; j < s->Count; ++j)
      places += " " + std::to_string(s->PlaceAt(j).Line) + ":" + std::to_string(s->PlaceAt(j).ValueColumn);
    places += "\n";
  }
  EXPECT_EQ(places,
            "@1 2:11 3:9 4:6 5:13 6:5 7:4 8:0\n"
            "@10 10:7\n"
            "@13 14:8\n"
            "@16 16:0 17:3\n"
            "@19\n"
            "@20 21:3 22:0 23:3\n"
            "@25 26:5\n");
  EXPECT_EQ(ini_->SectionAt(0)->PlaceAt(8).Line, 0);
}

TEST_F(IniFixture, AStreamGivesTheSameSectionsAsTheFile) {
  TMemoryStream m(0, 0);
  m.Write(kFixture.data(), static_cast<int32_t>(kFixture.size()));
  m.Seek(0);
  TIniFile fromStream(m);
  EXPECT_EQ(Dump(fromStream), Dump(*ini_));
}

TEST_F(IniFixture, LooksUpKeysOfTheFirstSectionIgnoringCase) {
  struct Case {
    std::string section, key, value;
  } cases[] = {
      {"SEC", "key", "value"},
      {"sec", "Tabbed", ""},  // the tab stays part of the key
      {"Sec", "Tabbed\t", "\tv"},
      {"Sec", "EQ", "a=b"},
      {"Sec", "ProcessDLs", ""},
      {"Sec", "Process DLs", "YES"},
      {"Sec", kCyrKeyUpper, "cyr"},
      {"Sec", "Lf", "a\nb"},
      {"Sec", "NoEquals", ""},
      {"Sec", "After", ""},   // behind a blank line
      {"Sec", "Second", ""},  // in the second section of that name
      {"Trail", "T", ""},     // a trailing blank spoils the header
      {"Glued", "I", "1"},    // a header below a key line is an ordinary line
      {"Inner", "I", ""},
      {kCyrNameUpper, "end", "final"},
      {"Nowhere", "Key", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ini_->GetValue(c.section, c.key), ShortString(c.value)) << c.section << " / " << c.key;
}

TEST_F(IniFixture, WalksLinesByKeyAndValue) {
  const TIniSection* sec = ini_->FindSection("SEC");
  ASSERT_NE(sec, nullptr);
  EXPECT_EQ(sec, ini_->SectionAt(0));
  struct Case {
    int32_t index;
    std::string key, value;
  } cases[] = {{0, "Key", "value"}, {1, "Tabbed\t", "\tv"}, {3, "Process DLs", "YES"}, {6, "", ""}};
  for (const Case& c : cases) {
    EXPECT_EQ(sec->KeyAt(c.index), ShortString(c.key)) << c.index;
    EXPECT_EQ(sec->ValueAt(c.index), ShortString(c.value)) << c.index;
  }
  EXPECT_EQ(sec->IndexOfKey("eq"), 2);
  EXPECT_EQ(sec->IndexOfKey("E"), -1);  // the key must be followed by "="
}

TEST(IniFileTest, LineFeedsAloneMakeOneLongHeaderlessLine) {
  ScratchDir dir;
  std::string text = "[A]\nk=v\n" + std::string(300, 'x');
  dir.Write("LF.INI", text);
  int32_t status = -1;
  TIniFile ini(dir.File("LF.INI"), status);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(ini.Count, 1);
  EXPECT_EQ(ini.SectionAt(0)->GetName(), "");
  ASSERT_EQ(ini.SectionAt(0)->Count, 1);
  EXPECT_EQ(ini.SectionAt(0)->LineAt(0), ShortString(text.substr(0, 255)));
  EXPECT_EQ(ini.GetValue("A", "k"), "");
}

TEST(IniFileTest, LongLineIsCutButEndsAtItsCarriageReturn) {
  ScratchDir dir;
  dir.Write("L.INI", "[A]\r\nk=" + std::string(300, 'x') + "\r\nn=1\r\n");
  int32_t status = -1;
  TIniFile ini(dir.File("L.INI"), status);
  EXPECT_EQ(ini.GetValue("a", "k"), ShortString(std::string(253, 'x')));
  EXPECT_EQ(ini.GetValue("a", "n"), "1");
}

TEST(IniFileTest, StatusTellsWhetherTheFileOpened) {
  ScratchDir dir;
  int32_t status = 0;
  TIniFile missing(dir.File("NONE.INI"), status);
  EXPECT_NE(status, 0);
  EXPECT_EQ(missing.Count, 0);

  dir.Write("E.INI", "");
  status = -1;
  TIniFile empty(dir.File("E.INI"), status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(empty.Count, 0);
}

}  // namespace

TEST(ConfigFileNameTest, ThePlatformsFirstLetterPicksTheFile) {
  struct Case {
    const char* platform;
    const char* file;
  };
  const Case cases[] = {{"", "TARNOO.INI"},    {"o", "TARNOO.INI"},  {"Os2", "TARNOO.INI"}, {"W", "TARNOW.INI"},
                        {"w32", "TARNOW.INI"}, {"D32", "TARNOD.INI"}, {"X", ""},            {"OS", ""},
                        {"W64", ""}};
  for (const Case& c : cases) EXPECT_EQ(ConfigFileName(c.platform), c.file) << c.platform;
}

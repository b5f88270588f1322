/*
 * Exercises the text checks through tables of short texts, with each firing table matched by near
 * misses that must stay quiet. Text and Base build a pair with fixed, different places, and
 * ExpectOneFindingOnText confirms that the finding sits on the translation and its note on the
 * base. The stale and consistency tests build small lists of their own. The encoding tests feed in
 * raw bytes and the example's files, converted between UTF-8 and code page 866 by the two helpers.
 * Many tables compare whole messages, so a change of wording in the checks has to be made here
 * too.
 */
#include "rescheck/text_checks.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/utf8_text.h"
#include "rescheck/report.h"
#include "support/finding_test_support.h"

namespace rescheck {
namespace {

// Binding a reference does not read the path, so this line does not depend on the order in which
// globals of other files are initialised.
const std::filesystem::path& kExample = testing_support::kExampleFolder;
using testing_support::ReadWholeFile;
using testing_support::Show;
using testing_support::ShowAll;

// Uses iconv rather than the project's own converter, so the UTF-8 input of the encoding test is
// not produced by the code in base/utf8_text.h.
std::string Cp866ToUtf8(const std::string& bytes) {
  iconv_t cd = iconv_open("UTF-8", "CP866");
  // EXPECT rather than ASSERT, because the fatal macros return without a value and do not compile
  // in a function that returns a string.
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
  // Three bytes for each input byte is enough room: the characters of code page 866 take at most
  // three bytes in UTF-8.
  std::string out(bytes.size() * 3, '\0');
  // iconv takes a non-const pointer to its input but does not write through it. It moves both
  // pointers and lowers both counts as it converts.
  char* in = const_cast<char*>(bytes.data());
  char* to = out.data();
  size_t inLeft = bytes.size(), outLeft = out.size();
  EXPECT_NE(iconv(cd, &in, &inLeft, &to, &outLeft), static_cast<size_t>(-1));
  iconv_close(cd);
  // outLeft is now the unused room, so this cuts the zero bytes left at the end.
  out.resize(out.size() - outLeft);
  return out;
}


// The file and the line both differ from kBase, so a finding and a note that swapped places would
// fail the helpers below.
const Place kText{"russian.lng", 20, 1};
const Place kBase{"english.lng", 18, 1};

// Text and Base share one key. The pair checks do not look at it, but CheckStale needs it to match
// the two.
SourceString Text(std::string bytes) { return SourceString{"dlKey", std::move(bytes), kText}; }
SourceString Base(std::string bytes) { return SourceString{"dlKey", std::move(bytes), kBase}; }

// The finding sits on the translated text and points to the base's line.
void ExpectOnTextWithBaseNote(const Finding& f) {
  EXPECT_EQ(f.place.file, kText.file);
  EXPECT_EQ(f.place.line, kText.line);
  // Stops before notes[0] is read from an empty list. A fatal failure leaves this helper only, not
  // the test that called it.
  ASSERT_EQ(f.notes.size(), 1u);
  EXPECT_EQ(f.notes[0].place.file, kBase.file);
  EXPECT_EQ(f.notes[0].place.line, kBase.line);
}

// One finding of the level and check, on the translated text with a note at
// the base's line, and with the message when one is given.
void ExpectOneFindingOnText(const std::vector<Finding>& found, Level level, const char* check,
                            const char* message = nullptr) {
  // An empty result has to end the helper here, as the lines below index found[0].
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].level, level);
  EXPECT_EQ(found[0].check, check);
  if (message) {
    EXPECT_EQ(found[0].message, message);
  }
  ExpectOnTextWithBaseNote(found[0]);
}

// ---------------------------------------------------------------------------
// hotkey-marker

TEST(HotkeyMarkerTest, AnOddNumberOfMarkersIsAnErrorAnEvenOneIsQuiet) {
  // What counts is whether the number is odd, not how the markers are laid out: "~~~~" has four
  // and is quiet, while "Save ~a~s~~~" has five and fires.
  struct Case {
    const char* text;
    int markers;  // 0 when quiet
  } cases[] = {
      {"~Y~es~", 3}, {"A~bort", 1}, {"~", 1}, {"Save ~a~s~~~", 5},
      {"", 0},       {"Yes", 0},    {"~Y~es", 0}, {"~~", 0}, {"a~~b~c~", 0}, {"~~~~", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<Finding> found = CheckHotkeyMarkers(c.text, kText);
    if (c.markers == 0) {
      EXPECT_TRUE(found.empty());
      continue;
    }
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].level, Level::kError);
    EXPECT_EQ(found[0].check, "hotkey-marker");
    EXPECT_EQ(found[0].place.line, kText.line);
    // The text searched for stops before the plural ending, so it fits both "1 '~' marker" and "3
    // '~' markers".
    EXPECT_NE(found[0].message.find(std::to_string(c.markers) + " '~' marker"), std::string::npos) << found[0].message;
  }
}

// ---------------------------------------------------------------------------
// hotkey-count

TEST(HotkeyCountTest, AHotkeyOnOneSideOnlyIsAWarningOnTheTranslation) {
  // The second row shows that the hotkey's raw code-page byte reaches the message unchanged. In
  // the last row the text has two markers but no hotkey, so an even count alone is not enough.
  struct Case {
    const char* text;
    const char* base;
    const char* message;
  } cases[] = {
      {"\x84\xA0", "~Y~es", "text has no hotkey, the base language's text has ~Y~"},
      {"~\x84~\xA0", "Yes", "text has the hotkey ~\x84~, the base language's text has none"},
      {"~~Yes", "~Y~es", "text has no hotkey, the base language's text has ~Y~"},  // "~~" shows none
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ExpectOneFindingOnText(CheckHotkeyCount(Text(c.text), Base(c.base)), Level::kWarning, "hotkey-count", c.message);
  }
}

TEST(HotkeyCountTest, NearMissesStayQuiet) {
  // The last two rows put the odd count on either side in turn, one marker in the text and then
  // three in the base, because CheckHotkeyCount has to step aside for both.
  struct Case {
    const char* text;
    const char* base;
  } cases[] = {
      {"~\x84~\xA0", "~Y~es"},         // another letter is the translator's choice
      {"\x84\xA0", "Yes"},             // neither has one
      {"~~", "Yes"},                   // an empty pair is no hotkey
      {"~A~ and ~B~", "~Y~es"},        // only having one or not is compared
      {"~\x84\xA0", "~Y~es"},          // odd markers: the marker check tells
      {"\x84\xA0", "~Y~es~"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_TRUE(CheckHotkeyCount(Text(c.text), Base(c.base)).empty());
  }
}

// ---------------------------------------------------------------------------
// placeholder

TEST(FormatSpecifierTest, ReadsEveryPartOfASpecifierAndLeavesStrayPercentSigns) {
  // In "%12:x" the colon makes 12 an index, while the 5 in "%1:-5.2F" is a width and does not show
  // in the result. In "%:d %1:" both signs are stray, at offsets 0 and 4: the first has no digits
  // before its colon, the second no type after it.
  struct Case {
    const char* text;
    const char* specifiers;  // "text/index/stars/type" each, space-separated
    std::vector<size_t> stray;
  } cases[] = {
      {"%d files", "%d/-1/0/d", {}},
      {"%0:s %1:-5.2F", "%0:s/0/0/s %1:-5.2F/1/0/f", {}},
      {"%*.*f %-*d %.*e", "%*.*f/-1/2/f %-*d/-1/1/d %.*e/-1/1/e", {}},
      {"%12:x%u%g%n%m%p", "%12:x/12/0/x %u/-1/0/u %g/-1/0/g %n/-1/0/n %m/-1/0/m %p/-1/0/p", {}},
      {"100%% done", "", {}},
      {"%%d", "", {}},                  // a literal percent, then the letter
      {"%%%s", "%s/-1/0/s", {}},
      {"50% off", "", {2}},             // a space is no type
      {"at the end %", "", {11}},
      {"%5", "", {0}},
      {"%:d %1:", "", {0, 4}},          // an index needs digits, a type after it
      {"%.s", "%.s/-1/0/s", {}},        // the precision's digits may be left out
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    FormatSpecifiers parsed = ParseFormatSpecifiers(c.text);
    // Joined into one string so that a failure prints every specifier of the row at once. For
    // "%*.*f" the entry is "%*.*f/-1/2/f": no index, two stars, type f.
    std::string shown;
    for (const FormatSpecifier& s : parsed.specifiers)
      shown += (shown.empty() ? "" : " ") + s.text + "/" + std::to_string(s.index) + "/" + std::to_string(s.stars) +
               "/" + s.type;
    EXPECT_EQ(shown, c.specifiers);
    EXPECT_EQ(parsed.stray, c.stray);
  }
}

TEST(PlaceholderTest, DifferentSpecifiersAreAnErrorThatSaysWhatDiffers) {
  // Rows without an index name the position of the specifier, and rows with one name the argument.
  // For "%1:s %d" the text takes arguments 1 and 2 and the base 0 and 1, so all three differ and
  // the lowest, 0, is told. The last two rows have equal specifiers on both sides, which leaves
  // the stray '%' as the sole finding.
  struct Case {
    const char* text;
    const char* base;
    const char* message;
  } cases[] = {
      {"%d", "%d %s", "has 1 format specifier (%d), the base language has 2 (%d %s)"},
      {"none", "%s", "has no format specifier, the base language has 1 (%s)"},
      {"%s %s", "plain", "has 2 format specifiers (%s %s), the base language has none"},
      {"%s of %d", "%d of %s", "specifier 1 is %s, the base language's is %d"},
      {"%d of %s", "%d of %d", "specifier 2 is %s, the base language's is %d"},
      {"%*d", "%d", "specifier 1 is %*d, the base language's is %d"},  // "*" takes an argument
      {"%1:s %0:d", "%0:s %1:d", "argument 0 is taken as %d, the base language's text takes it as %s"},
      {"%0:s %0:s", "%0:s %1:s", "argument 0 is taken as %s and %s, the base language's text takes it as %s"},
      // An index moves the arguments after it too.
      {"%1:s %d", "%s %d", "argument 0 is not taken, the base language's text takes it as %s"},
      {"50% of %d", "50%% of %d",
       "the '%' at character 3 starts no format specifier, and the base language's text is a format string: "
       "write %% for a percent sign"},
      {"100%", "100%%",
       "the '%' at character 4 starts no format specifier, and the base language's text is a format string: "
       "write %% for a percent sign"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ExpectOneFindingOnText(CheckPlaceholders(Text(c.text), Base(c.base)), Level::kError, "placeholder", c.message);
  }
}

TEST(PlaceholderTest, NearMissesStayQuiet) {
  // "100%" against itself has a stray '%' on both sides, but the base holds neither a specifier
  // nor "%%", so it is no format string and the sign is plain text. "%-8.3F" agrees with "%f"
  // because the type is stored in lower case and the digits are not compared.
  struct Case {
    const char* text;
    const char* base;
  } cases[] = {
      {"%%", "%%"},
      {"100%%", "100%% done"},
      {"\x8F\xE0\xAE\xE6\xA5\xAD\xE2 100%%", "100%% complete"},
      {"%1:d %0:s", "%0:s %1:d"},     // indexed: the order is the translator's
      {"%5d", "%d"},                  // width, precision and alignment do not change the argument
      {"%-8.3F", "%f"},
      {"%D %S", "%d %s"},             // letter case of the type
      {"%d%%", "%d%%"},
      {"100%", "100%"},               // a "%" ending a text that is no format string
      {"50% off", "half price"},
      {"\x84\xA0 %s", "Yes %s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_TRUE(CheckPlaceholders(Text(c.text), Base(c.base)).empty()) << c.base;
  }
}

TEST(PlaceholderTest, ACountAndAStrayPercentAreTwoFindings) {
  // The base has two specifiers and a "%%", the text none and a '%' at offset 2. The difference in
  // count therefore does not hide the stray sign, and it comes first because its message is added
  // first.
  std::vector<Finding> found = CheckPlaceholders(Text("50% of"), Base("%d%% of %d"));
  ASSERT_EQ(found.size(), 2u);
  EXPECT_NE(found[0].message.find("has no format specifier"), std::string::npos);
  EXPECT_NE(found[1].message.find("character 3"), std::string::npos);
}

// ---------------------------------------------------------------------------
// untranslated and the string lists

TEST(UntranslatedTest, IdenticalTextsWithALetterAreANote) {
  // The last text has no ASCII letter; its bytes from 0x80 are what make it a word.
  for (const char* same : {"Cancel", "%s files", "~\x84~\xA0"}) {
    SCOPED_TRACE(same);
    ExpectOneFindingOnText(CheckUntranslated(Text(same), Base(same)), Level::kNote, "untranslated");
  }

  // The first four rows are identical but have no letter outside a specifier: the d and f of
  // "%d/%-5.2f%%" belong to types. The last two differ by a space and by letter case, and the
  // comparison is byte for byte.
  struct Case {
    const char* text;
    const char* base;
  } quiet[] = {
      {"", ""},          {"%s", "%s"},         {"...", "..."},         {"%d/%-5.2f%%", "%d/%-5.2f%%"},
      {"Cancel ", "Cancel"}, {"cancel", "Cancel"},
  };
  for (const Case& c : quiet) {
    SCOPED_TRACE(c.text);
    EXPECT_TRUE(CheckUntranslated(Text(c.text), Base(c.base)).empty());
  }
}

TEST(StringChecksTest, MatchesKeysIgnoringCaseAndRunsEveryStringCheck) {
  // Base strings sit on lines of their own, so the line in a note tells which of them was matched.
  const Place b1{"english.lng", 1, 1}, b2{"english.lng", 2, 1}, b3{"english.lng", 3, 1}, b4{"english.lng", 4, 1};
  const std::vector<SourceString> base = {
      {"dlYes", "~Y~es", b1},
      {"dlCantOpen", "Can't open %s", b2},
      {"dlCancel", "Cancel", b3},
      {"dlOnlyBase", "Only here", b4},
      {"dlCancel", "Second", b4},  // a key held twice: the first text counts
  };
  const Place t1{"russian.lng", 11, 1}, t2{"russian.lng", 12, 1}, t3{"russian.lng", 13, 1}, t4{"russian.lng", 14, 1};
  // The keys are in another letter case than the base's. The last text has an odd marker, yet it
  // yields nothing here, because CheckStrings passes over keys that the base lacks.
  const std::vector<SourceString> strings = {
      {"DLYES", "\x84\xA0", t1},                       // the hotkey is lost
      {"dlcantopen", "%d: \xAD\xA5\xE2", t2},          // the type changed
      {"DLCANCEL", "Cancel", t3},                      // not translated
      {"dlOnlyHere", "~", t4},                         // no base text: nothing to compare
  };
  // Three of the four strings have a base text, and dlOnlyBase, which exists in the base alone, is
  // not counted since the loop walks the translated strings.
  StringCheckResult result = CheckStrings(strings, base);
  EXPECT_EQ(result.compared, 3u);
  EXPECT_EQ(result.untranslated, 1u);
  EXPECT_EQ(ShowAll(result.findings),
            (std::vector<std::string>{
                "11:1 warning hotkey-count: text has no hotkey, the base language's text has ~Y~",
                "12:1 error placeholder: specifier 1 is %d, the base language's is %s",
                "13:1 note untranslated: text is the same as the base language's",
            }));
  // The notes of findings 1 and 2 are read next, so a shorter list has to end the test here.
  ASSERT_EQ(result.findings.size(), 3u);
  EXPECT_EQ(result.findings[1].notes[0].place.line, 2);
  EXPECT_EQ(result.findings[2].notes[0].place.line, 3);
}

// ---------------------------------------------------------------------------
// stale

TEST(StaleTest, OnlyATextKeptWhileItsBaseChangedIsStale) {
  struct Case {
    const char* why;
    // nullopt leaves the key out of the list altogether, which is not the same as an empty text.
    std::optional<std::string> then, baseThen;  // nothing: the key did not exist then
    std::string now, baseNow;
    bool stale;
  };
  const Case cases[] = {
      {"base changed, text kept", "Da", "Yes", "Da", "Yes!", true},
      {"base changed, text translated again", "Da", "Yes", "Da!", "Yes!", false},
      {"base kept", "Da", "Yes", "Da", "Yes", false},
      {"base kept, text changed", "Da", "Yes", "Nu", "Yes", false},
      {"text new since then", std::nullopt, "Yes", "Da", "Yes!", false},
      {"base new since then", "Da", std::nullopt, "Da", "Yes!", false},
  };
  for (const Case& c : cases) {
    std::vector<SourceString> then, baseThen;
    // Keys of then in another letter case: matched as the base language is.
    if (c.then) then.push_back({"DLKEY", *c.then, Place{"russian.lng", 3, 1}});
    if (c.baseThen) baseThen.push_back({"dlkey", *c.baseThen, Place{"english.lng", 2, 1}});
    // TextsThenAndNow holds references, so these lists are named locals that live through the
    // call. Their keys are written "dlKey", against "DLKEY" and "dlkey" in the older lists.
    const std::vector<SourceString> now = {Text(c.now)}, baseNow = {Base(c.baseNow)};
    // The braces follow the order of the struct: now, then, baseNow, baseThen. All four have the
    // same type, so the compiler would not notice a swap.
    const std::vector<Finding> f = CheckStale({now, then, baseNow, baseThen}, "v1", "English");
    // The reason is printed instead of the text, as most rows have the same "Da" in them.
    ASSERT_EQ(f.size(), c.stale ? 1u : 0u) << c.why;
    if (!c.stale) continue;
    ExpectOnTextWithBaseNote(f[0]);
    EXPECT_EQ(f[0].check, kStaleCheck);
    EXPECT_EQ(f[0].level, Level::kWarning);
    EXPECT_EQ(f[0].message, "the English text changed since v1, this one did not");
    EXPECT_EQ(f[0].notes[0].message, "the English text was \"Yes\" in v1 and is \"Yes!\" now");
  }
}

// ---------------------------------------------------------------------------
// consistency

TEST(ConsistencyTest, EachOtherWayOfATextIsOneNoteAtItsFirstPlace) {
  std::vector<SourceString> base, texts;
  // The line is computed before either list grows, so pair n sits on line n in both files and the
  // comments below can number the pairs.
  auto add = [&](const char* b, const char* t) {
    const int line = static_cast<int>(texts.size()) + 1;
    base.push_back({"k", b, Place{"english.dlg", line, 1}});
    texts.push_back({"k", t, Place{"russian.dlg", line, 3}});
  };
  // With the markers removed, pairs 1 and 2 are both "OK" given as "Da", so they count as one way
  // and no finding comes of them.
  add("~O~K", "~D~a");           // 1
  add("O~K~", "D~a~");           // 2: the same words, the hotkey elsewhere
  add("Cancel", "Otmena");       // 3
  add("Cancel", "Otmenit");      // 4: a second way
  add("Cancel", "Otmena");       // 5
  add("Cancel", "Otmenit");      // 6: that way was told
  // Both translations read "Zapis" without markers, while "Save" and "Record" differ, so the
  // second of the pair is reported from the translation's side.
  add("~S~ave", "~Z~apis");      // 7
  add("~R~ecord", "Zap~i~s");    // 8: one translation for two base texts
  // Were specifiers taken for words, these two pairs would be "%d" translated in two ways and
  // would add a finding.
  add("%d", "%s");               // 9: no letters: not words to translate
  add("%d", "%d");               // 10
  std::vector<Translation> pairs;
  // The addresses are taken only now that both lists are complete, because a push_back may move
  // the elements and leave earlier pointers dangling.
  for (size_t i = 0; i < texts.size(); ++i) pairs.push_back(Translation{&base[i], &texts[i]});
  const std::vector<Finding> f = CheckConsistency(pairs);
  // Of the four pairs for "Cancel", just the first "Otmenit" is told; pairs 5 and 6 repeat ways
  // already seen.
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].place.line, 4);
  EXPECT_EQ(f[0].level, Level::kNote);
  EXPECT_EQ(f[0].check, kConsistencyCheck);
  EXPECT_EQ(f[0].message, "base text \"Cancel\" is translated as \"Otmenit\" here and as \"Otmena\" elsewhere");
  ASSERT_EQ(f[0].notes.size(), 1u);
  EXPECT_EQ(f[0].notes[0].place.file, "russian.dlg");
  EXPECT_EQ(f[0].notes[0].place.line, 3);
  EXPECT_EQ(f[0].notes[0].message, "translated as \"Otmena\" here");
  EXPECT_EQ(f[1].place.line, 8);
  // The message quotes the texts with their markers, although they were compared without them.
  EXPECT_EQ(f[1].message, "text \"Zap~i~s\" translates \"~R~ecord\" here and \"~S~ave\" elsewhere");
  ASSERT_EQ(f[1].notes.size(), 1u);
  EXPECT_EQ(f[1].notes[0].place.line, 7);
}

// ---------------------------------------------------------------------------
// encoding

// The example's Russian files are written in UTF-8; in code page 866 they
// are what a translator without the Encoding key keeps.
std::string InCodePage(const std::string& utf8) {
  std::string out;
  ConversionError error;
  // A character that code page 866 lacks fails the test here and prints the converter's reason;
  // the function still returns what it has.
  EXPECT_TRUE(Utf8ToCodePage(utf8, 866, out, error)) << error.what;
  return out;
}

TEST(EncodingTest, TheExampleInItsCodePageIsQuietAndConvertedToUtf8Fires) {
  const std::string russian = InCodePage(ReadWholeFile(kExample / "russian.lng"));
  // An empty file would pass the quiet expectations below without testing anything.
  ASSERT_FALSE(russian.empty());
  // The near miss is real: code page 866 text holds valid UTF-8 runs
  // ("\xE0\xA0\xA2" is one), yet the file as a whole is not UTF-8.
  EXPECT_NE(russian.find("\xE0\xA0\xA2"), std::string::npos);
  // No language is passed in these calls, so the default applies: no section, no configuration
  // name, code page 866.
  EXPECT_TRUE(CheckEncoding("russian.lng", russian).empty());
  EXPECT_TRUE(CheckEncoding("english.lng", ReadWholeFile(kExample / "english.lng")).empty());
  EXPECT_TRUE(CheckEncoding("russian.dlg", InCodePage(ReadWholeFile(kExample / "russian.dlg"))).empty());

  // The same text turned back into UTF-8 must fire, so the encoding is what makes the difference,
  // not the content.
  std::vector<Finding> found = CheckEncoding("russian.lng", Cp866ToUtf8(russian));
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].level, Level::kError);
  EXPECT_EQ(found[0].check, "encoding");
  EXPECT_EQ(found[0].place.file, "russian.lng");
  // The first Cyrillic letter: line 13, "dlYes, '~" before it.
  EXPECT_EQ(found[0].place.line, 13);
  // The nine bytes of "dlYes, '~" are ASCII, so the letter after them is at column 10 whether
  // bytes or characters are counted.
  EXPECT_EQ(found[0].place.column, 10);
}

TEST(EncodingTest, ByteOrderMarksAndUtf8TextFire) {
  // The mark is a literal of its own because a hex escape takes in every hex digit that follows,
  // and the 'd' or 'a' after it is one. The UTF-16 rows give their length, 6, since a string built
  // from the pointer alone would end at the first zero byte.
  struct Case {
    std::string bytes;
    std::vector<std::string> found;  // "LINE:COL" each
  } cases[] = {
      {"\xEF\xBB\xBF" "dlYes, 'Yes'\n", {"1:1"}},
      {"\xEF\xBB\xBF" "a\n'\xD0\x94\xD0\xB0'\n", {"1:1", "2:2"}},  // the mark and the UTF-8 text
      {std::string("\xFF\xFE" "d\0l\0", 6), {"1:1"}},
      {std::string("\xFE\xFF" "\0d\0l", 6), {"1:1"}},
      {"one\ntwo \xE2\x80\x94 three\n", {"2:5"}},
      {"\xF0\x9F\x98\x80", {"1:1"}},
      {"'\xD0\x94'\x1A\x84\xA0", {"1:2"}},  // after character 26 nothing is read
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    std::vector<std::string> places;
    // The list keeps the order of the findings, so the second row also checks that the mark is
    // told before the UTF-8 text.
    for (const Finding& f : CheckEncoding("f.lng", c.bytes)) {
      EXPECT_EQ(f.check, "encoding");
      places.push_back(std::to_string(f.place.line) + ":" + std::to_string(f.place.column));
    }
    EXPECT_EQ(places, c.found);
  }
}

// The finding of a file in UTF-8 names the line that declares it first,
// and the conversion only where the code page holds every character.
TEST(EncodingTest, AUtf8FileIsToldTheEncodingLineOfItsSection) {
  const FileLanguage russian{"Russian", "TARNOO.INI", 866};
  // In the row with U+20AC the finding stands at 2:2, the first multi-byte character, while its
  // advice names column 4, which counts characters: the quote, the letter, the space, then the
  // sign. The two rows with a UTF-8 mark differ in what follows it: ASCII keeps the Encoding
  // advice, and a byte that is not UTF-8 replaces it with saving in the code page.
  struct Case {
    const char* what;
    std::string bytes;
    FileLanguage language;
    std::vector<std::string> found;
  } cases[] = {
      {"Cyrillic", "a\n'\xD0\x94\xD0\xB0'\n", russian,
       {"2:2 error encoding: file is UTF-8 throughout (2 multi-byte characters, the first here), which the language "
        "reads as code-page bytes: add Encoding=UTF-8 to the [Russian] section of TARNOO.INI, or convert the file to "
        "code page 866"}},
      {"section not known", "'\xD0\x94'", {},
       {"1:2 error encoding: file is UTF-8 throughout (1 multi-byte character, the first here), which the language "
        "reads as code-page bytes: add Encoding=UTF-8 to the language's section, or convert the file to code page "
        "866"}},
      {"a character code page 866 lacks", "a\n'\xD0\x94 \xE2\x82\xAC'\n", russian,
       {"2:2 error encoding: file is UTF-8 throughout (2 multi-byte characters, the first here), which the language "
        "reads as code-page bytes: add Encoding=UTF-8 to the [Russian] section of TARNOO.INI once line 2, column 4 "
        "is changed (character U+20AC is not in code page 866)"}},
      {"another code page", "'\xE2\x82\xAC'", {"Ukrainian", "TARNOO.INI", 1251},
       {"1:2 error encoding: file is UTF-8 throughout (1 multi-byte character, the first here), which the language "
        "reads as code-page bytes: add Encoding=UTF-8 to the [Ukrainian] section of TARNOO.INI, or convert the file "
        "to code page 1251"}},
      {"UTF-8 mark, ASCII after it", "\xEF\xBB\xBF" "dlYes, 'Yes'\n", russian,
       {"1:1 error encoding: file starts with a UTF-8 byte-order mark: the compiler stores its bytes as code-page "
        "text; add Encoding=UTF-8 to the [Russian] section of TARNOO.INI, which drops the mark, or save the file "
        "without it"}},
      {"UTF-8 mark, code page text after it", "\xEF\xBB\xBF" "'\x84'", russian,
       {"1:1 error encoding: file starts with a UTF-8 byte-order mark: the compiler stores its bytes as code-page "
        "text; save the file in the language's code page without one"}},
      {"UTF-16 mark", std::string("\xFF\xFE" "d\0", 4), russian,
       {"1:1 error encoding: file starts with a UTF-16 (little-endian) byte-order mark: the compiler stores its "
        "bytes as code-page text; save the file in the language's code page without one"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Whole lines are compared, with place, level, check name and message, and an extra finding
    // would fail the row as well.
    EXPECT_EQ(ShowAll(CheckEncoding("f.lng", c.bytes, c.language)), c.found);
  }
}

TEST(EncodingTest, NearMissesStayQuiet) {
  // Two kinds of quiet input. The empty, the plain ASCII and the last row have no multi-byte
  // character before the end of the text. The others hold a malformed sequence, and one of those
  // anywhere makes the file code-page text, even after a valid run such as "\xD0\x94".
  const char* cases[] = {
      "",
      "dlYes, '~Y~es'\r\n",
      "'\xE0\xA0\xA2\xA5\xAD'",        // valid UTF-8 run, then code page bytes
      "'\xD0\x94' ok, then '\x84'",    // one valid run, one byte that is not UTF-8
      "'\xC0\x80'",                    // an overlong form
      "'\xED\xA0\x80'",                // a surrogate
      "'\xF4\x90\x80\x80'",            // past U+10FFFF
      "'\xE2\x80'",                    // cut short at the end
      "plain\x1A\xD0\x94",             // UTF-8 only after character 26
  };
  for (const char* bytes : cases) {
    SCOPED_TRACE(bytes);
    EXPECT_TRUE(CheckEncoding("f.lng", bytes).empty());
  }
}

}  // namespace
}  // namespace rescheck

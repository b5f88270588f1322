// The checks that need only texts and file bytes: hotkey markers, format
// specifiers and untranslated strings against the base language and the
// encoding of a source file. Each one
// returns its findings and leaves printing and levels to the caller.
//
// Messages are ASCII except where they quote a source's text (a hotkey),
// which keeps the source's code-page bytes.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "rescheck/finding.h"

namespace rescheck {

inline constexpr const char* kHotkeyMarkerCheck = "hotkey-marker";
inline constexpr const char* kHotkeyCountCheck = "hotkey-count";
inline constexpr const char* kPlaceholderCheck = "placeholder";
inline constexpr const char* kEncodingCheck = "encoding";
inline constexpr const char* kUntranslatedCheck = "untranslated";
inline constexpr const char* kStaleCheck = "stale";
inline constexpr const char* kConsistencyCheck = "consistency";

/// One compiled string of a language: its key, its bytes and where it is defined.
struct SourceString {
  std::string key;
  std::string bytes;
  Place place;
};

/// The "~X~" pairs of a text, as it is drawn: the markers pair up in order,
/// and a pair with nothing between its markers ("~~") shows no hotkey.
std::vector<std::string> Hotkeys(std::string_view text);

/// hotkey-marker (error): the text holds an odd number of "~".
std::vector<Finding> CheckHotkeyMarkers(std::string_view text, const Place& place);

/// hotkey-count (warning): one text has a hotkey (a "~X~" pair) and the other
/// none. Quiet when either text has an odd number of "~": the marker check
/// reports that text.
std::vector<Finding> CheckHotkeyCount(const SourceString& text, const SourceString& base);

/// One format specifier: "%" [index ":"] ["-"] [width] ["." precision] type.
struct FormatSpecifier {
  std::string text;  // as written, "%" included
  int index = -1;    // the explicit argument index, -1 when none
  int stars = 0;     // "*" widths and precisions: each takes an integer argument
  char type = 0;     // lower case: one of d s x f n m u e g p
  size_t offset = 0; // of the "%", 0-based
};

/// The specifiers of a text, and the offsets of the "%" that start none
/// ("%%" is a literal percent and is neither).
struct FormatSpecifiers {
  std::vector<FormatSpecifier> specifiers;
  std::vector<size_t> stray;
  bool literalPercent = false;  // the text holds "%%"
};

/// Splits a text into its format specifiers as the Format call reads it.
FormatSpecifiers ParseFormatSpecifiers(std::string_view text);

/// placeholder (error): the text's specifiers differ from the base's in count
/// or type. Without explicit indices the types must come in the same order;
/// with them, each argument must be taken as the same types. Width and
/// precision digits do not matter. A "%" that starts no specifier is literal
/// text, an error only when the base is itself a format string (it holds a
/// specifier or "%%"), since Format then stops at it.
std::vector<Finding> CheckPlaceholders(const SourceString& text, const SourceString& base);

/// untranslated (note): the text is byte-identical to the base's and holds
/// a letter (a text of digits and signs needs no translation). Empty when not.
std::vector<Finding> CheckUntranslated(const SourceString& text, const SourceString& base);

/// What the string checks found in one language.
struct StringCheckResult {
  std::vector<Finding> findings;  // in the order of the language's strings
  size_t compared = 0;            // strings whose key the base language has
  size_t untranslated = 0;        // of them, those with an untranslated note
};

/// hotkey-count, placeholder and untranslated for every string whose key the
/// base language also has. Keys match ignoring ASCII letter case, as Pascal
/// identifiers do; a key the base holds twice is matched to its first text.
StringCheckResult CheckStrings(const std::vector<SourceString>& strings, const std::vector<SourceString>& base);

/// Texts by their keys as the base language is matched: keys ignore ASCII
/// letter case, as Pascal identifiers do, and a key held twice is matched
/// to its first text.
class TextsByKey {
 public:
  explicit TextsByKey(const std::vector<SourceString>& texts);
  /// The text of the key, or null.
  const SourceString* Find(const std::string& key) const;

 private:
  std::unordered_map<std::string, const SourceString*> byKey_;
};

/// The texts of one language, and of its base language, at two times.
struct TextsThenAndNow {
  const std::vector<SourceString>& now;
  const std::vector<SourceString>& then;
  const std::vector<SourceString>& baseNow;
  const std::vector<SourceString>& baseThen;
};

/// stale (warning): a text that is the same as then while its base text
/// changed since then, with a note at the base text giving it then and now.
/// A text or base text that did not exist then is not stale. since names
/// the revision of then in the message; baseName the base language.
std::vector<Finding> CheckStale(const TextsThenAndNow& texts, const std::string& since, const std::string& baseName);

/// A text of a language and the base language's text it translates.
struct Translation {
  const SourceString* base;
  const SourceString* text;
};

/// consistency (note): one base text translated two ways, and one
/// translation given to two different base texts, within one language. Each
/// other way is told once, at its first text, with a note at the first text
/// of the way it differs from. Texts are compared without their hotkey
/// markers, and texts without a letter are left out.
std::vector<Finding> CheckConsistency(const std::vector<Translation>& translations);

/// The language a source file is compiled for, for the fix an encoding
/// finding names.
struct FileLanguage {
  std::string section;  // its section as the configuration writes it; empty when not known
  std::string config;   // the configuration's file name; empty when not known
  int codePage = 866;   // what its texts are compiled into
};

/// encoding (error): a language or dialog file that starts with a byte-order
/// mark, or that is valid UTF-8 from end to end with at least one multi-byte
/// sequence. A file with any byte run that is not UTF-8 is code-page text.
/// A file in UTF-8 is told the line that declares it first: Encoding=UTF-8
/// in the language's section.
std::vector<Finding> CheckEncoding(const std::string& fileName, std::string_view bytes,
                                   const FileLanguage& language = {});

/// The byte-order mark the bytes start with ("UTF-8", "UTF-16 (little-endian)", ...), or null.
const char* ByteOrderMark(std::string_view bytes);

}  // namespace rescheck

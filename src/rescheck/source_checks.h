// A language's own sources read line by line as its compilers read them, and
// the syntax check: what the compilers silently pass over in them though it
// most likely is a typo (a text without its closing quote, characters after
// a text that are dropped or joined to it, a continuation line that adds
// nothing).
//
// Messages quote the source's code-page bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rescheck/finding.h"

class TDefineList;

namespace rescheck {

inline constexpr const char* kSyntaxCheck = "syntax";

/// A source file as its compiler reads it.
struct SourceText {
  std::string file;
  /// Split as the text sources split them, in the code page: a file written
  /// in UTF-8 is converted first, so that a column counts characters as the
  /// compilers' places do.
  std::vector<std::string> lines;
  /// Per line: whether the compiler reads it; a directive line and a line
  /// a directive leaves out are not read.
  std::vector<bool> taken;

  /// Line n (from 1); empty past the end.
  std::string_view Line(int n) const;
  bool Taken(int n) const { return n >= 1 && static_cast<size_t>(n) <= taken.size() && taken[n - 1]; }
};

/// The file's bytes read as the compiler reads them, the directives applied
/// from where defines stands, which they move on as the compiler's would.
/// Nothing when the bytes of a UTF-8 file do not convert: the compiler stops
/// at them.
std::optional<SourceText> ReadSourceText(const std::string& file, std::string_view bytes, bool utf8, int codePage,
                                         TDefineList& defines);

/// A definition of a language file, read as the string compiler reads it.
struct LanguageValue {
  int line = 0;      // of its name, from 1
  int lastLine = 0;  // of its last continuation line
  std::string word;  // its name as written, the commas after it removed
  std::string text;  // its value as the compiler builds it, at most 255 bytes
  /// The first thing in it that the compiler silently passes over.
  std::optional<Finding> fault;
};

/// Every definition of a language file in order, whether or not its name
/// is known; a name holding a quote, ^ or # is no name rescomp reads, and
/// its line is left out.
std::vector<LanguageValue> ReadLanguageValues(const SourceText& source);

/// An argument of a dialog file's line, read as the dialog compiler reads it.
struct DialogArgument {
  std::string text;  // as the compiler builds it, at most 255 bytes
  size_t next = 0;   // the offset past it and the comma after it
  /// The first thing in it that the compiler silently passes over: its
  /// offset in the line and what it is.
  size_t faultAt = 0;
  std::string fault;  // empty when none
};

/// The argument that starts at the offset (blanks before it skipped).
DialogArgument ReadDialogArgument(std::string_view line, size_t at);

/// The words a line of a dialog file begins with, as the compiler matches
/// them in any letter case: the control lines' and those of the blocks. A
/// word that ends in a blank is followed by arguments.
const std::vector<std::string_view>& DialogLineWords();

/// syntax (warning) of a language file: one finding a definition at most.
std::vector<Finding> CheckLanguageSyntax(const SourceText& source);

/// syntax (warning) of a dialog file: one finding an argument at most.
std::vector<Finding> CheckDialogSyntax(const SourceText& source);

}  // namespace rescheck

/*
 * Keeps a sorted set of upper-cased symbols and a stack of conditions, and uses both to decide
 * which text of a line is taken. Defines files pass through two stages: a character filter drops
 * comments and untaken parts, then the DEFINE and UNDEF directives left in the line change the
 * set. Language and dialog lines need one stage, since a directive there fills its whole line.
 * Both ways share ApplyCondition and the same stack, so a condition left open in one file governs
 * what is read next.
 */
#include "pascal/define_list.h"

#include <string_view>

#include "base/error.h"
#include "base/text_utils.h"
#include "platform/text_file.h"

namespace {

// Index of the first delimiter at or after pos, or the length.
size_t SkipToDelimiter(const ShortString& s, size_t pos) {
  while (pos < s.size() && !IsDelimiter(s[pos])) ++pos;
  return pos;
}

// Finds the first {$KEY, or else (*$KEY, applies its symbol, and removes the
// line up to the directive's closer. False when neither form is present.
template <class Apply>
bool TakeSymbolDirective(ShortString& line, std::string_view braceKey, std::string_view parenKey, Apply apply) {
  // The brace form is tried over the whole line first, so it wins even when a parenthesis form
  // stands further left.
  bool brace = true;
  size_t at = TextPos(braceKey, line);
  size_t keyLength = braceKey.size();
  if (at == 0) {
    brace = false;
    at = TextPos(parenKey, line);
    keyLength = parenKey.size();
  }
  if (at == 0) return false;
  // TextPos counts from 1 and Erase from 0. In "{$DEFINE Foo}" at is 1 and the keyword has 8
  // characters, so 9 go and "Foo}" is left.
  line.Erase(0, at - 1 + keyLength + 1);  // the keyword and the separator after it
  line = TrimLeft(line);
  apply(line.Substr(0, SkipToDelimiter(line, 0)));
  // The closer's last character to go: "}" or the "*" of "*)".
  size_t closer = brace ? CharPos('}', line) : TextPos("*)", line);
  // Without a closer the rest of the line belongs to the directive, so nothing is left for a
  // further search.
  if (closer == 0) {
    line.Clear();
  } else {
    line.Erase(0, closer);
  }
  return true;
}

}  // namespace

// Level 0 has no directive of its own and starts as taken; otherwise text outside conditions would
// be dropped.
TDefineList::TDefineList() : TStringCollection(16, 16) { ConditionStack[0] = true; }

TDefineList::TDefineList(const std::vector<ShortString>& commandLineSymbols) : TDefineList() {
  Define("VER20");
  Define("VIRTUALPASCAL");
  // The first symbol alone decides: with an empty first and "x" second, OS2 is defined and x is
  // ignored.
  if (commandLineSymbols.empty() || commandLineSymbols.front().empty()) {
    Define("OS2");
  } else {
    for (const ShortString& symbol : commandLineSymbols) Define(symbol);
  }
}

void TDefineList::Define(const ShortString& name) {
  ShortString upper = UpperCase(name);
  int32_t index = 0;
  if (upper.empty() || Search(&upper, index)) return;
  // The failed search has set index to the place where the name belongs, which keeps the set in
  // order for later searches.
  AtInsert(index, NewStr(upper));
}

void TDefineList::SetConditions(const ConditionState& state) {
  CommentState = state.Comment;
  ConditionStack = state.Stack;
  Depth = state.Depth;
}

// The other list must not be this one, because the symbols here are freed before the other's are
// read.
void TDefineList::CopyFrom(const TDefineList& other) {
  FreeAll();
  // The other's names are upper-cased and in order already.
  for (int32_t i = 0; i < other.Count; ++i)
    Insert(NewStr(*static_cast<const ShortString*>(other.Items[static_cast<size_t>(i)])));
  SetConditions(other.Conditions());
}

void TDefineList::Undefine(const ShortString& name) {
  ShortString upper = UpperCase(name);
  int32_t index = 0;
  if (!upper.empty() && Search(&upper, index)) AtFree(index);
}

bool TDefineList::IsDefined(const ShortString& name) {
  ShortString upper = UpperCase(name);
  int32_t index = 0;
  return !upper.empty() && Search(&upper, index);
}

// ---------------------------------------------------------------------------
// Condition levels

void TDefineList::PushCondition(bool isIfdef, const ShortString& name) {
  // Tested before the increment: the stack has 21 entries, level 0 included, so 20 is the last
  // valid Depth.
  if (Depth >= kMaxConditionDepth)
    Fatal("Conditional directives nested deeper than " + IntToStr(kMaxConditionDepth) + " levels");
  ++Depth;
  bool parent = ConditionStack[static_cast<size_t>(Depth - 1)];
  // Inside an untaken parent the level is false whatever the symbol. Otherwise IFDEF needs a
  // defined name and IFNDEF an undefined one.
  ConditionStack[static_cast<size_t>(Depth)] = parent && IsDefined(name) == isIfdef;
}

void TDefineList::ElseCondition() {
  auto d = static_cast<size_t>(Depth);
  if (Depth > 0) {
    // The parent is asked again, or an ELSE nested in an untaken part would switch that part on.
    ConditionStack[d] = !ConditionStack[d] && ConditionStack[d - 1];
  } else {
    ConditionStack[0] = !ConditionStack[0];
  }
}

void TDefineList::EndCondition() {
  if (Depth > 0) {
    --Depth;
  } else {
    // An ENDIF without an opener takes back what a stray ELSE did to level 0.
    ConditionStack[0] = true;
  }
}

// ---------------------------------------------------------------------------
// Filters

ShortString TDefineList::DirectiveWord(const ShortString& line, size_t start, size_t& end) {
  // The first character belongs to the word even when it is a delimiter.
  end = start < line.size() ? SkipToDelimiter(line, start + 1) : start;
  return UpperCase(line.Substr(start, end - start));
}

bool TDefineList::ApplyCondition(const ShortString& word, const ShortString& line, size_t& pos) {
  if (word == "IFDEF" || word == "IFNDEF") {
    while (pos < line.size() && IsDelimiter(line[pos])) ++pos;
    size_t end = SkipToDelimiter(line, pos);
    // When the symbol is missing the name is empty and counts as undefined, so IFDEF fails and
    // IFNDEF holds.
    PushCondition(word == "IFDEF", line.Substr(pos, end - pos));
    pos = end;
  } else if (word == "ELSE") {
    ElseCondition();
  } else if (word == "ENDIF") {
    EndCondition();
  } else {
    return false;
  }
  return true;
}

ShortString TDefineList::FilterSourceLine(const ShortString& line) {
  // Runs for every line of every source: the line is copied once, into the result.
  if (size_t start = SourceDirectiveStart(line.view()); start != std::string_view::npos) {
    // Directives are handled before the level is asked, since an ELSE or ENDIF must work inside an
    // untaken part.
    ApplySourceDirective(line, start);
    return {};
  }
  if (!IsActive()) return {};
  return line;
}

void TDefineList::ApplySourceDirective(const ShortString& line, size_t start) {
  ShortString text = line.Substr(start);
  size_t pos = 0;
  ShortString word = DirectiveWord(text, 2, pos);
  // The result is not needed: a line with an unknown directive word is dropped as well.
  ApplyCondition(word, text, pos);
}

size_t TDefineList::FilterDirective(const ShortString& line, size_t start, bool brace, ShortString& out) {
  size_t wordStart = start + (brace ? 2 : 3);
  size_t pos = 0;
  ShortString word = DirectiveWord(line, wordStart, pos);
  bool conditional = ApplyCondition(word, line, pos);
  bool copy = !conditional && IsActive();
  size_t closer = brace ? line.view().find('}', wordStart) : line.view().find("*)", wordStart);
  if (closer == std::string_view::npos) {
    // The part on this line is kept so that its symbol can still be applied; the comment state
    // then drops the following lines up to the closer.
    if (copy) out += line.Substr(start);
    CommentState = brace ? CommentKind::csBrace : CommentKind::csParenStar;
    return line.size();
  }
  // A parenthesis directive ends at the "*" of its closer; the ")" is left
  // to be read as an ordinary character.
  size_t end = closer + 1;
  if (copy) out += line.Substr(start, end - start);
  return end;
}

ShortString TDefineList::FilterDefinesLine(const ShortString& line) {
  ShortString out;
  size_t n = line.size();
  size_t i = 0;
  while (i < n) {
    unsigned char c = line[i];
    if (CommentState == CommentKind::csBrace) {
      if (c == '}') CommentState = CommentKind::csNone;
      ++i;
    } else if (CommentState == CommentKind::csParenStar) {
      if (c == '*' && i + 1 < n && line[i + 1] == ')') {
        CommentState = CommentKind::csNone;
        // Both characters of the closer go here, while a directive's closer leaves its ")" behind.
        i += 2;
      } else {
        ++i;
      }
    } else if (c == '{') {
      if (i + 1 < n && line[i + 1] == '$') {
        i = FilterDirective(line, i, true, out);
      } else {
        CommentState = CommentKind::csBrace;
        ++i;
      }
    } else if (c == '(' && i + 1 < n && line[i + 1] == '*') {
      if (i + 2 < n && line[i + 2] == '$') {
        i = FilterDirective(line, i, false, out);
      } else {
        CommentState = CommentKind::csParenStar;
        // Stepping over the "*" keeps it from serving as part of a closer, so "(*)" leaves the
        // comment open.
        i += 2;
      }
    } else {
      // The level matters only when text is copied; comments are followed in untaken parts too, so
      // an ENDIF inside a comment is not obeyed.
      if (IsActive()) out.Append(c);
      ++i;
    }
  }
  return out;
}

void TDefineList::ReadDefinesFile(const ShortString& fileName, platform::TextFileOpener& files) {
  std::unique_ptr<platform::TextSource> source = files.Open(fileName.str());
  if (!source) return;
  auto define = [this](const ShortString& symbol) { Define(symbol); };
  auto undefine = [this](const ShortString& symbol) { Undefine(symbol); };
  std::string_view raw;
  while (source->NextLine(&raw)) {
    // The line is cut to 255 bytes before filtering, so a closer beyond that is not seen.
    ShortString line = FilterDefinesLine(ShortString(raw));
    if (line.empty()) continue;
    // A further DEFINE on the line is read only after an UNDEF was found.
    do {
      // Whether a DEFINE was found does not matter, as the UNDEF search runs either way. Each find
      // shortens the line, which ends the loop.
      TakeSymbolDirective(line, "{$DEFINE", "(*$DEFINE", define);
    } while (TakeSymbolDirective(line, "{$UNDEF", "(*$UNDEF", undefine));
  }
}

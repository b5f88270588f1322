#include "rescheck/source_checks.h"

#include <algorithm>

#include "base/error.h"
#include "base/short_string.h"
#include "base/text_utils.h"
#include "base/utf8_text.h"
#include "dialogs/control_keywords.h"
#include "pascal/define_list.h"
#include "platform/text_file.h"

namespace rescheck {

std::string_view SourceText::Line(int n) const {
  return n >= 1 && static_cast<size_t>(n) <= lines.size() ? std::string_view(lines[static_cast<size_t>(n) - 1])
                                                          : std::string_view();
}

std::optional<SourceText> ReadSourceText(const std::string& file, std::string_view bytes, bool utf8, int codePage,
                                         TDefineList& defines) {
  std::string text(bytes);
  if (utf8) {
    ConversionError error;
    if (!Utf8ToCodePage(bytes, codePage, text, error)) return std::nullopt;
  }
  SourceText source;
  source.file = file;
  platform::MemoryTextSource lines(std::move(text));
  std::string_view line;
  bool stopped = false;  // the directives stopped the compiler: it reads no further line
  while (lines.NextLine(&line)) {
    source.lines.emplace_back(line);
    bool taken = false;
    if (!stopped && IsSourceDirective(line)) {
      try {
        defines.FilterSourceLine(ShortString(line));
      } catch (const Error&) {
        stopped = true;
      }
    } else {
      taken = !stopped && defines.IsActive();
    }
    source.taken.push_back(taken);
  }
  return source;
}

namespace {

constexpr size_t kNone = std::string_view::npos;

bool IsMark(char c) { return c == '\'' || c == '^' || c == '#'; }
// A letter or digit of a word: what follows a quote that was meant to be
// doubled, as in Can't.
bool IsWordChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  return IsDigit(u) || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u >= 0x80;
}
bool IsWordBlank(char c) { return IsBlank(static_cast<unsigned char>(c)); }

// The character ^X stands for.
unsigned char Control(char c) { return static_cast<unsigned char>(UpCase(static_cast<unsigned char>(c)) - 64); }

// The bytes from a run of the line as a message quotes them: blanks at its
// ends left out, a long run cut.
std::string Excerpt(std::string_view run) {
  size_t b = 0, e = run.size();
  while (b < e && IsWordBlank(run[b])) ++b;
  while (e > b && IsWordBlank(run[e - 1])) --e;
  run = run.substr(b, e - b);
  constexpr size_t kLongest = 24;
  return run.size() > kLongest ? std::string(run.substr(0, kLongest)) + "..." : std::string(run);
}

Finding SyntaxFinding(const std::string& file, size_t lineIndex, size_t offset, std::string message) {
  return MakeFinding(Place{file, static_cast<int>(lineIndex) + 1, static_cast<int>(offset) + 1}, Level::kWarning,
                     kSyntaxCheck, std::move(message));
}

// ---------------------------------------------------------------------------
// Language files

// Where a value's reading stands, from one of its lines to the next.
struct ValueState {
  bool quoted = false;
  bool started = false;  // a quote or a mark was read: a comma after it is no separator
  size_t openLine = 0, openAt = 0;  // the quote that opened the run being read
  ShortString text;
};

// What the compiler dropped of one line of a value.
struct LineScan {
  size_t added = 0;        // bytes the line gave the text
  size_t dropAt = kNone;   // the first dropped character that is no separator
  size_t dropEnd = 0;      // where the dropped run ends: the next mark or the line's end
  size_t closeAt = kNone;  // the closing quote the run follows at once with a letter or digit, as in Can't
};

// Reads one line of a value from the offset by the rules of the string
// compiler: a quoted run goes in whole, and outside quotes only ^X, #nn and
// the quote count; the rest is dropped. Blanks, "+" and, before the text,
// commas are dropped as separators.
LineScan ScanValueLine(std::string_view line, size_t from, size_t lineIndex, ValueState& st) {
  LineScan r;
  auto add = [&](std::string_view bytes) {
    r.added += bytes.size();
    st.text.Append(bytes);
  };
  const size_t len = line.size();
  size_t lastClose = kNone;
  size_t i = from;
  while (i < len) {
    if (st.quoted) {
      const size_t q = line.find('\'', i);
      if (q == kNone) {
        add(line.substr(i));
        return r;
      }
      add(line.substr(i, q - i));
      if (q + 1 < len && line[q + 1] == '\'') {
        add("'");
        i = q + 2;
      } else {
        st.quoted = false;
        lastClose = q;
        i = q + 1;
      }
      continue;
    }
    size_t j = i;
    while (j < len && !IsMark(line[j])) ++j;
    if (r.dropAt == kNone) {
      for (size_t k = i; k < j; ++k) {
        const char c = line[k];
        if (IsWordBlank(c) || c == '+' || (c == ',' && !st.started)) continue;
        r.dropAt = k;
        r.dropEnd = j;
        if (k == lastClose + 1 && IsWordChar(c)) r.closeAt = lastClose;
        break;
      }
    }
    if (j == len) return r;
    const char c = line[j];
    st.started = true;
    if (c == '\'') {
      st.quoted = true;
      st.openLine = lineIndex;
      st.openAt = j;
    } else if (c == '^') {
      if (j + 1 < len) {
        const unsigned char code = Control(line[++j]);
        add(std::string_view(reinterpret_cast<const char*>(&code), 1));
      }
    } else if (j + 1 < len) {  // '#': the character after it and the digits that follow
      const size_t start = ++j;
      while (j + 1 < len && IsDigit(static_cast<unsigned char>(line[j + 1]))) ++j;
      const auto code = static_cast<unsigned char>(StrToInt(line.substr(start, j - start + 1)));
      add(std::string_view(reinterpret_cast<const char*>(&code), 1));
    }
    i = j + 1;
  }
  return r;
}

// What a line of a value dropped, as a message, and where it is told: at
// the quote that ended the text early when a quote follows the run at once,
// else at the run.
std::pair<size_t, std::string> DroppedFault(std::string_view line, const LineScan& r) {
  std::string_view run = line.substr(r.dropAt, r.dropEnd - r.dropAt);
  while (!run.empty() && (run.back() == '+' || IsWordBlank(run.back()))) run.remove_suffix(1);
  if (r.closeAt != kNone && r.dropEnd < line.size() && line[r.dropEnd] == '\'')
    return {r.closeAt, "this quote ends the text, and the compiler drops \"" + Excerpt(run) +
                           "\" after it: write '' for a quote inside a text"};
  const std::string shown = Excerpt(run);
  return {r.dropAt, "the compiler drops \"" + shown + "\", which stands outside quotes: " +
                        (shown[0] == ';' ? "a comment stands on a line of its own" : "put it inside them, or remove it")};
}

// The first word of a definition line as the string compiler reads it: up
// to the first blank, after the blanks before it.
struct DefinitionWord {
  size_t start = 0, end = 0;  // offsets in the line
  bool marked = false;        // it holds a quote, ^ or #
};

DefinitionWord FirstWordOf(std::string_view line) {
  DefinitionWord w;
  size_t i = 0;
  while (i < line.size() && IsWordBlank(line[i])) ++i;
  w.start = i;
  while (i < line.size() && !IsWordBlank(line[i])) w.marked |= IsMark(line[i++]);
  w.end = i;
  return w;
}

// Offset of the first character that is no space or tab, as the readers trim lines.
size_t TrimmedStart(std::string_view line) { return static_cast<size_t>(TrimLeftView(line).data() - line.data()); }

// Reads the value that starts on the line at the offset, and the lines it
// goes on in, as the string compiler does; the first fault is kept.
LanguageValue ReadValue(const SourceText& source, size_t first, size_t from) {
  LanguageValue v;
  v.line = static_cast<int>(first) + 1;
  ValueState st;
  auto fault = [&](size_t lineIndex, size_t offset, std::string message) {
    if (!v.fault) v.fault = SyntaxFinding(source.file, lineIndex, offset, std::move(message));
  };
  size_t li = first;
  bool continued = false;
  for (;;) {
    const std::string_view line = source.lines[li];
    const bool quotedBefore = st.quoted;
    const LineScan r = ScanValueLine(line, from, li, st);
    // A continuation line's fault is told with what made it one.
    const std::string goesOn = "this line goes on the text of line " + std::to_string(first + 1) +
                               ", as the line before it ends in \"+\"";
    if (continued && r.added == 0 && !quotedBefore) {
      const size_t at = TrimmedStart(line);
      std::string message = goesOn + ", but adds nothing to it";
      if (line[at] == ';') message += ": a comment cannot stand inside a text";
      else if (r.dropAt != kNone) message += ": " + DroppedFault(line, r).second;
      fault(li, at, std::move(message));
    } else if (r.dropAt != kNone) {
      auto [at, message] = DroppedFault(line, r);
      fault(li, at, continued ? goesOn + ": " + message : message);
    }
    v.lastLine = static_cast<int>(li) + 1;
    if (line.empty() || line.back() != '+') break;
    if (st.quoted)
      fault(st.openLine, st.openAt,
            "the text has no closing quote: the compiler takes the \"+\" at the end of the line, and the next line, "
            "into it");
    const size_t plus = line.size() - 1;
    // The next line the compiler reads: an empty line ends the value, and
    // directive lines and the lines they leave out are passed over.
    size_t next = li + 1;
    while (next < source.lines.size() && !source.lines[next].empty() && !source.taken[next]) ++next;
    if (next == source.lines.size()) {
      fault(li, plus, "the text goes on after this \"+\", but the file ends");
      break;
    }
    v.lastLine = static_cast<int>(next) + 1;
    if (TrimLeftView(source.lines[next]).empty()) {
      fault(li, plus, "the text goes on after this \"+\", but an empty line ends it");
      break;
    }
    li = next;
    from = TrimmedStart(source.lines[li]);
    continued = true;
  }
  if (st.quoted) fault(st.openLine, st.openAt, "the text has no closing quote: the compiler takes it to the end of the line");
  if (!st.text.empty() && st.text[0] == 26) st.text = TrimLeft(st.text.Substr(1));
  v.text = st.text.str();
  return v;
}

}  // namespace

std::vector<LanguageValue> ReadLanguageValues(const SourceText& source) {
  std::vector<LanguageValue> values;
  for (size_t i = 0; i < source.lines.size(); ++i) {
    if (!source.taken[i]) continue;
    const std::string_view raw = source.lines[i];
    const size_t trimmed = TrimmedStart(raw);
    const std::string_view line = raw.substr(trimmed);
    const DefinitionWord w = FirstWordOf(line);
    std::string_view word = line.substr(w.start, w.end - w.start);
    while (!word.empty() && word.back() == ',') word.remove_suffix(1);
    if (word.empty() || word[0] == ';' || w.marked) continue;
    LanguageValue v = ReadValue(source, i, trimmed + w.end);
    v.word = std::string(word);
    i = static_cast<size_t>(v.lastLine) - 1;
    values.push_back(std::move(v));
  }
  return values;
}

std::vector<Finding> CheckLanguageSyntax(const SourceText& source) {
  std::vector<Finding> findings;
  for (LanguageValue& v : ReadLanguageValues(source))
    if (v.fault) findings.push_back(std::move(*v.fault));
  return findings;
}

// ---------------------------------------------------------------------------
// Dialog files

DialogArgument ReadDialogArgument(std::string_view line, size_t at) {
  DialogArgument a;
  ShortString text;
  const size_t len = line.size();
  bool quoted = false, bare = false;
  size_t openAt = kNone, closeAt = kNone, tailAt = kNone, loneAt = kNone;
  size_t i = at;
  while (i < len && line[i] == ' ') ++i;
  while (i < len) {
    const char c = line[i];
    if (c == '\'') {
      if (i + 1 < len && line[i + 1] == '\'' && quoted) {
        ++i;
        text.Append('\'');
      } else {
        if (bare) {
          if (loneAt == kNone) loneAt = i;
        } else if (quoted) {
          closeAt = i;
        } else {
          openAt = i;
        }
        quoted = !quoted;
      }
    } else if (c == ',') {
      if (!quoted || bare) break;
      text.Append(',');
    } else if (c == '^' && !quoted) {
      if (++i >= len) break;
      text.Append(Control(line[i]));
    } else if (c == '#' && !quoted) {
      if (i + 1 >= len) {
        ++i;
        break;
      }
      const size_t first = i + 1;
      do ++i;
      while (i + 1 < len && IsDigit(static_cast<unsigned char>(line[i + 1])));
      text.Append(static_cast<unsigned char>(StrToInt(line.substr(first, i - first + 1))));
    } else {
      if (!quoted) {
        // Text outside quotes after a quoted run is joined to it.
        if (closeAt != kNone && !bare && tailAt == kNone) tailAt = i;
        quoted = bare = true;
      }
      size_t end = i + 1;
      if (bare) {
        while (end < len && line[end] != '\'' && line[end] != ',') ++end;
      } else {
        end = line.find('\'', i + 1);
        if (end == kNone) end = len;
      }
      text.Append(line.substr(i, end - i));
      i = end - 1;
    }
    ++i;
  }
  a.text = text.str();
  a.next = i + 1;
  const size_t argEnd = std::min(i, len);
  if (tailAt != kNone) {
    const std::string_view tail = line.substr(tailAt, argEnd - tailAt);
    if (tailAt == closeAt + 1 && IsWordChar(line[tailAt]) && tail.find('\'') != kNone) {
      a.faultAt = closeAt;
      a.fault = "this quote ends the text, and the compiler joins \"" + Excerpt(tail) +
                "\" to it without its quotes: write '' for a quote inside a text";
    } else if (const std::string shown = Excerpt(tail); shown.empty()) {
      a.faultAt = tailAt;
      a.fault = "the compiler joins the blanks after the closing quote to the text: remove them";
    } else {
      a.faultAt = tailAt;
      a.fault = "the compiler joins \"" + shown + "\" after the closing quote to the text: " +
                (shown[0] == ';' ? "a comment stands on a line of its own" : "put it inside the quotes, or remove it");
    }
  } else if (loneAt != kNone) {
    a.faultAt = loneAt;
    a.fault = "the compiler drops this quote, as the text it stands in is not in quotes: put the whole text in quotes, "
              "with '' for a quote inside it";
  } else if (quoted && !bare) {
    a.faultAt = openAt;
    a.fault = "the text has no closing quote: the compiler takes the rest of the line into it, commas and all";
  }
  return a;
}

const std::vector<std::string_view>& DialogLineWords() {
  static const std::vector<std::string_view> words = [] {
    std::vector<std::string_view> w;
    for (const ControlKeyword& k : kControlKeywords) w.push_back(k.word);
    // The blocks' headers and the lines of a block other than a control's.
    for (std::string_view block : {"DIALOG ", "MENU ", "STATUSLINE", "COLORDIALOG", "EDITOR COMMANDS", "END",
                                   "HELPCTX ", "SELECTFORWARD", "SELECTBACK", "ITEM ", "SUBMENU ", "MENUITEM ",
                                   "MENULINE", "STATUSDEF ", "STATUSITEM ", "COLORGROUP ", "COLORITEM ", "COMMAND "})
      w.push_back(block);
    return w;
  }();
  return words;
}

std::vector<Finding> CheckDialogSyntax(const SourceText& source) {
  std::vector<Finding> findings;
  for (size_t n = 0; n < source.lines.size(); ++n) {
    if (!source.taken[n]) continue;
    std::string_view line = source.lines[n];
    const size_t b = TrimmedStart(line);
    if (b == line.size() || line[b] == ';') continue;
    const std::vector<std::string_view>& words = DialogLineWords();
    auto word = std::find_if(words.begin(), words.end(), [&](std::string_view w) {
      return w.back() == ' ' && StartsWithIgnoreCase(line.substr(b), w);
    });
    if (word == words.end()) continue;
    // The compiler trims the ends of a cluster's item lines.
    if (*word == "ITEM ") line = TrimRightView(line);
    for (size_t at = b + word->size() - 1; at < line.size();) {
      const DialogArgument a = ReadDialogArgument(line, at);
      if (!a.fault.empty()) findings.push_back(SyntaxFinding(source.file, n, a.faultAt, a.fault));
      at = a.next;
    }
  }
  return findings;
}

}  // namespace rescheck

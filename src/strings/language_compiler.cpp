#include "strings/language_compiler.h"

#include <memory>

#include "driver/fatal.h"
#include "driver/text_utils.h"
#include "pascal/define_list.h"
#include "pascal/ident_table.h"
#include "platform/console.h"
#include "platform/text_file.h"
#include "streams/stream.h"
#include "streams/stream_registry.h"
#include "strings/str_list.h"
#include "strings/string_access.h"

namespace {

constexpr uint16_t kStringAreaSize = 65520;
constexpr uint16_t kIndexSize = 640;
// Writing uses a large buffer to keep the system calls few (the bytes do not
// depend on it); lookups read a few strings at a time.
constexpr int32_t kWriteBufferSize = 32768;
constexpr int32_t kReadBufferSize = 512;

// Scans one line of a value by the quote, ^ and # rules; the quote state
// carries over to continuation lines.
void ScanValue(const ShortString& s, bool& quoted, ShortString& value) {
  const size_t len = s.size();
  for (size_t i = 0; i < len; ++i) {
    unsigned char c = s[i];
    if (quoted) {
      if (c == '\'') {
        if (i + 1 < len && s[i + 1] == '\'') {
          value.Append('\'');
          ++i;
        } else {
          quoted = false;
        }
      } else {
        value.Append(c);
      }
    } else if (c == '\'') {
      quoted = true;
    } else if (c == '^') {
      if (i + 1 < len) value.Append(static_cast<unsigned char>(UpCase(s[++i]) - 64));
    } else if (c == '#') {
      if (i + 1 >= len) continue;  // nothing to read after the mark
      size_t start = ++i;
      while (i + 1 < len && s[i + 1] >= '0' && s[i + 1] <= '9') ++i;
      value.Append(static_cast<unsigned char>(StrToInt(s.view().substr(start, i - start + 1))));
    }
  }
}

// The identifier of a definition line: its first word upper-cased, trailing
// commas removed.
ShortString IdentifierOf(const ShortString& word) {
  ShortString ident = UpperCase(word);
  while (!ident.empty() && ident.back() == ',') ident.Truncate(ident.size() - 1);
  return ident;
}

void CompileSource(const StringCompileInput& in) {
  TIdentGroup& group = RequireGroup(in.Idents, "TStrIdx");
  TStrListMaker maker(kStringAreaSize, kIndexSize);

  std::unique_ptr<platform::TextSource> source = in.Files.Open(in.LngInput.str());
  if (!source) Fatal("Cannot open file " + in.LngInput);
  platform::StdOut().WriteLine("Reading " + in.LngInput.str());

  while (!source->Eof()) {
    ShortString line = TrimLeft(in.Defines.FilterSourceLine(ShortString(source->ReadLine())));
    ShortString word = ExtractWord(line, 1);
    ShortString ident = IdentifierOf(word);
    if (ident.empty() || ident[0] == ';') continue;
    int32_t index = 0;
    TIdent* member = group.SearchName(ident, index) ? group.IdentAt(index) : nullptr;
    if (!member) Fatal("Unknown identifier \"" + word + "\"");
    if (member->Used) Fatal("Duplicate identifier \"" + word + "\"");
    ShortString value = ParseStringValue(line, *source, in.Defines);
    if (!maker.Put(static_cast<uint16_t>(member->Value), value))
      Fatal("Too many strings in file " + in.LngInput + ": they do not fit in one string list");
    member->Used = true;
  }
  source.reset();

  bool unresolved = false;
  for (int32_t i = 0; i < group.Count; ++i) {
    TIdent* member = group.IdentAt(i);
    if (member->Used) continue;
    platform::StdOut().WriteLine("Unresolved identifier \"" + member->Name.str() + "\"");
    unresolved = true;
  }
  if (unresolved) Halt(1);

  auto out = std::make_unique<TBufStream>(in.LngOutput, smCreate, kWriteBufferSize);
  if (out->Status != stOk) Fatal("Cannot create file " + in.LngOutput);
  platform::StdOut().WriteLine("Writing " + in.LngOutput.str());
  out->Put(&maker);
  // Closing writes the last buffer; a failure there damages the file as much
  // as any earlier write error.
  if (out->Status == stOk) out->Close();
  if (out->Status != stOk) {
    out.reset();
    EraseFile(in.LngOutput);
    Fatal("Error writing file " + in.LngOutput);
  }
}

}  // namespace

ShortString ParseStringValue(const ShortString& line, platform::TextSource& source, TDefineList& defines) {
  ShortString value;
  bool quoted = false;
  ShortString s = TrimLeft(line);
  while (!s.empty()) {
    ScanValue(s, quoted, value);
    if (s.back() != '+') break;
    s.Clear();
    while (!source.Eof()) {
      ShortString raw(source.ReadLine());
      if (raw.empty()) break;  // an empty line ends the value
      ShortString taken = defines.FilterSourceLine(raw);
      if (taken.empty()) continue;  // a directive or a line left out by one
      s = TrimLeft(taken);
      break;
    }
  }
  if (!value.empty() && value[0] == 26) value = TrimLeft(value.Substr(1));
  return value;
}

void CompileStrings(bool compile, const StringCompileInput& input) {
  if (compile) CompileSource(input);
  ReRegisterType(StringListRec());
  auto stream = std::make_unique<TBufStream>(input.LngOutput, smOpenRead, kReadBufferSize);
  std::unique_ptr<TObject> loaded = stream->Get();
  auto* list = dynamic_cast<TStringList*>(loaded.get());
  if (!list && compile) {
    stream.reset();
    EraseFile(input.LngOutput);
    Fatal("Error reading file " + input.LngOutput);
  }
  SetStringListStream(std::move(stream));
  if (list) {
    loaded.release();
    SetCurrentStringList(std::unique_ptr<TStringList>(list));
  }
}

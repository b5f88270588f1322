/*
 * Turns raw code-page bytes into UTF-8 text for listings. Open decodes the upper 128 byte values
 * once into a table, and Show then works from that table without the decoder. ShowValue and
 * ShowTexts apply Show in place, so the stored bytes are replaced.
 */
#include "resdump/code_page.h"

#include "views/screen.h"

namespace inspect {

std::unique_ptr<CodePageText> CodePageText::Open(int codePage) {
  std::unique_ptr<GlyphDecoder> decoder = GlyphDecoder::Open(codePage);
  if (!decoder) return nullptr;
  std::unique_ptr<CodePageText> text(new CodePageText());
  for (int c = 128; c < 256; ++c) {
    const char byte = static_cast<char>(c);
    const GlyphText glyph = decoder->Decode(std::string_view(&byte, 1), false);
    if (glyph.size() == 1 && glyph[0].c != U'\uFFFD') text->upper_[static_cast<size_t>(c - 128)] = drawing::Utf8(glyph[0].c);
  }
  return text;
}

std::string CodePageText::Show(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  bool afterCode = false;
  auto code = [&](unsigned char c) {
    out += '#';
    out += std::to_string(c);
    afterCode = true;
  };
  for (char ch : bytes) {
    const unsigned char c = static_cast<unsigned char>(ch);
    const bool digit = c >= '0' && c <= '9';
    // Byte 7 followed by '1' gives #7#49, because #71 would read as the single code 71.
    if (c < 32 || c == 127 || c == '"' || c == '#' || (digit && afterCode)) {
      code(c);
      continue;
    }
    if (c < 128) {
      out += ch;
      afterCode = false;
      continue;
    }
    const std::string& shown = upper_[c - 128];
    if (shown.empty()) {
      code(c);
      continue;
    }
    out += shown;
    afterCode = false;
  }
  return out;
}

void ShowValue(Value& value, CodePageText& form) {
  ForEachValue(value, [&form](Value& v) {
    if (v.kind != Value::Kind::Text) return;
    v.text = form.Show(v.text);
    // The changed kind makes a second pass skip this value; escaping again would turn #7 into
    // #35#55.
    v.kind = Value::Kind::ShownText;
  });
}

void ShowTexts(Report& report, CodePageText& form) {
  for (KeyEntry& e : report.keys) ShowValue(e.object, form);
  for (StringEntry& s : report.strings) {
    // Converted without checking shown, so this must run only once per report.
    s.text = form.Show(s.text);
    s.shown = true;
  }
}

}  // namespace inspect

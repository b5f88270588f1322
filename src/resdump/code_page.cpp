#include "resdump/code_page.h"

namespace inspect {

std::unique_ptr<CodePageText> CodePageText::Open(int codePage) {
  if (codePage <= 0) return nullptr;
  iconv_t converter = iconv_open("UTF-8", ("CP" + std::to_string(codePage)).c_str());
  if (converter == reinterpret_cast<iconv_t>(-1)) return nullptr;
  return std::unique_ptr<CodePageText>(new CodePageText(converter));
}

CodePageText::~CodePageText() { iconv_close(converter_); }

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
    if (c < 32 || c == 127 || c == '"' || c == '#' || (digit && afterCode)) {
      code(c);
      continue;
    }
    if (c < 128) {
      out += ch;
      afterCode = false;
      continue;
    }
    // The code pages shown here have one byte a character.
    char in[1] = {ch};
    char utf8[8];
    char* inPtr = in;
    char* outPtr = utf8;
    size_t inLeft = 1, outLeft = sizeof utf8;
    iconv(converter_, nullptr, nullptr, nullptr, nullptr);
    if (iconv(converter_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) || inLeft != 0) {
      code(c);
      continue;
    }
    out.append(utf8, static_cast<size_t>(outPtr - utf8));
    afterCode = false;
  }
  return out;
}

namespace {
void ShowIn(Value& v, CodePageText& form) {
  if (v.kind == Value::Kind::Text) {
    v.text = form.Show(v.text);
    v.kind = Value::Kind::ShownText;
  }
  for (Value& item : v.items) ShowIn(item, form);
  for (Member& m : v.members) ShowIn(m.value, form);
}
}  // namespace

void ShowTexts(Report& report, CodePageText& form) {
  for (KeyEntry& e : report.keys) ShowIn(e.object, form);
  for (StringEntry& s : report.strings) {
    s.text = form.Show(s.text);
    s.shown = true;
  }
}

}  // namespace inspect

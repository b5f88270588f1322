#include "base/json_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(JsonSafeTextTest, KeepsUtf8AndReadsOtherBytesAsLatin1) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"plain \"q\" \\", "plain \"q\" \\"},
      {"\xD0\x9A\xE2\x82\xAC", "\xD0\x9A\xE2\x82\xAC"},  // К and the euro sign stay
      {"\xFF", "\xC3\xBF"},
      {"a\x8D" "b", "a\xC2\x8D" "b"},
      // overlong, surrogate and cut-off sequences are not UTF-8: each byte alone
      {"\xC0\x80", "\xC3\x80\xC2\x80"},
      {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xC2\x80"},
      {"\xD0", "\xC3\x90"},
  };
  for (const Case& c : cases) EXPECT_EQ(JsonSafeText(c.in), c.out) << c.in;
}

TEST(JsonTextTest, ScalarsAreTheLibrarysAndBadBytesNeverThrow) {
  EXPECT_EQ(JsonText(Json("a\"b\\c\x01\n\x7F\xD0\x94")), "\"a\\\"b\\\\c\\u0001\\n\x7F\xD0\x94\"");
  // Bytes nobody made safe are replaced, not thrown at.
  EXPECT_EQ(JsonText(Json("x\xFFy")), "\"x\xEF\xBF\xBDy\"");
  EXPECT_EQ(JsonText(Json::object({{"\xFF", 1}})), "{\"\xEF\xBF\xBD\": 1}");
  EXPECT_EQ(JsonText(Json(JsonSafeText("\xFF"))), "\"\xC3\xBF\"");
  EXPECT_EQ(JsonText(Json(nullptr)), "null");
  EXPECT_EQ(JsonText(Json(-7)), "-7");
  EXPECT_EQ(JsonText(Json(true)), "true");
}

// The document each layout case lays out: one short record, one long list.
Json Sample() {
  Json doc = Json::object();
  doc["a"] = Json::object({{"X", 1}, {"Y", 2}});
  doc["empty"] = Json::array();
  doc["none"] = Json::object();
  Json list = Json::array();
  for (int i = 0; i < 3; ++i) list.push_back(std::string(30, char('p' + i)));
  doc["long"] = list;
  return doc;
}

TEST(JsonTextTest, BreaksWhatDoesNotFitAndKeepsTheOrder) {
  const std::string p(30, 'p'), q(30, 'q'), r(30, 'r');
  const std::string longLine = "[\"" + p + "\", \"" + q + "\", \"" + r + "\"]";
  ASSERT_EQ(longLine.size(), 102u);
  EXPECT_EQ(JsonText(Sample()),
            "{\n"
            "  \"a\": {\"X\": 1, \"Y\": 2},\n"
            "  \"empty\": [],\n"
            "  \"none\": {},\n"
            "  \"long\": [\n    \"" + p + "\",\n    \"" + q + "\",\n    \"" + r + "\"\n  ]\n"
            "}");
  EXPECT_EQ(JsonText(Sample()["long"], {102, std::string::npos}), longLine);
  EXPECT_EQ(JsonText(Sample()["long"], {101, std::string::npos}),
            "[\n  \"" + p + "\",\n  \"" + q + "\",\n  \"" + r + "\"\n]");
  // Width 0 breaks every list and object that has items; flatDepth keeps
  // the ones at that depth on one line however long.
  EXPECT_EQ(JsonText(Sample(), {0, 1}),
            "{\n"
            "  \"a\": {\"X\": 1, \"Y\": 2},\n"
            "  \"empty\": [],\n"
            "  \"none\": {},\n"
            "  \"long\": " + longLine + "\n"
            "}");
  EXPECT_EQ(JsonText(Json::array({Json::array({1})}), {0, std::string::npos}), "[\n  [\n    1\n  ]\n]");
  // flatScalars keeps a list or object of scalars alone on one line.
  EXPECT_EQ(JsonText(Sample(), {0, std::string::npos, true}),
            "{\n"
            "  \"a\": {\"X\": 1, \"Y\": 2},\n"
            "  \"empty\": [],\n"
            "  \"none\": {},\n"
            "  \"long\": " + longLine + "\n"
            "}");
  EXPECT_EQ(JsonText(Json::array({Json::array({1}), 2}), {0, std::string::npos, true}), "[\n  [1],\n  2\n]");
}

TEST(JsonTextTest, DeepDocumentsCostNoCallDepth) {
  // Far deeper than the library's own writer survives on the usual stack;
  // on one line, as the indented form grows with the square of the depth
  // (resdump's deep-menu test reads that one on a small stack). Released
  // in its holder, item by item, in time that grows with the items.
  constexpr int kDepth = 200000;
  JsonDocument doc;
  doc.root = Json::array();
  Json* at = &doc.root;
  for (int i = 0; i < kDepth; ++i) {
    at->push_back(Json::object({{"k", Json::array()}}));
    at = &(*at)[0]["k"];
  }
  const std::string text = JsonText(doc.root, {100, 0});
  EXPECT_EQ(text.size(), kDepth * 9 + 2u);
  EXPECT_EQ(text.substr(0, 10), "[{\"k\": [{\"");
}

TEST(JsonTextTest, ReleaseLeavesAnEmptyListOrObject) {
  Json doc = Sample();
  doc["deep"] = Json::array({Json::array({1, Json::object({{"x", "y"}})}), Json::object()});
  ReleaseJson(doc);
  EXPECT_EQ(doc, Json::object());
  Json scalar = "s";
  ReleaseJson(scalar);
  EXPECT_EQ(scalar, "s");
}

}  // namespace

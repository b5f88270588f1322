#include "resdump/render_text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "views/controls.h"
#include "views/draw.h"
#include "views/glyphs.h"
#include "views/window.h"

namespace inspect {

// The drawings' cells and their parts, as the drawing code names them.
using namespace drawing;
namespace {

class DrawTest : public ::testing::Test {
 protected:
  std::vector<Drawing> DrawKey(std::shared_ptr<const TObject> object, int key = 3) {
    return drawing::DrawObject(*object, key, *decoder_, nullptr);
  }

  std::unique_ptr<GlyphDecoder> decoder_ = GlyphDecoder::Open(866);
};

TEST_F(DrawTest, TextFormShowsHotkeysOverflowsAndTheCurrentControl) {
  auto dialog = std::make_shared<TDialog>(TRect(0, 0, 20, 7), "T");
  auto* b = dialog->Insert(std::make_unique<TButton>(TRect(1, 1, 5, 3), "~Y~es", 12, 0));
  dialog->SetCurrent(b, SelectMode::Normal);
  const std::string text = DrawingText(DrawKey(dialog)[0], false);
  EXPECT_EQ(text.rfind("key 3: TDialog \"T\"\n", 0), 0u) << text;
  EXPECT_NE(text.find("Y\u0332"), std::string::npos);
  EXPECT_NE(text.find("\ncurrent: subview 1, TButton\n"), std::string::npos);
  EXPECT_NE(text.find("\noverflow: subview 1, TButton \"~Y~es\": needs 3 columns, has 1\n"), std::string::npos);
  // The header, 25 rows of 80 columns, the two notes and an empty line.
  size_t lines = 0;
  for (char c : text) lines += c == '\n';
  EXPECT_EQ(lines, 1u + 25 + 2 + 1);
}

/// Row y of the text form's 25, as printed.
std::string TextRow(const std::string& text, int y) {
  size_t at = text.find('\n') + 1;
  for (int i = 0; i < y; ++i) at = text.find('\n', at) + 1;
  return text.substr(at, text.find('\n', at) - at);
}

TEST_F(DrawTest, TextFormUnderlinesTheBlankCellsOfAnInputLine) {
  // The dialog's top left corner is at column 30, row 9 (centred on the desktop).
  auto dialog = std::make_shared<TDialog>(TRect(0, 0, 20, 7), "");
  dialog->Options |= ofCenterX | ofCenterY;
  dialog->Insert(std::make_unique<TInputLine>(TRect(2, 2, 8, 3), 10));
  auto* typed = dialog->Insert(std::make_unique<TInputLine>(TRect(2, 4, 8, 5), 10));
  typed->Data = ShortString("a b");
  const Drawing d = DrawKey(dialog)[0];
  const std::string blank = " \u0332", frame = "\u2551";
  std::string empty;
  for (int i = 0; i < 6; ++i) empty += blank;
  const std::string field = blank + "a" + blank + "b" + blank + blank;  // the space the data holds is field too

  const std::string text = DrawingText(d, false);
  EXPECT_NE(TextRow(text, 11).find(frame + " " + empty + "           " + frame), std::string::npos) << TextRow(text, 11);
  EXPECT_NE(TextRow(text, 13).find(frame + " " + field + "           " + frame), std::string::npos) << TextRow(text, 13);
  // Colours show the field: the coloured form keeps the cells as the screen has them.
  EXPECT_EQ(DrawingText(d, true).find("\u0332"), std::string::npos);
}

}  // namespace
}  // namespace inspect

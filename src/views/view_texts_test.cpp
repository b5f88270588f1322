/*
 * Checks which texts the walk reports and in what order, on a dialog, a menu bar and a status line
 * built in memory. Texts gathers the visited strings into a vector, so one comparison covers
 * order, omissions and extras.
 */
#include "views/view_texts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "views/cluster.h"
#include "views/controls.h"
#include "views/input_line.h"
#include "views/menu_view.h"
#include "views/menus.h"
#include "views/status_line.h"
#include "views/window.h"

namespace {

std::vector<std::string> Texts(const TObject& object) {
  std::vector<std::string> out;
  // The const object and the const parameter select the read-only overload.
  ForEachText(object, [&](const ShortString& s) { out.push_back(s.str()); });
  return out;
}

TEST(ViewTextsTest, EveryTextAPersonReadsInItsOrder) {
  TDialog dialog(TRect(0, 0, 60, 20), "Title");
  auto* input = dialog.Insert(std::make_unique<TInputLine>(TRect(2, 2, 20, 3), 30));
  input->Data = "typed";  // data, not a text of the dialog
  dialog.Insert(std::make_unique<TLabel>(TRect(2, 1, 8, 2), "~L~abel", input));
  dialog.Insert(std::make_unique<TStaticText>(TRect(2, 4, 20, 5), "Static"));
  // The empty middle item must vanish without ending the walk, leaving "one" and "three".
  dialog.Insert(std::make_unique<TCheckBoxes>(TRect(2, 5, 20, 8), NewSItem("one", NewSItem("", NewSItem("three", nullptr)))));
  dialog.Insert(std::make_unique<TButton>(TRect(2, 17, 12, 19), "~O~K", 10, bfDefault));
  // Inserted last, so it is visited first among the subviews, but its empty title adds nothing and
  // "~O~K" follows "Title".
  dialog.Insert(std::make_unique<TButton>(TRect(12, 17, 22, 19), "", 11, bfNormal));
  // Subview 1 is the one inserted last.
  EXPECT_EQ(Texts(dialog), (std::vector<std::string>{"Title", "~O~K", "one", "three", "Static", "~L~abel"}));

  TMenuBar bar(TRect(0, 0, 80, 1),
               NewMenu(NewSubMenu("~F~ile", 0, NewMenu(NewItem("~O~pen", "F3", 0, 100, 0, NewLine(nullptr))),
                                  NewItem("~Q~uit", "", 0, 101, 0, nullptr))));
  EXPECT_EQ(Texts(bar), (std::vector<std::string>{"~F~ile", "~O~pen", "~Q~uit"}));

  // Both definitions are expected although their ranges, 0 to 10 and 11 to 20, do not overlap: the
  // walk ignores the ranges.
  TStatusLine line(TRect(0, 24, 80, 25),
                   NewStatusDef(0, 10, NewStatusKey("~F1~ Help", 1, 2, NewStatusKey("", 3, 4, nullptr)),
                                NewStatusDef(11, 20, NewStatusKey("~F10~ Menu", 5, 6, nullptr), nullptr)));
  EXPECT_EQ(Texts(line), (std::vector<std::string>{"~F1~ Help", "~F10~ Menu"}));
}

}  // namespace

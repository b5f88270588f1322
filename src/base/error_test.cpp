/*
 * Checks that an error keeps its shown text, its description and its place apart. Raised turns
 * each throwing helper into an Error value, and a table of cases compares what Report, Description
 * and Place give for it. A last test calls PlaceAt twice on one error.
 */
#include "base/error.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Returns a copy, which outlives the handler. If raise returns normally, the test is marked failed
// but goes on with an empty fatal error.
Error Raised(const std::function<void()>& raise) {
  try {
    raise();
  } catch (const Error& e) {
    return e;
  }
  ADD_FAILURE() << "nothing raised";
  return Error(ErrorKind::kFatal, "");
}

// What the run shows stays the message; a tool that shows the place itself
// gets the description without it, and without the console's carriage returns.
TEST(ErrorTest, TheDescriptionIsTheMessageWithoutItsPlace) {
  struct Case {
    const char* what;
    std::function<void()> raise;
    // The first case shows two carriage returns, one from Report and one from the message itself.
    std::string shown, description, place;
  } cases[] = {
      {"fatal", [] { Fatal("\r*ERROR*: Duplicate definition"); }, "\r\r*ERROR*: Duplicate definition\n",
       "*ERROR*: Duplicate definition", "none"},
      {"placed", [] { FatalAt("a.dlg:3:7: invalid UTF-8", "invalid UTF-8", ErrorPlace{"a.dlg", 3, 7}); },
       "\ra.dlg:3:7: invalid UTF-8\n", "invalid UTF-8", "a.dlg:3:7"},
      {"one unresolved", [] { StopUnresolved({"DLRETRY"}, ErrorPlace{"r.lng", 9, 0}); }, "",
       "Unresolved identifier \"DLRETRY\"", "r.lng:9:0"},
      {"two unresolved", [] { StopUnresolved({"A", "B"}, ErrorPlace{"r.lng", 9, 0}); }, "",
       "Unresolved identifiers \"A\", \"B\"", "r.lng:9:0"},
      {"write", [] { FailWrite("Status is invalid"); }, "Status is invalid\n", "Status is invalid", "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Error e = Raised(c.raise);
    CollectedMessages out;
    e.Report(out);
    EXPECT_EQ(out.Text(), c.shown);
    EXPECT_EQ(e.Description(), c.description);
    EXPECT_EQ(e.Place ? e.Place->File + ":" + std::to_string(e.Place->Line) + ":" + std::to_string(e.Place->Column)
                      : std::string("none"),
              c.place);
  }
}

TEST(ErrorTest, ThePlaceSetFirstStays) {
  Error e(ErrorKind::kFatal, "m");
  // The error starts without a place, so this call sets it.
  e.PlaceAt(ErrorPlace{"inner.dlg", 5, 2});
  e.PlaceAt(ErrorPlace{"TARNOO.INI", 19, 10});
  EXPECT_EQ(e.Place, (ErrorPlace{"inner.dlg", 5, 2}));
}

}  // namespace

// Helpers for the tests of the file manager's controls and code-built
// dialogs: a fixture with a string list of known texts, and expected stored
// forms of the common parts built field by field.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "streams/stream.h"
#include "strings/string_access.h"
#include "support/view_test_support.h"

namespace views_testing {

/// A language's strings; LoadStrings makes a list of known texts current.
class LoadedStringsTest : public RegisteredViewsTest {
 protected:
  LoadedStringsTest();
  void TearDown() override;

  /// Compiles the texts into a string list held in memory and makes it the
  /// current one; keys not given read as empty texts.
  void LoadStrings(const std::map<uint16_t, std::string>& texts);

  StreamRegistry types_;
  LanguageStrings strings_{types_};

 private:
  std::unique_ptr<TMemoryStream> data_;  // the list reads from it
};

/// The window part of a dialog with bounds (0, 0, w, h) and no number.
Bytes& AppendDialogTail(Bytes& b, int32_t w, int32_t h, int32_t frameIndex, std::string_view title);
/// A frame of size w x h with its type id.
Bytes& AppendFrame(Bytes& b, int32_t w, int32_t h);
/// The scroll bar fields after the view form, for a vertical bar.
Bytes& AppendVBarTail(Bytes& b, int32_t max, int32_t pgStep, int32_t arStep);
/// A button at (x, y) of size w x 2 with its type id.
Bytes& AppendButton(Bytes& b, int32_t x, int32_t y, int32_t w, std::string_view title, uint16_t command,
                    uint8_t flags);
/// A one-line label with its type id.
Bytes& AppendLabel(Bytes& b, const ViewFields& view, std::string_view text, int32_t link);
/// The cluster fields after the view form: value 0, no selection, all enabled, the texts.
Bytes& AppendClusterTail(Bytes& b, std::initializer_list<std::string_view> texts);
/// The fields a cluster's view form has after construction.
ViewFields ClusterView(int32_t x, int32_t y, int32_t w, int32_t h);

}  // namespace views_testing

/*
 * Gives tests a string list held in memory and builds the bytes that stored views are expected to
 * have. Loading writes the texts through a list maker, reads them back as a string list and makes
 * that current; the backing stream must outlive the list. The append functions extend the caller's
 * buffer and return it, so calls chain in the order of the stored fields.
 */
#include "support/fm_test_support.h"

#include <limits>

#include "strings/str_list.h"
#include "views/view_registry.h"
#include "strings/string_access.h"

namespace views_testing {

LoadedStringsTest::LoadedStringsTest() { RegisterViewTypes(types_); }

void LoadedStringsTest::TearDown() {
  strings_.Release();  // before the data the list reads from goes
  data_.reset();
}

void LoadedStringsTest::LoadStrings(const std::map<uint16_t, std::string>& texts) {
  // The current list may still read from the stream replaced below, so it is let go first.
  strings_.Release();
  TStrListMaker maker(65520, 640);
  for (const auto& [key, text] : texts) ASSERT_TRUE(maker.Put(key, text));
  // The registry lives as long as the fixture, and a test may load strings more than once, so the
  // record is registered anew each time.
  types_.ReRegister(StrListMakerRec());
  data_ = std::make_unique<TMemoryStream>(0, 0);
  data_->Registry = &types_;
  data_->Put(&maker);
  data_->Seek(0);
  std::unique_ptr<TStringList> list = strings_.ReadList(data_.get());
  ASSERT_NE(list, nullptr);
  strings_.SetCurrent(std::move(list));
}

Bytes& AppendDialogTail(Bytes& b, int32_t w, int32_t h, int32_t frameIndex, std::string_view title) {
  constexpr int32_t kEmptyRect = std::numeric_limits<int32_t>::max();
  return b.u8(0x05).i32(0).i32(0).i32(w).i32(h).i32(kEmptyRect).i32(0).i32(0).i32(0).i16(0).i16(3)
      .i32(frameIndex).str(title);
}

Bytes& AppendFrame(Bytes& b, int32_t w, int32_t h) {
  // The type id is an argument, so it is written before the view's fields are appended.
  return AppendView(b.u32(2), {.sx = w, .sy = h, .grow = 0x0C, .events = 0x0311});
}

Bytes& AppendVBarTail(Bytes& b, int32_t max, int32_t pgStep, int32_t arStep) {
  return b.i32(0).i32(0).i32(max).i32(pgStep).i32(arStep).raw("\x1E\x1F\xB1\xFE\xB2");
}

Bytes& AppendButton(Bytes& b, int32_t x, int32_t y, int32_t w, std::string_view title, uint16_t command,
                    uint8_t flags) {
  AppendView(b.u32(12), {.ox = x, .oy = y, .sx = w, .sy = 2, .options = 0x0035, .events = 0x0311});
  // The lowest flag bit is stored again as a byte of its own: flags 0x09 give 0x09, then 1.
  return b.str(title).u16(command).u8(flags).u8(flags & 0x01);
}

Bytes& AppendLabel(Bytes& b, const ViewFields& view, std::string_view text, int32_t link) {
  return AppendView(b.u32(18), view).str(text).i32(link);
}

Bytes& AppendClusterTail(Bytes& b, std::initializer_list<std::string_view> texts) {
  b.u32(0).i16(0).u32(0xFFFFFFFF);
  // The number of texts goes in twice, then a zero: two texts give 2, 2, 0 and then the strings.
  b.i32(static_cast<int32_t>(texts.size())).i32(static_cast<int32_t>(texts.size())).i32(0);
  for (std::string_view t : texts) b.str(t);
  return b.u8(0);
}

ViewFields ClusterView(int32_t x, int32_t y, int32_t w, int32_t h) {
  // Fields not named here keep the defaults of ViewFields.
  return {.ox = x, .oy = y, .sx = w, .sy = h, .cx = 2, .state = 0x0003, .options = 0x1035};
}

}  // namespace views_testing

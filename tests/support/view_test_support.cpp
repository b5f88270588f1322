/*
 * Turns views and objects into their stored bytes and back through memory streams. These streams
 * share the one registry that ViewTypes returns, so type ids are resolved the same way when
 * writing and reading.
 */
#include "support/view_test_support.h"

#include "streams/stream_registry.h"
#include "views/view_registry.h"

namespace views_testing {

// Six four-byte fields, two single bytes and four two-byte fields make 24 + 2 + 8 = 34 bytes.
Bytes& AppendView(Bytes& b, const ViewFields& f) {
  return b.i32(f.ox).i32(f.oy).i32(f.sx).i32(f.sy).i32(f.cx).i32(f.cy)
      .u8(f.grow).u8(f.drag).u16(f.help).u16(f.state).u16(f.options).u16(f.events);
}

Bytes ViewForm(const ViewFields& f) {
  Bytes b;
  return AppendView(b, f);
}

std::vector<uint8_t> Contents(TMemoryStream& m) {
  std::vector<uint8_t> out(static_cast<size_t>(m.Size));
  // Goes back to the start, since writing leaves the stream at its end.
  m.Seek(0);
  m.Read(out.data(), m.Size);
  return out;
}

// The registry is built once, on the first call, and lives on, so streams can keep its address.
StreamRegistry& ViewTypes() {
  static StreamRegistry types = [] {
    StreamRegistry r;
    EXPECT_TRUE(RegisterViewTypes(r).empty());
    return r;
  }();
  return types;
}

std::vector<uint8_t> StoredForm(const TView& view) {
  TMemoryStream m(0, 0);
  m.Registry = &ViewTypes();
  view.Store(m);
  return Contents(m);
}

std::vector<uint8_t> PutBytes(const TObject* object) {
  TMemoryStream m(0, 0);
  m.Registry = &ViewTypes();
  m.Put(object);
  return Contents(m);
}

std::unique_ptr<TMemoryStream> StreamOf(const std::vector<uint8_t>& bytes) {
  auto m = std::make_unique<TMemoryStream>(0, 0);
  m->Registry = &ViewTypes();
  if (!bytes.empty()) m->Write(bytes.data(), static_cast<int32_t>(bytes.size()));
  m->Seek(0);
  return m;
}

void LoadEveryDamagedForm(const std::vector<uint8_t>& bytes) {
  for (size_t cut = 0; cut < bytes.size(); ++cut)
    StreamOf(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(cut)))->Get();
  // Ten bytes give 10 prefixes, the empty one included, and (10 - 4) * 2 = 12 changed copies.
  for (size_t at = 4; at < bytes.size(); ++at) {
    for (uint8_t value : {uint8_t{0x00}, uint8_t{0xFF}}) {
      std::vector<uint8_t> damaged = bytes;
      damaged[at] = value;
      StreamOf(damaged)->Get();
    }
  }
}

}  // namespace views_testing

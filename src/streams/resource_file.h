// The keyed resource file: objects are streamed to a temporary file as they
// are put, and copied behind a count and an offset table when it is closed.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "streams/object.h"
#include "streams/stream.h"

/// Name of the temporary file, in the current directory.
constexpr const char* kResourceTempName = "$MAKERES.TMP";

class TResourceFile : public TObject {
 public:
  /// Takes the output stream and creates the temporary file.
  explicit TResourceFile(std::unique_ptr<TStream> stream);
  /// Without Close the output stays unwritten and the temporary file stays on
  /// disk with what had left its buffer, as when the run stops early.
  ~TResourceFile() override;

  /// True when nothing has been put under the key (false for keys outside 0..127).
  bool KeyFree(int key) const;
  /// Appends the object to the temporary file under the key; a failed write
  /// stops the run with exit code 2. Keys outside 0..127 are ignored.
  void Put(const TObject* object, int key);
  /// Writes count, offsets and objects to the output, releases both streams
  /// and deletes the temporary file. False when the output stream reported an
  /// error; the file is closed either way.
  bool Close();

  std::unique_ptr<TStream> Stream;  // the output, owned
  std::unique_ptr<TBufStream> Temp;
  std::vector<int32_t> Index;  // position in Temp per key up to the highest put, -1 when free
  int16_t Count = 0;           // highest key put + 1
};

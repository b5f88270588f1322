// The keyed resource file: objects are streamed to temporary data as they
// are put, and copied behind a count and an offset table when it is closed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "streams/object.h"
#include "streams/stream.h"

/// How much of a resource file's temporary data stays in memory unless told otherwise.
constexpr size_t kSpillBound = size_t{64} << 20;

/// Temporary data of a resource file: in memory up to bound bytes, and past
/// them in a private file in the folder (best the output's own), so that
/// memory stays bounded for any input, runs side by side keep their data
/// apart and none is left behind. A file that cannot be made fails the
/// write that needed it.
std::unique_ptr<TStream> CreateTemporaryData(const std::string& folder, size_t bound = kSpillBound);

class TResourceFile : public TObject {
 public:
  /// Takes the output stream and creates the temporary data in tempFolder
  /// (CreateTemporaryData).
  explicit TResourceFile(std::unique_ptr<TStream> stream, const std::string& tempFolder = ".");
  /// Takes the output stream and keeps the temporary data in temp, an
  /// empty stream that reads back what was written to it.
  TResourceFile(std::unique_ptr<TStream> stream, std::unique_ptr<TStream> temp);
  /// Without Close the output is never made final (a replacement stays
  /// unwritten) and the temporary data goes.
  ~TResourceFile() override;

  /// True when nothing has been put under the key (false for keys outside 0..127).
  bool KeyFree(int key) const;
  /// Appends the object to the temporary file under the key; a failed write
  /// stops the run with exit code 2. Keys outside 0..127 are ignored.
  void Put(const TObject* object, int key);
  /// Put for an object streamed before: its bytes as Put would write them.
  void PutStored(int key, const char* bytes, int32_t count);
  /// Writes count, offsets and objects to the output, makes it final
  /// (Commit) and releases both streams. Temporary data that did not all
  /// reach the disk stops the run with "Cannot write object #" and the key
  /// of the first object lost, exit code 2. False when anything else
  /// failed: the output stream, reading the data back, closing either
  /// file; the output is then left as it was.
  bool Close();

  std::unique_ptr<TStream> Stream;  // the output, owned
  std::unique_ptr<TStream> Temp;
  std::vector<int32_t> Index;  // position in Temp per key up to the highest put, -1 when free
  int16_t Count = 0;           // highest key put + 1

 private:
  /// Notes where the object under the key starts; false for a key that is ignored.
  bool Begin(int key);
  /// The key of the object whose bytes include those from pos on.
  int KeyAt(int32_t pos) const;
};

// Byte files: the thin layer under the file streams. Every call returns an
// error code of the operating system (0 for success) instead of failing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class Access { kRead, kWrite, kReadWrite };

/// An open file handle; -1 while closed. Not copyable, closes on destruction.
///
/// A file made by CreateReplacement or CreateTemporary is private to this
/// object until Commit: destroying or discarding it removes it, so a run
/// that stops early leaves neither a half-written output nor a stray file.
class File {
 public:
  File() = default;
  ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  /// Opens an existing file. Sharing restrictions have no meaning here and
  /// are accepted without effect.
  int Open(const std::string& name, Access access);
  /// Creates the file, or empties an existing one; read and write access.
  int Create(const std::string& name);
  /// Starts the replacement of a file: the bytes go to a fresh, uniquely
  /// named file beside it (beside the file a symbolic link leads to), with
  /// the existing file's permission bits, and take its place only on
  /// Commit. A device, a pipe or another file that is not a plain one can't
  /// be replaced so and is written in place.
  int CreateReplacement(const std::string& name);
  /// Creates a private file in the folder, read and write, that no other
  /// process can be handed and that is gone once this object closes it.
  int CreateTemporary(const std::string& folder);
  /// Closes the file and lets a replacement take its target's place; on a
  /// failure the target is untouched and the replacement is removed.
  int Commit();
  /// Closes the file and removes an uncommitted replacement.
  void Discard();
  /// When the file a replacement was started for already holds exactly
  /// the bytes of head followed by those of tail: gives up the replacement,
  /// sets that file's modification time to now (a build tool then sees it
  /// made) and returns true. False, and nothing done, otherwise, or when
  /// the time cannot be set.
  bool KeepTargetIfSame(std::string_view head, std::string_view tail);
  /// Reads up to count bytes; *done receives the number read.
  int Read(void* dest, int32_t count, int32_t* done);
  /// Writes count bytes; *done receives the number written.
  int Write(const void* src, int32_t count, int32_t* done);
  /// Writes the bytes of head, then those of tail, in one call when the
  /// system takes them so.
  int WriteAll(std::string_view head, std::string_view tail);
  /// Moves the file position to an offset from the start; *pos gets the new one.
  int SeekFromStart(int64_t offset, int64_t* pos);
  /// Moves to the end; *pos receives the file length.
  int SeekToEnd(int64_t* pos);
  /// Sets the file length to the current position.
  int TruncateHere();
  int Close();
  bool IsOpen() const { return fd_ >= 0; }
  int Handle() const { return fd_; }
  /// True while the bytes written go to a replacement not yet committed.
  bool ReplacementPending() const { return !temp_.empty() && !target_.empty(); }
  /// The folder of the file that is written: the replaced file's folder for
  /// a replacement, "." when the name has none.
  const std::string& Folder() const { return folder_; }
  /// The length at opening of a plain file, which a read that comes up
  /// short has reached the end of; -1 for anything else (a device, a pipe)
  /// or when it is not known.
  int64_t SizeAtOpen() const { return sizeAtOpen_; }

 private:
  int CloseHandle();
  void RemoveTemp();

  int fd_ = -1;
  bool writable_ = false;
  int64_t sizeAtOpen_ = -1;
  int pending_ = -1;    // a byte read ahead from a FIFO at its opening, not yet handed out
  std::string path_;    // the name the file was opened under, for fault hooks
  std::string temp_;    // a file of ours to remove, while it has a name
  std::string target_;  // what temp_ replaces on Commit
  std::string folder_ = ".";
};

/// What ReadRegularFile found.
enum class ReadResult { kRead, kUnreadable, kDirectory, kNotRegular, kTooLarge };

/// Reads a whole regular file (through symbolic links) of at most limit
/// bytes into *bytes. Anything else is refused before its content is read,
/// and a FIFO without a writer never makes it wait.
/// *readError, when given, receives the system's error code of a read
/// that failed once the file was open (0 for anything else).
ReadResult ReadRegularFile(const std::string& name, uint64_t limit, std::string* bytes, int* readError = nullptr);

/// Whether the name is of something that is there but no plain file (a
/// device, a pipe): what is written to it cannot be read back from it.
bool IsSpecialFile(const std::string& name);

/// Replaces the file with the bytes whole (a replacement put in place only
/// when complete), or leaves it as it was; false on a failure.
bool ReplaceFileWith(const std::string& name, std::string_view bytes);

/// How many more files the process could hold open at once, counted up to
/// wanted by opening that many and closing them again.
int FreeDescriptors(int wanted);

/// Writes the bytes to a file that CreateReplacement started and commits
/// it; false on a failure, the replaced file then as it was. A file that
/// holds these bytes already is kept (KeepTargetIfSame).
bool CommitWith(File& file, std::string_view bytes);
/// The same for the bytes of head followed by those of tail, written at once.
bool CommitWith(File& file, std::string_view head, std::string_view tail);

/// The files a run reads, so that no output of the run overwrites one.
class InputFiles {
 public:
  /// Notes where the file is now; a run never moves its inputs.
  void Add(const std::string& name);
  /// The first input that is the same file as output: the same device and
  /// inode, or the same path. Null when there is none.
  const std::string* Find(const std::string& output) const;

 private:
  struct Input {
    std::string name;
    std::string path;  // absolute, with "." and ".." worked out
    bool exists = false;
    uint64_t device = 0, inode = 0;
  };
  std::vector<Input> inputs_;
  std::filesystem::path cwd_;  // the folder relative names start from
};

/// Makes the process safe to stop: a file-size limit makes writes fail
/// instead of killing it, and every signal that ends it (a hang-up, an
/// interrupt, a quit, a termination, a broken pipe, a CPU-time limit, a
/// timer, a user signal, an abort, a crash) first removes the files of
/// ours that are not committed, then ends it as it would have without us.
/// Signals the caller ignores stay ignored. The handlers of the signals
/// sent from outside are set up when the first file of ours is made: before
/// it, such a signal has nothing to remove.
void InstallSignalHandling();

/// For a thread the program starts: the signals that end the process then
/// reach another thread, the one that makes and removes the files of ours.
/// A crash in the thread still removes them.
void KeepEndingSignalsAway();

/// Advisory locks on the folders that files are replaced in, held from
/// construction to destruction (or the process's end), so that two runs
/// that replace files in one folder do so one after the other and the set
/// left is one run's. The folders are locked in one order (by device and
/// inode), so that no two holders wait for each other. A folder that
/// can't be opened or locked is passed over: the lock only orders runs,
/// and a run with an unwritable output fails as it would without it.
/// Nothing is created on disk.
class FolderLocks {
 public:
  /// Waits for the folders of the files (as CreateReplacement finds them);
  /// an existing file that is not a plain one is written in place and
  /// needs none.
  explicit FolderLocks(const std::vector<std::string>& files);
  ~FolderLocks();
  FolderLocks(const FolderLocks&) = delete;
  FolderLocks& operator=(const FolderLocks&) = delete;

 private:
  std::vector<int> fds_;
};

/// Tries once more to remove the files of ours whose removal failed; for
/// the end of a run.
void RemoveStrayFiles();

/// The file operations a fault hook sees.
enum class FileOp { kOpen, kCreate, kRead, kWrite, kSeek, kTruncate, kClose, kRename, kRemove, kChmod };

/// Called before every file operation with the name the file was opened
/// under and whether it is open for writing; a non-zero result is taken as
/// the system's error code and the operation is not carried out. For tests
/// that check what a failure at each step leaves behind.
using FaultHook = int (*)(FileOp op, const std::string& path, bool writable);
void SetFaultHook(FaultHook hook);

}  // namespace platform

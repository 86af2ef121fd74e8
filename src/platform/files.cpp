/*
 * Reads, writes, moves and probes files through POSIX calls, reporting failure by return value.
 * Whole-file reads share ReadWhole, which fills the caller's output only on success; whole-file
 * writes share AtomicWrite, which prepares a temporary file, renames it over the target and queues
 * the result for FileFlusher. Tests can plan failures by step or by path; these plans are shared
 * by the process and guarded by one mutex, and the real code paths consult them at the point where
 * the matching system call would fail.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "platform/file_flusher.h"
#include "platform/log.h"

namespace kavo {

namespace {

std::mutex& FaultMutex() {
  static std::mutex mutex;
  return mutex;
}

std::function<bool(const std::string&)>& Fault() {
  static std::function<bool(const std::string&)> fault;
  return fault;
}

// Copies the function under the lock and calls it outside, so that it may set or clear faults
// itself without deadlock.
bool FaultFor(const std::string& path) {
  std::function<bool(const std::string&)> fault;
  {
    std::lock_guard lock(FaultMutex());
    fault = Fault();
  }
  return fault && fault(path);
}

// Planned failures of the nth write, rename or flush.
struct StepFault {
  int left = 0;  // steps of this kind until the failing one; 0 = none planned
  int error = 0;
};

// One slot per kind of step, indexed by the FileStep value. Callers hold FaultMutex while they use
// it.
std::array<StepFault, 5>& StepFaults() {
  static std::array<StepFault, 5> faults;
  return faults;
}

std::string ErrnoText(int error) {
  return std::strerror(error);
}

void LogFailure(std::string_view what, const std::string& path, std::string_view reason) {
  std::string line = "Files: ";
  line += what;
  line += " '";
  line += path;
  line += "' failed: ";
  line += reason;
  Log::Error(line);
}

// "saves/a.json" gives "saves", "/a.json" gives "/", and "a.json" gives ".", so the result can
// always be joined with a file name.
std::string FolderOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) {
    return ".";
  }
  if (slash == 0) {
    return "/";
  }
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Reads a whole regular file. `out` is replaced only at the end, so after a failure it keeps its
// old content, while `problem` holds the logged reason.
bool ReadWhole(const std::string& path, std::string_view what, std::string& out,
               std::string& problem) {
  // A descriptor of -1 means that nothing was opened yet. The reason is logged before it is moved
  // into `problem`.
  auto fail = [&](int fd, std::string reason) {
    if (fd >= 0) {
      ::close(fd);
    }
    LogFailure(what, path, reason);
    problem = std::move(reason);
    return false;
  };
  if (path.empty()) {
    return fail(-1, "empty path");
  }
  // Opened without waiting, so that a pipe or a device in place of the file cannot block the
  // game; anything but a regular file is refused before a byte is read.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    return fail(-1, ErrnoText(errno));
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    return fail(fd, ErrnoText(errno));
  }
  if (!S_ISREG(info.st_mode)) {
    return fail(fd, S_ISDIR(info.st_mode) ? "a folder, not a file" : "not a regular file");
  }
  // Taken after the file is open, so a planned failure also exercises closing it.
  if (const int injected = Files::TakeFaultForTests(FileStep::Read); injected != 0) {
    return fail(fd, ErrnoText(injected));
  }
  std::string content;
  // The size is only a hint for the allocation. The loop reads until end of file, so a file that
  // grows meanwhile, or reports a size of zero, is still read to its end.
  if (info.st_size > 0) {
    content.reserve(static_cast<std::size_t>(info.st_size));
  }
  char buffer[64 * 1024];
  while (true) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      // A signal interrupted the call before any byte was read; the same read is tried again.
      if (errno == EINTR) {
        continue;
      }
      return fail(fd, ErrnoText(errno));
    }
    if (got == 0) {
      break;
    }
    content.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  out = std::move(content);
  return true;
}

// One write call may take fewer bytes than asked, so the pointer and the remaining size advance by
// what was taken: of 100 bytes with 60 accepted, the next call offers the last 40.
bool WriteFully(int fd, const std::uint8_t* data, std::size_t size, int& error) {
  while (size > 0) {
    ssize_t put = ::write(fd, data, size);
    if (put < 0) {
      if (errno == EINTR) {
        continue;
      }
      error = errno;
      return false;
    }
    data += put;
    size -= static_cast<std::size_t>(put);
  }
  return true;
}

// Readers see either the old content or the complete new one, because the target is touched only
// by the rename at the end. Failures before that point remove the temporary file and leave the
// target as it was.
bool AtomicWrite(const std::string& given, std::span<const std::uint8_t> bytes) {
  constexpr std::string_view what = "write";
  if (given.empty() || given.back() == '/') {
    LogFailure(what, given, "not a file path");
    return false;
  }
  // A link in place of the file is written through: the file it points to gets the new
  // content, and the link stays. A link to nothing, or to what is not a regular file, is
  // refused rather than replaced.
  std::string path = given;
  struct stat link {};
  if (::lstat(given.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    // With a null buffer realpath allocates the result, which has to be freed. From here on `path`
    // is the real file, so the temporary file lands in that file's folder and not beside the link.
    char* resolved = ::realpath(given.c_str(), nullptr);
    if (!resolved) {
      LogFailure(what, given,
                 "it is a link to nothing that can be written (" + ErrnoText(errno) +
                     "); the link is left as it is");
      return false;
    }
    path = resolved;
    std::free(resolved);
    struct stat pointed {};
    if (::stat(path.c_str(), &pointed) != 0 || !S_ISREG(pointed.st_mode)) {
      LogFailure(what, given, "it is a link to '" + path + "', which is not a regular file");
      return false;
    }
  }
  struct stat target {};
  // The result serves twice: to refuse a folder here, and to copy the old file's permissions
  // further down.
  bool targetExists = ::stat(path.c_str(), &target) == 0;
  if (targetExists && S_ISDIR(target.st_mode)) {
    LogFailure(what, path, "a folder is in the way");
    return false;
  }

  // A unique temporary name in the target's folder, so that the rename stays on one file
  // system and two writers never share a temporary file.
  static std::atomic<unsigned> counter{0};
  const std::string folder = FolderOf(path);
  std::string temp;
  int fd = -1;
  // O_EXCL refuses a name that already exists, for instance one left by a killed process whose id
  // was reused. Only that case is retried, with the next counter value; other errors end the loop.
  // A name looks like ".a.json.tmp-412-0".
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    std::string name = ".";
    name += NameOf(path);
    name += ".tmp-";
    name += std::to_string(::getpid());
    name += '-';
    name += std::to_string(counter.fetch_add(1));
    temp = Files::Combine(folder, name);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) {
      break;
    }
  }
  if (fd < 0) {
    LogFailure(what, path, "cannot create a temporary file: " + ErrnoText(errno));
    return false;
  }

  // Usable only while the descriptor is open. Failures from the close onward remove the temporary
  // file themselves, so that the descriptor is not closed twice.
  auto fail = [&](const std::string& reason) {
    ::close(fd);
    ::unlink(temp.c_str());
    LogFailure(what, path, reason);
    return false;
  };

  // Keep the permissions of the file being replaced.
  if (targetExists) {
    (void)::fchmod(fd, target.st_mode & 07777);
  }

  int error = 0;
  // Taken on every write, even when the path fault also applies, so the count of planned steps
  // stays in line with the writes. Half of the bytes are then really written, as on a full disk.
  const int injected = Files::TakeFaultForTests(FileStep::Write);
  if (FaultFor(path) || injected != 0) {
    // Simulate a device that fills up (or fails) midway.
    if (!WriteFully(fd, bytes.data(), bytes.size() / 2, error)) {
      return fail(ErrnoText(error));
    }
    return fail("simulated write fault: " + ErrnoText(injected != 0 ? injected : ENOSPC));
  }
  if (!WriteFully(fd, bytes.data(), bytes.size(), error)) {
    return fail(ErrnoText(error));
  }
  // Some file systems report a failed write only at close, so the rename waits for its success.
  if (::close(fd) != 0) {
    error = errno;
    ::unlink(temp.c_str());
    LogFailure(what, path, "close: " + ErrnoText(error));
    return false;
  }
  const int renameFault = Files::TakeFaultForTests(FileStep::Rename);
  // A planned fault skips the real rename, so the target keeps its old content just as after a
  // genuine failure.
  if (renameFault != 0 || ::rename(temp.c_str(), path.c_str()) != 0) {
    error = renameFault != 0 ? renameFault : errno;
    ::unlink(temp.c_str());
    LogFailure(what, path, "rename: " + ErrnoText(error));
    return false;
  }
  // Every later read sees the new content now; the flusher makes it durable.
  FileFlusher::Enqueue(path);
  return true;
}

}  // namespace

// Links are followed: a link to a regular file counts as existing, while folders, pipes and broken
// links do not.
bool Files::Exists(const std::string& path) {
  struct stat info {};
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool Files::DirectoryExists(const std::string& path) {
  struct stat info {};
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool Files::CreateDirectory(const std::string& path) {
  if (path.empty()) {
    LogFailure("create folder", path, "empty path");
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path), ec);
  // Judged by the outcome and not by the error code, so a folder that was already there, or that
  // another process made meanwhile, is a success.
  if (DirectoryExists(path)) {
    return true;
  }
  LogFailure("create folder", path, ec ? ec.message() : "a file is in the way");
  return false;
}

bool Files::ReadAllText(const std::string& path, std::string& out) {
  std::string problem;
  return ReadWhole(path, "read", out, problem);
}

bool Files::ReadAllText(const std::string& path, std::string& out, std::string& problem) {
  return ReadWhole(path, "read", out, problem);
}

bool Files::ReadAllBytes(const std::string& path, std::vector<std::uint8_t>& out) {
  std::string problem;
  return ReadAllBytes(path, out, problem);
}

bool Files::ReadAllBytes(const std::string& path, std::vector<std::uint8_t>& out,
                         std::string& problem) {
  // Goes through a string first, so `out` is left alone when the read fails.
  std::string content;
  if (!ReadWhole(path, "read", content, problem)) {
    return false;
  }
  out.assign(content.begin(), content.end());
  return true;
}

bool Files::WriteAllText(const std::string& path, std::string_view text) {
  return AtomicWrite(path, std::span<const std::uint8_t>(
                               reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool Files::WriteAllBytes(const std::string& path, std::span<const std::uint8_t> bytes) {
  return AtomicWrite(path, bytes);
}

// Deleting what is not there succeeds. lstat and unlink act on a link itself, so the file it
// points to stays.
bool Files::Delete(const std::string& path) {
  if (path.empty()) {
    LogFailure("delete", path, "empty path");
    return false;
  }
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) {
      return true;
    }
    LogFailure("delete", path, ErrnoText(errno));
    return false;
  }
  if (S_ISDIR(info.st_mode)) {
    LogFailure("delete", path, "is a folder");
    return false;
  }
  // The file may vanish between the check and this call; that too is the wanted result.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
    LogFailure("delete", path, ErrnoText(errno));
    return false;
  }
  return true;
}

// An existing file at `to` is replaced. Since this is a plain rename, moving to another file
// system fails and is logged.
bool Files::Move(const std::string& from, const std::string& to) {
  if (from.empty() || to.empty()) {
    LogFailure("move", from, "empty path");
    return false;
  }
  if (DirectoryExists(to)) {
    LogFailure("move", from, "a folder is in the way at '" + to + "'");
    return false;
  }
  if (::rename(from.c_str(), to.c_str()) != 0) {
    LogFailure("move", from, "to '" + to + "': " + ErrnoText(errno));
    return false;
  }
  return true;
}

bool Files::CanWriteIn(const std::string& folder, std::string& reason) {
  // Checked here because ProbeFolder would create a missing folder, and this question must not.
  if (!DirectoryExists(folder)) {
    reason = "the folder does not exist";
    return false;
  }
  return ProbeFolder(folder, reason) == FolderState::Writable;
}

// A full disk, a used-up quota and an I/O error may clear up later; other errors, such as missing
// permission, count as lasting.
bool Files::IsPassingWriteError(int error) {
  return error == ENOSPC || error == EDQUOT || error == EIO;
}

// Finds out by really writing one byte, after creating the folder if needed. Errors that may pass
// give Failing, the others Unwritable; `reason` explains either and is cleared on success.
Files::FolderState Files::ProbeFolder(const std::string& folder, std::string& reason) {
  auto failed = [&reason](int error) {
    reason = ErrnoText(error);
    return IsPassingWriteError(error) ? FolderState::Failing : FolderState::Unwritable;
  };
  if (folder.empty()) {
    reason = "no folder given";
    return FolderState::Unwritable;
  }
  if (!DirectoryExists(folder)) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(folder), ec);
    if (!DirectoryExists(folder)) {
      if (ec)
        return failed(ec.value());
      reason = "a file is in the way";
      return FolderState::Unwritable;
    }
  }
  // The process id keeps two running processes from probing through the same file.
  const std::string probe = Combine(folder, ".kavo-write-probe-" + std::to_string(::getpid()));
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    return failed(errno);
  }
  const char byte = 'k';
  // A planned fault takes the place of the real write, but the probe file is closed and removed in
  // either case.
  int error = TakeFaultForTests(FileStep::Probe);
  if (error == 0 && FaultFor(probe)) {
    error = ENOSPC;
  }
  if (error == 0 && ::write(fd, &byte, 1) != 1) {
    // A write that takes no bytes without setting an error is reported as an I/O error, so that it
    // cannot pass as success.
    error = errno != 0 ? errno : EIO;
  }
  ::close(fd);
  ::unlink(probe.c_str());
  if (error != 0) {
    return failed(error);
  }
  reason.clear();
  return FolderState::Writable;
}

// "saves" and "a.json" give "saves/a.json", and "saves/" gives the same without a doubled slash.
// An absolute second part replaces the first.
std::string Files::Combine(std::string_view a, std::string_view b) {
  if (a.empty()) {
    return std::string(b);
  }
  if (b.empty()) {
    return std::string(a);
  }
  if (b.front() == '/') {
    return std::string(b);
  }
  std::string joined(a);
  if (joined.back() != '/') {
    joined += '/';
  }
  joined += b;
  return joined;
}

void Files::FailNthForTests(FileStep step, int nth, int error) {
  std::lock_guard lock(FaultMutex());
  // Zero or a negative `nth` cancels the plan for this step.
  StepFaults()[static_cast<std::size_t>(step)] = StepFault{nth > 0 ? nth : 0, error};
}

void Files::ClearFaultsForTests() {
  std::lock_guard lock(FaultMutex());
  StepFaults() = {};
}

int Files::TakeFaultForTests(FileStep step) {
  std::lock_guard lock(FaultMutex());
  StepFault& fault = StepFaults()[static_cast<std::size_t>(step)];
  // Counts down and fires once: with 2 planned, the first call leaves 1 and returns 0, the second
  // reaches 0 and returns the error, and later calls return 0 again. A plan without an error code
  // reports EIO.
  if (fault.left <= 0 || --fault.left > 0)
    return 0;
  return fault.error != 0 ? fault.error : EIO;
}

void Files::SetWriteFaultForTests(std::function<bool(const std::string& path)> fault) {
  std::lock_guard lock(FaultMutex());
  // An empty function turns the path faults off.
  Fault() = std::move(fault);
}

}  // namespace kavo

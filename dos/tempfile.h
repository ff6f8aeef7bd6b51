// Temporary files: unique names made by mkstemp, in the directory named by TMP (else TEMP)
// when that is an existing directory, else /tmp. A TempFile is removed when it goes out of
// scope, and by the ending-signal handler (dos/signals.h) when the program is ended by a
// signal while it exists.
#pragma once
#include <optional>
#include <string>

namespace dos {

// Creates an empty temporary file "orvXXXXXX" (mode 0600) and returns its Linux path,
// nullopt on failure. The caller removes it.
std::optional<std::string> make_temp_file();
// The same in a given Linux directory.
std::optional<std::string> make_temp_file_in(const std::string& linux_dir);
// Creates an empty private directory (mode 0700) with the prefix "orv" in the temporary
// directory and returns its Linux path: a name inside it is free until someone writes it.
std::optional<std::string> make_temp_dir();
// The directory temporary files go to (a Linux path).
std::string temp_dir();

class TempFile {
 public:
  // An empty file (mode 0600) in `linux_dir` whose name is `prefix` followed by six
  // characters mkstemp chooses; nullopt (errno set) on failure. The file stays open.
  static std::optional<TempFile> create_in(const std::string& linux_dir,
                                           const std::string& prefix = "orv");
  // "orvXXXXXX" in temp_dir().
  static std::optional<TempFile> create();

  TempFile(TempFile&& other) noexcept;
  TempFile& operator=(TempFile&& other) noexcept;
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile();  // closes and removes the file, unless it was kept

  const std::string& path() const { return path_; }
  // The descriptor mkstemp opened (read and write), -1 once closed.
  int fd() const { return fd_; }
  // Closes the descriptor; the file stays until the object goes. False when close failed.
  bool close();
  // The file has been renamed into place or is handed on: it is no longer removed, neither
  // by the destructor nor on a signal. Closes the descriptor.
  void keep();

 private:
  TempFile(std::string path, int fd);
  void release();

  std::string path_;
  int fd_ = -1;
  int slot_ = -1;  // where the signal handler finds the path, -1 when it does not
};

}  // namespace dos

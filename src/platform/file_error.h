#pragma once
// The errors of the file operations.
#include <stdexcept>

namespace velan::platform {

// Error of a file operation; the message is Czech and names the file.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// A file that could not be written because its folder refused (no right to
// write into it, a disk mounted read only). Its
// message names the file and the folder as they are, also where other
// messages name the store's staging folder as the data folder.
class FolderError : public FileError {
 public:
  using FileError::FileError;
};

}  // namespace velan::platform

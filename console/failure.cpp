// The messages of the run-time failures.
#include "console/failure.h"

namespace tesselor {

// Turns a failure code into the fixed text that RuntimeFailure hands to std::runtime_error, so
// what() and message() carry it. Each result is a string literal, valid for the whole run and
// never null: a code outside the list, say 99, gives "Unprintable error".
const char* failureMessage(int code) {
  switch (code) {
    case kIllegalFunctionCall:
      return "Illegal function call";
    case kBadFileNameOrNumber:
      return "Bad file name or number";
    case kFileNotFound:
      return "File not found";
    case kBadFileMode:
      return "Bad file mode";
    case kFileAlreadyOpen:
      return "File already open";
    case kDiskFull:
      return "Disk full";
    case kInputPastEndOfFile:
      return "Input past end of file";
    case kBadFileName:
      return "Bad file name";
    case kTooManyFiles:
      return "Too many files";
    case kPermissionDenied:
      return "Permission denied";
    case kPathFileAccessError:
      return "Path/File access error";
    case kPathNotFound:
      return "Path not found";
    default:
      return "Unprintable error";
  }
}

}  // namespace tesselor

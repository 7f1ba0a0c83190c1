// RuntimeFailure: the one way a console service reports a problem. The game flow
// catches it and hands it to the failure route in force.
#pragma once

#include <stdexcept>
#include <string>

namespace tesselor {

// Failure codes the console services raise.
inline constexpr int kIllegalFunctionCall = 5;
inline constexpr int kBadFileNameOrNumber = 52;
inline constexpr int kFileNotFound = 53;
inline constexpr int kBadFileMode = 54;
inline constexpr int kFileAlreadyOpen = 55;
inline constexpr int kDiskFull = 61;
inline constexpr int kInputPastEndOfFile = 62;
inline constexpr int kBadFileName = 64;
inline constexpr int kTooManyFiles = 67;
inline constexpr int kPermissionDenied = 70;
inline constexpr int kPathFileAccessError = 75;
inline constexpr int kPathNotFound = 76;

// The message that goes with a failure code ("Illegal function call" for 5, ...).
const char* failureMessage(int code);

class RuntimeFailure : public std::runtime_error {
 public:
  explicit RuntimeFailure(int code) : std::runtime_error(failureMessage(code)), code_(code) {}
  int code() const { return code_; }
  std::string message() const { return what(); }

 private:
  int code_;
};

[[noreturn]] inline void raiseFailure(int code) {
  throw RuntimeFailure(code);
}

}  // namespace tesselor

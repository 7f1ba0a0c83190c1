// VirtualTerminal: libvterm as the terminal the game draws on. Every byte the
// program writes goes in; cells, colours and attributes come out in terminal
// coordinates (row and column from 0), with colours read back as PC colours.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tests/harness/pc_colours.h"

namespace tesselor::e2e {

struct TerminalCell {
  char32_t character = U' ';        // an empty cell reads as a blank
  int foreground = kDefaultColour;  // PC colours, reverse video already applied
  int background = kDefaultColour;
  bool bold = false;
  bool blink = false;
  bool operator==(const TerminalCell&) const = default;
};

enum class ArrowKey { Up, Down, Left, Right };

// A window size the program asked for with CSI 8 ; rows ; columns t.
struct WindowRequest {
  int rows = 0;
  int columns = 0;
  bool operator==(const WindowRequest&) const = default;
};

class VirtualTerminal {
 public:
  VirtualTerminal(int rows, int columns);
  ~VirtualTerminal();
  VirtualTerminal(const VirtualTerminal&) = delete;
  VirtualTerminal& operator=(const VirtualTerminal&) = delete;

  void feed(std::string_view bytes);
  void resize(int rows, int columns);
  int rows() const { return rows_; }
  int columns() const { return columns_; }

  // Throws std::out_of_range outside the terminal.
  TerminalCell cell(int row, int column) const;
  std::string rowText(int row) const;  // UTF-8, one character per column
  std::string screenText() const;      // every row, each ended by '\n'
  bool contains(std::string_view text) const;

  bool altScreen() const { return altScreen_; }
  bool cursorVisible() const { return cursorVisible_; }

  // Every window size asked for, in order. The terminal itself keeps its size:
  // whether to grow is the session's choice.
  const std::vector<WindowRequest>& windowRequests() const { return windowRequests_; }

  // What the terminal has answered to queries since the last call.
  std::string takeReplies();
  // The bytes an arrow key sends in the keypad mode the program has set.
  std::string arrowKeyBytes(ArrowKey key);

 private:
  struct Impl;

  std::unique_ptr<Impl> impl_;
  int rows_;
  int columns_;
  bool altScreen_ = false;
  bool cursorVisible_ = true;
  std::string replies_;
  std::vector<WindowRequest> windowRequests_;
};

std::string toUtf8(char32_t character);

}  // namespace tesselor::e2e

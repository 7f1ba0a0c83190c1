// libvterm behind the VirtualTerminal interface.
#include "tests/harness/virtual_terminal.h"

#include <vterm.h>

#include <stdexcept>
#include <utility>

namespace tesselor::e2e {

// Wraps a libvterm instance so that program output goes in as bytes and comes out as cells, text
// and replies. libvterm reports back through C callbacks whose user pointer is the
// VirtualTerminal, or its reply buffer, and these fill the flags, window requests and replies that
// the accessors return. Those addresses must stay fixed for the life of the instance, which is why
// the owner cannot be copied. Both query answers and key presses arrive in the one reply buffer.
struct VirtualTerminal::Impl {
  VTerm* vt = nullptr;
  VTermScreen* screen = nullptr;
  // libvterm keeps pointers to these two tables, so they live here beside the instance and not on
  // the constructor's stack.
  VTermScreenCallbacks callbacks{};
  VTermParserCallbacks fallbacks{};

  // Alternate screen and cursor visibility, which the screen layer leaves to us.
  static int setTermProp(VTermProp prop, VTermValue* value, void* user) {
    auto* terminal = static_cast<VirtualTerminal*>(user);
    if (prop == VTERM_PROP_ALTSCREEN) terminal->altScreen_ = value->boolean;
    if (prop == VTERM_PROP_CURSORVISIBLE) terminal->cursorVisible_ = value->boolean;
    return 1;
  }

  // libvterm leaves window manipulation to us; only the size request counts.
  static int unrecognisedCsi(const char* leader, const long args[], int argcount,
                             const char* intermed, char command, void* user) {
    auto* terminal = static_cast<VirtualTerminal*>(user);
    // CSI_ARG strips the flag bit libvterm stores in an argument. ESC [ 8 ; 50 ; 132 t is recorded
    // as 50 rows and 132 columns; a sequence with a leader such as '?' is passed over.
    if (!leader && !intermed && command == 't' && argcount == 3 && CSI_ARG(args[0]) == 8)
      terminal->windowRequests_.push_back(
          {static_cast<int>(CSI_ARG(args[1])), static_cast<int>(CSI_ARG(args[2]))});
    return 1;
  }
};

namespace {

int paletteIndex(const VTermColor& colour, bool isForeground) {
  // The default flags are tested first because a default colour also carries an ordinary indexed
  // or RGB type.
  if (isForeground && VTERM_COLOR_IS_DEFAULT_FG(&colour)) return -1;
  if (!isForeground && VTERM_COLOR_IS_DEFAULT_BG(&colour)) return -1;
  if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
  return -2;  // direct RGB: never what the host sends
}

int pcOf(int index) {
  return index == -2 ? kUnknownColour : pcColourOfIndex(index);
}

void collectOutput(const char* bytes, size_t length, void* user) {
  static_cast<std::string*>(user)->append(bytes, length);
}

}  // namespace

VirtualTerminal::VirtualTerminal(int rows, int columns)
    : impl_(std::make_unique<Impl>()), rows_(rows), columns_(columns) {
  impl_->vt = vterm_new(rows, columns);
  vterm_set_utf8(impl_->vt, 1);
  vterm_output_set_callback(impl_->vt, collectOutput, &replies_);
  impl_->screen = vterm_obtain_screen(impl_->vt);
  // The callbacks are installed before the reset at the end, so that whatever it reports reaches
  // this object.
  impl_->callbacks.settermprop = Impl::setTermProp;
  vterm_screen_set_callbacks(impl_->screen, &impl_->callbacks, this);
  impl_->fallbacks.csi = Impl::unrecognisedCsi;
  vterm_screen_set_unrecognised_fallbacks(impl_->screen, &impl_->fallbacks, this);
  // Without this libvterm refuses the switch to the alternate screen, and altScreen_ would stay
  // false.
  vterm_screen_enable_altscreen(impl_->screen, 1);
  vterm_screen_reset(impl_->screen, 1);
}

VirtualTerminal::~VirtualTerminal() {
  vterm_free(impl_->vt);
}

void VirtualTerminal::feed(std::string_view bytes) {
  if (!bytes.empty()) vterm_input_write(impl_->vt, bytes.data(), bytes.size());
  vterm_screen_flush_damage(impl_->screen);
}

void VirtualTerminal::resize(int rows, int columns) {
  // cell() checks its bounds against these copies, so they must change together with libvterm's
  // size.
  rows_ = rows;
  columns_ = columns;
  vterm_set_size(impl_->vt, rows, columns);
  vterm_screen_flush_damage(impl_->screen);
}

TerminalCell VirtualTerminal::cell(int row, int column) const {
  if (row < 0 || row >= rows_ || column < 0 || column >= columns_)
    throw std::out_of_range("terminal cell " + std::to_string(row) + "," + std::to_string(column));
  VTermScreenCell raw{};
  vterm_screen_get_cell(impl_->screen, VTermPos{row, column}, &raw);
  TerminalCell cell;
  if (raw.chars[0] != 0) cell.character = raw.chars[0];
  cell.bold = raw.attrs.bold;
  cell.blink = raw.attrs.blink;
  const int fgIndex = paletteIndex(raw.fg, true);
  const int bgIndex = paletteIndex(raw.bg, false);
  cell.foreground = fgIndex == -2 ? kUnknownColour : pcForeground(fgIndex, cell.bold);
  cell.background = pcOf(bgIndex);
  // The swap follows the colour mapping, so bold is applied to the colour set as foreground even
  // when it ends up behind the character.
  if (raw.attrs.reverse) std::swap(cell.foreground, cell.background);
  return cell;
}

std::string VirtualTerminal::rowText(int row) const {
  std::string text;
  for (int column = 0; column < columns_; ++column) text += toUtf8(cell(row, column).character);
  return text;
}

std::string VirtualTerminal::screenText() const {
  std::string text;
  for (int row = 0; row < rows_; ++row) text += rowText(row) + '\n';
  return text;
}

bool VirtualTerminal::contains(std::string_view text) const {
  // Rows are searched one by one, so text that wraps from one row to the next is not found.
  for (int row = 0; row < rows_; ++row)
    if (rowText(row).find(text) != std::string::npos) return true;
  return false;
}

std::string VirtualTerminal::takeReplies() {
  return std::exchange(replies_, {});
}

std::string VirtualTerminal::arrowKeyBytes(ArrowKey key) {
  // The order must match ArrowKey, whose value is the index: Down is 1.
  static constexpr VTermKey kKeys[] = {VTERM_KEY_UP, VTERM_KEY_DOWN, VTERM_KEY_LEFT,
                                       VTERM_KEY_RIGHT};
  // The key's bytes land behind any waiting replies and are cut off again. With 6 bytes waiting
  // and a 3-byte key, bytes 6 to 8 are returned and the buffer shrinks back to 6.
  const std::size_t before = replies_.size();
  vterm_keyboard_key(impl_->vt, kKeys[static_cast<int>(key)], VTERM_MOD_NONE);
  std::string bytes = replies_.substr(before);
  replies_.resize(before);
  return bytes;
}

// Each continuation byte carries six bits. U+00E9 takes the two-byte branch: 0xE9 >> 6 is 3,
// giving C3, and the low six bits 0x29 give A9. U+2588 takes three: E2 96 88.
std::string toUtf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

}  // namespace tesselor::e2e

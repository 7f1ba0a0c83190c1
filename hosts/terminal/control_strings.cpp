// Reading the terminfo entry once, and formatting its parameterised strings.
#include "hosts/terminal/control_strings.h"

#include <unistd.h>

#include <string_view>

// Only the terminfo half of ncurses is linked; curses.h gives term.h its types.
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

namespace tesselor::host {
namespace {

// The parameter values kept in tables: every colour index, rows and counted
// moves to 255, and cursor addresses in the first 128 columns.
constexpr int kTableValues = 256;
constexpr int kTableColumns = 128;

// The vt100 line-drawing characters for a solid block, and for the checker
// board that stands in for it where the terminal has none (xterm, for one).
constexpr char kAcsBlockName = '0';
constexpr char kAcsCheckerBoardName = 'a';

std::string stringCapability(const char* name) {
  const char* value = tigetstr(const_cast<char*>(name));
  if (!value || value == reinterpret_cast<char*>(-1)) return {};
  return value;
}

bool flagCapability(const char* name) {
  return tigetflag(const_cast<char*>(name)) > 0;
}

// acsc holds pairs: the vt100 name of a line-drawing character, then what this
// terminal sends for it.
char acsCharacter(std::string_view acsc, char name) {
  for (std::size_t i = 0; i + 1 < acsc.size(); i += 2) {
    if (acsc[i] == name) return acsc[i + 1];
  }
  return 0;
}

}  // namespace

std::optional<ControlStrings> ControlStrings::load(const char* term) {
  int error = 0;
  if (setupterm(term, STDOUT_FILENO, &error) != OK) return std::nullopt;
  ControlStrings s;
  s.colours_ = tigetnum(const_cast<char*>("colors"));
  s.autoMargins_ = flagCapability("am");
  s.delayedWrap_ = flagCapability("xenl");
  const std::pair<std::string*, const char*> strings[] = {
      {&s.sgr0_, "sgr0"},   {&s.bold_, "bold"},   {&s.blink_, "blink"}, {&s.clear_, "clear"},
      {&s.smcup_, "smcup"}, {&s.rmcup_, "rmcup"}, {&s.civis_, "civis"}, {&s.cnorm_, "cnorm"},
      {&s.enacs_, "enacs"}, {&s.smacs_, "smacs"}, {&s.rmacs_, "rmacs"}, {&s.cr_, "cr"},
      {&s.cud1_, "cud1"},   {&s.cuu1_, "cuu1"},   {&s.cub1_, "cub1"},   {&s.cuf1_, "cuf1"},
  };
  for (const auto& [field, name] : strings) *field = stringCapability(name);
  // In the order of Parameterised.
  const char* const parameterised[kParameterised] = {"cup", "hpa", "vpa",   "cud",  "cuu",
                                                     "cub", "cuf", "setaf", "setab"};
  for (int i = 0; i < kParameterised; ++i) {
    s.parameterised_[i] = stringCapability(parameterised[i]);
  }
  if (!s.smacs_.empty()) {
    const std::string acsc = stringCapability("acsc");
    s.acsBlock_ = acsCharacter(acsc, kAcsBlockName);
    if (s.acsBlock_ == 0) s.acsBlock_ = acsCharacter(acsc, kAcsCheckerBoardName);
  }
  del_curterm(cur_term);
  return s;
}

const std::string& ControlStrings::format(Parameterised which, int a, int b) const {
  const std::string& capability = parameterised_[which];
  if (capability.empty()) return capability;
  std::string* place = tablePlace(which, a, b);
  if (!place) {
    const std::uint64_t key = (static_cast<std::uint64_t>(which) << 48) |
                              (static_cast<std::uint64_t>(static_cast<std::uint16_t>(a)) << 16) |
                              static_cast<std::uint16_t>(b);
    place = &formatted_[key];
  }
  if (place->empty()) {
    const char* text = tiparm(capability.c_str(), a, b);
    if (text) *place = text;
  }
  return *place;
}

// Tables never grow once made, so what format returned stays valid.
std::string* ControlStrings::tablePlace(Parameterised which, int a, int b) const {
  if (which != kCup) {
    if (a < 0 || a >= kTableValues || b != 0) return nullptr;
    if (byValue_[which].empty()) byValue_[which].resize(kTableValues);
    return &byValue_[which][static_cast<std::size_t>(a)];
  }
  if (a < 0 || a >= kTableValues || b < 0 || b >= kTableColumns) return nullptr;
  if (addresses_.empty()) addresses_.resize(kTableValues);
  std::vector<std::string>& row = addresses_[static_cast<std::size_t>(a)];
  if (row.empty()) row.resize(kTableColumns);
  return &row[static_cast<std::size_t>(b)];
}

}  // namespace tesselor::host

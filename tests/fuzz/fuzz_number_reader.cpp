// Fuzz target: any bytes as a text file, read through the real FileChannels with
// readNumber and skipLine until the data ends (failure 62). Beside it runs a
// plain model of the item rules (blanks, commas, CR LF, Ctrl-Z, the longest item);
// every read must end where the model ends, and an item in plain decimal form (as
// the model and as the quilt checker's isDecimal see it) must read as the nearest
// float. The only failure allowed is 62, and every call that does not fail moves
// on by at least one byte, so the reading always comes to an end.
//
// Input: byte 0 chooses readNumber / skipLine per call (bit i for call i mod 8),
// bytes 1-2 put that many blanks (mod 4097) in front, so items straddle the
// channel's block boundary anywhere, byte 3 caps how much one host read returns
// (0: no cap), as a pipe or a slow disk would; the rest is the file.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "console/failure.h"
#include "console/file_channels.h"
#include "console/number_reader.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/support/memory_file_host.h"

namespace tesselor {
namespace {

constexpr int kChannel = 1;
constexpr std::size_t kHeaderSize = 4;
constexpr std::size_t kMaxPadding = 4097;

// Host reads that return fewer bytes than asked for.
class ShortReadHost : public MemoryFileHost {
 public:
  explicit ShortReadHost(std::size_t cap) : cap_(cap) {}
  int read(int handle, char* buffer, std::size_t size, std::size_t& got) override {
    return MemoryFileHost::read(handle, buffer, cap_ == 0 ? size : std::min(size, cap_), got);
  }

 private:
  std::size_t cap_;
};

// The reading rules over the whole file at once: items, separators, line ends.
class ItemModel {
 public:
  explicit ItemModel(std::string_view file) : data_(file.substr(0, file.find('\x1a'))) {}

  bool ended() const { return pos_ >= data_.size(); }

  // The text of the next item, or nothing when the data has ended.
  std::optional<std::string_view> readItem() {
    while (at(' ')) ++pos_;
    if (ended()) return std::nullopt;
    const std::size_t start = pos_;
    while (!ended() && !at(' ') && !at(',') && !at('\r') &&
           pos_ - start < FileChannels::kLongestItem)
      ++pos_;
    const std::string_view item = data_.substr(start, pos_ - start);
    if (at('\r')) {
      lineEnd();
    } else if (at(',')) {
      ++pos_;
    } else if (at(' ')) {
      while (at(' ')) ++pos_;
      if (at(','))
        ++pos_;
      else if (at('\r'))
        lineEnd();
    }
    return item;
  }

  bool skipLine() {
    if (ended()) return false;
    while (!ended() && !at('\r')) ++pos_;
    if (at('\r')) lineEnd();
    return true;
  }

  std::size_t position() const { return pos_; }

 private:
  bool at(char c) const { return pos_ < data_.size() && data_[pos_] == c; }
  void lineEnd() {
    ++pos_;
    if (at('\n')) ++pos_;
  }

  std::string_view data_;
  std::size_t pos_ = 0;
};

// Sign, digits with an optional point, an optional E or D exponent with digits:
// the decimal form every reader must read the same way.
bool isPlainDecimal(std::string_view item) {
  std::size_t i = 0;
  auto digitsFrom = [&] {
    const std::size_t start = i;
    while (i < item.size() && item[i] >= '0' && item[i] <= '9') ++i;
    return i - start;
  };
  if (i < item.size() && (item[i] == '+' || item[i] == '-')) ++i;
  std::size_t mantissaDigits = digitsFrom();
  if (i < item.size() && item[i] == '.') {
    ++i;
    mantissaDigits += digitsFrom();
  }
  if (mantissaDigits == 0) return false;
  if (i < item.size() && (item[i] == 'E' || item[i] == 'D')) {
    ++i;
    if (i < item.size() && (item[i] == '+' || item[i] == '-')) ++i;
    if (digitsFrom() == 0) return false;
  }
  return i == item.size();
}

// The nearest float; beyond the largest float a reader may hold the largest one.
void checkValue(std::string_view item, float value) {
  FUZZ_CHECK(!std::isnan(value), "item \"%.*s\" read as NaN", static_cast<int>(item.size()),
             item.data());
  if (item.empty()) {
    FUZZ_CHECK(value == 0.0f, "empty item read as %g", value);
    return;
  }
  // What the quilt checker calls a number must be what the channels read as one.
  const bool decimal = isDecimal(item);
  FUZZ_CHECK(decimal || !isPlainDecimal(item), "item \"%.*s\" is a number the checker refuses",
             static_cast<int>(item.size()), item.data());
  if (!decimal || item.size() > 4000) return;
  std::string text(item);
  for (char& c : text) {
    if (c == 'D') c = 'E';
    if (c == 'd') c = 'e';
  }
  const float nearest = std::strtof(text.c_str(), nullptr);
  const bool saturated = std::isinf(nearest) && std::fabs(value) == FLT_MAX &&
                         std::signbit(value) == std::signbit(nearest);
  FUZZ_CHECK(value == nearest || saturated, "item \"%s\" read as %.9g, nearest float %.9g",
             text.c_str(), value, nearest);
}

// One call; true while the data lasts. A failure must be 62 and come exactly when
// the model's data has ended.
bool readOne(FileChannels& channels, ItemModel& model, bool skip) {
  try {
    if (skip) {
      channels.skipLine(kChannel);
      FUZZ_CHECK(model.skipLine(), "skipLine went on past the end of the data");
    } else {
      const float value = channels.readNumber(kChannel);
      const auto item = model.readItem();
      FUZZ_CHECK(item.has_value(), "readNumber gave %g past the end of the data", value);
      checkValue(*item, value);
    }
    return true;
  } catch (const RuntimeFailure& failure) {
    FUZZ_CHECK(failure.code() == kInputPastEndOfFile, "%s raised code %d",
               skip ? "skipLine" : "readNumber", failure.code());
    const bool modelEnded = skip ? !model.skipLine() : !model.readItem();
    FUZZ_CHECK(modelEnded, "failure 62 at byte %zu, before the data ended", model.position());
    return false;
  }
}

}  // namespace
}  // namespace tesselor

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tesselor;
  if (size < kHeaderSize) return 0;
  const std::uint8_t schedule = data[0];
  const std::size_t padding = (data[1] | (data[2] << 8)) % kMaxPadding;
  ShortReadHost host(data[3]);
  std::string file(padding, ' ');
  file.append(reinterpret_cast<const char*>(data) + kHeaderSize, size - kHeaderSize);
  host.files["TESLR.DAT"] = file;

  FileChannels channels(host);
  channels.openForInput("TESLR.DAT", kChannel);
  ItemModel model(file);
  std::size_t calls = 0;
  while (readOne(channels, model, (schedule >> (calls % 8)) & 1)) {
    ++calls;
    FUZZ_CHECK(calls <= file.size(), "%zu calls on a file of %zu bytes", calls, file.size());
  }
  // The end of the data is for good: every later call fails alike.
  FUZZ_CHECK(!readOne(channels, model, false) && !readOne(channels, model, true),
             "a read after the end succeeded");
  channels.closeChannel(kChannel);
  FUZZ_CHECK(host.openCount() == 0, "a handle stayed open");
  return 0;
}

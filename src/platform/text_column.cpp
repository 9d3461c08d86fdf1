#include "platform/text_column.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/file_messages.h"
#include "platform/text.h"

namespace velan::platform {

namespace {

constexpr std::size_t kChunk = std::size_t{1} << 16;

class Input {
 public:
  explicit Input(const std::filesystem::path& file) : fd_(::open(file.c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~Input() {
    if (fd_ >= 0) ::close(fd_);
  }
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;
  bool open() const { return fd_ >= 0; }
  // Bytes read into `to`, 0 at the end of the file, -1 on an error.
  long read(char* to, std::size_t size) {
    for (;;) {
      const ssize_t n = ::read(fd_, to, size);
      if (n < 0 && errno == EINTR) continue;
      return static_cast<long>(n);
    }
  }
  bool rewind(off_t to) { return ::lseek(fd_, to, SEEK_SET) == to; }

 private:
  int fd_;
};

// How many bytes at the end of `b` begin a UTF-8 sequence that `b` does not
// complete (0 to 3).
std::size_t openSequence(const char* b, std::size_t n) {
  for (std::size_t k = 1; k <= 3 && k <= n; ++k) {
    const auto c = static_cast<unsigned char>(b[n - k]);
    if ((c & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    if (c < 0xC0) return 0;
    const std::size_t need = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    return need > k ? k : 0;
  }
  return 0;
}

// The first pass: true when the file is UTF-8; `bom` when it begins with
// the byte order mark. False in `ok` on a read error.
bool isUtf8(Input& in, bool& bom, bool& ok) {
  std::vector<char> buf(kChunk);
  bool multibyte = false, first = true;
  std::size_t held = 0;  // the start of a sequence carried over from the last chunk
  for (;;) {
    const long n = in.read(buf.data() + held, buf.size() - held);
    if (n < 0) {
      ok = false;
      return false;
    }
    if (n == 0) return held == 0 && multibyte;
    const std::size_t total = held + static_cast<std::size_t>(n);
    if (first) {
      first = false;
      if (total >= 3 && std::memcmp(buf.data(), "\xEF\xBB\xBF", 3) == 0) {
        bom = true;
        return true;
      }
    }
    const std::size_t open = openSequence(buf.data(), total);
    if (!isValidUtf8(std::string_view(buf.data(), total - open), multibyte)) return false;
    std::memmove(buf.data(), buf.data() + total - open, open);
    held = open;
  }
}

}  // namespace

ColumnRead scanTextColumn(const std::filesystem::path& file, const std::function<bool(const ColumnValue&)>& take) {
  ColumnRead res;
  res.kind = WorkbookKind::Text;
  const std::string unreadable = cannotReadText(Location(file));
  Input in(file);
  bool bom = false, ok = true;
  const bool utf8 = in.open() && isUtf8(in, bom, ok);
  if (!in.open() || !ok || !in.rewind(bom ? 3 : 0)) {
    res.error = unreadable;
    return res;
  }

  std::vector<char> buf(kChunk);
  std::string line, converted;
  bool cut = false, afterCr = false;
  std::size_t row = 0;
  // Hands the line over; false when the reading is to stop.
  auto emit = [&] {
    if (cut && utf8) line.resize(line.size() - openSequence(line.data(), line.size()));
    std::string_view text = line;
    if (!utf8) {
      converted = cp1250ToUtf8(line);
      text = converted;
    }
    const bool go = take({WorkbookKind::Text, row++, text, cut});
    line.clear();
    cut = false;
    return go;
  };
  for (;;) {
    const long n = in.read(buf.data(), buf.size());
    if (n < 0) {
      res.error = unreadable;
      return res;
    }
    if (n == 0) break;
    const char* b = buf.data();
    const auto size = static_cast<std::size_t>(n);
    for (std::size_t i = 0; i < size;) {
      if (afterCr) {  // CR LF ends one line
        afterCr = false;
        if (b[i] == '\n') {
          ++i;
          continue;
        }
      }
      std::size_t j = i;
      while (j < size && b[j] != '\r' && b[j] != '\n') ++j;
      const std::size_t room = kMaxLineBytes - std::min(kMaxLineBytes, line.size());
      line.append(b + i, std::min(room, j - i));
      if (j - i > room) cut = true;
      if (j == size) break;
      afterCr = b[j] == '\r';
      if (!emit()) {
        res.ok = true;
        return res;
      }
      i = j + 1;
    }
  }
  if (!line.empty() || cut) emit();
  res.ok = true;
  return res;
}

}  // namespace velan::platform

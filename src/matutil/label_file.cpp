/*
 * Moves label data between text files of decimal integers and memory. Each loader allocates its
 * result first, then has one `IntegerReader` fill it token by token. Whatever goes wrong on the
 * way ends the process, so a loader that returns has set every element. The writers go the other
 * way: they build the whole text in memory and hand it over in a single `replaceFile` call.
 */
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <span>

#include "matutil/fail.h"
#include "matutil/matutil.h"
#include "matutil/replace_file.h"

namespace grainprop {
namespace {

/// Reads whitespace-separated decimal integers, and ends the process at the first that is wrong.
class IntegerReader {
 public:
  explicit IntegerReader(const std::string& filename)
      : m_filename(filename), m_file(std::fopen(filename.c_str(), "r")) {
    if (!m_file) fail(":can't open file: ", filename);
  }

  // The position and the count are members because `mayFollowValue` and `refuse` consult them
  // while a token is being parsed.
  void read(std::span<int> values) {
    m_count = values.size();
    for (m_index = 0; m_index < m_count; ++m_index) {
      readToken();
      values[m_index] = parseToken();
    }
  }

 private:
  struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };

  /// How much of a bad token a message shows.
  static constexpr std::size_t kExcerptLength = 24;

  // Covers the blank and the run from tab to carriage return, whatever the locale. `EOF` is not a
  // space, so skipping blanks stops at the end of the file.
  static bool isSpace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

  void readToken() {
    m_token.clear();
    int c = getc_unlocked(m_file.get());
    while (isSpace(c)) c = getc_unlocked(m_file.get());
    // Digits never trigger the early return below, so a number with 30 leading zeros is still read
    // whole.
    for (; c != EOF && !isSpace(c); c = getc_unlocked(m_file.get())) {
      m_token += static_cast<char>(c);
      // A binary file may hold no whitespace at all, and this token is known to be bad.
      if (m_token.size() > kExcerptLength && std::isdigit(c) == 0) return;
    }
    // A read error also shows up as `EOF`. It is tested first, or a number cut short by it would
    // pass as complete.
    if (c == EOF && std::ferror(m_file.get()) != 0) refuse(std::strerror(errno));
    if (m_token.empty()) refuse("the file ends too early");
  }

  int parseToken() const {
    const char* begin = m_token.data();
    const char* const end = begin + m_token.size();
    // `from_chars` takes a minus sign but no plus, so one plus is skipped here. In "+-5" it stays,
    // which makes the parse fail.
    if (begin[0] == '+' && begin[1] != '-') ++begin;

    int value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    // Tested before the range, so "99999999999x" is reported as no integer and not as too large.
    if (error == std::errc::invalid_argument || (stop != end && !mayFollowValue(*stop))) {
      refuse(excerpt() + " is not a decimal integer");
    }
    if (error == std::errc::result_out_of_range) refuse(excerpt() + " does not fit in 32 bits");
    return value;
  }

  /// What follows the last value is ignored, unless it makes the digits part of something else.
  bool mayFollowValue(unsigned char c) const {
    // As the last value, "7;" gives 7, while "7.5" and "7a" are refused. Before the last value,
    // only whitespace may end a number.
    return m_index + 1 == m_count && std::isalnum(c) == 0 && c != '.';
  }

  std::string excerpt() const {
    std::string shown = m_token.substr(0, kExcerptLength);
    std::ranges::replace_if(
        shown, [](unsigned char c) { return std::isprint(c) == 0; }, '?');
    return '"' + shown + (m_token.size() > kExcerptLength ? "...\"" : "\"");
  }

  [[noreturn]] void refuse(const std::string& reason) const {
    fail(":can't read file: ", m_filename, ": value ", m_index + 1, " of ", m_count, ": ", reason);
  }

  std::string m_filename;
  std::unique_ptr<std::FILE, Closer> m_file;
  std::string m_token;
  std::size_t m_index = 0;
  std::size_t m_count = 0;
};

void appendInteger(std::string& text, int value) {
  // The literal's size is 12 with its terminator, and the longest `int` needs 11 characters, so
  // `to_chars` cannot run out of room.
  char digits[sizeof "-2147483648"];
  text.append(digits, std::to_chars(std::begin(digits), std::end(digits), value).ptr - digits);
}

void writeText(const std::string& filename, const std::string& text) {
  if (const auto error = replaceFile(filename, text)) fail(*error);
}

}  // namespace

cv::Mat loadMat(const std::string& filename, int width, int height) {
  std::cout << "<readingMat \t" << filename << std::endl;
  IntegerReader rawfilein(filename);
  cv::Mat raw(height, width, CV_32SC1);
  // A newly allocated matrix has no gaps between its rows, so one span covers it all.
  rawfilein.read({raw.ptr<int>(), raw.total()});
  return raw;
}

void writeMat(const std::string& filename, const cv::Mat& data) {
  std::cout << ">writingMat \t" << filename << std::endl;
  std::string text;
  for (int y = 0; y < data.rows; ++y) {
    // Separators go before all but the first item, so the file ends without a blank or newline:
    // two rows of two give "1 2\n3 4".
    if (y > 0) text += '\n';
    for (int x = 0; x < data.cols; ++x) {
      if (x > 0) text += ' ';
      appendInteger(text, data.at<int>(y, x));
    }
  }
  writeText(filename, text);
}

std::unique_ptr<int[]> loadRaw(const std::string& filename, int size) {
  std::cout << "<readingRaw \t" << filename << std::endl;
  IntegerReader rawfilein(filename);
  auto raw = std::make_unique_for_overwrite<int[]>(size);
  rawfilein.read(std::span(raw.get(), size));
  return raw;
}

void writeRaw(const std::string& filename, const int* data, int size) {
  std::cout << ">writingRaw \t" << filename << std::endl;
  std::string text;
  for (int i = 0; i < size; ++i) {
    appendInteger(text, data[i]);
    text += ' ';
  }
  writeText(filename, text);
}

std::string zpnum(int num, int pad) {
  std::string text = std::to_string(num);
  // The signed comparison lets a negative `pad` add nothing. 7 padded to 3 gives "007", and 1234
  // stays as it is.
  if (std::ssize(text) < pad) text.insert(0, pad - text.size(), '0');
  return text;
}

}  // namespace grainprop

// Find/replace histories and the round over all open documents.
#include "workbench/editor/find_state.h"

#include <algorithm>
#include <array>

namespace zun::wb {

// A long text is compared as it is kept, so pushing it twice keeps one entry.
void FindHistory::push(std::string_view text) {
  std::string kept(text.substr(0, max_chars));
  if (!entries_.empty() && entries_.front() == kept) return;
  entries_.insert(entries_.begin(), std::move(kept));
  if (entries_.size() > max_entries) entries_.pop_back();
}

namespace {

enum class CharClass : uint8_t { blank, line_end, word, punctuation };

constexpr std::array<CharClass, 256> char_classes = [] {
  std::array<CharClass, 256> t{};
  for (int c = 0; c < 256; ++c) {
    const bool alnum = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    t[c] = c == '\r' || c == '\n'                ? CharClass::line_end
           : c < 0x20 || c == ' '                ? CharClass::blank
           : c >= 0x80 || alnum || c == '_'      ? CharClass::word
                                                 : CharClass::punctuation;
  }
  return t;
}();

CharClass class_of(char c) { return char_classes[static_cast<unsigned char>(c)]; }

bool starts_a_word(std::string_view text, size_t at) {
  if (at >= text.size()) return false;
  const CharClass here = class_of(text[at]);
  if (here != CharClass::word && here != CharClass::punctuation) return false;
  return at == 0 || class_of(text[at - 1]) != here;
}

bool ends_a_word(std::string_view text, size_t at) {
  if (at == 0) return false;
  const CharClass before = class_of(text[at - 1]);
  if (at == text.size()) return true;
  return (before == CharClass::word || before == CharClass::punctuation) && class_of(text[at]) != before;
}

char fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::vector<size_t> find_all(std::string_view text, std::string_view find, bool match_case, bool whole_word) {
  std::vector<size_t> matches;
  if (find.empty() || find.size() > text.size()) return matches;
  std::string key(find);
  if (!match_case) std::transform(key.begin(), key.end(), key.begin(), fold);
  const char first = key[0], first_upper = first >= 'a' && first <= 'z' ? static_cast<char>(first - 'a' + 'A') : first;
  const size_t last = text.size() - key.size();
  for (size_t at = 0; at <= last;) {
    // The first character leads the way; the rest is compared only there.
    const char c = text[at];
    const bool lead = c == first || (!match_case && c == first_upper);
    bool hit = lead;
    for (size_t i = 1; hit && i < key.size(); ++i)
      hit = (match_case ? text[at + i] : fold(text[at + i])) == key[i];
    if (hit && whole_word) hit = starts_a_word(text, at) && ends_a_word(text, at + key.size());
    if (hit) {
      matches.push_back(at);
      at += key.size();
    } else {
      ++at;
    }
  }
  return matches;
}

std::string replaced_text(std::string_view text, std::span<const size_t> matches, size_t find_length,
                          std::string_view replace) {
  std::string out;
  out.reserve(text.size() + matches.size() * replace.size());
  size_t from = 0;
  for (size_t at : matches) {
    out.append(text.substr(from, at - from));
    out.append(replace);
    from = at + find_length;
  }
  out.append(text.substr(std::min(from, text.size())));
  return out;
}

size_t position_after_replacing(size_t position, std::span<const size_t> matches, size_t find_length,
                                size_t replace_length) {
  // The matches before the position, and whether it lies inside the last.
  const auto behind = std::upper_bound(matches.begin(), matches.end(), position) - matches.begin();
  if (behind == 0) return position;
  const size_t last = matches[static_cast<size_t>(behind) - 1];
  const size_t before = static_cast<size_t>(behind) - 1;
  const size_t moved_start = last + before * replace_length - before * find_length;
  if (position < last + find_length) return moved_start;
  return position + static_cast<size_t>(behind) * replace_length - static_cast<size_t>(behind) * find_length;
}

void DocumentRound::begin(Key active, std::string_view text) {
  if (start_ && current_ == active && text_ == text) return;
  start_ = current_ = active;
  text_ = std::string(text);
}

DocumentRound::Key DocumentRound::advance(std::span<const Key> open) {
  // A round whose start or present document was closed meanwhile is over.
  auto at = std::find(open.begin(), open.end(), current_);
  if (!start_ || at == open.end() || std::find(open.begin(), open.end(), start_) == open.end()) return nullptr;
  auto next = std::next(at) == open.end() ? open.begin() : std::next(at);
  if (*next == start_) return nullptr;
  current_ = *next;
  return current_;
}

void DocumentRound::reset() {
  start_ = current_ = nullptr;
  text_.clear();
}

}  // namespace zun::wb

// Find/replace histories and the round over all open documents.
#include "workbench/editor/find_state.h"

#include <algorithm>

namespace zun::wb {

// A long text is compared as it is kept, so pushing it twice keeps one entry.
void FindHistory::push(std::string_view text) {
  std::string kept(text.substr(0, max_chars));
  if (!entries_.empty() && entries_.front() == kept) return;
  entries_.insert(entries_.begin(), std::move(kept));
  if (entries_.size() > max_entries) entries_.pop_back();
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

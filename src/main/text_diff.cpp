// Unified diff by the greedy shortest-edit-script walk over the lines that differ between
// the common head and tail. Very different files (more than kMaxEdits edits) are shown as one
// hunk that takes every differing line out and puts the new ones in.
#include "main/text_diff.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "dos/textfile.h"

namespace orv {
namespace {

// Marks lines as kept, deleted or added and prints the marks as hunks. unified_diff sets the equal
// head and tail aside, has edit_script mark the middle, joins the three into one list and walks it
// with a running position in each text. The header counts and the printed lines both come from
// those positions, so the list must account for each line of both texts, in order.
constexpr int kMaxEdits = 2000;

enum class Op { Same, Del, Add };

using Lines = std::vector<std::string_view>;

// The edit script turning a[0..n) into b[0..m), by the forward greedy walk with a kept trace.
std::vector<Op> edit_script(const Lines& a, const Lines& b) {
  const int n = static_cast<int>(a.size()), m = static_cast<int>(b.size());
  // n + m edits are enough for any two inputs (delete all, add all), so the search fails only when
  // kMaxEdits cuts it short.
  const int max = std::min(n + m, kMaxEdits);
  // v[k + max] is the furthest x reached on diagonal k = x - y; adding max keeps the index from
  // going negative. Two empty inputs give max 0 and still read v[1], hence the + 2.
  std::vector<int> v(2 * static_cast<size_t>(max) + 2, 0);
  std::vector<std::vector<int>> trace;
  int found = -1;
  for (int d = 0; d <= max && found < 0; ++d) {
    // Saved before round d changes it, so trace[d] holds what round d - 1 reached, which is where
    // the walk back from round d has to look.
    trace.push_back(v);
    for (int k = -d; k <= d; k += 2) {
      // Diagonal k is entered from k + 1 by adding a line (x stays) or from k - 1 by deleting one
      // (x + 1), whichever starts further on; a tie deletes. For one line replaced by another,
      // round 1 leaves x = 0 on diagonal -1 and x = 1 on diagonal 1, so round 2 enters diagonal 0
      // by an addition: the deletion comes first, then the addition.
      int x = (k == -d || (k != d && v[k - 1 + max] < v[k + 1 + max])) ? v[k + 1 + max]
                                                                       : v[k - 1 + max] + 1;
      int y = x - k;
      while (x < n && y < m && a[x] == b[y]) ++x, ++y;
      v[k + max] = x;
      if (x >= n && y >= m) {
        found = d;
        break;
      }
    }
  }
  std::vector<Op> ops;
  if (found < 0) {
    ops.assign(static_cast<size_t>(n), Op::Del);
    ops.insert(ops.end(), static_cast<size_t>(m), Op::Add);
    return ops;
  }
  // Walks back from the end of both texts, one edit a round, so the marks come out last first and
  // are reversed below.
  int x = n, y = m;
  for (int d = found; d > 0; --d) {
    const std::vector<int>& pv = trace[d];
    int k = x - y;
    // Must stay the same test as in the search, ties included, or the walk back would follow a
    // step the search did not take.
    bool down = (k == -d || (k != d && pv[k - 1 + max] < pv[k + 1 + max]));
    int pk = down ? k + 1 : k - 1;
    int px = pv[pk + max], py = px - pk;
    // Undoes the run of equal lines that followed the edit, stopping just after the edit itself:
    // at (px, py + 1) for an addition, (px + 1, py) for a deletion.
    while (x > px + (down ? 0 : 1) && y > py + (down ? 1 : 0)) {
      ops.push_back(Op::Same);
      --x, --y;
    }
    ops.push_back(down ? Op::Add : Op::Del);
    x = px, y = py;
  }
  while (x > 0 && y > 0) {
    ops.push_back(Op::Same);
    --x, --y;
  }
  std::reverse(ops.begin(), ops.end());
  return ops;
}

// `start` counts from 0, the printed number from 1: (4, 1) gives "5", (4, 3) gives "5,3" and (4,
// 0) gives "4,0".
std::string range(int start, int count) {
  // A hunk of no lines names the line before it, as unified diffs do.
  char buf[48];
  if (count == 1)
    std::snprintf(buf, sizeof buf, "%d", start + 1);
  else
    std::snprintf(buf, sizeof buf, "%d,%d", count == 0 ? start : start + 1, count);
  return buf;
}

// A file holding a NUL byte is records, not text (USER.CTL, GCONSOL.CTL).
bool binary(std::string_view bytes) { return bytes.find('\0') != std::string_view::npos; }

std::string byte_count(size_t n) { return std::to_string(n) + (n == 1 ? " byte" : " bytes"); }

// Records compared byte for byte (a Ctrl-Z or a CR in them is data), told by their sizes:
// shown as lines they would be noise, and a user file's passwords would stand in clear.
std::string binary_diff(std::string_view name, const std::optional<std::string>& before,
                        std::string_view after) {
  if (before && *before == after) return {};
  std::string out = "--- " + (before ? std::string(name) : std::string("/dev/null")) + "\n";
  out += "+++ " + std::string(name) + "\n";
  if (!before) return out + "binary file: " + byte_count(after.size()) + "\n";
  const size_t common = std::min(before->size(), after.size());
  size_t differ = std::max(before->size(), after.size()) - common;
  for (size_t i = 0; i < common; ++i) differ += (*before)[i] != after[i];
  return out + "binary file: " + byte_count(before->size()) + ", then " + byte_count(after.size()) +
         " (" + byte_count(differ) + (differ == 1 ? " differs)\n" : " differ)\n");
}

}  // namespace

std::string caret_form(std::string_view line) {
  std::string out;
  out.reserve(line.size());
  for (char ch : line) {
    // Where char is signed, bytes from 0x80 up would be negative and miss the >= 0x20 test; as
    // unsigned they pass through unchanged.
    auto c = static_cast<unsigned char>(ch);
    if (c == '\t' || (c >= 0x20 && c != 0x7F)) {
      out += ch;
    } else {
      out += '^';
      out += c == 0x7F ? '?' : static_cast<char>(c + 0x40);
    }
  }
  return out;
}

std::string unified_diff(std::string_view name, const std::optional<std::string>& before,
                         std::string_view after, int context) {
  if ((before && binary(*before)) || binary(after)) return binary_diff(name, before, after);
  Lines a = before ? dos::text_lines(*before) : Lines{};
  Lines b = dos::text_lines(after);
  if (before && a == b) return {};
  if (!before && b.empty()) return {};

  // The common head and tail need no search.
  size_t head = 0;
  while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
  size_t tail = 0;
  while (tail < a.size() - head && tail < b.size() - head &&
         a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
    ++tail;
  Lines ma(a.begin() + static_cast<long>(head), a.end() - static_cast<long>(tail));
  Lines mb(b.begin() + static_cast<long>(head), b.end() - static_cast<long>(tail));
  std::vector<Op> ops(head, Op::Same);
  std::vector<Op> middle = edit_script(ma, mb);
  ops.insert(ops.end(), middle.begin(), middle.end());
  ops.insert(ops.end(), tail, Op::Same);

  std::string out = "--- " + (before ? std::string(name) : std::string("/dev/null")) + "\n";
  out += "+++ " + std::string(name) + "\n";
  const size_t total = ops.size();
  // Positions in a and b at each op.
  std::vector<int> ai(total + 1), bi(total + 1);
  for (size_t i = 0; i < total; ++i) {
    ai[i + 1] = ai[i] + (ops[i] != Op::Add);
    bi[i + 1] = bi[i] + (ops[i] != Op::Del);
  }
  size_t i = 0;
  while (i < total) {
    while (i < total && ops[i] == Op::Same) ++i;
    if (i == total) break;
    size_t start = i >= static_cast<size_t>(context) ? i - static_cast<size_t>(context) : 0;
    // Extend over changes closer than twice the context.
    size_t end = i;
    for (;;) {
      while (end < total && ops[end] != Op::Same) ++end;
      size_t next = end;
      while (next < total && ops[next] == Op::Same) ++next;
      if (next < total && next - end <= 2 * static_cast<size_t>(context)) {
        end = next;
        continue;
      }
      end = std::min(total, end + static_cast<size_t>(context));
      break;
    }
    out += "@@ -" + range(ai[start], ai[end] - ai[start]) + " +" +
           range(bi[start], bi[end] - bi[start]) + " @@\n";
    for (size_t j = start; j < end; ++j) {
      switch (ops[j]) {
        case Op::Same:
          out += " " + caret_form(a[static_cast<size_t>(ai[j])]) + "\n";
          break;
        case Op::Del:
          out += "-" + caret_form(a[static_cast<size_t>(ai[j])]) + "\n";
          break;
        case Op::Add:
          out += "+" + caret_form(b[static_cast<size_t>(bi[j])]) + "\n";
          break;
      }
    }
    i = end;
  }
  return out;
}

std::string diff_of_changes(const std::vector<dos::PendingChange>& changes) {
  std::string out;
  for (const dos::PendingChange& c : changes)
    if (c.changes()) out += unified_diff(c.target, c.before, c.after);
  return out;
}

}  // namespace orv

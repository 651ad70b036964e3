// Segment placement: checks the script's memory, group and layout statements,
// then places every segment either by the script's groups and layout (when
// the scripts gave both) or by the default grouping, and builds the emission
// order that the S-record writer and the debug tail follow.
#include <algorithm>
#include <optional>
#include <utility>

#include "common/format.h"
#include "linker/link.h"

namespace zun::vlk {

// Each attribute adds one word with a leading blank, and read plus write together give one word
// instead of two. For example, AttrX|AttrR|AttrW gives " CODE READ/WRITE". With no attribute bits
// set the text is empty.
std::string attribute_text(unsigned attributes) {
  std::string text;
  if (attributes & AttrE) text += " PAGED";
  if (attributes & AttrX) text += " CODE";
  if ((attributes & AttrR) && (attributes & AttrW)) text += " READ/WRITE";
  else if (attributes & AttrR) text += " READ ONLY";
  else if (attributes & AttrW) text += " WRITE-VOLATILE";
  return text;
}

namespace {

void check_script(Link& link) {
  // The sort is stable, so blocks with the same start keep their script order. After sorting, two
  // blocks overlap when the later one starts before the earlier one's exclusive end. Only
  // neighbours are compared.
  std::stable_sort(link.memory.begin(), link.memory.end(),
                   [](const MemoryBlock& a, const MemoryBlock& b) { return a.start < b.start; });
  for (size_t i = 0; i + 1 < link.memory.size(); ++i) {
    const MemoryBlock& a = link.memory[i];
    const MemoryBlock& b = link.memory[i + 1];
    if (b.start < a.end) {
      warning(link, format("user defined memory images at lines %d and %d overlaps",
                           std::min(a.line, b.line), std::max(a.line, b.line)));
      link.overlapping = true;
    }
  }
  // Layout entries are compared pair by pair, not after a sort. The test treats each range as
  // half-open, so [0x100,0x200) and [0x200,0x300) do not overlap. An overlap only warns and sets
  // link.overlapping.
  for (size_t i = 0; i < link.layout.size(); ++i)
    for (size_t j = i + 1; j < link.layout.size(); ++j) {
      const LayoutEntry& a = link.layout[i];
      const LayoutEntry& b = link.layout[j];
      if (a.start < b.end && b.start < a.end) {
        warning(link, format("memory layouts at lines %d and %d overlaps", a.line, b.line));
        link.overlapping = true;
      }
    }
  // Group names are compared without regard to case, so "Text" and "TEXT" clash. These are errors,
  // not warnings, so place_segments stops before any placement.
  auto& groups = link.script_groups;
  for (size_t i = 0; i < groups.size(); ++i)
    for (size_t j = i + 1; j < groups.size(); ++j)
      if (equal_nocase(groups[i]->name, groups[j]->name))
        error(link, format("duplicate groupname '%s' at lines %d and %d", groups[j]->name.c_str(),
                           groups[i]->line, groups[j]->line));
  // Members of every group go into one list, so a segment named twice is reported whether both
  // names sit in one group or in two.
  std::vector<const GroupMember*> members;
  for (auto& group : groups)
    for (const GroupMember& member : group->names) members.push_back(&member);
  for (size_t i = 0; i < members.size(); ++i)
    for (size_t j = i + 1; j < members.size(); ++j)
      if (equal_nocase(members[i]->name, members[j]->name))
        error(link, format("duplicate segment '%s' at lines %d and %d", members[j]->name.c_str(),
                           members[i]->line, members[j]->line));
}

// link.groups owns the new group. It is held by unique_ptr, so the returned pointer stays valid
// when the vector grows later.
Group* add_group(Link& link, const std::string& name, unsigned attributes) {
  link.groups.push_back(std::make_unique<Group>());
  Group* group = link.groups.back().get();
  group->name = name;
  group->attributes = attributes;
  return group;
}

void join(Group* group, Segment* segment) {
  segment->group = group;
  group->segments.push_back(segment);
}

// The four fixed groups are created first, so they lead link.groups, and default_placement and the
// emission order follow that order. Each other segment without a follows link gets its own group,
// UGROUP0, UGROUP1 and so on, in link.segments order. Names are matched without regard to case.
void default_grouping(Link& link) {
  Group* text = add_group(link, "TEXTGROUP", AttrX);
  Group* constant = add_group(link, "CONSTGROUP", AttrC);
  Group* data = add_group(link, "DATAGROUP", AttrR);
  Group* bss = add_group(link, "BSSGROUP", AttrW);
  int unnamed = 0;
  for (auto& owned : link.segments) {
    Segment* segment = owned.get();
    const std::string& name = segment->name;
    Group* group = nullptr;
    if (equal_nocase(name, "dpg") || equal_nocase(name, "bss")) {
      segment->attributes = AttrW;
      group = bss;
    } else if (equal_nocase(name, "abs")) {
      segment->attributes = AttrC;
      // Clearing follows means "abs" always joins the constant group in this loop and is never
      // handled by the follower pass below.
      segment->follows = nullptr;
      group = constant;
    } else if (equal_nocase(name, "data")) {
      segment->attributes = AttrR;
      group = data;
    } else if (equal_nocase(name, "text") || equal_nocase(name, "cdata")) {
      segment->attributes = AttrX;
      group = text;
    } else {
      segment->attributes = AttrX;
      if (!segment->follows) group = add_group(link, format("UGROUP%d", unnamed++), AttrX);
    }
    if (!segment->follows) join(group, segment);
  }
  // Followers are joined in a second pass, after every leading segment has a group. Each follower
  // is appended to the end of the group of the segment it follows, in link.segments order. When
  // that segment has no group, the follower stays out of every group and only a warning is given.
  for (auto& segment : link.segments) {
    if (!segment->follows) continue;
    if (Group* group = segment->follows->group) {
      join(group, segment.get());
    } else {
      warning(link, format("segment '%s' following '%s' was not inserted", segment->name.c_str(),
                           segment->follows->name.c_str()));
    }
  }
}

// One past the group's last byte, in 32-bit arithmetic.
uint32_t group_end(const Group& group) { return group.base + group.size; }

// Group sizes are added onto group->size, so they must start at zero. Constant groups are skipped
// throughout and get neither addresses nor emission entries.
void default_placement(Link& link) {
  bool unbased = false;
  for (auto& group : link.groups) {
    if (group->attributes & AttrC) continue;
    for (Segment* segment : group->segments) {
      group->size += segment->size;
      if (segment->address == kUnset) continue;
      // A second based segment raises an error but still replaces the first as the group's base.
      if (group->first)
        error(link, format("multiple base addresses within group '%s' ", group->name.c_str()));
      group->first = segment;
      group->base = segment->address;
    }
    if (!group->first && !group->segments.empty()) unbased = true;
  }
  // Each unbased group is set at the highest end of all groups that have a first segment, or at 0
  // if none has. It sets its own first segment inside the loop, so later unbased groups stack
  // after it. For example, with TEXTGROUP at 0x100 and size 0x50, DATAGROUP of size 0x20 goes to
  // 0x150, and BSSGROUP then goes to 0x170.
  if (unbased) {
    for (auto& group : link.groups) {
      if ((group->attributes & AttrC) || group->first || group->segments.empty()) continue;
      bool any = false;
      int32_t highest = 0;
      for (auto& other : link.groups) {
        if ((other->attributes & AttrC) || !other->first) continue;
        // Ends are compared as signed 32-bit values, so an end at or above 0x80000000 counts as
        // lower than any positive end.
        int32_t end = static_cast<int32_t>(group_end(*other));
        if (!any || end > highest) highest = end;
        any = true;
      }
      group->base = any ? static_cast<uint32_t>(highest) : 0;
      group->first = group->segments.front();
    }
  }
  // The based segment goes first at the base, even if it is not first in the group's list. The
  // others follow back to back in list order, and the emission order is the same.
  for (auto& group : link.groups) {
    if ((group->attributes & AttrC) || !group->first) continue;
    Segment* first = group->first;
    first->address = group->base;
    link.emission.push_back(first);
    uint32_t next = first->address + first->size;
    for (Segment* segment : group->segments) {
      if (segment == first) continue;
      segment->address = next;
      next += segment->size;
      link.emission.push_back(segment);
    }
  }
}

// Members take their place in the order the group lists them, so each offset is the size summed so
// far. For example, sizes 0x10 and 0x20 give offsets 0 and 0x10, and the group size becomes 0x30.
// A name with no segment is skipped, with a warning only in verbose mode.
void layout_placement(Link& link) {
  for (auto& group : link.script_groups) {
    for (const GroupMember& member : group->names) {
      Segment* segment = find_segment(link, member.name);
      if (!segment) {
        if (link.verbose)
          warning(link, format("segment '%s' defined in group '%s' is empty", member.name.c_str(),
                               group->name.c_str()));
        continue;
      }
      // A segment that already has a group makes the link fatal, since a segment cannot lie in two
      // places.
      if (segment->group)
        fatal(link, format("segment '%s' defined in multiple groups", segment->name.c_str()));
      if (segment->address != kUnset)
        warning(link, format("segment '%s' has a defined base that was modified",
                             segment->name.c_str()));
      segment->attributes = group->attributes;
      segment->group_offset = group->size;
      segment->assigned = true;
      group->size += segment->size;
      join(group.get(), segment);
    }
  }
  // The layout end is inclusive: start 0x1000 and end 0x1FFF give room 0x1000. A group larger than
  // its room only warns, and its segments still get their full offsets. If two entries name one
  // group, the later base wins.
  for (LayoutEntry& entry : link.layout) {
    if (!entry.group) {
      error(link, format("group '%s' referenced in layout at line %d is not defined",
                         entry.group_name.c_str(), entry.line));
      continue;
    }
    Group& group = *entry.group;
    group.base = entry.start;
    group.in_layout = true;
    uint32_t room = entry.end - entry.start + 1;
    if (group.size > room)
      warning(link, format("group '%s' exceed size in layout at line %d, requested size:%8.8X, "
                           "restricted to:%8.8X in layout",
                           group.name.c_str(), entry.line, group.size, room));
  }
  for (auto& group : link.script_groups) {
    if (group->in_layout || (group->attributes & AttrC)) continue;
    group->base = 0;
    warning(link, format("group '%s' is not placed by any layout, base 0 assumed",
                         group->name.c_str()));
  }
  // Addresses and relocation bases are both set from base plus offset. Groups are then sorted by
  // base, so only neighbours are checked for overlap.
  std::vector<Group*> by_base;
  for (auto& group : link.script_groups) {
    if (group->attributes & AttrC) continue;
    for (Segment* segment : group->segments)
      segment->address = segment->reloc_base = group->base + segment->group_offset;
    by_base.push_back(group.get());
  }
  std::stable_sort(by_base.begin(), by_base.end(),
                   [](const Group* a, const Group* b) { return a->base < b->base; });
  for (size_t i = 0; i + 1 < by_base.size(); ++i)
    if (group_end(*by_base[i]) > by_base[i + 1]->base) {
      warning(link, format("groups '%s' and '%s' overlaps at:%8.8X", by_base[i]->name.c_str(),
                           by_base[i + 1]->name.c_str(), by_base[i + 1]->base));
      link.overlapping = true;
    }
  // Segments of size zero may stay out of every group; any segment that holds bytes must be
  // assigned to one.
  for (auto& segment : link.segments)
    if (segment->size != 0 && !segment->assigned)
      error(link, format("segment '%s' has code/data (size:0x%8.8X), but is not assigned to any group",
                         segment->name.c_str(), segment->size));
  for (auto& group : link.script_groups) {
    if (group->attributes & AttrC) continue;
    // For ROM code without debug output, writable groups are left out of the emission.
    if (link.rom_code && !link.debug && (group->attributes & AttrW)) continue;
    for (Segment* segment : group->segments) link.emission.push_back(segment);
  }
  // From here on link.groups holds the script's groups, and script_groups is left moved-from.
  link.groups = std::move(link.script_groups);
}

// The first address of [start, end) that no memory block holds, if any;
// blocks that touch or overlap count as one range.
std::optional<uint64_t> first_outside(const std::vector<MemoryBlock>& memory, uint64_t start,
                                      uint64_t end) {
  uint64_t at = start;
  // At each step, at jumps to the farthest end of any block that holds it, so chained blocks are
  // crossed in several steps. For example, blocks [0,0x100) and [0x80,0x200) with the range
  // [0x10,0x300) move at to 0x100, then to 0x200, and return 0x200.
  while (at < end) {
    uint64_t reach = at;
    for (const MemoryBlock& block : memory) {
      // The size, end - start, holds also where the end wrapped past 32 bits.
      uint64_t block_end = uint64_t{block.start} + (block.end - block.start);
      if (block.start <= at && at < block_end) reach = std::max(reach, block_end);
    }
    if (reach == at) return at;
    at = reach;
  }
  return std::nullopt;
}

// Where the bytes of a segment that is never loaded are not all zero (the
// zeros of rmb and org lay out offsets), the first and last such byte, read
// straight from its code records in the linked object.
std::optional<std::pair<uint64_t, uint64_t>> unloaded_bytes(Link& link, const Segment& segment) {
  const Input& linked = *link.linked;
  uint64_t offset = 0;
  std::optional<std::pair<uint64_t, uint64_t>> span;
  // Continuation lines are skipped, and offset counts bytes across all of the segment's code
  // records in file order.
  for (size_t i = linked.body; i < linked.text.lines.size(); ++i) {
    const std::string& line = linked.text.lines[i];
    if (linked.text.continued[i] || !is_code_record_of(line, segment.name)) continue;
    // The hex digits start after two characters, the name and one more character. Each pair is one
    // byte, and the scan stops at the first character below '0'.
    for (size_t pos = 2 + segment.name.size() + 1; pos + 1 < line.size() && line[pos] >= '0'; pos += 2, ++offset) {
      // A zero pair is not recorded, but it still advances the offset. For example, the pairs 00
      // 00 AB 00 CD give the span (2, 4).
      if (line[pos] == '0' && line[pos + 1] == '0') continue;
      if (!span) span.emplace(offset, offset);
      span->second = offset;
    }
  }
  return span;
}

}  // namespace

// Addresses are checked against a 64 KiB space, and the end is computed in 64 bits so it cannot
// wrap. For example, address 0xFFF0 with size 0x20 ends at 0x10010, which is an error reported as
// reaching 0x1000F.
void check_memory(Link& link) {
  constexpr uint64_t kMemoryEnd = 0x10000;
  for (auto& owned : link.segments) {
    const Segment& segment = *owned;
    if (segment.size == 0) continue;
    // A constant-group segment is checked only for nonzero bytes and never for its address.
    if (segment.group && (segment.group->attributes & AttrC)) {
      if (auto span = unloaded_bytes(link, segment))
        error(link, format("segment '%s' is not loaded, but holds code or data at %8.8llX - %8.8llX",
                           segment.name.c_str(), static_cast<unsigned long long>(span->first),
                           static_cast<unsigned long long>(span->second)));
      continue;
    }
    // Paged segments carry their bank above the 16 bits (HCS12).
    if (segment.address == kUnset || segment.paged) continue;
    uint64_t end = uint64_t{segment.address} + segment.size;
    if (end > kMemoryEnd) {
      error(link, format("segment '%s' at %8.8X reaches %8.8llX, past the end of memory at 0000FFFF",
                         segment.name.c_str(), segment.address,
                         static_cast<unsigned long long>(end - 1)));
      continue;
    }
    // With no memory statements there is nothing to check the segment against.
    if (link.memory.empty()) continue;
    if (auto outside = first_outside(link.memory, segment.address, end))
      warning(link, format("segment '%s' at %8.8X - %8.8X leaves the script's memory blocks at %8.8X",
                           segment.name.c_str(), segment.address, static_cast<unsigned>(end - 1),
                           static_cast<unsigned>(*outside)));
  }
}

// The result is the number of errors this call added, not counting those from the default
// placement.
int place_segments(Link& link) {
  long errors_before = link.errors;
  check_script(link);
  // Script errors stop placement before any segment moves.
  if (link.errors != errors_before) return static_cast<int>(link.errors - errors_before);
  // Each layout entry is tied to its script group by a name match that ignores case. check_script
  // has already ruled out duplicate names, so at most one group matches.
  for (LayoutEntry& entry : link.layout)
    for (auto& group : link.script_groups)
      if (equal_nocase(group->name, entry.group_name)) entry.group = group.get();
  // The script's groups and layout are used only when both were given; otherwise both are ignored
  // with a warning.
  if (link.have_groups && link.have_layout) {
    layout_placement(link);
  } else {
    if (link.have_groups) warning(link, "command line options obeyed, group definition(s) ignored");
    if (link.have_layout) warning(link, "command line options obeyed, layout definition ignored");
    default_grouping(link);
    long before_default = link.errors;
    default_placement(link);
    // Its errors are counted, but the default placement itself never fails.
    errors_before += link.errors - before_default;
  }
  // A segment with no address that is neither "abs" nor in a constant group keeps its reloc_base
  // as it was.
  for (auto& segment : link.segments) {
    if (segment->address != kUnset) segment->reloc_base = segment->address;
    // Constants ("abs") that no -R option places are absolute values.
    else if (equal_nocase(segment->name, "abs") || (segment->group && (segment->group->attributes & AttrC)))
      segment->reloc_base = 0;
  }
  return static_cast<int>(link.errors - errors_before);
}

}  // namespace zun::vlk

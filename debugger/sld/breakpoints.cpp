// The debugger's breakpoint records and their planting. A record is armed
// (planted in the simulator) when it has an address, is enabled and is wanted
// for the coming run; the simulator entry of an address is shared by all
// records there, so every record is disarmed before it is freed.
#include "debugger/sld/breakpoints.h"

#include "common/format.h"

#include <cstdio>

namespace zun::sld {

// The line must match, and kAnyNumber2 ignores the second number. With no module given, only a
// record that has neither module nor module name matches. Otherwise a record matches when it holds
// the same module or the module's name, so a record kept by name finds a reloaded module.
bool SldBreakpoint::matches(const DebugModule* m, uint32_t l, uint32_t n2) const {
  if (line != l) return false;
  if (n2 != kAnyNumber2 && n2 != number2) return false;
  if (!m) return module == nullptr && module_name.empty();
  return module == m || module_name == m->name;
}

SldBreakpoints::SldBreakpoints(Sld& model, TargetAccess& target, SldHost& host)
    : model_(model), target_(target), host_(host) {}

void SldBreakpoints::arm(SldBreakpoint& bp) {
  // A record already planted is left alone. A negative slot means the simulator refused; the first
  // refused address since full_ was cleared is kept for the message in sld_bp_plant_all.
  if (bp.flags & BP_PLANTED) return;
  int slot = target_.target_set_breakpoint(bp.address);
  if (slot < 0) {
    if (!full_) full_at_ = bp.address;
    full_ = true;
    return;
  }
  bp.sim_slot = slot;
  bp.flags |= BP_PLANTED;
}

void SldBreakpoints::disarm(SldBreakpoint& bp) {
  if (!(bp.flags & BP_PLANTED)) return;
  // The simulator entry is cleared by address and slot together, and the record then counts as
  // unplanted.
  target_.target_clear_breakpoint(bp.address, bp.sim_slot);
  bp.sim_slot = -1;
  bp.flags &= static_cast<uint8_t>(~BP_PLANTED);
}

void SldBreakpoints::apply_rule(SldBreakpoint& bp) {
  // Address 0 means unresolved: such a record is neither armed nor disarmed.
  if (bp.address == 0) return;
  if ((bp.flags & BP_WANTED) && bp.enabled)
    arm(bp);
  else
    disarm(bp);
}

void SldBreakpoints::free_all(std::list<SldBreakpoint>& list) {
  // Each record is disarmed before the list drops it, so nothing stays planted for a record that
  // no longer exists.
  for (SldBreakpoint& bp : list) disarm(bp);
  list.clear();
}

uint32_t SldBreakpoints::user_address(const SldBreakpoint& bp) const {
  // A resolved or module-less record reports its stored address. Otherwise the first point on its
  // line is looked up, giving 0 when the line has none.
  if ((bp.flags & BP_RESOLVED) || !bp.module) return bp.address;
  const ExecPoint* p = bp.module->first_point_on_line(bp.line);
  return p ? p->address : 0;
}

bool SldBreakpoints::enabled_user_at(uint32_t address) const {
  // Any enabled user record at the address counts, resolved or not.
  for (const SldBreakpoint& bp : user_)
    if (bp.address == address && bp.enabled) return true;
  return false;
}

SldBreakpoint& SldBreakpoints::append(std::list<SldBreakpoint>& list, const DebugModule* module,
                                      uint32_t line, uint32_t number2, uint32_t address) {
  // New records start enabled and wanted. The module's name is copied, so the record can still be
  // matched once its module pointer is dropped.
  SldBreakpoint& bp = list.emplace_back();
  bp.line = line;
  bp.number2 = number2;
  bp.address = address;
  bp.enabled = true;
  bp.flags = BP_WANTED;
  bp.module = module;
  if (module) bp.module_name = module->name;
  return bp;
}

void SldBreakpoints::bp_clear_all() {
  free_all(user_);
  free_all(targets_);
  // Scratch records are reset in place, not removed, because sld_bp_set_scratch reaches them by
  // position.
  for (SldBreakpoint& bp : scratch_) {
    disarm(bp);
    bp = SldBreakpoint{};
  }
}

void SldBreakpoints::sld_bp_session_reset() {
  free_all(targets_);
  for (auto it = user_.begin(); it != user_.end();) {
    // Start and exit records are erased. Every other user record stays, disarmed, and the
    // simulator's table is then emptied as a whole.
    if (it->flags & (BP_START | BP_EXIT)) {
      disarm(*it);
      it = user_.erase(it);
    } else {
      disarm(*it);
      ++it;
    }
  }
  for (SldBreakpoint& bp : scratch_) disarm(bp);
  target_.target_clear_all_breakpoints();
}

void SldBreakpoints::sld_bp_session_open() {
  free_all(targets_);
  // Every user record becomes wanted again and gets back an enabled state that a hit had suspended
  // through was_enabled.
  for (SldBreakpoint& bp : user_) {
    disarm(bp);
    bp.flags |= BP_WANTED;
    if (bp.was_enabled) {
      bp.enabled = true;
      bp.was_enabled = false;
    }
    if (!bp.module) {
      // The program may have been rebuilt: the line is found again in the
      // module of that name, or the breakpoint rests until it comes back.
      bp.module = model_.sld_module_find(bp.module_name);
      if (!bp.module) {
        // With address 0 and no BP_RESOLVED, the record stays out of the simulator until its
        // module is found and sld_bp_plant_all resolves it.
        bp.address = 0;
        bp.flags &= static_cast<uint8_t>(~BP_RESOLVED);
      }
    }
  }
  for (SldBreakpoint& bp : scratch_) disarm(bp);
  target_.target_clear_all_breakpoints();
}

void SldBreakpoints::sld_bp_session_close() {
  for (SldBreakpoint& bp : targets_) disarm(bp);
  for (SldBreakpoint& bp : user_) {
    disarm(bp);
    bp.flags &= static_cast<uint8_t>(~BP_RESOLVED);
    // Dropping the module pointer and BP_RESOLVED leaves only the name, so the next
    // sld_bp_session_open looks the module up afresh.
    bp.module = nullptr;
  }
  for (SldBreakpoint& bp : scratch_) disarm(bp);
}

SldBreakpoint& SldBreakpoints::sld_bp_add_temporary(const DebugModule* module, uint32_t line,
                                                    uint32_t number2, uint32_t address,
                                                    bool in_frame) {
  // An enabled user breakpoint serves at its own address only: a line may
  // have several points (a for loop's increment behind its body), and a stop
  // wanted at another of them needs a record of its own. A disabled one is
  // left as the user set it and the stop gets a record of its own.
  for (SldBreakpoint& bp : user_) {
    if (bp.matches(module, line, kAnyNumber2) && bp.enabled && user_address(bp) == address) {
      bp.flags |= BP_WANTED;
      return bp;
    }
  }
  SldBreakpoint* found = nullptr;
  for (SldBreakpoint& bp : targets_) {
    // Target records are first matched by address alone.
    if (bp.address == address) {
      found = &bp;
      break;
    }
  }
  // By line only while the address is unknown: two points of one line may
  // carry the same second number at different addresses.
  if (!found && address == 0) {
    for (SldBreakpoint& bp : targets_) {
      if (bp.matches(module, line, number2)) {
        found = &bp;
        break;
      }
    }
  }
  if (found) {
    // Wanted already in this command: a stop for every call there wins.
    if ((found->flags & BP_WANTED) && !(found->flags & BP_IN_FRAME)) in_frame = false;
    found->flags |= BP_WANTED;
    // A reused target record keeps its previous enabled state in was_enabled before it is enabled
    // for this command.
    found->was_enabled = found->enabled;
    found->enabled = true;
  } else {
    found = &append(targets_, module, line, number2, address);
  }
  // The flag is set or cleared on every call. For example, a record wanted earlier in this command
  // without BP_IN_FRAME stays without it, even when in_frame is asked now.
  if (in_frame)
    found->flags |= BP_IN_FRAME;
  else
    found->flags &= static_cast<uint8_t>(~BP_IN_FRAME);
  return *found;
}

SldBreakpoint& SldBreakpoints::sld_bp_add_user(const DebugModule* module, uint32_t line,
                                               uint32_t address) {
  // Adding a line that already has a user record gives that record back, wanted and with a
  // suspended enabled state restored, rather than a duplicate.
  if (SldBreakpoint* bp = sld_bp_find_user(module, line)) {
    bp->flags |= BP_WANTED;
    if (bp->was_enabled) {
      bp->was_enabled = false;
      bp->enabled = true;
    }
    return *bp;
  }
  return append(user_, module, line, kAnyNumber2, address);
}

SldBreakpoint& SldBreakpoints::sld_bp_add_session(const DebugModule* module, uint32_t line,
                                                  uint32_t address, uint8_t flag) {
  // users_own is taken before sld_bp_add_user, since a record always exists afterwards. The flag,
  // such as BP_START or BP_EXIT, is set only on a record this call created, so
  // sld_bp_session_reset erases only those.
  bool users_own = sld_bp_find_user(module, line) != nullptr;
  SldBreakpoint& bp = sld_bp_add_user(module, line, address);
  // Disarmed while the old address is still stored, so the simulator entry at the old address is
  // the one cleared.
  disarm(bp);
  bp.address = address;
  bp.flags |= BP_RESOLVED;
  if (!users_own) bp.flags |= flag;
  return bp;
}

SldBreakpoint* SldBreakpoints::sld_bp_find_user(const DebugModule* module, uint32_t line) {
  for (SldBreakpoint& bp : user_)
    if (bp.matches(module, line, kAnyNumber2)) return &bp;
  return nullptr;
}

bool SldBreakpoints::sld_bp_remove_user(const DebugModule* module, uint32_t line) {
  for (auto it = user_.begin(); it != user_.end(); ++it) {
    // Only the first matching record is removed.
    if (it->matches(module, line, kAnyNumber2)) {
      disarm(*it);
      user_.erase(it);
      return true;
    }
  }
  return false;
}

void SldBreakpoints::sld_bp_set_enabled(SldBreakpoint& bp, bool enabled) {
  bp.enabled = enabled;
  // was_enabled is cleared so that a later rearm, restore or session open does not override the
  // user's choice.
  bp.was_enabled = false;
  // A disabled breakpoint leaves the simulator at once: the simulator
  // window's own Run must not stop there either.
  apply_rule(bp);
}

bool SldBreakpoints::sld_bp_plant_all() {
  host_.wait_cursor(true);
  host_.status_text("Setting target breakpoints");
  full_ = false;
  // Entries that someone else removed from the simulator are planted anew.
  for (uint32_t address : target_.target_forget_lost()) {
    for (auto* list : {&user_, &targets_}) {
      for (SldBreakpoint& bp : *list) {
        if (bp.address == address) bp.flags &= static_cast<uint8_t>(~BP_PLANTED);
      }
    }
    for (SldBreakpoint& bp : scratch_)
      if (bp.address == address) bp.flags &= static_cast<uint8_t>(~BP_PLANTED);
  }
  for (SldBreakpoint& bp : user_) {
    // User records are resolved here on demand. The old address is disarmed before the new one, or
    // 0 when the line has no point, is stored.
    if ((bp.flags & BP_RESOLVED) || !bp.module) continue;
    const ExecPoint* p = bp.module->first_point_on_line(bp.line);
    disarm(bp);
    bp.address = p ? p->address : 0;
    bp.flags |= BP_RESOLVED;
  }
  for (SldBreakpoint& bp : user_) apply_rule(bp);
  // Where an enabled user breakpoint stands, the target records go; at a
  // disabled one they stay, so that the run still stops there.
  for (auto it = targets_.begin(); it != targets_.end();) {
    // Target records at an enabled user address, and those not wanted for this run, are erased
    // after disarming.
    if (enabled_user_at(it->address) || !(it->flags & BP_WANTED)) {
      disarm(*it);
      it = targets_.erase(it);
      continue;
    }
    apply_rule(*it);
    ++it;
  }
  for (SldBreakpoint& bp : scratch_)
    if (bp.address) arm(bp);
  // The message names only the first refused address, and a false result tells the caller that
  // some breakpoint was not planted.
  if (full_)
    host_.out_print(format("The simulator's breakpoint table is full: a breakpoint at 0x%04X "
                           "and others were not set\n",
                           full_at_));
  host_.status_text("");
  host_.wait_cursor(false);
  return !full_;
}

SldBreakpoint* SldBreakpoints::sld_bp_hit(uint32_t address) {
  SldBreakpoint* found = nullptr;
  // The search order is scratch, then target, then user records, and the first match wins; scratch
  // records never match address 0. The found record is disabled and disarmed. A user record that
  // was enabled remembers that in was_enabled, for sld_bp_rearm and sld_bp_restore_enabled.
  for (SldBreakpoint& bp : scratch_)
    if (!found && address && bp.address == address) found = &bp;
  for (SldBreakpoint& bp : targets_)
    if (!found && bp.address == address) found = &bp;
  bool user = false;
  for (SldBreakpoint& bp : user_) {
    if (!found && bp.address == address) {
      found = &bp;
      user = true;
    }
  }
  if (!found) return nullptr;
  if (user && found->enabled) found->was_enabled = true;
  found->enabled = false;
  disarm(*found);
  return found;
}

void SldBreakpoints::sld_bp_rearm(uint32_t address) {
  SldBreakpoint* found = nullptr;
  // The search order is scratch, user records holding was_enabled, then target records. The found
  // record is enabled and armed again.
  for (SldBreakpoint& bp : scratch_)
    if (!found && address && bp.address == address) found = &bp;
  for (SldBreakpoint& bp : user_)
    if (!found && bp.address == address && bp.was_enabled) found = &bp;
  for (SldBreakpoint& bp : targets_)
    if (!found && bp.address == address) found = &bp;
  if (!found) return;
  found->enabled = true;
  found->was_enabled = false;
  arm(*found);
}

void SldBreakpoints::sld_bp_restore_enabled() {
  // was_enabled is kept, so a later sld_bp_rearm can still find the record.
  for (SldBreakpoint& bp : user_)
    if (bp.was_enabled) bp.enabled = true;
}

void SldBreakpoints::sld_bp_suspend_all() {
  // The enabled states are saved in was_enabled, for sld_bp_restore_enabled and
  // sld_bp_session_open.
  for (SldBreakpoint& bp : user_) {
    bp.was_enabled = bp.enabled;
    bp.enabled = false;
  }
}

void SldBreakpoints::sld_bp_unwant_targets() {
  // The records stay planted here; the next sld_bp_plant_all erases those still not wanted.
  for (SldBreakpoint& bp : targets_) bp.flags &= static_cast<uint8_t>(~(BP_WANTED | BP_TURN));
}

void SldBreakpoints::sld_bp_disarm_targets() {
  for (SldBreakpoint& bp : targets_) disarm(bp);
}

bool SldBreakpoints::sld_bp_planted_at(uint32_t address) const {
  for (const SldBreakpoint& bp : scratch_)
    if (address && bp.address == address && (bp.flags & BP_PLANTED)) return true;
  for (const auto* list : {&targets_, &user_})
    for (const SldBreakpoint& bp : *list)
      if (bp.address == address && (bp.flags & BP_PLANTED)) return true;
  return false;
}

bool SldBreakpoints::targets_only_at(uint32_t address, uint8_t required) const {
  // True only when some planted target record stands at the address, each planted one there
  // carries all the required bits, and no simulator-window stop, planted scratch record or planted
  // user record is there. With required 0, only the first and last conditions count.
  if (target_.target_window_stops_at(address)) return false;
  for (const SldBreakpoint& bp : scratch_)
    if (address && bp.address == address && (bp.flags & BP_PLANTED)) return false;
  for (const SldBreakpoint& bp : user_)
    if (bp.address == address && (bp.flags & BP_PLANTED)) return false;
  bool any = false;
  for (const SldBreakpoint& bp : targets_) {
    if (bp.address != address || !(bp.flags & BP_PLANTED)) continue;
    if ((bp.flags & required) != required) return false;
    any = true;
  }
  return any;
}

bool SldBreakpoints::sld_bp_in_frame_only_at(uint32_t address) const {
  return targets_only_at(address, BP_IN_FRAME);
}

bool SldBreakpoints::sld_bp_targets_only_at(uint32_t address) const {
  return targets_only_at(address, 0);
}

bool SldBreakpoints::sld_bp_turns_only_at(uint32_t address) const {
  return targets_only_at(address, BP_TURN);
}

void SldBreakpoints::sld_bp_set_scratch(int which, uint32_t address) {
  // at() throws for an index out of range. Address 0 disables the record; any other address is
  // armed at the next sld_bp_plant_all.
  SldBreakpoint& bp = scratch_.at(static_cast<size_t>(which));
  disarm(bp);
  bp.address = address;
  bp.enabled = address != 0;
}

// ---- the "Breakpoints" dialog ----

std::vector<std::string> SldBreakpoints::sld_bp_dialog_lines() const {
  std::vector<std::string> lines;
  // Records without a module are left out here, as in sld_bp_dialog_has_rows and
  // sld_bp_dialog_find, so the listed rows and the rows that can be found agree.
  for (const SldBreakpoint& bp : user_) {
    if (!bp.module) continue;
    lines.push_back(format("at line %d: in '%s'  ", static_cast<int>(bp.line),
                           bp.module->file_name.c_str()) +
                    (bp.enabled ? "Enabled" : "Disabled"));
  }
  if (lines.empty()) lines.emplace_back("No Breakpoints");
  return lines;
}

bool SldBreakpoints::sld_bp_dialog_has_rows() const {
  for (const SldBreakpoint& bp : user_)
    if (bp.module) return true;
  return false;
}

SldBreakpoint* SldBreakpoints::sld_bp_dialog_find(const std::string& text) {
  int line = 0;
  int used = 0;
  if (std::sscanf(text.c_str(), "at line %d: in '%n", &line, &used) != 1 || used == 0) return nullptr;
  size_t end = text.find('\'', static_cast<size_t>(used));
  if (end == std::string::npos) return nullptr;
  std::string file = text.substr(static_cast<size_t>(used), end - static_cast<size_t>(used));
  for (SldBreakpoint& bp : user_)
    if (bp.module && bp.module->file_name == file && bp.line == static_cast<uint32_t>(line))
      return &bp;
  return nullptr;
}

std::string SldBreakpoints::sld_bp_dialog_toggle_text(const std::string& text) {
  SldBreakpoint* bp = sld_bp_dialog_find(text);
  // Text that names no record reads "Enable".
  return bp && bp->enabled ? "Disable" : "Enable";
}

void SldBreakpoints::sld_bp_dialog_toggle(const std::string& text) {
  if (SldBreakpoint* bp = sld_bp_dialog_find(text)) sld_bp_set_enabled(*bp, !bp->enabled);
}

void SldBreakpoints::sld_bp_dialog_remove(const std::string& text) {
  SldBreakpoint* bp = sld_bp_dialog_find(text);
  if (!bp) return;
  // The record is erased by its identity, the one sld_bp_dialog_find returned.
  for (auto it = user_.begin(); it != user_.end(); ++it) {
    if (&*it == bp) {
      disarm(*it);
      user_.erase(it);
      return;
    }
  }
}

void SldBreakpoints::sld_bp_dialog_remove_all() { free_all(user_); }

}  // namespace zun::sld

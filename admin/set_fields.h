#pragma once
// The fields `set` changes, FIELD=VALUE as a sysop types them, each checked against what the
// door can hold.
#include <string>
#include <string_view>
#include <vector>

#include "common/settings.h"
#include "door/players/player_record.h"

namespace kestrine::admin {

// Applies every assignment to record, a date kept in the form dates; nothing when any is
// wrong, and then why (one line per wrong assignment) in problems.
bool ApplyAssignments(players::PlayerRecord& record, const std::vector<std::string>& assignments, DatesRule dates,
                      std::vector<std::string>& problems);

// The field names, for the usage text and the manual page.
std::string SettableFields();

}  // namespace kestrine::admin

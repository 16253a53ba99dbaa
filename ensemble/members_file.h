// A members file: a user's own design of ensemble members as CSV.
//
// The first line names the columns, any subset of bw_ft, tfm_min, n_factor
// and vol_acre_ft in any order; every further line is one member with a
// number in each column. A column left out keeps the data set's value (after
// its defaults). Blank lines are skipped; fields may be surrounded by blanks;
// lines may end in CR LF.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/record_format.h"
#include "ensemble/member_values.h"

namespace flumex {

// The file's members, each starting from `centre`; nullopt with a message
// naming the file, the line and the column in `error`. More than
// `max_members` members is an error too, and so is input that ends before
// its end (the source's ReadFault).
std::optional<std::vector<MemberValues>> ReadMembersFile(LineSource& in, const std::string& name,
                                                         const MemberValues& centre,
                                                         std::uint64_t max_members,
                                                         std::string& error);

}  // namespace flumex

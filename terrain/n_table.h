// The table from land-cover class to Manning n, read from a CSV file of
// lines "class,n" (a first line that is not numbers is a header).
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace flumex::terrain {

// Reads the table from text, naming the file and line in *error when a line
// is not a class and an n between 0 and 1, or a class is given twice.
bool ParseNTable(std::string_view text, const std::string& name, std::map<int, double>* table,
                 std::string* error);

}  // namespace flumex::terrain

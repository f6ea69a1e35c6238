// tx2014 --reorganiza [--pasta PASTA]: the data folder's tables packed and
// their indexes built anew without the screen (maintenance/reorganise.hpp),
// refused while another terminal has the folder open. One line per table,
// then a count; exit 0 when every table was reorganised, 1 when the folder
// was in use or a table failed, 2 for bad usage.
#pragma once

#include <string>
#include <vector>

namespace tx::shell {

int reorganiza(const std::vector<std::string>& args);

}  // namespace tx::shell

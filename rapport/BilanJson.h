#pragma once

#include <nlohmann/json.hpp>

#include "rapport/Sommaire.h"

// The summary for programs: the first line of the match file, then the same figures as the
// terminal's summary, numbers as numbers.
namespace BilanJson {

nlohmann::ordered_json Json(const TSommaire& s);

}  // namespace BilanJson

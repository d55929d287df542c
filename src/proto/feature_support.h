// Where each feature may be set, as descriptor.proto's FeatureSet declares it: the kinds of
// element it targets, and the edition that introduced it.
#pragma once

#include <vector>

#include "proto/pool.h"

namespace velto::proto {

// Adds an error for every field option of `file` that its edition no longer has (`ctype` from
// edition 2024 on).
void check_removed_options(const File& file, std::vector<Diagnostic>& errors);

// Adds an error for every `features.NAME` of `file` set where protoc refuses it.
void check_feature_support(const Pool& pool, const File& file, std::vector<Diagnostic>& errors);

}  // namespace velto::proto

// SPDX-License-Identifier: GPL-3.0-or-later
// The trained digit network as built into the program (model/digits.onnx),
// or an empty string in a build made before any network was trained.
#pragma once

#include <string>

namespace quendle::vision {

std::string digit_model();

}  // namespace quendle::vision

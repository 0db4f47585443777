// SPDX-License-Identifier: GPL-3.0-or-later
// The trained digit networks as built into the program: the photos'
// (model/digits.onnx) and the screens' and marks' (model/screen_digits.onnx),
// or an empty string in a build made before any network was trained.
#pragma once

#include <string>

namespace quendle::vision {

std::string digit_model();
std::string screen_digit_model();

}  // namespace quendle::vision

// Halves the sample rate behind a windowed-sinc low-pass, so nothing above ~0.45 of the new rate
// folds back.
#pragma once

#include <vector>

std::vector<double> decimate_by_two(const std::vector<double>& x, double cutoff_fraction);

// The ocean swell: a slow wave envelope over brown and pink noise.
#pragma once

// Swell 0.08..0.32 at time t for ocean complexity m; above 0.5 a second, slower wave joins in.
double ocean_swell(double t, double m);

// One channel of the ocean layer before its low-pass.
inline double ocean_layer(double swell, double level, double brown, double pink) {
    return swell * level * (1.3 * pink + brown);
}

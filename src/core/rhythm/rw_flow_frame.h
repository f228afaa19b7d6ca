// What the flow layer decides for one eighth-note step.
#pragma once

#include <cstdint>

struct rw_flow_frame {
    double tempo; // tempo factor
    double melody_gain;
    double bass_gain;
    double pad_gain;
    double drums_gain;
    double warmth_offset;
    double width;
    double wet;
    double blend;    // 0..1, share of style_b
    int32_t style_a; // groove styles: 0..9 rows, 10 none, 11..13 brushed, -1 no groove
    int32_t style_b;
};

inline constexpr rw_flow_frame rw_flow_neutral{1.0, 1.0, 1.0, 1.0, 1.0, 0.0, 1.0, 1.0, 0.0, 0, 0};

// The lane tests are built once per instruction set; on a processor without the set a binary
// was built for, its tests skip themselves.
#pragma once

// Null where this processor runs what this file was built for, else why not.
inline const char* lanes_missing() {
#if defined(__AVX512F__)
    if (!__builtin_cpu_supports("avx512f") || !__builtin_cpu_supports("avx512dq") ||
        !__builtin_cpu_supports("avx512vl"))
        return "no AVX-512 here";
#endif
#if defined(__AVX2__)
    if (!__builtin_cpu_supports("avx2")) return "no AVX2 here";
#endif
    return nullptr;
}

#pragma once
// For the picture conversions and kernels: VT_WIDE_CLONES before a function
// gives it an AVX2 copy beside the plain one, picked when the program loads
// by what the processor has. A thread-sanitized build does without: the
// picking function would be instrumented and run before the sanitizer's
// runtime is ready, crashing the program at load.

#include "platform/Sanitizers.h"

#ifdef VT_THREAD_SANITIZER
#define VT_WIDE_CLONES
#else
#define VT_WIDE_CLONES [[gnu::target_clones("avx2", "default")]]
#endif

#pragma once
// For the picture conversions and kernels: VT_WIDE_CLONES before a function
// gives it an AVX2 copy beside the plain one, picked when the program loads
// by what the processor has. A thread-sanitized build does without: the
// picking function would be instrumented and run before the sanitizer's
// runtime is ready, crashing the program at load.

#if defined(__SANITIZE_THREAD__)
#define VT_WIDE_CLONES
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VT_WIDE_CLONES
#endif
#endif
#ifndef VT_WIDE_CLONES
#define VT_WIDE_CLONES [[gnu::target_clones("avx2", "default")]]
#endif

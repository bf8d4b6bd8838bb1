#pragma once
// Which sanitizer, if any, this build runs under, for the few places that
// must step aside for one: VT_THREAD_SANITIZER and VT_ADDRESS_SANITIZER are
// defined (as 1) when it does. GCC says so by a macro, Clang by a feature.

#if defined(__SANITIZE_THREAD__)
#define VT_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VT_THREAD_SANITIZER 1
#endif
#endif

#if defined(__SANITIZE_ADDRESS__)
#define VT_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VT_ADDRESS_SANITIZER 1
#endif
#endif

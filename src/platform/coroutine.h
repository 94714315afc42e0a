#pragma once
// The coroutine library under its standard names. The WebAssembly build's libc++ has it only as
// <experimental/coroutine>; its clang finds the names in std once they are brought there.

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif

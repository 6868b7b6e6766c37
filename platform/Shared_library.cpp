/*
 * Opens a library with dlopen and looks up its entry points with dlsym, keeping the text of the
 * first failure in why_, which also makes ok() false.
 */
#include "platform/Shared_library.h"

#include <dlfcn.h>

namespace kolvex::platform {

Shared_library::Shared_library(const char* soname) : soname_(soname) {
    handle_ = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* e = ::dlerror();
        why_ = "cannot open " + soname_ + ": " + (e ? e : "unknown error");
    }
}

void* Shared_library::symbol(const char* name) {
    void* p = handle_ ? ::dlsym(handle_, name) : nullptr;
    if (!p && why_.empty()) why_ = soname_ + " has no " + name;
    return p;
}

}  // namespace kolvex::platform

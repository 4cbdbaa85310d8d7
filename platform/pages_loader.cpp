/*
 * Finds the page printing module on the first print that needs it, looks up its entry function and
 * passes that print and later ones straight to it. A failed search is not remembered, so the next
 * print tries again.
 */
#include "platform/pages_loader.h"

#include <dlfcn.h>

#include "platform/userdirs.h"

namespace plat {

namespace {

constexpr const char* kModule = "libzeltorix-pages.so";
// Must match the extern "C" name in pages_module.cpp, as Entry must match its parameters: dlsym
// checks no types.
constexpr const char* kEntry = "zeltorixDeliverPrintedPages";

using Entry = bool (*)(const PageJob&, const std::vector<uint8_t>&, std::string&, std::string&);

}  // namespace

std::vector<std::string> pageModulePlaces() {
    const std::string dir = programDirectory();
    if (dir.empty()) return {};
    return {dir + "/" + kModule, dir + "/../lib/zeltorix/" + kModule};
}

bool deliverPagesFromModule(const PageJob& job, const std::vector<uint8_t>& bytes, std::string& jobId,
                            std::string& error) {
    static Entry entry = nullptr;  // loaded once, kept to the end of the run
    if (entry == nullptr) {
        std::string tried;
        for (const std::string& place : pageModulePlaces()) {
            void* module = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (module == nullptr) {
                // dlerror clears its message when read, so it is read just once here.
                tried += (tried.empty() ? "" : "; ") + std::string(dlerror());
                continue;
            }
            entry = reinterpret_cast<Entry>(dlsym(module, kEntry));
            // The module stays open from here on, since entry points into it.
            if (entry != nullptr) break;
            tried += (tried.empty() ? "" : "; ") + place + ": no " + kEntry;
            dlclose(module);
        }
        if (entry == nullptr) {
            error = "the page printing module cannot be loaded (" +
                    (tried.empty() ? std::string(kModule) : tried) + ")";
            return false;
        }
    }
    return entry(job, bytes, jobId, error);
}

}  // namespace plat

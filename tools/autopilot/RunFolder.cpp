/*
 * Settles the path once, in the constructor, and sets the temporary flag only after a folder was
 * really made, so the destructor deletes nothing else.
 */
#include "RunFolder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

RunFolder::RunFolder(const std::string& named) : path(named) {
    if (!path.empty()) return;
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tonalwayfarer-run-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    // mkdtemp writes the final name over the X's, so it needs a writable, terminated buffer.
    name.push_back('\0');
    if (!mkdtemp(name.data())) {
        std::fprintf(stderr, "no temporary folder for the records (%s: %s); they are not kept\n", pattern.c_str(),
                     std::strerror(errno));
        return;
    }
    path = name.data();
    temporary = true;
}

RunFolder::~RunFolder() {
    if (!temporary) return;
    // The error_code overload reports a failed removal without throwing from the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

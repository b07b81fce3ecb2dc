// A fresh folder under the system's temporary directory, removed with its
// contents when the test ends.
#pragma once

#include <cstdlib>
#include <string>

#include "platform/base/files.h"

struct TempDir {
    std::string path;
    TempDir() {
        const char* base = std::getenv("TMPDIR");
        std::string tmpl = std::string(base && *base ? base : "/tmp") + "/pf-test-XXXXXX";
        if (char* p = ::mkdtemp(tmpl.data())) path = p;
    }
    ~TempDir() {
        if (!path.empty()) pf::removeTree(path);
    }
    std::string operator/(const std::string& name) const { return pf::pathJoin(path, name); }
};

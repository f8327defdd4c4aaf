#pragma once
// Two joined pseudo-terminals made by socat: what one end writes the other
// reads, with the terminal settings of a real serial line on each end.

#include <sys/types.h>

#include <filesystem>
#include <string>

#include "support/TempDir.h"

namespace qk::test {

class PtyPair {
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    // The device paths (links to /dev/pts/N).
    std::string Near() const { return (dir_.path() / "near").string(); }
    std::string Far() const { return (dir_.path() / "far").string(); }

private:
    TempDir dir_;
    pid_t pid_ = -1;
};

}  // namespace qk::test

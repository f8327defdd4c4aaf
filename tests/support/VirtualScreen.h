#pragma once
// A screen of its own for the tests that judge windows as a user sees them:
// an X server (Xvfb) on a display number it picks free, with a window
// manager (openbox) that frames the windows; both stop with the object.
#include <sys/types.h>

#include <string>

namespace qk::test {

class VirtualScreen {
public:
    VirtualScreen(int width = 1366, int height = 768);
    ~VirtualScreen();
    VirtualScreen(const VirtualScreen&) = delete;
    VirtualScreen& operator=(const VirtualScreen&) = delete;

    // ":N", for DISPLAY.
    const std::string& Display() const { return display_; }

private:
    void Stop();

    pid_t server_ = -1;
    pid_t manager_ = -1;
    std::string display_;
};

}  // namespace qk::test

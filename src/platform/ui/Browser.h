#pragma once
#include <string>

#include "platform/text/Port.h"

namespace qk::ui {

// Opens web pages and links in the user's browser.
class Browser {
public:
    virtual ~Browser() = default;
    virtual void OpenUrl(const std::string& url) = 0;
};

inline Port<Browser> BrowserPort{"Browser"};

// The desktop's browser.
class DesktopBrowser final : public Browser {
public:
    void OpenUrl(const std::string& url) override;
};

}  // namespace qk::ui

#pragma once
#include <vector>

#include "platform/report/Output.h"

namespace qk::test {

// Takes every preview's pages instead of opening the window, for its lifetime.
struct PreviewTaker final : report::PreviewPort {
    PreviewTaker() { report::SetPreviewPort(this); }
    ~PreviewTaker() override { report::SetPreviewPort(nullptr); }
    PreviewTaker(const PreviewTaker&) = delete;
    PreviewTaker& operator=(const PreviewTaker&) = delete;
    void Show(report::PreparedReport& p) override { shown.push_back(p); }
    std::vector<report::PreparedReport> shown;
};

}  // namespace qk::test

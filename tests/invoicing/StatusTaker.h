#pragma once
// The engines' status steps taken in order, and shown in the fiscal data
// module's window as the program shows them.
#include <string>
#include <vector>

#include "invoicing/DM_DFE.h"
#include "invoicing/StatusDisplay.h"

namespace qk::test {

class StatusTaker final : public invoicing::StatusDisplay {
public:
    struct Step {
        bool success;
        std::string title;
        std::string detail;
        bool operator==(const Step&) const = default;
    };
    // A hidden window is a step with an empty title.
    static constexpr const char* kHidden = "(fechada)";

    explicit StatusTaker(invoicing::TDM_DFE& dfe) : dfe_(dfe) {}
    void ShowStatus(bool success, const std::string& title, const std::string& detail) override {
        steps.push_back({success, title, detail});
        dfe_.ShowStatus(success, title, detail);
    }
    void HideStatus() override {
        steps.push_back({true, kHidden, ""});
        dfe_.HideStatus();
    }
    // The titles in order, red ones marked "x " and green ones "ok ".
    std::vector<std::string> Titles() const {
        std::vector<std::string> titles;
        for (const Step& s : steps) titles.push_back((s.title == kHidden ? "" : s.success ? "ok " : "x ") + s.title);
        return titles;
    }

    std::vector<Step> steps;

private:
    invoicing::TDM_DFE& dfe_;
};

}  // namespace qk::test

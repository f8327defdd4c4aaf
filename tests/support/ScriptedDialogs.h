#pragma once
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ui/Dialogs.h"

namespace qk::test {

// Records every message shown and answers from a script; installed for its
// lifetime. With an empty script it answers the box's default button. Two
// stations a test runs on threads of its own may show a message at once.
class ScriptedDialogs final : public ui::DialogPort {
public:
    ScriptedDialogs() { ui::SetDialogPort(this); }
    ~ScriptedDialogs() override { ui::SetDialogPort(nullptr); }

    ui::MsgButton Show(const ui::Message& m) override {
        const std::lock_guard held(lock_);
        shown.push_back(m);
        if (answers.empty()) return m.defaultButton;
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
    std::string PickFile(const ui::FileRequest& r) override { return Next(files, r.title); }
    std::string PickFolder(const std::string& title, const std::string&) override {
        return Next(folders, title);
    }

    std::vector<std::string> Texts() const {
        std::vector<std::string> t;
        for (auto& m : shown) t.push_back(m.text);
        return t;
    }

    std::vector<ui::Message> shown;
    std::deque<ui::MsgButton> answers;
    std::deque<std::string> files;
    std::deque<std::string> folders;
    std::vector<std::string> pickerTitles;

private:
    std::string Next(std::deque<std::string>& q, const std::string& title) {
        const std::lock_guard held(lock_);
        pickerTitles.push_back(title);
        if (q.empty()) return {};
        auto v = q.front();
        q.pop_front();
        return v;
    }
    std::mutex lock_;
};

}  // namespace qk::test

#pragma once
#include <string>
#include <vector>

namespace qk::app {
class TDM;
}

namespace qk::invoicing {

class TDM_DFE;

// What finishing the due postings came to, a line a note ("Modelo 55 Série 1
// Número 42"); a note that failed has its reason after ": ".
struct DuePostings {
    std::vector<std::string> finished;
    std::vector<std::string> failed;
};

// Makes the accounts and stock movements of every note whose authorisation
// (or offline issue) was committed without them, a program stopped between
// the two commits, at any station. Each note is made whole or left due; one
// another station made meanwhile is skipped. Run at every start and when the
// notes are opened.
DuePostings FinishDuePostings(app::TDM& dm, TDM_DFE& dfe);

// FinishDuePostings, and a message of the notes finished and a warning of
// the ones still due; nothing when there were none. A failure to reach the
// list is shown and the caller goes on.
void FinishAndTellDuePostings(app::TDM& dm, TDM_DFE& dfe);

}  // namespace qk::invoicing

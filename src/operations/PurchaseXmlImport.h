#pragma once
#include <functional>
#include <string>
#include <vector>

namespace qk {
class TNotasFiscais;
}
namespace qk::registry {
class TFormBase;
class TFormSelecionaPessoa;
}  // namespace qk::registry

namespace qk::operations {

class TFormCONTAS;
class TFormEstoqueMovimentar;

// A supplier's NF-e XML brought in in one guided run: the note checked, the
// supplier found or registered, the instalments offered as payables and the
// items entered into stock. It writes nothing itself: the screens it opens do.
class PurchaseXmlImport {
public:
    explicit PurchaseXmlImport(TNotasFiscais& notes) : notes_(notes) {}

    // Imports one file; refusals are raised in Portuguese, and a recipient
    // the user does not confirm ends the run silently.
    void Import(const std::string& path);
    // Files dropped on the program: the first one only.
    void ImportDropped(const std::vector<std::string>& files);

    // The windows of the run, shown modally; each true for OK. Replaceable so
    // that a test answers them.
    std::function<bool(registry::TFormSelecionaPessoa&)> RunPersonPicker;
    std::function<bool(registry::TFormBase&)> RunPersonForm;
    std::function<bool(TFormCONTAS&)> RunPayables;
    std::function<bool(TFormEstoqueMovimentar&)> RunStockEntry;

    // The loaded note's issuer as a person: the one registered with its
    // document, the one picked among several, or a new one registered.
    int Supplier();
    // The loaded note's items offered for entry into stock for the supplier.
    void EnterIntoStock(int supplier);

private:
    TNotasFiscais& notes_;
};

// The instalment number of a duplicate: its number when it is one, else its
// place in the note counted from 1.
int InstalmentNumber(const std::string& nDup, int position);

}  // namespace qk::operations

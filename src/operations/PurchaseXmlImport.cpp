/*
 * Takes one supplier's XML note from file to payables and stock. Import loads the note into the
 * shared collection, refuses an unreadable note, a bad key or a test-environment note, and asks
 * when the recipient differs from the user. It then settles the supplier and hands the supplier's
 * ID first to the payables window and then to the stock window. Supplier and EnterIntoStock read
 * the note from the collection, so they need it loaded, and Import empties it again on leaving.
 * Each window goes through Modal, which lets a callback answer in its place.
 */
#include "operations/PurchaseXmlImport.h"

#include <QLabel>
#include <stdexcept>

#include "app/Funcoes.h"
#include "dfe/nfecomponent/NotasFiscais.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "operations/FormCONTAS.h"
#include "operations/FormEstoqueMovimentar.h"
#include "operations/OperationsCommon.h"
#include "platform/text/Strings.h"
#include "registry/FormPESSOA.h"
#include "registry/FormSelecionaPessoa.h"

namespace qk::operations {

namespace {

// Empties the collection however the run ends.
class ClearsNotes {
public:
    explicit ClearsNotes(TNotasFiscais& n) : n_(n) {}
    // Runs on a plain return and on an exception alike, so references into the collection end with
    // the scope that holds this object.
    ~ClearsNotes() { n_.Clear(); }
    ClearsNotes(const ClearsNotes&) = delete;
    ClearsNotes& operator=(const ClearsNotes&) = delete;

private:
    TNotasFiscais& n_;
};

// A callback that is set replaces the window completely. F is deduced from both arguments, so the
// callback's form type and the form's static type must be the same.
template <class F>
bool Modal(const std::function<bool(F&)>& run, F& form) {
    return run ? run(form) : form.ShowModal() == ui::ModalResult::Ok;
}

}  // namespace

int InstalmentNumber(const std::string& nDup, int position) {
    const std::string t = qk::Trim(nDup);
    // Nine digits at most keep std::stoi within int. "001" gives 1, while "12/3", an empty text or
    // ten digits give the position.
    if (t.empty() || t.size() > 9 || Funcoes::OnlyDigits(t) != t) return position;
    return std::stoi(t);
}

void PurchaseXmlImport::ImportDropped(const std::vector<std::string>& files) {
    if (!files.empty()) Import(files.front());
}

int PurchaseXmlImport::Supplier() {
    const TNFe& nfe = notes_.GetItem(0).NFe;
    registry::TFormSelecionaPessoa picker;
    const int found = picker.FindByDocument(Funcoes::OnlyDigits(nfe.Emit.CNPJCPF));
    // A positive result is the person's ID and is used without asking. A negative one needs the
    // user's choice in the picker, and zero goes on to registering a new person.
    if (found > 0) return found;
    if (found < 0) {
        if (!Modal(RunPersonPicker, picker) || picker.QRY.IsEmpty())
            throw std::runtime_error("Deve selecionar o Fornecedor. ");
        return int(picker.QRY.FieldByName("ID").AsInteger());
    }
    registry::TFormPESSOA person;
    person.LabelTITULO_TOPO->setText("Incluir Novo Fornecedor...");
    const TenderEmit& a = nfe.Emit.EnderEmit;
    person.FillFromFiscalData(Funcoes::OnlyDigits(nfe.Emit.CNPJCPF), nfe.Emit.IE, nfe.Emit.xNome, nfe.Emit.xFant, a.UF,
                              a.CEP > 0 ? std::to_string(a.CEP) : "", a.xLgr, a.nro, a.xCpl, a.xBairro, a.fone, a.cMun,
                              a.cPais);
    // The new row is posted with ID 0 before the window opens. The ID returned below is read only
    // after OK, and any other answer ends the import with an exception.
    if (person.QRY.State() == db::DatasetState::Insert && person.QRY.FieldByName("ID").IsNull()) {
        person.QRY.FieldByName("ID").SetAsInteger(0);
        person.QRY.Post();
    }
    // Seen as its base class so that Modal deduces the type RunPersonForm takes; passing person
    // directly would not compile.
    registry::TFormBase& form = person;
    if (!Modal(RunPersonForm, form)) throw std::runtime_error("Deve gravar o cadastro do Fornecedor. ");
    return int(person.QRY.FieldByName("ID").AsInteger());
}

void PurchaseXmlImport::Import(const std::string& path) {
    notes_.Clear();
    // Stands before the load, so a file that fails halfway leaves nothing behind either.
    ClearsNotes clears(notes_);
    notes_.LoadFromFile(path);
    if (notes_.Count() == 0) throw std::runtime_error("Falha ao Carregar a Nota Fiscal!");
    const TNFe& nfe = notes_.GetItem(0).NFe;
    // The Id has a letter prefix before the key; the digits alone are checked here and stored with
    // the payables.
    const std::string key = Funcoes::OnlyDigits(nfe.infNFe.Id);
    if (!pcnAuxiliar::IsValidAccessKey(key)) throw std::runtime_error("Chave de acesso invalida!\r\n" + key);
    if (nfe.Ide.tpAmb == taHomologacao)
        throw std::runtime_error("AVISO:\rA Nota Fiscal selecionada foi emitida em ambiente de HOMOLOGAÇÃO!");
    auto& user = registry::Dm().QRYUSUARIO;
    // With no user row open this stays empty, and a note that names a recipient then asks for
    // confirmation. A note without a recipient skips the question.
    const std::string userDocument = user.Active() && !user.IsEmpty() ? user.FieldByName("DOCUMENTO").AsString() : "";
    const std::string recipient = nfe.Dest.CNPJCPF;
    if (!recipient.empty() && recipient != userDocument &&
        !Funcoes::ConfirmContinue("AVISO:\rNota Fiscal selecionada contém Destinatário DIFERENTE do Usuário do "
                                  "Sistema !\r\rDestinatário da NFe: \r" +
                                  Funcoes::FormatDocument(recipient) + " " + nfe.Dest.xNome + "\r\r" +
                                  "Usuário do Sistema: " + "\r" + Funcoes::FormatDocument(userDocument) + " " +
                                  (user.Active() && !user.IsEmpty() ? user.FieldByName("NOME").AsString() : "")))
        return;
    const int supplier = Supplier();

    if (nfe.Cobr.Dup.Count() > 0) {
        TFormCONTAS payables;
        // A note whose key already has accounts is not offered again, which keeps a repeated
        // import from doubling the instalments.
        if (CountRows(payables.QRYCALCULA, {"SELECT COUNT(*) CONTA ", "FROM CONTA", "WHERE NFE_CHAVE = :NFECHAVE"},
                      {{"NFECHAVE", key}}) == 0) {
            const std::string serie = std::to_string(nfe.Ide.serie), number = std::to_string(nfe.Ide.nNF);
            payables.LabelTITULO_TOPO->setText(QString::fromStdString(
                "Parcelas a PAGAR rerefente à Nota Fiscal - Série " + serie + " Número " + number));
            for (int i = 0; i < nfe.Cobr.Dup.Count(); ++i) {
                const TDupCollectionItem& dup = nfe.Cobr.Dup.Items(i);
                payables.InsertAccount({.GenerateId = false,
                                        .PR = "P",
                                        .IdPessoa = supplier,
                                        .Valor = dup.vDup,
                                        .Vencimento = dup.dVenc,
                                        .Parcela = InstalmentNumber(dup.nDup, i + 1),
                                        .Fatura = "Nota Fiscal Série " + serie + " Número " + number,
                                        .NfeChave = key});
            }
            // Only OK commits the inserted instalments. The stock entry below follows whatever the
            // answer was, and also when the note has no instalments.
            if (Modal(RunPayables, payables)) registry::Dm().CommitRetaining();
        }
    }

    EnterIntoStock(supplier);
}

void PurchaseXmlImport::EnterIntoStock(int supplier) {
    TFormEstoqueMovimentar entry;
    entry.ImportNFeIntoStock(notes_, supplier);
    Modal(RunStockEntry, entry);
}

}  // namespace qk::operations

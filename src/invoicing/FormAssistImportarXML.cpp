/*
 * Imports people and products from a folder of NF-e XML files into registration forms that the
 * user then confirms. BTNIMPORTARClick checks the options, lists the files and creates one Run.
 * The first note of each readable file goes to Run::File, which adds rows for what is not
 * registered yet, and Run::Finish then shows the forms. The code sequence and the opening stock
 * are touched only after the item form ends with OK. The Run spans all the files, because its sets
 * keep a person or product found in several of them from being added twice.
 */
#include "invoicing/FormAssistImportarXML.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <set>
#include <stdexcept>

#include "app/DM.h"
#include "app/FormStatus.h"
#include "app/Funcoes.h"
#include "dfe/nfe/NFe.h"
#include "dfe/nfecomponent/NotasFiscais.h"
#include "dfe/nfecomponent/QkNFe.h"
#include "operations/StockMovements.h"
#include "platform/db/TransactionScope.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "platform/ui/Dialogs.h"
#include "registry/FormEstoqueItem.h"
#include "registry/StockBalance.h"
#include "registry/FormPESSOA.h"
#include "registry/ItemFromNFe.h"
#include "registry/RegistryCommon.h"

namespace qk::invoicing {

namespace fs = std::filesystem;
using namespace pcnConversao;

namespace {

// Keys above this do not fit the ID columns.
constexpr int64_t kLargestId = 2147483647;

// A product code that is a whole number, by value.
std::optional<int64_t> WholeCode(const std::string& code) {
    // At most 18 digits, which always fit an int64_t, so std::stoll cannot overflow. "00042" gives
    // 42, while "A12" and an empty code give no number.
    if (code.empty() || code.size() > 18 || Funcoes::OnlyDigits(code) != code) return std::nullopt;
    return std::stoll(code);
}

// When the form carries a function to run the dialog, that function decides; otherwise the dialog
// is shown and OK counts as true. This lets a caller answer in place of a user.
template <class F>
bool Modal(const std::function<bool(F&)>& run, F& form) {
    return run ? run(form) : form.ShowModal() == ui::ModalResult::Ok;
}

// Translates one line of the note into the values the item form is filled from. ourSale tells
// whether the company itself issued the note.
registry::NFeItem ItemOf(const TDetCollectionItem& det, bool ourSale) {
    const TProd& p = det.Prod;
    const TICMS& icms = det.Imposto.ICMS;
    registry::NFeItem item;
    item.code = p.cProd;
    item.name = p.xProd;
    item.ean = p.cEAN;
    item.eanTrib = p.cEANTrib;
    item.ncm = p.NCM;
    item.cest = p.CEST;
    item.benefit = p.cBenef;
    item.unit = p.uCom;
    item.origin = OrigToStr(icms.orig);
    // A line carries one of two tax codes: CSOSN for issuers under the Simples Nacional, CST for
    // the others. Only the one present is filled, and the other stays empty.
    if (icms.CSOSN != csosnVazio) item.csosn = CSOSNToStr(icms.CSOSN);
    else item.cst = CSTICMSToStr(icms.CST);
    item.pisCst = CSTPISToStr(det.Imposto.PIS.CST);
    item.cofinsCst = CSTCOFINSToStr(det.Imposto.COFINS.CST);
    // the note's price proposes the sale price (the registration wants one); a
    // supplier's note also tells the cost
    item.price = qk::Money::FromDouble(p.vUnCom);
    // A line at 10.00 on a supplier's note gives price 10.00 and cost 10.00. On the company's own
    // note the 10.00 is what the customer paid, so the cost is left unset.
    if (!ourSale) item.cost = item.price;
    item.icmsRate = icms.pICMS;
    item.icmsReduction = icms.pRedBC;
    item.stRetBase = icms.vBCSTRet;
    item.stRetValue = icms.vICMSSTRet;
    item.pisRate = det.Imposto.PIS.pPIS;
    item.cofinsRate = det.Imposto.COFINS.pCOFINS;
    return item;
}

}  // namespace

// One import: the hidden registration forms and what they collect.
class TFormAssistImportarXML::Run {
public:
    Run(TFormAssistImportarXML& form) : f_(form), dm_(registry::Dm()), movements_(dm_) {
        // With no user record open, the company's document stays empty. Every issuer with a
        // document then counts as someone else, and its items are treated as a supplier's.
        company_ = dm_.QRYUSUARIO.Active() && !dm_.QRYUSUARIO.IsEmpty()
                       ? dm_.QRYUSUARIO.FieldByName("DOCUMENTO").AsString()
                       : std::string();
        companyName_ = company_.empty() ? std::string() : dm_.QRYUSUARIO.FieldByName("NOME").AsString();
    }

    // Handles one note according to the checked options. Warnings about a test environment or a
    // foreign issuer inform the user but do not skip the file.
    void File(const TNFe& nfe) {
        if (nfe.Ide.tpAmb == taHomologacao)
            ui::ShowMessage("AVISO:\r\nA Nota Fiscal selecionada foi emitida em ambiente de HOMOLOGAÇÃO!");
        const std::string issuer = nfe.Emit.CNPJCPF;
        // The company's own document is left out, so it is not registered as its own supplier. The
        // cheap comparison comes before IsNewPerson, which queries the database.
        if (f_.CheckBoxPESSOAEMITENTES->isChecked() && issuer != company_ && IsNewPerson(issuer)) {
            const TenderEmit& a = nfe.Emit.EnderEmit;
            AddPerson(issuer, nfe.Emit.IE, nfe.Emit.xNome, nfe.Emit.xFant, a);
        }
        if (f_.CheckBoxPESSOADESTINATARIO->isChecked()) {
            if (issuer != company_)
                ui::ShowMessage("AVISO:\rNFe selecionada contém Emitente DIFERENTE do Usuário do Sistema !\r\rEmitente "
                                "da NFe: \r" + Funcoes::FormatDocument(issuer) + " " + nfe.Emit.xNome + "\r" + "\r" +
                                "Usuário do Sistema: " + "\r" + Funcoes::FormatDocument(company_) + " " + companyName_);
            const std::string recipient = nfe.Dest.CNPJCPF;
            // A consumer note may name no recipient; an empty name is passed over rather than
            // registered as a blank person.
            if (!nfe.Dest.xNome.empty() && recipient != company_ && IsNewPerson(recipient))
                AddPerson(recipient, nfe.Dest.IE, nfe.Dest.xNome, "", nfe.Dest.EnderDest);
        }
        // Whether the issuer is the company decides if the unit price also becomes the cost.
        if (f_.CheckBoxITEM->isChecked()) Items(nfe, issuer == company_);
    }

    // Runs once, after the last file. People are confirmed before items, and refusing the person
    // form does not stop the item form from being shown.
    void Finish() {
        f_.LabelINFO1->setText(QString::number(newPersons_));
        if (newPersons_ >= 1) {
            persons_.LabelTITULO_TOPO->setText(QString::fromStdString("Novos Cadastros: " + IntToStr(newPersons_)));
            Modal(f_.RunPersonForm, persons_);
        }
        f_.LabelINFO2->setText(QString::number(newProducts_));
        // Without new items there is neither a sequence to raise nor stock to apply.
        if (!items_.QRY.Active() || items_.QRY.IsEmpty()) return;
        items_.LabelTITULO_TOPO->setText(QString::fromStdString("Novos Cadastros: " + IntToStr(newProducts_)));
        // Leaving the item form without OK ends here, so neither the sequence nor the stock
        // balances change.
        if (!Modal(f_.RunItemForm, items_)) return;
        RaiseCodeSequence();
        ApplyOpeningStock();
    }

private:
    // A person is new when neither this run nor the PESSOA table knows the document. The set is
    // asked first, since the table may not show rows still held by the form.
    bool IsNewPerson(const std::string& document) {
        if (addedPersons_.count(document)) return false;
        return registry::CountRows(scratch_, {"SELECT COUNT(*) CONTA FROM PESSOA", "WHERE DOCUMENTO = :DOCUMENTO"},
                                   {{"DOCUMENTO", document}}) == 0;
    }

    template <class Address>
    void AddPerson(const std::string& document, const std::string& ie, const std::string& name,
                   const std::string& fantasia, const Address& a) {
        // Recorded before the form is filled, so the same document in a later file is not offered
        // again.
        addedPersons_.insert(document);
        ++newPersons_;
        // Temporary keys count down from -1 and are shared by people and items, so they stay clear
        // of the positive keys drawn from the sequence.
        --tempKey_;
        persons_.FillFromFiscalData(document, ie, name, fantasia, a.UF, a.CEP > 0 ? IntToStr(a.CEP) : "", a.xLgr, a.nro,
                                    a.xCpl, a.xBairro, a.fone, a.cMun, a.cPais);
        // Only a row the form left in insert state gets the temporary key and is posted.
        if (persons_.QRY.State() == db::DatasetState::Insert) {
            persons_.QRY.FieldByName("ID").SetAsInteger(tempKey_);
            persons_.QRY.Post();
        }
    }

    void Items(const TNFe& nfe, bool ourSale) {
        status_.setCaption("Lendo Itens da Nota Fiscal...");
        status_.ProgressBar1->setRange(0, nfe.Det.Count());
        status_.show();
        for (int i = 0; i < nfe.Det.Count(); ++i) {
            status_.SetProgress(i, "Lendo Itens da NF-e: " + IntToStr(i));
            const TDetCollectionItem& det = nfe.Det.Items(i);
            const std::string& code = det.Prod.cProd;
            // A code added earlier in this run or already in ESTOQUE_ITEM is skipped whole, so the
            // first file that brings a code decides its data, and its quantity is the only one
            // counted.
            if (addedProducts_.count(code) ||
                registry::CountRows(scratch_, {"SELECT COUNT(*) CONTA FROM ESTOQUE_ITEM", "WHERE CODIGO_PRODUTO = :CODIGO"},
                                    {{"CODIGO", code}}) > 0)
                continue;
            addedProducts_.insert(code);
            ++newProducts_;
            --tempKey_;
            items_.FillFromNFeItem(ItemOf(det, ourSale));
            // a code beyond the keys' range (an EAN used as code) would stop every later insert
            if (const auto whole = WholeCode(code); whole && *whole <= kLargestId && *whole > largestCode_)
                largestCode_ = *whole;
            if (items_.QRY.State() != db::DatasetState::Insert) continue;
            const double quantity = det.Prod.qCom.ToDouble();
            if (f_.CheckBoxITEM_QTDE->isChecked() && quantity > 0) {
                // An item with opening stock draws its real key now, because the movement has to
                // name it. Without a quantity to record, the temporary key below is enough.
                const int id = dm_.NextId("ESTOQUE_ITEM", 1);
                items_.QRY.FieldByName("ID").SetAsInteger(id);
                operations::NewMovement m;
                // The movement is written but not yet applied; ApplyOpeningStock does that once
                // the user has accepted the items.
                m.Apply = false;
                m.ES = "E";
                m.IdItem = id;
                m.IdUnidade = int(items_.QRY.FieldByName("ID_UNIDADE").AsInteger());
                m.Quantidade = quantity;
                m.ValorUnitario = det.Prod.vUnCom;
                movements_.InsertMovement(m);
                // Remembers whose balances must be recalculated at the end.
                moved_.push_back(id);
            } else {
                items_.QRY.FieldByName("ID").SetAsInteger(tempKey_);
            }
            items_.QRY.Post();
            // The loop runs on the interface thread, so pending events are handled here to keep
            // the progress window painted.
            QCoreApplication::processEvents();
        }
        status_.hide();
    }

    // Moves the key sequence past the highest numeric code read, if the option is checked and the
    // user agrees. With the sequence at 120 and a highest code of 4500, it is set to 4500 and the
    // next draw gives 4501. It is never lowered.
    void RaiseCodeSequence() {
        if (!f_.CheckBoxITEM_SEQUENCIA_CODIGO->isChecked() || largestCode_ == 0) return;
        // An increment of 0 asks for the current value without using up a number.
        const int64_t current = dm_.NextId("ESTOQUE_ITEM", 0);
        if (current >= largestCode_) return;
        if (!ui::Confirm("A sequência do Código dos Produtos está em " + IntToStr(current) +
                         " e o maior código lido nos arquivos é " + IntToStr(largestCode_) +
                         ".\r\n\r\nAtualizar a sequência para " + IntToStr(largestCode_) + " ?"))
            return;
        db::TransactionScope work(dm_.Trans);
        // scratch_ also serves the row counts, so its previous statement is closed and cleared
        // before this one is built.
        scratch_.Close();
        scratch_.SQL.Clear();
        scratch_.SQL.Add("SET GENERATOR GEN_ESTOQUE_ITEM TO " + IntToStr(largestCode_));
        scratch_.ExecSQL();
        work.Commit();
    }

    // Applies the movements held back by Items and commits them before recalculating, so the
    // balances are computed from stock that is already in place.
    void ApplyOpeningStock() {
        if (moved_.empty()) return;
        {
            db::TransactionScope work(dm_.Trans);
            movements_.ApplyPending();
            work.Commit();
        }
        const qk::DateTime today = qk::DateTime::Today();
        // Balances restart from the month before this one. In May 2025 that is April 2025; in
        // January 2025 the year steps back too, giving December 2024.
        const int year = today.Month() == 1 ? today.Year() - 1 : today.Year();
        const int month = today.Month() == 1 ? 12 : today.Month() - 1;
        status_.setCaption("Atualizando Saldos dos Itens do Estoque...");
        status_.ProgressBar1->setRange(0, int(moved_.size()));
        status_.show();
        registry::MovedItems items;
        // Each item is entered with the first day of that month as the date from which its balance
        // is redone.
        for (int id : moved_) items.Add(id, qk::DateTime::FromDate(year, month, 1));
        int done = 0;
        // RecalculateBalances chooses the year, month and item of each call; the function given
        // here shows the progress and does the work for one of them.
        items.RecalculateBalances([&](int y, int m, int item) {
            status_.SetProgress(done, "Gravando Saldo: " + IntToStr(int64_t(done)));
            ++done;
            registry::TFormEstoqueSaldo().RecalculateItemBalance(y, m, item);
        });
        status_.hide();
    }

    TFormAssistImportarXML& f_;
    // Declared above movements_ and scratch_, which are built from it. Members are initialised in
    // order of declaration, so moving it below them would hand them an unset reference.
    app::TDM& dm_;
    operations::StockMovements movements_;
    db::Query scratch_{dm_.CONEXAO, dm_.Trans, "QRYCONSULTA", "FormAssistImportarXML"};
    app::TFormStatus status_;
    registry::TFormPESSOA persons_;
    registry::TFormEstoqueItem items_;
    std::string company_, companyName_;
    // Documents and codes already taken in this run, across all its files.
    std::set<std::string> addedPersons_, addedProducts_;
    std::vector<int> moved_;
    int newPersons_ = 0, newProducts_ = 0, tempKey_ = 0;
    // 0 means that no usable numeric code was met, and RaiseCodeSequence then does nothing.
    int64_t largestCode_ = 0;
};

// Builds the window by hand. The object names equal the member names, so that a control can be
// found by name.
TFormAssistImportarXML::TFormAssistImportarXML() : QkNFe1(std::make_unique<TQkNFe>()) {
    setObjectName("FormAssistImportarXML");
    setCaption("Assistente para Importar Dados de Arquivos XML");
    auto* root = new QVBoxLayout(this);
    auto* folder = new QHBoxLayout;
    folder->addWidget(new QLabel("Selecione a Pasta com Arquivos XML", this));
    edtPathXML = new QLineEdit(this);
    edtPathXML->setObjectName("edtPathXML");
    folder->addWidget(edtPathXML, 1);
    sbPathXML = new QToolButton(this);
    sbPathXML->setObjectName("sbPathXML");
    sbPathXML->setText("...");
    folder->addWidget(sbPathXML);
    root->addLayout(folder);

    auto* what = new QGroupBox("O que importar ?", this);
    auto* wl = new QVBoxLayout(what);
    // Makes one checkbox and, when hint is given, a "?" button beside it whose pointer goes back
    // to the caller. Without hint the box sits alone in the column.
    auto check = [&](QCheckBox*& box, const char* name, const char* caption, bool on, QPushButton** hint = nullptr) {
        box = new QCheckBox(QString::fromUtf8(caption), what);
        box->setObjectName(name);
        box->setChecked(on);
        if (!hint) {
            wl->addWidget(box);
            return;
        }
        auto* row = new QHBoxLayout;
        row->addWidget(box, 1);
        *hint = new QPushButton("?", what);
        row->addWidget(*hint);
        wl->addLayout(row);
    };
    check(CheckBoxPESSOADESTINATARIO, "CheckBoxPESSOADESTINATARIO", "Destinatários (Clientes) para Cadastro Geral", false,
          &BTNDICADESTINATARIO);
    check(CheckBoxPESSOAEMITENTES, "CheckBoxPESSOAEMITENTES", "Emitentes (Fornecedores) para Cadastro Geral", false,
          &BTNDICAEMITENTE);
    check(CheckBoxITEM, "CheckBoxITEM", "Itens / Produtos para Itens do Estoque", false);
    check(CheckBoxITEM_QTDE, "CheckBoxITEM_QTDE", "Quantidade do Item como saldo inicial.", false);
    check(CheckBoxITEM_SEQUENCIA_CODIGO, "CheckBoxITEM_SEQUENCIA_CODIGO", "Atualizar Sequencia Código Produto", true);
    BTNDICADESTINATARIO->setObjectName("BTNDICADESTINATARIO");
    BTNDICAEMITENTE->setObjectName("BTNDICAEMITENTE");
    root->addWidget(what);

    auto* info = new QFormLayout;
    LabelINFO = new QLabel(this);
    LabelINFO->setObjectName("LabelINFO");
    info->addRow(LabelINFO);
    LabelINFO1 = new QLabel(this);
    LabelINFO1->setObjectName("LabelINFO1");
    info->addRow("Novos Cadastros:", LabelINFO1);
    LabelINFO2 = new QLabel(this);
    LabelINFO2->setObjectName("LabelINFO2");
    info->addRow("Novos Itens:", LabelINFO2);
    root->addLayout(info);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BTNIMPORTAR = new QPushButton("Avançar...", this);
    BTNIMPORTAR->setObjectName("BTNIMPORTAR");
    BTNCANCELAR = new QPushButton("Cancelar", this);
    BTNCANCELAR->setObjectName("BTNCANCELAR");
    buttons->addWidget(BTNIMPORTAR);
    buttons->addWidget(BTNCANCELAR);
    root->addLayout(buttons);

    ConnectClick(sbPathXML, [this] { sbPathXMLClick(); });
    ConnectClick(BTNDICADESTINATARIO, [this] { BTNDICADESTINATARIOClick(); });
    ConnectClick(BTNDICAEMITENTE, [this] { BTNDICAEMITENTEClick(); });
    ConnectClick(BTNIMPORTAR, [this] { BTNIMPORTARClick(); });
    ConnectClick(BTNCANCELAR, [this] { Close(); });
}

// Defined here, where TQkNFe is a complete type, as std::unique_ptr needs when it deletes the
// component.
TFormAssistImportarXML::~TFormAssistImportarXML() = default;

// Looks in the folder itself, not in its subfolders, and accepts .XML as well as .xml. A folder
// that is empty, missing or unreadable gives an empty list instead of an exception.
std::vector<std::string> TFormAssistImportarXML::XmlFiles(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec)) return files;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        if (qk::LowerCase(entry.path().extension().string()) == ".xml") files.push_back(entry.path().string());
    }
    // Directory order is unspecified. Sorting makes a repeated import take the files in the same
    // order, which matters because the first file with a given code wins.
    std::sort(files.begin(), files.end());
    return files;
}

void TFormAssistImportarXML::sbPathXMLClick() {
    const std::string typed = edtPathXML->text().toStdString();
    std::error_code ec;
    // The picker opens at the typed folder if it exists, and otherwise at the program's base
    // folder.
    const std::string start = !typed.empty() && fs::is_directory(typed, ec) ? typed : app::DM->BasePath;
    const std::string chosen = ui::Dialogs().PickFolder("Selecione o diretorio", start);
    if (!chosen.empty()) edtPathXML->setText(QString::fromStdString(chosen));
}

void TFormAssistImportarXML::BTNDICADESTINATARIOClick() {
    ui::ShowMessage("Marque esta opção para importar os dados de clientes,\r\ncaso você tenha emitido notas fiscais em "
                    "outro Sistema emissor.");
}

void TFormAssistImportarXML::BTNDICAEMITENTEClick() {
    ui::ShowMessage("Marque esta opção para importar os dados de seus fornecedores,\r\na partir das notas fiscais "
                    "emitidas por eles.");
}

// The checks come first and throw before anything is changed; the work starts after the user
// confirms the number of files.
void TFormAssistImportarXML::BTNIMPORTARClick() {
    const bool customers = CheckBoxPESSOADESTINATARIO->isChecked();
    const bool suppliers = CheckBoxPESSOAEMITENTES->isChecked();
    if (!customers && !suppliers && !CheckBoxITEM->isChecked())
        throw std::runtime_error("Selecione pelo menos Uma das Opções!");
    // Customers and suppliers go into the same register through the same form, so one run takes
    // one kind.
    if (customers && suppliers) throw std::runtime_error("Selecione APENAS UM opção para o Cadastro Geral !");
    if (CheckBoxITEM_QTDE->isChecked()) ui::ShowMessage("opção da quantidade do item -> em desenvolvimento...");

    // Trailing separators are dropped, so "/data/xml//" becomes "/data/xml", while a lone "/" is
    // kept.
    std::string folder = edtPathXML->text().toStdString();
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    const std::vector<std::string> files = XmlFiles(folder);
    LabelINFO->setText(QString::fromStdString("Arquivos: " + IntToStr(int64_t(files.size()))));
    if (files.empty()) throw std::runtime_error("Nenhum arquivo XML encontrado!");
    if (!ui::Confirm("Arquivos encontrados: " + IntToStr(int64_t(files.size())) + "\r\n" + "Confirma Importação ?"))
        return;

    BTNIMPORTAR->setEnabled(false);
    BTNIMPORTAR->setText("Processando...");
    // Its destructor runs on each way out from here, exceptions included, so the button never
    // stays on "Processando...". It ends disabled, so another import needs a new window.
    struct Concluded {
        QPushButton* b;
        ~Concluded() {
            b->setText("Concluído!");
            b->setEnabled(false);
        }
    } concluded{BTNIMPORTAR};
    // The list is a member and would otherwise keep the names from an earlier call.
    Unreadable.clear();
    Run run(*this);
    TNotasFiscais& notes = QkNFe1->NotasFiscais();
    for (const std::string& file : files) {
        // Emptied before each load, so item 0 below is the note of this file and not one left from
        // the file before.
        notes.Clear();
        try {
            notes.LoadFromFile(file);
        } catch (const std::exception&) {
            // one damaged file does not lose what the others gave
            Unreadable.push_back(fs::path(file).filename().string());
            continue;
        }
        // A file that loads but holds no note is passed over and is not listed as unreadable.
        if (notes.Count() == 0) continue;
        run.File(notes.GetItem(0).NFe);
    }
    notes.Clear();
    // Outside the loop, so the forms open once with the findings of all files together.
    run.Finish();
    if (!Unreadable.empty())
        ui::ShowWarning("Arquivos que não puderam ser lidos como Nota Fiscal Eletrônica:\r\n" +
                        qk::Join(Unreadable, "\r\n"));
    ui::ShowMessage("Operação Concluída!");
}

}  // namespace qk::invoicing

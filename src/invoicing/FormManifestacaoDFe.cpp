#include "invoicing/FormManifestacaoDFe.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <stdexcept>

#include "app/DM.h"
#include "dfe/nfecomponent/NotasFiscais.h"
#include "invoicing/DM_DFE.h"
#include "invoicing/FiscalTables.h"
#include "operations/PurchaseXmlImport.h"
#include "platform/file/ReplacingFile.h"
#include "platform/text/DateTime.h"
#include "platform/text/Format.h"
#include "platform/text/Money.h"
#include "platform/text/Strings.h"
#include "platform/ui/Browser.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Dialogs.h"
#include "registry/InputPrompt.h"
#include "registry/RegistryCommon.h"
#include "dfe/nfecomponent/QkNFe.h"

namespace qk::invoicing {

namespace {

const char* const kMonths[] = {"01-Janeiro", "02-Fevereiro", "03-Março",    "04-Abril",
                               "05-Maio",    "06-Junho",     "07-Julho",    "08-Agosto",
                               "09-Setembro", "10-Outubro",  "11-Novembro", "12-Dezembro"};
const char* const kSelectNote = "Selecione uma Nota Fiscal!";
const char* const kNoXml = "O arquivo XML da Nota Fiscal NÃO foi recebido !";

struct Situation {
    const char* code;
    const char* text;
};
constexpr Situation kSituations[] = {{"1", "Autorizado"}, {"2", "Denegado"}, {"3", "Cancelado"}, {"4", "Encerrado"}};

void CalcFields(db::Dataset& q) {
    const std::string situation = Trim(q.FieldByName("SITUACAO").AsString());
    std::string text;
    for (const Situation& s : kSituations)
        if (situation == s.code) text = s.text;
    q.FieldByName("CALC_SITUACAO").SetAsString(text);
    q.FieldByName("CALC_XMLOK").SetAsString(q.FieldByName("ARQ_XML").AsString().empty() ? "" : "OK");
    const std::string key = q.FieldByName("NFE_CHAVE").AsString();
    const std::string name = q.FieldByName("EMITENTE_XNOME").AsString();
    if (!app::Presenting()) {
        q.FieldByName("CALC_APRES_CHAVE").SetAsString(key);
        q.FieldByName("CALC_APRES_EMITENTE").SetAsString(name);
        return;
    }
    q.FieldByName("CALC_APRES_CHAVE")
        .SetAsString(Utf8Copy(key, 1, 6) + "**************" + Utf8Copy(key, 21, 14) + "**********");
    q.FieldByName("CALC_APRES_EMITENTE").SetAsString(Utf8Copy(name, 1, 2) + " ** APRESENTAÇÃO DO SISTEMA **");
}

QPushButton* Button(const char* name, const char* caption, QWidget* parent) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(name);
    return b;
}

}  // namespace

TFormManifestacaoDFe::TFormManifestacaoDFe(QWidget* parent)
    : ui::Form(parent),
      QRYMANIFESTACAO(registry::Dm().CONEXAO, registry::Dm().Trans, "QRYMANIFESTACAO", "FormManifestacaoDFe") {
    setObjectName("FormManifestacaoDFe");
    setCaption("Manifestação de Documentos");
    InputQuery = &registry::QtInputQuery;

    QRYMANIFESTACAO.AddFields(tables::MANIFESTACAO);
    for (const char* calc : {"CALC_SITUACAO", "CALC_XMLOK", "CALC_APRES_EMITENTE"})
        QRYMANIFESTACAO.AddField(calc, db::FieldType::String, 100, false, db::FieldKind::Calculated);
    QRYMANIFESTACAO.AddField("CALC_APRES_CHAVE", db::FieldType::String, 50, false, db::FieldKind::Calculated);
    QRYMANIFESTACAO.OnCalcFields = CalcFields;
    QRYMANIFESTACAO.SQL.Add("SELECT * FROM MANIFESTACAO");
    QRYMANIFESTACAO.SQL.Add("WHERE ID = 0");

    auto* layout = new QVBoxLayout(this);
    auto* filters = new QGroupBox(" Consultar Documentos ", this);
    auto* f = new QGridLayout(filters);
    f->addWidget(new QLabel("Ano", filters), 0, 0);
    SpinEditANO = new QSpinBox(filters);
    SpinEditANO->setObjectName("SpinEditANO");
    SpinEditANO->setRange(2010, 2099);
    f->addWidget(SpinEditANO, 1, 0);
    f->addWidget(new QLabel(QString::fromUtf8("Mês"), filters), 0, 1);
    ComboBoxMES = new QComboBox(filters);
    ComboBoxMES->setObjectName("ComboBoxMES");
    for (const char* m : kMonths) ComboBoxMES->addItem(QString::fromUtf8(m));
    f->addWidget(ComboBoxMES, 1, 1);
    f->addWidget(new QLabel("Emitente", filters), 0, 2);
    EditEMITENTE = new QLineEdit(filters);
    EditEMITENTE->setObjectName("EditEMITENTE");
    f->addWidget(EditEMITENTE, 1, 2);
    BTNBUSCA = Button("BTNBUSCA", "Consultar", filters);
    f->addWidget(BTNBUSCA, 1, 3);
    layout->addWidget(filters);

    auto* commands = new QGroupBox(" Enviar comandos ", this);
    auto* c = new QHBoxLayout(commands);
    BTNBUSCAWS = Button("BTNBUSCAWS", "Buscar Documentos", commands);
    BTNOPCIENCIA = Button("BTNOPCIENCIA", "Ciência da Operação", commands);
    BTNOPCONFIRMA = Button("BTNOPCONFIRMA", "Confirmação da Operação", commands);
    BTNOPNAOREALIZADA = Button("BTNOPNAOREALIZADA", "Operação não Realizada", commands);
    BTNDOWNLOAD = Button("BTNDOWNLOAD", "Download XML", commands);
    for (QPushButton* b : {BTNBUSCAWS, BTNOPCIENCIA, BTNOPCONFIRMA, BTNOPNAOREALIZADA, BTNDOWNLOAD}) c->addWidget(b);
    layout->addWidget(commands);

    DBGrid1 = new ui::DBGrid(&DTSMANIFESTACAO, this);
    DBGrid1->setObjectName("DBGrid1");
    DBGrid1->AddColumn("CALC_APRES_CHAVE", "Chave de Acesso");
    DBGrid1->AddColumn("DATA_EMISSAO", "Data Emissão");
    DBGrid1->AddColumn("ES", "E/S");
    DBGrid1->AddColumn("VALOR_TOTAL", "Valor R$");
    DBGrid1->AddColumn("CALC_APRES_EMITENTE", "Emitente / Fornecedor");
    DBGrid1->AddColumn("NSU", "NSU");
    DBGrid1->AddColumn("CALC_XMLOK", "XML");
    auto* menu = new QMenu(DBGrid1);
    MenuItem1 = menu->addAction("Salvar XML...");
    MenuItem1->setObjectName("MenuItem1");
    MenuItem2 = menu->addAction("Copiar Chave de Acesso...");
    MenuItem2->setObjectName("MenuItem2");
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(DBGrid1, &QWidget::customContextMenuRequested,
                     [this, menu](const QPoint& at) { menu->popup(DBGrid1->viewport()->mapToGlobal(at)); });
    auto guarded = [this](void (TFormManifestacaoDFe::*handler)()) {
        return [this, handler] {
            try {
                (this->*handler)();
            } catch (const std::exception& e) {
                ui::ShowError(e.what());
            }
        };
    };
    QObject::connect(MenuItem1, &QAction::triggered, guarded(&TFormManifestacaoDFe::MenuItem1Click));
    QObject::connect(MenuItem2, &QAction::triggered, guarded(&TFormManifestacaoDFe::MenuItem2Click));
    layout->addWidget(DBGrid1, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel("Chave de Acesso", this));
    DBEditNFE_CHAVE = new ui::DBEdit(&DTSMANIFESTACAO, "NFE_CHAVE", this);
    DBEditNFE_CHAVE->setObjectName("DBEditNFE_CHAVE");
    DBEditNFE_CHAVE->setReadOnly(true);
    bottom->addWidget(DBEditNFE_CHAVE, 1);
    BTNMOVIMENTAR = Button("BTNMOVIMENTAR", "Movimentar Itens", this);
    // entering a document's items into stock comes with the stock-entry screen
    BTNCONSULTAPORTALNFE = Button("BTNCONSULTAPORTALNFE", "Consultar no Portal", this);
    BTNPREVIEWNFE = Button("BTNPREVIEWNFE", "Visualizar DANF-e", this);
    BTNSAIR = Button("BTNSAIR", "Sair", this);
    for (QPushButton* b : {BTNMOVIMENTAR, BTNCONSULTAPORTALNFE, BTNPREVIEWNFE, BTNSAIR}) bottom->addWidget(b);
    layout->addLayout(bottom);
    StatusBarTotal = new QLabel(this);
    StatusBarTotal->setObjectName("StatusBarTotal");
    layout->addWidget(StatusBarTotal);

    ConnectClick(BTNBUSCA, [this] { BTNBUSCAClick(); });
    ConnectClick(BTNBUSCAWS, [this] { BTNBUSCAWSClick(); });
    ConnectClick(BTNOPCIENCIA, [this] { BTNOPCIENCIAClick(); });
    ConnectClick(BTNOPCONFIRMA, [this] { BTNOPCONFIRMAClick(); });
    ConnectClick(BTNOPNAOREALIZADA, [this] { BTNOPNAOREALIZADAClick(); });
    ConnectClick(BTNDOWNLOAD, [this] { BTNDOWNLOADClick(); });
    ConnectClick(BTNCONSULTAPORTALNFE, [this] { BTNCONSULTAPORTALNFEClick(); });
    ConnectClick(BTNPREVIEWNFE, [this] { BTNPREVIEWNFEClick(); });
    ConnectClick(BTNMOVIMENTAR, [this] { BTNMOVIMENTARClick(); });
    ConnectClick(BTNSAIR, [this] { Close(); });
    resize(1000, 600);
}

void TFormManifestacaoDFe::FormShow() {
    registry::Dm().SetMoneyFormats(QRYMANIFESTACAO);
    const DateTime today = DateTime::Today();
    SpinEditANO->setValue(today.Year());
    ComboBoxMES->setCurrentIndex(today.Month() - 1);
    ui::Form::FormShow();
}

int TFormManifestacaoDFe::SelectedYearMonth() const {
    const std::string year = IntToStr(SpinEditANO->value());
    int64_t value = 0;
    TryParseInt(Utf8Copy(year, 3, 2) + PadLeft(IntToStr(ComboBoxMES->currentIndex() + 1), 2, '0'), value);
    return int(value);
}

void TFormManifestacaoDFe::BTNBUSCAClick() {
    yearMonth_ = SelectedYearMonth();
    emitterFilter_ = EditEMITENTE->text().toStdString();
    Reload(0);
}

void TFormManifestacaoDFe::Reload(int locateId) {
    std::vector<std::string> lines{"SELECT * FROM MANIFESTACAO", "WHERE ANOMES = :ANOMES"};
    registry::Params params{{"ANOMES", db::Value(int64_t(yearMonth_))}};
    if (!emitterFilter_.empty()) {
        lines.push_back("AND " + registry::TextMatch(params, "NOME", emitterFilter_, registry::TextAt::Anywhere, {"EMITENTE_XNOME"}));
    }
    registry::Reopen(QRYMANIFESTACAO, lines, params);
    UpdateTotal();
    if (locateId > 0) QRYMANIFESTACAO.Locate("ID", {db::Value(int64_t(locateId))});
}

void TFormManifestacaoDFe::UpdateTotal() {
    db::Query& q = QRYMANIFESTACAO;
    Money total;
    q.DisableControls();
    try {
        for (q.First(); !q.Eof(); q.Next()) total += Money::FromDouble(q.FieldByName("VALOR_TOTAL").AsFloat());
        q.First();
    } catch (...) {
        q.EnableControls();
        throw;
    }
    q.EnableControls();
    StatusBarTotal->setText(QString::fromStdString("Valor Total R$: " + FormatFloat("0,.00", total)));
}

std::string TFormManifestacaoDFe::SelectedKey() const {
    const db::Query& q = QRYMANIFESTACAO;
    const std::string key = q.Active() && !q.IsEmpty() ? Trim(q.FieldByName("NFE_CHAVE").AsString()) : "";
    if (key.empty()) throw std::runtime_error(kSelectNote);
    return key;
}

std::string TFormManifestacaoDFe::FullXml() const {
    const std::string xml = QRYMANIFESTACAO.FieldByName("ARQ_XML").AsString();
    if (xml.empty()) throw std::runtime_error(kNoXml);
    return xml;
}

void TFormManifestacaoDFe::BTNBUSCAWSClick() {
    if (!ui::Confirm("Confirma consultar os\r\nDocumentos destinados ao seu CNPJ / CPF  ?")) return;
    DM_DFE->DownloadAddressedDocuments("");
    if (yearMonth_ == 0) yearMonth_ = SelectedYearMonth();
    Reload(0);
}

bool TFormManifestacaoDFe::SendEvent(const char* code, const char* question, bool askReason) {
    const std::string key = SelectedKey();
    if (!ui::Confirm(std::string(question) + "\r\rChave de Acesso: " + key)) return false;
    std::string reason;
    if (askReason && !InputQuery("Operação não Realizada",
                                 "Informe a Justificativa da Operação não Realizada:\r\nNo mínimo 15 (QUINZE) "
                                 "caracteres.",
                                 reason))
        return false;
    const int id = QRYMANIFESTACAO.FieldByName("ID").AsInteger();
    DM_DFE->SendRecipientEvent(key, code, 1, reason);
    Reload(id);
    return true;
}

void TFormManifestacaoDFe::BTNOPCIENCIAClick() {
    SendEvent("210210", "Confirma enviar evento \"Ciência da Operação\" ?", false);
}

void TFormManifestacaoDFe::BTNOPCONFIRMAClick() {
    SendEvent("210200", "Confirma enviar evento \"Confirmação da Operação\" ?", false);
}

void TFormManifestacaoDFe::BTNOPNAOREALIZADAClick() {
    if (SendEvent("210240", "Confirma enviar evento \"Operação NÃO Realizada\" ?", true))
        ui::ShowMessage("Operação Concluída!");
}

void TFormManifestacaoDFe::BTNDOWNLOADClick() {
    const std::string key = SelectedKey();
    if (!QRYMANIFESTACAO.FieldByName("ARQ_XML").AsString().empty())
        throw std::runtime_error("O arquivo XML da Nota Fiscal já está disponível!");
    if (!ui::Confirm("Confirma enviar a solicitação de Donwload\r do arquivo XML da Nota Fiscal selecionada?")) return;
    const int id = QRYMANIFESTACAO.FieldByName("ID").AsInteger();
    DM_DFE->DownloadAddressedDocuments(key);
    Reload(id);
}

void TFormManifestacaoDFe::BTNCONSULTAPORTALNFEClick() {
    ui::BrowserPort->OpenUrl(DM_DFE->GetPortalConsultUrl(SelectedKey()));
}

void TFormManifestacaoDFe::BTNPREVIEWNFEClick() {
    SelectedKey();
    const std::string xml = FullXml();
    TDM_DFE& dfe = *DM_DFE;
    TNotasFiscais& notes = dfe.QkNFe1.NotasFiscais();
    notes.Clear();
    notes.LoadFromString(xml);
    dfe.LoadAllSettings();
    dfe.QkNFe1.SetDANFE(dfe.QkNFeDANFeRL1);
    dfe.QkNFeDANFeRL1->setMostraPreview(true);
    dfe.QkNFeDANFeRL1->ImprimirDANFE(nullptr);
}

void TFormManifestacaoDFe::BTNMOVIMENTARClick() {
    const std::string xml = FullXml();
    TNotasFiscais& notes = DM_DFE->QkNFe1.NotasFiscais();
    notes.Clear();
    struct Emptied {
        TNotasFiscais& notes;
        ~Emptied() { notes.Clear(); }
    } emptied{notes};
    notes.LoadFromString(xml);
    if (notes.Count() == 0) throw std::runtime_error("Falha ao Carregar nota fiscal!");
    const TNFe& nfe = notes.GetItem(0).NFe;
    if (nfe.Ide.tpAmb == taHomologacao) ui::ShowMessage("AVISO: NFe selecionada foi emitida em ambiente de HOMOLOGAÇÃO!");
    const std::string company = TDM_DFE::Company("DOCUMENTO");
    if (nfe.Dest.CNPJCPF != company)
        ui::ShowMessage("AVISO: NFe selecionada contém Destinatário DIFERENTE do Usuário do Sistema !\r\rDestinatário "
                        "da NFe: " + nfe.Dest.CNPJCPF + " " + nfe.Dest.xNome + "\r" + "Usuário do Sistema: " + company +
                        " " + TDM_DFE::Company("NOME"));
    operations::PurchaseXmlImport import(notes);
    if (PrepareStockEntry) PrepareStockEntry(import);
    import.EnterIntoStock(import.Supplier());
}

void TFormManifestacaoDFe::MenuItem1Click() {
    const std::string xml = FullXml();
    const std::string file = ui::Dialogs().PickFile(
        {"Salvar XML", registry::Dm().BasePath, "Arquivos XML (*.xml)", true});
    if (file.empty()) return;
    // written exactly as received
    ReplacingFile out(file);
    out.Write(xml);
    out.Commit();
}

void TFormManifestacaoDFe::MenuItem2Click() {
    QApplication::clipboard()->setText(QString::fromStdString(SelectedKey()));
}

}  // namespace qk::invoicing

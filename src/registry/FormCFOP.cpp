/*
 * Edits the operation natures in QRY and offers the complete CFOP table in QRYCFOP on a tab of its
 * own. A nature comes into being in two ways: typed after BTNINCLUSAOClick, or made from the
 * selected reference row by BTNINCLUSAOCFOPClick, which saves it at once. Both start from
 * kNewNature. ValidateRecord first tidies the texts and then checks the codes, the switches that
 * exclude each other and the note. Deleting is refused while a row of SERIE suggests the code.
 */
#include "registry/FormCFOP.h"

#include <QDesktopServices>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <stdexcept>

#include "app/ExceptionHandler.h"
#include "app/Funcoes.h"
#include "app/Installation.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ProgramImages.h"
#include "registry/CfopRules.h"
#include "registry/FormHelpers.h"
#include "registry/Tables.h"

namespace qk::registry {

namespace {

using db::FieldType;

// Handed to the TFormBase constructor as the columns of QRY. INC_VENDA_VISTAPRAZO gets no control
// in this form and is written only from kNewNature, so it must stay in the list for new rows to
// carry it.
void DeclareColumns(db::Dataset& q) {
    q.AddFields(tables::NATUREZA_OPERACAO,
                {"ID", "DATA_CADASTRO", "ULTIMA_EDICAO", "ATIVO", "CFOP", "SUGERE_CFOP2", "DESCRICAO", "FIN_DEVOLUCAO",
                 "FIN_AJUSTE", "EXP_ESTOQUE", "GERA_DUPLICATA", "INC_VENDA_VISTAPRAZO", "DE_OLHO_NO_IMPOSTO",
                 "CFOP_SPED_CONTRARIA", "OBS_NFE", "NFE_INFORMA_DOCREF"});
}

// One check box of the edit tab. The constructor creates them in the order of kSwitches and names
// each after its column, for example DBCheckBoxFIN_AJUSTE, so a new switch needs only a new entry,
// provided DeclareColumns lists its column.
struct Switch {
    const char* column;
    const char* caption;
};
const Switch kSwitches[] = {
    {"ATIVO", "Ativo / Em uso na tela de Emissão de Nota Fiscal eletrônica (NF-e modelo 55) ?"},
    {"FIN_DEVOLUCAO", "Finalidade de Devolução (finNfe=4)."},
    {"FIN_AJUSTE", "Finalidade de Ajuste (finNfe=3)."},
    {"EXP_ESTOQUE",
     "Movimentar Estoque (Entradas e Saídas) dos Itens da Nota Fiscal ? (Ver também Grupos do Estoque)"},
    {"GERA_DUPLICATA", "Gerar Duplicatas / Parcelas em Vendas a Prazo ?"},
    {"DE_OLHO_NO_IMPOSTO",
     "Calcular e imprimir \"Tributos aproximados\" conforme Lei 12.741/2012 \"De olho no imposto\" ? Somente venda "
     "para Consumidor Final."},
    {"NFE_INFORMA_DOCREF", "Verificar se foi informado algum Documento Referenciado na NF-e (modelo 55)."},
};

// The defaults of a new nature, typed or made from the table.
struct Default {
    const char* column;
    const char* value;
};
// ATIVO is not among them; BTNINCLUSAOCFOPClick sets it itself. For a nature made from the table,
// FIN_DEVOLUCAO and DE_OLHO_NO_IMPOSTO are replaced afterwards by values worked out from the code.
constexpr Default kNewNature[] = {
    {"FIN_AJUSTE", "N"},         {"FIN_DEVOLUCAO", "N"}, {"EXP_ESTOQUE", "S"},        {"GERA_DUPLICATA", "S"},
    {"DE_OLHO_NO_IMPOSTO", "N"}, {"INC_VENDA_VISTAPRAZO", "N"}, {"NFE_INFORMA_DOCREF", "N"},
};

const char* const kFirstDigitMessage =
    "O primeiro dígito do CFOP é Inválido!\r\n\r\nDeve ser iniciado por algum destes números: 1, 2, 3, 5, 6 ou 7.";

}  // namespace

// The base is constructed first, so its grid, panels and tabs are there to be filled. QRYCFOP is a
// second query beside QRY, so that searching the complete table leaves the nature being edited
// alone.
TFormCFOP::TFormCFOP()
    : TFormBase("FormCFOP", "NATUREZA_OPERACAO", false, DeclareColumns),
      QRYCFOP(Dm().CONEXAO, Dm().Trans, "QRYCFOP", "FormCFOP"),
      DTSCFOP(&QRYCFOP) {
    SetFormCaption("Tabela de CFOP / Natureza de Operação");
    SetHelpTopic("tabelacfop");
    SetHeaderImage(16);

    EDTPESQUISA = AddSearchRow("Descrição", NewLineEdit("EDTPESQUISA", SearchPanel));
    EDTPESQUISACFOP = AddSearchRow("CFOP", NewLineEdit("EDTPESQUISACFOP", SearchPanel));
    DBGrid1->AddColumn("CFOP", "CFOP", 60);
    DBGrid1->AddColumn("SUGERE_CFOP2", "CFOP 2 ST", 70);
    DBGrid1->AddColumn("DESCRICAO", "Descrição da CFOP / Natureza de Operação", 320);
    DBGrid1->AddColumn("FIN_AJUSTE", "Ajuste ?", 60);
    DBGrid1->AddColumn("FIN_DEVOLUCAO", "Devolução ?", 70);
    DBGrid1->AddColumn("GERA_DUPLICATA", "Duplicatas", 70);
    DBGrid1->AddColumn("DE_OLHO_NO_IMPOSTO", "Trib. Aprox.", 70);
    DBGrid1->AddColumn("EXP_ESTOQUE", "Mov. Estoque", 80);
    DBGrid1->AddColumn("NFE_INFORMA_DOCREF", "Doc. Refer.", 70);

    DBEditCFOP = AddDBEdit("CFOP", "CFOP");
    DBEditDESCRICAO = AddDBEdit("Descrição", "DESCRICAO");
    TypeUpperCase(DBEditDESCRICAO);
    DBEditSUGERE_CFOP2 = AddDBEdit("Sugere CFOP 2", "SUGERE_CFOP2");
    DBEditSUGERE_CFOP2->setToolTip("(Para itens de Substituição Tributária na mesma Nota Fiscal)");
    DBEditCFOP_SPED_CONTRARIA = AddDBEdit("CFOP contrário", "CFOP_SPED_CONTRARIA");
    DBEditCFOP_SPED_CONTRARIA->setToolTip(
        "(Usado na geração do SPED ICMS/IPI, nos movimentos do estoque, registros 0400 e C170)");
    for (auto& s : kSwitches) {
        auto* c = new ui::DBCheckBox(&DTS, s.column, QString::fromStdString(s.caption), TabSheetMANUTENCAO);
        c->setObjectName(QString::fromStdString(std::string("DBCheckBox") + s.column));
        AddEditRow("", c);
    }
    BTNDICADEOLHONOIMPOSTO = AddEditRow("", new QPushButton("?", TabSheetMANUTENCAO));
    BTNDICADEOLHONOIMPOSTO->setObjectName("BTNDICADEOLHONOIMPOSTO");
    ConnectClick(BTNDICADEOLHONOIMPOSTO, [this] { BTNDICADEOLHONOIMPOSTOClick(); });
    DBMemoOBS_NFE = AddEditRow("Obs para NF-e", new ui::DBMemo(&DTS, "OBS_NFE", TabSheetMANUTENCAO));
    DBMemoOBS_NFE->setObjectName("DBMemoOBS_NFE");

    BuildReferenceTab();
}

void TFormCFOP::BuildReferenceTab() {
    // Created without a parent because addTab hands the page to the tab widget, which then owns it
    // and the controls inside.
    TabSheetTABELA = new QWidget;
    TabSheetTABELA->setObjectName("TabSheetTABELA");
    PageControl1->addTab(TabSheetTABELA, "Tabela Completa de CFOP");
    auto* layout = new QVBoxLayout(TabSheetTABELA);
    auto* search = new QHBoxLayout;
    EDTPESQUISATABELACFOP = NewLineEdit("EDTPESQUISATABELACFOP", TabSheetTABELA);
    // Four characters are a full code; BTNBUSCATABELAClick tells an exact search from a prefix
    // search by this length.
    EDTPESQUISATABELACFOP->setMaxLength(4);
    EDTPESQUISATABELACFOP->setPlaceholderText("Pesquisar CFOP");
    EDTPESQUISATABELA = NewLineEdit("EDTPESQUISATABELA", TabSheetTABELA);
    EDTPESQUISATABELA->setPlaceholderText("Pesquisar Descrição");
    BTNBUSCATABELA = new QPushButton("Pesquisar", TabSheetTABELA);
    BTNBUSCATABELA->setObjectName("BTNBUSCATABELA");
    BTNINCLUSAOCFOP = new QPushButton("Incluir", TabSheetTABELA);
    BTNINCLUSAOCFOP->setObjectName("BTNINCLUSAOCFOP");
    search->addWidget(EDTPESQUISATABELACFOP);
    search->addWidget(EDTPESQUISATABELA, 1);
    search->addWidget(BTNBUSCATABELA);
    search->addWidget(BTNINCLUSAOCFOP);
    layout->addLayout(search);
    DBGridCFOP = new ui::DBGrid(&DTSCFOP, TabSheetTABELA);
    DBGridCFOP->setObjectName("DBGridCFOP");
    DBGridCFOP->AddColumn("ID", "CFOP", 60);
    DBGridCFOP->AddColumn("RESUMO", "Descrição resumida para Nota Fiscal Eletrônica (60 caracteres)", 320);
    DBGridCFOP->AddColumn("DESCRICAO", "Descrição completa", 500);
    layout->addWidget(DBGridCFOP, 1);
    ConnectClick(BTNBUSCATABELA, [this] { BTNBUSCATABELAClick(); });
    ConnectClick(BTNINCLUSAOCFOP, [this] { BTNINCLUSAOCFOPClick(); });
    // digits only in the code box, capitals in the description box
    AcceptDigitsOnly(EDTPESQUISATABELACFOP);
    // textEdited is emitted for the user's typing but not for setText, so writing the capitals
    // back does not call this handler again. With textChanged it would.
    connect(EDTPESQUISATABELA, &QLineEdit::textEdited, this,
            [this](const QString& t) { EDTPESQUISATABELA->setText(t.toUpper()); });
}

void TFormCFOP::FormShow() {
    TFormBase::FormShow();
    ui::ButtonGlyphs().AssignTo(BTNBUSCATABELA, 7);
    ui::ButtonGlyphs().AssignTo(BTNINCLUSAOCFOP, 0);
    // Each time the form is shown the whole CFOP table is loaded again, which replaces the result
    // of an earlier search on that tab.
    Reopen(QRYCFOP, {"SELECT * FROM CFOP", "ORDER BY ID"});
}

void TFormCFOP::BTNBUSCAClick() {
    TFormBase::BTNBUSCAClick();
    // The condition that is always true lets every filter below be added with a plain AND, whether
    // or not another one precedes it.
    std::vector<std::string> lines = {"SELECT * FROM NATUREZA_OPERACAO", "WHERE 0 = 0"};
    Params params;
    const std::string cfop = EDTPESQUISACFOP->text().toStdString();
    if (!cfop.empty()) {
        int64_t code = 0;
        // Text that is not a number searches for code 0 instead of dropping the filter, so "abc"
        // does not list every nature.
        if (!qk::TryParseInt(cfop, code)) code = 0;
        lines.push_back("AND CFOP  = :CFOP");
        params.emplace_back("CFOP", code);
    }
    // This clause is added even when the description box is empty, unlike the one in
    // BTNBUSCATABELAClick, so TextMatch must return a condition that is valid after AND for empty
    // text too.
    lines.push_back("AND " + TextMatch(params, "DESCRICAO", EDTPESQUISA->text().toStdString(), TextAt::Start, {"DESCRICAO"}));
    lines.push_back("ORDER BY CFOP");
    Reopen(QRY, lines, params);
}

void TFormCFOP::BTNBUSCATABELAClick() {
    std::vector<std::string> lines = {"SELECT * FROM CFOP", "WHERE 0 = 0"};
    Params params;
    const std::string code = EDTPESQUISATABELACFOP->text().toStdString();
    int64_t n = 0;
    // An empty box, text that is not a number, or zero adds no condition and leaves all codes in
    // the list. "5102" has four characters and asks for ID = 5102; "51" becomes the pattern "51%"
    // and finds the codes that begin with 51.
    if (qk::TryParseInt(code, n) && n > 0) {
        if (code.size() == 4) {
            lines.push_back("AND ID = :ID");
            params.emplace_back("ID", n);
        } else {
            lines.push_back("AND ID like :ID");
            params.emplace_back("ID", code + "%");
        }
    }
    const std::string text = EDTPESQUISATABELA->text().toStdString();
    if (!text.empty()) {
        lines.push_back("AND " + TextMatch(params, "RESUMO", text, TextAt::Anywhere, {"RESUMO"}));
    }
    lines.push_back("ORDER BY ID");
    Reopen(QRYCFOP, lines, params);
}

void TFormCFOP::BTNINCLUSAOClick() {
    TFormBase::BTNINCLUSAOClick();
    // The defaults go into the new row, so the base has to start the insertion before this loop
    // writes to QRY.
    for (auto& d : kNewNature) QRY.FieldByName(d.column).SetAsString(d.value);
    DBEditCFOP->setFocus(Qt::OtherFocusReason);
}

// Makes a nature from the selected row of the complete table and saves it without a separate
// confirmation. It does not pass through ValidateRecord, so the values set here must already
// satisfy those rules.
void TFormCFOP::BTNINCLUSAOCFOPClick() {
    if (!QRYCFOP.Active() || QRYCFOP.IsEmpty()) throw std::runtime_error("Selecione um Registro na Lista!");
    const int code = QRYCFOP.FieldByName("ID").AsInteger();
    // Reopening QRY by code is both the duplicate check and the answer to it: when a nature
    // exists, the list tab shows exactly that row. When none exists, QRY is left open and empty,
    // ready for Append. The result of the previous search is lost either way.
    Reopen(QRY, {"SELECT * FROM NATUREZA_OPERACAO", "WHERE CFOP = :CFOP"}, {{"CFOP", code}});
    if (!QRY.IsEmpty()) {
        PageControl1->setCurrentWidget(TabSheetCONSULTA);
        ui::ShowMessage("CFOP já cadastrado !");
        return;
    }
    const std::string text = std::to_string(code);
    QRY.Append();
    QRY.FieldByName("ID").SetAsInteger(Dm().NextId("NATUREZA_OPERACAO", 1));
    QRY.FieldByName("ATIVO").SetAsString("S");
    QRY.FieldByName("DATA_CADASTRO").SetAsString(NowText());
    QRY.FieldByName("CFOP").SetAsInteger(code);
    // The short text (RESUMO) becomes the description, not the column called DESCRICAO in the CFOP
    // table. Accents are removed as ValidateRecord does for typed descriptions.
    QRY.FieldByName("DESCRICAO").SetAsString(Funcoes::RemoveAccents(QRYCFOP.FieldByName("RESUMO").AsString()));
    for (auto& d : kNewNature) QRY.FieldByName(d.column).SetAsString(d.value);
    // These two must follow the loop, which would otherwise put "N" back. Only exit codes get "S"
    // for the approximate taxes, in line with ValidateRecord, which refuses that switch on entry
    // codes.
    QRY.FieldByName("FIN_DEVOLUCAO").SetAsString(CfopRules::IsReturn(code) ? "S" : "N");
    QRY.FieldByName("DE_OLHO_NO_IMPOSTO").SetAsString(CfopRules::IsExit(text) ? "S" : "N");
    PostAndApply(QRY);
    UpdateButtons();
    PageControl1->setCurrentWidget(TabSheetMANUTENCAO);
    ui::ShowMessage("CFOP gravado com sucesso!");
}

void TFormCFOP::BTNEXCLUSAOClick() {
    // With no row in QRY there is no code to look up, so the test is skipped and the base decides
    // what to do. A count above zero throws before the base is reached, and nothing is deleted.
    if (!QRY.IsEmpty() &&
        CountRows(Dm().QRYVALIDA, {"SELECT COUNT(*) CONTA FROM SERIE", "WHERE SUGERE_CFOP = :CFOP"},
                  {{"CFOP", QRY.FieldByName("CFOP").GetValue()}}) > 0)
        throw std::runtime_error("CFOP está Configurada na Tabela de Modelos e Séries !");
    TFormBase::BTNEXCLUSAOClick();
}

// Used for all three code columns, with the control to go to and the length message supplied by
// the caller. The length comes first: "510" is refused for it, while "4102" passes and is refused
// for its first digit.
void TFormCFOP::CheckCfopText(const std::string& column, QWidget* control, const char* lengthMessage) {
    const std::string text = QRY.FieldByName(column).AsString();
    if (text.size() != 4) RefuseAt(control, lengthMessage);
    if (!CfopRules::IsValidFirstDigit(text[0])) RefuseAt(control, kFirstDigitMessage);
}

// The order matters: the texts are cleaned before they are tested, so a description of blanks
// counts as empty, and CFOP is checked before its first digit is used further down. The cleaned
// values are written back to the row even if a later check refuses it.
void TFormCFOP::ValidateRecord() {
    TFormBase::ValidateRecord();
    db::Field& descricao = QRY.FieldByName("DESCRICAO");
    descricao.SetAsString(Funcoes::RemoveAccents(qk::Trim(descricao.AsString())));
    db::Field& obs = QRY.FieldByName("OBS_NFE");
    // A null note stays null; writing the trimmed text would turn it into an empty string.
    if (!obs.IsNull()) obs.SetAsString(qk::Trim(obs.AsString()));

    CheckCfopText("CFOP", DBEditCFOP, "CFOP deve ser informado com 4 (QUATRO) caracteres numéricos!");
    const std::string cfop = QRY.FieldByName("CFOP").AsString();
    // The count must leave out the row being edited, or saving an existing nature again would be
    // refused because of its own code.
    if (CountOtherRows("WHERE CFOP = :CFOP", {{"CFOP", QRY.FieldByName("CFOP").GetValue()}}) > 0)
        throw std::runtime_error("CFOP já cadastrado em outro registro !");
    if (descricao.AsString().empty()) RefuseAt(DBEditDESCRICAO, "Deve ser informada a Descrição!");

    const char* const kCfop2Length = "CFOP 2 deve ser informado com 4 (QUATRO) caracteres numéricos!";
    if (!QRY.FieldByName("SUGERE_CFOP2").AsString().empty()) {
        CheckCfopText("SUGERE_CFOP2", DBEditSUGERE_CFOP2, kCfop2Length);
        // Equal codes are a warning, not an error: the user may go on, and declining aborts the
        // save. The focus is moved first, so that the field is ready for correction.
        if (QRY.FieldByName("SUGERE_CFOP2").AsString() == cfop) {
            DBEditSUGERE_CFOP2->setFocus(Qt::OtherFocusReason);
            if (!Funcoes::ConfirmContinue("Códigos de CFOP são iguais!")) app::Abort();
        }
    }
    if (qk::Trim(QRY.FieldByName("FIN_AJUSTE").AsString()) == "S" &&
        qk::Trim(QRY.FieldByName("FIN_DEVOLUCAO").AsString()) == "S")
        throw std::runtime_error(
            "Não pode marcar as duas opções de Finalidade (Ajuste e Devolução) ao mesmo tempo !");
    const std::string opposite = QRY.FieldByName("CFOP_SPED_CONTRARIA").AsString();
    if (!opposite.empty()) {
        CheckCfopText("CFOP_SPED_CONTRARIA", DBEditCFOP_SPED_CONTRARIA, kCfop2Length);
        const char want = CfopRules::OppositeFirstDigit(cfop[0]);
        // Only the first digit is tied to the main code; the other three may differ from it.
        if (opposite[0] != want)
            RefuseAt(DBEditCFOP_SPED_CONTRARIA, std::string("O primeiro dígito do CFOP é Inválido!\r\rPara CFOP iniciada em ") +
                                                    cfop[0] + ", operação contrária deve iniciar em " + want + ".");
    }
    if (CfopRules::IsEntry(cfop) && QRY.FieldByName("DE_OLHO_NO_IMPOSTO").AsString() == "S")
        throw std::runtime_error("A opção \"Tributos aproximados\" não pode ser selecionada para CFOP de Entrada!");
    const std::string obsText = obs.AsString();
    const auto mark = obsText.find("????");
    if (mark != std::string::npos && mark + 4 != obsText.size())
        throw std::runtime_error("O complemento deve ser inserido no final da Obs.");
}

void TFormCFOP::BTNDICADEOLHONOIMPOSTOClick() {
    // The settings are read on every click, so changed page addresses take effect without
    // reopening the form. The two questions are independent: declining the first still leads to
    // the second.
    const app::Installation settings = app::Installation::Load(Dm().BasePath);
    if (ui::Confirm("Consultar a página na internet da Lei 12.741/2012 ?\r\n" + settings.Law12741Page))
        QDesktopServices::openUrl(QUrl(QString::fromStdString(settings.Law12741Page)));
    if (ui::Confirm("Consultar a página na internet do \"Instituto Brasileiro de Planejamento e Tributação\" ?\r\n" +
                    settings.IbptPage))
        QDesktopServices::openUrl(QUrl(QString::fromStdString(settings.IbptPage)));
}

}  // namespace qk::registry

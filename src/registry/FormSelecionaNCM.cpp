/*
 * Searches the IBPT tax table for NCM codes by code prefix, start of description and chapter, and
 * shows the rates of the selected row below the grid. The constructor declares the columns and
 * builds the controls, FormShow loads the chapter list, and BTNBUSCAClick turns the boxes into one
 * parameterised query on QRY. QRYCAPITULO stays open after the combo is filled, because
 * ComboBoxCAPITULOChange looks the chapter names up in it.
 */
#include "registry/FormSelecionaNCM.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/Funcoes.h"
#include "app/Tables.h"
#include "platform/text/Strings.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBText.h"
#include "registry/FormHelpers.h"
#include "registry/RegistryCommon.h"

namespace qk::registry {

namespace {

using db::FieldType;

void DeclareColumns(db::Dataset& q) {
    q.AddFields(app::tables::NCM_IBPT,
                {"CODIGO", "DESCRICAO", "ALIQNAC", "ALIQIMP", "ALIQEST", "ALIQMUN", "VIGENCIA_INI", "VIGENCIA_FIM",
                 "CHAVE"});
    // The validity dates are stored as integers. These two text columns hold them in readable form
    // and are filled by OnCalcFields, not by the SELECT.
    q.AddField("CALC_VIGENCIA_DATAINI", db::FieldType::String, 10, false, db::FieldKind::Calculated);
    q.AddField("CALC_VIGENCIA_DATAFIM", db::FieldType::String, 10, false, db::FieldKind::Calculated);
}

const std::vector<PanelField> kPanel = {
    {"Descrição NCM", "DESCRICAO"},          {"Alíquota Nacional %", "ALIQNAC"},
    {"Alíquota Importados %", "ALIQIMP"},    {"Alíquota Estadual %", "ALIQEST"},
    {"Alíquota Municipal %", "ALIQMUN"},     {"Vigência Início", "CALC_VIGENCIA_DATAINI"},
    {"Vigência Fim", "CALC_VIGENCIA_DATAFIM"}, {"CHAVE", "CHAVE"},
};

}  // namespace

TFormSelecionaNCM::TFormSelecionaNCM(QWidget* parent)
    : TFormBaseSeleciona("FormSelecionaNCM", parent),
      QRYCAPITULO(Dm().CONEXAO, Dm().Trans, "QRYCAPITULO", "FormSelecionaNCM") {
    SetHeaderText("Selecionar Código de NCM - Tabela IBPT");
    DeclareColumns(QRY);
    QRY.OnCalcFields = [](db::Dataset& ds) {
        ds.FieldByName("CALC_VIGENCIA_DATAINI").SetAsString(Funcoes::IntDateToText(ds.FieldByName("VIGENCIA_INI").AsInteger()));
        ds.FieldByName("CALC_VIGENCIA_DATAFIM").SetAsString(Funcoes::IntDateToText(ds.FieldByName("VIGENCIA_FIM").AsInteger()));
    };
    EDTPESQUISACOD = AddRowTo(SearchLayout, "Código NCM", NewLineEdit("EDTPESQUISACOD", GroupBox1));
    AcceptDigitsOnly(EDTPESQUISACOD);
    EDTPESQUISANOME = AddRowTo(SearchLayout, "Descrição", NewLineEdit("EDTPESQUISANOME", GroupBox1));
    auto* chapter = new QWidget(GroupBox1);
    auto* cl = new QHBoxLayout(chapter);
    cl->setContentsMargins(0, 0, 0, 0);
    ComboBoxCAPITULO = new QComboBox(chapter);
    ComboBoxCAPITULO->setObjectName("ComboBoxCAPITULO");
    ComboBoxCAPITULO->setEditable(true);
    // A chapter is the first two digits of an NCM code, so typing stops at two characters.
    ComboBoxCAPITULO->lineEdit()->setMaxLength(2);
    LabelNOMECAPITULO = new QLabel(chapter);
    LabelNOMECAPITULO->setObjectName("LabelNOMECAPITULO");
    cl->addWidget(ComboBoxCAPITULO);
    cl->addWidget(LabelNOMECAPITULO, 1);
    AddRowTo(SearchLayout, "Capítulo", chapter);
    // This signal fires for typed text as well as for picked items, so the name label follows
    // both.
    connect(ComboBoxCAPITULO, &QComboBox::currentTextChanged, this, [this] { ComboBoxCAPITULOChange(); });

    DBGrid1->AddColumn("CODIGO", "Código NCM", 100);
    DBGrid1->AddColumn("DESCRICAO", "Descrição NCM", 500);
    auto* panel = new QWidget(this);
    AddFieldPanel(panel, &DTS, kPanel);
    BelowGrid->addWidget(panel);
}

void TFormSelecionaNCM::FormShow() {
    TFormBaseSeleciona::FormShow();
    LabelNOMECAPITULO->clear();
    Reopen(QRYCAPITULO, {"SELECT CODIGO,NOME", "FROM NCM_CAPITULO", "ORDER BY CODIGO"});
    // Adding the first item to an empty combo selects it and emits currentTextChanged. Blocking
    // the signals keeps the label from changing while the list loads.
    const QSignalBlocker block(ComboBoxCAPITULO);
    ComboBoxCAPITULO->clear();
    for (QRYCAPITULO.First(); !QRYCAPITULO.Eof(); QRYCAPITULO.Next())
        ComboBoxCAPITULO->addItem(QString::fromStdString(QRYCAPITULO.FieldByName("CODIGO").AsString()));
    // Any text left here would be taken by BTNBUSCAClick as a chapter filter, so the form opens
    // with none.
    ComboBoxCAPITULO->setCurrentIndex(-1);
    ComboBoxCAPITULO->setEditText("");
}

void TFormSelecionaNCM::ComboBoxCAPITULOChange() {
    const std::string text = ComboBoxCAPITULO->currentText().toStdString();
    if (text.empty()) {
        LabelNOMECAPITULO->clear();
        return;
    }
    if (!QRYCAPITULO.Active()) return;
    // With a partial key one digit is enough: "8" stops at the first chapter that begins with 8,
    // and the label shows "8 " followed by that chapter's name.
    if (QRYCAPITULO.Locate("CODIGO", {db::Value(text)}, {.CaseInsensitive = true, .PartialKey = true}))
        LabelNOMECAPITULO->setText(QString::fromStdString(text + " " + QRYCAPITULO.FieldByName("NOME").AsString()));
}

void TFormSelecionaNCM::BTNBUSCAClick() {
    TFormBaseSeleciona::BTNBUSCAClick();
    std::vector<std::string> lines = {
        "SELECT CODIGO,DESCRICAO,ALIQNAC,ALIQIMP,ALIQEST,ALIQMUN,VIGENCIA_INI,VIGENCIA_FIM,CHAVE", "FROM NCM_IBPT", "",
        "WHERE 0 = 0"};
    Params params;
    lines.push_back("AND " + TextMatch(params, "NOME", EDTPESQUISANOME->text().toStdString(), TextAt::Start, {"DESCRICAO"}));
    const std::string code = EDTPESQUISACOD->text().toStdString();
    if (!code.empty()) {
        lines.push_back("AND CODIGO LIKE :CODIGO");
        params.emplace_back("CODIGO", code + "%");
    }
    const std::string chapter = ComboBoxCAPITULO->currentText().toStdString();
    // Code and chapter are both prefixes of CODIGO and apply together: code "8471" with chapter
    // "84" keeps the 8471 codes, while with chapter "85" nothing can match.
    if (!chapter.empty()) {
        lines.push_back("AND CODIGO LIKE :CAPITULO");
        params.emplace_back("CAPITULO", chapter + "%");
    }
    Reopen(QRY, lines, params);
    Dm().SetMoneyFormats(QRY);
}

}  // namespace qk::registry

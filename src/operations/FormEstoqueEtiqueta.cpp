/*
 * Selects stock items by group, place, name and code, and previews a sheet of labels for them.
 * Showing the form fills the two choice lists and loads the saved layout into the controls;
 * closing it saves the layout again. The preview button runs BuildRows, which queries the items
 * and lays them out as label rows, and then hands the rows to the report layer. The controls are
 * the only copy of the layout in between, so Settings reads them afresh for each use.
 */
#include "operations/FormEstoqueEtiqueta.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/DM.h"
#include "platform/report/Output.h"
#include "platform/text/Strings.h"
#include "registry/ItemLookup.h"
#include "registry/RegistryCommon.h"

namespace qk::operations {

namespace {

// Fills a choice list with (name, id) pairs from the query.
void FillChoices(QComboBox* box, app::TDM& dm, const std::vector<std::string>& sql) {
    db::Query q(dm.CONEXAO, dm.Trans, "QRYLISTA", "FormEstoqueEtiqueta");
    registry::Reopen(q, sql);
    // The chosen id is kept over the refill, so showing the form again keeps the choice. With no
    // earlier choice, or when that id is gone from the list, the index becomes -1, which also
    // undoes Qt's own selection of the first item added.
    const QVariant kept = box->currentData();
    box->clear();
    for (q.First(); !q.Eof(); q.Next())
        box->addItem(QString::fromStdString(q.FieldByName("NOME").AsString()), int(q.FieldByName("ID").AsInteger()));
    box->setCurrentIndex(kept.isValid() ? box->findData(kept) : -1);
}

// Gives 0 when nothing is chosen, which BuildRows takes as no filter.
int ChosenId(const QComboBox* box) { return box->currentIndex() < 0 ? 0 : box->currentData().toInt(); }

}  // namespace

TFormEstoqueEtiqueta::TFormEstoqueEtiqueta() : TFormEstoqueEtiqueta(registry::Dm()) {}

// The layout values given here last until FormShow loads the saved ones. The blanks to skip, the
// quantity and the dividing line are not among the settings, so they start from these defaults in
// each new form.
TFormEstoqueEtiqueta::TFormEstoqueEtiqueta(app::TDM& dm)
    : dm_(dm), QRY(dm.CONEXAO, dm.Trans, "QRY", "FormEstoqueEtiqueta") {
    setObjectName("FormEstoqueEtiqueta");
    setCaption("Impressão de Etiquetas - Papel A4");
    setFixedWidth(560);
    // The range must be set before the value, because a spin box cuts values to its range and Qt's
    // default ends at 99: the label height of 114 would otherwise become 99.
    auto spin = [this](const char* name, int low, int high, int value) {
        auto* s = new QSpinBox(this);
        s->setObjectName(name);
        s->setRange(low, high);
        s->setValue(value);
        return s;
    };
    // Holds 0 to 100 with one decimal; a value set with more decimals is rounded to that.
    auto margin = [this](const char* name) {
        auto* s = new QDoubleSpinBox(this);
        s->setObjectName(name);
        s->setRange(0, 100);
        s->setDecimals(1);
        return s;
    };
    DBLookupComboBoxGRUPO = new QComboBox(this);
    DBLookupComboBoxGRUPO->setObjectName("DBLookupComboBoxGRUPO");
    DBLookupComboBoxLOCAL = new QComboBox(this);
    DBLookupComboBoxLOCAL->setObjectName("DBLookupComboBoxLOCAL");
    BTNLIMPAGRUPO = new QPushButton("X", this);
    BTNLIMPALOCAL = new QPushButton("X", this);
    EDTPESQNOME = new QLineEdit(this);
    EDTPESQNOME->setObjectName("EDTPESQNOME");
    EDTPESQCOD = new QLineEdit(this);
    EDTPESQCOD->setObjectName("EDTPESQCOD");
    spePularEtiquetas = spin("spePularEtiquetas", 0, 999, 0);
    speQTDE = spin("speQTDE", 1, 999, 1);
    cbxLinha = new QCheckBox("Linha divisória", this);
    speColunas = spin("speColunas", 1, 10, 3);
    cbxOrganiza = new QComboBox(this);
    // The order matters: the index is stored as ORGANIZACAO, 0 for Linhas and 1 for Colunas.
    cbxOrganiza->addItems({"Linhas", "Colunas"});
    speTamNomeProd = spin("speTamNomeProd", 0, 100, 50);
    speTamFonteNomeProd = spin("speTamFonteNomeProd", 6, 10, 8);
    fspeMargemInf = margin("fspeMargemInf");
    fspeMargemSup = margin("fspeMargemSup");
    fspeMargemDir = margin("fspeMargemDir");
    fspeMargemEsq = margin("fspeMargemEsq");
    fspeTOPOCODIGO = spin("fspeTOPOCODIGO", 0, 200, 56);
    fspeALTURAETQ = spin("fspeALTURAETQ", 0, 200, 114);
    CheckBoxNomeProduto = new QCheckBox("Nome do Produto", this);
    CheckBoxPRECOVENDA = new QCheckBox("Preço de Venda", this);
    BTNETIQUETA = new QPushButton("Visualizar Etiquetas", this);
    BTNETIQUETA->setObjectName("BTNETIQUETA");
    BTNSAIR = new QPushButton("Sair", this);
    BTNSAIR->setObjectName("BTNSAIR");

    auto* grid = new QGridLayout;
    int row = 0;
    // Puts caption, control and an optional clear button in columns 0 to 2, then moves on the
    // shared row counter that the check boxes below also use.
    auto add = [&](const char* caption, QWidget* a, QWidget* b = nullptr) {
        grid->addWidget(new QLabel(caption, this), row, 0);
        grid->addWidget(a, row, 1);
        if (b) grid->addWidget(b, row, 2);
        ++row;
    };
    add("Grupo de Estoque", DBLookupComboBoxGRUPO, BTNLIMPAGRUPO);
    add("Local do Estoque", DBLookupComboBoxLOCAL, BTNLIMPALOCAL);
    add("Nome / Descrição Item", EDTPESQNOME);
    add("Código", EDTPESQCOD);
    add("Pular Etiquetas em branco", spePularEtiquetas);
    add("Quantidade", speQTDE);
    add("Colunas da Página", speColunas);
    add("Organização", cbxOrganiza);
    add("Limite de Caracteres", speTamNomeProd);
    add("Tamanho da Fonte", speTamFonteNomeProd);
    add("Margem Inferior", fspeMargemInf);
    add("Margem Superior", fspeMargemSup);
    add("Margem Direita", fspeMargemDir);
    add("Margem Esquerda", fspeMargemEsq);
    add("Posição Topo Código", fspeTOPOCODIGO);
    add("Altura Etiqueta", fspeALTURAETQ);
    grid->addWidget(CheckBoxNomeProduto, row, 0);
    grid->addWidget(CheckBoxPRECOVENDA, row, 1);
    grid->addWidget(cbxLinha, row++, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BTNETIQUETA);
    buttons->addWidget(BTNSAIR);
    auto* main = new QVBoxLayout(this);
    main->addLayout(grid);
    main->addLayout(buttons);
    // Index -1 makes ChosenId return 0, so the group condition drops out of the next query.
    ConnectClick(BTNLIMPAGRUPO, [this] { DBLookupComboBoxGRUPO->setCurrentIndex(-1); });
    ConnectClick(BTNLIMPALOCAL, [this] { DBLookupComboBoxLOCAL->setCurrentIndex(-1); });
    ConnectClick(BTNETIQUETA, [this] { BTNETIQUETAClick(); });
    ConnectClick(BTNSAIR, [this] { Close(); });
}

void TFormEstoqueEtiqueta::FormShow() {
    FillChoices(DBLookupComboBoxGRUPO, dm_, {"SELECT ID, NOME", "FROM ESTOQUE_GRUPO", "ORDER BY NOME"});
    FillChoices(DBLookupComboBoxLOCAL, dm_, {"SELECT ID,NOME", "FROM ESTOQUE_LOCAL", "ORDER BY NOME"});
    LoadSettings();
    ui::Form::FormShow();
}

// The layout is saved at each close, whether or not labels were previewed.
void TFormEstoqueEtiqueta::FormClose() {
    SaveSettings();
    ui::Form::FormClose();
}

void TFormEstoqueEtiqueta::LoadSettings() {
    const LabelSettings s = LabelSettings::Load(dm_.BasePath);
    speColunas->setValue(s.COLUNAS);
    // A stored value other than 1 falls back to Linhas, so a 2 in the settings is shown as 0 and
    // saved as 0 at the next close.
    cbxOrganiza->setCurrentIndex(s.ORGANIZACAO == 1 ? 1 : 0);
    speTamNomeProd->setValue(s.NOMEPROD_LIMITE);
    speTamFonteNomeProd->setValue(s.NOMEPROD_FONTE);
    fspeMargemInf->setValue(s.MARGEM_INF);
    fspeMargemSup->setValue(s.MARGEM_SUP);
    fspeMargemDir->setValue(s.MARGEM_DIR);
    fspeMargemEsq->setValue(s.MARGEM_ESQ);
    fspeTOPOCODIGO->setValue(s.TOPO_CODIGO);
    fspeALTURAETQ->setValue(s.ALTURA_ETIQUETA);
    CheckBoxNomeProduto->setChecked(s.NOMEPRODUTO);
    CheckBoxPRECOVENDA->setChecked(s.PRECOVENDA);
}

LabelSettings TFormEstoqueEtiqueta::Settings() const {
    LabelSettings s;
    s.COLUNAS = speColunas->value();
    s.ORGANIZACAO = cbxOrganiza->currentIndex();
    s.NOMEPROD_LIMITE = speTamNomeProd->value();
    s.NOMEPROD_FONTE = speTamFonteNomeProd->value();
    s.MARGEM_INF = fspeMargemInf->value();
    s.MARGEM_SUP = fspeMargemSup->value();
    s.MARGEM_DIR = fspeMargemDir->value();
    s.MARGEM_ESQ = fspeMargemEsq->value();
    s.TOPO_CODIGO = fspeTOPOCODIGO->value();
    s.ALTURA_ETIQUETA = fspeALTURAETQ->value();
    s.NOMEPRODUTO = CheckBoxNomeProduto->isChecked();
    s.PRECOVENDA = CheckBoxPRECOVENDA->isChecked();
    return s;
}

void TFormEstoqueEtiqueta::SaveSettings() { Settings().Save(dm_.BasePath); }

// Writes the upper-cased code and name back into their fields, so the user sees the text that is
// really searched for. Each filter adds its condition and its parameter together, which keeps the
// SQL and the bound values in step.
std::vector<LabelRow> TFormEstoqueEtiqueta::BuildRows() {
    EDTPESQCOD->setText(QString::fromStdString(UpperCase(EDTPESQCOD->text().toStdString())));
    EDTPESQNOME->setText(QString::fromStdString(UpperCase(EDTPESQNOME->text().toStdString())));
    const std::string code = EDTPESQCOD->text().toStdString(), name = EDTPESQNOME->text().toStdString();
    // The condition that is true for each row lets the filters below all begin with AND, whichever
    // of them are present.
    std::vector<std::string> sql = {"SELECT I.ID,I.CODIGO_PRODUTO,I.NOME, I.VALOR_UNITARIO_VENDA", "FROM ESTOQUE_ITEM I",
                                    "WHERE 0 = 0"};
    registry::Params params;
    registry::AddItemCodeFilter(sql, params, "I", code);
    if (!name.empty()) {
        sql.push_back("AND " + registry::TextMatch(params, "NOME", name, registry::TextAt::AsTyped, {"I.NOME"}));
    }
    // With no group chosen the condition is left out altogether, so items without a group are
    // found as well; the same holds for the place below.
    if (const int group = ChosenId(DBLookupComboBoxGRUPO); group > 0) {
        sql.push_back("AND I.ID_GRUPO = :IDGRUPO");
        params.emplace_back("IDGRUPO", group);
    }
    if (const int place = ChosenId(DBLookupComboBoxLOCAL); place > 0) {
        sql.push_back("AND I.ID_LOCAL = :IDLOCAL");
        params.emplace_back("IDLOCAL", place);
    }
    registry::Reopen(QRY, sql, params);
    // Declared before the empty check, so the guard covers that throw as well as the normal
    // return.
    registry::ClosesOnExit closing(QRY);
    if (QRY.IsEmpty()) throw std::runtime_error("Nenhum Item encontrado!");
    std::vector<LabelProduct> products;
    // Copies the three values out of the query, so the label rows are built from plain data.
    for (QRY.First(); !QRY.Eof(); QRY.Next())
        products.push_back({QRY.FieldByName("CODIGO_PRODUTO").AsString(), QRY.FieldByName("NOME").AsString(),
                            QRY.FieldByName("VALOR_UNITARIO_VENDA").AsCurrency()});
    return BuildLabelRows(products, spePularEtiquetas->value(), speQTDE->value(), Settings());
}

// BuildRows goes first: when no item matches, its exception ends the click before a report is
// prepared. The dividing line is passed separately because it is not part of Settings.
void TFormEstoqueEtiqueta::BTNETIQUETAClick() {
    const std::vector<LabelRow> rows = BuildRows();
    report::PreparedReport pages = PrepareLabelSheets(rows, Settings(), cbxLinha->isChecked());
    report::Preview(pages);
}

}  // namespace qk::operations

/*
 * Builds three printed documents from database rows: a list of accounts payable or receivable, a
 * monthly stock balance, and a consent term for one person. The two report windows hold the user's
 * choices in widgets; their Prepare turns these into a filter line and a query, copies the rows
 * into a vector and lays out bands whose callbacks find the current row through one shared index.
 * Those callbacks capture local variables by reference, so the pages must be produced before the
 * function that built the report returns. The windows keep the result in Pages, which the button
 * handler previews straight after. An empty result throws before any new pages exist. The consent
 * term offers no choices: it loads its person on construction and returns its pages to the caller.
 */
#include "operations/BusinessReports.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/DM.h"
#include "app/Funcoes.h"
#include "operations/FormCONTAS.h"
#include "operations/OperationsCommon.h"
#include "operations/PrintParts.h"
#include "platform/report/Output.h"
#include "platform/text/Format.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/RadioGroup.h"
#include "registry/FormSelecionaPessoa.h"
#include "registry/RegistryCommon.h"

namespace qk::operations {

using report::Align;
using report::Band;
using report::BandType;

namespace {

// An empty date becomes an empty string, so an account not yet settled leaves its cell blank
// instead of showing a zero date.
std::string DateText(const db::Dataset& d, const char* f) {
    const DateTime v = d.FieldByName(f).AsDateTime();
    return v.IsEmpty() ? std::string() : FormatDateTime("dd/mm/yyyy", v);
}

// The parent owns the button, as Qt children are deleted with their parent, so callers keep the
// pointer without ever deleting it.
QPushButton* Button(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

// "Visualizar Relatório" and "Sair" at the bottom of a report window.
void AddRunButtons(ui::Form& form, QVBoxLayout* main, QPushButton* run, QPushButton* quit) {
    // The stretch comes first and takes up the spare width, which pushes both buttons to the right
    // edge. Adding the layout to main hands its ownership over.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(run);
    buttons->addWidget(quit);
    main->addLayout(buttons);
    form.setFixedWidth(472);
    // Changing window flags hides a widget that is already visible in Qt, so this belongs in the
    // constructors, before the window is shown.
    form.setWindowFlags(form.windowFlags() & ~Qt::WindowMaximizeButtonHint);
}

// Indexed by month minus one. The three leading characters ("01-") are for the combo box; the
// stock report cuts them off with substr(3), so each entry must keep a prefix of exactly that
// length.
const std::vector<std::string> kMonths = {"01-Janeiro", "02-Fevereiro", "03-Março",    "04-Abril",
                                          "05-Maio",    "06-Junho",     "07-Julho",    "08-Agosto",
                                          "09-Setembro", "10-Outubro",  "11-Novembro", "12-Dezembro"};

}  // namespace

// --- accounts ---------------------------------------------------------------------

TFormRelatContas1::TFormRelatContas1() : TFormRelatContas1(registry::Dm()) {}

// Only builds and connects the widgets; no query runs until the report button is clicked. Widgets
// and layouts are parented to the window, which deletes them.
TFormRelatContas1::TFormRelatContas1(app::TDM& dm) : dm_(dm) {
    setObjectName("FormRelatContas1");
    setCaption("Relatório de Contas a Pagar e Receber");
    RadioGroupTIPOCONTA = new ui::RadioGroup(" Tipo de Conta ", {"A Pagar", "A Receber"}, this);
    RadioGroupSITUACAO = new ui::RadioGroup(" Situação ", {"Todas", "Em aberto", "Atrasado", "Quitado"}, this);
    RadioGroupDATA_CONTA = new ui::RadioGroup(" Data ", {"Emissão", "Vencimento", "Quitação"}, this);
    // Nothing is preselected, so ItemIndex() can be -1 later on. Prepare and SetFilters both have
    // to cope with that value.
    for (ui::RadioGroup* g : {RadioGroupTIPOCONTA, RadioGroupSITUACAO, RadioGroupDATA_CONTA}) g->setItemIndex(-1);
    DateEditINI = new ui::DateEdit(this);
    DateEditFIM = new ui::DateEdit(this);
    EDTPESSOA = new QLineEdit(this);
    // Read-only, so the text changes only through the two buttons below, which keep it in step
    // with IdPessoa.
    EDTPESSOA->setReadOnly(true);
    BTNBUSCAPESSOA = Button(this, "BTNBUSCAPESSOA", "...");
    BTNLIMPAPESSOA = Button(this, "BTNLIMPAPESSOA", "X");
    BTNRELATORIO = Button(this, "BTNRELATORIO", "Visualizar Relatório");
    BTNSAIR = Button(this, "BTNSAIR", "Sair");
    auto* main = new QVBoxLayout(this);
    auto* choices = new QHBoxLayout;
    choices->addWidget(RadioGroupTIPOCONTA);
    choices->addWidget(RadioGroupSITUACAO);
    choices->addWidget(RadioGroupDATA_CONTA);
    main->addLayout(choices);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Data Inicial", this), 0, 0);
    grid->addWidget(DateEditINI, 0, 1);
    grid->addWidget(new QLabel("Data Final", this), 0, 2);
    grid->addWidget(DateEditFIM, 0, 3);
    grid->addWidget(new QLabel("Cliente / Fornecedor", this), 1, 0);
    grid->addWidget(EDTPESSOA, 1, 1, 1, 2);
    grid->addWidget(BTNBUSCAPESSOA, 1, 3);
    grid->addWidget(BTNLIMPAPESSOA, 1, 4);
    main->addLayout(grid);
    AddRunButtons(*this, main, BTNRELATORIO, BTNSAIR);
    ConnectClick(BTNBUSCAPESSOA, [this] {
        registry::TFormSelecionaPessoa picker(this);
        // Cancelling, or confirming with no row in the picker, keeps the person chosen earlier.
        if (picker.ShowModal() != ui::ModalResult::Ok || picker.QRY.IsEmpty()) return;
        const db::Dataset& p = picker.QRY;
        IdPessoa = int(p.FieldByName("ID").AsInteger());
        EDTPESSOA->setText(QString::fromStdString(Funcoes::DescribePerson(
            p.FieldByName("UF_CIDADE").AsString(), p.FieldByName("DOCUMENTO").AsString(), p.FieldByName("NOME").AsString())));
    });
    // The ID and the text are cleared together: the query filters by IdPessoa while the filter
    // line prints the text. Zero stands for no person.
    ConnectClick(BTNLIMPAPESSOA, [this] {
        IdPessoa = 0;
        EDTPESSOA->clear();
    });
    ConnectClick(BTNRELATORIO, [this] { BTNRELATORIOClick(); });
    ConnectClick(BTNSAIR, [this] { Close(); });
}

// Index 0 is "A Pagar" in the radio group; any other value gets the receivables title.
void TFormRelatContas1::SetTitle(int accountType) {
    Title = accountType == 0 ? "Relatorio Contas a PAGAR" : "Relatorio Contas a RECEBER";
}

// Rebuilds FilterLine from nothing on each call. Each part that applies ends in " | ", so parts
// can be left out without upsetting the others: with a person and "Quitado" but no dates the line
// reads "Cliente: ... | Situação: Quitado | ".
void TFormRelatContas1::SetFilters(int situation, const DateTime& start, const DateTime& end, int dateKind) {
    static const char* const kColumns[] = {"DATA_EMISSAO", "DATA_VENCIMENTO", "DATA_QUITADO"};
    // An index outside 0 to 2, such as -1 for no choice, falls back to the issue date, matching
    // the max(0, ...) that Prepare applies for the query.
    const std::string column = kColumns[dateKind >= 0 && dateKind <= 2 ? dateKind : 0];
    FilterLine.clear();
    // With both dates the line shows a range; with a start date alone it shows equality with that
    // day.
    if (!start.IsEmpty() && !end.IsEmpty())
        FilterLine = column + " entre " + FormatDateTime("dd/mm/yyyy", start) + " e " + FormatDateTime("dd/mm/yyyy", end);
    else if (!start.IsEmpty())
        FilterLine = column + " = " + FormatDateTime("dd/mm/yyyy", start);
    // Added only when a date part exists, otherwise the line would begin with a bare separator.
    if (!FilterLine.empty()) FilterLine += " | ";
    // The label follows the account type: a payable is owed to a supplier, anything else names a
    // customer. It reads the radio group itself, not a parameter.
    if (IdPessoa != 0)
        FilterLine += std::string(RadioGroupTIPOCONTA->ItemIndex() == 0 ? "Fornecedor: " : "Cliente: ") +
                      EDTPESSOA->text().toStdString() + " | ";
    // The bounds check leaves the part out when no situation is chosen; -1 cast to size_t would
    // index far beyond the list.
    if (situation >= 0 && situation < RadioGroupSITUACAO->Count())
        FilterLine += "Situação: " + RadioGroupSITUACAO->Items()[std::size_t(situation)] + " | ";
}

// Title and FilterLine must be set before PrepareFrom, which prints both of them in the header.
void TFormRelatContas1::Prepare() {
    const int type = RadioGroupTIPOCONTA->ItemIndex();
    SetTitle(type);
    SetFilters(RadioGroupSITUACAO->ItemIndex(), DateEditINI->Date(), DateEditFIM->Date(),
               RadioGroupDATA_CONTA->ItemIndex());
    // the accounts screen's own query, with its calculated columns, on a hidden screen
    TFormCONTAS accounts;
    // With no account type chosen the type passed is "X", which is neither payable nor receivable.
    // The situation goes through as it is, -1 included, while an unchosen date kind becomes 0.
    OpenAccountsSearch(accounts.QRY, {type == 0 ? "P" : type == 1 ? "R" : "X", RadioGroupSITUACAO->ItemIndex(),
                                      IdPessoa, std::max(0, RadioGroupDATA_CONTA->ItemIndex()), DateEditINI->Date(),
                                      DateEditFIM->Date()});
    // The query belongs to the local screen, so its rows have to be used up here, before that
    // screen is destroyed at the end of this method.
    PrepareFrom(accounts.QRY);
}

// Takes a query that is already open and must supply the CALC_ columns as well as the table's own.
// It moves the cursor through to the end. Pages is assigned last, so a failure on the way leaves
// the earlier pages as they were.
void TFormRelatContas1::PrepareFrom(db::Query& q) {
    // The Active test comes first so that a closed query is never asked whether it is empty.
    if (!q.Active() || q.IsEmpty()) throw std::runtime_error("Nenhum registro encontrado!");

    report::Report r;
    r.Title = r.JobTitle = Title;
    AddReportHeader(r, dm_, Title, FilterLine);
    const double w = r.ClientWidthPx();
    // Each pair is a left edge and a width in pixels. Small gaps follow the right-aligned columns:
    // the delay ends at 190 + 44 = 234 and the next column starts at 240.
    const std::vector<Cell> cells = {{0, 70},   {70, 50},  {120, 70},  {190, 44, Align::Right}, {240, 70},
                                     {310, 100, Align::Right}, {420, 100, Align::Right}};
    // When the report is filtered to one person the name already stands in the filter line, so the
    // second text line is dropped and the row height halves from 36 to 18.
    const bool onePerson = IdPessoa != 0;
    const double rowHeight = onePerson ? 18 : 36;
    Band& titles = r.AddBand(BandType::ColumnHeader, "bandColumnHeader", rowHeight);
    AddCells(titles, cells, {"Emissão", "Parcela", "Vencimento", "Atraso", "Quitação", "Valor Original R$",
                             "Valor Quitação R$"},
             true);
    if (!onePerson) AddText(titles, 0, 18, w, "Cliente / Fornecedor", true);
    // Rows are copied out as text because the callbacks fetch them by index. The value order must
    // follow the order in which captions are added to the detail band: seven cells, then the
    // person's name.
    std::vector<std::vector<std::string>> rows;
    Money original, settled;
    for (q.First(); !q.Eof(); q.Next()) {
        // Totals add up in the same pass, from the money values and not from the formatted text.
        original += q.FieldByName("VALOR_CONTA").AsCurrency();
        settled += q.FieldByName("VALOR_QUITADO").AsCurrency();
        rows.push_back({DateText(q, "DATA_EMISSAO"), q.FieldByName("PARCELA").AsString(), DateText(q, "DATA_VENCIMENTO"),
                        q.FieldByName("CALC_ATRASO").AsString(), DateText(q, "DATA_QUITADO"),
                        MoneyText(q.FieldByName("VALOR_CONTA").AsCurrency()),
                        MoneyText(q.FieldByName("VALOR_QUITADO").AsCurrency()), q.FieldByName("CALC_PESSOA_NOME").AsString()});
    }
    std::size_t current = 0;
    // Record numbers start at 1. With 3 rows, n = 1 to 3 selects indexes 0 to 2; n = 4 gives index
    // 3, which is not below 3, so the data ends.
    r.DataRecord = [&](int n) {
        current = std::size_t(n - 1);
        return current < rows.size();
    };
    Band& detail = r.AddBand(BandType::Detail, "bandDetail", rowHeight);
    AddCells(detail, cells, {}, false);
    if (!onePerson) AddText(detail, 0, 18, w, "");
    // Relies on DataRecord having set current for this record; the band itself holds no row.
    detail.BeforePrint = [&](Band& b, bool&) { SetCaptions(b, rows[current]); };
    Band& summary = r.AddBand(BandType::Summary, "bandSummary", 22);
    AddText(summary, 120, 2, 180, "Valor Total R$", true, Align::Right);
    // Same left edge and width as the value column in cells, so the total lines up under it.
    // Moving a column means moving its total too.
    AddText(summary, 310, 2, 100, MoneyText(original), true, Align::Right);
    AddText(summary, 420, 2, 100, MoneyText(settled), true, Align::Right);
    // Must run here, while rows and current, captured by reference above, are still alive.
    Pages = r.Prepare();
}

// When Prepare throws, the preview is skipped, so pages from an earlier run are not shown as if
// they were new.
void TFormRelatContas1::BTNRELATORIOClick() {
    Prepare();
    report::Preview(Pages);
}

// --- stock ------------------------------------------------------------------------

TFormRelatEstoque1::TFormRelatEstoque1() : TFormRelatEstoque1(registry::Dm()) {}

TFormRelatEstoque1::TFormRelatEstoque1(app::TDM& dm)
    : QRY(dm.CONEXAO, dm.Trans, "QRY", "FormRelatEstoque1"), dm_(dm) {
    setObjectName("FormRelatEstoque1");
    setCaption("Relatório de Estoque");
    SpinEditANO = new QSpinBox(this);
    // A provisional range; FormShow lowers the upper end to the current year.
    SpinEditANO->setRange(2020, 2099);
    ComboBoxMES = new QComboBox(this);
    for (const std::string& m : kMonths) ComboBoxMES->addItem(QString::fromStdString(m));
    // No month is preselected, and Prepare refuses to run until the user picks one.
    ComboBoxMES->setCurrentIndex(-1);
    RadioGroupSALDO = new ui::RadioGroup(" Saldo dos Itens ", {"Todos", "Positivo", "Zero", "Negativo"}, this);
    // Index 0 in these three groups means no balance filter, sale price and no grouping. Prepare
    // uses the indexes directly in its tables, so the order of the captions and of those tables
    // must change together.
    RadioGroupSALDO->setItemIndex(0);
    RadioGroupVALOR = new ui::RadioGroup(" Valor Unitário ", {"Preço de Venda", "Preço de Custo", "Custo Médio"}, this);
    RadioGroupVALOR->setItemIndex(0);
    RadioGroupGRUPO = new ui::RadioGroup(" Agrupar Relatório ", {"Sem Agrupamento", "NCM", "Tributação ICMS"}, this);
    RadioGroupGRUPO->setItemIndex(0);
    DBLookupComboBoxGRUPO = new QComboBox(this);
    BTNRELATORIO = Button(this, "BTNRELATORIO", "Visualizar Relatório");
    BTNSAIR = Button(this, "BTNSAIR", "Sair");
    auto* main = new QVBoxLayout(this);
    auto* period = new QGroupBox(" Competência ", this);
    auto* p = new QHBoxLayout(period);
    p->addWidget(new QLabel("ANO", period));
    p->addWidget(SpinEditANO);
    p->addWidget(new QLabel("MÊS", period));
    p->addWidget(ComboBoxMES);
    main->addWidget(period);
    main->addWidget(RadioGroupSALDO);
    main->addWidget(RadioGroupVALOR);
    main->addWidget(RadioGroupGRUPO);
    auto* filter = new QGroupBox(" Filtro ", this);
    auto* f = new QHBoxLayout(filter);
    f->addWidget(new QLabel("Grupo de Estoque", filter));
    f->addWidget(DBLookupComboBoxGRUPO, 1);
    main->addWidget(filter);
    AddRunButtons(*this, main, BTNRELATORIO, BTNSAIR);
    ConnectClick(BTNRELATORIO, [this] { BTNRELATORIOClick(); });
    ConnectClick(BTNSAIR, [this] { Close(); });
}

// Runs on each showing, so the year limit and the list of stock groups are refreshed whenever the
// window opens.
void TFormRelatEstoque1::FormShow() {
    const int year = DateTime::Today().Year();
    // The maximum goes first: a spin box clamps its value, so a window last shown in the previous
    // year would otherwise stay on that year.
    SpinEditANO->setMaximum(year);
    SpinEditANO->setValue(year);
    db::Query groups(dm_.CONEXAO, dm_.Trans, "QRYGRUPO", "FormRelatEstoque1");
    registry::Reopen(groups, {"SELECT ID, NOME", "FROM ESTOQUE_GRUPO", "ORDER BY NOME"});
    // Without this a second showing would list each group twice.
    DBLookupComboBoxGRUPO->clear();
    // The name is what the user sees; the ID travels as item data, which Prepare reads back for
    // the filter.
    for (groups.First(); !groups.Eof(); groups.Next())
        DBLookupComboBoxGRUPO->addItem(QString::fromStdString(groups.FieldByName("NOME").AsString()),
                                       int(groups.FieldByName("ID").AsInteger()));
    // Qt selects the first item added to an empty combo box, which would silently filter by that
    // group. Index -1 means all groups.
    DBLookupComboBoxGRUPO->setCurrentIndex(-1);
    ui::Form::FormShow();
}

// Turns the choices into job title, filter line and SQL, reads the rows, then builds the pages.
// Throws when no month is chosen or nothing is found, in both cases before Pages is replaced.
void TFormRelatEstoque1::Prepare() {
    const int month = ComboBoxMES->currentIndex() + 1;
    // An unselected combo box has index -1, which becomes month 0 here.
    if (month < 1) throw std::runtime_error("Selecione o MÊS!");
    const int year = SpinEditANO->value();
    JobTitle = "RelatorioEstoque_" + IntToStr(year) + "_" + IntToStr(month);
    // For month 3, entry 2 is "03-Março", and substr(3) leaves "Março".
    FilterLine = "Competência: " + kMonths[std::size_t(month - 1)].substr(3) + " de " + IntToStr(year) + " ";
    static const char* const kBalance[] = {"", " | Itens com Saldo Positivo", " | Itens com Saldo Zero",
                                           " | Itens com Saldo Negativo"};
    static const char* const kValue[] = {" | Preço de Venda", " | Preço de Custo", " | Custo Médio"};
    // A group without a selection returns -1; raising it to 0 keeps the table lookups in range and
    // picks the first option.
    const int balance = std::max(0, RadioGroupSALDO->ItemIndex()), value = std::max(0, RadioGroupVALOR->ItemIndex());
    const int grouping = std::max(0, RadioGroupGRUPO->ItemIndex());
    FilterLine += std::string(kBalance[balance]) + kValue[value];

    // Both joins are inner, so a balance row whose item or unit is not found does not appear in
    // the report.
    std::vector<std::string> sql = {"SELECT ES.*, EI.CODIGO_PRODUTO, EI.NOME, EI.NCM, EI.ICMS_TRIBUTACAO,",
                                    " EI.VALOR_UNITARIO_CUSTO, EI.VALOR_UNITARIO_VENDA, ", " UN.SIGLA",
                                    "FROM ESTOQUE_SALDO ES", " JOIN ESTOQUE_ITEM EI ON (EI.ID = ES.ID_ITEM)",
                                    " JOIN UNIDADE_MEDIDA UN ON (UN.ID = EI.ID_UNIDADE)", "WHERE ES.ANO = :ANO",
                                    " AND  ES.MES = :MES"};
    registry::Params params = {{"ANO", year}, {"MES", month}};
    // The condition and its parameter are added together, so that the SQL never names a parameter
    // without a value.
    if (DBLookupComboBoxGRUPO->currentIndex() >= 0) {
        sql.push_back(" AND  EI.ID_GRUPO = :ID_GRUPO");
        params.emplace_back("ID_GRUPO", DBLookupComboBoxGRUPO->currentData().toInt());
    }
    static const char* const kBalanceSql[] = {nullptr, " AND  ES.SALDO > 0", " AND  ES.SALDO = 0", " AND  ES.SALDO < 0"};
    if (kBalanceSql[balance]) sql.push_back(kBalanceSql[balance]);
    static const char* const kGroupColumn[] = {nullptr, "NCM", "ICMS_TRIBUTACAO"};
    // Sorting by the grouping column first puts equal values next to each other. The group footers
    // sum an unbroken run of lines, so a different order would split groups. The column name comes
    // from the fixed table above because SQL cannot bind a column name as a parameter.
    sql.push_back(kGroupColumn[grouping] ? std::string("ORDER BY EI.") + kGroupColumn[grouping] + ", EI.NOME"
                                         : std::string("ORDER BY EI.NOME"));
    registry::Reopen(QRY, sql, params);
    if (QRY.IsEmpty()) throw std::runtime_error("Nenhum registro encontrado!");
    dm_.SetMoneyFormats(QRY);

    // In the order of the unit value radio group. The average cost comes with ES.*, the two prices
    // from the item.
    static const char* const kUnit[] = {"VALOR_UNITARIO_VENDA", "VALOR_UNITARIO_CUSTO", "VALOR_CUSTO_MEDIO"};
    // A copy of one query row. The bands need access by index, and a group footer goes back over
    // lines already printed, which a forward pass over the query would not give.
    struct Line {
        std::string group, code, name, unit, balance;
        Money unitValue, total;
    };
    std::vector<Line> lines;
    for (QRY.First(); !QRY.Eof(); QRY.Next()) {
        Line l;
        // Left empty when there is no grouping.
        l.group = kGroupColumn[grouping] ? QRY.FieldByName(kGroupColumn[grouping]).AsString() : std::string();
        l.code = QRY.FieldByName("CODIGO_PRODUTO").AsString();
        l.name = QRY.FieldByName("NOME").AsString();
        l.unit = QRY.FieldByName("SIGLA").AsString();
        // Up to four decimals and no trailing zeros, so whole quantities print without a decimal
        // part.
        l.balance = FormatFloat("0.####", QRY.FieldByName("SALDO").AsFloat());
        l.unitValue = QRY.FieldByName(kUnit[value]).AsCurrency();
        // SALDO × the chosen unit value
        l.total = l.unitValue * QRY.FieldByName("SALDO").AsCurrency();
        lines.push_back(std::move(l));
    }
    // The detail's rows: a group's caption, its items, its total.
    const std::vector<GroupedEntry> entries =
        GroupEntries(lines.size(), kGroupColumn[grouping] != nullptr,
                     [&](std::size_t i, std::size_t j) { return lines[j].group == lines[i].group; });

    report::Report r;
    r.Title = r.JobTitle = JobTitle;
    AddReportHeader(r, dm_, "Relatório de Estoque", FilterLine);
    // The columns adjoin: 0 + 90 = 90, 90 + 280 = 370, and so on up to 600 + 120 = 720. Group and
    // grand totals reuse the last column's edge and width.
    const std::vector<Cell> cells = {{0, 90}, {90, 280}, {370, 50}, {420, 70, Align::Right}, {490, 110, Align::Right},
                                     {600, 120, Align::Right}};
    Band& titles = r.AddBand(BandType::ColumnHeader, "bandColumnHeader", 20);
    AddCells(titles, cells, {"Código Item", "Descrição", "Unidade", "Saldo", "Valor Unitário R$", "Valor Total R$"}, true);
    std::size_t current = 0;
    // The index here runs over entries, not over lines: with grouping, captions and totals are
    // records too. An entry's first field leads on to the line.
    r.DataRecord = [&](int n) {
        current = std::size_t(n - 1);
        return current < entries.size();
    };
    const std::string caption = grouping == 1 ? "NCM" : "Tributação ICMS";
    // Header, row and footer are all detail bands, and each checks the kind of the current entry
    // and prints only its own. Two items of one NCM and one of another make 7 records: caption,
    // row, row, total, caption, row, total.
    Band& header = r.AddBand(BandType::Detail, "bandGroupHeader", 20);
    AddText(header, 0, 2, 400, "", true);
    header.BeforePrint = [&](Band& b, bool& print) {
        print = entries[current].kind == GroupedEntry::Header;
        // The first line of the group supplies the value, which is equal for every line in it.
        if (print) SetCaptions(b, {caption + ": " + lines[entries[current].first].group});
    };
    Band& detail = r.AddBand(BandType::Detail, "bandDetail", 18);
    AddCells(detail, cells, {}, false);
    detail.BeforePrint = [&](Band& b, bool& print) {
        print = entries[current].kind == GroupedEntry::Row;
        if (!print) return;
        const Line& l = lines[entries[current].first];
        SetCaptions(b, {l.code, l.name, l.unit, l.balance, MoneyText(l.unitValue), MoneyText(l.total)});
    };
    Band& footer = r.AddBand(BandType::Detail, "bandGroupFooter", 20);
    AddText(footer, 300, 2, 300, "", true, Align::Right);
    AddText(footer, 600, 2, 120, "", true, Align::Right);
    // Sums the group afresh from its lines, so no running total has to be reset between groups.
    footer.BeforePrint = [&](Band& b, bool& print) {
        print = entries[current].kind == GroupedEntry::Total;
        if (!print) return;
        Money sum;
        for (std::size_t k = entries[current].first; k < entries[current].last; ++k) sum += lines[k].total;
        SetCaptions(b, {"Total Grupo R$   Qtde. Itens: " + IntToStr(int64_t(entries[current].last - entries[current].first)),
                        MoneyText(sum)});
    };
    Money grand;
    // Added up from the lines and not from the group totals, so the result is the same with or
    // without grouping.
    for (const Line& l : lines) grand += l.total;
    Band& summary = r.AddBand(BandType::Summary, "bandSummary", 22);
    AddText(summary, 300, 2, 300, "Valor Total R$   Qtde. Itens: " + IntToStr(int64_t(lines.size())), true, Align::Right);
    AddText(summary, 600, 2, 120, MoneyText(grand), true, Align::Right);
    // The callbacks refer to lines, entries, caption and current in this function, so the pages
    // have to be produced before it returns.
    Pages = r.Prepare();
}

void TFormRelatEstoque1::BTNRELATORIOClick() {
    Prepare();
    report::Preview(Pages);
}

// --- consent term -----------------------------------------------------------------

TFormReportLGPDTermoConsentimento1::TFormReportLGPDTermoConsentimento1(app::TDM& dm, int personId)
    : dm_(dm), QRY(dm.CONEXAO, dm.Trans, "QRY", "FormReportLGPDTermoConsentimento1") {
    // The person is read once, here. An unknown ID raises no error at this point; Prepare reports
    // it.
    registry::Reopen(QRY, {"SELECT * FROM PESSOA", "WHERE ID = :ID"}, {{"ID", personId}});
}

// Uses the shared data module and gives the caller ownership of the report object.
std::unique_ptr<TFormReportLGPDTermoConsentimento1> TFormReportLGPDTermoConsentimento1::CreateForPerson(int personId) {
    return std::make_unique<TFormReportLGPDTermoConsentimento1>(registry::Dm(), personId);
}

// Returns the pages instead of storing them, so each call lays out the term again from the row
// loaded by the constructor, with today's date.
report::PreparedReport TFormReportLGPDTermoConsentimento1::Prepare() {
    if (QRY.IsEmpty()) throw std::runtime_error("Nenhum registro encontrado!");
    auto company = [&](const char* f) { return CompanyField(dm_, f); };
    const std::string document = QRY.FieldByName("DOCUMENTO").AsString();
    // One entry per paragraph, in printing order; the flag marks a heading. The layout loop below
    // goes by the flag and the position, so a paragraph can be added here without touching it.
    const std::vector<std::pair<bool, std::string>> blocks = {
        {true, "TERMO DE CONSENTIMENTO PARA TRATAMENTO DE DADOS PESSOAIS"},
        // the controller is the company of this installation; its representative signs by hand
        {false, company("NOME") + ", inscrita no CNPJ/CPF sob o nº " + Funcoes::FormatDocument(company("DOCUMENTO")) +
                    ", com endereço em " + CompanyAddressLine(dm_) +
                    ", neste ato representada por ______________________________________________, "
                    "portador(a) do CPF nº ____________________, doravante denominado(a) CONTROLADORA."},
        {false, QRY.FieldByName("NOME").AsString() + ", inscrito(a) CPF nº " +
                    (document.empty() ? std::string() : Funcoes::FormatCpf(document)) +
                    ", residente e domiciliado(a) (...). doravante denominado(a) TITULAR."},
        {false, "Este documento registra a manifestação livre, informada e inequívoca pela qual o(a) TITULAR concorda "
                "com o tratamento de seus dados pessoais pela CONTROLADORA, nos termos da Lei Geral de Proteção de "
                "Dados Pessoais (Lei nº 13.709/2018)."},
        {true, "PARÁGRAFO PRIMEIRO - DO CONSENTIMENTO"},
        {false, "O(A) TITULAR consente que a CONTROLADORA trate os dados pessoais informados no seu cadastro, "
                "podendo revogar este consentimento a qualquer tempo, por solicitação expressa."},
        {true, "PARÁGRAFO SEGUNDO - DADOS PESSOAIS"},
        {false, "São tratados: nome completo, número do CPF, endereço, telefones e endereço de correio eletrônico."},
        {true, "PARÁGRAFO TERCEIRO - FINALIDADE DO TRATAMENTO"},
        {false, "Os dados são tratados para: o cadastro do(a) TITULAR; a emissão de notas fiscais eletrônicas e de "
                "boletos; o cumprimento de obrigações legais e fiscais; e o contato sobre as compras realizadas."},
        {true, "PARÁGRAFO QUARTO - SEGURANÇA DOS DADOS"},
        {false, "A CONTROLADORA mantém medidas técnicas e administrativas para proteger os dados pessoais de acessos "
                "não autorizados e de situações de destruição, perda, alteração ou divulgação."},
        {false, company("NOME_CIDADE") + ", " + FormatDateTime("dd/mm/yyyy", DateTime::Today())},
    };
    report::Report r;
    r.Title = r.JobTitle = "TermoConsentimento";
    const double w = r.ClientWidthPx();
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        // Each paragraph gets a band of its own, with the index in its name to keep names
        // distinct. The height of 24 is only a starting size.
        Band& b = r.AddBand(BandType::Title, "bandBloco" + IntToStr(int64_t(i)), 24);
        b.AutoExpand = true;
        auto& memo = b.Add<report::Memo>("RLMemo" + IntToStr(int64_t(i)));
        memo.SetBounds(0, 4, w, 16);
        // The memo grows with its wrapped text and AutoExpand lets the band grow around it; both
        // are needed for long paragraphs to show in full without overlapping the next.
        memo.AutoStretch = true;
        memo.font.Size = blocks[i].first ? 11 : 10;
        memo.font.Bold = blocks[i].first;
        // Only the document's title, the first block, is centred; the other headings are justified
        // like the body text.
        memo.align = i == 0 ? Align::Center : Align::Justify;
        memo.Text = blocks[i].second;
    }
    return r.Prepare();
}

void TFormReportLGPDTermoConsentimento1::PreviewReport() {
    report::PreparedReport pages = Prepare();
    report::Preview(pages);
}

}  // namespace qk::operations

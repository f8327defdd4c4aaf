/*
 * Builds two printed reports on fiscal notes, a list by day and a totalizer by date, NCM or CFOP,
 * behind one shared filter window. The window turns its controls into a NotesFilter; each report's
 * Run writes the filter line, opens its query through OpenWith, copies the rows into Lines and
 * lays out bands whose prepared result is kept in Pages. Preview and PDF export read Pages, so a
 * Run has to come first. The positions in the option lists are the values the filter carries, and
 * they also index the SQL tables.
 */
#include "operations/ReportNotas.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

#include "app/DM.h"
#include "app/Funcoes.h"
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


}  // namespace

// The position is the filter's situation and picks the condition in OpenWith: 2 is "Canceladas"
// and selects SITUACAO = 'C'. Reordering or inserting here needs the same change there.
const std::vector<std::string>& NotesSituations() {
    static const std::vector<std::string> v = {"Todas", "Autorizadas", "Canceladas", "Pendentes", "Uso Denegado"};
    return v;
}
// OpenWith tests these positions as numbers: 1 asks for a null ID_PRAZO, 2 for a filled one, and 0
// adds no condition.
const std::vector<std::string>& NotesTerms() {
    static const std::vector<std::string> v = {"Todos", "A Vista", "A Prazo"};
    return v;
}
// The position selects the SQL expression and the GROUP BY column in the totalizer, and the text
// becomes the title of its first column.
const std::vector<std::string>& NotesGroupings() {
    static const std::vector<std::string> v = {"Data de Emissão", "NCM", "CFOP"};
    return v;
}

// 110 and 301 to 303 deny the use; 150 is an authorisation given late.
bool IsDeniedStatus(int cStat) { return cStat == 110 || (cStat >= 301 && cStat <= 303); }

std::string NotesFilterLine(const NotesFilter& f) {
    std::string line = "Período de " + FormatDateTime("dd/mm/yyyy", f.start) + " a " +
                       FormatDateTime("dd/mm/yyyy", f.end) + " ";
    if (f.personId != 0) line += " | Destinatário: " + f.personText;
    // at() throws on an index outside the list, a negative one included, since the cast makes it
    // huge.
    line += " | Situação: " + NotesSituations().at(std::size_t(f.situation));
    line += " | Cobrança: " + NotesTerms().at(std::size_t(f.term));
    return line;
}

// --- the shared window ------------------------------------------------------------

NotesReportWindow::NotesReportWindow(app::TDM& dm, const std::string& caption) : dm_(dm) {
    setCaption(caption);
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    setFixedWidth(472);
    auto* period = new QGroupBox(" Período ", this);
    DateEditINI = new ui::DateEdit(period);
    DateEditINI->setObjectName("DateEditINI");
    DateEditFIM = new ui::DateEdit(period);
    DateEditFIM->setObjectName("DateEditFIM");
    auto* p = new QGridLayout(period);
    p->addWidget(new QLabel("Data Inicial", period), 0, 0);
    p->addWidget(DateEditINI, 1, 0);
    p->addWidget(new QLabel("Data Final", period), 0, 1);
    p->addWidget(DateEditFIM, 1, 1);
    RadioGroupSITUACAO = new ui::RadioGroup(" Situação ", NotesSituations(), this);
    RadioGroupSITUACAO->setObjectName("RadioGroupSITUACAO");
    RadioGroupSITUACAO->setItemIndex(0);
    RadioGroupCOBRANCA = new ui::RadioGroup(" Cobrança: A Vista / A Prazo ", NotesTerms(), this);
    RadioGroupCOBRANCA->setObjectName("RadioGroupCOBRANCA");
    RadioGroupCOBRANCA->setItemIndex(0);
    auto* filter = new QGroupBox(" Filtro ", this);
    EDTPESSOA = new QLineEdit(filter);
    EDTPESSOA->setObjectName("EDTPESSOA");
    // Read-only because the text merely describes IdPessoa; the search and clear buttons change
    // both together, and the query filters by the ID.
    EDTPESSOA->setReadOnly(true);
    BTNBUSCAPESSOA = new QPushButton("...", filter);
    BTNBUSCAPESSOA->setObjectName("BTNBUSCAPESSOA");
    BTNLIMPAPESSOA = new QPushButton("X", filter);
    BTNLIMPAPESSOA->setObjectName("BTNLIMPAPESSOA");
    auto* fl = new QGridLayout(filter);
    fl->addWidget(new QLabel("Cliente / Fornecedor", filter), 0, 0, 1, 3);
    fl->addWidget(EDTPESSOA, 1, 0);
    fl->addWidget(BTNBUSCAPESSOA, 1, 1);
    fl->addWidget(BTNLIMPAPESSOA, 1, 2);
    BTNRELATORIO = new QPushButton("Visualizar Relatório", this);
    BTNRELATORIO->setObjectName("BTNRELATORIO");
    BTNSAIR = new QPushButton("Sair", this);
    BTNSAIR->setObjectName("BTNSAIR");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BTNRELATORIO);
    buttons->addWidget(BTNSAIR);
    auto* main = new QVBoxLayout(this);
    main->addWidget(period);
    main->addWidget(RadioGroupSITUACAO);
    main->addWidget(RadioGroupCOBRANCA);
    main->addWidget(filter);
    main->addLayout(buttons);
    ConnectClick(BTNBUSCAPESSOA, [this] { BTNBUSCAPESSOAClick(); });
    ConnectClick(BTNLIMPAPESSOA, [this] { BTNLIMPAPESSOAClick(); });
    ConnectClick(BTNRELATORIO, [this] { BTNRELATORIOClick(); });
    ConnectClick(BTNSAIR, [this] { Close(); });
}

void NotesReportWindow::BTNBUSCAPESSOAClick() {
    registry::TFormSelecionaPessoa picker(this);
    // Leaving the picker without OK, or with no row in it, keeps the person chosen before.
    if (picker.ShowModal() != ui::ModalResult::Ok || picker.QRY.IsEmpty()) return;
    const db::Dataset& p = picker.QRY;
    IdPessoa = int(p.FieldByName("ID").AsInteger());
    EDTPESSOA->setText(QString::fromStdString(
        Funcoes::DescribePerson(Text(p, "UF_CIDADE"), Text(p, "DOCUMENTO"), Text(p, "NOME"))));
}

void NotesReportWindow::BTNLIMPAPESSOAClick() {
    IdPessoa = 0;
    EDTPESSOA->clear();
}

void NotesReportWindow::BTNRELATORIOClick() {
    const DateTime start = DateEditINI->Date(), end = DateEditFIM->Date();
    // Both dates are required before any query runs, as they become the bounds of the period and
    // part of the job title.
    if (start.IsEmpty() || end.IsEmpty()) throw std::runtime_error("Informe o Período, Data Inicial e Data Final.");
    PrepareFromWindow(start, end);
    if (Empty()) throw std::runtime_error("Nenhum registro encontrado!");
    report::Preview(Pages);
}

// Saves the pages of the last run as they are; changing the filter controls afterwards has no
// effect until the report is prepared again.
void NotesReportWindow::ExportPDF(const std::string& fileName) const { report::SavePDF(Pages, fileName); }

NotesFilter NotesReportWindow::Filter(const DateTime& start, const DateTime& end) const {
    NotesFilter f;
    f.start = start;
    f.end = end;
    // A group with nothing selected gives a negative index, which is taken as 0, the entry that
    // filters nothing.
    f.situation = std::max(0, RadioGroupSITUACAO->ItemIndex());
    f.term = std::max(0, RadioGroupCOBRANCA->ItemIndex());
    f.personId = IdPessoa;
    f.personText = EDTPESSOA->text().toStdString();
    return f;
}

void NotesReportWindow::OpenWith(db::Query& q, const std::vector<std::string>& head, const NotesFilter& f,
                                 const std::vector<std::string>& tail) {
    // The head has to stop before WHERE and name the note N and its recipient ND, since the
    // conditions added below use those aliases. The tail holds what must follow the conditions,
    // such as ORDER BY or GROUP BY.
    std::vector<std::string> lines = head;
    lines.push_back("WHERE (N.ATIVO = 'S')");
    lines.push_back("AND (N.DATA_EMISSAO BETWEEN :DTINI AND :DTFIM)");
    // In the order of NotesSituations, with a null pointer for no condition. The entries test
    // different columns, so one note can match several of them, for example cancelled and without
    // protocol.
    static const char* const kSituation[] = {nullptr, "AND N.NFE_PROTOCOLO IS NOT NULL", "AND N.SITUACAO = 'C' ",
                                             "AND N.NFE_PROTOCOLO IS NULL",
                                             "AND N.NFE_CSTAT IN (110, 301, 302, 303)"};
    // The index is not checked here. Both Run methods build the filter line first, and its at()
    // stops a value outside the list before this lookup.
    if (kSituation[f.situation]) lines.push_back(kSituation[f.situation]);
    registry::Params params = {{"DTINI", f.start.Date()}, {"DTFIM", f.end.Date()}};
    // The parameter is added together with its placeholder, so the statement and the parameter
    // list stay in step. Notes without a recipient row drop out once this condition applies.
    if (f.personId != 0) {
        lines.push_back("AND (ND.ID_PESSOA = :IDPESSOA)");
        params.emplace_back("IDPESSOA", f.personId);
    }
    if (f.term == 1) lines.push_back("AND N.ID_PRAZO IS NULL");
    if (f.term == 2) lines.push_back("AND N.ID_PRAZO IS NOT NULL");
    lines.insert(lines.end(), tail.begin(), tail.end());
    registry::Reopen(q, lines, params);
    dm_.SetMoneyFormats(q);
}

void NotesReportWindow::AddHeader(report::Report& r, const std::string& title) {
    // Prints FilterLine as it stands, so Run sets it before the header is added.
    AddReportHeader(r, dm_, title, FilterLine);
}

// --- the list ---------------------------------------------------------------------

TFormRelatNotas1::TFormRelatNotas1(app::TDM& dm)
    : NotesReportWindow(dm, "Relatório de Notas Fiscais"), QRY(dm.CONEXAO, dm.Trans, "QRY", "FormRelatNotas1") {
    setObjectName("FormRelatNotas1");
}

void TFormRelatNotas1::PrepareReport(const DateTime& start, const DateTime& end) { Run(Filter(start, end)); }

void TFormRelatNotas1::Run(const NotesFilter& f) {
    JobTitle = "RelatorioNotas1_" + FormatDateTime("yyyymmdd", f.start) + "_" + FormatDateTime("yyyymmdd", f.end);
    FilterLine = NotesFilterLine(f);
    // The LEFT JOIN keeps notes that have no recipient row. Sorting by date first is what brings
    // the notes of a day together for the grouping further down; another leading column would
    // split a day into several groups.
    OpenWith(QRY,
             {"SELECT N.ID,N.MODELO,N.SERIE,N.NUMERO,N.SITUACAO, N.ES, N.NFE_CHAVE,N.NFE_PROTOCOLO,N.NFE_CSTAT, ",
              "  N.CFOP1,N.CFOP2,N.NATUREZA_OPERACAO,N.DATA_EMISSAO,N.HORA_EMISSAO, ",
              "  N.OBS_CANCELAMENTO, N.VALOR_TOTAL_NOTA, ", "  ND.DOCUMENTO, ND.NOME ", "FROM NOTA N",
              " LEFT JOIN NOTA_DESTINATARIO ND ON (ND.ID_NOTA = N.ID)"},
             f, {"ORDER BY N.DATA_EMISSAO, N.MODELO, N.SERIE, N.NUMERO"});
    Lines.clear();
    for (QRY.First(); !QRY.Eof(); QRY.Next()) {
        Line l;
        l.date = FormatDateTime("dd/mm/yyyy", QRY.FieldByName("DATA_EMISSAO").AsDateTime());
        l.model = Text(QRY, "MODELO");
        l.series = Text(QRY, "SERIE");
        l.es = Text(QRY, "ES");
        l.number = Text(QRY, "NUMERO");
        const std::string document = Text(QRY, "DOCUMENTO");
        // A missing document, whether the recipient row is absent or its field is empty, prints as
        // an unidentified consumer, and the name is then not shown.
        l.customer = document.empty() ? "Consumidor Não Identificado"
                                      : Funcoes::FormatDocument(document) + " " + Text(QRY, "NOME");
        l.protocol = Text(QRY, "NFE_PROTOCOLO");
        l.cancelReason = Text(QRY, "OBS_CANCELAMENTO");
        l.total = QRY.FieldByName("VALOR_TOTAL_NOTA").AsCurrency();
        l.cancelled = Text(QRY, "SITUACAO") == "C";
        l.pending = l.protocol.empty();
        // The null test comes first so that a note without a status is not read as a number.
        l.denied = !QRY.FieldByName("NFE_CSTAT").IsNull() && IsDeniedStatus(int(QRY.FieldByName("NFE_CSTAT").AsInteger()));
        // A cancelled note or one without protocol counts as zero in the final total, while the
        // printed value and the day's subtotal still use its full total. The denied flag plays no
        // part here.
        l.finalValue = l.cancelled || l.pending ? Money() : l.total;
        Lines.push_back(std::move(l));
    }

    report::Report r;
    r.Title = r.JobTitle = JobTitle;
    AddHeader(r, "Relatório de Notas Fiscais");
    // Each cell is a left edge and a width in pixels. The right-aligned ones are followed by a gap
    // of 8, as in 100 + 56 = 156 with the next cell at 164, and the last cell takes what remains
    // of the page width.
    const std::vector<Cell> cells = {{0, 40},  {40, 34},  {74, 26},  {100, 56, Align::Right}, {164, 226},
                                     {390, 86, Align::Right}, {484, 120}, {604, r.ClientWidthPx() - 604}};
    Band& titles = r.AddBand(BandType::ColumnHeader, "bandColumnHeader", 20);
    AddCells(titles, cells,
             {"Modelo", "Série", "E/S", "Número", "Cliente / Destinatário", "Valor Documento", "Protocolo de Autorização",
              "Motivo Cancelamento"},
             true);
    // The rows of the detail: the day's caption, its notes, its subtotal.
    const std::vector<GroupedEntry> entries =
        GroupEntries(Lines.size(), true, [&](std::size_t i, std::size_t j) { return Lines[j].date == Lines[i].date; });
    // The index of the entry being printed, shared by the record callback and the three detail
    // bands. Two notes on one day and one on the next make seven entries: caption, two notes,
    // subtotal, caption, note, subtotal.
    std::size_t current = 0;
    r.DataRecord = [&](int recNo) {
        // Record numbers start at 1 and the entries at 0; returning false past the last entry ends
        // the detail.
        current = std::size_t(recNo - 1);
        return current < entries.size();
    };
    Band& day = r.AddBand(BandType::Detail, "bandGroupHeader", 20);
    AddText(day, 0, 2, 400, "", true);
    day.BeforePrint = [&](Band& b, bool& print) {
        // The three detail bands share one record, and each prints only for its own kind of entry,
        // so one band appears per entry.
        print = entries[current].kind == GroupedEntry::Header;
        if (print) SetCaptions(b, {"Data Emissão: " + Lines[entries[current].first].date});
    };
    Band& note = r.AddBand(BandType::Detail, "bandDetail", 18);
    AddCells(note, cells, {}, false);
    note.BeforePrint = [&](Band& b, bool& print) {
        print = entries[current].kind == GroupedEntry::Row;
        if (!print) return;
        const Line& l = Lines[entries[current].first];
        SetCaptions(b, {l.model, l.series, l.es, l.number, l.customer, MoneyText(l.total), l.protocol, l.cancelReason});
    };
    Band& subtotal = r.AddBand(BandType::Detail, "bandGroupFooter", 22);
    AddText(subtotal, 164, 2, 226, "Subtotal R$", true, Align::Right);
    AddText(subtotal, 390, 2, 86, "", true, Align::Right);
    AddText(subtotal, 484, 2, 200, "", true);
    subtotal.BeforePrint = [&](Band& b, bool& print) {
        print = entries[current].kind == GroupedEntry::Total;
        if (!print) return;
        Money sum;
        for (std::size_t k = entries[current].first; k < entries[current].last; ++k) sum += Lines[k].total;
        SetCaptions(b, {"Subtotal R$", MoneyText(sum),
                        "Qtde. Notas: " + IntToStr(int64_t(entries[current].last - entries[current].first))});
    };

    Money all, cancelled, pending, denied, finalValue;
    int nCancelled = 0, nPending = 0, nDenied = 0;
    for (const Line& l : Lines) {
        all += l.total;
        finalValue += l.finalValue;
        // These tests are independent, so one note can enter several sums. With an ordinary note
        // of 100 and a cancelled one of 40 without protocol, the total is 140, cancelled and
        // pending are 40 each, and the final total is 100, which is not the total less both.
        if (l.cancelled) {
            cancelled += l.total;
            ++nCancelled;
        }
        if (l.pending) {
            pending += l.total;
            ++nPending;
        }
        if (l.denied) {
            denied += l.total;
            ++nDenied;
        }
    }
    Band& summary = r.AddBand(BandType::Summary, "bandSummary", 60);
    const std::vector<std::pair<std::string, std::string>> sums = {
        {"Total Geral", MoneyText(all)},       {"Cancelado", MoneyText(cancelled)},
        {"Pendente", MoneyText(pending)},      {"Denegado", MoneyText(denied)},
        {"Total Final", MoneyText(finalValue)}};
    // Five columns of 140 with a gap of 8 start at 0, 148, 296, 444 and 592, the title above and
    // the value below.
    double x = 0;
    for (const auto& [title, value] : sums) {
        AddText(summary, x, 4, 140, title, true, Align::Right);
        AddText(summary, x, 20, 140, value, false, Align::Right);
        x += 148;
    }
    AddText(summary, 0, 40, r.ClientWidthPx(),
            "Qtde. Documentos: " + IntToStr(int64_t(Lines.size())) + "    Cancelados: " + IntToStr(nCancelled) +
                "    Pendentes: " + IntToStr(nPending) + "    Denegado: " + IntToStr(nDenied));
    // The callbacks hold references to entries, current and other locals, so the pages must be
    // made before this method returns.
    Pages = r.Prepare();
}

// --- the totals -------------------------------------------------------------------

TFormRelatNotas2::TFormRelatNotas2(app::TDM& dm)
    : NotesReportWindow(dm, "Relatório Totalizador de Notas Fiscais"),
      QRY(dm.CONEXAO, dm.Trans, "QRY", "FormRelatNotas2") {
    setObjectName("FormRelatNotas2");
    setFixedWidth(448);
    RadioGroupAGRUPAR = new ui::RadioGroup(" Agrupar / Totalizar Relatório por ", NotesGroupings(), this);
    RadioGroupAGRUPAR->setObjectName("RadioGroupAGRUPAR");
    RadioGroupAGRUPAR->setItemIndex(0);
    // The base window's layout holds the period, the situation, the term and the filter at 0 to 3
    // and the buttons at 4, so inserting at 4 puts this group just above the buttons. A new item
    // in the base layout shifts that position.
    static_cast<QVBoxLayout*>(layout())->insertWidget(4, RadioGroupAGRUPAR);
}

void TFormRelatNotas2::PrepareFromWindow(const DateTime& start, const DateTime& end) {
    Run(std::max(0, RadioGroupAGRUPAR->ItemIndex()), Filter(start, end));
}

void TFormRelatNotas2::PrepareReport(int grouping, const DateTime& start, const DateTime& end) {
    // The grouping comes from the caller here, while the rest of the filter is still read from the
    // window's controls.
    Run(grouping, Filter(start, end));
}

void TFormRelatNotas2::Run(int grouping, const NotesFilter& f) {
    // Checked before anything else because the value indexes the two SQL tables below and the list
    // of titles.
    if (grouping < 0 || grouping > 2) throw std::runtime_error("Agrupamento inválido: " + IntToStr(grouping));
    JobTitle = "RelatorioTotalNotas2_" + FormatDateTime("yyyymmdd", f.start) + "_" + FormatDateTime("yyyymmdd", f.end);
    FilterLine = NotesFilterLine(f);
    // Runs parallel to kGroup: each expression depends only on the column grouped at the same
    // position. The date becomes text with the year first and the month and day padded to two
    // digits.
    static const char* const kExpression[] = {
        ("LPad(extract(year  from N.DATA_EMISSAO),4,'0') ||'-'||LPad(extract(month from N.DATA_EMISSAO),2,'0') "
         "||'-'||LPad(extract(day   from N.DATA_EMISSAO),2,'0')"),
        "NI.NCM", "NI.CFOP"};
    static const char* const kGroup[] = {"N.DATA_EMISSAO", "NI.NCM", "NI.CFOP"};
    // A cancelled note never authorised is taken off once: SOMA_PENDENTE_FINAL
    // leaves out what SOMA_CANCELADO already holds.
    OpenWith(QRY,
             {std::string("SELECT  ") + kExpression[grouping] + " as CAMPO, ", "   SUM(NI.VALOR_COM_TOTAL) SOMA_ITENS,",
              "   SUM(NI.VALOR_DESCONTO) SOMA_DESCONTO,",
              "  SUM(CASE WHEN N.SITUACAO='C' THEN NI.VALOR_COM_TOTAL ELSE 0 END) SOMA_CANCELADO,",
              "  SUM(CASE WHEN N.NFE_PROTOCOLO is null THEN NI.VALOR_COM_TOTAL else 0 END) SOMA_PENDENTE,",
              "  SUM(CASE WHEN N.NFE_PROTOCOLO is null AND N.SITUACAO <> 'C' THEN NI.VALOR_COM_TOTAL else 0 END) "
              "SOMA_PENDENTE_FINAL,",
              "  SUM(NI.ICMS_VALOR_BASE) SOMA_BASE,  ", "  SUM(NI.ICMS_VALOR)      SOMA_ICMS   ", "FROM NOTA N",
              "      JOIN NOTA_ITEM NI ON (NI.ID_NOTA = N.ID AND NI.ATIVO = 'S')",
              " LEFT JOIN NOTA_DESTINATARIO ND ON (ND.ID_NOTA = N.ID)"},
             f, {std::string("GROUP BY ") + kGroup[grouping]});
    Lines.clear();
    auto money = [&](const char* f) { return QRY.FieldByName(f).AsCurrency(); };
    // The amounts are sums over active items, not the notes' own totals, and the inner join leaves
    // out a note that has no active item.
    for (QRY.First(); !QRY.Eof(); QRY.Next()) {
        Line l;
        l.field = Text(QRY, "CAMPO");
        l.items = money("SOMA_ITENS");
        l.discount = money("SOMA_DESCONTO");
        l.cancelled = money("SOMA_CANCELADO");
        l.pending = money("SOMA_PENDENTE");
        l.base = money("SOMA_BASE");
        l.icms = money("SOMA_ICMS");
        // With items of 100, a discount of 10 and a cancelled note of 20 without protocol,
        // SOMA_PENDENTE_FINAL is 0 and the result is 100 - 10 - 20 - 0 = 70. Using the pending
        // column shown in the report would take the 20 off twice.
        l.finalValue = l.items - l.discount - l.cancelled - money("SOMA_PENDENTE_FINAL");
        Lines.push_back(std::move(l));
    }

    report::Report r;
    r.Title = r.JobTitle = JobTitle;
    AddHeader(r, "Relatório Totalizador de Notas Fiscais");
    const double cw = 86;
    std::vector<Cell> cells = {{0, 120}};
    std::vector<std::string> titleCaptions = {NotesGroupings()[std::size_t(grouping)]};
    // The titles follow the order of the texts that values() returns after the field; a column
    // moved in one has to move in the other.
    for (const char* title : {"Total Itens", "Total BC ICMS", "Total ICMS", "Desconto", "Total Final", "Cancelado",
                              "Pendente"}) {
        // The size is read before the new cell is added, so the first amount starts at 120, the
        // second at 206 and the seventh at 636, ending at 722.
        cells.push_back({120 + cw * double(cells.size() - 1), cw, Align::Right});
        titleCaptions.push_back(title);
    }
    Band& titles = r.AddBand(BandType::ColumnHeader, "bandColumnHeader", 20);
    AddCells(titles, cells, titleCaptions, true);
    std::size_t current = 0;
    r.DataRecord = [&](int recNo) {
        current = std::size_t(recNo - 1);
        return current < Lines.size();
    };
    // One formatter for the detail and the summary, which keeps the totals under their columns.
    auto values = [](const Line& l) {
        return std::vector<std::string>{l.field,         MoneyText(l.items),      MoneyText(l.base),
                                        MoneyText(l.icms), MoneyText(l.discount), MoneyText(l.finalValue),
                                        MoneyText(l.cancelled), MoneyText(l.pending)};
    };
    Band& detail = r.AddBand(BandType::Detail, "bandDetail", 18);
    AddCells(detail, cells, {}, false);
    detail.BeforePrint = [&](Band& b, bool& print) {
        print = current < Lines.size();
        if (print) SetCaptions(b, values(Lines[current]));
    };
    // A Line of its own, outside Lines, so the totals can go through values() without being
    // printed as a detail row.
    Line total;
    total.field = "TOTAL R$";
    for (const Line& l : Lines) {
        total.items += l.items;
        total.base += l.base;
        total.icms += l.icms;
        total.discount += l.discount;
        total.finalValue += l.finalValue;
        total.cancelled += l.cancelled;
        total.pending += l.pending;
    }
    Band& summary = r.AddBand(BandType::Summary, "bandSummary", 22);
    AddCells(summary, cells, values(total), true);
    // As in the list, the band callbacks refer to locals of this method, so preparing has to
    // happen here.
    Pages = r.Prepare();
}

}  // namespace qk::operations

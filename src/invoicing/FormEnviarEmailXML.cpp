/*
 * Mails a month's fiscal notes as a ZIP of XML files with PDF reports, and records the month as
 * sent. The form supplies the year and month, and MonthlyXmlMail::Send does the work in a fixed
 * order: mail settings, recipients, backup folder, archive, reports, sending and last the mark in
 * VIRAMES. A failure on the way therefore leaves the month unmarked. MonthOf gives the archive and
 * the reports the same period.
 */
#include "invoicing/FormEnviarEmailXML.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <iterator>
#include <set>
#include <stdexcept>

#include "app/DM.h"
#include "invoicing/DM_DFE.h"
#include "operations/ReportNotas.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionScope.h"
#include "platform/ini/IniFile.h"
#include "platform/ini/Settings.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "platform/zip/Zip.h"
#include "registry/InputPrompt.h"

namespace qk::invoicing {

namespace fs = std::filesystem;

namespace {

// The position in this list is the month number less one; FormShow and BTNENVIAREMAILClick convert
// by that rule.
constexpr const char* kMonths[] = {"01-Janeiro", "02-Fevereiro", "03-Março",    "04-Abril",
                                   "05-Maio",    "06-Junho",     "07-Julho",    "08-Agosto",
                                   "09-Setembro", "10-Outubro",  "11-Novembro", "12-Dezembro"};
constexpr const char* kAttachments[] = {"Notas Fiscais Eletrônicas e Eventos (ZIP com arquivos XML)",
                                        "Relatório de Notas Fiscais", "Totalizador de Notas Fiscais por NCM",
                                        "Totalizador de Notas Fiscais por CFOP"};

// FormEnviarEmailXML.ini, section ANEXOS: whether the choices are kept, and
// each attachment's box by its position; all ticked at first.
constexpr SettingRow kAttachmentsFile[] = {
    {"LEMBRAR", SettingType::Bool, 1}, {"0", SettingType::Bool, 1}, {"1", SettingType::Bool, 1},
    {"2", SettingType::Bool, 1},       {"3", SettingType::Bool, 1},
};
// The extra row is LEMBRAR. A fifth attachment without a row of its own would make the form ask
// for a key "4" that the table lacks.
static_assert(std::size(kAttachmentsFile) == std::size(kAttachments) + 1, "one row per attachment");

}  // namespace

// Turns a year and month into the forms the other steps need, and throws for a month outside 1 to
// 12. For 2024 and 2, anoMes is "202402", firstDay is 1 February, and adding 29 - 1 = 28 days
// gives 29 February as lastDay.
MailMonth MonthOf(int year, int month) {
    if (month < 1 || month > 12) throw std::runtime_error("Mês inválido: " + qk::IntToStr(month));
    MailMonth m;
    m.year = year;
    m.month = month;
    m.anoMes = qk::IntToStr(year) + qk::PadLeft(qk::IntToStr(month), 2, '0');
    m.firstDay = qk::DateTime::FromDate(year, month, 1);
    m.lastDay = m.firstDay.AddDays(qk::DateTime::DaysInMonth(year, month) - 1);
    return m;
}

// Starts with the company's address and appends those of the first matching accountant by P.ID;
// later rows are not read. Blank addresses are left out: company address A with accountant
// addresses B and blank gives A;B.
std::string MonthlyXmlMail::ProposedRecipients() {
    std::string list = TDM_DFE::Company("CONTATO_EMAIL1");
    // The query belongs to the data module, not to this method, so it is closed before its SQL is
    // replaced and left closed at the end.
    db::Query& q = dm_.QRYCONTABILISTA;
    q.Close();
    q.SQL.Clear();
    for (const char* line : {"SELECT P.DOCUMENTO, P.CONTATO_EMAIL1, P.CONTATO_EMAIL2", "FROM PESSOA P",
                             "JOIN CONTABILISTA C ON (C.ID_PESSOA = P.ID)", "WHERE P.TIPO IN ('F', 'J')",
                             "AND P.ATIVO = 'S'", "AND C.ATIVO = 'S'", "AND C.ENVIA_EMAIL_XML_MES = 'S'",
                             "ORDER BY P.ID"})
        q.SQL.Add(line);
    q.Open();
    if (!q.IsEmpty())
        for (const char* field : {"CONTATO_EMAIL1", "CONTATO_EMAIL2"}) {
            const std::string address = qk::Trim(q.FieldByName(field).AsString());
            if (!address.empty()) list += ";" + address;
        }
    q.Close();
    return list;
}

// Archives the notes the company itself issued, with up to three files for each, named by the
// note's key. The left join keeps notes without a correction, but repeats a note for each
// correction row, which is why the names are tracked.
fs::path MonthlyXmlMail::WriteArchive(const MailMonth& m, const fs::path& folder) {
    const std::string document = TDM_DFE::Company("DOCUMENTO");
    db::Query q(dm_.CONEXAO, dm_.Trans, "QRYNOTAS", "FormEnviarEmailXML");
    for (const char* line : {"SELECT N.ID, N.NFE_CHAVE, NC.ARQ_XML AS ARQ_XML_CORRECAO, N.NFE_XML, N.NFE_XML_CANCELA",
                             "FROM NOTA N", "LEFT JOIN NOTA_CARTACORRECAO NC ON (NC.ID_NOTA = N.ID)",
                             "WHERE N.EMITENTE_DOCUMENTO = :DOCUMENTO",
                             "AND N.DATA_EMISSAO BETWEEN :INICIO AND :FIM", "ORDER BY N.ID"})
        q.SQL.Add(line);
    q.ParamByName("DOCUMENTO").SetAsString(document);
    q.ParamByName("INICIO").SetAsDateTime(m.firstDay);
    q.ParamByName("FIM").SetAsDateTime(m.lastDay);
    q.Open();
    // March 2024 and a company document 123 give 202403_123.zip.
    const fs::path file = folder / (m.anoMes + "_" + document + ".zip");
    ZipArchive archive(file, ZipArchive::Mode::Create);
    std::set<std::string> names;
    // The empty test comes first, so an empty text doesn't reserve its name. If a note's first
    // correction row has no XML and its second has one, the second is still written.
    auto add = [&](const std::string& name, const std::string& xml) {
        // a note with several correction rows gives its files once
        if (xml.empty() || !names.insert(name).second) return;
        archive.AddBytes(name, xml);
    };
    for (q.First(); !q.Eof(); q.Next()) {
        // Without this element the whole note is passed over, including its cancellation and
        // correction.
        const std::string xml = q.FieldByName("NFE_XML").AsString();
        // a contingency receipt not yet authorised is not an issued note
        if (xml.find("protNFe") == std::string::npos) continue;
        const std::string key = q.FieldByName("NFE_CHAVE").AsString();
        // the accountant unpacks these names: each stays a plain one
        RequirePlainFileName(key + "-nfe.xml", "NOTA.NFE_CHAVE");
        // One check of the key serves all three names, since they differ only in fixed endings.
        add(key + "-nfe.xml", xml);
        add(key + "-cancela.xml", q.FieldByName("NFE_XML_CANCELA").AsString());
        add(key + "-correcao.xml", q.FieldByName("ARQ_XML_CORRECAO").AsString());
    }
    // A ZIP ends with its directory, so the archive is closed before its path is handed on for
    // mailing.
    archive.Close();
    return file;
}

MonthlyXmlMail::MonthlyXmlMail(app::TDM& dm, TDM_DFE& dfe) : dm_(dm), dfe_(dfe) {}

// Each report is prepared for the period before it is exported. The paths come back in the order
// in which Send attaches them after the ZIP.
std::vector<std::string> MonthlyXmlMail::NoteReports(const fs::path& folder, const MailMonth& m) {
    std::vector<std::string> files;
    operations::TFormRelatNotas1 list(dm_);
    list.PrepareReport(m.firstDay, m.lastDay);
    files.push_back((folder / "notas.pdf").string());
    list.ExportPDF(files.back());
    operations::TFormRelatNotas2 totals(dm_);
    // Grouping 1 goes with the NCM file and 2 with the CFOP file. std::pair deduces const char*
    // for both names despite their different lengths, so the list has a single element type.
    for (const auto& [grouping, name] : {std::pair{1, "notas_ncm.pdf"}, std::pair{2, "notas_cfop.pdf"}}) {
        totals.PrepareReport(grouping, m.firstDay, m.lastDay);
        files.push_back((folder / name).string());
        totals.ExportPDF(files.back());
    }
    return files;
}

// Returns false when SendEmail does, and the month is then not marked. The files stay in Folder
// whether or not the mail went out.
bool MonthlyXmlMail::Send(int year, int month) {
    dfe_.EnsureEmailSettings();
    const MailMonth m = MonthOf(year, month);
    std::string recipients = ProposedRecipients();
    // The prompt works on a copy, so when it is declined any edits are dropped and the proposed
    // list is used.
    std::string edited = recipients;
    const auto ask = InputQuery ? InputQuery : &registry::QtInputQuery;
    if (ask("Enviar E-mail", "Informe o(s) destinatário(s):", edited)) recipients = edited;

    // The time in the name gives each run its own folder, down to the second: 5 March 2024 at
    // 14:07:09 becomes 20240305_140709.
    Folder = fs::path(dm_.BasePath) / "backup" / qk::FormatDateTime("yyyymmdd_hhnnss", Now());
    fs::create_directories(Folder);
    std::vector<std::string> attachments{WriteArchive(m, Folder).string()};
    // MakeReports, when set, takes the place of NoteReports. The vector lives until the loop ends,
    // so its strings can be moved out.
    for (std::string& report : MakeReports ? MakeReports(Folder, m) : NoteReports(Folder, m))
        attachments.push_back(std::move(report));
    if (!dfe_.SendEmail(recipients, attachments)) return false;
    MarkSent(m);
    return true;
}

// Updates the month's row if there is one and inserts it otherwise, so sending a month again adds
// no second row. Commit comes last, so an exception before it leaves the change uncommitted.
void MonthlyXmlMail::MarkSent(const MailMonth& m) {
    // The same digits as m.anoMes, but as a number: 2024 * 100 + 3 = 202403.
    const int anoMes = m.year * 100 + m.month;
    db::TransactionScope work(dm_.Trans);
    db::Query q(dm_.CONEXAO, dm_.Trans, "QRYVIRAMES", "FormEnviarEmailXML");
    q.SQL.Add("SELECT ANOMES FROM VIRAMES WHERE ANOMES = :ANOMES");
    q.ParamByName("ANOMES").SetAsInteger(anoMes);
    q.Open();
    const bool exists = !q.IsEmpty();
    // The same query object runs the second statement, so the result is closed, the old SQL
    // cleared and the parameter set again.
    q.Close();
    q.SQL.Clear();
    q.SQL.Add(exists ? "UPDATE VIRAMES SET PERGUNTAR = 'N', ENVIOU_EMAIL_XML = 'S' WHERE ANOMES = :ANOMES"
                     : "INSERT INTO VIRAMES (ANOMES, PERGUNTAR, ENVIOU_EMAIL_XML) VALUES (:ANOMES, 'N', 'S')");
    q.ParamByName("ANOMES").SetAsInteger(anoMes);
    q.ExecSQL();
    work.Commit();
}

// --- the form ----------------------------------------------------------------------

TFormEnviarEmailXML::TFormEnviarEmailXML() {
    setObjectName("FormEnviarEmailXML");
    setCaption("Enviar arquivos XML e relatórios por E-mail");
    auto* root = new QVBoxLayout(this);
    auto* period = new QGroupBox(" Competência ", this);
    auto* pl = new QFormLayout(period);
    SpinEditANO = new QSpinBox(period);
    SpinEditANO->setObjectName("SpinEditANO");
    // FormShow lowers the upper limit to the current year.
    SpinEditANO->setRange(2020, 2099);
    pl->addRow("ANO", SpinEditANO);
    ComboBoxMES = new QComboBox(period);
    ComboBoxMES->setObjectName("ComboBoxMES");
    for (const char* m : kMonths) ComboBoxMES->addItem(QString::fromUtf8(m));
    pl->addRow("MÊS", ComboBoxMES);
    root->addWidget(period);
    auto* attachments = new QGroupBox(" Anexos ", this);
    auto* al = new QVBoxLayout(attachments);
    CheckGroupANEXOS = new QListWidget(attachments);
    CheckGroupANEXOS->setObjectName("CheckGroupANEXOS");
    for (const char* a : kAttachments) {
        auto* item = new QListWidgetItem(QString::fromUtf8(a), CheckGroupANEXOS);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    }
    al->addWidget(CheckGroupANEXOS);
    root->addWidget(attachments);
    CheckBoxLEMBRAR = new QCheckBox("Lembrar as opções selecionadas", this);
    CheckBoxLEMBRAR->setObjectName("CheckBoxLEMBRAR");
    root->addWidget(CheckBoxLEMBRAR);
    auto* buttons = new QHBoxLayout;
    BTNENVIAREMAIL = new QPushButton("Enviar E-mail...", this);
    BTNENVIAREMAIL->setObjectName("BTNENVIAREMAIL");
    BTNSAIR = new QPushButton("Sair", this);
    BTNSAIR->setObjectName("BTNSAIR");
    buttons->addStretch(1);
    buttons->addWidget(BTNENVIAREMAIL);
    buttons->addWidget(BTNSAIR);
    root->addLayout(buttons);
    ConnectClick(BTNENVIAREMAIL, [this] { BTNENVIAREMAILClick(); });
    ConnectClick(BTNSAIR, [this] { Close(); });

    // Without LEMBRAR the stored ticks are ignored and all boxes start ticked. With it, the box at
    // position i follows the key of that number.
    const IniFile file(IniPath());
    const Settings ini(file, "ANEXOS", kAttachmentsFile);
    const bool remember = ini.Bool("LEMBRAR");
    CheckBoxLEMBRAR->setChecked(remember);
    for (int i = 0; i < CheckGroupANEXOS->count(); ++i)
        CheckGroupANEXOS->item(i)->setCheckState(!remember || ini.Bool(qk::IntToStr(i)) ? Qt::Checked
                                                                                        : Qt::Unchecked);
}

// Plain concatenation, so BasePath must end with a separator. The constructor already calls this,
// so app::DM must exist before the form does.
std::string TFormEnviarEmailXML::IniPath() const { return app::DM->BasePath + "FormEnviarEmailXML.ini"; }

// Each showing returns to the current month, whatever was picked before; in March the index is 3 -
// 1 = 2.
void TFormEnviarEmailXML::FormShow() {
    ui::Form::FormShow();
    const qk::DateTime today = qk::DateTime::Today();
    SpinEditANO->setMaximum(today.Year());
    SpinEditANO->setValue(today.Year());
    ComboBoxMES->setCurrentIndex(today.Month() - 1);
}

// LEMBRAR is written in either case, but the ticks only when it is set. Older ticks may stay in
// the file otherwise, and the constructor then passes over them.
void TFormEnviarEmailXML::FormClose() {
    IniFile ini(IniPath());
    SettingsWriter file(ini, "ANEXOS", kAttachmentsFile);
    file.Bool("LEMBRAR", CheckBoxLEMBRAR->isChecked());
    if (CheckBoxLEMBRAR->isChecked())
        for (int i = 0; i < CheckGroupANEXOS->count(); ++i)
            file.Bool(qk::IntToStr(i), CheckGroupANEXOS->item(i)->checkState() == Qt::Checked);
    ui::Form::FormClose();
}

bool TFormEnviarEmailXML::SendMonthlyXml(int year, int month) {
    if (!DM_DFE) throw std::runtime_error("O módulo fiscal não foi iniciado.");
    BTNENVIAREMAIL->setEnabled(false);
    // The destructor enables the button again on a normal return and on an exception alike, so a
    // failed sending can be repeated.
    struct Enables {
        QPushButton* b;
        ~Enables() { b->setEnabled(true); }
    } enables{BTNENVIAREMAIL};
    MonthlyXmlMail mail(*app::DM, *DM_DFE);
    // Left empty, this makes Send fall back to the Qt prompt.
    mail.InputQuery = InputQuery;
    return mail.Send(year, month);
}

// Index 2, "03-Março", becomes month 3. With nothing selected the index is -1 and the month 0,
// which MonthOf refuses.
void TFormEnviarEmailXML::BTNENVIAREMAILClick() {
    SendMonthlyXml(SpinEditANO->value(), ComboBoxMES->currentIndex() + 1);
}

}  // namespace qk::invoicing

/*
 * Runs a dialog of four tab pages that collects a company's registration, its certificate and,
 * while no CONEXAO.ini exists, the database to use. QRY and QRYUSUARIO each hold one appended,
 * unsaved row, which the bound edits and the event handlers fill. Concluir checks the input,
 * writes the ini files and saves both rows in one transaction. For a remote database it first asks
 * that server whether it already holds a company, then either joins it at once or carries the
 * typed rows over before saving. Checks report by throwing, so later steps run only when earlier
 * ones passed.
 */
#include "app/FormAssistUsuario.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <filesystem>
#include <stdexcept>

#include "app/DM.h"
#include "app/ExceptionHandler.h"
#include "app/FormConfigCertificado.h"
#include "app/Funcoes.h"
#include "app/Installation.h"
#include "app/SettingsFiles.h"
#include "platform/ini/IniFile.h"
#include "platform/ini/Settings.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "platform/ui/Application.h"
#include "app/Tables.h"
#include "platform/db/EngineErrors.h"
#include "platform/db/HostName.h"
#include "platform/db/TransactionScope.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/KeyPress.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ProgramImages.h"
#include "platform/ui/QtText.h"
#include "platform/ui/RadioGroup.h"

namespace qk::app {

namespace {

using qk::ui::Q;
using qk::ui::S;

// The columns the wizard reads and writes.
constexpr std::string_view kPessoa[] = {
    "ID", "DATA_CADASTRO", "ATIVO", "TIPO", "REPETE_CADASTRO", "DOCUMENTO", "IE", "IM", "NOME", "FANTASIA", "ID_CIDADE",
    "ID_PAIS", "UF_CIDADE", "CEP", "ENDERECO", "ENDER_NUMERO", "ENDER_BAIRRO", "ENDER_COMPLEMENTO", "CONTATO_NOME",
    "CONTATO_FONE1", "CONTATO_EMAIL1"};
// Both column lists feed AddFields and the SELECT built in StartRows, so a column added here
// becomes a field and is selected as well.
constexpr std::string_view kUsuario[] = {"ID_PESSOA", "DATA_CADASTRO", "ATIVO", "REGIME_TRIBUTARIO",
                                         "TRANSPORTA_CARGA_PROPRIA"};

// The regimes offered and the codes stored for them.
constexpr struct {
    // The position in this table is the radio button's index: choosing button 1 stores code 3.
    // BuildUserPage names entries 0 and 1 one by one, so a further entry has to be added there
    // too.
    const char* caption;
    int code;
} kRegimes[] = {{"Simples Nacional", 1}, {"Regime Normal / Geral", 3}};

// Ends with "EX", which the destination list does not have. The choices are stored and preselected
// by text, so the order here affects only what the user sees.
const std::vector<std::string> kUserStates = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA",
                                              "MG", "MS", "MT", "PA", "PB", "PE", "PI", "PR", "RJ", "RN",
                                              "RO", "RR", "RS", "SC", "SE", "SP", "TO", "EX"};
const std::vector<std::string> kDestinationStates = {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO",
                                                     "MA", "MT", "MS", "MG", "PA", "PB", "PR", "PE", "PI",
                                                     "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"};

// The ConfigWS values the wizard writes besides the state, environment and library.
struct WsValue {
    const char* key;
    const char* text;  // written as text when set
    int number;        // else as an integer, or as a truth value when isBool
    bool isBool;
};
// An entry with text is written as text, whatever its number. Otherwise isBool decides:
// {"cbSSLType", nullptr, 5, false} becomes the integer 5, and {"cbxValidarDigest", nullptr, 1,
// true} becomes the truth value true.
constexpr WsValue kWsDefaults[] = {
    {"cbSSLType", nullptr, 5, false},          {"cbVersaoWSNFe", "4.00", 0, false},
    {"cbVersaoWSNFCe", "4.00", 0, false},      {"cbVersaoQRCode", "2", 0, false},
    {"cbxAjustarAut", nullptr, 0, true},       {"cbxValidarDigest", nullptr, 1, true},
    {"cbxRetirarAcentos", nullptr, 1, true},   {"cbxCamposFatObrigatorio", nullptr, 1, true},
    {"cbxTimeZoneMode", nullptr, 0, false},    {"edtTimeoutWebServices", nullptr, 30, false},
};

std::string Now() { return FormatDateTime("yyyy-mm-dd hh:nn", DateTime::Now()); }

// Gives "SELECT ID,DATA_CADASTRO,... FROM PESSOA" with no condition; the caller adds the WHERE as
// a further SQL line.
std::string SelectOf(std::span<const std::string_view> columns, const db::TableDecl& table) {
    std::vector<std::string> names(columns.begin(), columns.end());
    return "SELECT " + Join(names, ",") + " FROM " + std::string(table.name);
}

// Changes the typed character in place, so the result must stay one character. "ß" becomes "SS" in
// upper case, of which only the first "S" is kept; an empty conversion leaves the key as typed.
std::function<void(char32_t&)> CharCase(bool upper) {
    return [upper](char32_t& key) {
        QString s = QString::fromUcs4(&key, 1);
        s = upper ? s.toUpper() : s.toLower();
        key = s.toUcs4().value(0, key);
    };
}

// The order of the calls to Page fixes the tab indexes, and with them the order in which Voltar
// and Próximo walk the pages.
QWidget* Page(QTabWidget* tabs, const char* name, const char* caption) {
    auto* w = new QWidget(tabs);
    w->setObjectName(name);
    tabs->addTab(w, Q(caption));
    return w;
}

// Hands its argument back with the type unchanged, so a widget can be created, named and stored in
// one expression.
template <class W>
W* Named(W* w, const char* name) {
    w->setObjectName(name);
    return w;
}

// Doubles as a marker: BTNBDTESTECONEXAOClick looks for this prefix to decide whether its network
// hints apply. A changed wording must keep going through this constant.
const char* const kConnectionError = "ERRO AO CONECTAR NO BANCO DE DADOS!\r\n";

// Works on a connection the caller owns, so a trial never disturbs DM->CONEXAO. A failure to open
// is left to the caller, which turns it into text with ConnectionFailureText.
void OpenTestConnection(db::Connection& c, const std::string& host, const std::string& path,
                        const std::string& basePath) {
    c.HostName = host;
    c.DatabaseName = path;
    c.UserName = "SYSDBA";
    c.Password = Installation::Load(basePath).DefaultDatabasePassword;
    c.Open();
}

// Whether the server is asked for the very file this program holds without
// it: the server cannot open it while the program does, though the setting
// is right.
bool HeldHereWithoutTheServer(const std::string& host, const std::string& path) {
    // An empty HostName on the program's own connection means that the file was opened directly. A
    // remote host name, or no open connection, rules the case out before any path is compared.
    const db::Connection& mine = DM->CONEXAO;
    if (!mine.Connected() || !mine.HostName.empty() || !db::IsThisComputer(host)) return false;
    // The overload with an error code returns false instead of throwing, so a path that does not
    // exist here, or a database alias, simply gives the ordinary failure text. Two spellings of
    // the same file still compare as equal.
    std::error_code error;
    return std::filesystem::equivalent(path, mine.DatabaseName, error);
}

std::string ConnectionFailureText(const std::string& host, const std::string& path, const std::exception& e) {
    // The friendlier text needs three things: the failure came from the database engine, the
    // server did answer, and the file is the one held here. If the server was unreachable, nothing
    // shows that the setting is right, so the general text is used.
    const auto* engine = dynamic_cast<const db::DatabaseError*>(&e);
    if (engine && !db::IsServerUnreachable(*engine) && HeldHereWithoutTheServer(host, path))
        return "O banco de dados " + path +
               " está aberto por este programa, neste computador, sem passar pelo servidor; por isso o servidor "
               "não consegue abri-lo agora.\r\n\r\nA configuração está correta: ao Concluir, o programa deixa "
               "esse acesso e passa a usar o banco de dados pelo servidor.";
    return kConnectionError + std::string(e.what());
}

// The constructor installs this as RunStatusService. Its exception is caught in
// BTNSTATUSSERVICOClick and ends as an error box, not in the program's exception handler.
StatusServiceAnswer StatusServiceNotAvailable(TDFeSSL&, const std::string&, bool) {
    throw std::runtime_error("A consulta do Status do Serviço ainda não está disponível nesta versão do sistema.");
}

}  // namespace

// DM must exist before the form is made: its connection and transaction serve the three datasets,
// and its BasePath is used when basePath is empty. The Build methods create the widgets that
// ConnectEvents and StartRows then dereference, so those two have to come after them.
TFormAssistUsuario::TFormAssistUsuario(QWidget* parent, std::string basePath)
    : ui::Form(parent),
      QRY(DM->CONEXAO, DM->Trans, "QRY", "FormAssistUsuario"),
      QRYUSUARIO(DM->CONEXAO, DM->Trans, "QRYUSUARIO", "FormAssistUsuario"),
      QRYCIDADE(DM->CONEXAO, DM->Trans, "QRYCIDADE", "FormAssistUsuario"),
      DS(&QRY),
      basePath_(basePath.empty() ? DM->BasePath : std::move(basePath)) {
    setObjectName("FormAssistUsuario");
    setCaption("Assistente de Configuração do Usuário");
    // no title-bar buttons: only "Cancelar" leaves
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    RunStatusService = &StatusServiceNotAvailable;
    {
        // These values must be loaded before the pages are built, because BuildWelcomePage reads
        // MakerPage at once. ExemptDocument is used later, by CheckCertificate and CheckDocument.
        const auto install = Installation::Load(basePath_);
        ExemptDocument = install.ExemptDocument;
        MakerPage = install.MakerPage;
        CnpjPage = install.CnpjStatusPage;
        TaxpayerPage = install.RsTaxpayerPage;
    }

    PageControl1 = Named(new QTabWidget(this), "PageControl1");
    TabSheetBEMVINDO = Page(PageControl1, "TabSheetBEMVINDO", "Bem-vindo");
    TabSheetUSUARIO = Page(PageControl1, "TabSheetUSUARIO", "Usuário do Sistema");
    TabSheetCERTIFICADO = Page(PageControl1, "TabSheetCERTIFICADO", "Certificado Digital e Ambiente Autorizador da NF-e");
    TabSheetBANCODEDADOS = Page(PageControl1, "TabSheetBANCODEDADOS", "Banco de Dados");

    BuildWelcomePage();
    BuildUserPage();
    BuildCertificatePage();
    BuildDatabasePage();
    BuildButtons();
    ConnectEvents();
    StartRows();
}

void TFormAssistUsuario::BuildWelcomePage() {
    auto* text = new QLabel(
        "Bem-vindo ao Sistema de Automação e Gestão Comercial.\n\n"
        "Este assistente prepara o sistema em duas etapas:\n\n"
        "  1. os dados da empresa (Usuário do Sistema) que emite os documentos fiscais;\n"
        "  2. o certificado digital (opcional agora) e o ambiente autorizador da NF-e.\n\n"
        "Clique em \"Próximo\" para começar.",
        TabSheetBEMVINDO);
    text->setWordWrap(true);
    auto* link = Named(new QLabel(TabSheetBEMVINDO), "Label2");
    // The address is escaped in both places because the label reads its text as HTML, where a
    // quote or an ampersand would break the link. Without an address the label stays blank.
    if (!MakerPage.empty()) link->setText("<a href=\"" + Q(MakerPage).toHtmlEscaped() + "\">" + Q(MakerPage).toHtmlEscaped() + "</a>");
    link->setOpenExternalLinks(true);
    auto* l = new QVBoxLayout(TabSheetBEMVINDO);
    l->addWidget(text);
    l->addStretch(1);
    l->addWidget(link);
}

void TFormAssistUsuario::BuildUserPage() {
    // The edits are bound by field name, since QRY gets its fields only later, in StartRows. What
    // the user types ends up in QRY's row, which is where the checks read it.
    auto edit = [&](const char* name, const char* field) { return Named(new ui::DBEdit(&DS, field, TabSheetUSUARIO), name); };
    DBEdit2 = edit("DBEdit2", "DOCUMENTO");
    DBEditNOME = edit("DBEditNOME", "NOME");
    DBEditFANTASIA = edit("DBEditFANTASIA", "FANTASIA");
    DBEdit4 = edit("DBEdit4", "IE");
    DBEditIM = edit("DBEditIM", "IM");
    DBEdit6 = edit("DBEdit6", "CEP");
    DBEditENDERECO = edit("DBEditENDERECO", "ENDERECO");
    DBEditENDER_NUMERO = edit("DBEditENDER_NUMERO", "ENDER_NUMERO");
    DBEditENDER_COMPLEMENTO = edit("DBEditENDER_COMPLEMENTO", "ENDER_COMPLEMENTO");
    DBEditENDER_BAIRRO = edit("DBEditENDER_BAIRRO", "ENDER_BAIRRO");
    DBEditCONTATO_NOME = edit("DBEditCONTATO_NOME", "CONTATO_NOME");
    DBEditCONTATO_FONE1 = edit("DBEditCONTATO_FONE1", "CONTATO_FONE1");
    DBEditCONTATO_EMAIL1 = edit("DBEditCONTATO_EMAIL1", "CONTATO_EMAIL1");
    // These filters work on single keys. CheckUser strips DOCUMENTO and IE down to digits again,
    // so its length tests do not depend on how the text got into the field.
    for (auto* digits : {DBEdit2, DBEdit4, DBEdit6}) digits->OnKeyPress = ui::AsciiKeyFilter(&Funcoes::FilterDigitKey);
    for (auto* upper : {DBEditNOME, DBEditFANTASIA, DBEditENDER_BAIRRO}) upper->OnKeyPress = CharCase(true);
    DBEditCONTATO_EMAIL1->OnKeyPress = CharCase(false);
    // Despite their names, this box and the city box are plain Qt widgets without a link to the
    // dataset. Their change handlers copy the choice into QRY, and code that sets the field has to
    // set the box as well.
    DBComboBoxUF = Named(new QComboBox(TabSheetUSUARIO), "DBComboBoxUF");
    for (auto& uf : kUserStates) DBComboBoxUF->addItem(Q(uf));
    DBLookupComboBoxCIDADE = Named(new QComboBox(TabSheetUSUARIO), "DBLookupComboBoxCIDADE");
    RadioGroupREGIME = Named(new ui::RadioGroup(" Regime Tributário ", {kRegimes[0].caption, kRegimes[1].caption}, TabSheetUSUARIO),
                             "RadioGroupREGIME");
    BTNCONSULTASEFAZ = Named(new QPushButton("Consultar...", TabSheetUSUARIO), "BTNCONSULTASEFAZ");
    BTNIMPORTARXML = Named(new QPushButton("Importar XML", TabSheetUSUARIO), "BTNIMPORTARXML");
    CheckBoxTRANSPORTA_CARGA_PROPRIA = Named(
        new QCheckBox("Transporta Carga Própria ?\nMarque esta opção para habilitar emissão de MDF-e...", TabSheetUSUARIO),
        "CheckBoxTRANSPORTA_CARGA_PROPRIA");
    {
        auto* lookups = new QMenu(this);
        auto* registry = lookups->addAction("Importar Automaticamente Dados da Receita Federal...");
        // the federal registry look-up has no live service here
        registry->setEnabled(false);
        // The address is read when the entry is clicked, not when the menu is built.
        connect(lookups->addAction("Consultar Receita Federal"), &QAction::triggered, this,
                [this] { QDesktopServices::openUrl(QUrl(Q(CnpjPage))); });
        connect(lookups->addAction("Consultar Secretaria de Fazenda RS"), &QAction::triggered, this,
                [this] { QDesktopServices::openUrl(QUrl(Q(TaxpayerPage))); });
        // A button with a menu opens it when pressed, which is why ConnectEvents connects no click
        // for this one.
        BTNCONSULTASEFAZ->setMenu(lookups);
        // filling from an NF-e needs the fiscal documents' reader
        BTNIMPORTARXML->setEnabled(false);

        auto* f = new QFormLayout;
        f->addRow("CNPJ / CPF", DBEdit2);
        f->addRow("Nome Completo / Razão Social", DBEditNOME);
        f->addRow("Nome Fantasia", DBEditFANTASIA);
        f->addRow("Inscrição Estadual", DBEdit4);
        f->addRow("Inscrição Municipal", DBEditIM);
        f->addRow("UF", DBComboBoxUF);
        f->addRow("Cidade", DBLookupComboBoxCIDADE);
        f->addRow("CEP", DBEdit6);
        f->addRow("Endereço", DBEditENDERECO);
        f->addRow("Número", DBEditENDER_NUMERO);
        f->addRow("Complemento", DBEditENDER_COMPLEMENTO);
        f->addRow("Bairro", DBEditENDER_BAIRRO);
        f->addRow("Contato", DBEditCONTATO_NOME);
        f->addRow("Telefone", DBEditCONTATO_FONE1);
        f->addRow("E-mail", DBEditCONTATO_EMAIL1);
        // Tab walks the fields as the page shows them, the state and city lists in their place
        QWidget* order[] = {DBEdit2,         DBEditNOME,          DBEditFANTASIA,          DBEdit4,
                            DBEditIM,        DBComboBoxUF,        DBLookupComboBoxCIDADE,  DBEdit6,
                            DBEditENDERECO,  DBEditENDER_NUMERO,  DBEditENDER_COMPLEMENTO, DBEditENDER_BAIRRO,
                            DBEditCONTATO_NOME, DBEditCONTATO_FONE1, DBEditCONTATO_EMAIL1};
        // Each call links one neighbouring pair, so the loop starts at 1 and the 15 fields give 14
        // links. A new field has to be put into the array at its place on the page.
        for (std::size_t i = 1; i < std::size(order); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
        auto* side = new QVBoxLayout;
        side->addWidget(BTNCONSULTASEFAZ);
        side->addWidget(BTNIMPORTARXML);
        side->addWidget(RadioGroupREGIME);
        side->addWidget(CheckBoxTRANSPORTA_CARGA_PROPRIA);
        side->addStretch(1);
        auto* l = new QHBoxLayout(TabSheetUSUARIO);
        l->addLayout(f, 1);
        l->addLayout(side);
    }
}

void TFormAssistUsuario::BuildCertificatePage() {
    QWidget* p = TabSheetCERTIFICADO;
    edtNumeroSerie = Named(new QLineEdit(p), "edtNumeroSerie");
    edtSenha = Named(new QLineEdit(p), "edtSenha");
    edtSenha->setEchoMode(QLineEdit::Password);
    edtArquivoPFX = Named(new QLineEdit(p), "edtArquivoPFX");
    edtToken = Named(new QLineEdit(p), "edtToken");
    edtIdToken = Named(new QLineEdit(p), "edtIdToken");
    // Neither field is shown or placed in a layout, yet both must exist: WriteSettingsFiles reads
    // their text.
    edtToken->hide();
    edtIdToken->hide();
    sbArquivoCert = Named(new QToolButton(p), "sbArquivoCert");
    sbNumeroSerieCert = Named(new QToolButton(p), "sbNumeroSerieCert");
    SpeedButtonMOSTRASENHA = Named(new QToolButton(p), "SpeedButtonMOSTRASENHA");
    // An explicit hide survives being put into a layout, so the button stays out of sight when the
    // page is shown.
    SpeedButtonMOSTRASENHA->hide();
    BTNVALIDADE = Named(new QPushButton("Validade do Certificado", p), "BTNVALIDADE");
    // the two ways a certificate reaches this program: an A3 on a token or a
    // smart card (picked by its serial number), or an A1 in a PFX file
    RadioGroupBIBLIOTECA = Named(new ui::RadioGroup(" Certificado Digital ",
                                                    {"Token ou Cartão (certificado A3)", "Arquivo PFX (certificado A1)"}, p),
                                 "RadioGroupBIBLIOTECA");
    // The index carries meaning elsewhere: 0 is the token and 1 the PFX file in the checks and in
    // ApplyCertificateFields, and the bare number is written to ConfigWS.ini. Reordering the
    // captions would change what saved files mean.
    RadioGroupBIBLIOTECA->setItemIndex(1);
    RadioGroupBIBLIOTECA->OnClick = [this] { CertificateKindChosen(); };
    rgTipoAmb = Named(new ui::RadioGroup(" Ambiente Autorizador ", {"1 PRODUÇÃO", "2 TESTES / Homologação"}, p),
                      "rgTipoAmb");
    // Index 0 is production. BTNSTATUSSERVICOClick passes on "index equals 0", and the index
    // itself is saved, so this order is fixed too.
    rgTipoAmb->setItemIndex(0);
    cbUF = Named(new QComboBox(p), "cbUF");
    for (auto& uf : kDestinationStates) cbUF->addItem(Q(uf));
    cbUF->setCurrentText("RS");
    BTNSTATUSSERVICO = Named(new QPushButton("Verificar Status do Serviço", p), "BTNSTATUSSERVICO");
    ui::ButtonGlyphs().AssignTo(sbArquivoCert, 18);
    ui::ButtonGlyphs().AssignTo(sbNumeroSerieCert, 18);

    // The field takes all the spare width and the button keeps its own size. The layout is made
    // without a parent; the form row that receives it becomes its owner.
    auto row = [&](QWidget* a, QWidget* b) {
        auto* h = new QHBoxLayout;
        h->addWidget(a, 1);
        h->addWidget(b);
        return h;
    };
    auto* f = new QFormLayout;
    f->addRow("Número de Série (certificado A3 no token ou cartão)", row(edtNumeroSerie, sbNumeroSerieCert));
    f->addRow("Senha", row(edtSenha, SpeedButtonMOSTRASENHA));
    f->addRow("Arquivo PFX (somente certificado A1)", row(edtArquivoPFX, sbArquivoCert));
    auto* ufBox = new QGroupBox(" UF Destino ", p);
    (new QVBoxLayout(ufBox))->addWidget(cbUF);
    auto* choices = new QHBoxLayout;
    choices->addWidget(RadioGroupBIBLIOTECA);
    choices->addWidget(rgTipoAmb);
    choices->addWidget(ufBox);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BTNVALIDADE);
    buttons->addWidget(BTNSTATUSSERVICO);
    buttons->addStretch(1);
    auto* note = new QLabel(
        "O certificado digital do Usuário pode ser configurado posteriormente,\r\nmas é obrigatório para emitir "
        "Nota Fiscal Eletrônica.",
        p);
    auto* l = new QVBoxLayout(p);
    l->addLayout(f);
    l->addLayout(choices);
    l->addLayout(buttons);
    l->addWidget(note);
    l->addStretch(1);
    // Brings the enabled state into line with the preset choice, since OnClick was attached only
    // after that choice was set.
    CertificateKindChosen();
}

// Enables either the serial number with its button or the PFX path with its button, never both
// pairs. Text already typed is kept, so switching back and forth loses nothing. The password
// belongs to both kinds and is left alone.
void TFormAssistUsuario::CertificateKindChosen() {
    const bool token = RadioGroupBIBLIOTECA->ItemIndex() == 0;
    const QString tokenOnly = QString::fromUtf8("Escolha \"Token ou Cartão\" para informar o certificado A3.");
    const QString fileOnly = QString::fromUtf8("Escolha \"Arquivo PFX\" para informar o certificado A1.");
    for (QWidget* w : std::initializer_list<QWidget*>{edtNumeroSerie, sbNumeroSerieCert}) {
        w->setEnabled(token);
        // An empty tooltip removes the hint, so only the disabled pair explains how to enable it.
        w->setToolTip(token ? QString() : tokenOnly);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{edtArquivoPFX, sbArquivoCert}) {
        w->setEnabled(!token);
        w->setToolTip(token ? fileOnly : QString());
    }
}

void TFormAssistUsuario::BuildDatabasePage() {
    QWidget* p = TabSheetBANCODEDADOS;
    auto* text = new QLabel(
        "O Sistema pode ser instalado com um banco de dados LOCAL (instalação padrão), \r\nou pode acessar um "
        "banco de dados instalado em outro computador na REDE.",
        p);
    RadioGroupBANCODEDADOS = Named(new ui::RadioGroup(" Banco de Dados ",
                                                      {"Banco de dados LOCAL (Instalação padrão)",
                                                       "Banco de dados REMOTO (em outro computador na REDE)"},
                                                      p),
                                   "RadioGroupBANCODEDADOS");
    RadioGroupBANCODEDADOS->setItemIndex(0);
    GroupBoxREMOTO = Named(new QGroupBox(" Banco de dados REMOTO ", p), "GroupBoxREMOTO");
    EditSERVIDOR = Named(new QLineEdit(GroupBoxREMOTO), "EditSERVIDOR");
    EditCAMINHOBD = Named(new QLineEdit(GroupBoxREMOTO), "EditCAMINHOBD");
    BTNBDTESTECONEXAO = Named(new QPushButton("Testar Conexão", GroupBoxREMOTO), "BTNBDTESTECONEXAO");
    auto* f = new QFormLayout(GroupBoxREMOTO);
    f->addRow("Nome ou Endereço IP do computador SERVIDOR", EditSERVIDOR);
    f->addRow("Nome ou caminho do Banco de Dados", EditCAMINHOBD);
    f->addRow(BTNBDTESTECONEXAO);
    // Matches the preset local choice; RadioGroupBANCODEDADOSClick shows the box once the remote
    // one is picked.
    GroupBoxREMOTO->hide();
    auto* l = new QVBoxLayout(p);
    l->addWidget(text);
    l->addWidget(RadioGroupBANCODEDADOS);
    l->addWidget(GroupBoxREMOTO);
    l->addStretch(1);
}

void TFormAssistUsuario::BuildButtons() {
    BTNVOLTAR = Named(new QPushButton("Voltar", this), "BTNVOLTAR");
    BTNAVANCAR = Named(new QPushButton("Próximo", this), "BTNAVANCAR");
    BTNCONCLUIR = Named(new QPushButton("Concluir", this), "BTNCONCLUIR");
    BTNCANCELAR = Named(new QPushButton("Cancelar", this), "BTNCANCELAR");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BTNCANCELAR);
    buttons->addStretch(1);
    buttons->addWidget(BTNVOLTAR);
    buttons->addWidget(BTNAVANCAR);
    buttons->addWidget(BTNCONCLUIR);
    auto* main = new QVBoxLayout(this);
    main->addWidget(PageControl1, 1);
    main->addLayout(buttons);
    resize(820, 600);
}

void TFormAssistUsuario::ConnectEvents() {
    ConnectClick(BTNVOLTAR, [this] { BTNVOLTARClick(); });
    ConnectClick(BTNAVANCAR, [this] { BTNAVANCARClick(); });
    ConnectClick(BTNCONCLUIR, [this] { BTNCONCLUIRClick(); });
    ConnectClick(BTNCANCELAR, [this] { BTNCANCELARClick(); });
    ConnectClick(BTNVALIDADE, [this] { BTNVALIDADEClick(); });
    ConnectClick(BTNSTATUSSERVICO, [this] { BTNSTATUSSERVICOClick(); });
    ConnectClick(BTNBDTESTECONEXAO, [this] { BTNBDTESTECONEXAOClick(); });
    ConnectClick(sbArquivoCert, [this] { sbArquivoCertClick(); });
    ConnectClick(sbNumeroSerieCert, [this] { sbNumeroSerieCertClick(); });
    ConnectClick(SpeedButtonMOSTRASENHA, [this] { SpeedButtonMOSTRASENHAClick(); });
    RadioGroupBANCODEDADOS->OnClick = [this] { RadioGroupBANCODEDADOSClick(); };
    RadioGroupREGIME->OnClick = [this] {
        int i = RadioGroupREGIME->ItemIndex();
        // An index of -1 means nothing is chosen. The field is written only while the row is open
        // for editing.
        if (i >= 0 && QRYUSUARIO.IsEditing()) QRYUSUARIO.FieldByName("REGIME_TRIBUTARIO").SetAsInteger(kRegimes[i].code);
    };
    // The signals differ on purpose of effect: "activated" comes only from the user, so setting
    // the state from code does not clear the city. The city box uses "currentIndexChanged", which
    // also fires for changes made by code, and therefore needs the fillingCities_ flag.
    connect(DBComboBoxUF, &QComboBox::activated, this, [this] { ui::Guarded([this] { DBComboBoxUFChange(); }); });
    connect(DBLookupComboBoxCIDADE, &QComboBox::currentIndexChanged, this,
            [this] { ui::Guarded([this] { DBLookupComboBoxCIDADEChange(); }); });
    // a page clicked, as the database page is reached, has the buttons of that page
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { UpdateButtons(); });
}

void TFormAssistUsuario::StartRows() {
    // An existing CONEXAO.ini means the database was already chosen, so its page is hidden.
    // RemoteChosen tests the same visibility and then answers false.
    if (std::filesystem::exists(basePath_ + "CONEXAO.ini"))
        PageControl1->setTabVisible(PageControl1->indexOf(TabSheetBANCODEDADOS), false);
    PageControl1->setCurrentIndex(0);
    // Called directly because setting page 0 while it is already current emits no signal.
    UpdateButtons();

    QRY.AddFields(tables::PESSOA, kPessoa);
    QRYUSUARIO.AddFields(tables::USUARIO, kUsuario);
    DM->BuildInsertSQL(QRY, "PESSOA");
    DM->BuildInsertSQL(QRYUSUARIO, "USUARIO");
    QRY.SQL.Add(SelectOf(kPessoa, tables::PESSOA));
    // The queries serve to give the datasets their columns; the rows worked on are the ones
    // appended below. MoveRowsToRemote opens the same SQL again on the other database.
    QRY.SQL.Add("WHERE ID = 0");
    QRYUSUARIO.SQL.Add(SelectOf(kUsuario, tables::USUARIO));
    QRYUSUARIO.SQL.Add("WHERE ID_PESSOA = 0");
    OpenRows();

    // From here until SaveRows posts it, the row stays in insert state, which is what Inserting
    // reports and the change handlers require.
    QRY.Append();
    QRY.FieldByName("ATIVO").SetAsString("S");
    QRY.FieldByName("DATA_CADASTRO").SetAsString(Now());
    QRY.FieldByName("REPETE_CADASTRO").SetAsString("N");
    QRY.FieldByName("UF_CIDADE").SetAsString("RS");
    // The box is not bound to UF_CIDADE, so the default has to be set in both places.
    DBComboBoxUF->setCurrentText("RS");
    // Needs the appended row, because LoadCities reads ID_CIDADE from it to find the city to
    // preselect. Here there is none yet, and the box starts without a selection.
    LoadCities(0, "RS");
    QRYUSUARIO.Append();
    QRYUSUARIO.FieldByName("ATIVO").SetAsString("S");
    QRYUSUARIO.FieldByName("DATA_CADASTRO").SetAsString(Now());
    QRYUSUARIO.FieldByName("TRANSPORTA_CARGA_PROPRIA").SetAsString("N");
}

void TFormAssistUsuario::OpenRows() {
    QRY.Open();
    QRYUSUARIO.Open();
}

TFormAssistUsuario::~TFormAssistUsuario() = default;

// Tells whether the person's row is still an unposted new one. The handlers that write into QRY,
// and the save itself, depend on it.
bool TFormAssistUsuario::Inserting() const { return QRY.State() == db::DatasetState::Insert; }

// Próximo is off on the certificate page although the database page follows it; the user gets
// there by clicking its tab. That is why Concluir is available on both pages.
void TFormAssistUsuario::UpdateButtons() {
    QWidget* page = PageControl1->currentWidget();
    BTNAVANCAR->setEnabled(page != TabSheetCERTIFICADO && page != TabSheetBANCODEDADOS);
    // a station joining a server's database concludes from its page, without a company of its own to type
    BTNCONCLUIR->setEnabled(page == TabSheetCERTIFICADO || page == TabSheetBANCODEDADOS);
}

void TFormAssistUsuario::BTNVOLTARClick() {
    // Steps over hidden tabs. When no visible page lies before this one, the loop ends without a
    // change.
    for (int i = PageControl1->currentIndex() - 1; i >= 0; --i)
        if (PageControl1->isTabVisible(i)) {
            PageControl1->setCurrentIndex(i);
            break;
        }
    UpdateButtons();
}

void TFormAssistUsuario::BTNAVANCARClick() {
    // Has to come before CheckUser, which reads the dataset's fields and not the edits: the text
    // of the edit still in focus must have reached its field by then.
    ClearFocusedControl();
    // A failed check throws, so the page does not change. Clicking a tab goes round this test, and
    // BTNCONCLUIRClick therefore runs CheckUser again.
    if (PageControl1->currentWidget() == TabSheetUSUARIO) CheckUser();
    for (int i = PageControl1->currentIndex() + 1; i < PageControl1->count(); ++i)
        if (PageControl1->isTabVisible(i)) {
            PageControl1->setCurrentIndex(i);
            break;
        }
    if (PageControl1->currentWidget() == TabSheetUSUARIO) DBEdit2->setFocus();
    UpdateButtons();
}

void TFormAssistUsuario::BTNCANCELARClick() {
    if (ui::Confirm("Deseja Cancelar e Fechar a Aplicação ?")) SetModalResult(ui::ModalResult::Cancel);
}

// Refills the city box for one state and selects the city named in QRY's current row. Each item
// carries the city's ID as its data, which DBLookupComboBoxCIDADEChange reads back.
void TFormAssistUsuario::LoadCities(int cityId, const std::string& uf) {
    TDM::OpenCityList(QRYCIDADE, cityId, uf);
    // Clearing, filling and selecting all fire the box's change signal. Without the flag, the
    // first city added would become current and be written into ID_CIDADE as if the user had
    // picked it.
    fillingCities_ = true;
    DBLookupComboBoxCIDADE->clear();
    for (QRYCIDADE.First(); !QRYCIDADE.Eof(); QRYCIDADE.Next())
        DBLookupComboBoxCIDADE->addItem(Q(QRYCIDADE.FieldByName("NOME").AsString()),
                                        QRYCIDADE.FieldByName("ID").AsInteger());
    int current = QRY.FieldByName("ID_CIDADE").AsInteger();
    // -1 leaves the box without a selection. findData gives the same -1 when the row's city is not
    // in this state's list.
    DBLookupComboBoxCIDADE->setCurrentIndex(current ? DBLookupComboBoxCIDADE->findData(current) : -1);
    fillingCities_ = false;
}

void TFormAssistUsuario::DBComboBoxUFChange() {
    if (!Inserting()) return;
    QRY.FieldByName("UF_CIDADE").SetAsString(S(DBComboBoxUF->currentText()));
    // City and country belong to the state just left. They must be cleared before LoadCities,
    // which would otherwise look for the old city in the new list.
    QRY.FieldByName("ID_CIDADE").Clear();
    QRY.FieldByName("ID_PAIS").Clear();
    LoadCities(0, S(DBComboBoxUF->currentText()));
}

void TFormAssistUsuario::DBLookupComboBoxCIDADEChange() {
    if (fillingCities_ || !Inserting() || DBLookupComboBoxCIDADE->currentIndex() < 0) return;
    int id = DBLookupComboBoxCIDADE->currentData().toInt();
    QRY.FieldByName("ID_CIDADE").SetAsInteger(id);
    // Moves the city dataset to the chosen row so that its country can be copied along. If the ID
    // is not found, ID_PAIS stays as it was.
    if (QRYCIDADE.Locate("ID", {db::Value(int64_t(id))}))
        QRY.FieldByName("ID_PAIS").SetValue(QRYCIDADE.FieldByName("ID_PAIS").GetValue());
}

// Never returns: it brings the page forward, focuses the field if one is given, and throws. The
// callers rely on that, for they go on without a return or an else. Being a plain
// std::runtime_error, the message is shown but not logged.
void TFormAssistUsuario::Fail(QWidget* page, QWidget* field, const std::string& message) {
    PageControl1->setCurrentWidget(page);
    UpdateButtons();
    if (field) field->setFocus();
    throw std::runtime_error(message);
}

// Cleans the row as well as checking it, so CheckCertificate, CheckDocument and WriteSettingsFiles
// can take DOCUMENTO as bare digits. It stops at the first problem, so the user sees one message
// at a time.
void TFormAssistUsuario::CheckUser() {
    auto f = [this](const char* name) -> db::Field& { return QRY.FieldByName(name); };
    QWidget* page = TabSheetUSUARIO;
    // A CPF typed as 000.000.000-00 has 14 characters, the length of a bare CNPJ. Only after the
    // punctuation is gone does the length tell the two apart: 11 digits or 14.
    f("DOCUMENTO").SetAsString(Funcoes::OnlyDigits(f("DOCUMENTO").AsString()));
    f("IE").SetAsString(Funcoes::OnlyDigits(f("IE").AsString()));
    for (auto* name : {"NOME", "FANTASIA", "ENDERECO", "ENDER_NUMERO", "ENDER_COMPLEMENTO", "ENDER_BAIRRO"})
        f(name).SetAsString(Trim(f(name).AsString()));

    const std::string document = f("DOCUMENTO").AsString();
    if (document.empty())
        Fail(page, DBEdit2,
             "Informe o Número do Documento !\r\n\r\nCPF para Pessoa Física, ou CNPJ para Pessoa Jurídica.");
    if (document.size() == 11) {
        Funcoes::CheckCpf(document);
        // The length chooses the check as well as the type: 11 digits store "F" and 14 store "J".
        // Any other length is refused.
        f("TIPO").SetAsString("F");
    } else if (document.size() == 14) {
        Funcoes::CheckCnpj(document);
        f("TIPO").SetAsString("J");
    } else {
        Fail(page, DBEdit2, "Número do Documento é Inválido!");
    }
    if (f("NOME").AsString().empty()) Fail(page, DBEditNOME, "Informe o Nome Completo / Razão Social!");
    if (f("UF_CIDADE").AsString().empty()) Fail(page, DBComboBoxUF, "Informe a UF e a Cidade.");
    if (f("ID_CIDADE").IsNull()) Fail(page, DBLookupComboBoxCIDADE, "Informe a Cidade");
    // Exactly eight characters are required: "12345678" passes, while "12345-678" has nine and is
    // refused.
    if (Utf8Length(f("CEP").AsString()) != 8) Fail(page, DBEdit6, "CEP deve ter 8 (OITO) caracteres numéricos !");
    if (Utf8Length(f("ENDERECO").AsString()) < 2)
        Fail(page, DBEditENDERECO, "Endereço deve ser preenchido com no MÍNIMO 2 (DOIS) caracteres !");
    // A single-digit house number such as "7" is refused; "07" passes.
    if (Utf8Length(f("ENDER_NUMERO").AsString()) < 2)
        Fail(page, DBEditENDER_NUMERO,
             "Número do Endereço deve ser preenchido com no MÍNIMO 2 (DOIS) caracteres !");
    if (Utf8Length(f("ENDER_BAIRRO").AsString()) < 2)
        Fail(page, DBEditENDER_BAIRRO, "Bairro deve ser preenchido com no MÍNIMO 2 (DOIS) caracteres !");
    if (f("IE").AsString().empty()) {
        // A missing registration is allowed after a question. Declining leaves through Abort,
        // which skips the remaining checks and shows no error. As this method runs on Próximo and
        // on Concluir, the question can come up more than once.
        if (!ui::Confirm("ATENÇÃO\r\n\r\nPara a emissão de Nota Fiscal Eletrônica de PRODUTOS,\r\né obrigatório "
                         "informar o Número da Inscrição ESTADUAL.\r\n\r\nDeseja Continuar mesmo assim ?"))
            Abort();
    } else if (!f("UF_CIDADE").AsString().empty()) {
        // The check below reports by itself and not through Fail, so the page is brought forward
        // beforehand.
        PageControl1->setCurrentWidget(page);
        Funcoes::CheckStateRegistration(f("IE").AsString(), f("UF_CIDADE").AsString());
    }
    f("CONTATO_EMAIL1").SetAsString(Trim(f("CONTATO_EMAIL1").AsString()));
    const std::string email = f("CONTATO_EMAIL1").AsString();
    if (email.empty()) Fail(page, DBEditCONTATO_EMAIL1, "Informe o endereço de E-mail.");
    if (!Funcoes::IsValidEmail(email)) Fail(page, DBEditCONTATO_EMAIL1, "O E-mail informado é inválido!\r\n\r\n" + email);
    // without a regime the products' tax data cannot be chosen
    if (QRYUSUARIO.FieldByName("REGIME_TRIBUTARIO").IsNull())
        Fail(page, RadioGroupREGIME, "Informe o Regime Tributário.");
}

// Blanks do not count as filled. Either text is enough, whichever kind of certificate is chosen.
bool TFormAssistUsuario::CertificateFilled() const {
    return !Trim(S(edtArquivoPFX->text())).empty() || !Trim(S(edtNumeroSerie->text())).empty();
}

// Copies the page into SSL. It must run before each LoadCertificate, because SSL is kept between
// clicks and sbNumeroSerieCertClick changes its library.
void TFormAssistUsuario::ApplyCertificateFields() {
    SSL.setSSLCryptLib(RadioGroupBIBLIOTECA->ItemIndex() == 1 ? cryOpenSSL : cryWinCrypt);
    SSL.setArquivoPFX(S(edtArquivoPFX->text()));
    SSL.setNumeroSerie(S(edtNumeroSerie->text()));
    SSL.setSenha(S(edtSenha->text()));
}

// The certificate is optional: with neither file nor serial number, only the destination state is
// checked. Otherwise it is loaded right here, so a failure to load stops Concluir before anything
// is written.
void TFormAssistUsuario::CheckCertificate() {
    QWidget* page = TabSheetCERTIFICADO;
    if (CertificateFilled()) {
        // Reached with a serial number filled in while the PFX kind is chosen, since
        // CertificateFilled accepts either.
        if (RadioGroupBIBLIOTECA->ItemIndex() == 1 && Trim(S(edtArquivoPFX->text())).empty())
            Fail(page, edtArquivoPFX, "A Biblioteca OpenSSL funciona apenas com Arquivo PFX (certificado A1) !");
        ApplyCertificateFields();
        SSL.LoadCertificate();
        const std::string certDoc = Funcoes::OnlyDigits(SSL.GetCertificateCnpj());
        const std::string document = QRY.FieldByName("DOCUMENTO").AsString();
        // A certificate passes if it carries no document, carries the exempt one, or carries
        // exactly the user's. Both sides are bare digits, so punctuation cannot make them differ.
        // The failure names no field, as the mismatch may lie on either page.
        if (!certDoc.empty() && certDoc != ExemptDocument && certDoc != document)
            Fail(page, nullptr,
                 "ATENÇÃO: Documento do Usuário informado é DIFERENTE do Certificado Digital !\r\n\r\nDocumento "
                 "(CNPJ/CPF) do Usuário: " +
                     Funcoes::FormatDocument(document) + "\r\n" +
                     "Documento do Certificado Digital: " + Funcoes::FormatDocument(certDoc));
    }
    if (cbUF->currentIndex() < 0) Fail(page, cbUF, "Selecione a UF Destino, para Emissão de Nota Fiscal Eletrônica!");
}

// Refuses a document whose first eight digits are all the same, unless the loaded certificate
// belongs to the exempt holder.
void TFormAssistUsuario::CheckDocument() {
    const std::string document = QRY.FieldByName("DOCUMENTO").AsString();
    const std::string root = document.substr(0, 8);
    // Looks for a digit that differs from the first: 12345678 has one at position 1 and is
    // accepted, 11111111 has none and goes on. An empty document also goes on, and ends in the
    // failure below.
    if (root.find_first_not_of(root.empty() ? ' ' : root[0]) != std::string::npos) return;
    // An empty ExemptDocument must be ruled out first: a certificate without a document would
    // otherwise match it, empty text against empty text.
    if (CertificateFilled() && !ExemptDocument.empty()) {
        // a certificate that does not load says why (a wrong password), not that the document is invalid
        ApplyCertificateFields();
        SSL.LoadCertificate();
        // Only the first eight digits are compared, so the exempt holder's other establishments,
        // which share that CNPJ root, match too.
        if (Funcoes::OnlyDigits(SSL.GetCertificateCnpj()).substr(0, 8) == ExemptDocument.substr(0, 8)) return;
    }
    Fail(TabSheetUSUARIO, DBEdit2,
         "ATENÇÃO: Documento do Usuário informado é Inválido !\r\n\r\nDocumento (CNPJ/CPF) do Usuário: " +
             Funcoes::FormatDocument(document));
}

// Only the presence of both texts is tested, and only for the remote choice; whether they lead to
// a database is found out by RemoteHoldsTheCompany.
void TFormAssistUsuario::CheckDatabase() {
    if (RadioGroupBANCODEDADOS->ItemIndex() != 1) return;
    if (Trim(S(EditSERVIDOR->text())).empty())
        Fail(TabSheetBANCODEDADOS, EditSERVIDOR, "Informe o Nome do computador Servidor!");
    if (Trim(S(EditCAMINHOBD->text())).empty())
        Fail(TabSheetBANCODEDADOS, EditCAMINHOBD, "Informe o Caminho do Banco de Dados!");
}

void TFormAssistUsuario::WriteSettingsFiles() {
    const std::string document = QRY.FieldByName("DOCUMENTO").AsString();
    {
        // The document determines both the file's name and its section, so CheckUser has to have
        // reduced it to digits by now. Another document gets its settings under its own name.
        const std::string section = CertificateSettingsName(document);
        qk::IniFile ini(basePath_ + section + ".ini");
        SettingsWriter file(ini, section, kCertificateFile);
        file.Text("edtNumeroSerie", S(edtNumeroSerie->text()));
        file.Text("edtArquivoPFX", S(edtArquivoPFX->text()));
        // The password and the token go through WriteSecret, unlike the plain texts around them.
        WriteSecret(file, "edtSenha", S(edtSenha->text()));
        WriteSecret(file, "edtToken", S(edtToken->text()));
        file.Text("edtIdToken", S(edtIdToken->text()));
    }
    {
        qk::IniFile ini(basePath_ + "ConfigWS.ini");
        SettingsWriter file(ini, "ConfigWS", kWebServiceFile);
        file.Integer("RadioGroupBIBLIOTECA", RadioGroupBIBLIOTECA->ItemIndex());
        file.Text("cbUF", S(cbUF->currentText()));
        file.Integer("rgTipoAmb", rgTipoAmb->ItemIndex());
        for (auto& v : kWsDefaults) {
            if (v.text)
                file.Text(v.key, v.text);
            else if (v.isBool)
                file.Bool(v.key, v.number != 0);
            else
                file.Integer(v.key, v.number);
        }
    }
    // A local choice writes no connection file, so the database page is offered again the next
    // time the form opens.
    if (RemoteChosen()) WriteConnectionFile();
}

void TFormAssistUsuario::WriteConnectionFile() {
    // no password here: the connection falls back to the installation's
    qk::IniFile ini(basePath_ + "CONEXAO.ini");
    SettingsWriter file(ini, "CONEXAO", kConnectionFile);
    file.Text("BASE", RemotePath());
    file.Text("HOST", RemoteHost());
}

void TFormAssistUsuario::SaveRows() {
    // The ID is drawn only once: after a failed save the restored row still has it, and the retry
    // uses the same number. For a remote database the connection has already been switched, so the
    // number comes from the database that receives the row.
    if (QRY.FieldByName("ID").IsNull()) QRY.FieldByName("ID").SetAsInteger(DM->NextId("PESSOA", 1));
    QRYUSUARIO.FieldByName("ID_PESSOA").SetAsInteger(QRY.FieldByName("ID").AsInteger());
    // The check box is not bound to the field, so its state is copied at the last moment. This
    // overwrites the "N" set by StartRows.
    QRYUSUARIO.FieldByName("TRANSPORTA_CARGA_PROPRIA").SetAsString(CheckBoxTRANSPORTA_CARGA_PROPRIA->isChecked() ? "S" : "N");
    // what the user typed, to give the rows back after a failed save
    std::vector<db::Value> person, user;
    // Taken after the keys are set and before Post, so that the copy holds the complete rows, ID
    // included.
    for (int i = 0; i < QRY.FieldCount(); ++i) person.push_back(QRY.Fields(i).GetValue());
    for (int i = 0; i < QRYUSUARIO.FieldCount(); ++i) user.push_back(QRYUSUARIO.Fields(i).GetValue());
    QRY.Post();
    QRYUSUARIO.Post();
    try {
        // The scope lives inside the try, so it has already been left when the catch block runs. A
        // failing Commit is handled there like a failing update.
        db::TransactionScope work(DM->Trans);
        // The person goes first, because the user row refers to its ID.
        QRY.ApplyUpdates();
        QRYUSUARIO.ApplyUpdates();
        work.Commit();
    } catch (...) {
        // The posted rows are dropped and appended afresh, which puts both datasets back into
        // insert state. Inserting is then true again, and the user can correct the input and press
        // Concluir once more.
        QRYUSUARIO.CancelUpdates();
        QRY.CancelUpdates();
        QRY.Append();
        // Values go back by position, which works because the dataset's field list has not changed
        // since they were copied.
        for (int i = 0; i < QRY.FieldCount(); ++i) QRY.Fields(i).SetValue(person[size_t(i)]);
        QRYUSUARIO.Append();
        for (int i = 0; i < QRYUSUARIO.FieldCount(); ++i) QRYUSUARIO.Fields(i).SetValue(user[size_t(i)]);
        // The failure still has to reach the user. It also keeps BTNCONCLUIRClick from closing the
        // dialog as if the save had worked.
        throw;
    }
}

// The order matters: all checks come before the first write, and the rows are saved last. Any
// exception on the way leaves the dialog open with what was typed.
void TFormAssistUsuario::BTNCONCLUIRClick() {
    ClearFocusedControl();
    const bool remote = RemoteChosen();
    if (remote) {
        // Host and path must be present before the server is asked below.
        CheckDatabase();
        // the company is the server's: this station only joins it
        if (RemoteHoldsTheCompany()) {
            // Joining skips the checks of the company and the certificate, and the rows typed here
            // are not saved.
            WriteConnectionFile();
            DM->ConnectTo(RemoteHost(), RemotePath());
            SetModalResult(ui::ModalResult::Ok);
            return;
        }
    }
    CheckUser();
    CheckCertificate();
    CheckDocument();
    CheckDatabase();
    WriteSettingsFiles();
    if (!Inserting()) return;
    // saved where the station works from now on, never into the database it leaves
    if (remote) MoveRowsToRemote();
    SaveRows();
    SetModalResult(ui::ModalResult::Ok);
}

// A hidden database page counts as local, whatever its radio button says.
bool TFormAssistUsuario::RemoteChosen() const {
    return RadioGroupBANCODEDADOS->ItemIndex() == 1 &&
           PageControl1->isTabVisible(PageControl1->indexOf(TabSheetBANCODEDADOS));
}

// The trial, the settings file and the final connection all take the host and path from these two
// methods, so they see the same trimmed text.
std::string TFormAssistUsuario::RemoteHost() const { return Trim(S(EditSERVIDOR->text())); }
std::string TFormAssistUsuario::RemotePath() const { return Trim(S(EditCAMINHOBD->text())); }

// Asks over a connection of its own, leaving the program's connection and the rows being typed
// untouched. A count above 0 means the station only has to join. Any failure goes to Fail, which
// throws, so no answer is returned for a server that could not be asked.
bool TFormAssistUsuario::RemoteHoldsTheCompany() {
    db::Connection test;
    try {
        OpenTestConnection(test, RemoteHost(), RemotePath(), basePath_);
        db::Transaction read(test);
        db::Query q(test, read, "QRYEMPRESA", "FormAssistUsuario");
        q.SQL.Add("SELECT COUNT(*)");
        // The shared lines supply everything after the SELECT, so the count uses the same
        // definition of a company user as TDM does.
        for (const std::string& line : TDM::CompanyUserFrom()) q.SQL.Add(line);
        q.Open();
        return q.Fields(0).AsInteger() > 0;
    } catch (const std::exception& e) {
        Fail(TabSheetBANCODEDADOS, EditSERVIDOR, ConnectionFailureText(RemoteHost(), RemotePath(), e));
    }
}

// Carries the typed rows over to the server's database: copy the values, close, reconnect, reopen,
// append, put the values back.
void TFormAssistUsuario::MoveRowsToRemote() {
    std::vector<db::Value> person, user;
    for (int i = 0; i < QRY.FieldCount(); ++i) person.push_back(QRY.Fields(i).GetValue());
    for (int i = 0; i < QRYUSUARIO.FieldCount(); ++i) user.push_back(QRYUSUARIO.Fields(i).GetValue());
    // All three datasets work on DM->CONEXAO and are closed before it is switched. The values were
    // copied first because closing gives up the unposted rows.
    QRYUSUARIO.Close();
    QRY.Close();
    QRYCIDADE.Close();
    DM->ConnectTo(RemoteHost(), RemotePath());
    OpenRows();
    QRY.Append();
    for (int i = 0; i < QRY.FieldCount(); ++i) QRY.Fields(i).SetValue(person[size_t(i)]);
    QRYUSUARIO.Append();
    for (int i = 0; i < QRYUSUARIO.FieldCount(); ++i) QRYUSUARIO.Fields(i).SetValue(user[size_t(i)]);
    // Comes last because it needs ID_CIDADE back in the row to select the city again, this time
    // from the new database's list.
    LoadCities(QRY.FieldByName("ID_CIDADE").AsInteger(), QRY.FieldByName("UF_CIDADE").AsString());
}

void TFormAssistUsuario::BTNVALIDADEClick() {
    if (!CertificateFilled()) {
        edtArquivoPFX->setFocus();
        throw std::runtime_error("Informe o arquivo PFX do certificado.");
    }
    // The fields are handed over on each click, so the dates shown belong to what the page says
    // now and not to a certificate loaded earlier.
    ApplyCertificateFields();
    SSL.LoadCertificate();
    const std::string certDoc = Funcoes::OnlyDigits(SSL.GetCertificateCnpj());
    ui::ShowMessage("Data de Validade do Certificado Digital:\r\n\r\n" +
                    FormatDateTime("dd/mm/yyyy", SSL.GetCertificateExpiry()) + "\r\n\r\n" + "CNPJ : " + certDoc);
    // The certificate's document is only a convenience for an empty field; one the user has
    // already typed is never replaced.
    if (QRY.FieldByName("DOCUMENTO").AsString().empty() && !certDoc.empty() && Inserting()) {
        QRY.FieldByName("DOCUMENTO").SetAsString(certDoc);
        // Eleven digits are a CPF and give "F"; any other length gives "J". CheckUser sets the
        // type again from the final document.
        QRY.FieldByName("TIPO").SetAsString(certDoc.size() == 11 ? "F" : "J");
    }
}

void TFormAssistUsuario::BTNSTATUSSERVICOClick() {
    if (RadioGroupBIBLIOTECA->ItemIndex() == 1 && Trim(S(edtArquivoPFX->text())).empty())
        throw std::runtime_error("Biblioteca OpenSSL funciona apenas com arquivo PFX!");
    if (cbUF->currentIndex() < 0)
        throw std::runtime_error("Selecione a UF Destino, para Emissão de Nota Fiscal Eletrônica!");
    // Disabled only after the two checks above, whose exceptions would otherwise leave the button
    // off. From here on, success and failure both show a box and reach the line that enables it
    // again.
    BTNSTATUSSERVICO->setEnabled(false);
    try {
        ApplyCertificateFields();
        // True stands for production, the first entry of the environment group.
        StatusServiceAnswer a = RunStatusService(SSL, S(cbUF->currentText()), rgTipoAmb->ItemIndex() == 0);
        ui::Dialogs().Show({"Status do Serviço", IntToStr(a.CStat) + " " + a.XMotivo, ui::MsgKind::Information,
                            {ui::MsgButton::Ok}, ui::MsgButton::Ok});
    } catch (const std::exception& e) {
        ui::Dialogs().Show({"Status do Serviço", std::string("Erro ao consultar Status do Serviço\r\n\r\n") + e.what(),
                            ui::MsgKind::Error, {ui::MsgButton::Ok}, ui::MsgButton::Ok});
    }
    BTNSTATUSSERVICO->setEnabled(true);
}

void TFormAssistUsuario::BTNBDTESTECONEXAOClick() {
    db::Connection test;
    try {
        OpenTestConnection(test, RemoteHost(), RemotePath(), basePath_);
        // Closed before the message, so the trial connection is not held open while the box waits
        // for the user.
        test.Close();
        ui::ShowMessage("Conexão realizada com Sucesso!");
    } catch (const std::exception& e) {
        test.Close();
        const std::string text = ConnectionFailureText(RemoteHost(), RemotePath(), e);
        ui::ShowError(text);
        // rfind with position 0 can match only at the very start, so this asks whether the text
        // begins with the general prefix. The text for a file held by this program does not, and
        // the hints are skipped.
        if (text.rfind(kConnectionError, 0) != 0) return;  // nothing a firewall or a ping would mend
        ui::ShowMessage(
            "DICAS:\r\n - Incluir o Firebird (servidor) como exceção no Firewall do Windows, no computador "
            "servidor.\r\n\r\n - Executar o comando \"ping nomedoservidor\" em uma janela Prompt de comando (cmd).");
    }
}

void TFormAssistUsuario::sbArquivoCertClick() {
    std::string chosen = ui::Dialogs().PickFile(
        {"Selecione o certificado", basePath_, "Arquivos PFX (*.pfx);;Todos os Arquivos (*.*)", false});
    // An empty result leaves the field as it was.
    if (!chosen.empty()) edtArquivoPFX->setText(Q(chosen));
}

void TFormAssistUsuario::sbNumeroSerieCertClick() {
    // The store is read through the Windows library even if the PFX kind is chosen at the moment.
    // ApplyCertificateFields sets the library again from the radio group before a certificate is
    // loaded.
    SSL.setSSLCryptLib(cryWinCrypt);
    SSL.ReadStoreCertificates();
    TFormSelecionarCertificado picker(this);
    const TListaCertificados& list = SSL.GetListaCertificados();
    for (std::size_t i = 0; i < list.Count(); ++i) {
        const auto& c = list.GetItem(i);
        // Certificates that name no holder document are left out of the list.
        if (!c.HolderDocument.empty()) picker.AddRow(c);
    }
    if (picker.ShowModal() != ui::ModalResult::Ok) return;
    const int row = picker.StringGrid1->currentRow();
    // The row is -1 when nothing is selected, and item returns null for a cell that was never
    // filled. Column 0 supplies the serial number taken over below.
    if (row < 0 || !picker.StringGrid1->item(row, 0)) return;
    edtNumeroSerie->setText(picker.StringGrid1->item(row, 0)->text());
    // The path is emptied so that the page names one certificate, the one just picked.
    edtArquivoPFX->clear();
}

void TFormAssistUsuario::SpeedButtonMOSTRASENHAClick() {
    // Switches between hidden and readable on each click, going by the field's present state, so
    // no separate flag is needed.
    edtSenha->setEchoMode(edtSenha->echoMode() == QLineEdit::Password ? QLineEdit::Normal : QLineEdit::Password);
}

void TFormAssistUsuario::RadioGroupBANCODEDADOSClick() {
    // Hiding the box does not clear it: a host and path already typed are there again when the
    // remote choice returns.
    GroupBoxREMOTO->setVisible(RadioGroupBANCODEDADOS->ItemIndex() == 1);
}

}  // namespace qk::app

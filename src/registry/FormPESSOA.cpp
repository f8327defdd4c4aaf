/*
 * Registers people and companies, the PESSOA rows on which the roles (seller, carrier, operator
 * and others) are built. The constructor builds search area, edit tab and menus, then hooks QRY so
 * that every change of row reloads the city list and adapts the labels to the kind. State, city
 * and country depend on one another, and "EX" with a reserved city stands for an address abroad.
 * ValidateRecord first normalises the columns and then checks them. The menus pass entry names to
 * MenuClick, which opens role editors, tax office look-ups, the consent term or the online order
 * service.
 */
#include "registry/FormPESSOA.h"

#include "app/Tables.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>
#include <stdexcept>

#include "app/Funcoes.h"
#include "app/Installation.h"
#include "platform/text/Strings.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/Application.h"
#include "platform/ui/Browser.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/KeyPress.h"
#include "platform/ui/RadioGroup.h"
#include "registry/FormCaptcha.h"
#include "registry/FormHelpers.h"
#include "registry/FormPessoaContabilista.h"
#include "registry/FormPessoaOperador.h"
#include "registry/FormPessoaResponsTecnico.h"
#include "registry/FormPessoaTransportador.h"
#include "registry/FormPessoaUsuario.h"
#include "registry/FormPessoaVendedor.h"
#include "registry/FormSelecionaCidade.h"
#include "registry/FormSelecionaPessoa.h"
#include "registry/OnlineOrder.h"
#include "registry/ReportServices.h"

namespace qk::registry {

namespace {

using db::FieldType;

// Every column of the table, and the kind, document and city as shown.
void DeclareColumns(db::Dataset& q) {
    q.AddFields(app::tables::PESSOA);
    // The three calculated columns exist for the grid and the detail panel; CalcFields fills them,
    // and they are not part of the table.
    q.AddField("CALC_TIPOPESSOA", FieldType::String, 100, false, db::FieldKind::Calculated);
    q.AddField("CALC_DOCUMENTO", FieldType::String, 100, false, db::FieldKind::Calculated);
    q.AddField("CALC_CIDADE", FieldType::String, 200, false, db::FieldKind::Calculated);
}

// ValidateRecord reduces these to their digits before it checks them, so a CEP typed as
// "90010-000" is measured and saved as "90010000".
const char* const kDigitColumns[] = {"DOCUMENTO", "IE", "IM", "IDENTIDADE", "CEP"};
const char* const kTrimmedColumns[] = {"NOME",         "FANTASIA",          "EX_NOME_CIDADE", "ENDERECO",
                                       "ENDER_NUMERO", "ENDER_COMPLEMENTO", "ENDER_BAIRRO"};

// The city stored for an address abroad. DBComboBoxUFChange writes it and ValidateRecord insists
// on it. The search joins CIDADE, so a person abroad is listed only if that table has a row with
// this ID.
constexpr int kAbroadCity = 9999999;
// The country code that ValidateRecord refuses for an address abroad.
constexpr int kBrazil = 1058;

// The labels of the name and document by kind.
struct KindLabels {
    const char* kind;
    const char* document;
    const char* name;
};
// A kind not yet chosen names neither: a CPF is often typed before the kind.
constexpr KindLabels kKindLabels[] = {{"F", "Número do CPF", "Nome Completo"},
                                      {"J", "Número do CNPJ", "Razão Social"},
                                      {"", "Documento", "Nome Completo / Razão Social"}};
// The fallback: a kind that matches no entry of kKindLabels gets these labels.
constexpr KindLabels kOtherKindLabels = {"E", "Documento Estrangeiro", "Nome Completo"};


// The role filter entries, in the order the first ticked one is looked for.
struct RoleFilter {
    const char* name;
    const char* caption;
    // Joined to the search by its ID_PESSOA column, so a ticked filter keeps the people who have a
    // row in this table.
    const char* table;
};
constexpr RoleFilter kRoleFilters[] = {
    {"FiltroUSUARIO", "Usuário do Sistema", "USUARIO"},
    {"FiltroOPERADOR", "Operador (login e senha)", "OPERADOR"},
    {"FiltroCONTABILISTA", "Contabilista", "CONTABILISTA"},
    {"FiltroTRANSPORTADOR", "Transportador", "TRANSPORTADOR"},
    {"FiltroVENDEDOR", "Vendedor / Representante", "VENDEDOR"},
    {"FiltroRESPONSTECNICO", "Responsável Técnico NF-e", "RESPONSTECNICO"},
};

// The role menu; an empty name is a separator.
struct MenuEntry {
    // Becomes the object name of the action and the key by which MenuClick and OpenRoleEditor
    // choose what to do; rename it in all these places together.
    const char* name;
    const char* caption;
    bool enabled;
};
constexpr MenuEntry kRoleMenu[] = {
    {"MenuUSUARIO", "Usuário do Sistema", true},
    {"MenuOPERADOR", "Operador (login e senha)", false},
    {"", "", true},
    {"MenuCONTABILISTA", "Contabilista", true},
    {"MenuTRANSPORTADOR", "Transportador / Condutor", true},
    {"MenuVENDEDOR", "Vendedor / Representante", true},
    {"MenuRESPONSTECNICO", "Responsável Técnico NF-e", true},
    {"", "", true},
    {"MenuANONIMIZAR", "Anonimizar Cadastro...", false},
    {"MenuTERMOCONSENTIMENTO", "Termo de Consentimento", true},
    {"MenuPEDIDOONLINE", "Pedido Online", true},
};
constexpr MenuEntry kSiteMenu[] = {
    {"MenuBUSCARRECEITA", "Buscar Dados da Receita Federal", true},
    {"", "", true},
    {"MenuSITERECEITA", "Consultar Site da Receita Federal", true},
    {"MenuSITESEFAZRS", "Consultar Site da Secretaria de Fazenda RS", true},
};

// The NF-e recipient indicator choices.
const std::vector<std::string> kIndicatorItems = {"Contribuinte", "Isento", "Não Contribuinte"};
// Matched by position with kIndicatorItems: "Não Contribuinte", the third item, stores "9".
// ValidateRecord ties "1" and "2" to the state registration.
const std::vector<std::string> kIndicatorValues = {"1", "2", "9"};

void AddMenuEntries(QMenu* menu, QWidget* owner, const MenuEntry* begin, const MenuEntry* end,
                    const std::function<void(const std::string&)>& run) {
    for (auto* e = begin; e != end; ++e) {
        if (!*e->name) {
            menu->addSeparator();
            continue;
        }
        QAction* a = menu->addAction(QString::fromUtf8(e->caption));
        a->setObjectName(e->name);
        a->setEnabled(e->enabled);
        // The handler keeps its own copies of the name and of run, since it is called long after
        // this function has returned. It runs through ui::Guarded because the entries refuse by
        // raising exceptions.
        const std::string name = e->name;
        QObject::connect(a, &QAction::triggered, owner, [run, name] { ui::Guarded([&] { run(name); }); });
    }
}

// The control and its button on one line of row.
QWidget* Beside(QWidget* row, QWidget* control, QWidget* button) {
    // Adding a widget to the layout makes row its parent, so a control created on another parent,
    // such as DBEditDOCUMENTO on the edit tab, ends up inside row. The control takes the spare
    // width and the button keeps its own.
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(control, 1);
    line->addWidget(button);
    return row;
}

// A look-up of field over the ID and listField of list.
ui::DBLookupComboBox* NewLookup(const char* name, QWidget* parent, ui::DataSource* source, const char* field,
                                ui::DataSource* list, const char* listField) {
    auto* box = new ui::DBLookupComboBox(parent);
    box->setObjectName(name);
    box->setSource(source);
    box->setDataField(field);
    box->setListSource(list);
    box->setKeyField("ID");
    box->setListField(listField);
    return box;
}

}  // namespace

TFormPESSOA::TFormPESSOA()
    : TFormBase("FormPESSOA", "PESSOA", true, DeclareColumns),
      QRYCIDADE(Dm().CONEXAO, Dm().Trans, "QRYCIDADE", "FormPESSOA"),
      QRYVENDEDOR(Dm().CONEXAO, Dm().Trans, "QRYVENDEDOR", "FormPESSOA"),
      QRYBANCO(Dm().CONEXAO, Dm().Trans, "QRYBANCO", "FormPESSOA"),
      QRYCALCULA(Dm().CONEXAO, Dm().Trans, "QRYCALCULA", "FormPESSOA"),
      DTSCIDADE(&QRYCIDADE),
      DTSVENDEDOR(&QRYVENDEDOR),
      DTSBANCO(&QRYBANCO),
      DTSTIPOPESSOA(&Dm().MEMTIPOPESSOA) {
    SetFormCaption("Cadastro Geral - Pessoas e Empresas");
    SetHeaderImage(29);
    // Marked here because the columns come from the table's shared declaration; the other columns
    // keep what that declaration says.
    for (const char* f : {"DATA_CADASTRO", "ATIVO", "TIPO", "REPETE_CADASTRO", "NOME"})
        QRY.FieldByName(f).Required = true;
    QRYCIDADE.AddFields(app::tables::CIDADE, {"ID", "ID_PAIS", "NOME", "UF"});
    QRY.OnCalcFields = [this](db::Dataset& ds) { CalcFields(ds); };
    // Opening and scrolling both put another row on screen, and each needs its city list and
    // labels refreshed.
    QRY.AfterOpen = [this](db::Dataset&) { RowChanged(); };
    QRY.AfterScroll = [this](db::Dataset&) { RowChanged(); };

    // The order matters: BuildMenus attaches its menus to buttons that the two calls before it
    // create.
    BuildSearchArea();
    BuildEditTab();
    BuildMenus();

    // Sellers to choose from: people with a VENDEDOR row who are themselves active. The list is
    // read once, when the form is created.
    Reopen(QRYVENDEDOR, {"SELECT P.ID, P.NOME, V.EXIBIR_NOME_OBSNFE", "FROM PESSOA P",
                         "JOIN VENDEDOR V ON (V.ID_PESSOA = P.ID)", "WHERE P.ATIVO = 'S'", "ORDER BY P.NOME"});
    SetHelpTopic("cadastrogeral");
    RowChanged();
    UpdateButtons();
}

TFormPESSOA::~TFormPESSOA() {
    // The handlers use members of this class, while QRY belongs to the base and is destroyed
    // later. Unhooking them keeps QRY, when it closes, from calling into an object already half
    // gone.
    QRY.AfterOpen = nullptr;
    QRY.AfterScroll = nullptr;
    QRY.OnCalcFields = nullptr;
}

std::string TFormPESSOA::Value(const char* field) const { return QRY.FieldByName(field).AsString(); }
void TFormPESSOA::Set(const char* field, const std::string& value) { QRY.FieldByName(field).SetAsString(value); }

void TFormPESSOA::BuildSearchArea() {
    EDTPESQUISADOC = AddSearchRow("Documento", NewLineEdit("EDTPESQUISADOC", SearchPanel));
    EDTPESQUISA = AddSearchRow("Nome Completo / Razão Social", NewLineEdit("EDTPESQUISA", SearchPanel));
    EDTPESQCIDADE = AddSearchRow("Fantasia / Cidade / Endereço", NewLineEdit("EDTPESQCIDADE", SearchPanel));
    EDTPESQUISAFONE_EMAIL = AddSearchRow("Telefone / E-mail", NewLineEdit("EDTPESQUISAFONE_EMAIL", SearchPanel));
    // The choice made here is turned into a condition by KindCondition when the search runs.
    RadioGroupTIPO = KindGroup(SearchPanel);
    AddSearchRow("", RadioGroupTIPO);
    BTNCONSULTAPERFIL = NewButton("BTNCONSULTAPERFIL", "Categorias", SearchPanel);
    AddSearchRow("", BTNCONSULTAPERFIL);

    DBGrid1->AddColumn("CALC_TIPOPESSOA", "Tipo", 110);
    DBGrid1->AddColumn("CALC_DOCUMENTO", "Documento", 130);
    DBGrid1->AddColumn("NOME", "Razão Social / Nome Completo", 280);
    DBGrid1->AddColumn("UF_CIDADE", "UF", 40);
    DBGrid1->AddColumn("ATIVO", "Ativo ?", 50);
    DBGrid1->AddColumn("CONTATO_FONE1", "Telefone 1", 110);
    DBGrid1->AddColumn("CONTATO_FONE2", "Telefone 2", 110);
    auto* details = new QWidget(TabSheetCONSULTA);
    details->setObjectName("PanelDETALHES");
    TabSheetCONSULTA->layout()->addWidget(details);
    // The texts are bound to the form's data source, so they follow the row selected in the grid.
    AddFieldPanel(details, &DTS,
                  {{"Nome Fantasia", "FANTASIA"},
                   {"Cidade", "CALC_CIDADE"},
                   {"Inscrição Estadual", "IE"},
                   {"Telefone 1", "CONTATO_FONE1"},
                   {"E-mail 1", "CONTATO_EMAIL1"},
                   {"Nome Contato", "CONTATO_NOME"},
                   {"Telefone 2", "CONTATO_FONE2"},
                   {"E-mail 2", "CONTATO_EMAIL2"}});
}

void TFormPESSOA::BuildEditTab() {
    // Names each box after its column, "DBEdit" + "CEP" giving "DBEditCEP". The box is only
    // created here; the caller puts it into a row.
    auto edit = [this](QWidget* parent, const std::string& field) {
        auto* e = new ui::DBEdit(&DTS, field, parent);
        e->setObjectName(QString::fromStdString("DBEdit" + field));
        return e;
    };
    // This works on key presses; ValidateRecord strips the digit columns again, whatever way the
    // text came in.
    auto digitsOnly = [](ui::DBEdit* e) { e->OnKeyPress = ui::AsciiKeyFilter(&Funcoes::FilterDigitKey); };
    // The key arrives by reference, so changing it changes the character that is typed.
    auto lowerCase = [](ui::DBEdit* e) { e->OnKeyPress = [](char32_t& key) { key = QChar::toLower(key); }; };

    LabelNOME = new QLabel("Nome Completo...", TabSheetMANUTENCAO);
    LabelNOME->setObjectName("LabelNOME");
    DBEditNOME = edit(TabSheetMANUTENCAO, "NOME");
    TypeUpperCase(DBEditNOME);
    EditLayout->addRow(LabelNOME, DBEditNOME);
    LabelDOCUMENTO = new QLabel("Documento", TabSheetMANUTENCAO);
    LabelDOCUMENTO->setObjectName("LabelDOCUMENTO");
    DBEditDOCUMENTO = edit(TabSheetMANUTENCAO, "DOCUMENTO");
    digitsOnly(DBEditDOCUMENTO);
    auto* documentRow = new QWidget(TabSheetMANUTENCAO);
    BTNCONSULTASITE = NewButton("BTNCONSULTASITE", "Receita Federal", documentRow);
    Beside(documentRow, DBEditDOCUMENTO, BTNCONSULTASITE);
    EditLayout->addRow(LabelDOCUMENTO, documentRow);

    DBLookupComboBoxTIPO =
        NewLookup("DBLookupComboBoxTIPO", TabSheetMANUTENCAO, &DTS, "TIPO", &DTSTIPOPESSOA, "NOME");
    DBLookupComboBoxTIPO->OnSelect = [this] { DBLookupComboBoxTIPOSelect(); };
    AddEditRow("Tipo do Cadastro", DBLookupComboBoxTIPO);
    TypeUpperCase(AddEditRow("Nome Fantasia", edit(TabSheetMANUTENCAO, "FANTASIA")));
    DBEditIE = AddEditRow("Inscrição Estadual", edit(TabSheetMANUTENCAO, "IE"));
    AddEditRow("Inscrição Municipal", edit(TabSheetMANUTENCAO, "IM"));
    DBCheckBoxREPETE_CADASTRO = new ui::DBCheckBox(
        &DTS, "REPETE_CADASTRO",
        "Permitir outros cadastros com mesmo CNPJ/CPF ? (Exemplos: órgão público, produtor rural...)",
        TabSheetMANUTENCAO);
    DBCheckBoxREPETE_CADASTRO->setObjectName("DBCheckBoxREPETE_CADASTRO");
    AddEditRow("", DBCheckBoxREPETE_CADASTRO);
    DBCheckBoxATIVO = AddEditRow("", NewActiveCheckBox(*this));

    PageControlDADOS = new QTabWidget(TabSheetMANUTENCAO);
    PageControlDADOS->setObjectName("PageControlDADOS");
    // Adds a tab and returns it with its form layout, to which the rows are added below.
    auto page = [this](const char* name, const char* title) {
        auto* w = new QWidget;
        w->setObjectName(name);
        PageControlDADOS->addTab(w, QString::fromUtf8(title));
        return std::make_pair(w, new QFormLayout(w));
    };
    auto [endereco, enderecoRows] = page("TabSheetENDERECO", "Dados de Endereço");
    // plain names, as the lambdas below capture them
    const auto contatoPage = page("TabSheetCONTATO", "Dados de Contato");
    QWidget* const contato = contatoPage.first;
    QFormLayout* const contatoRows = contatoPage.second;
    auto [fisica, fisicaRows] = page("TabSheetPESSOAFISICA", "Dados Pessoa Física");
    auto [obs, obsRows] = page("TabSheetOBS", "Observações");
    auto [fiscal, fiscalRows] = page("TabSheetFISCAL", "Documentos Fiscais");
    TabSheetENDERECO = endereco;
    TabSheetCONTATO = contato;
    TabSheetPESSOAFISICA = fisica;
    TabSheetOBS = obs;
    TabSheetFISCAL = fiscal;

    DBComboBoxUF = new ui::DBComboBox(&DTS, "UF_CIDADE", kStatesAndAbroad, endereco);
    DBComboBoxUF->setObjectName("DBComboBoxUF");
    DBComboBoxUF->OnChange = [this] { DBComboBoxUFChange(); };
    AddRowTo(enderecoRows, "Estado / UF", DBComboBoxUF);
    DBLookupComboBoxCIDADE = NewLookup("DBLookupComboBoxCIDADE", endereco, &DTS, "ID_CIDADE", &DTSCIDADE, "NOME");
    DBLookupComboBoxCIDADE->OnSelect = [this] { DBLookupComboBoxCIDADESelect(); };
    AddRowTo(enderecoRows, "Cidade", DBLookupComboBoxCIDADE);
    DBEditEX_NOME_CIDADE = AddRowTo(enderecoRows, "Cidade do Exterior", edit(endereco, "EX_NOME_CIDADE"));
    TypeUpperCase(DBEditEX_NOME_CIDADE);
    auto* countryRow = new QWidget(endereco);
    DBEditID_PAIS = edit(countryRow, "ID_PAIS");
    BTNPAIS = NewButton("BTNPAIS", "...", countryRow);
    Beside(countryRow, DBEditID_PAIS, BTNPAIS);
    AddRowTo(enderecoRows, "Código País", countryRow);
    DBEditCEP = AddRowTo(enderecoRows, "CEP", edit(endereco, "CEP"));
    digitsOnly(DBEditCEP);
    DBEditENDERECO = AddRowTo(enderecoRows, "Endereço", edit(endereco, "ENDERECO"));
    DBEditENDER_NUMERO = AddRowTo(enderecoRows, "Número", edit(endereco, "ENDER_NUMERO"));
    auto* complemento = AddRowTo(enderecoRows, "Complemento", edit(endereco, "ENDER_COMPLEMENTO"));
    DBEditENDER_BAIRRO = AddRowTo(enderecoRows, "Bairro", edit(endereco, "ENDER_BAIRRO"));
    for (auto* e : {DBEditENDERECO, DBEditENDER_NUMERO, complemento, DBEditENDER_BAIRRO}) TypeUpperCase(e);

    AddRowTo(contatoRows, "Nome Contato", edit(contato, "CONTATO_NOME"));
    // Builds one telephone line and stores the new box and button through the references, so the
    // members are set here. Called once for each of the two numbers.
    auto phone = [&](const char* field, const char* button, ui::DBEdit*& box, QPushButton*& send, int n) {
        auto* row = new QWidget(contato);
        box = edit(row, field);
        send = NewButton(button, "WhatsApp", row);
        Beside(row, box, send);
        // Takes n by value: everything this lambda holds by reference is gone by the time the
        // button is clicked.
        ConnectClick(send, [this, n] { OpenWhatsApp(n); });
        AddRowTo(contatoRows, n == 1 ? "Telefone 1" : "Telefone 2", row);
    };
    phone("CONTATO_FONE1", "BTNWHATSAPP1", DBEditCONTATO_FONE1, BTNWHATSAPP1, 1);
    phone("CONTATO_FONE2", "BTNWHATSAPP2", DBEditCONTATO_FONE2, BTNWHATSAPP2, 2);
    DBEditCONTATO_EMAIL1 = AddRowTo(contatoRows, "E-mail 1", edit(contato, "CONTATO_EMAIL1"));
    DBEditCONTATO_EMAIL2 = AddRowTo(contatoRows, "E-mail 2", edit(contato, "CONTATO_EMAIL2"));
    lowerCase(DBEditCONTATO_EMAIL1);
    lowerCase(DBEditCONTATO_EMAIL2);
    // A look-up with a button that sets its column back to null, the way to remove a seller or
    // bank once chosen.
    auto lookupWithClear = [&](const char* name, const char* field, ui::DataSource* list, const char* caption,
                               const char* clearName, ui::DBLookupComboBox*& box, QPushButton*& clear) {
        auto* row = new QWidget(contato);
        box = NewLookup(name, row, &DTS, field, list, "NOME");
        clear = NewButton(clearName, "Limpar", row);
        const std::string f = field;
        ConnectClick(clear, [this, f] {
            // Writing needs a row in insertion or editing; in browsing the click does nothing.
            if (QRY.IsEditing()) QRY.FieldByName(f).Clear();
        });
        Beside(row, box, clear);
        AddRowTo(contatoRows, caption, row);
    };
    lookupWithClear("DBLookupComboBoxVENDEDOR", "ID_VENDEDOR", &DTSVENDEDOR, "Vendedor / Representante", "BTNLIMPAVENDEDOR",
                    DBLookupComboBoxVENDEDOR, BTNLIMPAVENDEDOR);
    lookupWithClear("DBLookupComboBoxBANCO", "ID_BANCO", &DTSBANCO, "Banco para emissão de Boleto / Cobrança", "BTNLIMPABANCO",
                    DBLookupComboBoxBANCO, BTNLIMPABANCO);

    DBDateEditDATA_NASCIMENTO = new ui::DBDateEdit(&DTS, "DATA_NASCIMENTO", fisica);
    DBDateEditDATA_NASCIMENTO->setObjectName("DBDateEditDATA_NASCIMENTO");
    AddRowTo(fisicaRows, "Data de Nascimento", DBDateEditDATA_NASCIMENTO);
    DBEditIDENTIDADE = AddRowTo(fisicaRows, "Identidade", edit(fisica, "IDENTIDADE"));
    digitsOnly(DBEditIDENTIDADE);
    BTNCONSULTACPF = AddRowTo(fisicaRows, "", NewButton("BTNCONSULTACPF", "Consultar CPF na Receita Federal", fisica));
    ConnectClick(BTNCONSULTACPF, [this] { BTNCONSULTACPFClick(); });

    DBMemoOBS = new ui::DBMemo(&DTS, "OBS", obs);
    DBMemoOBS->setObjectName("DBMemoOBS");
    AddRowTo(obsRows, "(Até 1000 caracteres)", DBMemoOBS);

    DBRadioGroupIE_INDICADOR = new ui::DBRadioGroup(" NF-e - Indicador da Inscrição Estadual ", kIndicatorItems,
                                                    kIndicatorValues, fiscal);
    DBRadioGroupIE_INDICADOR->setObjectName("DBRadioGroupIE_INDICADOR");
    DBRadioGroupIE_INDICADOR->setSource(&DTS);
    DBRadioGroupIE_INDICADOR->setDataField("IE_INDICADOR");
    AddRowTo(fiscalRows, "", DBRadioGroupIE_INDICADOR);
    BTNLIMPAIE_INDICADOR = AddRowTo(fiscalRows, "", NewButton("BTNLIMPAIE_INDICADOR", "Limpar", fiscal));
    ConnectClick(BTNLIMPAIE_INDICADOR, [this] {
        // Goes back to no indicator at all. With the column null, ValidateRecord applies neither
        // of its two indicator rules.
        if (QRY.IsEditing()) QRY.FieldByName("IE_INDICADOR").Clear();
    });
    AddEditRow("", PageControlDADOS);

    ConnectClick(BTNPAIS, [this] { BTNPAISClick(); });
    BTNCATEGORIAS = NewButton("BTNCATEGORIAS", "Categorias", this);
    // among the base's buttons, before "Ajuda" and "Sair"
    if (auto* item = layout()->itemAt(layout()->count() - 1))
        if (auto* buttons = qobject_cast<QBoxLayout*>(item->layout()))
            buttons->insertWidget(buttons->count() - 2, BTNCATEGORIAS);
}

void TFormPESSOA::BuildMenus() {
    PopupMenuPERFIL = new QMenu(this);
    PopupMenuPERFIL->setObjectName("PopupMenuPERFIL");
    AddMenuEntries(PopupMenuPERFIL, this, std::begin(kRoleMenu), std::end(kRoleMenu),
                   [this](const std::string& n) { MenuClick(n); });
    // Decided anew at each opening, since it depends on the current row: the entry is enabled only
    // for the person whose document is that of the company using the system. The action is found
    // by name and used unchecked, so kRoleMenu must keep "MenuUSUARIO".
    connect(PopupMenuPERFIL, &QMenu::aboutToShow, this, [this] {
        auto* user = PopupMenuPERFIL->findChild<QAction*>("MenuUSUARIO");
        user->setEnabled(!QRY.IsEmpty() && !CompanyDocument().empty() && Value("DOCUMENTO") == CompanyDocument());
    });
    PopupMenuCONSULTAPERFIL = new QMenu(this);
    PopupMenuCONSULTAPERFIL->setObjectName("PopupMenuCONSULTAPERFIL");
    for (auto& r : kRoleFilters) {
        QAction* a = PopupMenuCONSULTAPERFIL->addAction(QString::fromUtf8(r.caption));
        a->setObjectName(r.name);
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, a] { ToggleRoleFilter(a); });
    }
    PopupMenuCONSULTASITE = new QMenu(this);
    PopupMenuCONSULTASITE->setObjectName("PopupMenuCONSULTASITE");
    AddMenuEntries(PopupMenuCONSULTASITE, this, std::begin(kSiteMenu), std::end(kSiteMenu),
                   [this](const std::string& n) { MenuClick(n); });

    BTNCATEGORIAS->setMenu(PopupMenuPERFIL);
    BTNCONSULTAPERFIL->setMenu(PopupMenuCONSULTAPERFIL);
    BTNCONSULTASITE->setMenu(PopupMenuCONSULTASITE);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // Qt gives the position relative to the grid's viewport, so it is mapped from there; mapping
    // from the grid itself would shift the menu by headers and frame.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenuPERFIL->popup(DBGrid1->viewport()->mapToGlobal(at)); });
}

void TFormPESSOA::FormShow() {
    // Read at each showing, so that banks registered in the meantime appear in the list.
    Reopen(QRYBANCO, {"SELECT ID, ATIVO, NOME", "FROM BANCO", "ORDER BY NOME"});
    TFormBase::FormShow();
    PageControlDADOS->setCurrentWidget(TabSheetENDERECO);
    DBLookupComboBoxTIPOSelect();
}

std::string TFormPESSOA::CompanyDocument() const {
    auto& user = Dm().QRYUSUARIO;
    // Empty when the company's query is closed or has no row. Callers test for that before
    // comparing, or a person without a document would pass for the company.
    return user.Active() && !user.IsEmpty() ? user.FieldByName("DOCUMENTO").AsString() : std::string();
}

void TFormPESSOA::CalcFields(db::Dataset& ds) {
    CalcPersonColumns(ds);
    const std::string uf = ds.FieldByName("UF_CIDADE").AsString();
    std::string city;
    // Abroad the city is free text in EX_NOME_CIDADE. Otherwise the label is state and city name:
    // "RS" with a city named PELOTAS gives "RS PELOTAS", and without a city just the state
    // remains.
    if (uf == "EX") {
        city = ds.FieldByName("EX_NOME_CIDADE").AsString();
    } else {
        city = uf + " ";
        if (!ds.FieldByName("ID_CIDADE").IsNull()) {
            ClosesOnExit closes(QRYCALCULA);
            // A query of its own, because QRYCIDADE feeds the city box and must not be moved while
            // the rows of the grid are calculated.
            Reopen(QRYCALCULA, {"SELECT NOME", "FROM CIDADE", "WHERE ID = :ID"},
                   {{"ID", ds.FieldByName("ID_CIDADE").GetValue()}});
            if (!QRYCALCULA.IsEmpty()) city += QRYCALCULA.FieldByName("NOME").AsString();
        }
    }
    ds.FieldByName("CALC_CIDADE").SetAsString(city);
}

void TFormPESSOA::RowChanged() {
    // The events are hooked before the controls exist; until the state box is built there is
    // nothing to refresh.
    if (!DBComboBoxUF) return;
    const bool any = QRY.Active() && !QRY.IsEmpty();
    // Passing the city's code narrows the list to that one city, enough to show its name. Without
    // a row, 0 and an empty state give an empty list.
    LoadCityList(any ? QRY.FieldByName("ID_CIDADE").AsInteger() : 0, any ? Value("UF_CIDADE") : std::string());
    DBLookupComboBoxTIPOSelect();
}

void TFormPESSOA::DBLookupComboBoxTIPOSelect() {
    if (!LabelNOME) return;
    // A row being inserted counts even when the result set is empty, so the labels follow the kind
    // chosen in the first new record as well.
    const std::string kind = (QRY.Active() && !QRY.IsEmpty()) || QRY.IsEditing() ? Value("TIPO") : std::string();
    const KindLabels* labels = &kOtherKindLabels;
    // An empty kind matches the entry with the neutral labels, whereas "E" matches none and keeps
    // the fallback. The comparison is on trimmed text, so a value padded with blanks still
    // matches.
    for (auto& k : kKindLabels)
        if (Trim(kind) == k.kind) labels = &k;
    LabelDOCUMENTO->setText(QString::fromUtf8(labels->document));
    LabelNOME->setText(QString::fromUtf8(labels->name));
    // Only natural persons see the page with birth date and identity document.
    PageControlDADOS->setTabVisible(PageControlDADOS->indexOf(TabSheetPESSOAFISICA), kind == "F");
}

void TFormPESSOA::LoadCityList(int cityCode, const std::string& uf) {
    // The state decides which controls apply: "EX" shows the free city name and enables the
    // country, other values show the city list.
    const bool abroad = uf == "EX";
    DBEditEX_NOME_CIDADE->setVisible(abroad);
    if (auto* label = qobject_cast<QFormLayout*>(TabSheetENDERECO->layout())->labelForField(DBEditEX_NOME_CIDADE))
        label->setVisible(abroad);
    DBEditID_PAIS->setEnabled(abroad);
    BTNPAIS->setEnabled(abroad);
    DBLookupComboBoxCIDADE->setVisible(!abroad);
    std::vector<std::string> lines = {"SELECT ID,ID_PAIS,NOME,UF", "FROM CIDADE", "WHERE 0 = 0 "};
    Params params;
    // The code wins over the state. LoadCityList(0, "RS") lists the whole state, a code from 1 up
    // lists that city alone, and with neither the condition ID = 0 is meant to find none, which
    // spares loading the full table.
    if (cityCode >= 1) {
        lines.push_back("AND ID = :ID");
        params.emplace_back("ID", db::Value(int64_t(cityCode)));
    } else if (!uf.empty()) {
        lines.push_back("AND UF = :UF ");
        params.emplace_back("UF", uf);
    } else {
        lines.push_back("AND ID = 0");
    }
    lines.push_back("ORDER BY NOME ");
    Reopen(QRYCIDADE, lines, params);
}

void TFormPESSOA::UpdateButtons() {
    TFormBase::UpdateButtons();
    // Stops when the edit tab has not been built yet; the controls used below are all created
    // there.
    if (!DBLookupComboBoxTIPO) return;
    const bool inserting = QRY.State() == db::DatasetState::Insert;
    const bool editing = QRY.IsEditing();
    // Kind and document can be set only while the record is new. The document is made read-only
    // instead of disabled, so it can still be selected and copied.
    DBLookupComboBoxTIPO->setEnabled(inserting);
    DBEditDOCUMENTO->setReadOnly(!inserting);
    DBComboBoxUF->setEnabled(editing);
    DBLookupComboBoxCIDADE->setEnabled(editing);
    // Roles are attached to a person by ID, so the button waits for a row that is neither new nor
    // half edited.
    BTNCATEGORIAS->setEnabled(QRY.State() == db::DatasetState::Browse && !QRY.IsEmpty());
    // the registry's answer goes into the row, which only "Incluir" or "Alterar" opens
    if (auto* lookUp = PopupMenuCONSULTASITE ? PopupMenuCONSULTASITE->findChild<QAction*>("MenuBUSCARRECEITA") : nullptr)
        lookUp->setEnabled(editing);
}

void TFormPESSOA::StartNewPerson() {
    // Opens the form to register one person; the roles button is hidden for that use.
    StartSingleInsert();
    BTNCATEGORIAS->hide();
}

void TFormPESSOA::BTNINCLUSAOClick() {
    TFormBase::BTNINCLUSAOClick();
    // "N" makes ValidateRecord refuse a CPF or CNPJ that another row already has, unless the user
    // ticks the box.
    Set("REPETE_CADASTRO", "N");
    DBLookupComboBoxTIPOSelect();  // the new row's labels, not those of the row browsed before
    DBLookupComboBoxTIPO->setFocus(Qt::OtherFocusReason);
}

void TFormPESSOA::BTNCANCELARClick() {
    TFormBase::BTNCANCELARClick();
    // Cancelling may bring back the earlier row without a scroll event, so city list and labels
    // are restored by hand. If the row is still being edited after the base call, they are left as
    // they are.
    if (QRY.State() == db::DatasetState::Browse) RowChanged();
}

void TFormPESSOA::BTNBUSCAClick() {
    TFormBase::BTNBUSCAClick();
    std::vector<std::string> lines = {"SELECT P.* ", "FROM PESSOA P", "JOIN CIDADE C ON (C.ID = P.ID_CIDADE)"};
    // At most one role is joined, as ToggleRoleFilter keeps a single entry ticked; the break also
    // means that the alias X appears once.
    for (auto& r : kRoleFilters) {
        if (PopupMenuCONSULTAPERFIL->findChild<QAction*>(r.name)->isChecked()) {
            lines.push_back(std::string("JOIN ") + r.table + " X ON (X.ID_PESSOA = P.ID)");
            break;
        }
    }
    // Has to stand after the joins and before the filters, which all begin with AND.
    lines.push_back(KindCondition(*RadioGroupTIPO));
    Params params;
    const std::string name = EDTPESQUISA->text().toStdString();
    const std::string document = EDTPESQUISADOC->text().toStdString();
    const std::string contact = EDTPESQUISAFONE_EMAIL->text().toStdString();
    const std::string other = EDTPESQCIDADE->text().toStdString();
    if (!name.empty()) {
        lines.push_back("AND " + TextMatch(params, "NOME", name, TextAt::Anywhere, {"P.NOME"}));
    }
    if (!document.empty()) {
        lines.push_back("AND P.DOCUMENTO  = :DOCUMENTO");
        // The document is matched whole, unlike the other boxes, and is cut to its first 20
        // characters.
        params.emplace_back("DOCUMENTO", Utf8Copy(document, 1, 20));
    }
    if (!contact.empty()) {
        // One text is looked for in both telephones and both e-mail addresses, through a single
        // call that adds its own parameters.
        lines.push_back("AND " + TextMatch(params, "FONE", contact, TextAt::Anywhere,
                                           {"P.CONTATO_FONE1", "P.CONTATO_FONE2", "P.CONTATO_EMAIL1", "P.CONTATO_EMAIL2"}));
    }
    if (!other.empty()) {
        lines.push_back("AND " + TextMatch(params, "OUTRO", other, TextAt::Anywhere, {"P.FANTASIA", "C.NOME", "P.ENDERECO"}));
    }
    lines.push_back("ORDER BY P.NOME");
    Reopen(QRY, lines, params);
}

void TFormPESSOA::ToggleRoleFilter(QAction* entry) {
    // Qt has already switched the entry when it reports the click, so its new state is saved, all
    // entries are cleared and the state is put back. Ticking one unticks the others, and clicking
    // the ticked one leaves none. setChecked does not emit triggered, so this does not call
    // itself.
    const bool ticked = entry->isChecked();
    for (auto* a : PopupMenuCONSULTAPERFIL->actions()) a->setChecked(false);
    entry->setChecked(ticked);
}

void TFormPESSOA::DBComboBoxUFChange() {
    if (!QRY.IsEditing()) return;
    const std::string uf = Value("UF_CIDADE");
    // The old city no longer fits, so the whole new state is listed. For "EX" the reserved city is
    // stored at once; for a Brazilian state the city becomes null and must be chosen.
    LoadCityList(0, uf);
    if (uf == "EX")
        QRY.FieldByName("ID_CIDADE").SetAsInteger(kAbroadCity);
    else
        QRY.FieldByName("ID_CIDADE").Clear();
    BTNPAIS->setEnabled(uf == "EX");
    // Cleared in both cases: choosing a city fills it again from CIDADE, and for an address abroad
    // BTNPAIS or typing supplies it.
    QRY.FieldByName("ID_PAIS").Clear();
}

void TFormPESSOA::DBLookupComboBoxCIDADESelect() {
    if (!QRY.IsEditing()) return;
    // The country comes from the chosen city's row in the list; if the city is not in the list,
    // ID_PAIS stays unchanged.
    if (QRYCIDADE.Locate("ID", {QRY.FieldByName("ID_CIDADE").GetValue()}))
        QRY.FieldByName("ID_PAIS").SetValue(QRYCIDADE.FieldByName("ID_PAIS").GetValue());
}

void TFormPESSOA::BTNPAISClick() {
    // The country is chosen by hand only for an address abroad; otherwise it follows the city.
    if (Value("UF_CIDADE") != "EX") RefuseAt(DBComboBoxUF, "Selecione a opção EX para Exterior!");
    TFormSelecionaPais picker(this);
    if (picker.ShowModal() != ui::ModalResult::Ok || picker.QRY.IsEmpty()) return;
    QRY.FieldByName("ID_PAIS").SetValue(picker.QRY.FieldByName("ID_PAIS").GetValue());
}

void TFormPESSOA::FillFromFiscalData(const std::string& document, const std::string& ie, const std::string& name,
                                     const std::string& fantasia, const std::string& uf, const std::string& cep,
                                     const std::string& endereco, const std::string& numero,
                                     const std::string& complemento, const std::string& bairro,
                                     const std::string& fone, int cityCode, int countryCode) {
    // Several people may be prepared one after another: each call inserts a further row, and
    // nothing here saves it.
    EnableMultiRecordMode();
    if (QRY.Active()) {
        QRY.Insert();
        Set("ATIVO", "S");
        Set("DATA_CADASTRO", NowText());
    }
    BTNCATEGORIAS->hide();
    // Without an insertion open, for instance when QRY is not active, there is no row to fill.
    if (QRY.State() != db::DatasetState::Insert) return;
    Set("REPETE_CADASTRO", "N");
    const int length = Utf8Length(document);
    // Eleven digits are a CPF and fourteen a CNPJ. With another length the kind stays unset and
    // ValidateRecord asks for it.
    if (length == 11) Set("TIPO", "F");
    if (length == 14) Set("TIPO", "J");
    Set("DOCUMENTO", Funcoes::OnlyDigits(document));
    Set("IE", Funcoes::OnlyDigits(ie));
    Set("NOME", UpperAZ(name));
    Set("FANTASIA", UpperAZ(fantasia));
    Set("UF_CIDADE", uf);
    // With a city code the list is narrowed to that city. With only the state, the state's cities
    // are listed and the user still has to choose one.
    if (cityCode > 0) {
        QRY.FieldByName("ID_CIDADE").SetAsInteger(cityCode);
        QRY.FieldByName("ID_PAIS").SetAsInteger(countryCode);
        LoadCityList(cityCode, uf);
    } else if (!uf.empty()) {
        LoadCityList(0, uf);
    }
    // Filled up with zeros to the 8 characters that ValidateRecord demands; an empty CEP is left
    // unset, not turned into zeros.
    if (!cep.empty()) Set("CEP", Funcoes::ESQ_PAD(cep, '0', 8));
    Set("ENDERECO", UpperAZ(endereco));
    Set("ENDER_NUMERO", UpperAZ(numero));
    Set("ENDER_COMPLEMENTO", UpperAZ(complemento));
    Set("ENDER_BAIRRO", UpperAZ(bairro));
    Set("CONTATO_FONE1", fone);
    // The kind was written straight to the row, not chosen in the box, so the labels are brought
    // up to date here.
    DBLookupComboBoxTIPOSelect();
}

void TFormPESSOA::ValidateRecord() {
    // For controls on the detail pages: the edit tab and then the page are brought to the front
    // first, so that the control refused is visible.
    auto atTab = [this](QWidget* tab, QWidget* control, const std::string& message) {
        PageControl1->setCurrentWidget(TabSheetMANUTENCAO);
        PageControlDADOS->setCurrentWidget(tab);
        RefuseAt(control, message);
    };
    if (Value("TIPO").empty()) throw std::runtime_error("Informe o Tipo !");
    if (Value("NOME").empty()) RefuseAt(DBEditNOME, "Informe o Nome Completo / Razão Social!");
    // The cleaned values are written back to the row before the checks below, which therefore
    // judge what will be saved.
    for (const char* f : kDigitColumns) Set(f, Funcoes::OnlyDigits(Value(f)));
    for (const char* f : kTrimmedColumns) Set(f, Trim(Value(f)));

    const std::string kind = Value("TIPO");
    const std::string document = Value("DOCUMENTO");
    if (document.empty())
        RefuseAt(DBEditDOCUMENTO, "Informe o Documento !\r\rCPF para Pessoa Física, ou CNPJ para Pessoa Jurídica.");
    // Each kind has its own check digits. A foreign document has none to verify here and need only
    // be filled in.
    if (kind == "F") Funcoes::CheckCpf(document);
    if (kind == "J") Funcoes::CheckCnpj(document);
    // Duplicates are looked for only among CPF and CNPJ holders, and only when this row does not
    // allow repetition.
    if ((kind == "F" || kind == "J") && Value("REPETE_CADASTRO") == "N" &&
        CountOtherRows("WHERE DOCUMENTO = :DOCUMENTO", {{"DOCUMENTO", document}}) > 0)
        throw std::runtime_error("Documento já cadastrado em outro registro !");

    const std::string uf = Value("UF_CIDADE");
    if (uf != "EX" && Utf8Length(Value("CEP")) != 8)
        RefuseAt(DBEditCEP, "CEP deve ter 8 (OITO) caracteres numéricos !");
    if (uf.empty()) RefuseAt(DBComboBoxUF, "Informe a UF e Cidade.");
    // Optional, but when filled it is checked by the rules of the state, which is why the state
    // has been required first.
    if (!Value("IE").empty()) Funcoes::CheckStateRegistration(Value("IE"), uf);
    if (QRY.FieldByName("ID_CIDADE").IsNull()) RefuseAt(DBLookupComboBoxCIDADE, "Informe Cidade");
    // Abroad, three things must agree: the reserved city, a written city name of at least 2
    // characters and a country other than Brazil.
    if (uf == "EX") {
        if (QRY.FieldByName("ID_CIDADE").AsInteger() != kAbroadCity)
            RefuseAt(DBComboBoxUF, "Cidade do Exterior informada incorretamente!");
        if (Utf8Length(Value("EX_NOME_CIDADE")) < 2)
            RefuseAt(DBEditEX_NOME_CIDADE, "Cidade do Exterior deve ser informada!");
        if (QRY.FieldByName("ID_PAIS").IsNull())
            RefuseAt(DBEditID_PAIS, "Para Cidade do Exterior deve ser informado Código do País !");
        if (QRY.FieldByName("ID_PAIS").AsInteger() == kBrazil)
            RefuseAt(DBEditID_PAIS,
                     "Para Cidade do Exterior deve ser informado Código do País DIFERENTE de 1058 (BRASIL) !");
    }
    if (Utf8Length(Value("ENDERECO")) < 2) RefuseAt(DBEditENDERECO, "Informe o Endereço !");
    if (Utf8Length(Value("ENDER_NUMERO")) < 2) RefuseAt(DBEditENDER_NUMERO, "Informe o Número do Endereço !");
    if (Utf8Length(Value("ENDER_BAIRRO")) < 2) RefuseAt(DBEditENDER_BAIRRO, "Informe o Bairro do Endereço !");
    // Both addresses are optional. A filled one that is invalid opens the contact page and is
    // quoted in the message.
    for (auto [field, box] : {std::pair{"CONTATO_EMAIL1", DBEditCONTATO_EMAIL1}, {"CONTATO_EMAIL2", DBEditCONTATO_EMAIL2}}) {
        const std::string address = Value(field);
        if (!address.empty() && !Funcoes::IsValidEmail(address))
            atTab(TabSheetCONTATO, box, "O E-mail informado é inválido!\r\r" + address);
    }
    // A contributor must have a state registration and an exempt one must not; "9" and no choice
    // are accepted either way.
    const std::string indicator = Value("IE_INDICADOR");
    if (indicator == "1" && Value("IE").empty())
        atTab(TabSheetFISCAL, DBRadioGroupIE_INDICADOR,
              "Para Indicador \"Contribuinte\" deve ser informada a Inscrição Estadual!");
    if (indicator == "2" && !Value("IE").empty())
        atTab(TabSheetFISCAL, DBRadioGroupIE_INDICADOR,
              "Para Indicador \"Isento\" não pode informar a Inscrição Estadual!");
    // The record of the company using the system cannot be made inactive, as it is recognised by
    // its document.
    if (!CompanyDocument().empty() && document == CompanyDocument() && Value("ATIVO") == "N")
        throw std::runtime_error("Não pode Desativar o Usuário do Sistema!");
}

void TFormPESSOA::MenuClick(const std::string& entryName) {
    if (entryName == "MenuBUSCARRECEITA") return BuscarDadosReceitaClick();
    if (entryName == "MenuSITERECEITA" || entryName == "MenuSITESEFAZRS") {
        // The settings are loaded at each click, so a page address changed in the installation
        // file is used without a restart. If it is empty, the message names the key to fill in.
        const auto settings = app::Installation::Load(Dm().BasePath);
        const bool federal = entryName == "MenuSITERECEITA";
        const std::string page = federal ? settings.CnpjStatusPage : settings.RsTaxpayerPage;
        if (page.empty())
            throw std::runtime_error(std::string("Endereço da página não informado (") +
                                     (federal ? "PAGINA_RECEITA_CNPJ" : "PAGINA_SEFAZ_RS_CONTRIBUINTE") +
                                     " em Instalacao.ini).");
        return OpenPage(page);
    }
    if (entryName == "MenuTERMOCONSENTIMENTO") {
        if (Value("TIPO") != "F")
            throw std::runtime_error(
                "Termo de Consentimento para Tratamento de Dados pessoais\r\n\r\nDisponível apenas para cadastro "
                "tipo Pessoa Física.");
        return ReportPort->PreviewConsentTerm(QRY.FieldByName("ID").AsInteger());
    }
    if (entryName == "MenuPEDIDOONLINE") return PostOnline();
    // The names not handled above go to the role editors; OpenRoleEditor does nothing with a name
    // it does not know.
    if (entryName != "MenuANONIMIZAR") OpenRoleEditor(entryName);
}

void TFormPESSOA::OpenRoleEditor(const std::string& entryName) {
    // Without a saved person, the kind is empty and the id 0. The requirePerson checks therefore
    // come before the ones on the kind, or the message would complain of a wrong kind.
    const bool noPerson = QRY.IsEmpty() || QRY.FieldByName("ID").IsNull();
    const std::string kind = noPerson ? std::string() : Value("TIPO");
    const int id = noPerson ? 0 : QRY.FieldByName("ID").AsInteger();
    auto requirePerson = [&](const char* message) {
        if (noPerson) throw std::runtime_error(message);
    };
    auto requireKind = [&](bool ok, const char* message) {
        if (!ok) throw std::runtime_error(message);
    };
    // The editor is a temporary that lives until the call ends, which is as long as its modal
    // window is open.
    auto run = [](TFormBasePessoa&& editor) { editor.ShowModal(); };
    if (entryName == "MenuUSUARIO" || entryName == "MenuCONTABILISTA") {
        requirePerson("Selecione uma Pessoa Física ou Jurídica !");
        requireKind(kind == "F" || kind == "J", "O Usuário do Sistema deve ser Pessoa Física ou Jurídica !");
        if (entryName == "MenuCONTABILISTA") return run(TFormPessoaContabilista(id));
        run(TFormPessoaUsuario(id));
        // The company's data may just have changed; reopening the shared query lets
        // CompanyDocument and the other readers see it.
        Dm().QRYUSUARIO.Close();
        Dm().QRYUSUARIO.Open();
    } else if (entryName == "MenuOPERADOR") {
        requirePerson("Selecione uma Pessoa Física !");
        requireKind(kind == "F", "Operador do Sistema deve ser Pessoa Física !");
        run(TFormPessoaOperador(id));
    } else if (entryName == "MenuTRANSPORTADOR" || entryName == "MenuVENDEDOR") {
        requirePerson("Selecione uma Pessoa Física ou Jurídica !");
        if (entryName == "MenuVENDEDOR") return run(TFormPessoaVendedor(id));
        run(TFormPessoaTransportador(id));
    } else if (entryName == "MenuRESPONSTECNICO") {
        auto& user = Dm().QRYUSUARIO;
        // The company using the system may not be its own technical contact, so this is tested
        // ahead of the kind and the contact data.
        if (!noPerson && user.Active() && !user.IsEmpty() && user.FieldByName("ID").AsInteger() == id)
            throw std::runtime_error("Usuário do Sistema Não pode ser definido como Responsável Técnico!");
        requireKind(kind == "J", "Selecione uma Pessoa Jurídica !");
        if (Value("CONTATO_NOME").empty() || Value("CONTATO_EMAIL1").empty() || Value("CONTATO_FONE1").empty())
            throw std::runtime_error(
                "Para definir este cadastro como Responsável Técnico da NF-e,\r\ndevem ser informados os dados de "
                "contato !\r\n\r\nNome, E-mail 1 e Telefone 1.");
        {
            // The block ends before the editor is shown, so the guard has released QRYCALCULA by
            // then.
            ClosesOnExit closes(QRYCALCULA);
            // Looks for another active holder. The person's own ID is left out, so the one already
            // registered can be opened again.
            Reopen(QRYCALCULA,
                   {"SELECT P.DOCUMENTO, P.NOME", "FROM PESSOA P", "JOIN RESPONSTECNICO R ON (R.ID_PESSOA = P.ID)",
                    "WHERE P.ATIVO = 'S' AND R.ATIVO = 'S' ", "AND P.ID <> :IDPESSOA "},
                   {{"IDPESSOA", db::Value(int64_t(id))}});
            if (!QRYCALCULA.IsEmpty())
                throw std::runtime_error("Já Existe um Responsável Técnico definido no Sistema!\r\n\r\nDocumento: " +
                                         QRYCALCULA.FieldByName("DOCUMENTO").AsString() + "\r\nNome: " +
                                         QRYCALCULA.FieldByName("NOME").AsString());
        }
        run(TFormPessoaResponsTecnico(id));
    }
}

void TFormPESSOA::PostOnline() {
    // Only companies are sent; the reply of the service is shown to the user as it comes.
    if (QRY.IsEmpty() || Value("TIPO") != "J") throw std::runtime_error("Selecione um Cadastro do tipo Pessoa Jurídica !");
    const FormFields fields = {{"docreg", CompanyDocument()},       {"cd", Value("ID")},
                               {"dc", Value("DOCUMENTO")},          {"nm", Value("NOME")},
                               {"em1", Value("CONTATO_EMAIL1")},    {"em2", Value("CONTATO_EMAIL2")}};
    ui::ShowMessage(PostToOnlineOrders("AtualizaPessoa", fields, OnlineHttp));
}

void TFormPESSOA::OpenPage(const std::string& url) const {
    ui::BrowserPort->OpenUrl(url);
}

// The member function hides the free one of the same name, so the namespace has to be written out.
void TFormPESSOA::OpenWhatsApp(int phone) { registry::OpenWhatsApp(Value(phone == 1 ? "CONTATO_FONE1" : "CONTATO_FONE2")); }

void TFormPESSOA::BuscarDadosReceitaClick() {
    // Kind and length are checked before the captcha is asked for, so the user does not solve one
    // for a query that cannot work.
    if (Value("TIPO") != "J") RefuseAt(DBLookupComboBoxTIPO, "Informe o CNPJ com 14 caracteres!");
    if (Utf8Length(Value("DOCUMENTO")) != 14) RefuseAt(DBEditDOCUMENTO, "Informe o CNPJ com 14 caracteres!");
    TFormCaptchaCNPJ prompt;
    if (prompt.ShowModal() != ui::ModalResult::Ok) return;
    taxregistry::CnpjData found;
    // Nothing in the row is touched unless the query succeeds.
    if (!prompt.Registry->Consultar(Value("DOCUMENTO"), prompt.Captcha(), found)) return;
    Set("NOME", found.RazaoSocial);
    Set("FANTASIA", found.Fantasia);
    Set("CEP", Funcoes::OnlyDigits(found.CEP));
    Set("ENDERECO", found.Endereco);
    Set("ENDER_NUMERO", found.Numero);
    Set("ENDER_BAIRRO", found.Bairro);
    Set("UF_CIDADE", found.UF);
    // The state's cities must be listed before the name is looked for among them. City and country
    // are emptied first, so that a name not found leaves no earlier city behind and ValidateRecord
    // asks for one.
    LoadCityList(0, found.UF);
    QRY.FieldByName("ID_CIDADE").Clear();
    QRY.FieldByName("ID_PAIS").Clear();
    if (QRYCIDADE.Locate("NOME", {db::Value(found.Cidade)})) {
        QRY.FieldByName("ID_CIDADE").SetValue(QRYCIDADE.FieldByName("ID").GetValue());
        QRY.FieldByName("ID_PAIS").SetValue(QRYCIDADE.FieldByName("ID_PAIS").GetValue());
    }
}

void TFormPESSOA::BTNCONSULTACPFClick() {
    if (Value("TIPO") != "F") RefuseAt(DBLookupComboBoxTIPO, "Informe o CPF com 11 caracteres!");
    if (Utf8Length(Value("DOCUMENTO")) != 11) RefuseAt(DBEditDOCUMENTO, "Informe o CPF com 11 caracteres!");
    // The query identifies the person by CPF and birth date together, so both must be present.
    if (QRY.FieldByName("DATA_NASCIMENTO").IsNull())
        RefuseAt(DBDateEditDATA_NASCIMENTO, "Informe a Data de Nascimento!");
    TFormCaptchaCPF prompt;
    if (prompt.ShowModal() != ui::ModalResult::Ok) return;
    taxregistry::CpfData found;
    if (!prompt.Registry->Consultar(Value("DOCUMENTO"), QRY.FieldByName("DATA_NASCIMENTO").AsDateTime(),
                                    prompt.Captcha(), found)) {
        ui::ShowMessage("CPF e Data de nascimento informados não encontrado!");
        return;
    }
    // The name goes into the row only during editing; when browsing, the answer is just shown.
    if (QRY.IsEditing()) Set("NOME", found.Nome);
    ui::ShowMessage("Nome encontrado:\r\n" + found.Nome + "\r\n" + "\r\n" + "Situação: " + found.Situacao);
}

}  // namespace qk::registry

/*
 * Holds two pickers over PESSOA: one lists people with their city and contact details and can
 * register a new one, the other lists one row per e-mail address. Both build their SQL as a list
 * of lines in which KindCondition opens the WHERE clause, so the later filters are appended as AND
 * lines. Both fill their calculated columns through CalcPersonColumns, which needs TIPO and
 * DOCUMENTO in the row. In the person picker the search button and FindByDocument both end in
 * OpenWith, and BTNINCLUSAOClick repeats the search for the document just registered.
 */
#include "registry/FormSelecionaPessoa.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include "app/Funcoes.h"
#include "platform/text/Strings.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DatasetRows.h"
#include "platform/ui/DBText.h"
#include "platform/ui/RadioGroup.h"
#include "app/Tables.h"
#include "registry/FormBase.h"
#include "registry/PersonScreens.h"

namespace qk::registry {

namespace {

// The people's columns the pickers show, and the two texts they work out.
void DeclarePersonColumns(db::Dataset& q, std::initializer_list<std::string_view> columns, bool withCity) {
    q.AddFields(app::tables::PESSOA, columns);
    // Only a query that joins CIDADE can supply this column, so the e-mail picker passes false.
    if (withCity) q.AddFields(app::tables::CIDADE, {"NOME AS NOME_CIDADE"});
    q.AddField("CALC_DOCUMENTO", db::FieldType::String, 100, false, db::FieldKind::Calculated);
    q.AddField("CALC_TIPOPESSOA", db::FieldType::String, 100, false, db::FieldKind::Calculated);
}


// The selected columns match those the TFormSelecionaPessoa constructor declares on QRY, so a
// change belongs in both places. The text stops before WHERE, which the conditions given to
// OpenWith supply. The inner join compares city and country together, so a person without a
// matching CIDADE row is not listed.
const char* const kPersonSelect[] = {
    "SELECT P.ID,P.TIPO,P.DOCUMENTO,P.IE, P.IE_INDICADOR, P.IM, P.NOME,P.UF_CIDADE,P.FANTASIA,",
    " P.CEP,P.ENDERECO,P.ENDER_BAIRRO,P.ENDER_COMPLEMENTO,P.ENDER_NUMERO,",
    " P.EX_NOME_CIDADE,P.ID_CIDADE,P.ID_PAIS,P.ID_BANCO,",
    " P.CONTATO_FONE1,P.CONTATO_FONE2,P.CONTATO_EMAIL1,P.CONTATO_EMAIL2, ",
    " C.NOME AS NOME_CIDADE",
    "FROM PESSOA P",
    "JOIN CIDADE C ON (C.ID = P.ID_CIDADE AND C.ID_PAIS = P.ID_PAIS)",
};

// The kinds of RadioGroupTIPO, in item order, with the condition each adds.
struct KindChoice {
    const char* item;
    // Carries the WHERE keyword itself, so it has to precede any AND line of the query.
    const char* condition;
};
constexpr KindChoice kKinds[] = {
    {"Todos", "WHERE 0 = 0"},
    {"Pessoa Física", "WHERE P.TIPO = 'F' "},
    {"Pessoa Jurídica", "WHERE P.TIPO = 'J' "},
};
// Both constants are positions in kKinds and have to move with its rows.
constexpr int kKindAll = 0;
constexpr int kKindNatural = 1;

QLineEdit* SearchEdit(const char* name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

std::string Text(const QLineEdit* e) { return e->text().toStdString(); }

}  // namespace

ui::RadioGroup* KindGroup(QWidget* parent) {
    std::vector<std::string> items;
    // The items come from the same table as the conditions, which keeps the group's item index
    // valid as an index into kKinds.
    for (auto& k : kKinds) items.push_back(k.item);
    auto* g = new ui::RadioGroup("Tipo", items, parent);
    g->setObjectName("RadioGroupTIPO");
    g->setColumns(int(items.size()));
    g->setItemIndex(kKindAll);
    return g;
}

std::string KindCondition(const ui::RadioGroup& g) {
    int i = g.ItemIndex();
    return kKinds[i >= 0 && i < int(std::size(kKinds)) ? i : kKindAll].condition;
}

void CalcPersonColumns(db::Dataset& ds) {
    const std::string document = ds.FieldByName("DOCUMENTO").AsString();
    ds.FieldByName("CALC_DOCUMENTO").SetAsString(Funcoes::FormatDocument(document));
    auto& dm = Dm();
    std::string kind;
    // The company's row is optional here: with the query closed, the column absent or no row
    // loaded, the person is simply described by TIPO below.
    db::Field* companyDoc = dm.QRYUSUARIO.Active() ? dm.QRYUSUARIO.FindField("DOCUMENTO") : nullptr;
    if (companyDoc && !dm.QRYUSUARIO.IsEmpty() && companyDoc->AsString() == document) {
        kind = "Usuário";
    } else if (dm.MEMTIPOPESSOA.Active()) {
        // A person with TIPO "F" gets the NOME of the list row whose ID is "F". The loop ends once
        // a name is found, and without a match the column stays empty.
        const std::string tipo = ds.FieldByName("TIPO").AsString();
        const db::Field& id = dm.MEMTIPOPESSOA.FieldByName("ID");
        const db::Field& nome = dm.MEMTIPOPESSOA.FieldByName("NOME");
        // read without moving the list: the look-up combos of other forms follow it
        for (int r = 0; r < dm.MEMTIPOPESSOA.RecordCount() && kind.empty(); ++r)
            if (ui::DatasetRows::Value(dm.MEMTIPOPESSOA, r, id).AsString() == tipo)
                kind = ui::DatasetRows::Value(dm.MEMTIPOPESSOA, r, nome).AsString();
    }
    ds.FieldByName("CALC_TIPOPESSOA").SetAsString(kind);
}

TFormSelecionaPessoa::TFormSelecionaPessoa(QWidget* parent) : TFormBaseSeleciona("FormSelecionaPessoa", parent) {
    setCaption("Selecionar Cadastro");
    SetHeaderText("Selecionar Cadastro Geral - Empresa ou Pessoa");
    DeclarePersonColumns(QRY,
                         {"ID", "TIPO", "DOCUMENTO", "IE", "IE_INDICADOR", "IM", "NOME", "UF_CIDADE", "FANTASIA", "CEP",
                          "ENDERECO", "ENDER_BAIRRO", "ENDER_COMPLEMENTO", "ENDER_NUMERO", "EX_NOME_CIDADE",
                          "ID_CIDADE", "ID_PAIS", "ID_BANCO", "CONTATO_FONE1", "CONTATO_FONE2", "CONTATO_EMAIL1",
                          "CONTATO_EMAIL2"},
                         true);
    // The handler needs no state of the form, so it captures nothing and the e-mail picker can
    // install the same one.
    QRY.OnCalcFields = [](db::Dataset& ds) { CalcPersonColumns(ds); };

    EDTPESQUISA = AddRowTo(SearchLayout, "Nome Completo / Razão Social", SearchEdit("EDTPESQUISA", GroupBox1));
    EDTPESQUISADOC = AddRowTo(SearchLayout, "Documento", SearchEdit("EDTPESQUISADOC", GroupBox1));
    RadioGroupTIPO = AddRowTo(SearchLayout, "", KindGroup(GroupBox1));
    EDTPESQUISAFONE = AddRowTo(SearchLayout, "Telefone", SearchEdit("EDTPESQUISAFONE", GroupBox1));
    EDTPESQUISAEMAIL = AddRowTo(SearchLayout, "Nome contato / E-mail", SearchEdit("EDTPESQUISAEMAIL", GroupBox1));

    DBGrid1->AddColumn("CALC_TIPOPESSOA", "Tipo", 110);
    DBGrid1->AddColumn("CALC_DOCUMENTO", "CNPJ / CPF", 130);
    DBGrid1->AddColumn("NOME", "Razão Social / Nome Completo", 280);
    DBGrid1->AddColumn("IE", "Inscrição Estadual", 110);
    DBGrid1->AddColumn("UF_CIDADE", "UF", 40);
    DBGrid1->AddColumn("NOME_CIDADE", "Cidade", 160);

    auto* details = new QWidget(this);
    details->setObjectName("PanelDETALHES");
    details->setStyleSheet("#PanelDETALHES { background: white; }");
    auto* grid = new QHBoxLayout(details);
    struct Detail {
        const char* label;
        const char* field;
    };
    constexpr Detail kDetails[] = {{"Telefone 1", "CONTATO_FONE1"}, {"Telefone 2", "CONTATO_FONE2"},
                                   {"E-mail 1", "CONTATO_EMAIL1"},  {"E-mail 2", "CONTATO_EMAIL2"},
                                   {"Nome Fantasia", "FANTASIA"}};
    for (auto& d : kDetails) {
        grid->addWidget(new QLabel(QString::fromUtf8(d.label) + ":", details));
        auto* t = new ui::DBText(&DTS, d.field, details);
        t->setObjectName(QString("DBText") + d.field);
        // a long address found must not widen the window: the text takes the room there is
        t->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        grid->addWidget(t, 1);
    }
    BelowGrid->addWidget(details);

    BTNINCLUSAO = new QPushButton("Incluir", this);
    BTNINCLUSAO->setObjectName("BTNINCLUSAO");
    BTNINCLUSAO->setAutoDefault(false);
    BelowGrid->addWidget(BTNINCLUSAO, 0, Qt::AlignLeft);
    ConnectClick(BTNINCLUSAO, [this] { BTNINCLUSAOClick(); });
    BTNINCLUSAO->setVisible(PersonScreensPort.IsSet());
}

void TFormSelecionaPessoa::FormShow() {
    // Checked again at each showing, because the port may have been set or removed since the
    // constructor ran.
    BTNINCLUSAO->setVisible(PersonScreensPort.IsSet());
    EDTPESQUISA->setFocus(Qt::OtherFocusReason);
    TFormBaseSeleciona::FormShow();
}

// The first condition has to begin with WHERE and the others with AND, because the lines are
// placed between the joins and ORDER BY exactly as given. Each named parameter in them needs its
// value in params.
void TFormSelecionaPessoa::OpenWith(const std::vector<std::string>& conditions,
                                    const Params& params) {
    std::vector<std::string> lines(std::begin(kPersonSelect), std::end(kPersonSelect));
    lines.insert(lines.end(), conditions.begin(), conditions.end());
    lines.push_back("ORDER BY P.NOME");
    Reopen(QRY, lines, params);
}

void TFormSelecionaPessoa::BTNBUSCAClick() {
    TFormBaseSeleciona::BTNBUSCAClick();
    const std::string doc = Text(EDTPESQUISADOC), fone = Text(EDTPESQUISAFONE), email = Text(EDTPESQUISAEMAIL);
    Params params;
    std::vector<std::string> conditions = {
        KindCondition(*RadioGroupTIPO), "AND " + TextMatch(params, "NOME", Text(EDTPESQUISA), TextAt::Anywhere, {"P.NOME"})};
    // The document is compared as a whole, unlike the name, phone and contact texts, which match
    // anywhere. An empty box adds no condition, as an equality with empty text would shut out
    // everyone who has a document.
    if (!doc.empty()) {
        conditions.push_back("AND P.DOCUMENTO = :DOCUMENTO");
        params.emplace_back("DOCUMENTO", doc);
    }
    // A phone or contact text of one character is ignored, since it would match nearly everybody.
    // From two characters on, either phone column may contain it.
    if (Utf8Length(fone) >= 2) {
        conditions.push_back("AND " + TextMatch(params, "FONE", fone, TextAt::Anywhere, {"P.CONTATO_FONE1", "P.CONTATO_FONE2"}));
    }
    if (Utf8Length(email) >= 2) {
        conditions.push_back("AND " + TextMatch(params, "EMAIL", email, TextAt::Anywhere,
                                                {"P.CONTATO_NOME", "P.CONTATO_EMAIL1", "P.CONTATO_EMAIL2"}));
    }
    OpenWith(conditions, params);
}

// Goes straight to OpenWith instead of through BTNBUSCAClick, so a name, kind or phone left in the
// other boxes cannot hide a match. The document is still put in its box, where it shows what the
// list was filtered by.
int TFormSelecionaPessoa::FindByDocument(const std::string& document) {
    EDTPESQUISADOC->setText(QString::fromStdString(document));
    OpenWith({"WHERE P.DOCUMENTO = :DOCUMENTO"}, {{"DOCUMENTO", document}});
    if (QRY.IsEmpty()) return 0;
    // Several people can share a document, and -1 lets the caller tell that from a real ID and
    // leave the choice to the user.
    if (QRY.RecordCount() > 1) return -1;
    return QRY.FieldByName("ID").AsInteger();
}

// Only sets the radio item. The list changes with the next BTNBUSCAClick, and FindByDocument does
// not read the kind at all.
void TFormSelecionaPessoa::FilterNaturalPersons() { RadioGroupTIPO->setItemIndex(kKindNatural); }

void TFormSelecionaPessoa::BTNINCLUSAOClick() {
    // The button is hidden without a port, but this method is public and can be called directly,
    // so the port is tested again before use.
    if (!PersonScreensPort.IsSet()) return;
    std::unique_ptr<TFormBase> form = PersonScreensPort->CreatePersonForm();
    form->LabelTITULO_TOPO->setText("Incluir Novo Cadastro...");
    form->StartSingleInsert();
    if (auto* categories = form->FindControl("BTNCATEGORIAS")) categories->hide();
    // Looked up with FindField because the column may be absent. When it exists, it is set to "N"
    // for this single registration.
    if (auto* f = form->QRY.FindField("REPETE_CADASTRO")) f->SetAsString("N");
    if (form->ShowModal() != ui::ModalResult::Ok) return;
    // Read after the dialog closes, when the record holds what the user typed, and copied into a
    // local string for the search below.
    const std::string document = form->QRY.FieldByName("DOCUMENTO").AsString();
    // The kind, name and phone filters are reset so that they cannot exclude the person just
    // registered: a company would stay hidden if "Pessoa Física" were still chosen.
    RadioGroupTIPO->setItemIndex(kKindAll);
    EDTPESQUISADOC->setText(QString::fromStdString(document));
    EDTPESQUISA->clear();
    EDTPESQUISAFONE->clear();
    BTNBUSCAClick();
}

TFormSelecionaPessoaEmail::TFormSelecionaPessoaEmail(QWidget* parent)
    : TFormBaseSeleciona("FormSelecionaPessoaEmail", parent) {
    setCaption("Selecionar Endereço de E-mail");
    SetHeaderText("Selecionar Endereço de E-mail");
    // Only CONTATO_EMAIL1 is declared, because a SQL union names its result columns after the
    // first SELECT. Addresses from CONTATO_EMAIL2 arrive under that same name, and the grid needs
    // a single e-mail column.
    DeclarePersonColumns(QRY, {"ID", "TIPO", "DOCUMENTO", "NOME", "FANTASIA", "CONTATO_NOME", "CONTATO_EMAIL1"},
                         false);
    QRY.OnCalcFields = [](db::Dataset& ds) { CalcPersonColumns(ds); };

    EDTPESQUISA = AddRowTo(SearchLayout, "Nome Completo / Razão Social", SearchEdit("EDTPESQUISA", GroupBox1));
    EDTPESQUISAEMAIL = AddRowTo(SearchLayout, "Nome contato / E-mail", SearchEdit("EDTPESQUISAEMAIL", GroupBox1));
    RadioGroupTIPO = AddRowTo(SearchLayout, "", KindGroup(GroupBox1));

    DBGrid1->AddColumn("CALC_TIPOPESSOA", "Tipo", 110);
    DBGrid1->AddColumn("CALC_DOCUMENTO", "Documento", 130);
    DBGrid1->AddColumn("NOME", "NOME", 260);
    DBGrid1->AddColumn("CONTATO_EMAIL1", "E-mail", 220);
}

// Runs one SELECT per e-mail column and joins them, so a person with two addresses gives two rows,
// one with one address gives one row, and one with none is left out by the IS NOT NULL lines.
void TFormSelecionaPessoaEmail::BTNBUSCAClick() {
    TFormBaseSeleciona::BTNBUSCAClick();
    const std::string email = Text(EDTPESQUISAEMAIL);
    const bool byContact = Utf8Length(email) >= 2;
    std::vector<std::string> lines;
    Params params;  // both halves of the union take the same two parameters
    for (const char* column : {"CONTATO_EMAIL1", "CONTATO_EMAIL2"}) {
        const std::string c = column;
        // Added only from the second pass on, so it stands between the halves. UNION ALL keeps
        // equal rows, so an address stored in both columns is listed twice.
        if (!lines.empty()) lines.push_back("UNION ALL");
        lines.push_back("SELECT P.ID,P.TIPO,P.DOCUMENTO, P.NOME,P.FANTASIA,P.CONTATO_NOME,P." + c + " ");
        lines.push_back("FROM PESSOA P");
        // Each half of a union has its own WHERE clause, so the kind condition is repeated in
        // both.
        lines.push_back(KindCondition(*RadioGroupTIPO));
        lines.push_back("AND P." + c + " IS NOT NULL");
        lines.push_back("AND " + TextMatch(params, "NOME", Text(EDTPESQUISA), TextAt::Anywhere, {"P.NOME"}));
        if (byContact)
            lines.push_back("AND " + TextMatch(params, "EMAIL", email, TextAt::Anywhere, {"P.CONTATO_NOME", "P." + c}));
    }
    Reopen(QRY, lines, params);
}

}  // namespace qk::registry

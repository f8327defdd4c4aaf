/*
 * Builds and runs the dialog for one item of a note: a header for product, quantity and price, and
 * tabs for the taxes. Fields are bound to data sources that receive the engine's queries in
 * FormShow, which also adapts the controls to the row's state, the company's tax regime and the
 * two states involved. A typed or searched product code goes through the engine's lookup when its
 * box loses focus. Leaving certain amounts and rates asks the engine to recompute the taxes.
 * Saving validates the item in the engine and then closes with Ok.
 */
#include "invoicing/FormNOTAItem.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "dfe/runtime/CodeItems.h"
#include "app/DM.h"
#include "dfe/runtime/pcnConversao.h"
#include "invoicing/EditorButtons.h"
#include "invoicing/FormNotaItemRastro.h"
#include "invoicing/NotaEngine.h"
#include "invoicing/NotaRows.h"
#include "platform/text/Strings.h"
#include "platform/ui/Application.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ScrollBox.h"
#include "registry/FormEstoqueItem.h"
#include "registry/FormHelpers.h"
#include "registry/FormSelecionaEstoqueItem.h"

namespace qk::invoicing {

namespace {

// The codes explained here are the same ten that the CSOSN list offers, so a change to one belongs
// in the other too. The button that shows this text sits inside GroupBoxSIMPLES and is hidden
// along with it.
constexpr const char* kCsosnHelp =
    "Códigos do CSOSN (Código de Situação da Operação – Simples Nacional):\r"
    "101 - Tributada pelo Simples Nacional COM permissão de crédito\r"
    "102 - Tributada pelo Simples Nacional SEM permissão de crédito\r"
    "103 - Isenção do ICMS no Simples Nacional para faixa de receita bruta\r"
    "201 - Tributada pelo Simples Nacional COM permissão de crédito e com cobrança do ICMS por substituição "
    "tributária\r"
    "202 - Tributada pelo Simples Nacional SEM permissão de crédito e com cobrança do ICMS por substituição "
    "tributária\r"
    "203 - Isenção do ICMS no Simples Nacional para faixa de receita bruta e com cobrança do ICMS por "
    "substituição tributária\r"
    "300 - Imune\r"
    "400 - Não tributada pelo Simples Nacional\r"
    "500 - ICMS cobrado anteriormente por substituição tributária (substituído) ou por antecipação\r"
    "900 - Outros\r\r"
    "Se você estiver lendo essa mensagem, seu Regime Tributário é Simples Nacional.";

constexpr const char* kReliefHelp =
    "Informar apenas nas operações:\r\na) com produtos beneficiados com a desoneração condicional do ICMS.\r\n"
    "b) destinadas à SUFRAMA, informando-se o valor que seria devido se não houvesse isenção.\r\n"
    "c) de venda a órgão da administração pública direta e suas fundações e autarquias com isenção do ICMS. "
    "(NT 2011/004)";

// Turns literals into the strings a radio group takes. Captions and stored values are passed as
// two separate lists matched by position, so both need the same length and order.
std::vector<std::string> Numbered(std::initializer_list<const char*> items) { return {items.begin(), items.end()}; }

// A list of codes shown with their descriptions; the field keeps the code.
ui::DBComboBox* CodeCombo(ui::DataSource& source, const char* field, const codes::CodeItems& items, QWidget* parent) {
    // The object name comes from the field, so ORIGEM gives DBComboBoxORIGEM. Values and captions
    // are parallel lists taken from the same CodeItems.
    auto* c = new ui::DBComboBox(parent);
    c->setObjectName(QString("DBComboBox") + field);
    c->setItems(items.values, items.captions);
    c->Bind(&source, field);
    return c;
}

}  // namespace

// Only builds controls. The bound ones point at data sources that have no dataset until FormShow,
// so nothing here may read the item's fields.
TFormNOTAItem::TFormNOTAItem(NotaEngine& owner, QWidget* parent) : ui::Form(parent), owner_(owner) {
    setObjectName("FormNOTAItem");
    setCaption("Item / Produto da Nota Fiscal");
    auto* layout = new QVBoxLayout(this);
    auto* header = new QWidget(this);
    layout->addWidget(header);
    BuildHeader(header);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    // every tab whole: the window grows to its tabs rather than scroll them
    PageControl1->setUsesScrollButtons(false);
    layout->addWidget(PageControl1);
    // PageControl1 has to exist by now, because each page adds itself to it as a tab.
    BuildPages();
    auto* buttons = new QHBoxLayout();
    layout->addLayout(buttons);
    BTNLOTE = new QPushButton("Lote / Rastreabilidade", this);
    BTNLOTE->setObjectName("BTNLOTE");
    BTNLOTE->setAutoDefault(false);
    ConnectClick(BTNLOTE, [this] { BTNLOTEClick(); });
    buttons->addWidget(BTNLOTE);
    buttons->addStretch();
    // FormShow later hides or relabels these two buttons, so they are kept as members.
    AddSaveCancel(*this, buttons, BTNGRAVAR, BTNCANCELAR, [this] { BTNGRAVARClick(); },
                  [this] { BTNCANCELARClick(); });
}

// Lays the fields out four across, each caption above its control. Cell 5, for example, gets its
// caption at row 2, column 1, and its control at row 3, column 1.
void TFormNOTAItem::BuildHeader(QWidget* parent) {
    auto* grid = new QGridLayout(parent);
    int cell = 0;
    auto place = [&](const char* caption, QWidget* w) {
        grid->addWidget(new QLabel(QString::fromUtf8(caption), parent), (cell / 4) * 2, cell % 4);
        grid->addWidget(w, (cell / 4) * 2 + 1, cell % 4);
        ++cell;
    };
    auto edit = [&](const char* caption, const char* field, bool enabled = true) {
        auto* e = new ui::DBEdit(&DTSNOTA_ITEM, field, parent);
        e->setObjectName(QString("DBEdit") + field);
        e->setEnabled(enabled);
        place(caption, e);
        return e;
    };
    // Used as an exit handler, so the taxes are worked out once when a field is left and not at
    // each key.
    auto recompute = [this] { owner_.CalculateItemTaxes(); };

    auto* code = new QWidget(parent);
    auto* row = new QHBoxLayout(code);
    row->setContentsMargins(0, 0, 0, 0);
    // The code box is a plain edit, not bound to CODIGO_PRODUTO. What is typed reaches the item
    // only through the engine's lookup, which eventFilter starts when the box loses focus.
    EDITCODIGO_PRODUTO = new QLineEdit(code);
    EDITCODIGO_PRODUTO->setObjectName("EDITCODIGO_PRODUTO");
    EDITCODIGO_PRODUTO->installEventFilter(this);
    BTNBUSCAESTOQUEITEM = new QPushButton("...", code);
    BTNBUSCAESTOQUEITEM->setObjectName("BTNBUSCAESTOQUEITEM");
    BTNBUSCAESTOQUEITEM->setToolTip("F5 - Buscar Item");
    BTNBUSCAESTOQUEITEM->setAutoDefault(false);
    ConnectClick(BTNBUSCAESTOQUEITEM, [this] { BTNBUSCAESTOQUEITEMClick(); });
    row->addWidget(EDITCODIGO_PRODUTO);
    row->addWidget(BTNBUSCAESTOQUEITEM);
    place("Código Item", code);
    edit("Nome / Descrição do Item", "NOME_PRODUTO");
    edit("Valor Unitário R$", "VALOR_COM_UNITARIO")->OnExit = recompute;
    DBEditQUANTIDADE_COM = edit("Quantidade", "QUANTIDADE_COM");
    DBEditQUANTIDADE_COM->OnExit = recompute;
    edit("Valor Total R$", "VALOR_COM_TOTAL", false);
    edit("Unidade", "UNIDADE_COM", false);
    edit("Outras Despesas R$", "VALOR_OUTRO");
    edit("Desconto R$", "VALOR_DESCONTO");
    edit("Frete R$", "VALOR_FRETE");
    edit("Valor Seguro R$", "VALOR_SEGURO");
    edit("Código de Barras / EAN", "CODIGO_BARRAS");
    edit("CFOP", "CFOP", false);
    edit("NCM", "NCM");
    edit("CEST", "CEST");
    edit("Código Benef. Fiscal", "CODIGO_BENEFFISCAL");
    // The list is limited to the codes named here, with their descriptions taken from the
    // conversion tables. A code left out cannot be chosen from this list.
    place("ICMS Tributação",
          CodeCombo(DTSNOTA_ITEM, "ICMS_TRIBUTACAO",
                    codes::ItemsOf(pcnConversao::CSTICMSDescricoes(),
                                   {"00", "10", "20", "30", "40", "41", "50", "51", "60", "70", "90"}),
                    parent));
    place("Origem", CodeCombo(DTSNOTA_ITEM, "ORIGEM",
                              codes::ItemsOf(pcnConversao::OrigDescricoes(), {"0", "1", "2", "3", "4", "5", "6", "7", "8"}),
                              parent));
}

void TFormNOTAItem::BuildPages() {
    auto recompute = [this] { owner_.CalculateItemTaxes(); };
    auto page = [&](const char* caption, const char* name) {
        auto* w = new QWidget;
        w->setObjectName(name);
        // The layout installs itself on the widget. The helpers below rely on it when they add
        // rows to a page.
        new QFormLayout(w);
        // a page longer than a laptop's screen scrolls; the buttons stay in view
        PageControl1->addTab(new ui::ScrollBox(w, PageControl1), QString::fromUtf8(caption));
        return w;
    };
    // The cast to QFormLayout is unchecked, so the container must come from page or group, which
    // both install one. A widget with another layout would give undefined behaviour.
    auto edit = [&](QWidget* on, const std::string& caption, const std::string& field, bool enabled = true) {
        auto* e = new ui::DBEdit(&DTSNOTA_ITEM, field, on);
        e->setObjectName(QString::fromStdString("DBEdit" + field));
        e->setEnabled(enabled);
        static_cast<QFormLayout*>(on->layout())->addRow(QString::fromStdString(caption), e);
        return e;
    };
    // A group is a row of its page and has a form layout of its own, so the other helpers accept
    // it as a container just like a page.
    auto group = [&](QWidget* on, const char* caption, const char* name) {
        auto* g = new QGroupBox(QString::fromUtf8(caption), on);
        g->setObjectName(name);
        new QFormLayout(g);
        static_cast<QFormLayout*>(on->layout())->addRow(g);
        return g;
    };
    auto button = [&](QWidget* on, const char* caption, const char* name, std::function<void()> click) {
        auto* b = new QPushButton(QString::fromUtf8(caption), on);
        b->setObjectName(name);
        b->setAutoDefault(false);
        ConnectClick(b, std::move(click));
        static_cast<QFormLayout*>(on->layout())->addRow(b);
    };
    // Returns a click handler that sets the field to null, and does nothing unless the item is
    // being edited. The handler keeps the bare pointer to the field name and runs long after this
    // method has ended, so the name must be a string literal.
    auto clear = [this](const char* field) {
        return [this, field] {
            if (owner_.QRYNOTA_ITEM.IsEditing()) owner_.QRYNOTA_ITEM.FieldByName(field).Clear();
        };
    };

    // The rate, the base and the base reduction recompute the taxes when left. The resulting value
    // is disabled, so it is shown but cannot be typed over.
    QWidget* icms = page("ICMS Normal", "TabSheetICMS");
    edit(icms, "% ICMS", "ICMS_ALIQUOTA")->OnExit = recompute;
    edit(icms, "Valor do ICMS", "ICMS_VALOR", false);
    DBEditICMS_VALOR_BASE = edit(icms, "Base do ICMS", "ICMS_VALOR_BASE");
    DBEditICMS_VALOR_BASE->OnExit = recompute;
    edit(icms, "% Redução Base ICMS", "ICMS_PERC_REDUC_BC")->OnExit = recompute;
    auto* mode = new ui::DBRadioGroup("Modalidade de determinação da Base do ICMS",
                                      Numbered({"Margem Valor Agregado (%)", "Pauta (Valor)",
                                                "Preço Tabelado Máx. (valor)", "Valor da operação"}),
                                      Numbered({"0", "1", "2", "3"}), icms);
    mode->setSource(&DTSNOTA_ITEM);
    mode->setDataField("ICMS_MODBC");
    static_cast<QFormLayout*>(icms->layout())->addRow(mode);
    QGroupBox* deferral = group(icms, "Diferimento de ICMS", "GroupBoxDIFERIMENTO");
    // Only the first entry spells out std::pair: it fixes the element type of the list, and the
    // other braces follow it. The deferral figures are display only.
    for (auto [caption, field] : {std::pair{"% Diferimento", "ICMS_PERC_DIFERIDO"},
                                  {"Valor do ICMS Diferido", "ICMS_VALOR_DIFERIDO"},
                                  {"Valor do ICMS da Operação", "ICMS_VALOR_DIFOPER"}})
        edit(deferral, caption, field, false);
    // Kept as a member because FormShow decides from the company's regime whether the group is
    // visible.
    GroupBoxSIMPLES = group(icms, "Simples Nacional", "GroupBoxSIMPLES");
    static_cast<QFormLayout*>(GroupBoxSIMPLES->layout())
        ->addRow("CSOSN", CodeCombo(DTSNOTA_ITEM, "ICMSSN_TRIBUTACAO",
                                    codes::ItemsOf(pcnConversao::CSOSNDescricoes(),
                                                   {"101", "102", "103", "201", "202", "203", "300", "400", "500", "900"}),
                                    GroupBoxSIMPLES));
    edit(GroupBoxSIMPLES, "% Crédito", "ICMSSN_ALIQUOTA_CREDITO");
    edit(GroupBoxSIMPLES, "Valor do Crédito", "ICMSSN_VALOR_CREDITO");
    button(GroupBoxSIMPLES, "?", "BTNDICACSOSN", [] { ui::ShowMessage(kCsosnHelp); });

    QWidget* st = page("ICMS por Subtituição Tributária (ST)", "TabSheetST");
    // These fields can all be typed in and have no exit handler, so leaving one starts no
    // computation from this form.
    for (auto [caption, field] : {std::pair{"% ICMS ST", "ICMSST_ALIQUOTA"}, {"Valor ICMS ST", "ICMSST_VALOR"},
                                  {"Base ICMS ST", "ICMSST_VALOR_BASE"}, {"% MVA", "ICMSST_PERC_MVA"},
                                  {"% Redução Base ST", "ICMSST_PERC_REDUC_BC"}})
        edit(st, caption, field);
    auto* stMode = new ui::DBRadioGroup(
        "Modalidade de determinação da Base do ICMS por ST",
        Numbered({"0 - Preço tabelado ou máximo sugerido", "1 - Lista Negativa (valor)", "2 - Lista Positiva (valor)",
                  "3 - Lista Neutra (valor)", "4 - Margem Valor Agregado - MVA (%)", "5 - Pauta (valor)",
                  "6 - Valor da Operação"}),
        Numbered({"0", "1", "2", "3", "4", "5", "6"}), st);
    stMode->setSource(&DTSNOTA_ITEM);
    stMode->setDataField("ICMSST_MODBC");
    static_cast<QFormLayout*>(st->layout())->addRow(stMode);
    // The radio group has no option for an empty value, so this button is the way to set the field
    // back to null.
    button(st, "Limpar", "BTNLIMPAICMSST_MODBC", clear("ICMSST_MODBC"));

    QWidget* withheld = page("ICMS ST Retido Anteriormente", "TabSheetSTRET");
    QGroupBox* earlier = group(withheld, " ICMS ST Retido Anteriormente ", "GroupBoxSTRET");
    for (auto [caption, field] : {std::pair{"Base ICMS ST Retido", "ICMSSTRET_VALOR_BASE"},
                                  {"Valor ICMS ST Retido", "ICMSSTRET_VALOR"},
                                  {"% Alíquota Suportada pelo Consumidor Final", "ICMSSTRET_ALIQUOTA_SUPORTADA"},
                                  {"Valor ICMS do Substituto", "ICMSSTRET_VALOR_SUBSTITUTO"}})
        edit(earlier, caption, field);
    QGroupBox* effective = group(withheld, " ICMS Efetivo - Operação com Consumidor Final ", "GroupBoxEFET");
    for (auto [caption, field] : {std::pair{"% Redução Base ICMS Efetivo", "ICMSEFET_PERC_REDUC_BC"},
                                  {"Base ICMS Efetivo", "ICMSEFET_VALOR_BASE"},
                                  {"% ICMS Efetivo", "ICMSEFET_ALIQUOTA"}, {"Valor ICMS Efetivo", "ICMSEFET_VALOR"}})
        edit(effective, caption, field);

    QWidget* fund = page("Fundo de Combate à Pobreza (FCP)", "TabSheetFCP");
    // Each field name is a prefix joined to a suffix: FCPST with _VALOR_BASE gives
    // FCPST_VALOR_BASE. Three prefixes and three suffixes make nine fields, and the prefix also
    // names the group box.
    for (auto [caption, prefix] : {std::pair{"Tributação Normal", "FCP"},
                                   {"Tributação por Substituição Tributária", "FCPST"},
                                   {" FCP retido anteriormente por ST ", "FCPSTRET"}}) {
        QGroupBox* g = group(fund, caption, (std::string("GroupBox") + prefix).c_str());
        for (auto [label, suffix] : {std::pair{"% Alíquota", "_ALIQUOTA"}, {"Valor", "_VALOR"}, {"Base", "_VALOR_BASE"}})
            edit(g, label, std::string(prefix) + suffix);
    }

    QWidget* contributions = page("PIS e COFINS", "TabSheetPISCOFINS");
    for (const char* tax : {"PIS", "COFINS"}) {
        QGroupBox* g = group(contributions, tax, (std::string("GroupBox") + tax).c_str());
        edit(g, "% Alíquota", std::string(tax) + "_ALIQUOTA");
        edit(g, "Valor", std::string(tax) + "_VALOR");
        // Leaving the base tells the engine which contribution was changed instead of calling the
        // general recomputation. The handler copies the pointer tax, which stays valid after the
        // loop because it points at a literal.
        edit(g, "Base", std::string(tax) + "_VALOR_BASE")->OnExit = [this, tax] { owner_.ContributionBaseLeft(tax); };
        static_cast<QFormLayout*>(g->layout())
            ->addRow("CST", CodeCombo(DTSNOTA_ITEM, (std::string(tax) + "_TRIBUTACAO").c_str(),
                                      codes::ItemsOf(pcnConversao::CSTPISCOFINSDescricoes()), g));
    }

    // Kept as a member so that FormShow can hide the tab when both parties are in the same state.
    // Its fields are display only.
    TabSheetINTERESTADUAL = page("ICMS Interestadual", "TabSheetINTERESTADUAL");
    for (auto [caption, field] : {std::pair{"Base ICMS UF Destino", "ICMSUFDEST_VALOR_BASE"},
                                  {"% ICMS UF Destino", "ICMSUFDEST_ALIQUOTA"},
                                  {"% ICMS Interestadual", "ICMSUFDEST_ALIQUOTA_INTER"},
                                  {"Valor ICMS UF Destino", "ICMSUFDEST_VALOR"}})
        edit(TabSheetINTERESTADUAL, caption, field, false);
    QGroupBox* destFund = group(TabSheetINTERESTADUAL, " Fundo de Combate à Pobreza-FCP", "GroupBoxFCPUFDEST");
    for (auto [caption, field] : {std::pair{"% FCP UF Destino", "FCPUFDEST_ALIQUOTA"},
                                  {"Valor FCP UF Destino", "FCPUFDEST_VALOR"},
                                  {"Base FCP UF Destino", "FCPUFDEST_VALOR_BASE"}})
        edit(destFund, caption, field, false);
    static_cast<QFormLayout*>(TabSheetINTERESTADUAL->layout())
        ->addRow(new QLabel("Fonte: Nota Técnica 2015.003 (ICMS Interestadual)", TabSheetINTERESTADUAL));

    QWidget* relief = page("ICMS Desonerado", "TabSheetDESONERADO");
    // The values are listed explicitly because the codes are not continuous: the thirteenth option
    // stores 16, not 13. The field is set back to null by the button below, as the group has no
    // empty option.
    auto* reason = new ui::DBRadioGroup(
        "Motivo da Desoneração do ICMS",
        Numbered({"1 Táxi;", "2 Deficiente Físico", "3 Produtor Agropecuário", "4 Frotista/Locadora",
                  "5 Diplomático/Consular", "6 Utilitários e Motocicletas da Amazônia Ocidental...", "7 SUFRAMA",
                  "8 Venda a Orgãos Publicos", "9 outros. (v2.0)", "10 Deficiente Condutor (Convênio ICMS 38/12). (v3.1)",
                  "11 Deficiente não Condutor (Convênio ICMS 38/12). (v3.1)",
                  "12 Orgão de Fomento e desenvolvimento agropecuário", "16 Olimpiadas Rio 2016"}),
        Numbered({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "16"}), relief);
    reason->setSource(&DTSNOTA_ITEM);
    reason->setDataField("ICMS_DESON_MOTIVO");
    static_cast<QFormLayout*>(relief->layout())->addRow(reason);
    edit(relief, "Valor do ICMS Desonerado", "ICMS_VALOR_DESON");
    button(relief, "Limpar", "BTNAPAGA_MOTDESONICMS1", clear("ICMS_DESON_MOTIVO"));
    button(relief, "?", "BTNDICA_MOTDESONICMS1", [] { ui::ShowMessage(kReliefHelp); });

    QWidget* more = page("Informações Adicionais", "TabSheetADICIONAIS");
    // The event filter recognises this memo by its object name, so renaming it here means changing
    // eventFilter as well. Without the match, Enter would keep acting as Tab inside the text.
    auto* memo = new ui::DBMemo(&DTSNOTA_ITEM, "OBS_PRODUTO", more);
    memo->setObjectName("DBMemo1");
    memo->installEventFilter(this);
    static_cast<QFormLayout*>(more->layout())->addRow("Informações Adicionais do Produto", memo);
    // Shows whether the item counts in the note's total, stored as 1 or 0. It is disabled, so the
    // user can see the choice but not change it here.
    auto* counts = new ui::DBCheckBox(&DTSNOTA_ITEM, "INDICA_TOTAL",
                                      QString::fromUtf8("Valor do Item soma no valor total da NF-e ?"), more);
    counts->ValueChecked = "1";
    counts->ValueUnchecked = "0";
    counts->setEnabled(false);
    static_cast<QFormLayout*>(more->layout())->addRow(counts);
    edit(more, "Código ANP (combustíveis)", "CODIGO_ANP");
    edit(more, "Unidade Tributável", "UNIDADE_TRIB", false);
    // The taxable quantity and price recompute the taxes when left, as the commercial quantity and
    // price in the header do.
    edit(more, "Quantidade", "QUANTIDADE_TRIB")->OnExit = recompute;
    edit(more, "Valor Unitário R$", "VALOR_TRIB_UNITARIO")->OnExit = recompute;
    edit(more, "Fator Conversão", "TRIB_CONVERTE");
    edit(more, "Tributos Aproximados", "TRIBUTOS_VALOR");
    static_cast<QFormLayout*>(more->layout())
        ->addRow(new QLabel("(Conforme Lei 12.741/2012 \"De olho no imposto\")", more));
}

// Attaches the engine's queries first, then reads the item's state to decide what may be changed.
// The owner must already have put the item row in insert, edit or browse state before showing the
// dialog.
void TFormNOTAItem::FormShow() {
    DTSNOTA_ITEM.setDataSet(&owner_.QRYNOTA_ITEM);
    DTSNOTA_ITEM_ARMA.setDataSet(&owner_.QRYNOTA_ITEM_ARMA);
    DTSNOTA_ITEM_RASTRO.setDataSet(&owner_.QRYNOTA_ITEM_RASTRO);
    ClearFocusedControl();
    PageControl1->setCurrentIndex(0);
    const db::DatasetState state = owner_.QRYNOTA_ITEM.State();
    // The product can be chosen only while the item is new. For an existing item the box is
    // disabled and shows the stored code, since it is not bound and would otherwise stay blank.
    const bool inserting = state == db::DatasetState::Insert;
    EDITCODIGO_PRODUTO->setEnabled(inserting);
    BTNBUSCAESTOQUEITEM->setEnabled(inserting);
    EDITCODIGO_PRODUTO->setText(
        inserting ? QString() : QString::fromStdString(owner_.QRYNOTA_ITEM.FieldByName("CODIGO_PRODUTO").AsString()));
    BTNLOTE->setEnabled(owner_.QRYNOTA_ITEM.IsEditing());
    // A row that is not being edited is only viewed, so there is nothing to save and the cancel
    // button becomes a way back.
    if (!owner_.QRYNOTA_ITEM.IsEditing()) {
        BTNGRAVAR->hide();
        BTNCANCELAR->setText("Voltar");
    }
    // Without a company row the regime is unknown and the Simples Nacional group stays visible.
    // With one, regime 1 shows the group and regime 2 or 3 hides it.
    const db::Query& company = owner_.Dm().QRYUSUARIO;
    const bool companyRead = company.Active() && !company.IsEmpty();
    GroupBoxSIMPLES->setVisible(!companyRead || company.FieldByName("REGIME_TRIBUTARIO").AsInteger() <= 1);
    std::string recipientUf;
    if (!owner_.QRYNOTA_DESTINATARIO.IsEmpty())
        recipientUf = Trim(owner_.QRYNOTA_DESTINATARIO.FieldByName("UF_CIDADE").AsString());
    const std::string companyUf = companyRead ? Trim(company.FieldByName("UF_CIDADE").AsString()) : std::string();
    // The tab is shown when the states differ: SP against RJ shows it, SP against SP hides it. A
    // missing state counts as an empty text, so it differs from SP but equals another missing one.
    // The tab really holds a ScrollBox around the page, so QTabWidget::indexOf would not find the
    // page itself.
    PageControl1->setTabVisible(ui::PageIndex(*PageControl1, TabSheetINTERESTADUAL), recipientUf != companyUf);
    // Focus is set last, because Qt gives no focus to a box that is still disabled.
    if (inserting) {
        EDITCODIGO_PRODUTO->clear();
        EDITCODIGO_PRODUTO->setFocus();
    }
}

bool TFormNOTAItem::eventFilter(QObject* watched, QEvent* event) {
    // A disabled box belongs to an existing item, whose product must not be looked up again. Qt
    // also sends FocusOut when the window loses activation, so the same code can be looked up more
    // than once. The lookup is guarded because an exception must not travel through Qt's event
    // delivery.
    if (watched == EDITCODIGO_PRODUTO && event->type() == QEvent::FocusOut && EDITCODIGO_PRODUTO->isEnabled())
        ui::Guarded([this] { CodeLeft(); });
    // Enter makes a new line inside the product's text
    if (watched->objectName() == "DBMemo1" && event->type() == QEvent::FocusIn) EnterAsTab = false;
    // Without this, Enter would no longer move between fields in the rest of the form once the
    // memo had been visited.
    if (watched->objectName() == "DBMemo1" && event->type() == QEvent::FocusOut) EnterAsTab = true;
    return ui::Form::eventFilter(watched, event);
}

// ID_ITEM tells whether the item now has a product. If it does, the cursor goes on to the
// quantity; if it is null, focus is left alone.
void TFormNOTAItem::CodeLeft() {
    owner_.LookupItem(EDITCODIGO_PRODUTO->text().toStdString(), 0);
    if (!owner_.QRYNOTA_ITEM.FieldByName("ID_ITEM").IsNull()) DBEditQUANTIDADE_COM->setFocus();
}

// The key is passed by reference, and setting it to 0 marks it as used. F5 is taken only for a new
// item, and the arrow, plus and minus keys only while the quantity has focus; otherwise the form's
// usual handling applies.
void TFormNOTAItem::FormKeyDown(int& key, Qt::KeyboardModifiers modifiers) {
    if (key == Qt::Key_F5 && owner_.QRYNOTA_ITEM.State() == db::DatasetState::Insert) {
        key = 0;
        ui::Guarded([this] { BTNBUSCAESTOQUEITEMClick(); });
        return;
    }
    if (focusWidget() == DBEditQUANTIDADE_COM &&
        (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Plus || key == Qt::Key_Minus)) {
        StepQuantity(key);
        key = 0;
        return;
    }
    ui::Form::FormKeyDown(key, modifiers);
}

void TFormNOTAItem::StepQuantity(int key) {
    db::Query& item = owner_.QRYNOTA_ITEM;
    if (!item.IsEditing()) return;
    // what is being typed counts first
    DTSNOTA_ITEM.UpdateRecord();
    db::Field& quantity = item.FieldByName("QUANTIDADE_COM");
    const Money now = quantity.AsCurrency();
    // Steps by one and keeps the quantity above zero: 2.5 goes down to 1.5 and then 0.5, where it
    // stays, and 1 stays 1. There is no upper limit here. The taxes are recomputed when the field
    // is left, not at each step.
    if (key == Qt::Key_Up || key == Qt::Key_Plus) quantity.SetAsCurrency(now + Money::FromInt(1));
    else if (now > Money::FromInt(1)) quantity.SetAsCurrency(now - Money::FromInt(1));
}

void TFormNOTAItem::BTNBUSCAESTOQUEITEMClick() {
    if (owner_.QRYNOTA_ITEM.State() != db::DatasetState::Insert) return;
    // no item registered yet: the registration comes first
    app::TDM& dm = owner_.Dm();
    // Only active items count as something to pick. The search opens after the registration in any
    // case, so an item just registered can be chosen straight away.
    if (registry::NothingToPick(dm.CONEXAO, dm.Trans, {"SELECT COUNT(*) FROM ESTOQUE_ITEM WHERE ATIVO = 'S'"}))
        registry::OpenRegistration<registry::TFormEstoqueItem>();
    registry::TFormSelecionaEstoqueItem search(this);
    if (search.ShowModal() != ui::ModalResult::Ok) return;
    // Only the code is taken over. Focus goes to the code box so that leaving it runs the same
    // lookup as a typed code, which is what fills in the item.
    EDITCODIGO_PRODUTO->setText(QString::fromStdString(search.QRY.FieldByName("CODIGO_PRODUTO").AsString()));
    EDITCODIGO_PRODUTO->setFocus();
}

// An ID above 0 is kept, so opening the batches a second time does not draw another number. The
// result of the batch dialog is not used here.
void TFormNOTAItem::BTNLOTEClick() {
    db::Query& item = owner_.QRYNOTA_ITEM;
    if (!item.IsEditing()) return;
    ClearFocusedControl();
    // the batch rows point at the item by its ID: a new item takes it now
    if (item.FieldByName("ID").AsInteger() <= 0) item.FieldByName("ID").SetAsInteger(owner_.Dm().NextId("NOTA_ITEM", 1));
    TFormNotaItemRastro batches(owner_, this);
    batches.ShowModal();
}

void TFormNOTAItem::BTNGRAVARClick() {
    // Focus is taken away first so that the exit handler of the field being edited, such as the
    // tax computation, comes before the check. An exception from the validation skips the modal
    // result, and the dialog is not closed with Ok.
    ClearFocusedControl();
    owner_.ValidateItem();
    SetModalResult(ui::ModalResult::Ok);
}

// The same handler serves the button when it reads Voltar for an item that is only being viewed.
void TFormNOTAItem::BTNCANCELARClick() {
    ConfirmCancel(*this);
}

}  // namespace qk::invoicing

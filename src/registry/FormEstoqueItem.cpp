/*
 * Registers stock items: it builds the edit, photo and monthly history pages from tables of field
 * names, and checks an item's tax data before it is saved. The builders file controls in controls_
 * and buttons_ by name, and UpdateButtons, FormShow and ValidateRecord find them there, so the
 * names in the tables and in the code must agree. Opening or scrolling QRY reloads the balance
 * history, while its calculated fields borrow QRYCALCULA for short lookups. The side buttons
 * change the current record while it is being edited, show hints, or open another registration and
 * reload its list. Stock movements go through StockPort, followed by a balance rebuild.
 */
#include "registry/FormEstoqueItem.h"

#include <QAction>
#include <QBuffer>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <map>
#include <span>
#include <tuple>
#include <stdexcept>

#include "dfe/runtime/CodeItems.h"
#include "app/ExceptionHandler.h"
#include "dfe/runtime/pcnConversao.h"
#include "app/Funcoes.h"
#include "platform/file/ReplacingFile.h"
#include "platform/text/Format.h"
#include "platform/text/Money.h"
#include "platform/text/Strings.h"
#include "platform/ui/Application.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DBText.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/KeyPress.h"
#include "platform/ui/ProgramImages.h"
#include "registry/FormAliquota.h"
#include "registry/FormEstoqueGrupo.h"
#include "registry/FormEstoqueLocal.h"
#include "registry/StockBalance.h"
#include "registry/FormHelpers.h"
#include "registry/FormSelecionaNCM.h"
#include "registry/ItemFromNFe.h"
#include "registry/StockServices.h"
#include "registry/FormSelecionaPessoa.h"
#include "registry/FormUnidadeMedida.h"
#include "registry/TaxHints.h"
#include "registry/Tables.h"

namespace qk::registry {

namespace {

using db::FieldType;

// The table's columns the form reads and writes, in order.
constexpr std::string_view kColumns[] = {
    "ID", "DATA_CADASTRO", "ULTIMA_EDICAO", "ATIVO", "CODIGO_PRODUTO", "CODIGO_BARRAS", "CODIGO_BARRAS_TRIB", "NOME",
    "TIPO_ITEM", "VALOR_UNITARIO_CUSTO", "PERC_LUCRO", "VALOR_UNITARIO_VENDA", "VALOR_UNITARIO_PROMO", "ID_UNIDADE",
    "TRIB_ID_UNIDADE", "TRIB_CONVERTE", "ID_GRUPO", "ID_LOCAL", "ORIGEM", "NCM", "CEST", "CFOP", "CODIGO_ANP",
    "CODIGO_BENEFFISCAL", "ICMSSN_TRIBUTACAO", "ICMS_TRIBUTACAO", "ICMS_ID_ALIQUOTA", "ICMS_PERC_REDUC_BC",
    "ICMS_MODBC", "ICMS_DESON_MOTIVO", "ICMS_PERC_DIFERIDO", "ICMSST_MODBC", "ICMSST_ALIQUOTA", "ICMSST_PERC_REDUC_BC",
    "ICMSST_PERC_MVA", "ICMSSTRET_VALOR_BASE", "ICMSSTRET_ALIQUOTA_SUPORTADA", "ICMSSTRET_VALOR_SUBSTITUTO",
    "ICMSSTRET_VALOR", "ICMSEFET_PERC_REDUC_BC", "ICMSEFET_ALIQUOTA", "FCP_ALIQUOTA", "FCPST_ALIQUOTA",
    "PIS_TRIBUTACAO", "PIS_ALIQUOTA", "COFINS_TRIBUTACAO", "COFINS_ALIQUOTA", "QTDE_SALDO_MINIMO", "QTDE_SALDO_MAXIMO",
    "OBS", "INDICADOR_PROPRIETARIO", "ID_PROPRIETARIO", "FOTO1",
};
// Refused empty by the base; the CST by the item's own rules (the Simples
// Nacional taxes by the CSOSN).
constexpr std::string_view kRequired[] = {
    "DATA_CADASTRO", "ATIVO", "CODIGO_PRODUTO", "NOME", "TIPO_ITEM", "VALOR_UNITARIO_CUSTO", "PERC_LUCRO",
    "VALOR_UNITARIO_VENDA", "VALOR_UNITARIO_PROMO", "ID_UNIDADE", "ID_GRUPO", "ID_LOCAL", "ORIGEM", "NCM",
    "ICMS_ID_ALIQUOTA", "ICMS_PERC_REDUC_BC", "ICMS_PERC_DIFERIDO", "ICMSST_ALIQUOTA", "ICMSST_PERC_REDUC_BC", "ICMSST_PERC_MVA", "ICMSSTRET_VALOR_BASE", "ICMSSTRET_ALIQUOTA_SUPORTADA",
    "ICMSSTRET_VALOR_SUBSTITUTO", "ICMSSTRET_VALOR", "ICMSEFET_PERC_REDUC_BC", "ICMSEFET_ALIQUOTA", "FCP_ALIQUOTA",
    "FCPST_ALIQUOTA", "PIS_TRIBUTACAO", "PIS_ALIQUOTA", "COFINS_TRIBUTACAO", "COFINS_ALIQUOTA", "QTDE_SALDO_MINIMO",
    "QTDE_SALDO_MAXIMO",
};

// Passed to the base constructor. The three calculated fields have no column in the table;
// QRY.OnCalcFields fills them with the unit's abbreviation, the latest balance and the owner's
// description.
void DeclareColumns(db::Dataset& q) {
    q.AddFields(tables::ESTOQUE_ITEM, kColumns);
    q.AddField("CALC_UNIDADE_ITEM", FieldType::String, 10, false, db::FieldKind::Calculated);
    q.AddField("CALC_SALDO", FieldType::Float, 0, false, db::FieldKind::Calculated);
    q.AddField("CALC_PROPRIETARIO_NOME", FieldType::String, 100, false, db::FieldKind::Calculated);
}

// The pages of PageControlDETALHES, in order.
enum Page { IcmsNormal, IcmsSt, IcmsStRetido, Fcp, PisCofins, Complementares, Proprietario, Foto, PageCount };
// The titles must stand in the order of the Page enum, since pages are later addressed by its
// values. PageCount fixes the array's size: a title too many does not compile, but one too few
// would leave a null pointer.
const char* const kPages[PageCount] = {"ICMS Normal",
                                       "ICMS Substituição Tributária",
                                       "ICMS ST Retido Anteriormente",
                                       "Fundo de Combate à Pobreza",
                                       "PIS e COFINS",
                                       "Informações complementares",
                                       "Proprietário / SPED",
                                       "Foto"};

// An edit control of the form: its field, caption and where it stands
// (-1: the edit tab itself).
struct EditBox {
    const char* field;
    const char* caption;
    int page;
};
// The order here is the order of the rows on a page. The field name is also the key in controls_
// and the link to kSideButtons, so renaming one here means following it through both and through
// ValidateRecord.
const EditBox kEditBoxes[] = {
    {"CODIGO_PRODUTO", "Código do Item", -1},
    {"CODIGO_BARRAS", "EAN / GTIN", -1},
    {"NOME", "Nome / Descrição do Item", -1},
    {"VALOR_UNITARIO_CUSTO", "Valor Unitário Custo", -1},
    {"PERC_LUCRO", "Percentual (%) Lucro", -1},
    {"VALOR_UNITARIO_VENDA", "Valor Unitário Venda", -1},
    {"VALOR_UNITARIO_PROMO", "Valor Unitário Promoção", -1},
    {"NCM", "NCM", -1},
    {"CEST", "CEST", -1},
    {"CODIGO_BENEFFISCAL", "Código Benefício Fiscal", -1},
    {"ICMS_PERC_REDUC_BC", "Redução (%) Base de Cálculo", IcmsNormal},
    {"ICMS_PERC_DIFERIDO", "Diferimento (%)", IcmsNormal},
    {"ICMSST_ALIQUOTA", "Alíquota (%) ICMS ST", IcmsSt},
    {"ICMSST_PERC_REDUC_BC", "Redução (%) Base de Cálculo ST", IcmsSt},
    {"ICMSST_PERC_MVA", "MVA (%)", IcmsSt},
    {"ICMSSTRET_VALOR_BASE", "Valor Base ST Retido", IcmsStRetido},
    {"ICMSSTRET_ALIQUOTA_SUPORTADA", "Alíquota (%) suportada pelo Consumidor Final", IcmsStRetido},
    {"ICMSSTRET_VALOR_SUBSTITUTO", "Valor ICMS próprio do Substituto", IcmsStRetido},
    {"ICMSSTRET_VALOR", "Valor ICMS ST Retido", IcmsStRetido},
    {"ICMSEFET_PERC_REDUC_BC", "Redução (%) Base de Cálculo Efetiva", IcmsStRetido},
    {"ICMSEFET_ALIQUOTA", "Alíquota (%) ICMS Efetiva", IcmsStRetido},
    {"FCP_ALIQUOTA", "Alíquota (%) FCP", Fcp},
    {"FCPST_ALIQUOTA", "Alíquota (%) FCP ST", Fcp},
    {"PIS_ALIQUOTA", "Alíquota (%) PIS", PisCofins},
    {"COFINS_ALIQUOTA", "Alíquota (%) COFINS", PisCofins},
    {"OBS", "Observações", Complementares},
    {"QTDE_SALDO_MINIMO", "Saldo Mínimo", Complementares},
    {"QTDE_SALDO_MAXIMO", "Saldo Máximo", Complementares},
    {"CODIGO_ANP", "Código ANP", Complementares},
    {"TRIB_CONVERTE", "Fator de Conversão", Complementares},
    {"CODIGO_BARRAS_TRIB", "EAN / GTIN Tributável", Complementares},
};
// The names in this list and the next must also occur in kEditBoxes: BuildEditTab looks the
// control up and casts it without a check, and an unknown name would give a null pointer.
// CODIGO_BARRAS is in both lists and gets both treatments.
const char* const kDigitBoxes[] = {"NCM", "CEST", "CODIGO_ANP", "CODIGO_BARRAS", "CODIGO_BARRAS_TRIB"};
const char* const kUpperBoxes[] = {"CODIGO_PRODUTO", "CODIGO_BARRAS", "NOME"};

// A stored value with its caption, for the integer columns chosen from a list.
struct Choice {
    const char* value;
    const char* caption;
};
constexpr Choice kIcmsModBc[] = {{"0", "0 - Margem Valor Agregado (%)"},
                                 {"1", "1 - Pauta (Valor)"},
                                 {"2", "2 - Preço Tabelado Máx. (valor)"},
                                 {"3", "3 - Valor da operação"}};
// The stored values are not the positions in the list: 2 is absent, so the second button stores
// "3" and the last, the eleventh, stores "12".
constexpr Choice kIcmsDesonMotivo[] = {
    {"1", "1 - Táxi"},
    {"3", "3 - Produtor Agropecuário"},
    {"4", "4 - Frotista/Locadora"},
    {"5", "5 - Diplomático/Consular"},
    {"6", "6 - Utilitários e Motocicletas da Amazônia Ocid. e Áreas de Livre Com."},
    {"7", "7 - SUFRAMA"},
    {"8", "8 - Venda a Órgão Público"},
    {"9", "9 - Outros. (NT 2011/004)"},
    {"10", "10 - Deficiente Condutor (Convênio ICMS 38/12)"},
    {"11", "11 - Deficiente Não Condutor"},
    {"12", "12 - Órgão de fomento e desenvolvimento agropecuário"}};
constexpr Choice kIcmsStModBc[] = {{"0", "0 - Preço tabelado ou máximo sugerido"},
                                   {"1", "1 - Lista Negativa (valor)"},
                                   {"2", "2 - Lista Positiva (valor)"},
                                   {"3", "3 - Lista Neutra (valor)"},
                                   {"4", "4 - Margem Valor Agregado (%)"},
                                   {"5", "5 - Pauta (valor)"}};
constexpr Choice kIndicadorProprietario[] = {
    {"0", "Item de propriedade do informante e em seu poder."},
    {"1", "Item de propriedade do informante em posse de terceiros."},
    {"2", "Item de propriedade de terceiros em posse do informante."}};

// The span refers to the constant arrays above without copying them, so an entry must point to an
// array that lives as long as the program.
struct ChoiceList {
    const char* field;
    const char* caption;
    int page;
    std::span<const Choice> choices;
};
const ChoiceList kChoiceLists[] = {
    {"ICMS_MODBC", "Modalidade da Base de Cálculo do ICMS", IcmsNormal, kIcmsModBc},
    {"ICMS_DESON_MOTIVO", "Motivo da Desoneração do ICMS", IcmsNormal, kIcmsDesonMotivo},
    {"ICMSST_MODBC", "Modalidade da Base de Cálculo do ICMS ST", IcmsSt, kIcmsStModBc},
    {"INDICADOR_PROPRIETARIO", "Indicador de Propriedade / Posse do Item", Proprietario, kIndicadorProprietario},
};

// The small buttons beside a field's control.
struct SideButton {
    const char* field;
    const char* name;
    const char* caption;
    int glyph;
    void (TFormEstoqueItem::*click)();
};
constexpr int kHintGlyph = 6, kLookupGlyph = 7, kClearGlyph = 2, kTableGlyph = 0;
// A field with several entries gets its buttons from left to right in this order. The name is the
// key in buttons_ and must be unique, or the later button replaces the earlier one there. The
// COFINS hint uses the PIS handler, because one text covers both.
const SideButton kSideButtons[] = {
    {"NCM", "BTNBUSCANCM", "Buscar", kLookupGlyph, &TFormEstoqueItem::BTNBUSCANCMClick},
    {"NCM", "BTNDICANCM", "", kHintGlyph, &TFormEstoqueItem::BTNDICANCMClick},
    {"CEST", "BTNDICACEST", "", kHintGlyph, &TFormEstoqueItem::BTNDICACESTClick},
    {"ID_UNIDADE", "BTNTABELAUNIDADE", "Cadastro", kTableGlyph, &TFormEstoqueItem::BTNTABELAUNIDADEClick},
    {"ID_GRUPO", "BTNTABELAGRUPO", "Cadastro", kTableGlyph, &TFormEstoqueItem::BTNTABELAGRUPOClick},
    {"ID_LOCAL", "BTNTABELALOCAL", "Cadastro", kTableGlyph, &TFormEstoqueItem::BTNTABELALOCALClick},
    {"ICMS_ID_ALIQUOTA", "BTNTABELAICMSALIQUOTA", "Cadastro", kTableGlyph,
     &TFormEstoqueItem::BTNTABELAICMSALIQUOTAClick},
    {"ORIGEM", "BTNDICAORIGEM", "", kHintGlyph, &TFormEstoqueItem::BTNDICAORIGEMClick},
    {"ICMS_TRIBUTACAO", "BTNDICAICMSTRIBUTACAO", "", kHintGlyph, &TFormEstoqueItem::BTNDICAICMSTRIBUTACAOClick},
    {"ICMSSN_TRIBUTACAO", "BTNDICACSOSN", "", kHintGlyph, &TFormEstoqueItem::BTNDICACSOSNClick},
    {"ICMS_MODBC", "BTNLIMPAICMSMODBC", "Limpar", kClearGlyph, &TFormEstoqueItem::BTNLIMPAICMSMODBCClick},
    {"ICMS_DESON_MOTIVO", "BTNLIMPAICMSDESONMOT", "Limpar", kClearGlyph, &TFormEstoqueItem::BTNLIMPAICMSDESONMOTClick},
    {"ICMSST_MODBC", "BTNLIMPAICMSST_MODBC", "Limpar", kClearGlyph, &TFormEstoqueItem::BTNLIMPAICMSST_MODBCClick},
    {"PIS_TRIBUTACAO", "BTNDICAPISTRIBUTACAO", "", kHintGlyph, &TFormEstoqueItem::BTNDICAPISTRIBUTACAOClick},
    {"COFINS_TRIBUTACAO", "BTNDICACOFINSTRIBUTACAO", "", kHintGlyph, &TFormEstoqueItem::BTNDICAPISTRIBUTACAOClick},
    {"CODIGO_ANP", "BTNDICACODIGOANP", "", kHintGlyph, &TFormEstoqueItem::BTNDICACODIGOANPClick},
    {"TRIB_ID_UNIDADE", "BTNLIMPATRIBUNIDADE", "Limpar", kClearGlyph, &TFormEstoqueItem::BTNLIMPATRIBUNIDADEClick},
    {"TRIB_ID_UNIDADE", "BTNDICATRIBUNIDADE", "", kHintGlyph, &TFormEstoqueItem::BTNDICATRIBUNIDADEClick},
    {"CALC_PROPRIETARIO_NOME", "BTNBUSCAPROPRIETARIO", "Buscar", kLookupGlyph,
     &TFormEstoqueItem::BTNBUSCAPROPRIETARIOClick},
    {"CALC_PROPRIETARIO_NOME", "BTNLIMPAPROPRIETARIO", "Limpar", kClearGlyph,
     &TFormEstoqueItem::BTNLIMPAPROPRIETARIOClick},
};

constexpr const char* kPhotoFilter = "Imagens JPG (*.jpg *.jpeg);;Todos os arquivos (*.*)";

// A picture of a blob field holding an image file's contents.
class DBImage : public QLabel, public ui::FieldDataLink {
public:
    DBImage(ui::DataSource* source, const std::string& field, QWidget* parent) : QLabel(parent) {
        setAlignment(Qt::AlignCenter);
        setMinimumSize(160, 160);
        Bind(source, field);
    }

protected:
    // A null field and contents that do not decode both end with a null pixmap and an empty label,
    // so a photo from the previous record does not stay on screen. The picture is scaled to the
    // minimum size rather than the current one: 800 x 600 pixels become 160 x 120.
    void ShowField() override {
        db::Field* f = Field();
        QPixmap picture;
        if (f && !f->IsNull()) {
            const std::string bytes = f->GetValue().AsString();
            picture.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), uint(bytes.size()));
        }
        if (picture.isNull())
            clear();
        else
            setPixmap(picture.scaled(minimumSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
};

// Looks at the three leading bytes with which JPEG data begins, and wants at least one byte more.
// It does not prove the rest readable; BTNSELECIONAFOTO1Click decodes the file before it asks.
bool IsJpeg(const std::string& bytes) { return bytes.size() > 3 && bytes.compare(0, 3, "\xFF\xD8\xFF") == 0; }

// Judges by the field's text, so a number 0 counts as filled when its text is "0". Rules that need
// a positive value test the number instead.
bool Filled(const db::Field& f) { return !f.AsString().empty(); }

// Stands between the reason and the group's name in the refusals about scale labels, putting the
// group on a line of its own.
const char* const kScaleLabelNote = "\r\n";

}  // namespace

TFormEstoqueItem::TFormEstoqueItem()
    : TFormBase("FormEstoqueItem", "ESTOQUE_ITEM", true, DeclareColumns),
      QRYUNIDADE(Dm().CONEXAO, Dm().Trans, "QRYUNIDADE", "FormEstoqueItem"),
      QRYGRUPO(Dm().CONEXAO, Dm().Trans, "QRYGRUPO", "FormEstoqueItem"),
      QRYLOCAL(Dm().CONEXAO, Dm().Trans, "QRYLOCAL", "FormEstoqueItem"),
      QRYALIQUOTA(Dm().CONEXAO, Dm().Trans, "QRYALIQUOTA", "FormEstoqueItem"),
      QRYSALDO(Dm().CONEXAO, Dm().Trans, "QRYSALDO", "FormEstoqueItem"),
      QRYCALCULA(Dm().CONEXAO, Dm().Trans, "QRYCALCULA", "FormEstoqueItem"),
      DTSUNIDADE(&QRYUNIDADE),
      DTSGRUPO(&QRYGRUPO),
      DTSLOCAL(&QRYLOCAL),
      DTSALIQUOTA(&QRYALIQUOTA),
      DTSSALDO(&QRYSALDO),
      DTSTIPOITEM(&Dm().MEMTIPOITEM) {
    SetFormCaption("Estoque - Cadastro de Itens");
    SetHelpTopic("estoqueitem");
    SetHeaderImage(27);
    // These flags are set before any record is edited. ICMS_TRIBUTACAO is left out because
    // ValidateRecord demands it only in some cases.
    for (std::string_view c : kRequired) QRY.FieldByName(std::string(c)).Required = true;

    QRYALIQUOTA.AddFields(tables::ALIQUOTA, {"ID", "NOME", "ICMS_ALIQUOTA"});
    QRYALIQUOTA.AddField("CALC_NOMECOMPLETO", FieldType::String, 150, false, db::FieldKind::Calculated);
    // The text shown in the rate list. A rate of 18 is appended to the name in parentheses with
    // two decimals and a percent sign; a negative rate shows the name alone.
    QRYALIQUOTA.OnCalcFields = [](db::Dataset& ds) {
        const double rate = ds.FieldByName("ICMS_ALIQUOTA").AsFloat();
        const std::string name = ds.FieldByName("NOME").AsString();
        ds.FieldByName("CALC_NOMECOMPLETO")
            .SetAsString(rate < 0 ? name : name + "(" + qk::FormatFloat("0.00", rate) + " %)");
    };
    // Up to three lookups run for a calculated row, one after another on the same QRYCALCULA.
    // Results are copied into strings before the query is closed, because the next lookup replaces
    // its SQL and rows. A missing unit or owner gives an empty text, and a record without ID a
    // balance of 0.
    QRY.OnCalcFields = [this](db::Dataset& ds) {
        db::Field& unit = ds.FieldByName("ID_UNIDADE");
        std::string sigla;
        if (!unit.IsNull()) {
            // Scoped to this block, so the query is closed again before LatestItemBalance uses it.
            ClosesOnExit closes(QRYCALCULA);
            Reopen(QRYCALCULA, {"SELECT SIGLA FROM UNIDADE_MEDIDA", "WHERE ID = :ID"}, {{"ID", unit.GetValue()}});
            if (!QRYCALCULA.IsEmpty()) sigla = QRYCALCULA.FieldByName("SIGLA").AsString();
        }
        ds.FieldByName("CALC_UNIDADE_ITEM").SetAsString(sigla);
        ds.FieldByName("CALC_SALDO").SetAsFloat(
            ds.FieldByName("ID").IsNull() ? 0 : LatestItemBalance(QRYCALCULA, ds.FieldByName("ID").GetValue()));
        db::Field& owner = ds.FieldByName("ID_PROPRIETARIO");
        std::string label;
        if (!owner.IsNull()) {
            ClosesOnExit closes(QRYCALCULA);
            Reopen(QRYCALCULA, {"SELECT P.ID, P.NOME, P.DOCUMENTO, P.UF_CIDADE", "FROM PESSOA P", "WHERE P.ID = :ID"},
                   {{"ID", owner.GetValue()}});
            if (!QRYCALCULA.IsEmpty())
                label = Funcoes::DescribePerson(QRYCALCULA.FieldByName("UF_CIDADE").AsString(),
                                                QRYCALCULA.FieldByName("DOCUMENTO").AsString(),
                                                QRYCALCULA.FieldByName("NOME").AsString());
        }
        ds.FieldByName("CALC_PROPRIETARIO_NOME").SetAsString(label);
    };
    // Loads the balance rows of the current item for the current user, newest month first. Without
    // an item it still opens the query, on ID 0, which is expected to match nothing, so the grid
    // empties instead of keeping the last item's rows. The clauses and the parameters are built in
    // the same branch, because the ID 0 form has no parameters to fill.
    auto history = [this](db::Dataset&) {
        const bool none = QRY.IsEmpty();
        Params p;
        std::vector<std::string> lines = {"SELECT * FROM ESTOQUE_SALDO"};
        if (none) {
            lines.push_back("WHERE ID = 0");
        } else {
            lines.push_back("WHERE ID_ITEM = :IDITEM");
            lines.push_back("AND ID_USUARIO = :IDUSUARIO");
            auto& user = Dm().QRYUSUARIO;
            p = {{"IDITEM", QRY.FieldByName("ID").GetValue()},
                 {"IDUSUARIO", user.Active() && !user.IsEmpty() ? user.FieldByName("ID").GetValue() : db::Value()}};
        }
        lines.push_back("ORDER BY ANO DESC, MES DESC");
        Reopen(QRYSALDO, lines, p);
    };
    // AfterOpen serves a new search result and AfterScroll a move within it. BTNMOVIMENTOClick
    // also counts on this: reopening QRY there brings the new balance into the history.
    QRY.AfterOpen = history;
    QRY.AfterScroll = history;

    // These queries feed the lookup controls built below, and ValidateRecord searches QRYUNIDADE
    // and QRYGRUPO again. BALANCA_INTEGRACAO is selected for that check alone, as no lookup shows
    // it.
    Reopen(QRYALIQUOTA, {"SELECT ID,NOME,ICMS_ALIQUOTA", "FROM ALIQUOTA", "ORDER BY NOME"});
    Reopen(QRYGRUPO, {"SELECT ID, NOME", "FROM ESTOQUE_GRUPO", "ORDER BY NOME"});
    Reopen(QRYLOCAL, {"SELECT ID,NOME", "FROM ESTOQUE_LOCAL", "ORDER BY NOME"});
    Reopen(QRYUNIDADE, {"SELECT ID, SIGLA, NOME, BALANCA_INTEGRACAO", "FROM UNIDADE_MEDIDA", "ORDER BY SIGLA"});

    EDTPESQUISACOD = AddSearchRow("Código", NewLineEdit("EDTPESQUISACOD", SearchPanel));
    EDTPESQUISANOME = AddSearchRow("Nome / Descrição Item", NewLineEdit("EDTPESQUISANOME", SearchPanel));
    EDTPESQUISANCM = AddSearchRow("NCM", NewLineEdit("EDTPESQUISANCM", SearchPanel));
    AcceptDigitsOnly(EDTPESQUISANCM);
    EDTPESQUISAGRUPO = AddSearchRow("Grupo", NewLineEdit("EDTPESQUISAGRUPO", SearchPanel));
    DBGrid1->AddColumn("CODIGO_PRODUTO", "Código do Item", 100);
    DBGrid1->AddColumn("CODIGO_BARRAS", "EAN / GTIN", 110);
    DBGrid1->AddColumn("NOME", "Nome / Descrição do Item", 300);
    DBGrid1->AddColumn("NCM", "NCM", 80);
    DBGrid1->AddColumn("CALC_UNIDADE_ITEM", "Unidade", 60);
    DBGrid1->AddColumn("VALOR_UNITARIO_VENDA", "Valor Venda", 90);
    DBGrid1->AddColumn("ICMS_TRIBUTACAO", "CST ICMS", 70);
    DBGrid1->AddColumn("CALC_SALDO", "Saldo Atual", 90);
    // The tabs come before UpdateButtons, which can set the state of a control only once it is in
    // the maps.
    BuildEditTab();
    BuildHistoryTab();
    UpdateButtons();
}

TFormEstoqueItem::~TFormEstoqueItem() = default;

// Builds the edit tab from the tables at the top. The order of the blocks is the order on screen:
// fields outside the detail pages first, then the page control below them. The page control is
// created at the start all the same, because its pages are the parents of the controls.
void TFormEstoqueItem::BuildEditTab() {
    PageControlDETALHES = new QTabWidget(TabSheetMANUTENCAO);
    PageControlDETALHES->setObjectName("PageControlDETALHES");
    // every tab whole: the window grows to its tabs rather than scroll them
    PageControlDETALHES->setUsesScrollButtons(false);
    std::vector<QFormLayout*> pages;
    for (auto* title : kPages) {
        auto* page = new QWidget;
        // The photo page gets no form layout, so pages holds seven layouts for eight tabs.
        // Indexing it by Page works because Foto is the last value; a page added after Foto would
        // shift the indexes.
        if (title != kPages[Foto]) pages.push_back(new QFormLayout(page));
        PageControlDETALHES->addTab(page, title);
    }
    // A field's control with the small buttons it has beside it.
    std::map<std::string, QWidget*> rows;
    // Puts a control into its page or into the edit tab. With no side button the control itself
    // becomes the row; otherwise the first matching button makes a container around the control,
    // and later ones join that container. NCM, for instance, ends as one row with its edit box,
    // "Buscar" and the hint button.
    auto place = [&](int page, const std::string& caption, QWidget* w, const std::string& field) {
        QWidget* row = w;
        for (auto& b : kSideButtons) {
            if (field != b.field) continue;
            // True for the first matching button alone, as row then points to the container.
            // Without this test a second button would wrap the control again and take it out of
            // the first container.
            if (row == w) {
                row = new QWidget(w->parentWidget());
                auto* line = new QHBoxLayout(row);
                line->setContentsMargins(0, 0, 0, 0);
                line->addWidget(w, 1);
            }
            auto* button = new QPushButton(QString::fromUtf8(b.caption), row);
            button->setObjectName(b.name);
            button->setAutoDefault(false);
            ui::ButtonGlyphs().AssignTo(button, b.glyph);
            ConnectClick(button, [this, click = b.click] { (this->*click)(); });
            row->layout()->addWidget(button);
            buttons_[b.name] = button;
        }
        // Keeps the widget that was really added to the layout, which may be the container. The
        // search for the CSOSN label below needs this one and not the control.
        rows[field] = row;
        if (page < 0)
            AddEditRow(caption, row);
        else
            AddRowTo(pages[size_t(page)], caption, row);
    };
    auto parentOf = [&](int page) { return page < 0 ? TabSheetMANUTENCAO : PageControlDETALHES->widget(page); };
    for (auto& b : kEditBoxes) {
        auto* e = new ui::DBEdit(&DTS, b.field, parentOf(b.page));
        e->setObjectName(QString("DBEdit") + b.field);
        controls_[b.field] = e;
        place(b.page, b.caption, e, b.field);
    }
    for (auto* f : kDigitBoxes)
        static_cast<ui::DBEdit*>(controls_[f])->OnKeyPress = ui::AsciiKeyFilter(&Funcoes::FilterDigitKey);
    for (auto* f : kUpperBoxes) TypeUpperCase(static_cast<ui::DBEdit*>(controls_[f]));
    DBEditCODIGO_PRODUTO = static_cast<ui::DBEdit*>(controls_["CODIGO_PRODUTO"]);
    DBEditCODIGO_BARRAS = static_cast<ui::DBEdit*>(controls_["CODIGO_BARRAS"]);
    DBEditNOME = static_cast<ui::DBEdit*>(controls_["NOME"]);
    DBEdit10 = static_cast<ui::DBEdit*>(controls_["NCM"]);
    // Replaces the name given by the loop, while the key in controls_ stays "NCM".
    DBEdit10->setObjectName("DBEdit10");
    // Leaving the NCM box looks for a matching CEST, so the user often need not type it.
    DBEdit10->OnExit = [this] { DBEdit10Exit(); };
    DBEditCEST = static_cast<ui::DBEdit*>(controls_["CEST"]);

    auto* profit = new QPushButton("Calcular Lucro", TabSheetMANUTENCAO);
    profit->setObjectName("BTNCALCULALUCRO");
    ConnectClick(profit, [this] { BTNCALCULALUCROClick(); });
    AddEditRow("", profit);

    // Links a field to a list: the list's ID goes into the record and listField is what the user
    // sees. ID_UNIDADE and TRIB_ID_UNIDADE share DTSUNIDADE, so reloading QRYUNIDADE refreshes
    // both.
    auto lookup = [&](const char* field, ui::DataSource* list, const char* listField, int page, const char* caption) {
        auto* l = new ui::DBLookupComboBox(parentOf(page));
        l->setObjectName(QString("DBLookupComboBox") + field);
        l->setSource(&DTS);
        l->setDataField(field);
        l->setListSource(list);
        l->setKeyField("ID");
        l->setListField(listField);
        controls_[field] = l;
        place(page, caption, l, field);
    };
    lookup("ID_UNIDADE", &DTSUNIDADE, "SIGLA", -1, "Unidade de Medida");
    lookup("ID_GRUPO", &DTSGRUPO, "NOME", -1, "Grupo");
    lookup("ID_LOCAL", &DTSLOCAL, "NOME", -1, "Local");
    lookup("TIPO_ITEM", &DTSTIPOITEM, "NOME", -1, "Tipo do Item");
    lookup("ICMS_ID_ALIQUOTA", &DTSALIQUOTA, "CALC_NOMECOMPLETO", IcmsNormal, "Alíquota (%) ICMS");
    lookup("TRIB_ID_UNIDADE", &DTSUNIDADE, "SIGLA", Complementares, "Unidade Tributável");

    // The list is split into stored codes and captions, which must stay in the same order, as the
    // position links the two.
    auto combo = [&](const char* field, std::span<const codes::CodeText> list, int page, const char* caption) {
        auto* c = new ui::DBComboBox(PageControlDETALHES->widget(page));
        const codes::CodeItems items = codes::ItemsOf(list);
        c->setItems(items.values, items.captions);
        c->Bind(&DTS, field);
        c->setObjectName(QString("DBComboBox") + field);
        controls_[field] = c;
        place(page, caption, c, field);
        return c;
    };
    combo("ORIGEM", pcnConversao::OrigDescricoes(), IcmsNormal, "Origem");
    combo("ICMS_TRIBUTACAO", pcnConversao::CSTICMSDescricoes(), IcmsNormal, "Tributação ICMS (CST)");
    DBComboBoxCSOSN = combo("ICMSSN_TRIBUTACAO", pcnConversao::CSOSNDescricoes(), IcmsNormal, "CSOSN");
    DBComboBoxCSOSN->setObjectName("DBComboBoxCSOSN");
    // Asks by the row container, since a form layout knows a label by the widget added beside it.
    // The result can be null, which is why the uses here and in FormShow test it.
    LabelTITULOCSOSN = qobject_cast<QLabel*>(pages[IcmsNormal]->labelForField(rows["ICMSSN_TRIBUTACAO"]));
    if (LabelTITULOCSOSN) LabelTITULOCSOSN->setObjectName("LabelTITULOCSOSN");
    combo("PIS_TRIBUTACAO", pcnConversao::CSTPISCOFINSDescricoes(), PisCofins, "Tributação PIS");
    combo("COFINS_TRIBUTACAO", pcnConversao::CSTPISCOFINSDescricoes(), PisCofins, "Tributação COFINS");

    for (auto& l : kChoiceLists) {
        std::vector<std::string> captions, values;
        for (auto& c : l.choices) {
            values.emplace_back(c.value);
            captions.emplace_back(c.caption);
        }
        auto* g = new ui::DBRadioGroup(QString::fromUtf8(l.caption), captions, values, parentOf(l.page));
        g->setObjectName(QString("DBRadioGroup") + l.field);
        // Lists of more than four choices are set in two columns. The eleven exemption reasons and
        // the six ST methods are split this way; the four ICMS methods and the three ownership
        // choices stay in one.
        if (l.choices.size() > 4) g->setColumns(2);
        g->setSource(&DTS);
        g->setDataField(l.field);
        controls_[l.field] = g;
        place(l.page, "", g, l.field);
    }
    // The owner is shown as plain text and changed with its two side buttons, so it goes through
    // place like the editable fields in order to get them.
    auto* owner = new ui::DBText(&DTS, "CALC_PROPRIETARIO_NOME", parentOf(Proprietario));
    owner->setObjectName("DBTextCALC_PROPRIETARIO_NOME");
    place(Proprietario, "Proprietário / Terceiro", owner, "CALC_PROPRIETARIO_NOME");
    AddEditRow("", PageControlDETALHES);
    BuildPhotoPage(PageControlDETALHES->widget(Foto));
}

// Lays out the photo above its two buttons. The buttons are filed in buttons_ under their object
// names, where UpdateButtons finds them and enables them during editing.
void TFormEstoqueItem::BuildPhotoPage(QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    DBImageFOTO1 = new DBImage(&DTS, "FOTO1", page);
    DBImageFOTO1->setObjectName("DBImageFOTO1");
    layout->addWidget(DBImageFOTO1, 1);
    auto* line = new QHBoxLayout;
    for (auto [name, caption, click] : {std::tuple{"BTNSELECIONAFOTO1", "Incluir Foto...", &TFormEstoqueItem::BTNSELECIONAFOTO1Click},
                                        std::tuple{"BTNLIMPARFOTO1", "Excluir Foto", &TFormEstoqueItem::BTNLIMPARFOTO1Click}}) {
        auto* b = NewButton(name, caption, page);
        ConnectClick(b, [this, handler = click] { (this->*handler)(); });
        line->addWidget(b);
        buttons_[name] = b;
    }
    layout->addLayout(line);
}

// Adds the tab with the monthly balances that the history handler loads. The panels above and
// below the grid read the item from DTS, while the grid reads QRYSALDO, so both follow the same
// current item.
void TFormEstoqueItem::BuildHistoryTab() {
    TabSheetHISTORICO = new QWidget;
    TabSheetHISTORICO->setObjectName("TabSheetHISTORICO");
    PageControl1->addTab(TabSheetHISTORICO, "Histórico Mensal");
    auto* layout = new QVBoxLayout(TabSheetHISTORICO);
    auto* header = new QWidget(TabSheetHISTORICO);
    AddFieldPanel(header, &DTS, {{"Código do Item", "CODIGO_PRODUTO"}, {"Nome / Descrição do Item", "NOME"}});
    layout->addWidget(header);
    DBGridSALDO = new ui::DBGrid(TabSheetHISTORICO);
    DBGridSALDO->setObjectName("DBGridSALDO");
    DBGridSALDO->setSource(&DTSSALDO);
    DBGridSALDO->AddColumn("ANO", "ANO", 60);
    DBGridSALDO->AddColumn("MES", "MÊS", 50);
    DBGridSALDO->AddColumn("VALOR_CUSTO_MEDIO", "Custo Médio R$", 110);
    DBGridSALDO->AddColumn("SALDO", "Saldo / Quantidade", 130);
    layout->addWidget(DBGridSALDO, 1);
    PopupMenuSALDO = new QMenu(this);
    PopupMenuSALDO->setObjectName("PopupMenuSALDO");
    MenuItem1 = PopupMenuSALDO->addAction("Atualizar Saldo");
    MenuItem1->setObjectName("MenuItem1");
    connect(MenuItem1, &QAction::triggered, this, [this] { ui::Guarded([this] { MenuItem1Click(); }); });
    // With this policy the grid emits a signal in place of opening a menu itself. The position is
    // relative to the viewport and has to be mapped to the screen before the menu can open there.
    DBGridSALDO->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGridSALDO, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenuSALDO->popup(DBGridSALDO->viewport()->mapToGlobal(at)); });
    auto* footer = new QWidget(TabSheetHISTORICO);
    AddFieldPanel(footer, &DTS, {{"Saldo Atual", "CALC_SALDO"}});
    layout->addWidget(footer);
    auto* move = NewButton("BTNMOVIMENTO", "Movimentar", TabSheetHISTORICO);
    ConnectClick(move, [this] { BTNMOVIMENTOClick(); });
    layout->addWidget(move);
    buttons_["BTNMOVIMENTO"] = move;
}

// Returns 0 when no user record is available. Callers treat that 0 differently: FormShow shows the
// CSOSN controls for 0 and 1, while ValidateRecord applies the Simples Nacional rules for exactly
// 1.
int TFormEstoqueItem::CompanyRegime() const {
    auto& user = Dm().QRYUSUARIO;
    return user.Active() && !user.IsEmpty() ? user.FieldByName("REGIME_TRIBUTARIO").AsInteger() : 0;
}

void TFormEstoqueItem::FormShow() {
    TFormBase::FormShow();
    PageControlDETALHES->setCurrentIndex(IcmsNormal);
    Dm().SetMoneyFormats(QRY);
    Dm().SetMoneyFormats(QRYSALDO);
    const bool simples = CompanyRegime() <= 1;
    // The control, its label and its hint button are hidden together, or a label or button would
    // remain without its field.
    DBComboBoxCSOSN->setVisible(simples);
    if (LabelTITULOCSOSN) LabelTITULOCSOSN->setVisible(simples);
    buttons_["BTNDICACSOSN"]->setVisible(simples);
}

// Uses find and not operator[], because the latter would insert a null pointer for a name not
// built yet, and the next call through it would crash. The lookups and photo buttons work while
// editing; the movement button is the reverse, since a movement needs a record that is not being
// changed.
void TFormEstoqueItem::UpdateButtons() {
    TFormBase::UpdateButtons();
    const bool editing = QRY.IsEditing();
    for (auto* f : {"ICMS_ID_ALIQUOTA", "ID_GRUPO", "ID_LOCAL", "TIPO_ITEM", "ID_UNIDADE", "TRIB_ID_UNIDADE"})
        if (auto it = controls_.find(f); it != controls_.end()) it->second->setEnabled(editing);
    for (auto* b : {"BTNSELECIONAFOTO1", "BTNLIMPARFOTO1"})
        if (auto it = buttons_.find(b); it != buttons_.end()) it->second->setEnabled(editing);
    if (auto it = buttons_.find("BTNMOVIMENTO"); it != buttons_.end()) it->second->setEnabled(!editing);
}

void TFormEstoqueItem::BTNBUSCAClick() {
    TFormBase::BTNBUSCAClick();
    const std::string code = EDTPESQUISACOD->text().toStdString();
    std::vector<std::string> lines = {"SELECT I.* ", "FROM ESTOQUE_ITEM I", "JOIN ESTOQUE_GRUPO G ON (G.ID = I.ID_GRUPO)",
                                      "WHERE 0 = 0"};
    Params params;
    lines.push_back("AND " + TextMatch(params, "NOME", EDTPESQUISANOME->text().toStdString(), TextAt::Anywhere, {"I.NOME"}));
    AddItemFilters(lines, params, EDTPESQUISAGRUPO->text().toStdString(), code);
    const std::string ncm = EDTPESQUISANCM->text().toStdString();
    if (!ncm.empty()) {
        // Matches the whole code, so the first four digits of an eight-digit NCM find nothing. An
        // empty box adds no condition.
        lines.push_back("AND I.NCM = :NCM");
        params.emplace_back("NCM", ncm);
    }
    lines.push_back("");
    if (!SortField().empty()) lines.push_back("ORDER BY " + SortField());
    Reopen(QRY, lines, params);
}

// Proposes a code from the number NextId returns: 41 gives "42". It is a suggestion that the user
// may overwrite, and ValidateRecord still refuses one that another item has. New items also start
// with item type "00" and ownership indicator 0, which goes with no owner.
void TFormEstoqueItem::ProposeCode() {
    QRY.FieldByName("CODIGO_PRODUTO").SetAsString(std::to_string(Dm().NextId("ESTOQUE_ITEM", 0) + 1));
    QRY.FieldByName("TIPO_ITEM").SetAsString("00");
    QRY.FieldByName("INDICADOR_PROPRIETARIO").SetAsInteger(0);
}

void TFormEstoqueItem::BTNINCLUSAOClick() {
    TFormBase::BTNINCLUSAOClick();
    // Many amounts and rates are in kRequired and may not be left empty, so they start at zero.
    // This and the proposal need the record started by the base call.
    Dm().ZeroEmptyFloatFields(QRY, true);
    ProposeCode();
}

// Works out the selling price as a markup on cost: a cost of 80 with 25 percent gives a margin of
// 20 and a price of 100. The margin alone is rounded, half to even, before it is added. Outside
// editing the button does nothing.
void TFormEstoqueItem::BTNCALCULALUCROClick() {
    if (!QRY.IsEditing()) return;
    const double rate = QRY.FieldByName("PERC_LUCRO").AsFloat() / 100;
    const double cost = QRY.FieldByName("VALOR_UNITARIO_CUSTO").AsFloat();
    const qk::Money margin = qk::Money::FromDouble(cost * rate, qk::RoundMode::HalfEven);
    QRY.FieldByName("VALOR_UNITARIO_VENDA").SetAsFloat(cost + margin.ToDouble());
}

// Fills an empty CEST from the NCM and leaves a filled one alone, so that a CEST chosen by the
// user is not lost when the focus passes through the box.
void TFormEstoqueItem::DBEdit10Exit() {
    if (!QRY.IsEditing()) return;
    if (QRY.FieldByName("NCM").AsString().empty() || !QRY.FieldByName("CEST").AsString().empty()) return;
    const std::string ncm8 = Funcoes::ESQ_PAD(qk::OnlyDigits(QRY.FieldByName("NCM").AsString()), '0', 8);
    db::Query& q = Dm().QRYVALIDA;
    ClosesOnExit closes(q);
    // Runs one search and copies the code out before the next call reopens the same query. An
    // empty string means that no row matched.
    auto first = [&](const char* condition, const std::string& value) {
        Reopen(q, {"SELECT TC.CODIGO_CEST ", "FROM CEST TC", " JOIN CEST_NCM TCN ON(TC.ID = TCN.ID_CEST)", condition},
               {{"NCM", value}});
        return q.IsEmpty() ? std::string() : q.FieldByName("CODIGO_CEST").AsString();
    };
    std::string cest = first("WHERE TCN.CODIGO_NCM = :NCM", ncm8);
    // Goes from the most precise match to the widest. For 84713012 the whole code is tried first,
    // then 8471301%, 847130% and so on down to 84%, stopping at the first hit. That is at most
    // seven queries; without a hit the CEST stays empty.
    for (int k = 7; cest.empty() && k >= 2; --k) cest = first("WHERE TCN.CODIGO_NCM LIKE :NCM", ncm8.substr(0, k) + "%");
    if (!cest.empty()) QRY.FieldByName("CEST").SetAsString(cest);
}

void TFormEstoqueItem::BTNBUSCANCMClick() {
    if (!QRY.IsEditing()) return;
    TFormSelecionaNCM picker(this);
    // Both cancelling and accepting an empty list leave the NCM as it was.
    if (picker.ShowModal() != ui::ModalResult::Ok || picker.QRY.IsEmpty()) return;
    QRY.FieldByName("NCM").SetAsString(picker.QRY.FieldByName("CODIGO").AsString());
}

void TFormEstoqueItem::BTNBUSCAPROPRIETARIOClick() {
    if (!QRY.IsEditing()) return;
    TFormSelecionaPessoa picker(this);
    if (picker.ShowModal() != ui::ModalResult::Ok || picker.QRY.IsEmpty()) return;
    auto p = [&](const char* name) { return picker.QRY.FieldByName(name).AsString(); };
    QRY.FieldByName("ID_PROPRIETARIO").SetValue(picker.QRY.FieldByName("ID").GetValue());
    // The calculated name is written by hand so that the new owner shows at once. It is built by
    // the same DescribePerson call as in QRY.OnCalcFields, so a later recalculation gives the same
    // form of text.
    QRY.FieldByName("CALC_PROPRIETARIO_NOME").SetAsString(Funcoes::DescribePerson(p("UF_CIDADE"), p("DOCUMENTO"), p("NOME")));
}

void TFormEstoqueItem::BTNLIMPAPROPRIETARIOClick() {
    if (!QRY.IsEditing() || !ui::Confirm("Confirma Apagar o Proprietário / Terceiro ?")) return;
    QRY.FieldByName("ID_PROPRIETARIO").Clear();
    // The shown name has to go together with the ID, or the page would still display an owner that
    // the record no longer has.
    QRY.FieldByName("CALC_PROPRIETARIO_NOME").Clear();
}

// Stores a chosen picture in the record being edited. The file is decoded first, so that something
// other than an image is refused before the field changes. A JPEG is then kept byte for byte, with
// no loss from a second compression, while other formats are converted.
void TFormEstoqueItem::BTNSELECIONAFOTO1Click() {
    if (!QRY.IsEditing()) return;
    const std::string file = ui::Dialogs().PickFile({"Incluir Foto...", "", kPhotoFilter, false});
    if (file.empty()) return;
    std::string bytes = qk::ReadWholeFile(file);
    QImage picture;
    if (!picture.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), int(bytes.size())))
        throw std::runtime_error("O arquivo selecionado não é uma imagem válida:\r\n" + file);
    // The column holds JPEG contents: a picture of another kind is stored converted.
    if (!IsJpeg(bytes)) {
        QByteArray jpeg;
        QBuffer out(&jpeg);
        out.open(QIODevice::WriteOnly);
        if (!picture.save(&out, "JPG")) throw std::runtime_error("Não foi possível converter a imagem para JPEG:\r\n" + file);
        bytes.assign(jpeg.constData(), size_t(jpeg.size()));
    }
    QRY.FieldByName("FOTO1").SetValue(db::Value(std::move(bytes)));
}

void TFormEstoqueItem::BTNLIMPARFOTO1Click() {
    if (!QRY.IsEditing() || !ui::Confirm("Deseja mesmo Excluir a Foto ?")) return;
    QRY.FieldByName("FOTO1").Clear();
}

// Sets the column to null in the record being edited, and does nothing otherwise. The buttons
// built on it therefore need no check of their own.
void TFormEstoqueItem::ClearWhileEditing(const char* column) {
    if (QRY.IsEditing()) QRY.FieldByName(column).Clear();
}

void TFormEstoqueItem::BTNLIMPAICMSMODBCClick() { ClearWhileEditing("ICMS_MODBC"); }
void TFormEstoqueItem::BTNLIMPAICMSDESONMOTClick() { ClearWhileEditing("ICMS_DESON_MOTIVO"); }
void TFormEstoqueItem::BTNLIMPAICMSST_MODBCClick() { ClearWhileEditing("ICMSST_MODBC"); }

void TFormEstoqueItem::BTNLIMPATRIBUNIDADEClick() {
    // Unit and conversion factor are cleared as a pair, because ValidateRecord refuses either one
    // without the other.
    ClearWhileEditing("TRIB_ID_UNIDADE");
    ClearWhileEditing("TRIB_CONVERTE");
}

// Opens another registration as a dialog and then reloads the list behind a lookup. The inner
// block destroys the dialog before the reload. The list is reloaded whatever the dialog's result,
// since records may have been saved before it was closed. Each caller must pass the query that
// shows the table of the form it opens.
template <class Form>
void TFormEstoqueItem::OpenRegistration(db::Query& list) {
    {
        Form form;
        form.ShowModal();
    }
    list.Close();
    list.Open();
}

void TFormEstoqueItem::BTNTABELAGRUPOClick() { OpenRegistration<TFormEstoqueGrupo>(QRYGRUPO); }
void TFormEstoqueItem::BTNTABELALOCALClick() { OpenRegistration<TFormEstoqueLocal>(QRYLOCAL); }
void TFormEstoqueItem::BTNTABELAUNIDADEClick() { OpenRegistration<TFormUnidadeMedida>(QRYUNIDADE); }
void TFormEstoqueItem::BTNTABELAICMSALIQUOTAClick() { OpenRegistration<TFormAliquota>(QRYALIQUOTA); }

// The hint describes the NCM in the current record, even one not saved yet, and works outside
// editing too.
void TFormEstoqueItem::BTNDICANCMClick() { ui::ShowMessage(Dm().DescribeNcmIbpt(QRY.FieldByName("NCM").AsString())); }
void TFormEstoqueItem::BTNDICACESTClick() { ui::ShowMessage(Dm().DescribeCest(QRY.FieldByName("CEST").AsString())); }
void TFormEstoqueItem::BTNDICAORIGEMClick() {
    ui::ShowMessage(OriginCodesHint());
}
void TFormEstoqueItem::BTNDICAICMSTRIBUTACAOClick() {
    ui::ShowMessage(IcmsCstHint());
}
void TFormEstoqueItem::BTNDICACSOSNClick() {
    ui::ShowMessage(CsosnHint());
}
void TFormEstoqueItem::BTNDICAPISTRIBUTACAOClick() {
    ui::ShowMessage(PisCofinsCstHint());
}
void TFormEstoqueItem::BTNDICACODIGOANPClick() {
    ui::ShowMessage(
        "Código de produto da ANP (Agência Nacional do Petróleo)\r\n\r\nInformar apenas para operações com "
        "combustíveis líquidos e lubrificantes.\r\n\r\nPor exemplo:\r\nGLP = 210203001");
}
void TFormEstoqueItem::BTNDICATRIBUNIDADEClick() {
    ui::ShowMessage("exemplo do Gás de cozinha (GLP)... 1 botijão, unidade tributável é KG... melhor esse texto aqui..");
}

// Records a manual movement for the selected item and rebuilds its balance. It leaves at once
// while the record is being edited, in line with the disabled button. StockPort has to be set
// before the button can be used.
void TFormEstoqueItem::BTNMOVIMENTOClick() {
    if (QRY.IsEditing()) return;
    if (QRY.IsEmpty()) throw std::runtime_error("Selecione um Item!");
    // Taken now because the final search replaces the records in QRY.
    const int id = QRY.FieldByName("ID").AsInteger();
    TFormEstoqueSaldo balance;
    // the movement's own rebuild and this one wait for another station's rows once, together
    const SharedBalanceDeadline oneWait;
    const std::optional<qk::DateTime> moved = StockPort->ManualMovement(id, QRY.FieldByName("ID_UNIDADE").AsInteger());
    // No value means that no movement was made, so there is nothing to rebuild or reload.
    if (!moved) return;
    try {
        // The rebuild covers the year and month of the movement itself, which need not be the
        // current ones.
        balance.RecalculateItemBalance(moved->Year(), moved->Month(), id);
    } catch (const BalancePending&) {
        // the movement's save already told these words for this item; its record rebuilds it later
    }
    // Narrows the list to the moved item. Reopening recalculates CALC_SALDO and, through
    // AfterOpen, reloads the monthly history.
    Reopen(QRY, {"SELECT * FROM ESTOQUE_ITEM", "WHERE ID = :ID"}, {{"ID", id}});
}

// Rebuilds the balance of the month selected in the history grid. Both the item and the month are
// checked first, as either list may be empty, and year and month are read before the question so
// that the user confirms the very values used.
void TFormEstoqueItem::MenuItem1Click() {
    if (QRY.IsEmpty()) throw std::runtime_error("Selecione um Item.");
    if (!QRYSALDO.Active() || QRYSALDO.IsEmpty()) throw std::runtime_error("Selecione a competência (Ano e mês).");
    const int year = QRYSALDO.FieldByName("ANO").AsInteger(), month = QRYSALDO.FieldByName("MES").AsInteger();
    if (!ui::Confirm("Confirma Atualizar Saldo do Item ?\r\nAno " + std::to_string(year) + " e mês " +
                     std::to_string(month)))
        return;
    try {
        TFormEstoqueSaldo balance;
        balance.RecalculateItemBalance(year, month, QRY.FieldByName("ID").AsInteger());
    } catch (const BalancePending& e) {
        // Thrown again with the same codes but a flag that fits this call. The reload below is
        // then skipped, as the balance was not rebuilt.
        throw BalancePending(e.Codes(), false);  // no movement was saved here
    }
    QRYSALDO.Close();
    QRYSALDO.Open();
}

void TFormEstoqueItem::RefuseOnPage(int page, QWidget* control, const std::string& message) {
    // The page has to come to the front before the refusal, since a control on a hidden page
    // cannot take the focus. A negative page stands for the edit tab itself and changes nothing.
    if (page >= 0) PageControlDETALHES->setCurrentIndex(page);
    RefuseAt(control, message);
}

// Checks the record in stages: identity and price, NCM and CEST, links to other tables, scale
// codes, taxes and ownership, then the general required fields. Refusals leave by exception, so
// later steps may rely on earlier ones. Some fields are also tidied on the way, which is why the
// values are read again where it matters. The questions to the user come last.
void TFormEstoqueItem::ValidateRecord() {
    TFormBase::ValidateRecord();
    auto f = [&](const char* name) -> db::Field& { return QRY.FieldByName(name); };
    // Tests with count because operator[] would add an empty entry for an unknown name. Such a
    // name yields a null control.
    auto at = [&](const char* name) { return controls_.count(name) ? controls_[name] : nullptr; };
    db::Query& valida = Dm().QRYVALIDA;

    if (f("CODIGO_PRODUTO").AsString().empty()) RefuseAt(DBEditCODIGO_PRODUTO, "Informe o Código do Item");
    if (CountOtherRows("WHERE CODIGO_PRODUTO = :CODIGO_PRODUTO", {{"CODIGO_PRODUTO", f("CODIGO_PRODUTO").GetValue()}}) > 0)
        throw std::runtime_error("Código já cadastrado em outro registro!");
    if (f("NOME").AsString().empty()) RefuseAt(DBEditNOME, "Informe o Nome / Descrição do Item");
    // The barcode is optional. When given, its form is checked first and then that no other item
    // uses it.
    if (Filled(f("CODIGO_BARRAS"))) {
        Funcoes::CheckGtin(f("CODIGO_BARRAS").AsString());
        if (CountOtherRows("WHERE CODIGO_BARRAS = :CODIGO_BARRAS", {{"CODIGO_BARRAS", f("CODIGO_BARRAS").GetValue()}}) > 0)
            throw std::runtime_error("Código de Barras / GTIN já cadastrado em outro registro!");
    }
    if (f("VALOR_UNITARIO_VENDA").AsFloat() <= 0)
        RefuseAt(at("VALOR_UNITARIO_VENDA"), "Informe o Valor Unitário de Venda !");
    const std::string ncm = f("NCM").AsString();
    // The NCM "00" is a special case: it skips the length rule, clears the CEST and later also
    // skips the two table lookups. Any other code must have exactly eight characters, and its CEST
    // is reduced to digits, being written back only when that changes it.
    if (ncm != "00") {
        if (ncm.size() != 8) RefuseAt(DBEdit10, "Informe o Código NCM com 8 (OITO) dígitos!");
        const std::string cest = qk::OnlyDigits(f("CEST").AsString());
        if (f("CEST").AsString() != cest) f("CEST").SetAsString(cest);
    } else {
        f("CEST").Clear();
    }
    if (!Filled(f("ID_GRUPO"))) RefuseAt(at("ID_GRUPO"), "Informe o Grupo do Item");
    if (!Filled(f("ID_LOCAL"))) RefuseAt(at("ID_LOCAL"), "Informe o Local do Item");
    if (!Filled(f("ID_UNIDADE"))) RefuseAt(at("ID_UNIDADE"), "Informe a Unidade de Medida do Item");

    // A unit linked to a scale puts limits on the item code; "N" or an empty setting means no
    // link. Code "A12" is refused for its letter, "0123" for the leading zero and "1234567" for
    // its seven digits, while "123456" passes.
    if (QRYUNIDADE.Locate("ID", {f("ID_UNIDADE").GetValue()}) &&
        QRYUNIDADE.FieldByName("BALANCA_INTEGRACAO").AsString() != "N" &&
        !QRYUNIDADE.FieldByName("BALANCA_INTEGRACAO").AsString().empty()) {
        const std::string code = f("CODIGO_PRODUTO").AsString();
        // The group's name closes the message, as the label printer groups codes by it.
        const std::string group = QRYGRUPO.Locate("ID", {f("ID_GRUPO").GetValue()})
                                      ? "Grupo: " + QRYGRUPO.FieldByName("NOME").AsString()
                                      : std::string();
        const std::string why = "Pois a Unidade de Comercialização é utilizada para a emissão de Etiqueta de Balança.";
        if (!qk::IsDigits(code))
            RefuseAt(DBEditCODIGO_PRODUTO, "O Código do Item possui caracteres Inválidos!\r\r" + why + kScaleLabelNote + group);
        // The first character can be read because an empty code was refused at the start.
        if (code[0] == '0')
            RefuseAt(DBEditCODIGO_PRODUTO, "O Código do Item Não permite ZEROS à Esquerda!\r\r" + why + kScaleLabelNote + group);
        if (code.size() > 6)
            RefuseAt(DBEditCODIGO_PRODUTO,
                     "O Código do Item Não pode conter mais de 6 (SEIS) caracteres numéricos!\r\n\r\n" + why +
                         kScaleLabelNote + group);
    }
    // Taxable unit and conversion factor belong together: both empty or both filled. A taxable
    // unit must also differ from the sales unit, as a conversion between equal units would say
    // nothing.
    const bool tribUnit = Filled(f("TRIB_ID_UNIDADE"));
    if (tribUnit && f("TRIB_ID_UNIDADE").AsInteger() == f("ID_UNIDADE").AsInteger())
        RefuseOnPage(Complementares, at("TRIB_ID_UNIDADE"), "Informe a Unidade Tributável DIFERENTE da Unidade de Medida !");
    if (tribUnit && !Filled(f("TRIB_CONVERTE")))
        RefuseOnPage(Complementares, at("TRIB_CONVERTE"),
                     "Quando informar a Unidade Tributável também deve ser informado o Fator de Conversão !");
    if (!tribUnit && Filled(f("TRIB_CONVERTE")))
        RefuseOnPage(Complementares, at("TRIB_CONVERTE"),
                     "Fator de Conversão deve ser informado apenas quando informar a Unidade Tributável !");
    if (!Filled(f("ORIGEM"))) RefuseOnPage(IcmsNormal, at("ORIGEM"), "Informe a Origem.");
    // a company of the Simples Nacional taxes its items by the CSOSN; the CST is
    // still asked of goods whose ST was charged before (CSOSN 500), as their notes take it
    const bool bySimples = CompanyRegime() == 1 && Filled(f("ICMSSN_TRIBUTACAO")) &&
                           Trim(f("ICMSSN_TRIBUTACAO").AsString()) != "500";
    // For regime 1, a CSOSN of 102 makes the CST optional, whereas 500 or an empty CSOSN still
    // asks for it. In other regimes the CST is always asked for.
    if (!bySimples && !Filled(f("ICMS_TRIBUTACAO")))
        RefuseOnPage(IcmsNormal, at("ICMS_TRIBUTACAO"), "Informe a Tributação do ICMS.");
    if (!Filled(f("ICMS_ID_ALIQUOTA")))
        RefuseOnPage(IcmsNormal, at("ICMS_ID_ALIQUOTA"), "Informe a Alíquota (%) de ICMS Normal.");
    if (CompanyRegime() == 1) {
        if (!Filled(f("ICMSSN_TRIBUTACAO")))
            RefuseOnPage(IcmsNormal, DBComboBoxCSOSN, "Para Simples Nacional, informe o CSOSN.");
        // CST 60 and CSOSN 500 both describe goods whose ST was charged earlier, so for regime 1
        // this CST is not accepted with a different CSOSN.
        if (f("ICMS_TRIBUTACAO").AsString() == "60" && f("ICMSSN_TRIBUTACAO").AsString() != "500")
            RefuseOnPage(IcmsNormal, DBComboBoxCSOSN,
                         "Para Item com Substituição Tributária, informe o CSOSN igual a 500.");
    }
    // Compares as Money rather than as raw doubles, so a tiny binary error at the limit does not
    // cause a refusal. Both ends are allowed: 0 and 100 pass, while -1 and 101 are refused.
    auto percent = [&](const char* name) { return qk::Money::FromDouble(f(name).AsFloat()); };
    const qk::Money zero, hundred = qk::Money::FromInt(100);
    if (percent("ICMS_PERC_REDUC_BC") < zero || percent("ICMS_PERC_REDUC_BC") > hundred)
        RefuseOnPage(IcmsNormal, at("ICMS_PERC_REDUC_BC"), "Percentual (%) inválido de Redução da Base de Cálculo do ICMS . ");
    if (percent("ICMS_PERC_DIFERIDO") < zero || percent("ICMS_PERC_DIFERIDO") > hundred)
        RefuseOnPage(IcmsNormal, at("ICMS_PERC_DIFERIDO"), "Percentual (%) inválido de Diferimento do ICMS. ");
    if (!Filled(f("PIS_TRIBUTACAO")))
        RefuseOnPage(PisCofins, at("PIS_TRIBUTACAO"), "Informe o Código de Tributação PIS do Item");
    if (!Filled(f("COFINS_TRIBUTACAO")))
        RefuseOnPage(PisCofins, at("COFINS_TRIBUTACAO"), "Informe o Código de Tributação COFINS do Item");
    // Punctuation is dropped before counting, and the field keeps the digits alone. The code is
    // optional; when it has digits, there must be at least eight.
    const std::string anp = qk::OnlyDigits(f("CODIGO_ANP").AsString());
    if (Filled(f("CODIGO_ANP"))) f("CODIGO_ANP").SetAsString(anp);
    if (!anp.empty() && anp.size() < 8)
        RefuseOnPage(Complementares, at("CODIGO_ANP"), "Informe corretamente o Código ANP, com no mínimo 8 caracteres !");
    // Indicator 0 means the company's own item in its own hands and takes no owner; 1 and 2
    // involve a third party and require one. No control is passed, as the owner is displayed as
    // text and chosen with a button.
    const int indicator = f("INDICADOR_PROPRIETARIO").AsInteger();
    if (indicator < 1 && Filled(f("ID_PROPRIETARIO")))
        RefuseOnPage(Proprietario, nullptr, "Não informar o Proprietário / Terceiro.");
    if (indicator >= 1 && !Filled(f("ID_PROPRIETARIO")))
        RefuseOnPage(Proprietario, nullptr, "Deve selecionar o Proprietário / Terceiro.");
    // Placed after the specific checks, so that a field with a message and page of its own is
    // reported that way first.
    CheckRequiredFields();
    // asked last, once, when nothing else stops the save
    if (ncm == "00") return;
    // The count runs first and the question follows only when the code is not in the table. An
    // unknown NCM is thus a warning that the user may override, not an error; declining puts the
    // focus on the box and aborts the save.
    if (CountRows(valida, {"SELECT COUNT(*) CONTA FROM NCM_IBPT", "WHERE CODIGO = :CODIGO"}, {{"CODIGO", ncm}}) == 0 &&
        !Funcoes::ConfirmContinue("O Código NCM (" + ncm + ") NÃO foi encontrado na tabela IBPT !")) {
        DBEdit10->setFocus(Qt::OtherFocusReason);
        app::Abort();
    }
    // Read again from the field, because the NCM step may have reduced it to digits. An empty CEST
    // asks nothing.
    const std::string cest = f("CEST").AsString();
    if (!cest.empty() &&
        CountRows(valida, {"SELECT COUNT(*) CONTA FROM CEST", "WHERE CODIGO_CEST = :CEST"}, {{"CEST", cest}}) == 0 &&
        !Funcoes::ConfirmContinue("O Código CEST (" + cest + ") NÃO foi encontrado na tabela !")) {
        DBEditCEST->setFocus(Qt::OtherFocusReason);
        app::Abort();
    }
}

// Starts a new item from a line of an invoice. When QRY is closed, or empty and not inserting, a
// single insert is started. Otherwise a record is appended behind those already there, so several
// lines can be entered in one go; the active flag and the registration date are then set here.
void TFormEstoqueItem::FillFromNFeItem(const NFeItem& item) {
    if (!QRY.Active() || (QRY.IsEmpty() && QRY.State() != db::DatasetState::Insert)) {
        StartSingleInsert();
    } else {
        EnableMultiRecordMode();
        QRY.Append();
        QRY.FieldByName("ATIVO").SetAsString("S");
        QRY.FieldByName("DATA_CADASTRO").SetAsString(NowText());
    }
    // Nothing is filled unless an insert really began, or the values would go into an existing
    // item.
    if (QRY.State() != db::DatasetState::Insert) return;
    Dm().ZeroEmptyFloatFields(QRY, true);
    ProposeCode();
    // Comes last, so that what the invoice supplies can replace the zeros and the proposed code.
    // The four list queries are handed over for use in filling the record.
    ItemFromNFe({QRYALIQUOTA, QRYUNIDADE, QRYGRUPO, QRYLOCAL}).Fill(QRY, item);
}

// Opens the form on one existing item. The insert is started for the mode it puts the form in and
// cancelled at once, so no blank record remains; the item is then loaded in its place. An unknown
// ID is refused before Edit is called.
void TFormEstoqueItem::EditItem(int id) {
    StartSingleInsert();
    QRY.Cancel();
    Reopen(QRY, {"SELECT * FROM ESTOQUE_ITEM", "WHERE ID = :ID"}, {{"ID", id}});
    if (QRY.IsEmpty()) throw std::runtime_error("Item Não encontrado!\r\nCódigo: " + std::to_string(id));
    QRY.Edit();
}

}  // namespace qk::registry

/*
 * Turns a supplier's electronic invoice into stock movements, one per invoice item, with their
 * batches. Import fills two cached queries with rows under temporary negative IDs; Associate,
 * ApplyConversionFactor and AdjustDate then correct them in memory. Confirm checks each row, gives
 * the real IDs and writes both queries in one transaction, after which the stock balances are
 * rebuilt. A batch row is tied to its movement by ID_MOVIMENTO alone, so the two must be
 * renumbered together. ShowSingleMovement loads a saved movement into the same queries.
 */
#include "operations/PurchaseEntry.h"

#include <stdexcept>

#include "app/DM.h"
#include "app/Funcoes.h"
#include "dfe/nfe/NFe.h"
#include "operations/OperationsCommon.h"
#include "operations/Tables.h"
#include "platform/db/TransactionScope.h"
#include "registry/StockBalance.h"

namespace qk::operations {

using db::FieldKind;
using db::FieldType;
using namespace pcnConversao;

namespace {

// Shown as the item's name while ID_ITEM is 0; Confirm refuses such a row.
constexpr const char* kNoItem = "Associar o Item da Nota a um Item do Estoque.";

// The tax amounts of an item, column by column.
template <class Group>
using Amounts = std::pair<const char*, qk::Money Group::*>;
// Each entry pairs a column with a pointer to the member that fills it, so one loop in Import can
// copy a whole group. The ICMSST columns are left out because Import writes them only when the
// invoice has a base for them.
constexpr Amounts<TICMS> kIcmsAmounts[] = {
    {"ICMS_ALIQUOTA", &TICMS::pICMS},
    {"ICMS_PERC_REDUC_BC", &TICMS::pRedBC},
    {"ICMS_VALOR_BASE", &TICMS::vBC},
    {"ICMS_VALOR", &TICMS::vICMS},
    {"ICMSEFET_PERC_REDUC_BC", &TICMS::pRedBCEfet},
    {"ICMSEFET_VALOR_BASE", &TICMS::vBCEfet},
    {"ICMSEFET_ALIQUOTA", &TICMS::pICMSEfet},
    {"ICMSEFET_VALOR", &TICMS::vICMSEfet},
    {"ICMS_PERC_DIFERIDO", &TICMS::pDif},
    {"ICMS_VALOR_DIFERIDO", &TICMS::vICMSDif},
    {"ICMS_VALOR_DESON", &TICMS::vICMSDeson},
    {"ICMSSTRET_VALOR_BASE", &TICMS::vBCSTRet},
    {"ICMSSTRET_VALOR", &TICMS::vICMSSTRet},
    {"ICMSSTRET_ALIQUOTA_SUPORTADA", &TICMS::pST},
    {"ICMSSTRET_VALOR_SUBSTITUTO", &TICMS::vICMSSubstituto},
    {"ICMSSTRET_VALOR_BASE_UFDEST", &TICMS::vBCSTDest},
    {"ICMSSTRET_VALOR_UFDEST", &TICMS::vICMSSTDest},
    {"FCP_ALIQUOTA", &TICMS::pFCP},
    {"FCP_VALOR_BASE", &TICMS::vBCFCP},
    {"FCP_VALOR", &TICMS::vFCP},
    {"FCPST_ALIQUOTA", &TICMS::pFCPST},
    {"FCPST_VALOR_BASE", &TICMS::vBCFCPST},
    {"FCPST_VALOR", &TICMS::vFCPST},
    {"FCPSTRET_ALIQUOTA", &TICMS::pFCPSTRet},
    {"FCPSTRET_VALOR_BASE", &TICMS::vBCFCPSTRet},
    {"FCPSTRET_VALOR", &TICMS::vFCPSTRet},
};
constexpr Amounts<TICMSUFDest> kDestAmounts[] = {
    {"ICMSUFDEST_VALOR_BASE", &TICMSUFDest::vBCUFDest},
    {"ICMSUFDEST_ALIQUOTA", &TICMSUFDest::pICMSUFDest},
    {"ICMSUFDEST_VALOR", &TICMSUFDest::vICMSUFDest},
    {"ICMSUFDEST_ALIQUOTA_INTER", &TICMSUFDest::pICMSInter},
    {"FCPUFDEST_VALOR_BASE", &TICMSUFDest::vBCFCPUFDest},
    {"FCPUFDEST_ALIQUOTA", &TICMSUFDest::pFCPUFDest},
    {"FCPUFDEST_VALOR", &TICMSUFDest::vFCPUFDest},
};
constexpr Amounts<TPIS> kPisAmounts[] = {
    {"PIS_ALIQUOTA", &TPIS::pPIS},
    {"PIS_VALOR_BASE", &TPIS::vBC},
    {"PIS_QUANTIDADE", &TPIS::qBCProd},
    {"PIS_VALOR", &TPIS::vPIS},
};
constexpr Amounts<TCOFINS> kCofinsAmounts[] = {
    {"COFINS_ALIQUOTA", &TCOFINS::pCOFINS},
    {"COFINS_VALOR_BASE", &TCOFINS::vBC},
    {"COFINS_QUANTIDADE", &TCOFINS::qBCProd},
    {"COFINS_VALOR", &TCOFINS::vCOFINS},
};
constexpr Amounts<TIPI> kIpiAmounts[] = {
    {"IPI_ALIQUOTA", &TIPI::pIPI},
    {"IPI_QUANTIDADE", &TIPI::qUnid},
    {"IPI_VALOR_BASE", &TIPI::vBC},
    {"IPI_VALOR_UNITARIO", &TIPI::vUnid},
    {"IPI_VALOR", &TIPI::vIPI},
};

}  // namespace

// Prepares both queries in full before opening them: fields first, then the insert statements and
// formats, which work on those fields.
PurchaseEntry::PurchaseEntry(app::TDM& dm)
    : QRYESTOQUE_MOVIMENTO(dm.CONEXAO, dm.Trans, "QRYESTOQUE_MOVIMENTO", "FormEstoqueMovimentar"),
      QRYMOVRASTRO(dm.CONEXAO, dm.Trans, "QRYMOVRASTRO", "FormEstoqueMovimentar"),
      dm_(dm),
      QRYBUSCA(dm.CONEXAO, dm.Trans, "QRYBUSCA", "FormEstoqueMovimentar"),
      QRYCALCULA(dm.CONEXAO, dm.Trans, "QRYCALCULA", "FormEstoqueMovimentar") {
    QRYESTOQUE_MOVIMENTO.AddFields(tables::ESTOQUE_MOVIMENTO);
    // These columns are not in the table; CalcFields fills them for display.
    for (const char* c : {"CALC_ITEM_CODIGO", "CALC_ITEM_NOME", "CALC_ITEM_UNIDADE", "CALC_TRIBUTACAO", "CALC_FORNECEDOR"})
        QRYESTOQUE_MOVIMENTO.AddField(c, FieldType::String, 150, false, FieldKind::Calculated);
    QRYESTOQUE_MOVIMENTO.AddField("CALC_ITEM_VALOR_VENDA", FieldType::Float, 0, false, FieldKind::Calculated);
    // The handler keeps a pointer to this object, which must therefore stay at the same address
    // for as long as the query can call it.
    QRYESTOQUE_MOVIMENTO.OnCalcFields = [this](db::Dataset& ds) { CalcFields(ds); };
    dm.BuildInsertSQL(QRYESTOQUE_MOVIMENTO, "ESTOQUE_MOVIMENTO");
    dm.SetMoneyFormats(QRYESTOQUE_MOVIMENTO);
    // Prices and quantities get four decimals, set after the general money formats so that this
    // setting is the later one.
    for (const char* c : {"VALOR_COM_UNITARIO", "VALOR_UNITARIO", "QUANTIDADE", "QUANTIDADE_COM", "QUANTIDADE_TRIB"})
        dm.SetFloatDecimals(QRYESTOQUE_MOVIMENTO.FieldByName(c), 4);
    QRYMOVRASTRO.AddFields(tables::ESTOQUE_MOVRASTRO);
    dm.BuildInsertSQL(QRYMOVRASTRO, "ESTOQUE_MOVRASTRO");
    dm.SetMoneyFormats(QRYMOVRASTRO);
    // The condition on ID 0 opens the queries with their columns but no movements, ready to take
    // rows in the cache.
    Reopen(QRYESTOQUE_MOVIMENTO, {"SELECT * FROM ESTOQUE_MOVIMENTO", "WHERE ID = 0"});
    Reopen(QRYMOVRASTRO, {"SELECT * FROM ESTOQUE_MOVRASTRO", "WHERE ID = 0"});
}

void PurchaseEntry::CalcFields(db::Dataset& ds) {
    const int64_t item = ds.FieldByName("ID_ITEM").AsInteger();
    // The message is the starting value and is cleared as soon as the row has an item. A row whose
    // item is not found in the stock table therefore shows blanks, not the request to associate
    // it.
    std::string code, name = kNoItem, unit;
    double price = 0;
    if (item != 0) {
        name.clear();
        ClosesOnExit closes(QRYCALCULA);
        Reopen(QRYCALCULA,
               {"SELECT I.CODIGO_PRODUTO,I.NOME,I.VALOR_UNITARIO_VENDA,U.SIGLA", "FROM ESTOQUE_ITEM I",
                " JOIN UNIDADE_MEDIDA U ON (U.ID = I.ID_UNIDADE)", "WHERE I.ID = :ID"},
               {{"ID", item}});
        if (!QRYCALCULA.IsEmpty()) {
            code = QRYCALCULA.FieldByName("CODIGO_PRODUTO").AsString();
            name = QRYCALCULA.FieldByName("NOME").AsString();
            unit = QRYCALCULA.FieldByName("SIGLA").AsString();
            price = QRYCALCULA.FieldByName("VALOR_UNITARIO_VENDA").AsFloat();
        }
    }
    ds.FieldByName("CALC_ITEM_CODIGO").SetAsString(code);
    ds.FieldByName("CALC_ITEM_NOME").SetAsString(name);
    ds.FieldByName("CALC_ITEM_UNIDADE").SetAsString(unit);
    ds.FieldByName("CALC_ITEM_VALOR_VENDA").SetAsFloat(price);
    // A CSOSN, when present, takes the place of the CST. With origin 0, CSOSN 102 shows as 0102,
    // and without a CSOSN a CST of 00 shows as 000.
    const std::string csosn = ds.FieldByName("ICMSSN_TRIBUTACAO").AsString();
    ds.FieldByName("CALC_TRIBUTACAO")
        .SetAsString(ds.FieldByName("ORIGEM").AsString() +
                     (csosn.empty() ? ds.FieldByName("ICMS_TRIBUTACAO").AsString() : csosn));
}

void PurchaseEntry::Import(const TNFe& nfe, int supplierId) {
    // The Id is the access key behind a text prefix, so keeping the digits leaves the 44 of the
    // key. The fixed positions used further down rely on that: year and month at 2, model at 20,
    // series at 22 and number at 25. A key shorter than 25 digits would make substr throw.
    const std::string key = Funcoes::OnlyDigits(nfe.infNFe.Id);
    // Checked before the queries are reopened, so a refused invoice leaves the rows on screen as
    // they were. Only active movements count: an invoice whose movements are all inactive can be
    // imported again.
    if (CountRows(QRYBUSCA, {"SELECT COUNT(*) CONTA FROM ESTOQUE_MOVIMENTO", "WHERE NFE_CHAVE = :CHAVE",
                             "AND ATIVO = 'S' "},
                  {{"CHAVE", key}}) > 0)
        throw std::runtime_error(
            "ATENÇÃO:\rA Nota Fiscal selecionada já possui Movimentos no Estoque !\r\rChave de Acesso: " + key);
    // a supplier's outgoing note is an entry here, its incoming one (a return) an exit
    const std::string es = nfe.Ide.tpNF == tpNF1 ? "E" : "S";
    const std::string now = NowText();
    // Drops the rows of an earlier import, so the cache holds one invoice at a time.
    Reopen(QRYESTOQUE_MOVIMENTO, {"SELECT * FROM ESTOQUE_MOVIMENTO", "WHERE ID = 0"});
    Reopen(QRYMOVRASTRO, {"SELECT * FROM ESTOQUE_MOVRASTRO", "WHERE ID = 0"});
    db::Query& q = QRYESTOQUE_MOVIMENTO;
    auto set = [&](const char* f, const db::Value& v) { q.FieldByName(f).SetValue(v); };
    auto money = [&](const char* f, const qk::Money& m) { q.FieldByName(f).SetAsFloat(m.ToDouble()); };
    int k = 0;
    // Items are taken from last to first while k counts up. With three items, the third gets ID -1
    // and the first gets ID -3.
    for (int i = nfe.Det.Count() - 1; i >= 0; --i) {
        const TDetCollectionItem& det = nfe.Det.Items(i);
        const TProd& p = det.Prod;
        const TICMS& icms = det.Imposto.ICMS;
        ++k;
        int item = 0, unit = 0;
        // A supplier's product not seen before keeps item 0, unit 0 and factor 1; the item and
        // unit must then be given before Confirm accepts the row.
        double factor = 1;
        {
            ClosesOnExit closes(QRYBUSCA);
            // Looks up the newest movement of the same direction with this supplier's product code
            // and reuses its item, unit and factor, so an association made once serves the next
            // invoices. The supplier is part of the condition because the codes are the supplier's
            // own.
            Reopen(QRYBUSCA,
                   {"SELECT FIRST 1 ID_ITEM, ID_UNIDADE, FATOR_MULTIPLICA ", "FROM ESTOQUE_MOVIMENTO",
                    "WHERE ES = :ES ", "  AND ID_PESSOA = :IDFORNEC", "  AND CODIGO_PRODUTO = :CODPROD",
                    "ORDER BY ID DESC"},
                   {{"ES", es}, {"IDFORNEC", supplierId}, {"CODPROD", p.cProd}});
            if (!QRYBUSCA.IsEmpty()) {
                item = int(QRYBUSCA.FieldByName("ID_ITEM").AsInteger());
                unit = int(QRYBUSCA.FieldByName("ID_UNIDADE").AsInteger());
                factor = QRYBUSCA.FieldByName("FATOR_MULTIPLICA").AsFloat();
            }
        }
        // The row stays in insert state until the Post further down; the field writes and
        // ApplyConversionFactor depend on that.
        q.Insert();
        dm_.ZeroEmptyFloatFields(q, false);
        set("ID_USUARIO", CompanyId(dm_));
        set("ID", -k);
        set("ID_ITEM", item);
        set("ID_UNIDADE", unit);
        set("FATOR_MULTIPLICA", factor);
        set("ID_PESSOA", supplierId);
        set("DATA_CADASTRO", now);
        set("ATIVO", "S");
        set("NFE_CHAVE", key);
        set("NFE_ANOMES", key.substr(2, 4));
        set("NFE_MODELO", key.substr(20, 2));
        set("NFE_SERIE", key.substr(22, 3));
        set("NFE_NUMERO", key.substr(25, 9));
        set("NFE_NATUREZAOPERACAO", nfe.Ide.natOp);
        set("NFE_DATA_EMISSAO", nfe.Ide.dEmi);
        // The date is optional in the invoice; when absent, the column is not written.
        if (!nfe.Ide.dSaiEnt.IsEmpty()) set("NFE_DATA_ENTSAI", nfe.Ide.dSaiEnt);
        set("ES", es);
        set("DATA_MOVIMENTO", nfe.Ide.dEmi.Date());
        set("NUM_ITEM", p.nItem);
        set("CODIGO_PRODUTO", p.cProd);
        set("NOME_PRODUTO", p.xProd);
        if (!det.infAdProd.empty()) set("OBS_PRODUTO", det.infAdProd);
        if (GtinGiven(p.cEAN)) set("CODIGO_BARRAS", p.cEAN);
        // When both barcodes are given, the one of the taxable unit replaces the commercial one
        // written just above.
        if (GtinGiven(p.cEANTrib)) {
            set("CODIGO_BARRAS", p.cEANTrib);
            set("CODIGO_BARRAS_TRIB", "");
        }
        set("INDICA_TOTAL", std::atoi(IndTotToStr(p.indTot).c_str()));
        set("UNIDADE_COM", p.uCom);
        money("QUANTIDADE_COM", p.qCom);
        set("VALOR_COM_UNITARIO", p.vUnCom);
        money("VALOR_COM_TOTAL", p.vProd);
        // The stock figures start as a copy of the commercial ones. ApplyConversionFactor rewrites
        // them before the Post, while the _COM columns keep what the invoice says.
        money("QUANTIDADE", p.qCom);
        set("VALOR_UNITARIO", p.vUnCom);
        money("VALOR_TOTAL", p.vProd);
        set("UNIDADE_TRIB", p.uTrib);
        money("QUANTIDADE_TRIB", p.qTrib);
        set("VALOR_TRIB_UNITARIO", p.vUnTrib);
        money("VALOR_FRETE", p.vFrete);
        money("VALOR_OUTRO", p.vOutro);
        money("VALOR_DESCONTO", p.vDesc);
        set("NCM", p.NCM);
        if (!p.CEST.empty()) set("CEST", p.CEST);
        set("CFOP", p.CFOP);
        if (!p.cBenef.empty()) set("CODIGO_BENEFFISCAL", p.cBenef);
        set("ORIGEM", OrigToStr(icms.orig));
        // An item carries either a CSOSN or a CST, and just the matching columns are written.
        // CalcFields relies on this when it takes an empty ICMSSN_TRIBUTACAO to mean that the CST
        // applies.
        if (icms.CSOSN != csosnVazio) {
            set("ICMSSN_TRIBUTACAO", CSOSNToStr(icms.CSOSN));
            money("ICMSSN_ALIQUOTA_CREDITO", icms.pCredSN);
            money("ICMSSN_VALOR_CREDITO", icms.vCredICMSSN);
        } else {
            set("ICMS_TRIBUTACAO", CSTICMSToStr(icms.CST));
            set("ICMS_MODBC", std::atoi(ModBCToStr(icms.modBC).c_str()));
        }
        set("ICMS_DESON_MOTIVO", std::atoi(MotDesICMSToStr(icms.motDesICMS).c_str()));
        // Without a substitution base these columns are not written and stay as the insert
        // prepared them.
        if (icms.vBCST.ToDouble() > 0) {
            set("ICMSST_MODBC", std::atoi(ModBCSTToStr(icms.modBCST).c_str()));
            money("ICMSST_PERC_MVA", icms.pMVAST);
            money("ICMSST_PERC_REDUC_BC", icms.pRedBCST);
            money("ICMSST_ALIQUOTA", icms.pICMSST);
            money("ICMSST_VALOR_BASE", icms.vBCST);
            money("ICMSST_VALOR", icms.vICMSST);
        }
        const TPIS& pis = det.Imposto.PIS;
        set("PIS_TRIBUTACAO", CSTPISToStr(pis.CST));
        const TCOFINS& cofins = det.Imposto.COFINS;
        set("COFINS_TRIBUTACAO", CSTCOFINSToStr(cofins.CST));
        const TIPI& ipi = det.Imposto.IPI;
        set("IPI_TRIBUTACAO", CSTIPIToStr(ipi.CST));
        // Works for any tax group, since the column table brings the member pointers of the
        // matching type; a table passed with the wrong group does not compile.
        auto amounts = [&](const auto& group, const auto& columns) {
            for (const auto& [column, member] : columns) money(column, group.*member);
        };
        amounts(icms, kIcmsAmounts);
        amounts(det.Imposto.ICMSUFDest, kDestAmounts);
        amounts(det.Imposto.PIS, kPisAmounts);
        amounts(det.Imposto.COFINS, kCofinsAmounts);
        amounts(det.Imposto.IPI, kIpiAmounts);
        // Must come before the Post, because the method does nothing on a row that is not being
        // edited.
        ApplyConversionFactor(factor);
        q.Post();
        // An item may have no batch or several; each becomes a row of its own.
        for (int r = 0; r < p.rastro.Count(); ++r) {
            const TRastroCollectionItem& batch = p.rastro.Items(r);
            QRYMOVRASTRO.Append();
            QRYMOVRASTRO.FieldByName("ID").SetAsInteger(0);
            QRYMOVRASTRO.FieldByName("ID_ITEM").SetAsInteger(item);
            // The same temporary number as the movement's ID, by which Confirm finds the batch
            // again.
            QRYMOVRASTRO.FieldByName("ID_MOVIMENTO").SetAsInteger(-k);
            QRYMOVRASTRO.FieldByName("ATIVO").SetAsString("S");
            QRYMOVRASTRO.FieldByName("DATA_CADASTRO").SetAsString(now);
            if (!batch.cAgreg.empty()) QRYMOVRASTRO.FieldByName("CODIGO_AGREGACAO").SetAsString(batch.cAgreg);
            QRYMOVRASTRO.FieldByName("DATA_PRODUCAO").SetAsDateTime(batch.dFab);
            QRYMOVRASTRO.FieldByName("DATA_VALIDADE").SetAsDateTime(batch.dVal);
            QRYMOVRASTRO.FieldByName("NUMERO_LOTE").SetAsString(batch.nLote);
            QRYMOVRASTRO.FieldByName("QUANTIDADE_LOTE").SetAsFloat(batch.qLote.ToDouble());
            QRYMOVRASTRO.Post();
        }
    }
    q.First();
}

// Rewrites the stock quantity, unit price and total of the current row from its commercial
// figures. It starts from the _COM columns each time, so a second call with another factor
// replaces the first result instead of multiplying it again. Posting is left to the caller.
void PurchaseEntry::ApplyConversionFactor(double factor) {
    db::Query& q = QRYESTOQUE_MOVIMENTO;
    // Without an open query and a row in edit or insert state, the call returns silently and
    // changes nothing.
    if (!q.Active() || (q.IsEmpty() && !q.IsEditing()) || !q.IsEditing()) return;
    q.FieldByName("FATOR_MULTIPLICA").SetAsFloat(factor);
    const qk::Money f = qk::Money::FromDouble(factor);
    // The comparison is made in Money, so a factor that converts to the same amount as 1 counts as
    // 1. The figures are then copied, which keeps the invoice's own total instead of a
    // recalculated one.
    if (f == qk::Money::FromInt(1)) {
        q.FieldByName("QUANTIDADE").SetAsFloat(q.FieldByName("QUANTIDADE_COM").AsFloat());
        q.FieldByName("VALOR_UNITARIO").SetAsFloat(q.FieldByName("VALOR_COM_UNITARIO").AsFloat());
        q.FieldByName("VALOR_TOTAL").SetAsFloat(q.FieldByName("VALOR_COM_TOTAL").AsFloat());
        return;
    }
    // Two boxes at 60.00 with factor 12 become 24 pieces at 5.00. The total is worked out again
    // from these two figures and not copied from the invoice.
    const double quantity = (AsMoney(q.FieldByName("QUANTIDADE_COM").AsFloat()) * f).ToDouble();
    const double unit = q.FieldByName("VALOR_COM_UNITARIO").AsFloat() / factor;
    q.FieldByName("QUANTIDADE").SetAsFloat(quantity);
    q.FieldByName("VALOR_UNITARIO").SetAsFloat(unit);
    q.FieldByName("VALOR_TOTAL").SetAsFloat(TotalValue(unit, quantity));
}

// Changes the current movement only. Its batches keep their old ID_ITEM until Confirm copies the
// movement's item to them, and the conversion factor is left as it is.
void PurchaseEntry::Associate(int idItem, int idUnidade) {
    db::Query& q = QRYESTOQUE_MOVIMENTO;
    if (q.IsEmpty()) throw std::runtime_error("Nenhum Item encontrado!");
    q.Edit();
    q.FieldByName("ID_ITEM").SetAsInteger(idItem);
    q.FieldByName("ID_UNIDADE").SetAsInteger(idUnidade);
    q.Post();
}

void PurchaseEntry::AdjustDate(const qk::DateTime& date) {
    db::Query& q = QRYESTOQUE_MOVIMENTO;
    // A row still being edited has to be settled before the cursor moves through the others.
    q.CheckBrowseMode();
    for (q.First(); !q.Eof(); q.Next()) {
        q.Edit();
        // Only the day is kept, as in Import, which also stores DATA_MOVIMENTO without a time.
        q.FieldByName("DATA_MOVIMENTO").SetAsDateTime(date.Date());
        q.Post();
    }
    q.First();
}

void PurchaseEntry::Confirm() {
    db::Query& q = QRYESTOQUE_MOVIMENTO;
    q.CheckBrowseMode();
    // A first pass checks each row before any ID is taken or any row changed. When it throws, the
    // cursor stays on the row that failed, and the message gives its item number.
    for (q.First(); !q.Eof(); q.Next()) {
        const std::string number = q.FieldByName("NUM_ITEM").AsString();
        if (q.FieldByName("ID_ITEM").AsInteger() == 0)
            throw std::runtime_error(
                "ATENÇÃO: O Item da Nota Fiscal não foi associado a um Item do Estoque!\r\rItem número " + number);
        if (q.FieldByName("ID_UNIDADE").AsInteger() == 0)
            throw std::runtime_error("Informe a Unidade de Medida do Movimento!\r\rItem número " + number);
    }
    // what the cache holds before any key is given, to go back to when the write is undone
    const auto keptMoves = q.KeepCachedRows();
    const auto keptBatches = QRYMOVRASTRO.KeepCachedRows();
    // Collects the item and date of each movement, which say what balances have to be rebuilt.
    registry::MovedItems moved;
    try {
        // Declared inside the try block, so it is destroyed before the handler below runs: the
        // database work has ended by the time the cached rows are put back.
        db::TransactionScope work(dm_.Trans);
        for (q.First(); !q.Eof(); q.Next()) {
            // Read before the ID is replaced, since the batches can be matched only by the old
            // number.
            const int64_t temporary = q.FieldByName("ID").AsInteger();
            const int item = int(q.FieldByName("ID_ITEM").AsInteger());
            // Import numbers its rows from -1 downwards, so anything below 1 still needs a real
            // ID. A row that already has one, such as a movement loaded by ShowSingleMovement,
            // keeps it, and its batches are not touched.
            if (temporary < 1) {
                const int id = dm_.NextId("ESTOQUE_MOVIMENTO", 1);
                q.Edit();
                q.FieldByName("ID").SetAsInteger(id);
                q.Post();
                // Goes through all batches for each movement. If movement -2 becomes 501, its
                // batches change from -2 to 501; as generated IDs are positive, they cannot match
                // another temporary number later.
                for (QRYMOVRASTRO.First(); !QRYMOVRASTRO.Eof(); QRYMOVRASTRO.Next()) {
                    if (QRYMOVRASTRO.FieldByName("ID_MOVIMENTO").AsInteger() != temporary) continue;
                    QRYMOVRASTRO.Edit();
                    QRYMOVRASTRO.FieldByName("ID").SetAsInteger(dm_.NextId("ESTOQUE_MOVRASTRO", 1));
                    // Written again because Associate may have changed the movement's item after
                    // Import created the batch.
                    QRYMOVRASTRO.FieldByName("ID_ITEM").SetAsInteger(item);
                    QRYMOVRASTRO.FieldByName("ID_MOVIMENTO").SetAsInteger(id);
                    QRYMOVRASTRO.Post();
                }
            }
            // Outside the condition above, so rows that kept their ID are counted too.
            moved.Add(item, q.FieldByName("DATA_MOVIMENTO").AsDateTime());
        }
        // Uses the movements' own transaction and comes before the commit, so the note of what to
        // rebuild is kept or undone together with them.
        moved.RecordToRebuild(dm_.Trans);
        // The movements are written before the batches that refer to their IDs.
        q.ApplyUpdates();
        QRYMOVRASTRO.ApplyUpdates();
        work.Commit();
    } catch (...) {
        // A failure between Edit and Post leaves a row open; that edit is dropped before the
        // cached rows are replaced.
        if (q.IsEditing()) q.Cancel();
        if (QRYMOVRASTRO.IsEditing()) QRYMOVRASTRO.Cancel();
        // Brings back the temporary IDs in both queries. Otherwise a second Confirm would take the
        // numbers of the undone attempt for real ones and skip the renumbering of those rows.
        q.RestoreCachedRows(keptMoves);
        QRYMOVRASTRO.RestoreCachedRows(keptBatches);
        throw;
    }
    // Runs after the commit and outside the try block, so an error here reaches the caller with
    // the movements already saved and the cache keeping its real IDs. With no function set, the
    // rebuilding is not done here.
    if (RecalculateBalance) moved.RecalculateBalances(RecalculateBalance);
}

void PurchaseEntry::ShowSingleMovement(int id) {
    // Replaces whatever the queries held, including an import not yet confirmed.
    Reopen(QRYESTOQUE_MOVIMENTO, {"SELECT * FROM ESTOQUE_MOVIMENTO", "WHERE ID = :ID"}, {{"ID", id}});
    Reopen(QRYMOVRASTRO, {"SELECT * FROM ESTOQUE_MOVRASTRO", "WHERE ID_MOVIMENTO = :ID"}, {{"ID", id}});
}

}  // namespace qk::operations

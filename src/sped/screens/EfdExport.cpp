/*
 * Builds one month's ICMS/IPI return as a text file from the company's own notes, the stock
 * movements of received notes and the month's stock balances. Run drives it: it checks the layout
 * version and the stock, opens the queries, then has one Filler turn their rows into registers of
 * a single component, which writes the file last. The Filler's sets and sums carry state from one
 * step to the next, so order matters: own notes come before received ones, whose duplicates they
 * reveal, and both come before block E, which needs their ICMS totals.
 */
#include "sped/screens/EfdExport.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/DM.h"
#include "app/Funcoes.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "sped/efd/SPEDFiscal.h"

namespace qk::sped::screens {

using namespace qk::sped::efd;

namespace {


// Leaves the query closed with its new text, so the caller still has to bind the parameters and
// open it. The old text is cleared first because Add only appends.
void SetSql(db::Query& q, std::initializer_list<std::string> lines) {
    q.Close();
    q.SQL.Clear();
    for (const std::string& line : lines) q.SQL.Add(line);
}

// The item columns both kinds of note give their C170 and C190 lines.
constexpr const char* kItemColumns =
    "ORIGEM, ICMS_TRIBUTACAO, CFOP, QUANTIDADE_COM, UNIDADE_COM, NOME_PRODUTO, VALOR_COM_TOTAL, VALOR_DESCONTO, "
    "VALOR_FRETE, VALOR_OUTRO, ICMS_VALOR_BASE, ICMS_ALIQUOTA, ICMS_VALOR, ICMSST_VALOR_BASE, ICMSST_ALIQUOTA, "
    "ICMSST_VALOR, IPI_TRIBUTACAO, IPI_VALOR_BASE, IPI_ALIQUOTA, IPI_VALOR, PIS_TRIBUTACAO, PIS_VALOR_BASE, "
    "PIS_ALIQUOTA, PIS_VALOR, COFINS_TRIBUTACAO, COFINS_VALOR_BASE, COFINS_ALIQUOTA, COFINS_VALOR";

// Puts the table alias before each name of kItemColumns: with "NI" the list starts "NI.ORIGEM,
// NI.ICMS_TRIBUTACAO". Trim takes off the blank left after each comma. The result columns keep
// their plain names, which is what lets ReadItem serve both item queries.
std::string Columns(const char* alias) {
    std::string out;
    for (const std::string& column : Funcoes::SplitText(kItemColumns, ',')) {
        if (!out.empty()) out += ", ";
        out += std::string(alias) + "." + Trim(column);
    }
    return out;
}

// One item of a note as its lines need it.
struct ItemRow {
    // ReadItem leaves code and number alone; the caller sets them, since the two queries name the
    // item code differently and only own notes bring an item number.
    std::string code, name, unit, cst, cfop, cstIpi, cstPis, cstCofins;
    int number = 0;
    double quantity = 0;
    Money value, discount, freight, insurance, other, icmsBase, icmsRate, icms, stBase, stRate, st, ipiBase, ipiRate,
        ipi, pisBase, pisRate, pis, cofinsBase, cofinsRate, cofins;
};

// hasInsurance must be false for the stock movements: their query does not select VALOR_SEGURO,
// and insurance then stays zero. Any other column read here has to be in kItemColumns, or one of
// the two queries will lack it.
ItemRow ReadItem(const db::Dataset& q, bool hasInsurance) {
    ItemRow r;
    r.name = Text(q, "NOME_PRODUTO");
    r.unit = Trim(Text(q, "UNIDADE_COM"));
    // The CST is the origin followed by the tax situation: "0" and "20" give "020". It is part of
    // the key that groups the C190 lines.
    r.cst = Trim(Text(q, "ORIGEM")) + Trim(Text(q, "ICMS_TRIBUTACAO"));
    r.cfop = Trim(Text(q, "CFOP"));
    r.cstIpi = Trim(Text(q, "IPI_TRIBUTACAO"));
    r.cstPis = Trim(Text(q, "PIS_TRIBUTACAO"));
    r.cstCofins = Trim(Text(q, "COFINS_TRIBUTACAO"));
    r.quantity = q.FieldByName("QUANTIDADE_COM").AsFloat();
    r.value = Amount(q, "VALOR_COM_TOTAL");
    r.discount = Amount(q, "VALOR_DESCONTO");
    r.freight = Amount(q, "VALOR_FRETE");
    if (hasInsurance) r.insurance = Amount(q, "VALOR_SEGURO");
    r.other = Amount(q, "VALOR_OUTRO");
    r.icmsBase = Amount(q, "ICMS_VALOR_BASE");
    r.icmsRate = Amount(q, "ICMS_ALIQUOTA");
    r.icms = Amount(q, "ICMS_VALOR");
    r.stBase = Amount(q, "ICMSST_VALOR_BASE");
    r.stRate = Amount(q, "ICMSST_ALIQUOTA");
    r.st = Amount(q, "ICMSST_VALOR");
    r.ipiBase = Amount(q, "IPI_VALOR_BASE");
    r.ipiRate = Amount(q, "IPI_ALIQUOTA");
    r.ipi = Amount(q, "IPI_VALOR");
    r.pisBase = Amount(q, "PIS_VALOR_BASE");
    r.pisRate = Amount(q, "PIS_ALIQUOTA");
    r.pis = Amount(q, "PIS_VALOR");
    r.cofinsBase = Amount(q, "COFINS_VALOR_BASE");
    r.cofinsRate = Amount(q, "COFINS_ALIQUOTA");
    r.cofins = Amount(q, "COFINS_VALOR");
    return r;
}

// CSTs whose base is reduced: what is left out of the base is VL_RED_BC.
bool ReducesBase(const std::string& cst) {
    // Only the last two characters count, so the origin plays no part: "020" and "120" both give
    // "20". A code shorter than two characters is compared as it is and never matches.
    const std::string situation = cst.size() >= 2 ? cst.substr(cst.size() - 2) : cst;
    return situation == "20" || situation == "70";
}

}  // namespace

// The month matters only in 2012, when the version changed in July. Examples: 2008 gives 1, 2009
// gives 2, 2011 gives 4, June 2012 gives 5, July 2012 gives 6.
int LayoutVersionOf(int year, int month) {
    if (year < 2012) return year < 2009 ? 1 : year - 2007;
    if (year == 2012) return month <= 6 ? 5 : 6;
    // one code a year from 2013 ("007") on, known through 2026 ("020"); a
    // later year is given the last known one
    constexpr int kLastKnownYear = 2026;
    // 2013 gives 7 and 2026 gives 20; 2030 is held at 2026 and gives 20 too. Raising
    // kLastKnownYear is right only when the new year's code follows the same count.
    return std::min(year, kLastKnownYear) - 2006;
}

// Compares the version the month calls for with the chosen one, both as three-digit text (20
// becomes "020"), and leaves the wording to the overload that takes text.
std::string LayoutVersionNotice(int year, int month, int codVer) {
    const auto version = [](int v) { return Funcoes::ESQ_PAD(std::to_string(v), '0', 3); };
    return screens::LayoutVersionNotice(year, month, version(LayoutVersionOf(year, month)), version(codVer),
                                        version(kLastLayoutVersion));
}

// The filling of the registers from the open queries, for one export.
struct EfdExport::Filler {
    // The first four members are references to objects of the running export, so a Filler must not
    // outlive the Run call that made it. Run initialises the members by position: a new or moved
    // one has to be matched there.
    EfdExport& e;
    TQkSPEDFiscal& sped;
    const EfdSettings& settings;
    const SpedPeriod& period;
    // Each set holds the codes already dealt with. The first four keep a code from being listed
    // twice in block 0; ownKeys holds the access keys of the company's own notes for ReceivedNotes
    // to skip.
    std::unordered_set<std::string> units, items, natures, participants, ownKeys;
    // Sums of the items' ICMS, added to by Accumulate: an entry (IND_OPER 0) counts as credit,
    // anything else as debit. BlockE reads them once both kinds of note are done.
    Money debits, credits;

    // insert tells whether the unit is new, so repeated calls are harmless and callers need not
    // check. An empty unit gets no register.
    void Unit(const std::string& unit) {
        if (unit.empty() || !units.insert(unit).second) return;
        TRegistro0190& r = sped.Bloco_0.AddRegistro0190();
        r.UNID = unit;
        r.DESCR = "Unidade " + unit;
    }
    // The CFOP itself serves as the code of the operation's nature. ItemLine is the only caller,
    // so with C170 switched off the CFOPs of own notes are not listed here.
    void Nature(const std::string& cfop) {
        if (cfop.empty() || !natures.insert(cfop).second) return;
        TRegistro0400& r = sped.Bloco_0.AddRegistro0400();
        r.COD_NAT = cfop;
        r.DESCR_NAT = "CFOP " + cfop;
    }

    void Block0(app::TDM& dm) {
        const db::Query& u = dm.QRYUSUARIO;
        TRegistro0000& r = sped.Bloco_0.GetRegistro0000();
        r.COD_VER = QkEFDBlocos::ParseCodVer(Funcoes::ESQ_PAD(std::to_string(settings.codVer), '0', 3));
        // A negative setting means not chosen: the register keeps the value the component gave it.
        // The same holds for the profile and the activity below.
        if (settings.codFin >= 0) r.COD_FIN = settings.codFin;
        if (settings.indPerfil >= 0) r.IND_PERFIL = static_cast<TQkIndPerfil>(settings.indPerfil);
        if (settings.indAtiv >= 0) r.IND_ATIV = settings.indAtiv;
        r.NOME = Text(u, "NOME");
        // The document goes to CPF for type "F" and to CNPJ for type "J"; with any other type both
        // stay as they were.
        const std::string type = Text(u, "TIPO");
        if (type == "F") r.CPF = Text(u, "DOCUMENTO");
        if (type == "J") r.CNPJ = Text(u, "DOCUMENTO");
        r.UF = Text(u, "UF_CIDADE");
        r.IE = Text(u, "IE");
        r.COD_MUN = u.FieldByName("ID_CIDADE").AsInteger();
        r.IM = Text(u, "IM");
        // In these opening registers 0 says the block has data and 1 that it has none.
        sped.Bloco_0.GetRegistro0001().IND_MOV = 0;

        TRegistro0005& c = sped.Bloco_0.GetRegistro0005();
        c.FANTASIA = Text(u, "FANTASIA");
        c.CEP = Text(u, "CEP");
        c.END = Text(u, "ENDERECO");
        c.NUM = Text(u, "ENDER_NUMERO");
        c.COMPL = Text(u, "ENDER_COMPLEMENTO");
        c.BAIRRO = Text(u, "ENDER_BAIRRO");
        c.FONE = Text(u, "CONTATO_FONE1");
        c.EMAIL = Text(u, "CONTATO_EMAIL1");

        // Run reads the accountant into this member before filling starts; Block0 does not query
        // it.
        const Accountant& a = e.accountant_;
        TRegistro0100& acc = sped.Bloco_0.GetRegistro0100();
        acc.NOME = a.NOME;
        if (Trim(a.TIPO) == "F") acc.CPF = a.DOCUMENTO;
        if (Trim(a.TIPO) == "J") acc.CNPJ = a.DOCUMENTO;
        acc.CRC = a.REGISTRO_CONSELHO;
        acc.CEP = a.CEP;
        acc.END = a.ENDERECO;
        acc.NUM = a.ENDER_NUMERO;
        acc.COMPL = a.ENDER_COMPLEMENTO;
        acc.BAIRRO = a.ENDER_BAIRRO;
        acc.FONE = a.CONTATO_FONE1;
        acc.EMAIL = a.CONTATO_EMAIL1;
        acc.COD_MUN = a.ID_CIDADE;

        // The query can give the same document more than once, with another name or address. Its
        // rows come ordered by document and then name, so the first name in that order is the one
        // listed and later rows with the same code are skipped.
        db::Query& p = e.QRYPARTICIPANTES;
        for (p.First(); !p.Eof(); p.Next()) {
            const std::string code = ParticipantCode(Text(p, "DOCUMENTO"));
            // a consumer without document is no participant
            if (code.empty() || !participants.insert(code).second) continue;
            TRegistro0150& r150 = sped.Bloco_0.AddRegistro0150();
            r150.COD_PART = code;
            r150.NOME = Text(p, "NOME");
            r150.COD_PAIS = Text(p, "ID_PAIS");
            r150.COD_MUN = p.FieldByName("ID_CIDADE").AsInteger();
            r150.IE = Text(p, "IE");
            r150.END = Text(p, "ENDERECO");
            r150.NUM = Text(p, "ENDER_NUMERO");
            r150.COMPL = Text(p, "ENDER_COMPLEMENTO");
            r150.BAIRRO = Text(p, "ENDER_BAIRRO");
            // A participant whose state is "EX" gets neither CPF nor CNPJ, whatever its type says.
            if (Trim(Text(p, "UF_CIDADE")) != "EX") {
                const std::string kind = Trim(Text(p, "TIPO"));
                if (kind == "F") r150.CPF = Trim(Text(p, "DOCUMENTO"));
                if (kind == "J") r150.CNPJ = Trim(Text(p, "DOCUMENTO"));
            }
        }

        db::Query& i = e.QRYITENS;
        for (i.First(); !i.Eof(); i.Next()) {
            const std::string unit = Trim(Text(i, "SIGLA"));
            // Listed before the duplicate test below, so the unit of a skipped item still gets its
            // register.
            Unit(unit);
            const std::string code = Text(i, "CODIGO_PRODUTO");
            // Two stock items may share a product code. The query orders by code and then ID, so
            // the one with the lowest ID describes the code and the others are passed over.
            if (!items.insert(code).second) continue;
            TRegistro0200& r200 = sped.Bloco_0.AddRegistro0200();
            r200.COD_ITEM = code;
            r200.DESCR_ITEM = Text(i, "NOME");
            r200.COD_BARRA = Trim(Text(i, "CODIGO_BARRAS"));
            r200.UNID_INV = unit;
            r200.TIPO_ITEM = QkEFDBlocos::ParseTipoItem(Trim(Text(i, "TIPO_ITEM")));
            r200.COD_NCM = Text(i, "NCM");
            r200.ALIQ_ICMS = i.FieldByName("ICMS_ALIQUOTA").AsFloat();
            r200.CEST = Text(i, "CEST");
        }
    }

    // The C170 of an item under the last C100, its unit and nature listed.
    void ItemLine(const ItemRow& it, int number, const std::string& code) {
        // The component puts the line under the C100 added last, so this has to run after its
        // note's C100 is added and before the next one is.
        TRegistroC170& r = sped.Bloco_C.AddRegistroC170();
        r.NUM_ITEM = Funcoes::ESQ_PAD(std::to_string(number), '0', 3);
        r.COD_ITEM = code;
        r.DESCR_COMPL = it.name;
        r.QTD = it.quantity;
        r.UNID = it.unit;
        r.VL_ITEM = it.value;
        r.VL_DESC = it.discount;
        r.CST_ICMS = it.cst;
        // The CFOP fills both fields; the call to Nature below gives COD_NAT the register it
        // refers to.
        r.CFOP = r.COD_NAT = it.cfop;
        r.VL_BC_ICMS = it.icmsBase;
        r.ALIQ_ICMS = it.icmsRate;
        r.VL_ICMS = it.icms;
        r.VL_BC_ICMS_ST = it.stBase;
        r.ALIQ_ST = it.stRate;
        r.VL_ICMS_ST = it.st;
        r.CST_IPI = it.cstIpi;
        r.VL_BC_IPI = it.ipiBase;
        r.ALIQ_IPI = it.ipiRate;
        r.VL_IPI = it.ipi;
        r.CST_PIS = it.cstPis;
        r.VL_BC_PIS = it.pisBase;
        r.ALIQ_PIS_PERC = it.pisRate;
        r.VL_PIS = it.pis;
        r.CST_COFINS = it.cstCofins;
        r.VL_BC_COFINS = it.cofinsBase;
        r.ALIQ_COFINS_PERC = it.cofinsRate;
        r.VL_COFINS = it.cofins;
        r.COD_CTA = "000";
        // A note may use a unit that the item list does not bring, so it is listed from the line
        // as well. The sets make repeats cost nothing.
        Unit(it.unit);
        Nature(it.cfop);
    }

    // The item's share of the analytic line of its CST, CFOP and rate.
    void Accumulate(TRegistroC100& doc, const ItemRow& it) {
        // Looks for a C190 of this note with the same CST, CFOP and rate. Two items of "000", 5102
        // and 18% share one line; a third at 12% opens a second. An item worth 100 with discount
        // 10, freight 5, ST 8 and IPI 3 adds 106 to VL_OPR.
        TRegistroC190* line = nullptr;
        for (TRegistroC190& r : doc.RegistroC190)
            if (r.CST_ICMS == it.cst && r.CFOP == it.cfop && r.ALIQ_ICMS == it.icmsRate) {
                line = &r;
                break;
            }
        if (!line) {
            // The new line goes under the last C100 added, which therefore has to be doc;
            // otherwise the search above and this call would work on different notes.
            line = &sped.Bloco_C.AddRegistroC190();
            line->CST_ICMS = it.cst;
            line->CFOP = it.cfop;
            line->ALIQ_ICMS = it.icmsRate;
        }
        // the operation as the document's total counts it
        line->VL_OPR += it.value - it.discount + it.freight + it.insurance + it.other + it.st + it.ipi;
        line->VL_BC_ICMS += it.icmsBase;
        line->VL_ICMS += it.icms;
        line->VL_BC_ICMS_ST += it.stBase;
        line->VL_ICMS_ST += it.st;
        // With value 100 and base 60, 40 is added as left out of the base. A base equal to or
        // above the value adds nothing, so the reduction never goes negative.
        if (ReducesBase(it.cst) && it.value > it.icmsBase) line->VL_RED_BC += it.value - it.icmsBase;
        line->VL_IPI += it.ipi;
        (doc.IND_OPER == 0 ? credits : debits) += it.icms;
    }

    // All items are read once and grouped by note ID, which spares a query per note. Each group
    // keeps the order of the query, by item number.
    void OwnNotes() {
        std::unordered_map<int, std::vector<ItemRow>> noteItems;
        db::Query& ni = e.QRYNOTA_ITEM;
        for (ni.First(); !ni.Eof(); ni.Next()) {
            ItemRow it = ReadItem(ni, true);
            it.code = Text(ni, "CODIGO_PRODUTO");
            it.number = ni.FieldByName("NUM_ITEM").AsInteger();
            noteItems[ni.FieldByName("ID_NOTA").AsInteger()].push_back(std::move(it));
        }
        db::Query& n = e.QRYNOTA;
        int done = 0;
        const int total = n.RecordCount();
        for (n.First(); !n.Eof(); n.Next()) {
            TRegistroC100& d = sped.Bloco_C.AddRegistroC100();
            // "E" is an entry and becomes 0; any other value is taken as an exit. Accumulate
            // relies on this to choose between credit and debit.
            d.IND_OPER = Trim(Text(n, "ES")) == "E" ? 0 : 1;
            d.IND_EMIT = 0;
            d.COD_MOD = Text(n, "MODELO");
            d.SER = Text(n, "SERIE");
            d.NUM_DOC = Text(n, "NUMERO");
            d.CHV_NFE = Text(n, "NFE_CHAVE");
            // Recorded before the situation is looked at, so that a cancelled note's key also
            // keeps its stock movements out of ReceivedNotes.
            ownKeys.insert(d.CHV_NFE);
            d.COD_SIT = std::stoi(NoteSituationCode(Text(n, "SITUACAO")));
            // Only situation 0 goes on to dates, participant, amounts and items. Leaving early
            // also keeps such a note out of the ICMS totals of block E.
            if (d.COD_SIT != 0) {
                // a cancelled or denied note: identification only
                if (++done % 1000 == 0) e.Progress("Notas próprias: " + std::to_string(done) + " de " +
                                                   std::to_string(total));
                continue;
            }
            d.COD_PART = ParticipantCode(Text(n, "DEST_DOCUMENTO"));
            d.DT_DOC = n.FieldByName("DATA_EMISSAO").AsDateTime();
            const DateTime exit = n.FieldByName("DATA_ENTSAI").AsDateTime();
            // A note without an exit or entry date, or with a zero one, takes its issue date
            // instead.
            d.DT_E_S = exit.IsEmpty() || exit.ToSerial() <= 0 ? d.DT_DOC : exit;
            d.VL_DOC = Amount(n, "VALOR_TOTAL_NOTA");
            d.VL_DESC = Amount(n, "TOTAL_VALOR_DESCONTO");
            d.VL_MERC = Amount(n, "TOTAL_VALOR_ITENS");
            d.IND_FRT = QkEFDBlocos::ParseIndFrt(Trim(Text(n, "CODIGO_FRETE")));
            d.VL_FRT = Amount(n, "TOTAL_VALOR_FRETE");
            d.VL_SEG = Amount(n, "TOTAL_VALOR_SEGURO");
            d.VL_OUT_DA = Amount(n, "TOTAL_VALOR_OUTRO");
            d.VL_BC_ICMS = Amount(n, "TOTAL_ICMS_VALOR_BASE");
            d.VL_ICMS = Amount(n, "TOTAL_ICMS_VALOR");
            d.VL_BC_ICMS_ST = Amount(n, "TOTAL_ICMSST_VALOR_BASE");
            d.VL_ICMS_ST = Amount(n, "TOTAL_ICMSST_VALOR");
            d.VL_IPI = Amount(n, "TOTAL_IPI_VALOR");
            d.VL_PIS = Amount(n, "TOTAL_PIS_VALOR");
            d.VL_COFINS = Amount(n, "TOTAL_COFINS_VALOR");
            // A note without active items keeps its C100 but gets no C170 or C190 and adds nothing
            // to the debits or credits.
            const auto found = noteItems.find(n.FieldByName("ID").AsInteger());
            if (found != noteItems.end())
                for (const ItemRow& it : found->second) {
                    // The setting drops only the C170. Accumulate must still see each item,
                    // because the C190 lines and the block E totals are built from it.
                    if (settings.c170) ItemLine(it, it.number, it.code);
                    Accumulate(d, it);
                }
            if (++done % 1000 == 0)
                e.Progress("Notas próprias: " + std::to_string(done) + " de " + std::to_string(total));
        }
    }

    void ReceivedNotes() {
        // the movement rows of each key, matched here rather than by a filter on imported text
        std::unordered_map<std::string, std::vector<ItemRow>> noteItems;
        db::Query& m = e.QRYESTOQUE_MOVIMENTO;
        for (m.First(); !m.Eof(); m.Next()) {
            ItemRow it = ReadItem(m, false);
            // The stock item's code is used, so that it agrees with the codes the item list takes
            // from the same table.
            it.code = Text(m, "CODIGO_ITEMESTOQUE");
            // A movement without a commercial unit falls back to the symbol of the unit it is
            // registered in.
            if (it.unit.empty()) it.unit = Trim(Text(m, "SIGLA"));
            // Settled before grouping, so that the C170, the C190 and the nature register all show
            // the same CFOP for the item.
            it.cfop = ReceivedItemCfop(Text(m, "ES"), it.cfop);
            noteItems[Text(m, "NFE_CHAVE")].push_back(std::move(it));
        }
        db::Query& n = e.QRYESTOQUE_NOTA;
        int done = 0;
        for (n.First(); !n.Eof(); n.Next()) {
            const std::string key = Text(n, "NFE_CHAVE");
            // a note of the company's own that moved stock is in the file already
            if (ownKeys.count(key)) continue;
            TRegistroC100& d = sped.Bloco_C.AddRegistroC100();
            d.IND_OPER = Trim(Text(n, "ES")) == "E" ? 0 : 1;
            // 1 marks a note issued by somebody else; OwnNotes writes 0.
            d.IND_EMIT = 1;
            d.CHV_NFE = key;
            d.COD_PART = ParticipantCode(Text(n, "DOCUMENTO"));
            d.COD_MOD = Text(n, "NFE_MODELO");
            d.SER = Text(n, "NFE_SERIE");
            d.NUM_DOC = Text(n, "NFE_NUMERO");
            d.COD_SIT = 0;
            // The time of day is dropped from the issue date; DT_E_S below is the earliest
            // movement of the note, as the query picks it.
            d.DT_DOC = n.FieldByName("NFE_DATA_EMISSAO").AsDateTime().Date();
            d.DT_E_S = n.FieldByName("DATA_MOVIMENTO").AsDateTime();
            // The movements carry no freight kind, so a fixed one is given to each received note.
            d.IND_FRT = TQkIndFrt::f9;
            d.VL_MERC = Amount(n, "SOMA_TOTAL");
            d.VL_DESC = Amount(n, "SOMA_DESCONTO");
            d.VL_FRT = Amount(n, "SOMA_FRETE");
            d.VL_OUT_DA = Amount(n, "SOMA_OUTRO");
            d.VL_BC_ICMS = Amount(n, "SOMA_ICMS_BASE");
            d.VL_ICMS = Amount(n, "SOMA_ICMS_VALOR");
            d.VL_BC_ICMS_ST = Amount(n, "SOMA_ICMSST_BASE");
            d.VL_ICMS_ST = Amount(n, "SOMA_ICMSST_VALOR");
            d.VL_IPI = Amount(n, "SOMA_IPI");
            d.VL_PIS = Amount(n, "SOMA_PIS");
            d.VL_COFINS = Amount(n, "SOMA_COFINS");
            // The movements hold no note total, so it is worked out from the sums: 1000 less 50,
            // plus freight 30, other 0, ST 20 and IPI 100 gives 1100. These are the parts
            // Accumulate puts in VL_OPR, without the insurance, which is zero here.
            d.VL_DOC = d.VL_MERC - d.VL_DESC + d.VL_FRT + d.VL_OUT_DA + d.VL_ICMS_ST + d.VL_IPI;
            int number = 0;
            const auto found = noteItems.find(key);
            if (found != noteItems.end())
                for (const ItemRow& it : found->second) {
                    // Lines are numbered from 1 within the note, since the movement query orders
                    // by the item number but does not select it. The c170 setting is not
                    // consulted: received notes get their C170 either way.
                    ItemLine(it, ++number, it.code);
                    Accumulate(d, it);
                }
            if (++done % 500 == 0) e.Progress("Notas recebidas: " + std::to_string(done));
        }
    }

    // Has to run after OwnNotes and ReceivedNotes: called earlier, it would find debits and
    // credits still at zero or incomplete.
    void BlockE(const db::Query& company) {
        sped.Bloco_E.GetRegistroE001().IND_MOV = 0;
        TRegistroE100& e100 = sped.Bloco_E.AddRegistroE100();
        e100.DT_INI = period.ini;
        e100.DT_FIN = period.fin;
        // exits debit the ICMS of their analytic lines, entries credit it
        TRegistroE110& e110 = sped.Bloco_E.GetRegistroE110();
        e110.VL_TOT_DEBITOS = debits;
        e110.VL_TOT_CREDITOS = credits;
        // Debits 500 and credits 300 leave 200 to pay and nothing to carry. Debits 300 and credits
        // 500 leave nothing to pay and 200 carried as a positive credit. Equal sums give zero in
        // both, and no E116.
        const Money balance = debits - credits;
        const Money zero;
        e110.VL_SLD_APURADO = balance > zero ? balance : zero;
        e110.VL_ICMS_RECOLHER = e110.VL_SLD_APURADO;
        e110.VL_SLD_CREDOR_TRANSPORTAR = balance < zero ? -balance : zero;
        // an obligation only of what is to be paid, due after the month it is of (the 12th of the next)
        if (e110.VL_ICMS_RECOLHER > zero) {
            TRegistroE116& e116 = sped.Bloco_E.AddRegistroE116();
            e116.COD_OR = settings.codOr;
            e116.VL_OR = e110.VL_ICMS_RECOLHER;
            // For January, 31 January plus 12 days is 12 February. The time of day is taken off
            // first, so the due date is a plain date.
            e116.DT_VCTO = period.fin.Date().AddDays(12);
            e116.COD_REC = settings.codRec;
            e116.IND_PROC = 5;
            // Both parts are text, so this joins them as month then year: January 2026 gives
            // "012026".
            e116.MES_REF = period.mm + period.yyyy;
        }
        // The ST period is opened for the company's own state only, and its E210 is added without
        // setting any amount.
        TRegistroE200& e200 = sped.Bloco_E.AddRegistroE200();
        e200.UF = Text(company, "UF_CIDADE");
        e200.DT_INI = period.ini;
        e200.DT_FIN = period.fin;
        sped.Bloco_E.AddRegistroE210();
    }

    // Run has already refused a month without stock, and the query brings only balances above
    // zero, so at least one H010 follows.
    void BlockH() {
        sped.Bloco_H.GetRegistroH001().IND_MOV = 0;
        TRegistroH005& h005 = sped.Bloco_H.AddRegistroH005();
        h005.DT_INV = period.fin.Date();
        h005.MOT_INV = TQkMotivoInventario::m01;
        db::Query& s = e.QRYESTOQUE_SALDO;
        for (s.First(); !s.Eof(); s.Next()) {
            TRegistroH010& r = sped.Bloco_H.AddRegistroH010();
            r.COD_ITEM = Text(s, "CODIGO_PRODUTO");
            r.UNID = Trim(Text(s, "SIGLA"));
            r.QTD = s.FieldByName("SALDO").AsFloat();
            const double cost = s.FieldByName("VALOR_UNITARIO_CUSTO").AsFloat();
            // The sale price stands in when the item has no cost: cost 0 and price 12.50 give
            // 12.50. It is not rounded here; only the line's value is.
            r.VL_UNIT = cost > 0 ? cost : s.FieldByName("VALOR_UNITARIO_VENDA").AsFloat();
            // at the two places the file shows, so that the total is the sum of what it lists
            r.VL_ITEM = Money::FromDouble(r.VL_UNIT * r.QTD, RoundMode::HalfEven).Round(2, RoundMode::HalfEven);
            r.IND_PROP = 0;
            r.COD_CTA = "1";
            r.VL_ITEM_IR = r.VL_ITEM.ToDouble();
            // Adds the rounded values: three lines of one unit at 0.125 are listed at 0.12 each
            // and total 0.36, where unrounded ones would give 0.375.
            h005.VL_INV += r.VL_ITEM;
        }
    }

    // Blocks B, D, G and K are opened as empty. Block 1 is opened with data because its 1010
    // register is written even when each answer in it is no.
    void OtherBlocks() {
        sped.Bloco_B.GetRegistroB001().IND_MOV = 1;
        sped.Bloco_D.GetRegistroD001().IND_MOV = 1;
        sped.Bloco_G.GetRegistroG001().IND_MOV = 1;
        sped.Bloco_K.GetRegistroK001().IND_MOV = 1;
        sped.Bloco_1.GetRegistro1001().IND_MOV = 0;
        TRegistro1010& r = sped.Bloco_1.AddRegistro1010();
        // The list holds pointers to the register's own fields, so the loop writes into r. A flag
        // added to the register has to be added here too, or it is left unanswered.
        for (std::string* flag : {&r.IND_EXP, &r.IND_CCRF, &r.IND_COMB, &r.IND_USINA, &r.IND_VA, &r.IND_EE,
                                  &r.IND_CART, &r.IND_FORM, &r.IND_AER, &r.IND_GIAF1, &r.IND_GIAF3, &r.IND_GIAF4,
                                  &r.IND_REST_RESSARC_COMPL_ICMS})
            *flag = "N";
    }
};

// The queries share one connection and transaction and have no text until OpenQueries. The data
// module is used again during each export, so it has to outlive this object.
EfdExport::EfdExport(app::TDM& dm)
    : QRYPARTICIPANTES(dm.CONEXAO, dm.Trans, "QRYPARTICIPANTES", "FormSPED1"),
      QRYITENS(dm.CONEXAO, dm.Trans, "QRYITENS", "FormSPED1"),
      QRYNOTA(dm.CONEXAO, dm.Trans, "QRYNOTA", "FormSPED1"),
      QRYNOTA_ITEM(dm.CONEXAO, dm.Trans, "QRYNOTA_ITEM", "FormSPED1"),
      QRYESTOQUE_NOTA(dm.CONEXAO, dm.Trans, "QRYESTOQUE_NOTA", "FormSPED1"),
      QRYESTOQUE_MOVIMENTO(dm.CONEXAO, dm.Trans, "QRYESTOQUE_MOVIMENTO", "FormSPED1"),
      QRYESTOQUE_SALDO(dm.CONEXAO, dm.Trans, "QRYESTOQUE_SALDO", "FormSPED1"),
      dm_(dm) {}

EfdExport::~EfdExport() = default;

// Gives an empty text when the company is not in the Simples Nacional. It only informs: Run
// neither calls it nor changes the export for such a company.
std::string EfdExport::SimplesNacionalNotice(const db::Query& company) {
    // most states exempt the Simples Nacional from this return; a few require it
    if (!IsSimplesNacional(company)) return {};
    return "Empresa optante pelo Simples Nacional entrega a EFD ICMS/IPI somente se o seu Estado a exigir.\r\n\r\n"
           "Confirme com o Contador se a empresa está obrigada antes de entregar o arquivo.";
}

// A caller that wants no progress can leave OnProgress unset; calling an empty function object
// would throw.
void EfdExport::Progress(const std::string& text) const {
    if (OnProgress) OnProgress(text);
}

// Writes the text of all seven queries and then opens them. The Filler reads them without opening
// any, so this has to succeed first.
void EfdExport::OpenQueries(const SpedPeriod& period, const EfdSettings& settings) {
    // The same two conditions pick the rows for participants, items, notes and note lines, which
    // keeps the lists of block 0 in step with the notes. Queries using them keep the aliases N for
    // NOTA and EM for ESTOQUE_MOVIMENTO.
    const std::string own = kOwnNoteCondition;
    const std::string received = kReceivedMovementCondition;
    const std::string document = Text(dm_.QRYUSUARIO, "DOCUMENTO");
    const std::string place = "ENDERECO, ENDER_NUMERO, ENDER_COMPLEMENTO, ENDER_BAIRRO";
    // UNION drops rows that are equal in all columns, and both halves must keep the same columns
    // in the same order. The sort goes by position: 2 is the document and 4 the name, the order
    // Block0 relies on to keep the first row.
    SetSql(QRYPARTICIPANTES,
           {"SELECT ND.TIPO, ND.DOCUMENTO, ND.IE, ND.NOME, ND.UF_CIDADE, ND.ID_CIDADE, ND.ID_PAIS, ND.CEP,",
            "  ND.ENDERECO, ND.ENDER_NUMERO, ND.ENDER_COMPLEMENTO, ND.ENDER_BAIRRO",
            "FROM NOTA_DESTINATARIO ND JOIN NOTA N ON ND.ID_NOTA = N.ID", "WHERE " + own, "UNION",
            "SELECT P.TIPO, P.DOCUMENTO, P.IE, P.NOME, P.UF_CIDADE, P.ID_CIDADE, P.ID_PAIS, P.CEP,",
            "  P.ENDERECO, P.ENDER_NUMERO, P.ENDER_COMPLEMENTO, P.ENDER_BAIRRO",
            "FROM ESTOQUE_MOVIMENTO EM JOIN PESSOA P ON P.ID = EM.ID_PESSOA", "WHERE " + received,
            "ORDER BY 2, 4, 1, 3, 5, 6"});
    const std::string itemColumns =
        "SELECT EI.ID, EI.CODIGO_PRODUTO, EI.NOME, EI.TIPO_ITEM, EI.NCM, EI.CEST, EI.CODIGO_BARRAS, "
        "AL.ICMS_ALIQUOTA, UM.SIGLA FROM ESTOQUE_ITEM EI JOIN UNIDADE_MEDIDA UM ON UM.ID = EI.ID_UNIDADE "
        "JOIN ALIQUOTA AL ON AL.ID = EI.ICMS_ID_ALIQUOTA";
    QRYITENS.Close();
    QRYITENS.SQL.Clear();
    // Items are gathered from up to three sources: own notes, received movements and the month's
    // balances. Own notes count only when their C170 is written, since nothing else in the file
    // names those items. The balances are needed for the inventory of block H.
    if (settings.c170) {
        QRYITENS.SQL.Add(itemColumns + " JOIN NOTA_ITEM NI ON NI.ID_ITEM = EI.ID JOIN NOTA N ON N.ID = NI.ID_NOTA");
        QRYITENS.SQL.Add("WHERE NI.ATIVO = 'S' AND " + own);
        QRYITENS.SQL.Add("UNION");
    }
    QRYITENS.SQL.Add(itemColumns + " JOIN ESTOQUE_MOVIMENTO EM ON EM.ID_ITEM = EI.ID");
    QRYITENS.SQL.Add("WHERE " + received);
    QRYITENS.SQL.Add("UNION");
    QRYITENS.SQL.Add(itemColumns + " JOIN ESTOQUE_SALDO ES ON ES.ID_ITEM = EI.ID");
    QRYITENS.SQL.Add("WHERE ES.ANO = :ANO AND ES.MES = :MES AND ES.ATIVO = 'S' AND ES.SALDO > 0");
    // Code first, then ID, so that Block0 keeps the lowest ID when a code is repeated.
    QRYITENS.SQL.Add("ORDER BY 2, 1");

    // The LEFT JOIN keeps a note that has no recipient row; an inner one would leave it out of the
    // file.
    SetSql(QRYNOTA, {"SELECT N.ID, N.NFE_CHAVE, N.ES, N.MODELO, N.SERIE, N.NUMERO, N.DATA_ENTSAI, N.DATA_EMISSAO,",
                     "  N.SITUACAO, N.CODIGO_FRETE, N.VALOR_TOTAL_NOTA, N.TOTAL_VALOR_ITENS, N.TOTAL_VALOR_DESCONTO,",
                     "  N.TOTAL_VALOR_FRETE, N.TOTAL_VALOR_SEGURO, N.TOTAL_VALOR_OUTRO, N.TOTAL_ICMS_VALOR_BASE,",
                     "  N.TOTAL_ICMS_VALOR, N.TOTAL_ICMSST_VALOR_BASE, N.TOTAL_ICMSST_VALOR, N.TOTAL_IPI_VALOR,",
                     "  N.TOTAL_PIS_VALOR, N.TOTAL_COFINS_VALOR, ND.DOCUMENTO AS DEST_DOCUMENTO",
                     "FROM NOTA N LEFT JOIN NOTA_DESTINATARIO ND ON ND.ID_NOTA = N.ID", "WHERE " + own,
                     "ORDER BY N.DATA_EMISSAO, N.MODELO, N.SERIE, N.NUMERO, N.ID"});
    // Only active items of notes in situation 'N' are read, matching OwnNotes, which stops early
    // for the others. VALOR_SEGURO is named apart because the shared column list lacks it.
    SetSql(QRYNOTA_ITEM, {"SELECT NI.ID_NOTA, NI.NUM_ITEM, NI.CODIGO_PRODUTO, NI.VALOR_SEGURO, " + Columns("NI"),
                          "FROM NOTA_ITEM NI JOIN NOTA N ON N.ID = NI.ID_NOTA",
                          "WHERE NI.ATIVO = 'S' AND N.SITUACAO = 'N' AND " + own,
                          "ORDER BY NI.ID_NOTA, NI.NUM_ITEM, NI.ID"});
    // One row per access key: the amounts are summed, MAX picks a single value for what the note's
    // movements repeat, and MIN takes the earliest movement date. Position 7 in the sort is that
    // date.
    SetSql(QRYESTOQUE_NOTA,
           {"SELECT EM.NFE_CHAVE, MAX(EM.ES) AS ES, MAX(EM.NFE_MODELO) AS NFE_MODELO, MAX(EM.NFE_SERIE) AS NFE_SERIE,",
            "  MAX(EM.NFE_NUMERO) AS NFE_NUMERO, MAX(EM.NFE_DATA_EMISSAO) AS NFE_DATA_EMISSAO,",
            "  MIN(EM.DATA_MOVIMENTO) AS DATA_MOVIMENTO, MAX(P.DOCUMENTO) AS DOCUMENTO,",
            "  SUM(EM.VALOR_COM_TOTAL) AS SOMA_TOTAL, SUM(EM.VALOR_DESCONTO) AS SOMA_DESCONTO,",
            "  SUM(EM.VALOR_FRETE) AS SOMA_FRETE, SUM(EM.VALOR_OUTRO) AS SOMA_OUTRO,",
            "  SUM(EM.ICMS_VALOR_BASE) AS SOMA_ICMS_BASE, SUM(EM.ICMS_VALOR) AS SOMA_ICMS_VALOR,",
            "  SUM(EM.ICMSST_VALOR_BASE) AS SOMA_ICMSST_BASE, SUM(EM.ICMSST_VALOR) AS SOMA_ICMSST_VALOR,",
            "  SUM(EM.IPI_VALOR) AS SOMA_IPI, SUM(EM.PIS_VALOR) AS SOMA_PIS, SUM(EM.COFINS_VALOR) AS SOMA_COFINS",
            "FROM ESTOQUE_MOVIMENTO EM LEFT JOIN PESSOA P ON P.ID = EM.ID_PESSOA", "WHERE " + received,
            "GROUP BY EM.NFE_CHAVE", "ORDER BY 7, 1"});
    // The sort by item number within each key sets the order in which ReceivedNotes numbers the
    // lines.
    SetSql(QRYESTOQUE_MOVIMENTO,
           {"SELECT EM.NFE_CHAVE, EM.ES, EI.CODIGO_PRODUTO AS CODIGO_ITEMESTOQUE, UM.SIGLA, " + Columns("EM"),
            "FROM ESTOQUE_MOVIMENTO EM JOIN ESTOQUE_ITEM EI ON EI.ID = EM.ID_ITEM",
            "JOIN UNIDADE_MEDIDA UM ON UM.ID = EM.ID_UNIDADE", "WHERE " + received,
            "ORDER BY EM.NFE_CHAVE, EM.NUM_ITEM, EM.ID"});
    // Takes the balances by the same conditions as the third source of the item list. Negative
    // ones would be left out silently, which is why Run calls CheckStock beforehand.
    SetSql(QRYESTOQUE_SALDO,
           {"SELECT ES.SALDO, EI.CODIGO_PRODUTO, EI.VALOR_UNITARIO_CUSTO, EI.VALOR_UNITARIO_VENDA, UN.SIGLA",
            "FROM ESTOQUE_SALDO ES JOIN ESTOQUE_ITEM EI ON EI.ID = ES.ID_ITEM",
            "JOIN UNIDADE_MEDIDA UN ON UN.ID = EI.ID_UNIDADE",
            "WHERE ES.ANO = :ANO AND ES.MES = :MES AND ES.SALDO > 0 AND ES.ATIVO = 'S'",
            "ORDER BY EI.CODIGO_PRODUTO, ES.ID"});

    Progress("Lendo participantes e itens...");
    // Opened in two groups only so that the progress text can change between them; the binding is
    // the same for both.
    for (db::Query* q : {&QRYPARTICIPANTES, &QRYITENS}) {
        BindPeriod(*q, document, period);
        q->Open();
    }
    Progress("Lendo notas e estoque...");
    for (db::Query* q : {&QRYNOTA, &QRYNOTA_ITEM, &QRYESTOQUE_NOTA, &QRYESTOQUE_MOVIMENTO, &QRYESTOQUE_SALDO}) {
        BindPeriod(*q, document, period);
        q->Open();
    }
}

// Lists the month's active items whose balance is below zero and returns an empty text when there
// are none. It uses a query of its own, so it can run before OpenQueries.
std::string EfdExport::NegativeBalances(const SpedPeriod& period) {
    db::Query q(dm_.CONEXAO, dm_.Trans, "QRYSALDONEGATIVO", "FormSPED1");
    SetSql(q, {"SELECT ES.SALDO, EI.CODIGO_PRODUTO, EI.NOME", "FROM ESTOQUE_SALDO ES JOIN ESTOQUE_ITEM EI ON EI.ID = ES.ID_ITEM",
               "WHERE ES.ANO = :ANO AND ES.MES = :MES AND ES.SALDO < 0 AND ES.ATIVO = 'S'",
               "ORDER BY EI.CODIGO_PRODUTO, ES.ID"});
    BindPeriod(q, Text(dm_.QRYUSUARIO, "DOCUMENTO"), period);
    q.Open();
    int count = 0;
    // ListedRows also sets count, which decides below between no message, the singular and the
    // plural. A balance shows at most three decimals: -2.500 appears as -2.5.
    const std::string lines = ListedRows(q, [](const db::Query& item) {
        return Trim(Text(item, "CODIGO_PRODUTO")) + " - " + Trim(Text(item, "NOME")) + ": saldo " +
               FormatFloat("0.###", item.FieldByName("SALDO").AsFloat());
    }, count);
    if (count == 0) return {};
    const std::string competence = period.mm + "/" + period.yyyy;
    return (count == 1 ? "1 item está com saldo negativo no estoque de " + competence + ":"
                       : std::to_string(count) + " itens estão com saldo negativo no estoque de " + competence + ":") +
           lines +
           "\r\n\r\nO inventário do arquivo não aceita saldo negativo: lance as entradas que faltam em F3 - Estoque "
           "> Movimentos do Estoque e gere o arquivo de novo.";
}

// Turns the list into an exception whose message is the text for the user; with no negative
// balance it simply returns.
void EfdExport::CheckStock(int year, int month) {
    if (const std::string negative = NegativeBalances(PeriodOf(year, month)); !negative.empty())
        throw std::runtime_error(negative);
}

// Returns the path of the written file, or throws. The checks and queries come before the folder
// is made, so a refused month leaves nothing on disk.
std::string EfdExport::Run(int year, int month, const EfdSettings& settings) {
    // The messages of an earlier export are dropped, so what is there afterwards belongs to this
    // one.
    messages_.Clear();
    const SpedPeriod period = PeriodOf(year, month);
    accountant_ = ReadAccountant(dm_.QRYCONTABILISTA);
    // a version the component does not know stops here, before anything is read or written
    QkEFDBlocos::ParseCodVer(Funcoes::ESQ_PAD(std::to_string(settings.codVer), '0', 3));
    // an item sold past what was entered would drop out of the inventory unseen
    CheckStock(year, month);
    OpenQueries(period, settings);
    if (QRYESTOQUE_SALDO.IsEmpty()) {
        QRYESTOQUE_SALDO.Close();
        // a shop's first month has no stock until it is entered: say where
        throw std::runtime_error(
            "Dados de Inventário NÃO Encontrados!\r\n\r\nO arquivo lista o estoque do mês: lance as entradas dos "
            "itens em F3 - Estoque > Movimentos do Estoque.");
    }

    const std::string folder = SpedFolder(dm_.BasePath);
    EnsureFolder(folder);
    // The name depends only on the company's document and the month, as in "_202601.txt" at its
    // end, so exporting a month again uses the same name.
    const std::string name = Text(dm_.QRYUSUARIO, "DOCUMENTO") + "_" + period.yyyy + period.mm + ".txt";
    // one component per export: a failed one takes its unfinished file with it
    TQkSPEDFiscal sped;
    sped.setPath(folder);
    sped.setArquivo(name);
    sped.SetDT_INI(period.ini);
    sped.SetDT_FIN(period.fin);
    // What the component reports while generating is collected in messages_ rather than shown from
    // here.
    sped.setOnError(messages_.Handler());
    sped.IniciaGeracao();

    // The empty braces stand, in order, for the five sets and the two sums, so each export starts
    // with nothing listed and nothing added up.
    Filler fill{*this, sped, settings, period, {}, {}, {}, {}, {}, {}, {}};
    fill.Block0(dm_);
    fill.OtherBlocks();
    Progress("Notas próprias...");
    fill.OwnNotes();
    Progress("Notas recebidas...");
    fill.ReceivedNotes();
    // a month without a note has its block C empty
    TRegistroC001& c001 = sped.Bloco_C.GetRegistroC001();
    // Can be decided only now, when both kinds of note have been added: 1 without any C100, 0
    // otherwise.
    c001.IND_MOV = c001.RegistroC100.Count() == 0 ? 1 : 0;
    fill.BlockE(dm_.QRYUSUARIO);
    fill.BlockH();
    Progress("Gravando o arquivo...");
    // Comes after all blocks are filled, since registers added later would miss the file.
    sped.GenerateFile();
    Progress("Arquivo gravado.");
    return sped.Path() + sped.Arquivo();
}

}  // namespace qk::sped::screens

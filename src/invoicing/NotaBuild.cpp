// The NF-e built from the saved note's rows: identification, parties,
// items with their taxes, totals, transport, billing, payment, technical
// responsible and additional information.

#include <stdexcept>
#include <string>

#include "app/DM.h"
#include "app/Funcoes.h"
#include "dfe/nfecomponent/NotasFiscais.h"
#include "dfe/nfecomponent/QkNFe.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "invoicing/DM_DFE.h"
#include "invoicing/NotaEngine.h"
#include "invoicing/NotaRows.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

namespace qk::invoicing {

using namespace rows;
using namespace pcnConversao;
using namespace pcnConversaoNFe;

namespace {

// Fuels whose ICMS-ST is passed on ("60rep") when sold with CST 60.
constexpr std::string_view kFuelCodes =
    "210203001,320101001,320101002,320102002,320102001,320102003,320102005,320201001,320103001,220102001,"
    "320301001,320103002,820101032,820101026,820101027,820101004,820101005,820101022,820101031,820101030,"
    "820101014,820101006,820101016,820101015,820101025,820101017,820101018,820101019,820101020,820101021,"
    "420105001,420101005,420101004,420102005,420102004,420104001,820101033,820101034,420106001,820101011,"
    "820101003,820101013,820101012,420106002,830101001,420301004,420202001,420301001,420301002,410103001,"
    "410101001,410102001,430101004,510101001,510101002,510102001,510102002,510201001,510201003,510301003,"
    "510103001,510301001";

// The ANP codes of liquefied petroleum gas, the only fuels that carry the
// GLP and natural-gas percentages.
bool IsLpgCode(std::string_view anp) { return StartsWith(anp, "2102030"); }

// An integer of the standard's text codes; non-numeric text is refused as
// the conversion error the build stops with.
int ToInt(const std::string& text, const char* what) {
    // The text is trimmed before parsing, and the caller's column name goes into the message so
    // that the failing field of the note can be found.
    int64_t v = 0;
    if (!TryParseInt(Trim(text), v)) throw std::invalid_argument("'" + text + "' não é um valor inteiro válido (" + what + ")");
    return int(v);
}

// The date with the time of an "hh:nn" text.
DateTime WithTime(const DateTime& date, const std::string& hhnn, const char* what) {
    const std::string t = Trim(hhnn);
    int64_t h = 0, n = 0;
    // The length and colon tests come first, so both substr calls stay inside the text. "09:30"
    // gives h = 9 and n = 30 with seconds at zero, while "9:30" is refused because it has only
    // four characters.
    if (t.size() != 5 || t[2] != ':' || !TryParseInt(t.substr(0, 2), h) || !TryParseInt(t.substr(3, 2), n) ||
        !DateTime::IsValidTime(int(h), int(n), 0))
        throw std::invalid_argument("'" + hhnn + "' não é um horário válido (" + what + ")");
    return DateTime::FromDateTime(date.Year(), date.Month(), date.Day(), int(h), int(n), 0);
}

// Adapts the standard's StrTo... converters, which report through a flag, to plain assignments.
// The flag is not passed on, so a caller that must refuse an unknown code has to check the text
// first, as BuildParties does with IE_INDICADOR.
template <class Fn>
auto Code(Fn fn, const std::string& text) {
    bool ok = false;
    return fn(ok, Trim(text));
}

// Runs one query per call inside the data module's transaction. A city id that is not in the table
// gives an empty name instead of an error, so callers cannot tell a missing city from a nameless
// one.
std::string CityName(app::TDM& dm, int cityId) {
    db::Query q(dm.CONEXAO, dm.Trans, "QRYCIDADE", "FormNOTA");
    q.KeepPrepared = true;
    q.SQL.Add("SELECT NOME FROM CIDADE WHERE ID = :ID");
    q.ParamByName("ID").SetAsInteger(cityId);
    q.Open();
    return q.IsEmpty() ? std::string() : q.FieldByName("NOME").AsString();
}

std::string CountryName(app::TDM& dm, int countryId) {
    db::Query q(dm.CONEXAO, dm.Trans, "QRYPAIS", "FormNOTA");
    q.KeepPrepared = true;
    // the countries are the foreign places of the city table
    q.SQL.Add("SELECT NOME FROM CIDADE WHERE UF = 'EX' AND ID_PAIS = :ID");
    q.ParamByName("ID").SetAsInteger(countryId);
    q.Open();
    return q.IsEmpty() ? std::string() : q.FieldByName("NOME").AsString();
}

// Shared by the pickup and delivery places. It reads the row the query currently stands on, so the
// caller must position the query first. cMun has to be set before xMun, because the city name is
// looked up from it, and 0 is the fallback for the postal code.
void FillPlace(app::TDM& dm, const db::Query& row, TLocal& place) {
    place.CNPJCPF = Text(row, "DOCUMENTO");
    place.xNome = Text(row, "NOME");
    place.xLgr = Text(row, "ENDERECO");
    place.nro = Text(row, "ENDER_NUMERO");
    place.xCpl = Text(row, "ENDER_COMPLEMENTO");
    place.xBairro = Text(row, "ENDER_BAIRRO");
    place.cMun = row.FieldByName("ID_CIDADE").AsInteger();
    place.xMun = CityName(dm, place.cMun);
    place.UF = Text(row, "UF_CIDADE");
    place.CEP = AsIntegerOr(Text(row, "CEP"), 0);
    place.cPais = row.FieldByName("ID_PAIS").AsInteger();
    place.xPais = Text(row, "EX_NOME_PAIS");
    place.fone = Text(row, "TELEFONE");
    place.email = Text(row, "EMAIL");
    place.IE = Text(row, "IE");
}

}  // namespace

// The order matters. The note must exist before the steps run, since each one fetches it again
// with GetItem(0). BuildTotalsAndRest must come last, because it sums the DIFAL groups that
// BuildItems filled and prints the recipient that BuildParties filled.
void NotaEngine::BuildNFe() {
    ValidateWidths();
    // what a settings form saved counts from this note on
    dfe_.LoadAllSettings();
    TQkNFe& nfe = dfe_.QkNFe1;
    nfe.Configuracoes().Geral().setModeloDF(moNFe);
    // Only model 65 selects the consumer note; every other value is built as an NF-e.
    nfe.Configuracoes().Geral().setModeloDF(QRYNOTA.FieldByName("MODELO").AsInteger() == 65 ? moNFCe : moNFe);
    // Clearing before adding leaves exactly one note in the component, so index 0 is the one being
    // built and nothing of an earlier build remains.
    nfe.NotasFiscais().Clear();
    nfe.NotasFiscais().Add();
    BuildIdentification();
    BuildParties();
    BuildItems();
    BuildTotalsAndRest();
}

void NotaEngine::BuildIdentification() {
    TNFe& doc = dfe_.QkNFe1.NotasFiscais().GetItem(0).NFe;
    TIde& ide = doc.Ide;
    ide.cUF = ToInt(Text(QRYNOTA, "CODIGO_UF"), "CODIGO_UF");
    ide.cNF = ToInt(Text(QRYNOTA, "CODIGO_NOTA"), "CODIGO_NOTA");
    // A saved code of 0 is handed on as the component's own constant for zero and not as a plain
    // 0.
    if (ide.cNF == 0) ide.cNF = TIde::cNFZero;
    ide.natOp = Text(QRYNOTA, "NATUREZA_OPERACAO");
    ide.modelo = QRYNOTA.FieldByName("MODELO").AsInteger();
    ide.serie = QRYNOTA.FieldByName("SERIE").AsInteger();
    ide.nNF = QRYNOTA.FieldByName("NUMERO").AsInteger();
    ide.dEmi = WithTime(QRYNOTA.FieldByName("DATA_EMISSAO").AsDateTime(), Text(QRYNOTA, "HORA_EMISSAO"),
                        "HORA_EMISSAO");
    // Only "E" makes an inbound note. Any other text, an empty one included, counts as outbound.
    ide.tpNF = Trim(Text(QRYNOTA, "ES")) == "E" ? tpNF0 : tpNF1;
    const DateTime departure = QRYNOTA.FieldByName("DATA_ENTSAI").AsDateTime();
    // Departure is optional and goes out only when both its date and its time are filled. A date
    // without a time leaves both fields unset, whereas a time that is filled but malformed stops
    // the build in WithTime.
    if (!departure.IsEmpty() && !Trim(Text(QRYNOTA, "HORA_ENTSAI")).empty()) {
        ide.dSaiEnt = WithTime(departure, Text(QRYNOTA, "HORA_ENTSAI"), "HORA_ENTSAI");
        ide.hSaiEnt = ide.dSaiEnt;
    }
    ide.idDest = Code(StrToIdDest, Text(QRYNOTA, "CODIGO_DESTINO"));
    ide.cMunFG = QRYNOTA.FieldByName("EMITENTE_ID_CIDADE").AsInteger();
    ide.tpImp = Code(StrToTpImp, Text(QRYNOTA, "CODIGO_IMPRESSAO"));
    ide.finNFe = Code(StrToFinNFe, Text(QRYNOTA, "CODIGO_FINALIDADE"));
    ide.indFinal = Code(StrToIndFinal, Text(QRYNOTA, "CODIGO_CONSFINAL"));
    ide.indPres = Code(StrToIndPres, Text(QRYNOTA, "CODIGO_PRESENCA"));
    ide.procEmi = procEmi0;
    ide.verProc = dm_.AppVersion;
    ide.tpEmis = Code(StrToTpEmis, Text(QRYNOTA, "CODIGO_EMISSAO"));
    ide.cDV = ToInt(Text(QRYNOTA, "DIGITO_VERIFICA"), "DIGITO_VERIFICA");
    // Contingency data is read only outside normal emission, so tpEmis must already be set here.
    // In that case the time becomes mandatory, because WithTime throws on a blank one.
    if (ide.tpEmis != teNormal) {
        ide.dhCont = WithTime(QRYNOTA.FieldByName("DATA_CONTINGENCIA").AsDateTime(),
                              Text(QRYNOTA, "HORA_CONTINGENCIA"), "HORA_CONTINGENCIA");
        ide.xJust = Text(QRYNOTA, "MOTIVO_CONTINGENCIA");
    }
    // The environment comes from the component's settings, reloaded at the start of BuildNFe, and
    // not from the saved note.
    ide.tpAmb = dfe_.QkNFe1.Configuracoes().WebServices().Ambiente;
    // The standard's identifier is the literal prefix followed by the access key.
    doc.infNFe.Id = "NFe" + Text(QRYNOTA, "NFE_CHAVE");

    QRYNOTA_REFERENCIA.First();
    while (!QRYNOTA_REFERENCIA.Eof()) {
        const db::Query& r = QRYNOTA_REFERENCIA;
        if (IsActive(r)) {
            // Each active row yields at most one reference. The access key wins over the rural
            // producer's data when both are filled, and a row with neither adds nothing, because
            // New is called only inside the branches.
            if (!Text(r, "REFNFE_CHAVE").empty()) {
                ide.NFref.New().refNFe = Text(r, "REFNFE_CHAVE");
            } else if (!Text(r, "REFNFP_AAMM").empty()) {
                TRefNFP& p = ide.NFref.New().RefNFP;
                // Despite its name the column is passed on as a state abbreviation, which is
                // converted here to the numeric code.
                p.cUF = pcnAuxiliar::UFAbbreviationToCode(Text(r, "REFNFP_CODIGO_UF"));
                p.AAMM = Text(r, "REFNFP_AAMM");
                p.CNPJCPF = Text(r, "REFNFP_CNPJCPF");
                p.IE = Text(r, "REFNFP_IE");
                p.modelo = Text(r, "REFNFP_CODIGO_MODELO");
                p.serie = ToInt(Text(r, "REFNFP_SERIE"), "REFNFP_SERIE");
                p.nNF = ToInt(Text(r, "REFNFP_NUMERO"), "REFNFP_NUMERO");
            }
        }
        // This stays outside the IsActive test. Moved inside, the first inactive row would never
        // be left and the loop would not end.
        QRYNOTA_REFERENCIA.Next();
    }
}

void NotaEngine::BuildParties() {
    TNFe& doc = dfe_.QkNFe1.NotasFiscais().GetItem(0).NFe;
    // Only the document and the tax regime of the issuer come from the saved note. Name,
    // registration and address come from the company row held by the data module, so rebuilding a
    // note after that row changes gives the new values.
    const db::Query& company = dm_.QRYUSUARIO;
    auto from = [&](const char* column) { return company.FieldByName(column).AsString(); };

    TEmit& emit = doc.Emit;
    emit.CNPJCPF = Text(QRYNOTA, "EMITENTE_DOCUMENTO");
    emit.xNome = from("NOME");
    emit.xFant = from("FANTASIA");
    emit.IE = from("IE");
    emit.IM.clear();
    emit.CNAE.clear();
    emit.CRT = Code(StrToCRT, Text(QRYNOTA, "EMITENTE_CRT"));
    emit.EnderEmit.xLgr = from("ENDERECO");
    emit.EnderEmit.nro = from("ENDER_NUMERO");
    emit.EnderEmit.xCpl = from("ENDER_COMPLEMENTO");
    emit.EnderEmit.xBairro = from("ENDER_BAIRRO");
    emit.EnderEmit.cMun = company.FieldByName("ID_CIDADE").AsInteger();
    emit.EnderEmit.xMun = from("NOME_CIDADE");
    emit.EnderEmit.UF = from("UF_CIDADE");
    // Punctuation is stripped before the conversion, so "12345-678" becomes 12345678. Text that
    // still is not a number stops the build.
    emit.EnderEmit.CEP = ToInt(OnlyDigits(from("CEP")), "CEP");
    emit.EnderEmit.cPais = 1058;
    emit.EnderEmit.xPais = "BRASIL";
    // A phone of five characters or fewer is treated as not filled in, and the field stays unset.
    if (Utf8Length(from("CONTATO_FONE1")) > 5) emit.EnderEmit.fone = from("CONTATO_FONE1");

    // A note may have no recipient. The whole group then stays at its defaults, and the indicator
    // check below does not run.
    if (!QRYNOTA_DESTINATARIO.IsEmpty()) {
        QRYNOTA_DESTINATARIO.First();
        const db::Query& d = QRYNOTA_DESTINATARIO;
        TDest& dest = doc.Dest;
        // A foreign recipient's document goes to idEstrangeiro and leaves CNPJCPF unset; the
        // standard accepts only one of the two.
        if (Trim(Text(d, "TIPO")) == "E") dest.idEstrangeiro = Text(d, "DOCUMENTO");
        else dest.CNPJCPF = Text(d, "DOCUMENTO");
        dest.xNome = Text(d, "NOME");
        // The consumer note does not carry the recipient's state registration.
        if (QRYNOTA.FieldByName("MODELO").AsInteger() == 55) dest.IE = Text(d, "IE");
        // an indicator outside the standard's codes must not go out as "contributor"
        const std::string indicator = Trim(Text(d, "IE_INDICADOR"));
        // Code would drop the converter's failure flag, so the three accepted values are checked
        // by hand before the conversion.
        if (indicator != "1" && indicator != "2" && indicator != "9")
            throw std::runtime_error("Indicador de IE do destinatário inválido: \"" + indicator +
                                     "\". Informe 1 (contribuinte), 2 (isento) ou 9 (não contribuinte).");
        dest.indIEDest = Code(StrToIndIEDest, indicator);
        dest.IM = Text(d, "IM");
        dest.email = Text(d, "EMAIL");
        // The street decides whether there is an address at all. Without it the whole group stays
        // untouched, even if the city or postal code is filled.
        if (!Text(d, "ENDERECO").empty()) {
            TenderDest& a = dest.EnderDest;
            a.xLgr = Text(d, "ENDERECO");
            a.nro = Text(d, "ENDER_NUMERO");
            a.xCpl = Text(d, "ENDER_COMPLEMENTO");
            a.xBairro = Text(d, "ENDER_BAIRRO");
            if (Trim(Text(d, "UF_CIDADE")) != "EX") {
                a.cMun = d.FieldByName("ID_CIDADE").AsInteger();
                a.xMun = CityName(dm_, a.cMun);
                a.UF = Text(d, "UF_CIDADE");
                a.CEP = ToInt(OnlyDigits(Text(d, "CEP")), "CEP");
                a.cPais = 1058;
                a.xPais = "BRASIL";
            } else {
                // For a recipient abroad the standard uses this fixed city code with state "EX".
                // The city name then comes from the row itself, since there is no city record to
                // look up, and the postal code is not set.
                a.cMun = 9999999;
                a.xMun = Text(d, "EX_NOME_CIDADE");
                a.UF = "EX";
                a.cPais = d.FieldByName("ID_PAIS").AsInteger();
                a.xPais = CountryName(dm_, a.cPais);
            }
            if (Utf8Length(Text(d, "TELEFONE")) > 5) a.fone = Text(d, "TELEFONE");
        }
    }
    if (!QRYNOTA_RETIRADA.IsEmpty()) {
        // FillPlace reads the current row, so the query is moved to its first row beforehand;
        // further rows are not used.
        QRYNOTA_RETIRADA.First();
        FillPlace(dm_, QRYNOTA_RETIRADA, doc.Retirada);
    }
    if (!QRYNOTA_ENTREGA.IsEmpty()) {
        QRYNOTA_ENTREGA.First();
        FillPlace(dm_, QRYNOTA_ENTREGA, doc.Entrega);
    }

    db::Query readers(dm_.CONEXAO, dm_.Trans, "QRYCONTABILISTA", "FormNOTA");
    readers.KeepPrepared = true;
    readers.SQL.Add("SELECT P.DOCUMENTO FROM PESSOA P JOIN CONTABILISTA C ON C.ID_PESSOA = P.ID");
    // Both the person and the accountant record must be active, and the accountant must be marked
    // for XML access. Only types F and J are taken, because the group holds a CPF or a CNPJ.
    readers.SQL.Add("WHERE P.ATIVO = 'S' AND P.TIPO IN ('F', 'J') AND C.ATIVO = 'S' AND C.XML_AUTORIZADO = 'S'");
    readers.Open();
    for (; !readers.Eof(); readers.Next())
        if (const std::string doc1 = readers.FieldByName("DOCUMENTO").AsString(); !doc1.empty())
            doc.autXML.New().CNPJCPF = doc1;
}

void NotaEngine::BuildItems() {
    TNFe& doc = dfe_.QkNFe1.NotasFiscais().GetItem(0).NFe;
    const bool finalConsumer = Text(QRYNOTA, "CODIGO_CONSFINAL") == "1";
    const std::string indicator =
        QRYNOTA_DESTINATARIO.IsEmpty() ? std::string() : Trim(Text(QRYNOTA_DESTINATARIO, "IE_INDICADOR"));
    // The DIFAL group needs all four conditions: normal purpose, interstate destination, final
    // consumer and a recipient who is not a contributor. The same sale to a recipient with
    // indicator "1" gets no group. Without a recipient the indicator is empty, so the result is
    // false.
    const bool difal = Text(QRYNOTA, "CODIGO_FINALIDADE") == "1" && Text(QRYNOTA, "CODIGO_DESTINO") == "2" &&
                       finalConsumer && indicator == "9";
    int number = 0;
    const db::Query& i = QRYNOTA_ITEM;
    for (QRYNOTA_ITEM.First(); !QRYNOTA_ITEM.Eof(); QRYNOTA_ITEM.Next()) {
        if (!IsActive(i)) continue;
        TDetCollectionItem& det = doc.Det.New();
        TProd& prod = det.Prod;
        // Counts only the active items, so the numbers have no gaps: of three rows with the second
        // one inactive, the first and third go out as 1 and 2.
        prod.nItem = ++number;
        prod.cProd = Text(i, "CODIGO_PRODUTO");
        // an empty one is the writer's "SEM GTIN"
        prod.cEAN = Text(i, "CODIGO_BARRAS");
        prod.xProd = Text(i, "NOME_PRODUTO");
        prod.NCM = Text(i, "NCM");
        prod.CEST = Text(i, "CEST");
        prod.cBenef = Text(i, "CODIGO_BENEFFISCAL");
        prod.CFOP = Text(i, "CFOP");
        prod.uCom = Text(i, "UNIDADE_COM");
        prod.qCom = Amount(i, "QUANTIDADE_COM");
        prod.vUnCom = i.FieldByName("VALOR_COM_UNITARIO").AsFloat();
        // The total is the one saved with the note and is not recomputed from quantity and unit
        // price, so the rounding made when the note was saved stands.
        prod.vProd = Amount(i, "VALOR_COM_TOTAL");
        prod.cEANTrib = Text(i, "CODIGO_BARRAS_TRIB").empty() ? prod.cEAN : Text(i, "CODIGO_BARRAS_TRIB");
        const std::string taxUnit = Text(i, "UNIDADE_TRIB");
        // The taxable unit's own figures are used only when that unit is filled and differs from
        // the commercial one. Otherwise unit, quantity and price are all copied from the
        // commercial side, and the saved taxable quantity and price are ignored, which keeps the
        // two sets equal.
        if (!taxUnit.empty() && taxUnit != Text(i, "UNIDADE_COM")) {
            prod.uTrib = taxUnit;
            prod.qTrib = Amount(i, "QUANTIDADE_TRIB");
            prod.vUnTrib = i.FieldByName("VALOR_TRIB_UNITARIO").AsFloat();
        } else {
            prod.uTrib = prod.uCom;
            prod.qTrib = prod.qCom;
            prod.vUnTrib = prod.vUnCom;
        }
        prod.vFrete = Amount(i, "VALOR_FRETE");
        prod.vSeg = Amount(i, "VALOR_SEGURO");
        prod.vDesc = Amount(i, "VALOR_DESCONTO");
        prod.vOutro = Amount(i, "VALOR_OUTRO");
        prod.indTot = Code(StrToIndTot, Text(i, "INDICA_TOTAL"));
        // Line breaks cannot stay in the field, so a ";" stands for each one. Dropping "\r" first
        // makes "A\r\nB" come out as "A;B" with a single separator.
        if (const std::string obs = Text(i, "OBS_PRODUTO"); !obs.empty())
            det.infAdProd = Replace(Replace(obs, "\r", ""), "\n", ";");

        const std::string anp = Text(i, "CODIGO_ANP");
        // The fuel group exists only for items whose ANP code contains digits.
        if (const std::string anpDigits = OnlyDigits(anp); !anpDigits.empty()) {
            TComb& comb = prod.comb;
            comb.cProdANP = ToInt(anpDigits, "CODIGO_ANP");
            // the system keeps no ANP table: the product's own description stands for it
            comb.descANP = Utf8Copy(Trim(prod.xProd), 1, 95);
            // The three percentages must add up to 100, and here the whole of it is given to pGLP.
            if (IsLpgCode(anpDigits)) {
                comb.pGLP = Money::FromInt(100);
                comb.pGNn = Money();
                comb.pGNi = Money();
            }
            comb.CODIF.clear();
            comb.qTemp = Money();
            // The state of consumption is taken to be the issuer's state.
            comb.UFCons = Text(QRYNOTA, "EMITENTE_UF");
        }
        // The approximate tax burden is shown to final consumers only. BuildTotalsAndRest applies
        // the same test to the note's total, so the two must change together.
        if (finalConsumer) det.Imposto.vTotTrib = Amount(i, "TRIBUTOS_VALOR");

        TICMS& icms = det.Imposto.ICMS;
        icms.orig = Code(StrToOrig, Text(i, "ORIGEM"));
        std::string cst = Trim(Text(i, "ICMS_TRIBUTACAO"));
        icms.CST = Code(StrToCSTICMS, cst);
        icms.modBC = Code(StrToModBC, Text(i, "ICMS_MODBC"));
        const bool fuelPassOn =
            cst == "60" && Utf8Length(anp) > 8 && kFuelCodes.find(anp) != std::string_view::npos;
        if (fuelPassOn) icms.CST = Code(StrToCSTICMS, std::string("60rep"));
        // The Simples Nacional code is set in addition to the CST, not in place of it. A blank
        // column leaves CSOSN and the credit fields at their defaults.
        if (!Trim(Text(i, "ICMSSN_TRIBUTACAO")).empty()) {
            icms.CSOSN = Code(StrToCSOSN, Text(i, "ICMSSN_TRIBUTACAO"));
            icms.pCredSN = Amount(i, "ICMSSN_ALIQUOTA_CREDITO");
            icms.vCredICMSSN = Amount(i, "ICMSSN_VALOR_CREDITO");
        }
        icms.vBC = Amount(i, "ICMS_VALOR_BASE");
        icms.pICMS = Amount(i, "ICMS_ALIQUOTA");
        icms.vICMS = Amount(i, "ICMS_VALOR");
        icms.pRedBC = Amount(i, "ICMS_PERC_REDUC_BC");
        icms.vICMSOp = Amount(i, "ICMS_VALOR_DIFOPER");
        icms.vICMSDif = Amount(i, "ICMS_VALOR_DIFERIDO");
        icms.pDif = Amount(i, "ICMS_PERC_DIFERIDO");
        icms.vICMSDeson = Amount(i, "ICMS_VALOR_DESON");
        icms.motDesICMS = Code(StrToMotDesICMS, Text(i, "ICMS_DESON_MOTIVO"));
        // Null marks an item without ICMS-ST. Zero could not serve for that, because 0 is a valid
        // base mode in the standard. The FCP-ST fields depend on the same test.
        if (!i.FieldByName("ICMSST_MODBC").IsNull()) {
            icms.modBCST = Code(StrToModBCST, Text(i, "ICMSST_MODBC"));
            icms.vBCST = Amount(i, "ICMSST_VALOR_BASE");
            icms.pICMSST = Amount(i, "ICMSST_ALIQUOTA");
            icms.vICMSST = Amount(i, "ICMSST_VALOR");
            icms.pMVAST = Amount(i, "ICMSST_PERC_MVA");
            icms.pRedBCST = Amount(i, "ICMSST_PERC_REDUC_BC");
            icms.vBCFCPST = Amount(i, "FCPST_VALOR_BASE");
            icms.pFCPST = Amount(i, "FCPST_ALIQUOTA");
            icms.vFCPST = Amount(i, "FCPST_VALOR");
        }
        // With CST 60 the tax was already withheld earlier in the chain. A final consumer's item
        // carries the effective ICMS, any other item the retained amounts. Fuels passed on as
        // "60rep" take neither path.
        if (cst == "60" && !fuelPassOn) {
            if (finalConsumer) {
                icms.pRedBCEfet = Amount(i, "ICMSEFET_PERC_REDUC_BC");
                icms.vBCEfet = Amount(i, "ICMSEFET_VALOR_BASE");
                icms.pICMSEfet = Amount(i, "ICMSEFET_ALIQUOTA");
                icms.vICMSEfet = Amount(i, "ICMSEFET_VALOR");
            } else {
                const Money quantity = prod.qCom;
                // The retained amounts are multiplied by the quantity sold, so the columns hold
                // values per unit: a base of 2.50 with 4 units gives 10.00. The rate pST is a
                // percentage and is not multiplied.
                icms.vBCSTRet = Amount(i, "ICMSSTRET_VALOR_BASE") * quantity;
                icms.vICMSSTRet = Amount(i, "ICMSSTRET_VALOR") * quantity;
                icms.vICMSSubstituto = Amount(i, "ICMSSTRET_VALOR_SUBSTITUTO") * quantity;
                icms.pST = Amount(i, "ICMSSTRET_ALIQUOTA_SUPORTADA");
            }
        }
        icms.vBCFCP = Amount(i, "FCP_VALOR_BASE");
        icms.pFCP = Amount(i, "FCP_ALIQUOTA");
        icms.vFCP = Amount(i, "FCP_VALOR");
        icms.vBCFCPSTRet = Amount(i, "FCPSTRET_VALOR_BASE");
        icms.pFCPSTRet = Amount(i, "FCPSTRET_ALIQUOTA");
        icms.vFCPSTRet = Amount(i, "FCPSTRET_VALOR");

        // The note must qualify and the item must have a positive amount. Otherwise the item's
        // group stays untouched.
        if (difal && Amount(i, "ICMSUFDEST_VALOR") > Money()) {
            TICMSUFDest& u = det.Imposto.ICMSUFDest;
            u.vBCUFDest = Amount(i, "ICMSUFDEST_VALOR_BASE");
            u.vBCFCPUFDest = Amount(i, "FCPUFDEST_VALOR_BASE");
            u.pFCPUFDest = Amount(i, "FCPUFDEST_ALIQUOTA");
            u.pICMSUFDest = Amount(i, "ICMSUFDEST_ALIQUOTA");
            u.pICMSInter = Amount(i, "ICMSUFDEST_ALIQUOTA_INTER");
            // The destination state receives the whole difference, which is why the origin state's
            // share, vICMSUFRemet, is set to zero below.
            u.pICMSInterPart = Money::FromInt(100);
            u.vFCPUFDest = Amount(i, "FCPUFDEST_VALOR");
            u.vICMSUFDest = Amount(i, "ICMSUFDEST_VALOR");
            u.vICMSUFRemet = Money();
        }

        TPIS& pis = det.Imposto.PIS;
        pis.CST = Code(StrToCSTPIS, Text(i, "PIS_TRIBUTACAO"));
        pis.vBC = Amount(i, "PIS_VALOR_BASE");
        pis.pPIS = Amount(i, "PIS_ALIQUOTA");
        pis.vPIS = Amount(i, "PIS_VALOR");
        pis.qBCProd = Amount(i, "PIS_QUANTIDADE");
        pis.vAliqProd = Amount(i, "PIS_VALOR_BASE");
        TCOFINS& cofins = det.Imposto.COFINS;
        cofins.CST = Code(StrToCSTCOFINS, Text(i, "COFINS_TRIBUTACAO"));
        cofins.vBC = Amount(i, "COFINS_VALOR_BASE");
        cofins.pCOFINS = Amount(i, "COFINS_ALIQUOTA");
        cofins.vCOFINS = Amount(i, "COFINS_VALOR");
        cofins.qBCProd = Amount(i, "COFINS_QUANTIDADE");
        cofins.vAliqProd = Amount(i, "COFINS_VALOR_BASE");
    }
}

void NotaEngine::BuildTotalsAndRest() {
    TNFe& doc = dfe_.QkNFe1.NotasFiscais().GetItem(0).NFe;
    const db::Query& n = QRYNOTA;
    const bool finalConsumer = Text(n, "CODIGO_CONSFINAL") == "1";
    const int model = n.FieldByName("MODELO").AsInteger();

    TICMSTot& t = doc.Total.ICMSTot;
    // Apart from the DIFAL sums, these totals are the ones saved with the note and are not added
    // up from doc.Det. Code that changes an item's value must therefore update the saved totals as
    // well.
    t.vBC = Amount(n, "TOTAL_ICMS_VALOR_BASE");
    t.vICMS = Amount(n, "TOTAL_ICMS_VALOR");
    t.vICMSDeson = Amount(n, "TOTAL_ICMS_VALOR_DESON");
    t.vFCP = Amount(n, "TOTAL_FCP_VALOR");
    t.vBCST = Amount(n, "TOTAL_ICMSST_VALOR_BASE");
    t.vST = Amount(n, "TOTAL_ICMSST_VALOR");
    t.vFCPST = Amount(n, "TOTAL_FCPST_VALOR");
    t.vFCPSTRet = Amount(n, "TOTAL_FCPSTRET_VALOR");
    t.vProd = Amount(n, "TOTAL_VALOR_ITENS");
    t.vFrete = Amount(n, "TOTAL_VALOR_FRETE");
    t.vSeg = Amount(n, "TOTAL_VALOR_SEGURO");
    t.vDesc = Amount(n, "TOTAL_VALOR_DESCONTO");
    t.vOutro = Amount(n, "TOTAL_VALOR_OUTRO");
    // BuildItems fills no import duty or IPI, so their totals are zero.
    t.vII = t.vIPI = t.vIPIDevol = Money();
    t.vPIS = Amount(n, "TOTAL_PIS_VALOR");
    t.vCOFINS = Amount(n, "TOTAL_COFINS_VALOR");
    t.vNF = Amount(n, "VALOR_TOTAL_NOTA");
    if (finalConsumer) t.vTotTrib = Amount(n, "TOTAL_TRIBUTOS_VALOR");
    // the DIFAL totals are the sums of the items' groups
    t.vFCPUFDest = t.vICMSUFDest = t.vICMSUFRemet = Money();
    // Needs the items already built. Two items with a vICMSUFDest of 10.00 and 5.50 give a total
    // of 15.50.
    for (int k = 0; k < doc.Det.Count(); ++k) {
        const TICMSUFDest& u = doc.Det.Items(k).Imposto.ICMSUFDest;
        t.vFCPUFDest += u.vFCPUFDest;
        t.vICMSUFDest += u.vICMSUFDest;
        t.vICMSUFRemet += u.vICMSUFRemet;
    }

    TTransp& transp = doc.Transp;
    transp.modFrete = Code(StrToModFrete, Text(n, "CODIGO_FRETE"));
    if (!QRYNOTA_TRANSPORTADOR.IsEmpty()) {
        QRYNOTA_TRANSPORTADOR.First();
        const db::Query& c = QRYNOTA_TRANSPORTADOR;
        transp.Transporta.CNPJCPF = Text(c, "DOCUMENTO");
        transp.Transporta.xNome = Text(c, "NOME");
        transp.Transporta.IE = Text(c, "IE");
        transp.Transporta.xEnder = Text(c, "ENDERECO");
        transp.Transporta.xMun = CityName(dm_, c.FieldByName("ID_CIDADE").AsInteger());
        transp.Transporta.UF = Text(c, "UF_CIDADE");
        transp.veicTransp.placa = Text(c, "VEICULO_PLACA");
        transp.veicTransp.UF = Text(c, "VEICULO_UF");
        transp.veicTransp.RNTC = Text(c, "VEICULO_RNTC");
    }
    for (QRYNOTA_TRANSPVOLUME.First(); !QRYNOTA_TRANSPVOLUME.Eof(); QRYNOTA_TRANSPVOLUME.Next()) {
        const db::Query& v = QRYNOTA_TRANSPVOLUME;
        if (!IsActive(v)) continue;
        TVolCollectionItem& vol = transp.Vol.New();
        vol.qVol = v.FieldByName("QUANTIDADE").AsInteger();
        vol.esp = Text(v, "ESPECIE");
        vol.marca = Text(v, "MARCA");
        vol.nVol = Text(v, "NUMERACAO");
        vol.pesoL = Amount(v, "PESO_LIQUIDO_KG");
        vol.pesoB = Amount(v, "PESO_BRUTO_KG");
    }

    // Only model 55 has a billing group. The invoice part is written even when there are no
    // instalments, and since its discount is zero the original and net values are both the note's
    // total.
    if (model == 55) {
        doc.Cobr.Fat.nFat = IntToStr(n.FieldByName("NUMERO").AsInteger());
        doc.Cobr.Fat.vOrig = Amount(n, "VALOR_TOTAL_NOTA");
        doc.Cobr.Fat.vDesc = Money();
        doc.Cobr.Fat.vLiq = Amount(n, "VALOR_TOTAL_NOTA");
        int count = 0;
        for (QRYNOTA_PARCELA.First(); !QRYNOTA_PARCELA.Eof(); QRYNOTA_PARCELA.Next()) {
            if (!IsActive(QRYNOTA_PARCELA)) continue;
            TDupCollectionItem& dup = doc.Cobr.Dup.New();
            // The number is the position among the active instalments, padded to three digits:
            // "001", "002" and so on.
            dup.nDup = PadLeft(IntToStr(++count), 3, '0');
            dup.dVenc = QRYNOTA_PARCELA.FieldByName("DATA_VENCIMENTO").AsDateTime();
            dup.vDup = Amount(QRYNOTA_PARCELA, "VALOR_PARCELA");
        }
    }

    doc.pag.vTroco = Money();
    // The payment group is mandatory in the standard, so a note without payment rows declares code
    // 90, no payment, with a value of zero.
    if (QRYNOTA_PAGAMENTO.IsEmpty()) {
        TpagCollectionItem& p = doc.pag.New();
        p.tPag = Code(StrToFormaPagamento, std::string("90"));
        p.vPag = Money();
    } else {
        for (QRYNOTA_PAGAMENTO.First(); !QRYNOTA_PAGAMENTO.Eof(); QRYNOTA_PAGAMENTO.Next()) {
            const db::Query& r = QRYNOTA_PAGAMENTO;
            if (!IsActive(r)) continue;
            TpagCollectionItem& p = doc.pag.New();
            const std::string kind = Trim(Text(r, "AVISTA_APRAZO"));
            // "X" means neither cash nor term, and the indicator then stays unset.
            if (kind != "X") p.indPag = Code(StrToIndPag, kind);
            p.tPag = Code(StrToFormaPagamento, Text(r, "CODIGO_TIPO"));
            p.vPag = Amount(r, "VALOR_PAGAMENTO");
            // Code 99, other, needs a description in the standard, so the name of the registered
            // payment form is sent with it. If that form is not found, xPag is left unset.
            if (Trim(Text(r, "CODIGO_TIPO")) == "99") {
                db::Query f(dm_.CONEXAO, dm_.Trans, "QRYFORMAGTO", "FormNOTA");
                f.KeepPrepared = true;
                f.SQL.Add("SELECT NOME FROM FORMA_PAGAMENTO WHERE ID = :ID");
                f.ParamByName("ID").SetAsInteger(r.FieldByName("ID_FORMA_PAGAMENTO").AsInteger());
                f.Open();
                if (!f.IsEmpty()) p.xPag = f.FieldByName("NOME").AsString();
            }
            // Change is added up over the active payments, which is why vTroco is set to zero
            // before the loop.
            doc.pag.vTroco += Amount(r, "VALOR_TROCO");
        }
    }

    {
        db::Query r(dm_.CONEXAO, dm_.Trans, "QRYINFRESPTEC", "FormNOTA");
        r.KeepPrepared = true;
        r.SQL.Add("SELECT P.DOCUMENTO, P.CONTATO_NOME, P.CONTATO_FONE1, P.CONTATO_EMAIL1 FROM PESSOA P");
        r.SQL.Add("JOIN RESPONSTECNICO R ON R.ID_PESSOA = P.ID");
        r.SQL.Add("WHERE P.TIPO = 'J' AND P.ATIVO = 'S' AND R.ATIVO = 'S'");
        r.Open();
        if (!r.IsEmpty()) {
            const std::string cnpj = Text(r, "DOCUMENTO"), name = Text(r, "CONTATO_NOME"),
                              phone = Text(r, "CONTATO_FONE1"), mail = Text(r, "CONTATO_EMAIL1");
            // The group goes out complete or not at all, because the standard requires all four
            // fields. Only the first row returned by the query is considered.
            if (!cnpj.empty() && !name.empty() && !phone.empty() && !mail.empty()) {
                doc.infRespTec.CNPJ = cnpj;
                doc.infRespTec.xContato = name;
                doc.infRespTec.email = mail;
                doc.infRespTec.fone = phone;
            }
        }
    }

    std::string info = ComplementaryText(Text(n, "OBS_COMPLEMENTAR"));
    // The debt confession is added only to a consumer note sold on a payment term, with
    // instalments, and when the setting is on. All four conditions must hold.
    if (model == 65 && !n.FieldByName("ID_PRAZO").IsNull() && !QRYNOTA_PARCELA.IsEmpty() && DebtConfession) {
        // Called twice below, once above the dashed line and once in the part the customer signs.
        // Each call starts again from the first instalment with its own counter, so both lists
        // come out the same.
        auto instalments = [&] {
            std::string s;
            if (Amount(n, "VALOR_ENTRADA") > Money())
                s += "VALOR ENTRADA R$ " + FormatFloat("0,.00", Amount(n, "VALOR_ENTRADA")) + ";";
            s += "NUMERO - VALOR - VENCIMENTO;";
            int count = 0;
            for (QRYNOTA_PARCELA.First(); !QRYNOTA_PARCELA.Eof(); QRYNOTA_PARCELA.Next())
                s += PadLeft(IntToStr(++count), 3, '0') + " - " +
                     FormatFloat("0,.00", Amount(QRYNOTA_PARCELA, "VALOR_PARCELA")) + " - " +
                     FormatDateTime("dd/mm/yyyy", QRYNOTA_PARCELA.FieldByName("DATA_VENCIMENTO").AsDateTime()) + ";";
            return s;
        };
        const DateTime emission = n.FieldByName("DATA_EMISSAO").AsDateTime();
        info += ";";
        info += instalments();
        info += "-----------------------------------------;";
        // The text follows the same convention as the rest of the block, where ";" ends a line. An
        // empty text adds no blank line.
        if (!DebtConfessionText.empty()) info += Replace(DebtConfessionText, "\r\n", ";") + ";";
        info += instalments();
        info += dm_.QRYUSUARIO.FieldByName("NOME_CIDADE").AsString() + ", " + Funcoes::LongDateText(emission) + ";";
        info += ";;;";
        info += "___________________________________________;";
        info += "ASSINATURA DO CLIENTE;";
        // Uses the recipient already written to the document by BuildParties.
        info += doc.Dest.xNome + ";" + doc.Dest.CNPJCPF + ";";
    }
    // The check runs on the finished text, with the confession included, before it is stored in
    // the note. Anything appended later would escape it.
    ValidateComplementaryText(info);
    doc.InfAdic.infCpl = info;
}

}  // namespace qk::invoicing

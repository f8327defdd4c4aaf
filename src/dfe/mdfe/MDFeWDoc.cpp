// The documents carried, by unloading municipality.

#include "dfe/mdfe/MDFeW.h"

#include "dfe/runtime/QkDFeException.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "platform/text/Strings.h"

namespace qk::mdfe {

using T = TipoCampo;
namespace Msg = GeradorMsg;

namespace {

// The limit applies to one list of one municipality, not to the whole manifest: 10000 CT-e in each
// of two municipalities stay within it, because every CountAlert call gets the count of a single
// collection.
constexpr int kDocumentLimit = 10000;
constexpr std::string_view kChaveNFe = "Chave de acesso das NF-e referenciadas";
constexpr std::string_view kReentrega = "Indicador de reentrega";

}  // namespace

// Walks the unloading municipalities in list order and nests each one's documents inside its
// infMunDescarga. The calls follow the layout's order of elements (CT-e, CT, NF-e, NF, carried
// manifests), so moving one changes the XML sequence. With an empty list the infDoc group is still
// opened and closed, with nothing inside.
void TMDFeW::WriteInfDoc() {
    const TinfMunDescargaCollection& list = MDFe.infDoc.infMunDescarga;
    const TTipoEmitenteMDFe issuer = MDFe.Ide.tpEmit;
    Group("infDoc", "#040");
    for (int i = 0; i < list.Count(); ++i) {
        const TinfMunDescargaCollectionItem& mun = list.Items(i);
        Group("infMunDescarga", "#045");
        Field(T::Inteiro, "#046", "cMunDescarga", 7, 7, 1, mun.cMunDescarga, "Código do Município");
        // The field above sees only a whole number of seven digits; this looks at the code itself.
        // A failure is recorded as an alert and the municipality is still written with the code it
        // has.
        if (!pcnAuxiliar::IsValidMunicipalityCode(mun.cMunDescarga))
            Alert("#045", "cMunDescarga", Msg::ConteudoInvalido, "Código do Município");
        Field(T::Texto, "#046", "xMunDescarga", 2, 60, 1, mun.xMunDescarga, "Nome do Município");
        // a carrier relates its transport documents, an issuer of its own
        // cargo or of a global CT-e the invoices
        const bool carrier = issuer == emPrestadorServico;
        // Both checks come before any document of this municipality is written, and each covers an
        // electronic and a paper list. A carrier with two infCTe and one infNFe passes the first
        // and is refused by the second as "NF-e"; any other issuer with a single infCT is refused
        // by the first as "CT-e". A municipality with no documents passes both, and infMDFeTransp
        // is not looked at.
        RefuseKind(carrier || (mun.infCTe.Count() == 0 && mun.infCT.Count() == 0), "CT-e", mun);
        RefuseKind(!carrier || (mun.infNFe.Count() == 0 && mun.infNF.Count() == 0), "NF-e", mun);
        WriteInfCTe(mun);
        WriteInfCT(mun);
        WriteInfNFe(mun);
        WriteInfNF(mun);
        // Carried manifests belong to the waterway modal only; under another modal the list is
        // passed over without an alert.
        if (MDFe.Ide.modal == mdlAquaviario) WriteInfMDFeTransp(mun);
        Close("infMunDescarga");
    }
    // Counted after the loop, so municipalities beyond the limit are written all the same and the
    // excess shows up only among the alerts.
    CountAlert(list.Count(), 1000, "#045", "infMunDescarga");
    Close("infDoc");
}

// Unlike the value checks, this throws and ends the run: a mix of documents the issuer type does
// not relate cannot be mended by an alert on one field. The message carries the municipality's
// name so that the user can find the entry among many.
void TMDFeW::RefuseKind(bool admitted, std::string_view kind, const TinfMunDescargaCollectionItem& mun) const {
    if (admitted) return;
    throw EQkDFeException("O tipo de emitente " + TpEmitenteToStr(MDFe.Ide.tpEmit) + " do MDF-e não admite " +
                          std::string(kind) + ": o município de descarregamento " + mun.xMunDescarga + " relaciona " +
                          std::string(kind) + ".");
}

// One infCTe group per key, holding the key, the optional second bar code, the transport units
// and, in layout 3.00 only, the redelivery mark, dangerous goods and partial delivery. Those
// additions depend on VersaoDF, so it must be set before this runs.
void TMDFeW::WriteInfCTe(const TinfMunDescargaCollectionItem& mun) {
    constexpr std::string_view description = "Chave de acesso do CT-e referenciado";
    for (int i = 0; i < mun.infCTe.Count(); ++i) {
        const TinfCTeCollectionItem& cte = mun.infCTe.Items(i);
        // Reduced to digits first, so that separators in the stored key count neither towards the
        // 44 positions nor in the check below.
        const std::string key = OnlyDigits(cte.chCTe);
        Group("infCTe", "#048");
        Field(T::Digitos, "#049", "chCTe", 44, 44, 1, key, description);
        // An empty key is left to the field above, which already has it as required; testing it
        // here too would report one missing value twice.
        if (!key.empty() && !pcnAuxiliar::IsValidAccessKey(key))
            Alert("#049", "chCTe", Msg::ConteudoInvalido, description);
        Field(T::Texto, "#050", "SegCodBarra", 36, 36, 0, cte.SegCodBarra, "Segundo código de barras");
        if (V300()) Field(T::Texto, "#050", "indReentrega", 1, 1, 0, cte.indReentrega, kReentrega);
        WriteInfUnidTransp(cte.infUnidTransp);
        if (V300()) {
            WritePeri(cte.peri, "#89");
            const TinfEntregaParcial& partial = cte.infEntregaParcial;
            // Written for the air modal alone, and as soon as one quantity is set. A total of 10
            // with a partial of 0 opens the group and passes both values as required; two zeros
            // mean no partial delivery and leave the group out.
            if (MDFe.Ide.modal == mdlAereo && (!partial.qtdTotal.IsZero() || !partial.qtdParcial.IsZero())) {
                Group("infEntregaParcial", "#96");
                Field(T::Dec4, "#97", "qtdTotal", 1, 15, 1, partial.qtdTotal, "Quantidade Total");
                Field(T::Dec4, "#98", "qtdParcial", 1, 15, 1, partial.qtdParcial, "Quantidade Parcial");
                Close("infEntregaParcial");
            }
        }
        Close("infCTe");
    }
    CountAlert(mun.infCTe.Count(), kDocumentLimit, "#048", "infCTe");
}

// Paper documents have no access key, so number, series, subseries and date identify them instead.
// Nothing here depends on the layout version.
void TMDFeW::WriteInfCT(const TinfMunDescargaCollectionItem& mun) {
    for (int i = 0; i < mun.infCT.Count(); ++i) {
        const TinfCTCollectionItem& ct = mun.infCT.Items(i);
        Group("infCT", "#051");
        Field(T::Texto, "#052", "nCT", 1, 20, 1, ct.nCT, "Número do CT");
        Field(T::Inteiro, "#053", "serie", 1, 3, 1, ct.serie, "Série do Documento Fiscal");
        Field(T::Inteiro, "#054", "subser", 1, 2, 1, ct.subser, "Subsérie do CT");
        Field(T::Data, "#055", "dEmi", 10, 10, 1, ct.dEmi, "Data de emissão");
        Field(T::Dec2, "#056", "vCarga", 1, 15, 1, ct.vCarga, "Valor do documento");
        WriteInfUnidTransp(ct.infUnidTransp);
        Close("infCT");
    }
    CountAlert(mun.infCT.Count(), kDocumentLimit, "#051", "infCT");
}

// Follows the same steps as WriteInfCTe, without the partial delivery. The dangerous goods differ
// only in the id passed for the count alert.
void TMDFeW::WriteInfNFe(const TinfMunDescargaCollectionItem& mun) {
    for (int i = 0; i < mun.infNFe.Count(); ++i) {
        const TinfNFeCollectionItem& nfe = mun.infNFe.Items(i);
        const std::string key = OnlyDigits(nfe.chNFe);
        Group("infNFe", "#057");
        Field(T::Digitos, "#058", "chNFe", 44, 44, 1, key, kChaveNFe);
        if (!key.empty() && !pcnAuxiliar::IsValidAccessKey(key))
            Alert("#058", "chNFe", Msg::ConteudoInvalido, kChaveNFe);
        Field(T::Texto, "#059", "SegCodBarra", 36, 36, 0, nfe.SegCodBarra, "Segundo código de barras");
        if (V300()) Field(T::Texto, "#050", "indReentrega", 1, 1, 0, nfe.indReentrega, kReentrega);
        WriteInfUnidTransp(nfe.infUnidTransp);
        if (V300()) WritePeri(nfe.peri, "#369");
        Close("infNFe");
    }
    CountAlert(mun.infNFe.Count(), kDocumentLimit, "#057", "infNFe");
}

void TMDFeW::WriteInfNF(const TinfMunDescargaCollectionItem& mun) {
    for (int i = 0; i < mun.infNF.Count(); ++i) {
        const TinfNFCollectionItem& nf = mun.infNF.Items(i);
        Group("infNF", "#060");
        Gerador.WriteCNPJField("#061", nf.CNPJ, true);
        Field(T::Texto, "#062", "UF", 2, 2, 1, nf.UF, "Inscrição Estadual");
        // The number is held as an integer but written as text. Zero or less becomes an empty
        // string, so the required field finds a missing value rather than a literal "0"; 1234 goes
        // out as "1234".
        Field(T::Texto, "#063", "nNF", 1, 20, 1, nf.nNF > 0 ? IntToStr(nf.nNF) : std::string(),
              "Número do Documento Fiscal");
        Field(T::Inteiro, "#064", "serie", 1, 3, 1, nf.serie, "Série do Documento Fiscal");
        Field(T::Data, "#065", "dEmi", 10, 10, 1, nf.dEmi, "Data de emissão");
        Field(T::Dec2, "#066", "vNF", 1, 15, 1, nf.vNF, "Valor do documento");
        Field(T::Inteiro, "#067", "PIN", 2, 9, 0, nf.PIN, "PIN SUFRAMA");
        WriteInfUnidTransp(nf.infUnidTransp);
        Close("infNF");
    }
    CountAlert(mun.infNF.Count(), kDocumentLimit, "#060", "infNF");
}

// Reached only through the waterway test in WriteInfDoc, so it does not check the modal again.
void TMDFeW::WriteInfMDFeTransp(const TinfMunDescargaCollectionItem& mun) {
    for (int i = 0; i < mun.infMDFeTransp.Count(); ++i) {
        const TinfMDFeTranspCollectionItem& carried = mun.infMDFeTransp.Items(i);
        const std::string key = OnlyDigits(carried.chMDFe);
        Group("infMDFeTransp", "#057");
        Field(T::Digitos, "#058", "chMDFe", 44, 44, 1, key, kChaveNFe);
        if (!key.empty() && !pcnAuxiliar::IsValidAccessKey(key))
            Alert("#058", "chMDFe", Msg::ConteudoInvalido, kChaveNFe);
        if (V300()) Field(T::Texto, "#050", "indReentrega", 1, 1, 0, carried.indReentrega, kReentrega);
        WriteInfUnidTransp(carried.infUnidTransp);
        if (V300()) WritePeri(carried.peri, "#369");
        Close("infMDFeTransp");
    }
    CountAlert(mun.infMDFeTransp.Count(), kDocumentLimit, "#057", "infMDFeTransp");
}

// Shared by all the document kinds, each passing its own collection; an empty one writes nothing.
// The nesting is two levels deep: a transport unit has its seals, then its cargo units with seals
// of their own. A unit with two seals and one cargo unit gives two lacUnidTransp groups, one
// infUnidCarga and last the unit's qtdRat.
void TMDFeW::WriteInfUnidTransp(const TinfUnidTranspCTeCollection& units) {
    for (int i = 0; i < units.Count(); ++i) {
        const TinfUnidTranspCollectionItem& unit = units.Items(i);
        Group("infUnidTransp", "#051");
        Field(T::Texto, "#052", "tpUnidTransp", 1, 1, 1, pcnConversao::UnidTranspToStr(unit.tpUnidTransp),
              "Tipo de Unidade de Transporte");
        Field(T::Texto, "#053", "idUnidTransp", 1, 20, 1, unit.idUnidTransp, "Identificação da Unidade de Transporte");
        for (int s = 0; s < unit.lacUnidTransp.Count(); ++s) {
            Group("lacUnidTransp", "#054");
            Field(T::Texto, "#055", "nLacre", 1, 20, 1, unit.lacUnidTransp.Items(s).nLacre, "Número dos Lacres");
            Close("lacUnidTransp");
        }
        for (int c = 0; c < unit.infUnidCarga.Count(); ++c) {
            const TinfUnidCargaCollectionItem& cargo = unit.infUnidCarga.Items(c);
            Group("infUnidCarga", "#056");
            Field(T::Texto, "#057", "tpUnidCarga", 1, 1, 1, pcnConversao::UnidCargaToStr(cargo.tpUnidCarga),
                  "Tipo de Unidade de Carga");
            Field(T::Texto, "#058", "idUnidCarga", 1, 20, 1, cargo.idUnidCarga, "Identificação da Unidade de Carga");
            for (int s = 0; s < cargo.lacUnidCarga.Count(); ++s) {
                Group("lacUnidCarga", "#059");
                Field(T::Texto, "#060", "nLacre", 1, 20, 1, cargo.lacUnidCarga.Items(s).nLacre, "Número dos Lacres");
                Close("lacUnidCarga");
            }
            // This share belongs to the cargo unit and closes its group; the one after the loop
            // belongs to the transport unit. The two are written as given, with no comparison
            // between them.
            Field(T::Dec2, "#061", "qtdRat", 1, 5, 0, cargo.qtdRat, "Quantidade Rateada");
            Close("infUnidCarga");
        }
        Field(T::Dec2, "#062", "qtdRat", 1, 5, 0, unit.qtdRat, "Quantidade Rateada");
        Close("infUnidTransp");
    }
}

// The limitId goes only to the count alert, letting the caller's document kind show there; the
// groups and fields keep the same ids for every caller. Quantities are text fields, so what the
// caller stored is written without numeric formatting.
void TMDFeW::WritePeri(const TPeriCTeCollection& peri, std::string_view limitId) {
    for (int i = 0; i < peri.Count(); ++i) {
        const TPeriCollectionItem& p = peri.Items(i);
        Group("peri", "#89");
        Field(T::Texto, "#90", "nONU", 1, 4, 1, p.nONU, "Número ONU/UN");
        Field(T::Texto, "#91", "xNomeAE", 1, 150, 1, p.xNomeAE, "Nome apropriado para embarque do produto");
        Field(T::Texto, "#92", "xClaRisco", 1, 40, 1, p.xClaRisco, "Classe e Risco secundário");
        Field(T::Texto, "#93", "grEmb", 1, 6, 0, p.grEmb, "Grupo de Embalagem");
        Field(T::Texto, "#94", "qTotProd", 1, 20, 1, p.qTotProd, "Quantidade total por produto");
        Field(T::Texto, "#95", "qVolTipo", 1, 60, 0, p.qVolTipo, "Quantidade e tipo de volumes");
        Close("peri");
    }
    CountAlert(peri.Count(), 990, limitId, "peri");
}

}  // namespace qk::mdfe

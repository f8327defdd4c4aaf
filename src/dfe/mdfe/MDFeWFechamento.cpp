// Insurance, predominant product, totals, seals and the closing groups.

#include "dfe/mdfe/MDFeW.h"

#include "dfe/runtime/QkDFeUtil.h"
#include "platform/text/Strings.h"

namespace qk::mdfe {

using T = TipoCampo;
namespace Msg = GeradorMsg;

// Each policy becomes one seg group: who answers for the insurance, the insurer, the policy
// number, then the endorsements. No policies means no group and no alert here.
void TMDFeW::WriteSeg() {
    const TTipoEmitenteMDFe issuer = MDFe.Ide.tpEmit;
    for (int i = 0; i < MDFe.seg.Count(); ++i) {
        const TSegCollectionItem& s = MDFe.seg.Items(i);
        Group("seg", "#118");
        Group("infResp", "#119");
        Field(T::Texto, "#120", "respSeg", 1, 1, 1, RspSeguroToStr(s.respSeg), "Responsável pelo Seguro");
        // required of the service taker, kept for the issuer when given; the
        // issuer's may be the zeros some programs write for none, which the
        // schema takes and which are kept as read
        const bool zeros = (s.CNPJCPF.size() == 14 || s.CNPJCPF.size() == 11) &&
                           s.CNPJCPF.find_first_not_of('0') == std::string::npos;
        const bool cnpj = s.CNPJCPF.size() == 14;
        // Fourteen zeros from the issuer go out as a CNPJ and eleven as a CPF, through a plain
        // digits field instead of the document writer below. For the service taker zeros get no
        // such treatment and take the second branch, as does an empty value. An issuer with an
        // empty value writes neither tag. The length is taken from the raw string, so punctuated
        // zeros do not count as zeros.
        if (s.respSeg != rsTomadorServico && zeros)
            Field(T::Digitos, cnpj ? "#121" : "#122", cnpj ? "CNPJ" : "CPF", cnpj ? 14 : 11, cnpj ? 14 : 11, 1,
                  s.CNPJCPF, cnpj ? "CNPJ" : "CPF");
        else if (s.respSeg == rsTomadorServico || !s.CNPJCPF.empty())
            Gerador.WriteCNPJCPFField("#121", "#122", s.CNPJCPF, false, true);
        Close("infResp");
        // For a carrier or a global CT-e the insurer group is opened even when its data is empty,
        // so the required fields can report it. Other issuers get it only with both name and CNPJ
        // filled; a name alone leaves the group out.
        if (issuer == emPrestadorServico || issuer == emCTeGlobalizado || (!s.xSeg.empty() && !s.CNPJ.empty())) {
            Group("infSeg", "#123");
            Field(T::Texto, "#124", "xSeg", 1, 30, 1, s.xSeg, "Nome da Seguradora");
            Gerador.WriteCNPJField("#125", s.CNPJ, true);
            Close("infSeg");
        }
        Field(T::Texto, "#126", "nApol", 1, 20, 0, s.nApol, "Número da Apólice");
        // The nAver tag repeats directly inside seg with no group around it, and its limit of 990
        // is counted per policy.
        for (int a = 0; a < s.aver.Count(); ++a)
            Field(T::Texto, "#127", "nAver", 1, 40, 0, s.aver.Items(a).nAver, "Número da Averbação");
        CountAlert(s.aver.Count(), 990, "#369", "nAver");
        Close("seg");
    }
    CountAlert(MDFe.seg.Count(), 990, "#118", "seg", "Informações de seguro da carga");
}

// The postal code wins over coordinates when both are present. CEPLido keeps a code that was read
// from a document even if its value is 0. One non-zero coordinate is enough to write the pair, so
// a point on the equator with latitude 0 and longitude -51.5 is kept, while 0 and 0 count as not
// set.
void TMDFeW::WriteLocal(const TinfLocal& place, std::string_view tag, std::string_view description) {
    Group(tag, "#");
    if (place.CEP >= 1 || place.CEPLido) {
        Field(T::Inteiro, "#", "CEP", 8, 8, 1, place.CEP, "CEP");
    } else if (place.latitude != 0 || place.longitude != 0) {
        Field(T::Dec6, "#", "latitude", 1, 10, 1, place.latitude, "Latitude");
        Field(T::Dec6, "#", "longitude", 1, 11, 1, place.longitude, "Longitude");
    } else {
        // The group stays, but the authority refuses a place without either.
        Alert("#", tag, Msg::NenhumValor, description);
    }
    Close(tag);
}

void TMDFeW::WriteProdPred() {
    const TprodPred& p = MDFe.prodPred;
    // The product description decides for the whole group: without it the cargo type, codes and
    // both places are left out as well.
    if (p.xProd.empty()) return;
    // The exact opposite of the two conditions in WriteLocal that write a place. Change them
    // together, or a place could be judged filled here and empty there.
    const auto blank = [](const TinfLocal& l) {
        return l.CEP < 1 && !l.CEPLido && l.latitude == 0 && l.longitude == 0;
    };
    Group("prodPred", "#");
    Field(T::Texto, "#", "tpCarga", 2, 2, 1, TpCargaToStr(p.tpCarga), "Tipo de Carga");
    Field(T::Texto, "#", "xProd", 1, 120, 1, p.xProd, "Descrição do Produto ou Serviço");
    Field(T::Texto, "#", "cEAN", 0, 14, 0, p.cEAN, "Código de Barra do Item");
    Field(T::Texto, "#", "NCM", 2, 8, 0, p.NCM, "Código NCM");
    // One filled place is enough to write both. If only the loading place is given, the unloading
    // group is still opened and WriteLocal records the alert for it.
    if (!blank(p.infLocalCarrega) || !blank(p.infLocalDescarrega)) {
        Group("infLotacao", "#");
        WriteLocal(p.infLocalCarrega, "infLocalCarrega", "CEP ou Latitude e Longitude do Local de Carregamento");
        WriteLocal(p.infLocalDescarrega, "infLocalDescarrega",
                   "CEP ou Latitude e Longitude do Local de Descarregamento");
        Close("infLotacao");
    }
    Close("prodPred");
}

// The totals are taken as stored in tot and are not recounted from the documents in infDoc. The
// flags in lidos work by position, 0 for qCTe up to 4 for qMDFe, and turn a count from optional
// into required, so their order must match these lines.
void TMDFeW::WriteTot() {
    const Ttot& t = MDFe.tot;
    Group("tot", "#068");
    Field(T::Inteiro, "#069", "qCTe", 1, 4, t.lidos[0] ? 1 : 0, t.qCTe, "Quantidade total de CTe relacionados no Manifesto");
    Field(T::Inteiro, "#070", "qCT", 1, 4, t.lidos[1] ? 1 : 0, t.qCT, "Quantidade total de CT relacionados no Manifesto");
    Field(T::Inteiro, "#071", "qNFe", 1, 4, t.lidos[2] ? 1 : 0, t.qNFe, "Quantidade total de NFe relacionados no Manifesto");
    Field(T::Inteiro, "#072", "qNF", 1, 4, t.lidos[3] ? 1 : 0, t.qNF, "Quantidade total de NF relacionados no Manifesto");
    Field(T::Inteiro, "#072", "qMDFe", 1, 4, t.lidos[4] ? 1 : 0, t.qMDFe, "Quantidade total de NF relacionados no Manifesto");
    Field(T::Dec2, "#073", "vCarga", 1, 15, 1, t.vCarga, "Valor do documento");
    Field(T::Texto, "#074", "cUnid", 2, 2, 1, pcnConversao::UnidMedToStr(t.cUnid), "Código da unidade de medida");
    Field(T::Dec4, "#075", "qCarga", 1, 15, 1, t.qCarga, "Peso Bruto Total da Carga / Mercadoria Transportada");
    Close("tot");
}

void TMDFeW::WriteLacres() {
    for (int i = 0; i < MDFe.lacres.Count(); ++i) {
        Group("lacres", "#076");
        Field(T::Texto, "#077", "nLacre", 1, 60, 1, MDFe.lacres.Items(i).nLacre, "Número dos Lacres");
        Close("lacres");
    }
    CountAlert(MDFe.lacres.Count(), 990, "#076", "lacres", "Grupo de lacres");
}

// Accepts either a CNPJ or a CPF per entry; entries past the tenth are still written, with the
// excess left to the count alert.
void TMDFeW::WriteAutXML() {
    for (int i = 0; i < MDFe.autXML.Count(); ++i) {
        Group("autXML", "#140");
        Gerador.WriteCNPJCPFField("#141", "#142", MDFe.autXML.Items(i).CNPJCPF, true, true);
        Close("autXML");
    }
    CountAlert(MDFe.autXML.Count(), 10, "#140", "autXML");
}

void TMDFeW::WriteInfAdic() {
    const TinfAdic& a = MDFe.infAdic;
    // One of the two texts is enough to open the group; with neither, no empty infAdic is left in
    // the XML.
    if (a.infAdFisco.empty() && a.infCpl.empty()) return;
    Group("infAdic", "#078");
    Field(T::Texto, "#079", "infAdFisco", 1, 2000, 0, a.infAdFisco, "Informações adicionais de interesse do Fisco");
    Field(T::Texto, "#080", "infCpl", 1, 2000, 0, a.infCpl, "Informações complementares de interesse do contribuinte");
    Close("infAdic");
}

void TMDFeW::WriteInfRespTec() {
    const TinfRespTec& r = MDFe.infRespTec;
    // The CNPJ decides whether the group exists; contact, e-mail and phone without it are not
    // written.
    if (r.CNPJ.empty()) return;
    Group("infRespTec", "#081");
    Gerador.WriteCNPJField("#82", r.CNPJ, true);
    Field(T::Texto, "#083", "xContato", 2, 60, 1, r.xContato, "Nome do Contato");
    Field(T::Texto, "#084", "email", 6, 60, 1, r.email, "Endereço de Email");
    Field(T::Texto, "#085", "fone", 7, 12, 1, r.fone, "Telefone");
    // Identifier and secret go together: with either missing, neither tag is written. The hash is
    // computed over the secret and chave_, so this must run after the key of the current document
    // has been composed. The secret itself is never written, only its hash.
    if (IdCSRT != 0 && !CSRT.empty()) {
        Field(T::Inteiro, "#086", "idCSRT", 3, 3, 1, IdCSRT,
              "Identificador CSRT - Código de Segurança do Responsável Técnico");
        Field(T::Texto, "#087", "hashCSRT", 28, 28, 1, QkDFeUtil::ComputeCsrtHash(CSRT, chave_),
              "Hash do CSRT - Código de Segurança do Responsável Técnico");
    }
    Close("infRespTec");
}

}  // namespace qk::mdfe

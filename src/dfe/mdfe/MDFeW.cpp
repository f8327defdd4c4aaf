// The document frame, identification, issuer and the modal envelope.

#include "dfe/mdfe/MDFeW.h"

#include "dfe/runtime/QkDFeUtil.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

namespace qk::mdfe {

using T = TipoCampo;
namespace Msg = GeradorMsg;

namespace {

// Text the writer itself puts between tags: markup characters escaped.
std::string Escaped(std::string_view text) { return pcnAuxiliar::FilterXmlText(false, text, false, false, ""); }

// Text that is not a number gives 0. Serves the codes kept as text, the model and the emission
// type, where the key and the integer fields need a number.
int CodeNumber(const std::string& code) {
    int64_t n = 0;
    return TryParseInt(code, n) ? static_cast<int>(n) : 0;
}

}  // namespace

TMDFeW::TMDFeW(TMDFe& mdfe) : MDFe(mdfe) {
    // The envelope carries an attribute: alert paths begin at the modal group.
    Gerador.ListaTagsSemNivel = "|?xml version|MDFe xmlns|infMDFe versao|infModal versaoModal|";
    Gerador.Opcoes.QuebraLinha = ";";
}

// Writes the field and then checks that it names a real state or EX, which the length of 2 alone
// does not show. An optional UF left empty is not checked; a required one always is, so an empty
// one raises the alert.
void TMDFeW::UFField(std::string_view id, std::string_view tag, std::string_view uf, int occurrence,
                     std::string_view description, std::string_view alertDescription) {
    Field(T::Texto, id, tag, 2, 2, occurrence, uf, description);
    if ((occurrence > 0 || !uf.empty()) && !pcnAuxiliar::IsValidUFOrEX(uf))
        Alert(id, tag, Msg::ConteudoInvalido, alertDescription);
}

// --- frame --------------------------------------------------------------------------------

bool TMDFeW::GenerateXml() {
    TIde& ide = MDFe.Ide;
    // Results of an earlier run are dropped first, so one writer can generate again and the
    // returned value reflects this run's alerts alone.
    Gerador.ListaDeAlertas.clear();
    Gerador.LayoutArquivoTXT.clear();
    Gerador.ArquivoFormatoXML.clear();
    Gerador.ArquivoFormatoTXT.clear();
    bool known = false;
    VersaoDF = DblToVersaoMDFe(known, MDFe.infMDFe.versao);

    // Composed even for an authorised manifest, where it serves only to compare with the key that
    // was read.
    const std::string composed = QkDFeUtil::GenerateAccessKey(
        ide.cUF, ide.dhEmi, MDFe.Emit.CNPJCPF, ide.serie, ide.nMDF, CodeNumber(pcnConversao::TpEmisToStr(ide.tpEmis)),
        ide.cMDF, CodeNumber(ide.mod));
    const bool authorised = !MDFe.procMDFe.nProt.empty();
    const std::string readKey = OnlyDigits(MDFe.infMDFe.Id);
    // Both conditions are needed: an authorised manifest whose Id does not hold 44 digits falls to
    // the branch below and gets a composed key.
    if (authorised && readKey.size() == 44) {
        // the authority's document keeps the key it was authorised under
        chave_ = readKey;
        // A mismatch is an alert and not an exception; the XML is still written, under the key
        // that was read.
        if (composed != readKey)
            Alert("#005", "Id", "A chave " + readKey + " do MDF-e autorizado não corresponde aos seus campos (" +
                                    composed + ")",
                  "Identificador da TAG a ser assinada");
    } else {
        chave_ = composed;
        // The model is changed here, in this order: the Id is set from the key, then cDV and cMDF
        // are taken back out of it. It must happen before WriteIde, so that both tags agree with
        // the key.
        MDFe.infMDFe.Id = "MDFe" + chave_;
        ide.cDV = pcnAuxiliar::ExtractCheckDigitFromKey(MDFe.infMDFe.Id);
        ide.cMDF = pcnAuxiliar::ExtractRandomCodeFromKey(MDFe.infMDFe.Id);
    }

    std::size_t documents = 0;
    for (int i = 0; i < MDFe.infDoc.infMunDescarga.Count(); ++i) {
        const auto& mun = MDFe.infDoc.infMunDescarga.Items(i);
        documents += static_cast<std::size_t>(mun.infCTe.Count() + mun.infCT.Count() + mun.infNFe.Count() +
                                              mun.infNF.Count() + mun.infMDFeTransp.Count());
    }
    // Reserves room once instead of growing step by step: 1000 documents ask for 8192 + 200 * 1000
    // = 208192 characters. It is an estimate, and a longer text still fits.
    Gerador.ArquivoFormatoXML.reserve(8192 + 200 * documents);

    const std::string version = MDFe.infMDFe.VersaoAttribute();
    const std::string xmlns = "xmlns=\"" + std::string(kNamespaceMDFe) + "\"";
    // The XML declaration opens no element, so no Close answers it further down.
    Gerador.WriteGroup("?xml version=\"1.0\" encoding=\"UTF-8\"?", {}, false);
    // The envelope exists only around an authorised manifest; it is closed below, after the
    // protocol has been written beside MDFe.
    if (authorised) Group("mdfeProc " + version + " " + xmlns);
    Group("MDFe " + xmlns);
    Group("infMDFe " + version + " Id=\"" + MDFe.infMDFe.Id + "\"");

    // The groups go out in the order the layout prescribes, and infDoc must stay ahead of the
    // closing groups: the reader then looks for those only in the text after it.
    WriteIde();
    WriteEmit();
    WriteInfModal();
    WriteInfDoc();
    if (V300()) {
        WriteSeg();
        WriteProdPred();
    }
    WriteTot();
    WriteLacres();
    WriteAutXML();
    WriteInfAdic();
    if (V300()) WriteInfRespTec();
    Close("infMDFe");

    // The QR code and the signature belong to MDFe and not to infMDFe, hence after its Close.
    WriteInfMDFeSupl();
    WriteSignature();
    Close("MDFe");
    if (authorised) {
        WriteProtMDFe();
        Close("mdfeProc");
    }
    Gerador.FinishTXT(MDFe.infMDFe.Id);
    // False means there were alerts; the XML has been generated in full all the same.
    return Gerador.ListaDeAlertas.empty();
}

void TMDFeW::WriteInfMDFeSupl() {
    const std::string& qr = MDFe.infMDFeSupl.qrCodMDFe;
    // Without a QR code the whole group is left out, not written empty.
    if (qr.empty()) return;
    Group("infMDFeSupl");
    // The CDATA wrapper lets the characters of the QR address stand unescaped; Reading::Run strips
    // it again when the text is read.
    Gerador.WriteField(T::Texto, "#196", "qrCodMDFe", 50, 1000, 1, "<![CDATA[" + qr + "]]>",
                       "Texto com o QR-Code impresso no DAMDFE", false);
    Close("infMDFeSupl");
}

void TMDFeW::WriteSignature() {
    TSignature& signature = MDFe.signature;
    const bool filled[] = {!signature.DigestValue.empty(), !signature.SignatureValue.empty(),
                           !signature.X509Certificate.empty()};
    bool write = false;
    switch (Opcoes.GerarTagAssinatura) {
        case taSempre: write = true; break;
        case taNunca: write = false; break;
        // The two conditional choices are not opposites: a signature with, say, only its
        // DigestValue filled is written by neither.
        case taSomenteSeAssinada: write = filled[0] && filled[1] && filled[2]; break;
        case taSomenteParaNaoAssinada: write = !filled[0] && !filled[1] && !filled[2]; break;
    }
    if (!write) return;
    // The reference is derived again from the Id and replaces one that was read, so it points to
    // the key GenerateXml settled on; that is why this runs after the key is set.
    signature.URI = "#MDFe" + OnlyDigits(MDFe.infMDFe.Id);
    signature.Gerador.Opcoes.IdentarXML = Gerador.Opcoes.IdentarXML;
    signature.GenerateXml();
    // Already finished XML, so it goes in without being escaped again.
    Gerador.WriteRawText(signature.Gerador.ArquivoFormatoXML);
}

void TMDFeW::WriteProtMDFe() {
    const TProcMDFeValues& p = MDFe.procMDFe;
    // The authority's own protocol, kept exactly as it came.
    if (!p.ProtocolXmlText.empty()) {
        // Returning here keeps the rebuilt form below for protocols known by their values alone,
        // such as those not read from a text.
        Gerador.WriteRawText(p.ProtocolXmlText);
        return;
    }
    // Rebuilt from the values: escaped, and the receipt time with its offset
    // as the processed manifest's schema requires.
    std::string xml;
    xml.reserve(512);
    // The rebuilt element takes the version of the manifest, not the versao kept with the
    // protocol.
    xml += "<protMDFe " + MDFe.infMDFe.VersaoAttribute() + "><infProt>";
    xml += "<tpAmb>" + pcnConversao::TpAmbToStr(p.tpAmb) + "</tpAmb>";
    xml += "<verAplic>" + Escaped(p.verAplic) + "</verAplic>";
    xml += "<chMDFe>" + Escaped(p.chMDFe) + "</chMDFe>";
    xml += "<dhRecbto>" + DateTimeWithZone(p.dhRecbto) + "</dhRecbto>";
    xml += "<nProt>" + Escaped(p.nProt) + "</nProt>";
    xml += "<digVal>" + Escaped(p.digVal) + "</digVal>";
    xml += "<cStat>" + IntToStr(p.cStat) + "</cStat>";
    xml += "<xMotivo>" + Escaped(p.xMotivo) + "</xMotivo>";
    xml += "</infProt>";
    // The authority's extra message is written when either its code or its text is present, as a
    // sibling of infProt; with code 0 and no text it is left out.
    if (p.cMsg > 0 || !p.xMsg.empty())
        xml += "<infFisco><cMsg>" + IntToStr(p.cMsg) + "</cMsg><xMsg>" + Escaped(p.xMsg) + "</xMsg></infFisco>";
    xml += "</protMDFe>";
    Gerador.WriteRawText(xml);
}

// --- identification ---------------------------------------------------------------------

void TMDFeW::WriteIde() {
    const TIde& ide = MDFe.Ide;
    const bool from3 = MDFe.infMDFe.versao >= 3;
    Group("ide", "#004");
    Field(T::Inteiro, "#005", "cUF", 2, 2, 1, ide.cUF, "Código do UF (Unidade da Federação)");
    // The length check of the field is not enough: 99 has two digits and is still no state's code.
    if (!pcnAuxiliar::IsValidUFCode(ide.cUF))
        Alert("#005", "cUF", Msg::ConteudoInvalido, "Código do UF (Unidade da Federação)");
    Field(T::Texto, "#006", "tpAmb", 1, 1, 1, pcnConversao::TpAmbToStr(ide.tpAmb), "Identificação do Ambiente");
    Field(T::Texto, "#007", "tpEmit", 1, 1, 1, TpEmitenteToStr(ide.tpEmit), "Tipo do Emitente");
    // A carrier type that was not informed leaves the tag out.
    if (V300() && ide.tpTransp != ttNaoInformado)
        Field(T::Texto, "#007", "tpTransp", 1, 1, 0, TpTranspToStr(ide.tpTransp), "Tipo de Transportador");
    Field(T::Inteiro, "#008", "mod", 2, 2, 1, CodeNumber(ide.mod), "Modelo");
    Field(T::Inteiro, "#009", "serie", 1, 3, 1, ide.serie, "Série do Documento Fiscal");
    Field(T::Inteiro, "#010", "nMDF", 1, 9, 1, ide.nMDF, "Número do Manifesto");
    // Written as text to keep its leading zeros: 123 becomes "00000123", the eight digits it
    // occupies in the access key.
    Field(T::Texto, "#011", "cMDF", 8, 8, 1, pcnAuxiliar::PadZeros(ide.cMDF, 8),
          "Código numérico que compõe a Chave de Acesso");
    Field(T::Inteiro, "#012", "cDV", 1, 1, 1, ide.cDV, "Digito Verificador");
    Field(T::Texto, "#013", "modal", 1, 1, 1, ModalToStr(ide.modal), "Tipo de Modal");
    // From 3.00 on the time carries its offset: 10 characters of date, the T, 8 of time and 6 of
    // offset make 25. Earlier layouts stop at 19, without the offset.
    if (V300())
        Field(T::Texto, "#014", "dhEmi", 25, 25, 1, DateTimeWithZone(ide.dhEmi, ide.dhEmiOffset), "Data de emissão");
    else
        Field(T::DataHora, "#014", "dhEmi", 19, 19, 1, ide.dhEmi, "Data de emissão");
    Field(T::Texto, "#015", "tpEmis", 1, 1, 1, pcnConversao::TpEmisToStr(ide.tpEmis), "Forma de Emissão do DF-e");
    Field(T::Texto, "#016", "procEmi", 1, 1, 1, pcnConversao::ProcEmiToStr(ide.procEmi),
          "Processo de emissão do DF-e");
    Field(T::Texto, "#017", "verProc", 1, 20, 1, ide.verProc, "Versão do Processo de emissão do DF-e");
    UFField("#018", "UFIni", ide.UFIni, 1, "Sigla da UF", "Sigla da UF");
    UFField("#019", "UFFim", ide.UFFim, 1, "Sigla da UF", "Sigla da UF");

    for (int i = 0; i < ide.infMunCarrega.Count(); ++i) {
        const TinfMunCarregaCollectionItem& mun = ide.infMunCarrega.Items(i);
        Group("infMunCarrega", "#020");
        Field(T::Inteiro, "#021", "cMunCarrega", 7, 7, 1, mun.cMunCarrega, "Código do Município de Carregamento");
        Field(T::Texto, "#022", "xMunCarrega", 2, 60, 1, mun.xMunCarrega, "Nome do Município de Carregamento");
        Close("infMunCarrega");
    }
    // The limit is checked after the loop, so items past the 50th are still written and only raise
    // an alert; the route states below do the same with 25.
    CountAlert(ide.infMunCarrega.Count(), 50, "#020", "infMunCarrega");

    for (int i = 0; i < ide.infPercurso.Count(); ++i) {
        Group("infPercurso", "#023");
        Field(T::Texto, "#024", "UFPer", 2, 2, 1, ide.infPercurso.Items(i).UFPer,
              "Sigla da UF do percurso do veículo");
        Close("infPercurso");
    }
    CountAlert(ide.infPercurso.Count(), 25, "#023", "infPercurso");

    // An unset date leaves the tag out in both layouts.
    if (!IsUnsetDate(ide.dhIniViagem)) {
        if (V300())
            Field(T::Texto, "#024a", "dhIniViagem", 25, 25, 0, DateTimeWithZone(ide.dhIniViagem, ide.dhIniViagemOffset),
                  "Data e Hora previstas de Inicio da Viagem");
        else
            Field(T::DataHora, "#024a", "dhIniViagem", 19, 19, 0, ide.dhIniViagem,
                  "Data e Hora previstas de Inicio da Viagem");
    }
    // Written only when granted; the reader takes the absent tag as indicador0, so the value
    // survives a round trip.
    if (from3 && ide.indCanalVerde == indicador1)
        Field(T::Texto, "#027", "indCanalVerde", 1, 1, 0, "1", "Indicador de Canal Verde");
    if (from3 && ide.indCarregaPosterior == indicador1)
        Field(T::Texto, "#028", "indCarregaPosterior", 1, 1, 0, "1", "Indicador de Carregamento Posterior");
    Close("ide");
}

// --- issuer -------------------------------------------------------------------------------

void TMDFeW::WriteEmit() {
    const Temit& emit = MDFe.Emit;
    const TenderEmit& a = emit.enderEmit;
    Group("emit", "#025");
    Gerador.WriteCNPJCPFField("#026", "#026a", emit.CNPJCPF, true, true);
    Field(T::Texto, "#027", "IE", 2, 14, 1, OnlyDigits(emit.IE), "Inscrição Estadual");
    Field(T::Texto, "#028", "xNome", 2, 60, 1, emit.xNome, "Razão Social ou Nome");
    Field(T::Texto, "#029", "xFant", 1, 60, 0, emit.xFant, "Nome de Fantasia");

    // Normalising works on copies, so the issuer's address in the model stays as the caller filled
    // it.
    int code = a.cMun;
    std::string municipality = a.xMun;
    if (Opcoes.NormatizarMunicipios) {
        // At most one side is completed from the other: a missing code from name and state, or
        // else a missing name from the code. The name "EXTERIOR" and the code 9999999 are not
        // looked up, and a pair already complete is left alone.
        if (code == 0 && municipality != "EXTERIOR")
            code = QkDFeUtil::GetMunicipalityCode(municipality, a.UF, Opcoes.PathArquivoMunicipios);
        else if (municipality.empty() && code != 9999999)
            municipality = QkDFeUtil::GetMunicipalityName(a.UF, code, Opcoes.PathArquivoMunicipios);
    }
    Group("enderEmit", "#030");
    Field(T::Texto, "#031", "xLgr", 2, 60, 1, a.xLgr, "Logradouro");
    Field(T::Texto, "#032", "nro", 1, 60, 1, a.nro, "Número");
    Field(T::Texto, "#033", "xCpl", 1, 60, 0, a.xCpl, "Complemento (Endereço)");
    Field(T::Texto, "#034", "xBairro", 2, 60, 1, a.xBairro, "Bairro");
    Field(T::Inteiro, "#035", "cMun", 7, 7, 1, code, "Código do Município");
    // Checks the code after normalising, so a name whose code could not be completed to a valid
    // one shows up as an alert here.
    if (!pcnAuxiliar::IsValidMunicipalityCode(code))
        Alert("#035", "cMun", Msg::ConteudoInvalido, "Código do Município");
    Field(T::Texto, "#036", "xMun", 1, 60, 1, municipality, "Nome do Município");
    // Required when a CEP was marked as present and optional otherwise, so that a manifest read
    // without one is not reported for lacking it.
    Field(T::Inteiro, "#037", "CEP", 8, 8, a.CEPLido ? 1 : 0, a.CEP, "CEP");
    UFField("#038", "UF", a.UF, 1, "Sigla da UF", "Sigla da UF");
    // Punctuation is removed before the length of 7 to 12 is checked.
    Field(T::Texto, "#039", "fone", 7, 12, 0, OnlyDigits(a.fone), "Telefone");
    Field(T::Texto, "#040", "email", 1, 60, 0, a.email, "Endereço de Email");
    Close("enderEmit");
    Close("emit");
}

// --- modal envelope ------------------------------------------------------------------------

void TMDFeW::WriteInfModal() {
    const TModalMDFe modal = MDFe.Ide.modal;
    // The modal has a layout version of its own, found from the document's version and the modal.
    // Close below names the element without the attribute.
    Group("infModal versaoModal=\"" + ModalVersaoToStr(VersaoDF, modal) + "\"", "#041");
    // Ide.modal alone decides which group is written; data filled in for another modal is not.
    switch (modal) {
        case mdlRodoviario: WriteRodo(); break;
        case mdlAereo: WriteAereo(); break;
        case mdlAquaviario: WriteAquav(); break;
        case mdlFerroviario: WriteFerrov(); break;
    }
    Close("infModal");
}

}  // namespace qk::mdfe

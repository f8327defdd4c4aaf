// The document frame, identification and parties.

#include "dfe/nfe/NFeW.h"

#include "dfe/nfe/NFeTxtLayout.h"
#include "dfe/nfe/NFeWidths.h"
#include "dfe/runtime/QkDFeUtil.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

namespace qk {

using T = TipoCampo;
namespace Msg = GeradorMsg;
namespace W = NFeWidths;

namespace {

// Goes into the root tag: into nfeProc and into NFe for an authorised document, into NFe alone
// otherwise.
constexpr std::string_view kNamespace = "xmlns=\"http://www.portalfiscal.inf.br/nfe\"";
// Takes the place of the recipient's name in WriteDest when the document is for the test
// environment; the name held in NFe.Dest stays as it was.
constexpr std::string_view kHomologacaoDest = "NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL";

// Text the writer itself puts between tags: markup characters escaped.
std::string Escaped(std::string_view text) { return pcnAuxiliar::FilterXmlText(false, text, false, false, ""); }

// Blanks around the word don't matter, but the capitals do. Callers need this test before they use
// OnlyDigits, which would reduce the word to an empty text.
bool IsIsento(std::string_view ie) { return Trim(ie) == "ISENTO"; }

}  // namespace

TNFeW::TNFeW(TNFe& nfe) : NFe(nfe) {
    // Every entry is framed by bars, the last one included, so a new entry needs its own closing
    // bar. Entries such as "NFe xmlns" carry the start of the attributes because Group receives
    // the tag name and its attributes as one text.
    Gerador.ListaTagsSemNivel = "|?xml version|NFe xmlns|infNFe versao|obsCont|obsFisco|";
    Gerador.Opcoes.QuebraLinha = ";";
}

std::string TNFeW::UFOfIssuer() const { return pcnAuxiliar::UFCodeToAbbreviation(NFe.Ide.cUF); }


// --- frame --------------------------------------------------------------------------------

bool TNFeW::GenerateXml() {
    // The steps depend on each other: the key comes first, since the Id, the check digit and the
    // random code are taken from it; the buffers are emptied next; only then are the groups
    // written. NFe itself is changed on the way (Id, cDV and the random code).
    TIde& ide = NFe.Ide;
    Gerador.ListaDeAlertas.clear();
    quatroDecimais_ = From(3.10);
    // The attribute reads like versao="4.00": the first 8 characters are the name, the equals sign
    // and the opening quote, and the next 4 are the number. The result "4.00" is the exact text
    // BuildTxtLayout compares, so a change in the attribute's form would leave the TXT table
    // empty.
    versaoTexto_ = NFe.infNFe.VersaoAttribute().substr(8, 4);

    // A filled Avulsa.CNPJ takes the issuer's place in the access key. WriteAvulsa uses the same
    // trimmed test, so the key and the presence of the avulsa group agree.
    const std::string document = Trim(NFe.Avulsa.CNPJ).empty() ? NFe.Emit.CNPJCPF : NFe.Avulsa.CNPJ;
    int64_t emissionType = 0;
    TryParseInt(pcnConversao::TpEmisToStr(ide.tpEmis), emissionType);
    // The key is computed anew on each run from the identification data, and the Id built from it
    // below replaces whatever Id the document held before.
    chave_ = QkDFeUtil::GenerateAccessKey(ide.cUF, ide.dEmi, document, ide.serie, ide.nNF,
                                          static_cast<int>(emissionType), ide.cNF, ide.modelo);
    NFe.infNFe.Id = "NFe" + chave_;
    // Read back from the finished Id so that the cDV field written by WriteIde matches the last
    // part of the key.
    ide.cDV = pcnAuxiliar::ExtractCheckDigitFromKey(NFe.infNFe.Id);
    // A key that carries eight zeros keeps them on every later generation.
    ide.SetcNFRead(pcnAuxiliar::ExtractRandomCodeFromKey(NFe.infNFe.Id));

    // Emptied even when no TXT is wanted, so that the table of an earlier run doesn't linger in
    // the generator.
    Gerador.LayoutArquivoTXT.clear();
    if (Opcoes.GerarTXTSimultaneamente) {
        std::string layout;
        pcnNFeW::BuildTxtLayout(versaoTexto_, layout);
        // AddLayoutLine ends each line with a break, so the split leaves an empty last piece,
        // which must not become a record.
        for (std::string& line : Split(layout, '\n'))
            if (!line.empty()) Gerador.LayoutArquivoTXT.push_back(std::move(line));
    }
    Gerador.ArquivoFormatoXML.clear();
    Gerador.ArquivoFormatoTXT.clear();
    // A size estimate that spares repeated reallocation, not a limit: a document with 10 items
    // reserves 4096 + 30720 = 34816 bytes and can still grow beyond that.
    Gerador.ArquivoFormatoXML.reserve(4096 + 3072 * static_cast<std::size_t>(NFe.Det.Count()));

    // A protocol number is what counts as authorised. The same flag opens nfeProc here and closes
    // it at the end, so the two tags stay paired.
    const bool authorised = !NFe.procNFe.nProt.empty();
    const std::string version = NFe.infNFe.VersaoAttribute();
    // The XML declaration is passed as if it were a group name, with its question marks inside the
    // text, and it has no matching Close.
    Gerador.WriteGroup("?xml version=\"1.0\" encoding=\"UTF-8\"?", {}, false);
    if (authorised) Group("nfeProc " + version + " " + std::string(kNamespace));
    Group("NFe " + std::string(kNamespace));
    Group("infNFe " + version + " Id=\"" + NFe.infNFe.Id + "\"");

    // The calls below follow the order of the elements in the NF-e schema, which is a fixed
    // sequence; swapping two of them gives a document that fails validation.
    WriteIde();
    WriteEmit();
    WriteAvulsa();
    // Only a model 65 document can go without dest, and only if it has neither CNPJ/CPF nor
    // foreign identification and its address is not in "EX". A model 65 sale with just a name
    // filled in therefore has no dest group, while model 55 writes one even when it is empty.
    const bool withoutRecipient = ide.modelo == 65 && NFe.Dest.CNPJCPF.empty() && NFe.Dest.idEstrangeiro.empty() &&
                                  NFe.Dest.EnderDest.UF != "EX";
    if (!withoutRecipient) WriteDest();
    WriteRetirada();
    WriteEntrega();
    WriteAutXML();
    WriteDet();
    WriteTotal();
    WriteTransp();
    WriteCobr();
    // Version 3.10 writes payments for model 65 but not for model 55; from 4.00 on both models
    // have them. Below 3.00 neither does.
    if ((From(3.00) && ide.modelo != 55) || From(4.00)) WritePag();
    if (From(4.00)) WriteInfIntermed();
    WriteInfAdic();
    WriteExporta();
    WriteCompra();
    WriteCana();
    if (From(4.00)) WriteInfRespTec();
    // Closed before the supplement and the signature, because both are siblings of infNFe inside
    // NFe and not part of the signed content.
    Close("infNFe");

    WriteInfNFeSupl();
    WriteSignature();
    Close("NFe");
    // The protocol stands beside NFe within nfeProc, hence after NFe is closed.
    if (authorised) {
        WriteProtNFe();
        Close("nfeProc");
    }
    Gerador.FinishTXT(NFe.infNFe.Id);
    // False means that at least one alert was recorded, not that the XML is missing: the checks in
    // this file record an alert and writing goes on to the end.
    return Gerador.ListaDeAlertas.empty();
}

void TNFeW::WriteInfNFeSupl() {
    const TinfNFeSupl& supl = NFe.infNFeSupl;
    // The QR code decides on the whole group: without it, a filled urlChave isn't written either.
    if (supl.qrCode.empty()) return;
    Group("infNFeSupl");
    // A code with "?p=" goes in as it stands. Any other form may join its parameters with "&",
    // which plain XML text can't hold, so it is wrapped in a CDATA section.
    const std::string qr =
        supl.qrCode.find("?p=") != std::string::npos ? supl.qrCode : "<![CDATA[" + supl.qrCode + "]]>";
    Gerador.WriteField(T::Texto, "ZX02", "qrCode", 100, 600, 1, qr, "Texto com o QR-Code impresso no DANFE NFC-e.",
                       false);
    // The consultation URL is plain text: a "&" in it must not break the document.
    if (From(4.00))
        Field(T::Texto, "ZX03", "urlChave", 21, 85, 1, supl.urlChave,
              "URL de consulta por chave de acesso a ser impressa no DANFE NFC-e");
    Close("infNFeSupl");
}

void TNFeW::WriteSignature() {
    TSignature& signature = NFe.Signature;
    // Digest, signature value and certificate are judged together. A partly filled signature, say
    // a digest without a certificate, is neither allFilled nor allEmpty, so both conditional
    // options below write nothing for it and only taSempre does.
    const bool filled[] = {!signature.DigestValue.empty(), !signature.SignatureValue.empty(),
                           !signature.X509Certificate.empty()};
    const bool allFilled = filled[0] && filled[1] && filled[2];
    const bool allEmpty = !filled[0] && !filled[1] && !filled[2];
    bool write = false;
    switch (Opcoes.GerarTagAssinatura) {
        case taSempre: write = true; break;
        case taNunca: write = false; break;
        case taSomenteSeAssinada: write = allFilled; break;
        case taSomenteParaNaoAssinada: write = allEmpty; break;
    }
    if (!write) return;
    // The reference must equal the Id attribute of infNFe. OnlyDigits drops the "NFe" prefix from
    // the Id and the literal puts it back, giving "#NFe" plus the digits of the key.
    signature.URI = "#NFe" + OnlyDigits(NFe.infNFe.Id);
    // The signature builds its text in a generator of its own, so the indentation choice has to be
    // handed over before it runs.
    signature.Gerador.Opcoes.IdentarXML = Gerador.Opcoes.IdentarXML;
    signature.GenerateXml();
    // Finished markup from the other generator: it is added raw, as escaping it would turn its
    // tags into text.
    Gerador.WriteRawText(signature.Gerador.ArquivoFormatoXML);
}

void TNFeW::WriteProtNFe() { Gerador.WriteRawText(ProtNFeXml()); }

std::string TNFeW::ProtNFeXml() {
    // Two sources: the stored protocol XML if there is one, otherwise a protocol rebuilt from the
    // single fields.
    const TProcNFe& p = NFe.procNFe;
    // The authority's own protocol, kept exactly as it came.
    if (!p.XML_Prot.empty()) return p.XML_Prot;
    // In this pattern "mm" is the month and "nn" the minutes. From 3.10 on an offset is appended,
    // for example "2020-01-02T10:20:30" becomes "2020-01-02T10:20:30-03:00". The offset stored
    // with the receipt wins over the one derived from the issuer's state and the date.
    std::string received = FormatDateTime("yyyy-mm-dd\"T\"hh:nn:ss", p.dhRecbto);
    if (From(3.10))
        received += p.dhRecbtoOffset.empty() ? pcnAuxiliar::GetUtcOffsetForUF(UFOfIssuer(), p.dhRecbto)
                                             : p.dhRecbtoOffset;
    std::string xml;
    xml.reserve(512);
    // This text is put together by hand and doesn't pass through Field, so no length is checked,
    // no alert arises, and each free text has to go through Escaped.
    xml += "<protNFe " + NFe.infNFe.VersaoAttribute() + "><infProt";
    if (!p.Id.empty()) xml += " Id=\"" + Escaped(p.Id) + "\"";
    xml += ">";
    xml += "<tpAmb>" + pcnConversao::TpAmbToStr(static_cast<TpcnTipoAmbiente>(p.tpAmb)) + "</tpAmb>";
    xml += "<verAplic>" + Escaped(p.verAplic) + "</verAplic>";
    xml += "<chNFe>" + Escaped(p.chNFe) + "</chNFe>";
    xml += "<dhRecbto>" + received + "</dhRecbto>";
    xml += "<nProt>" + Escaped(p.nProt) + "</nProt>";
    xml += "<digVal>" + Escaped(p.digVal) + "</digVal>";
    xml += "<cStat>" + IntToStr(p.cStat) + "</cStat>";
    xml += "<xMotivo>" + Escaped(p.xMotivo) + "</xMotivo>";
    // The two tags come as a pair as soon as either value is present: a message text with code 0
    // yields a cMsg of 0 followed by the text.
    if (p.cMsg > 0 || !p.xMsg.empty())
        xml += "<cMsg>" + IntToStr(p.cMsg) + "</cMsg><xMsg>" + Escaped(p.xMsg) + "</xMsg>";
    xml += "</infProt></protNFe>";
    return xml;
}

// --- identification ---------------------------------------------------------------------

void TNFeW::WriteIde() {
    const TIde& ide = NFe.Ide;
    Group("ide", "B01");
    // Here and in the other groups a field is written first and its content checked afterwards, so
    // an invalid value stays in the XML and is reported beside it.
    Field(T::Inteiro, "B02", "cUF", 2, 2, 1, ide.cUF, "Código do UF (Unidade da Federação)");
    if (!pcnAuxiliar::IsValidUFCode(ide.cUF))
        Alert("B02", "cUF", Msg::ConteudoInvalido, "Código do UF (Unidade da Federação)");
    // Taken from the Id and not from ide.cNF, so the field can't differ from the key. Leading
    // zeros lost in the number are restored: 1234 becomes "00001234", as the field demands exactly
    // 8 characters.
    Field(T::Texto, "B03", "cNF", 8, 8, 1, pcnAuxiliar::PadZeros(pcnAuxiliar::ExtractRandomCodeFromKey(NFe.infNFe.Id), 8),
          "Número da Nota Fiscal Eletrônica");
    Field(T::Texto, "B04", "natOp", 1, 60, 1, ide.natOp, "Descrição da Natureza da Operação");
    // Dropped from 4.00 on, the version from which GenerateXml writes the payment group for both
    // models.
    if (!From(4.00))
        Field(T::Texto, "B05", "indPag", 1, 1, 1, pcnConversao::IndPagToStr(ide.indPag),
              "Indicador da forma de pagamento");
    Field(T::Inteiro, "B06", "mod", 2, 2, 1, ide.modelo, "Modelo");
    Field(T::Inteiro, "B07", "serie", 1, 3, 1, ide.serie, "Série do Documento Fiscal");
    Field(T::Inteiro, "B08", "nNF", 1, 9, 1, ide.nNF, "Número do Documento Fiscal");
    // Before 3.00 date and hour are separate fields without a zone. From 3.00 on they form one
    // text of 25 characters: 10 for the date, 1 for the "T", 8 for the time and 6 for an offset
    // such as "-03:00".
    if (!From(3.00)) {
        Field(T::Data, "B09", "dEmi", 10, 10, 1, ide.dEmi, "Data de emissão");
        Field(T::Data, "B10", "dSaiEnt", 10, 10, 0, ide.dSaiEnt, "Data de saída ou entrada da mercadoria/produto");
        // An hour without a date would mean nothing, so it depends on the date and not on its own
        // value.
        if (!IsUnsetDate(ide.dSaiEnt))
            Field(T::Hora, "B10a", "hSaiEnt", 8, 8, 0, ide.hSaiEnt, "Hora de saída ou entrada da mercadoria/produto");
    } else {
        Field(T::Texto, "B09", "dhEmi", 25, 25, 1, DateTimeWithZone(ide.dEmi, ide.dEmiOffset), "Data de emissão");
        // The exit moment is written for model 55 only; a date set on another model is passed
        // over.
        if (ide.modelo == 55 && !IsUnsetDate(ide.dSaiEnt))
            Field(T::Texto, "B10", "dhSaiEnt", 25, 25, 0, DateTimeWithZone(ide.dSaiEnt, ide.dSaiEntOffset),
                  "Data de saída ou entrada da mercadoria/produto");
    }
    Field(T::Texto, "B11", "tpNF", 1, 1, 1, pcnConversao::TpNFToStr(ide.tpNF), "Tipo do Documento Fiscal");
    if (From(3.00))
        Field(T::Texto, "B11a", "idDest", 1, 1, 1, pcnConversao::IdDestToStr(ide.idDest), "Destino da Operação");
    Field(T::Inteiro, "B12", "cMunFG", 7, 7, 1, ide.cMunFG, "Código do Município FG");
    if (!pcnAuxiliar::IsValidMunicipalityCode(ide.cMunFG)) Alert("B12", "cMunFG", Msg::ConteudoInvalido, "Código do Município FG");
    // The references stand here before 3.00 and at the end of ide from 3.00 on. The two conditions
    // exclude each other, so the groups are written once.
    if (!From(3.00)) WriteNFref();
    // NFref groups may have come in between; the fields that follow belong to ide again.
    Gerador.IDNivel = "B01";
    Field(T::Texto, "B21", "tpImp", 1, 1, 1, pcnConversao::TpImpToStr(ide.tpImp),
          "Formato de Impressão do Documento Auxiliar");
    Field(T::Texto, "B22", "tpEmis", 1, 1, 1, pcnConversao::TpEmisToStr(ide.tpEmis), "Forma de Emissão do DF-e");
    Field(T::Inteiro, "B23", "cDV", 1, 1, 1, ide.cDV, "Digito Verificador");
    Field(T::Texto, "B24", "tpAmb", 1, 1, 1, pcnConversao::TpAmbToStr(ide.tpAmb), "Identificação do Ambiente");
    Field(T::Texto, "B25", "finNFe", 1, 1, 1, pcnConversaoNFe::FinNFeToStr(ide.finNFe),
          "Finalidade de emissão da NFe");
    if (From(3.00)) {
        Field(T::Texto, "B25a", "indFinal", 1, 1, 1, pcnConversao::IndFinalToStr(ide.indFinal),
              "Indicador de Operação com Consumidor Final");
        Field(T::Texto, "B25b", "indPres", 1, 1, 1, pcnConversao::IndPresToStr(ide.indPres),
              "Indicador de Presença do Consumidor Final");
    }
    if (From(4.00))
        Field(T::Texto, "B25b", "indIntermed", 1, 1, 0, pcnConversaoNFe::IndIntermedToStr(ide.indIntermed),
              "Indicador de Intermediador/marketplace");
    Field(T::Texto, "B26", "procEmi", 1, 1, 1, pcnConversao::ProcEmiToStr(ide.procEmi), "Processo de emissão do DF-e");
    Field(T::Texto, "B27", "verProc", 1, 20, 1, ide.verProc, "Versão do Processo de emissão do DF-e");
    // Either the date or the reason alone is enough to open the contingency block, and both fields
    // are then mandatory. The width of the date grows from 19 to 25 with the zone offset from 3.00
    // on.
    if (!IsUnsetDate(ide.dhCont) || !ide.xJust.empty()) {
        if (!From(3.00))
            Field(T::Texto, "B28", "dhCont", 19, 19, 1, pcnAuxiliar::FormatXmlDateTime(ide.dhCont),
                  "Data e Hora de entrada em contingencia");
        else
            Field(T::Texto, "B28", "dhCont", 25, 25, 1, DateTimeWithZone(ide.dhCont, ide.dhContOffset),
                  "Data e Hora de entrada em contingencia");
        Field(T::Texto, "B29", "xJust", 1, 256, 1, ide.xJust, "Justificativa de entrada em contingencia");
    }
    if (From(3.00)) WriteNFref();
    Close("ide");
}

// One reference per NFref group: the layout admits a single choice in each.
void TNFeW::WriteNFref() {
    const TNFrefCollection& refs = NFe.Ide.NFref;
    // Groups are counted apart from the collection's items, because one item can hold several
    // references: an item with both refNFe and refCTe filled yields two NFref groups.
    int groups = 0;
    // Wraps one reference writer in its own NFref group. The writers get the index and fetch the
    // item themselves, so they all share one signature and can be passed as member pointers.
    auto one = [&](int i, void (TNFeW::*write)(int)) {
        Group("NFref", "B12a");
        (this->*write)(i);
        Close("NFref");
        ++groups;
    };
    for (int i = 0; i < refs.Count(); ++i) {
        const TNFrefCollectionItem& ref = refs.Items(i);
        if (!ref.refNFe.empty()) one(i, &TNFeW::WriteRefNFe);
        // For the two paper-style references a number above 0 marks the part as filled; the other
        // three kinds are judged by an empty text.
        if (ref.RefNF.nNF > 0) one(i, &TNFeW::WriteRefNF);
        if (ref.RefNFP.nNF > 0) one(i, &TNFeW::WriteRefNFP);
        if (!ref.refCTe.empty()) one(i, &TNFeW::WriteRefCTe);
        if (!ref.RefECF.nCOO.empty()) one(i, &TNFeW::WriteRefECF);
    }
    // Checked after the loop, so groups beyond the 500th are still written.
    CountAlert(groups, 500, "B12a", "NFref", "Quantidade de Documento Fiscal");
}

void TNFeW::WriteRefNFe(int i) {
    // Punctuation and blanks are removed first, so a key typed in blocks still meets the exact
    // length of 44.
    const std::string key = OnlyDigits(NFe.Ide.NFref.Items(i).refNFe);
    Field(T::Digitos, "B13", "refNFe", 44, 44, 1, key, "Chave de acesso das NF-e referenciadas");
    if (!pcnAuxiliar::IsValidAccessKey(key))
        Alert("B13", "refNFe", Msg::ConteudoInvalido, "Chave de acesso das NF-e referenciadas");
}

void TNFeW::WriteRefNF(int i) {
    const TRefNF& ref = NFe.Ide.NFref.Items(i).RefNF;
    Group("refNF", "B14");
    Field(T::Inteiro, "B15", "cUF", 2, 2, 1, ref.cUF, "Código do UF (Unidade da Federação)");
    if (!pcnAuxiliar::IsValidUFCode(ref.cUF))
        Alert("B15", "cUF", Msg::ConteudoInvalido, "Código do UF (Unidade da Federação)");
    Field(T::Digitos, "B16", "AAMM", 4, 4, 1, ref.AAMM, "Ano e Mês");
    if (!pcnAuxiliar::IsValidYearMonth(ref.AAMM)) Alert("B16", "AAMM", "Periodo inválido", "Ano e Mês");
    // Both field IDs are "B17" because this reference has a single ID for the issuer's document;
    // the producer's reference below has one for CNPJ and another for CPF.
    Gerador.WriteCNPJCPFField("B17", "B17", ref.CNPJ, true, true);
    Field(T::Inteiro, "B18", "mod", 2, 2, 1, ref.modelo, "Modelo");
    // The set of models allowed here depends on the layout version, which is why the version is
    // passed along.
    if (!pcnAuxiliar::IsValidReferencedModel(ref.modelo, NFe.infNFe.GetVersao()))
        Alert("B18", "mod", "Modelo de documento inválido", "Modelo");
    Field(T::Inteiro, "B19", "serie", 1, 3, 1, ref.serie, "Série do Documento Fiscal");
    Field(T::Inteiro, "B20", "nNF", 1, 9, 1, ref.nNF, "Número do Documento Fiscal");
    Close("refNF");
}

void TNFeW::WriteRefNFP(int i) {
    const TRefNFP& ref = NFe.Ide.NFref.Items(i).RefNFP;
    Group("refNFP", "B20a");
    Field(T::Inteiro, "B20b", "cUF", 2, 2, 1, ref.cUF, "Código do UF (Unidade da Federação)");
    if (!pcnAuxiliar::IsValidUFCode(ref.cUF))
        Alert("B20b", "cUF", Msg::ConteudoInvalido, "Código do UF (Unidade da Federação)");
    Field(T::Digitos, "B20c", "AAMM", 4, 4, 1, ref.AAMM, "Ano e Mês");
    if (!pcnAuxiliar::IsValidYearMonth(ref.AAMM)) Alert("B20c", "AAMM", "Periodo inválido", "Ano e Mês");
    // The value may be a CNPJ or a CPF, each with its own field ID, B20d and B20e.
    Gerador.WriteCNPJCPFField("B20d", "B20e", ref.CNPJCPF, true, true);
    Field(T::Texto, "B20f", "IE", 1, 14, 1, ref.IE, "Inscrição Estadual");
    Field(T::Inteiro, "B20f", "mod", 2, 2, 1, ref.modelo, "Modelo");
    Field(T::Inteiro, "B20g", "serie", 1, 3, 1, ref.serie, "Série do Documento Fiscal");
    Field(T::Inteiro, "B20h", "nNF", 1, 9, 1, ref.nNF, "Número do Documento Fiscal");
    Close("refNFP");
}

void TNFeW::WriteRefCTe(int i) {
    const std::string key = OnlyDigits(NFe.Ide.NFref.Items(i).refCTe);
    Field(T::Digitos, "B20i", "refCTe", 44, 44, 1, key, "Chave de acesso do CT-e referenciado");
    if (!pcnAuxiliar::IsValidAccessKey(key))
        Alert("B20i", "refCTe", Msg::ConteudoInvalido, "Chave de acesso do CT-e referenciado");
}

void TNFeW::WriteRefECF(int i) {
    const TRefECF& ref = NFe.Ide.NFref.Items(i).RefECF;
    Group("refECF", "B20j");
    Field(T::Texto, "B20k", "mod", 2, 2, 1, pcnConversao::ModECFToStr(ref.modelo), "Modelo");
    Field(T::Inteiro, "B20l", "nECF", 3, 3, 1, ref.nECF, "Número de ordem seqüencial do ECF");
    Field(T::Inteiro, "B20m", "nCOO", 6, 6, 1, ref.nCOO, "Número do Contador de Ordem de Operação - COO");
    Close("refECF");
}

// --- parties ------------------------------------------------------------------------------

void TNFeW::ResolveMunicipality(std::string& uf, std::string& name, int code, std::string_view givenName,
                                std::string_view givenUF, int countryCode, int& outCode) const {
    // 1058 is Brazil. Every other code, 0 included, replaces the given values with 9999999,
    // "EXTERIOR" and "EX", so a caller's own city name is lost for such an address.
    const bool brazilian = countryCode == 1058;
    outCode = brazilian ? code : 9999999;
    name = brazilian ? std::string(givenName) : "EXTERIOR";
    uf = brazilian ? std::string(givenUF) : "EX";
    // Without this option the values go out as given, even if the code or the name is missing.
    if (!Opcoes.NormatizarMunicipios) return;
    // Fills in one from the other: a missing code is looked up by name and state, and a missing
    // name by code. If both are present nothing is looked up, and a foreign address reaches
    // neither branch, since its code and name were set above.
    if (outCode == 0 && name != "EXTERIOR")
        outCode = QkDFeUtil::GetMunicipalityCode(name, uf, Opcoes.PathArquivoMunicipios);
    else if (name.empty() && outCode != 9999999)
        name = QkDFeUtil::GetMunicipalityName(uf, outCode, Opcoes.PathArquivoMunicipios);
}

void TNFeW::WriteEmit() {
    const TEmit& emit = NFe.Emit;
    Group("emit", "C01");
    Gerador.WriteCNPJCPFField("C02", "C02a", emit.CNPJCPF, true, true);
    Field(T::Texto, "C03", "xNome", 2, W::Nome, 1, emit.xNome, "Razão Social ou Nome");
    Field(T::Texto, "C04", "xFant", 1, W::Fantasia, 0, emit.xFant, "Nome de Fantasia");
    WriteEnderEmit();
    Gerador.IDNivel = "C01";
    // Either the literal word or bare digits. The minimum length of 0 together with one mandatory
    // occurrence leaves an empty registration to the check below.
    Field(T::Texto, "C17", "IE", 0, 14, 1, IsIsento(emit.IE) ? std::string("ISENTO") : OnlyDigits(emit.IE),
          "Inscrição Estadual");
    // The check needs the option and an issuing process other than procEmi1. It uses the state of
    // ide.cUF, not that of the issuer's address.
    if (Opcoes.ValidarInscricoes && NFe.Ide.procEmi != procEmi1) {
        if (emit.IE.empty())
            Alert("C17", "IE", Msg::NenhumValor, "Inscrição Estadual");
        else if (!pcnAuxiliar::IsValidStateRegistration(emit.IE, UFOfIssuer()))
            Alert("C17", "IE", Msg::ConteudoInvalido, "Inscrição Estadual");
    }
    Field(T::Texto, "C18", "IEST", 2, 14, 0, emit.IEST, "Inscrição Estadual do Substituto tributário");
    Field(T::Texto, "C19", "IM", 1, 15, 0, emit.IM, "Inscrição Municipal");
    // CNAE goes out only together with a municipal registration; without IM a filled CNAE is left
    // out.
    if (!emit.IM.empty())
        Field(T::Texto, "C20", "CNAE", 7, 7, 0, emit.CNAE, "Classificação Nacional de Atividades Econômicas");
    if (From(2.00)) Field(T::Texto, "C21", "CRT", 1, 1, 1, pcnConversao::CRTToStr(emit.CRT), "Código de Regime Tributário");
    Close("emit");
}

void TNFeW::WriteEnderEmit() {
    const TenderEmit& a = NFe.Emit.EnderEmit;
    std::string uf, municipality;
    int code = 0;
    // The issuer counts as Brazilian whatever country its address holds: 1058 is passed here and
    // also written as cPais below, so the "EXTERIOR" values can't arise.
    ResolveMunicipality(uf, municipality, a.cMun, a.xMun, a.UF, 1058, code);
    Group("enderEmit", "C05");
    Field(T::Texto, "C06", "xLgr", 2, W::Logradouro, 1, a.xLgr, "Logradouro");
    Field(T::Texto, "C07", "nro", 1, W::Numero, 1, a.nro, "Número");
    Field(T::Texto, "C08", "xCpl", 1, W::Complemento, 0, a.xCpl, "Complemento (Endereço)");
    Field(T::Texto, "C09", "xBairro", 2, W::Bairro, 1, a.xBairro, "Bairro");
    Field(T::Inteiro, "C10", "cMun", 1, 7, 1, code, "Código do Município");
    if (!pcnAuxiliar::IsValidMunicipalityCode(code)) Alert("C10", "cMun", Msg::ConteudoInvalido, "Código do Município");
    Field(T::Texto, "C11", "xMun", 2, 60, 1, municipality, "Nome do Município");
    Field(T::Texto, "C12", "UF", 2, 2, 1, uf, "Sigla da UF");
    if (!pcnAuxiliar::IsValidUFOrEX(uf)) Alert("C12", "UF", Msg::ConteudoInvalido, "Sigla da UF");
    Field(T::Inteiro, "C13", "CEP", 8, 8, 1, a.CEP, "CEP");
    Field(T::Inteiro, "C14", "cPais", 4, 4, 0, 1058, "Código do País");
    Field(T::Texto, "C15", "xPais", 1, 60, 0, a.xPais, "Nome do País");
    // Reduced to digits before the length check: "(11) 5555-0000" becomes "1155550000", 10 digits
    // within the range 6 to 14.
    Field(T::Texto, "C16", "fone", 6, 14, 0, OnlyDigits(a.fone), "Telefone");
    Close("enderEmit");
}

void TNFeW::WriteAvulsa() {
    const TAvulsa& a = NFe.Avulsa;
    if (Trim(a.CNPJ).empty()) return;
    Group("avulsa", "D01");
    Field(T::Texto, "D02", "CNPJ", 14, 14, 1, a.CNPJ, "CNPJ(MF)");
    Field(T::Texto, "D03", "xOrgao", 1, 60, 1, a.xOrgao, "Orgão emitente");
    Field(T::Texto, "D04", "matr", 1, 60, 1, a.matr, "Matrícula do agente");
    Field(T::Texto, "D05", "xAgente", 1, 60, 1, a.xAgente, "Nome do agente");
    Field(T::Texto, "D06", "fone", 6, 14, 0, OnlyDigits(a.fone), "Telefone");
    Field(T::Texto, "D07", "UF", 2, 2, 1, a.UF, "Sigla da UF");
    if (!pcnAuxiliar::IsValidUFOrEX(a.UF)) Alert("D07", "UF", Msg::ConteudoInvalido, "Sigla da UF");
    Field(T::Texto, "D08", "nDAR", 1, 60, 0, a.nDAR, "Número do Documento Arrecadação de Receita");
    Field(T::Data, "D09", "dEmi", 10, 10, 0, a.dEmi, "Data de emissão");
    // The flag vDARLido turns the field from optional into mandatory.
    Field(T::Dec2, "D10", "vDAR", 1, 15, a.vDARLido ? 1 : 0, a.vDAR, "Valor total constante no Documento de arrecadação de Receita");
    Field(T::Texto, "D11", "repEmi", 1, 60, 1, a.repEmi, "Repartição Fiscal emitente");
    Field(T::Data, "D12", "dPag", 10, 10, 0, a.dPag, "Data de pagamento do Documento de Arrecadação");
    Close("avulsa");
}

void TNFeW::WriteDest() {
    TDest& dest = NFe.Dest;
    const bool model55 = NFe.Ide.modelo == 55;
    Group("dest", "E01");
    const int foreignCountry = dest.EnderDest.cPais;
    // From 3.00 on, a foreign document or a country other than 0 and 1058 selects idEstrangeiro.
    // It may be empty but must occur, so a recipient abroad without a document still gets this tag
    // instead of CNPJ or CPF.
    if (From(3.00) && (!dest.idEstrangeiro.empty() || (foreignCountry != 0 && foreignCountry != 1058)))
        Field(T::Texto, "E03a", "idEstrangeiro", 0, 20, 1, dest.idEstrangeiro,
              "Documento de Identificação do Estrangeiro");
    else
        Gerador.WriteCNPJCPFField("E02", "E03", dest.CNPJCPF, model55, true);
    Field(T::Texto, "E04", "xNome", 2, W::Nome, model55 ? 1 : 0,
          NFe.Ide.tpAmb == taHomologacao ? std::string(kHomologacaoDest) : dest.xNome, "Razão Social ou Nome");
    std::string uf;
    // Model 55 needs the address; other models write it only with a street. The returned state is
    // the resolved one and serves the registration check below. It stays empty if no address is
    // written.
    if (model55 || !dest.EnderDest.xLgr.empty()) uf = WriteEnderDest();
    Gerador.IDNivel = "E01";
    // Before 3.10 the indicator isn't a field of the layout, so it is set in the document itself.
    // This also keeps a leftover indIEDest2 from suppressing the registration below.
    if (!From(3.10))
        dest.indIEDest = indIEDest1;
    else
        Field(T::Texto, "E16a", "indIEDest", 1, 1, 1, pcnConversao::IndIEDestToStr(dest.indIEDest),
              "Indicador da IE do Destinatário");
    // Below 3.00 the tag appears even when empty; from 3.00 on it needs a value. indIEDest2
    // suppresses it in either case.
    if (dest.indIEDest != indIEDest2 && (!dest.IE.empty() || !From(3.00))) {
        if (dest.IE.empty())
            Field(T::Texto, "E17", "IE", 0, 14, 1, "", "Inscrição Estadual");
        else if (!IsIsento(dest.IE)) {
            // Reached by a registration made of blanks only: model 65 then leaves the tag out,
            // while model 55 writes it with empty content, as OnlyDigits leaves nothing.
            if (!(Trim(dest.IE).empty() && NFe.Ide.modelo == 65))
                Field(T::Texto, "E17", "IE", 0, 14, 1, OnlyDigits(dest.IE), "Inscrição Estadual");
        } else
            Field(T::Texto, "E17", "IE", 0, 14, 1, "ISENTO", "Inscrição Estadual");
        if (Opcoes.ValidarInscricoes && !dest.IE.empty() && !IsIsento(dest.IE) &&
            !pcnAuxiliar::IsValidStateRegistration(dest.IE, uf))
            Alert("E17", "IE", Msg::ConteudoInvalido, "Inscrição Estadual");
    }
    Field(T::Texto, "E18", "ISUF", 8, 9, 0, dest.ISUF, "Inscrição na SUFRAMA");
    if (Opcoes.ValidarInscricoes && !dest.ISUF.empty() && !pcnAuxiliar::IsValidSuframa(dest.ISUF))
        Alert("E18", "ISUF", Msg::ConteudoInvalido, "Inscrição na SUFRAMA");
    Field(T::Texto, "E18a", "IM", 1, 15, 0, dest.IM, "Inscrição Municipal");
    Field(T::Texto, "E19", "email", 1, W::Email, 0, dest.email, "Endereço de Email");
    Close("dest");
}

std::string TNFeW::WriteEnderDest() {
    const TenderDest& a = NFe.Dest.EnderDest;
    std::string uf, municipality;
    int code = 0;
    // Unlike the issuer, the recipient's own country is passed, so an address abroad gets the code
    // 9999999 and the state "EX".
    ResolveMunicipality(uf, municipality, a.cMun, a.xMun, a.UF, a.cPais, code);
    Group("enderDest", "E05");
    Field(T::Texto, "E06", "xLgr", 2, W::Logradouro, 1, a.xLgr, "Logradouro");
    Field(T::Texto, "E07", "nro", 1, W::Numero, 1, a.nro, "Número");
    Field(T::Texto, "E08", "xCpl", 1, W::Complemento, 0, a.xCpl, "Complemento (Endereço)");
    Field(T::Texto, "E09", "xBairro", 1, W::Bairro, 1, a.xBairro, "Bairro");
    Field(T::Inteiro, "E10", "cMun", 1, 7, 1, code, "Código do Município");
    if (!pcnAuxiliar::IsValidMunicipalityCode(code)) Alert("E10", "cMun", Msg::ConteudoInvalido, "Código do Município");
    Field(T::Texto, "E11", "xMun", 2, 60, 1, municipality, "Nome do Município");
    Field(T::Texto, "E12", "UF", 2, 2, 1, uf, "Sigla da UF");
    if (!pcnAuxiliar::IsValidUFOrEX(uf)) Alert("E12", "UF", Msg::ConteudoInvalido, "Sigla da UF");
    Field(T::Inteiro, "E13", "CEP", 8, 8, 0, a.CEP, "CEP");
    Field(T::Inteiro, "E14", "cPais", 2, 4, 0, a.cPais, "Código do País");
    // The result is compared with 1 and not taken as a yes or no: any other value raises the
    // alert. An absent country, 0, isn't checked.
    if (a.cPais > 0 && pcnAuxiliar::IsValidCountryCode(a.cPais) != 1)
        Alert("E14", "cPais", Msg::ConteudoInvalido, "Código do País");
    Field(T::Texto, "E15", "xPais", 2, 60, 0, a.xPais, "Nome do País");
    Field(T::Texto, "E16", "fone", 6, 14, 0, OnlyDigits(a.fone), "Telefone");
    Close("enderDest");
    return uf;
}

void TNFeW::WriteRetirada() {
    // The street decides whether the group exists; a place with other data but a blank street is
    // left out. The delivery place follows the same rule.
    if (!Trim(NFe.Retirada.xLgr).empty()) WriteLocal(NFe.Retirada, true);
}

void TNFeW::WriteEntrega() {
    if (!Trim(NFe.Entrega.xLgr).empty()) WriteLocal(NFe.Entrega, false);
}

// The pickup and delivery places are twins with the field IDs F and G.
void TNFeW::WriteLocal(const TLocal& l, bool retirada) {
    const char p = retirada ? 'F' : 'G';
    // Builds the field ID from the place's letter: "02a" becomes "F02a" for pickup and "G02a" for
    // delivery. Both groups must therefore keep the same numbering.
    auto id = [p](std::string_view number) { return std::string(1, p) + std::string(number); };
    // These are the final values for delivery, which doesn't pass through ResolveMunicipality and
    // so has no missing code or name filled in. For pickup they are overwritten below.
    std::string uf = l.UF, municipality = l.xMun;
    int code = l.cMun;
    // Only the pickup place takes the issuer's country into account.
    if (retirada) ResolveMunicipality(uf, municipality, l.cMun, l.xMun, l.UF, NFe.Emit.EnderEmit.cPais, code);
    Group(retirada ? "retirada" : "entrega", id("01"));
    Gerador.WriteCNPJCPFField(id("02"), id("02a"), l.CNPJCPF, true, false);
    Field(T::Texto, id("02b"), "xNome", 2, W::Nome, 0, l.xNome, "Razão Social ou Nome");
    Field(T::Texto, id("03"), "xLgr", 2, W::Logradouro, 1, l.xLgr, "Logradouro");
    Field(T::Texto, id("04"), "nro", 1, W::Numero, 1, l.nro, "Número");
    Field(T::Texto, id("05"), "xCpl", 1, W::Complemento, 0, l.xCpl, "Complemento (Endereço)");
    Field(T::Texto, id("06"), "xBairro", 1, W::Bairro, 1, l.xBairro, "Bairro");
    Field(T::Inteiro, id("07"), "cMun", 1, 7, 1, code, "Código do Município");
    if (!pcnAuxiliar::IsValidMunicipalityCode(code)) Alert(id("07"), "cMun", Msg::ConteudoInvalido, "Código do Município");
    Field(T::Texto, id("08"), "xMun", 2, 60, 1, municipality, "Nome do Município");
    Field(T::Texto, id("09"), "UF", 2, 2, 1, uf, "Sigla da UF");
    if (!pcnAuxiliar::IsValidUFOrEX(uf)) Alert(id("09"), "UF", Msg::ConteudoInvalido, "Sigla da UF");
    Field(T::Inteiro, id("10"), "CEP", 8, 8, 0, l.CEP, "CEP");
    Field(T::Inteiro, id("11"), "cPais", 2, 4, 0, l.cPais, "Código do País");
    if (l.cPais > 0 && pcnAuxiliar::IsValidCountryCode(l.cPais) != 1)
        Alert(id("11"), "cPais", Msg::ConteudoInvalido, "Código do País");
    Field(T::Texto, id("12"), "xPais", 2, 60, 0, l.xPais, "Nome do País");
    Field(T::Texto, id("13"), "fone", 6, 14, 0, OnlyDigits(l.fone), "Telefone");
    Field(T::Texto, id("14"), "email", 1, W::Email, 0, l.email, "Endereço de Email");
    // The word is handled apart because OnlyDigits would erase it. A numeric registration is
    // optional here and needs at least 2 digits, unlike the issuer's, which is mandatory.
    if (IsIsento(l.IE))
        Field(T::Texto, id("15"), "IE", 0, 14, 1, "ISENTO", "Inscrição Estadual");
    else
        Field(T::Texto, id("15"), "IE", 2, 14, 0, OnlyDigits(l.IE), "Inscrição Estadual");
    Close(retirada ? "retirada" : "entrega");
}

void TNFeW::WriteAutXML() {
    for (int i = 0; i < NFe.autXML.Count(); ++i) {
        Group("autXML", "G50");
        Gerador.WriteCNPJCPFField("G51", "G52", NFe.autXML.Items(i).CNPJCPF, true, true);
        Close("autXML");
    }
    // Counted after writing: with 12 entries all 12 groups are in the XML and the excess over 10
    // is reported.
    CountAlert(NFe.autXML.Count(), 10, "G50", "autXML", "");
}

}  // namespace qk

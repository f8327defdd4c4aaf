/*
 * Builds a request to void a run of invoice numbers and loads such a request, its answer or both
 * from XML. Writing derives the Id from the fields, emits the elements and adds the signature when
 * there is one. Loading goes over the same text twice, once for the request and signature and once
 * through TRetInutNFe for the answer, and takes its result from the second pass alone.
 */
#include "dfe/nfecomponent/messages/InutNFe.h"

#include "dfe/runtime/ConsStatServ.h"
#include "dfe/nfecomponent/messages/NFeNamespace.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "platform/file/ReplacingFile.h"
#include "platform/text/Strings.h"

namespace qk {

bool TinutNFe::GenerateXml() {
    // Emptied first so that a repeated call neither appends to the old XML nor fails on old
    // alerts.
    Gerador.ArquivoFormatoXML.clear();
    Gerador.ListaDeAlertas.clear();
    using pcnAuxiliar::PadZeros;

    std::string document = OnlyDigits(CNPJ);
    const bool cpfState = cUF == 51;
    // Only the Id needs 14 digits, so a CPF of state 51 is padded for it while the element below
    // gets the unpadded document.
    const std::string idDocument = cpfState && document.size() == 11 ? "000" + document : document;
    // State 35, year 2024, model 55, series 1 and numbers 10 to 12 give ID, 35, 24, the 14-digit
    // document, 55, 001, 000000010 and 000000012, 43 characters in all.
    ID = "ID" + PadZeros(cUF, 2) + PadZeros(ano, 4).substr(2) + idDocument + PadZeros(modelo, 2) + PadZeros(serie, 3) +
         PadZeros(nNFIni, 9) + PadZeros(nNFFin, 9);

    Gerador.WriteGroup(MessageRootTag("inutNFe", NFeNamespaceAttribute(), Versao));
    Gerador.WriteGroup("infInut Id=\"" + ID + "\"");
    if (ID.size() < 43) Gerador.WriteAlert("DP04", "ID", "ID de inutilização inválido");
    WriteTpAmb(Gerador, "DP05", tpAmb);
    Gerador.WriteField(TipoCampo::Texto, "DP06", "xServ", 10, 10, 1, "INUTILIZAR", "Serviço Solicitado");
    Gerador.WriteField(TipoCampo::Inteiro, "DP07", "cUF", 2, 2, 1, cUF, "Código da UF solicitada");
    // Codes 90 and 91 raise the alert whatever the general check says of them.
    if (!pcnAuxiliar::IsValidUFCode(cUF) || cUF == 90 || cUF == 91)
        Gerador.WriteAlert("DP07", "cUF", GeradorMsg::ConteudoInvalido, "Código da UF solicitada");
    // Changes the member, 2024 to 24. A second call still gets the same Id, because 24 is padded
    // to 0024 and cut to 24.
    if (ano > 2000) ano -= 2000;
    Gerador.WriteField(TipoCampo::Inteiro, "DP08", "ano", 2, 2, 1, ano, "Ano de inutilização");
    if (cpfState) {
        Gerador.WriteCNPJCPFField("DP09", "DP09", document, true);
    } else {
        Gerador.WriteField(TipoCampo::Texto, "DP09", "CNPJ", 14, 14, 1, document, "CNPJ do emitente");
        if (!pcnAuxiliar::IsValidCnpj(document))
            Gerador.WriteAlert("DP09", "CNPJ", GeradorMsg::ConteudoInvalido, "CNPJ do emitente");
    }
    Gerador.WriteField(TipoCampo::Inteiro, "DP10", "mod", 2, 2, 1, modelo, "Modelo da NF-e");
    Gerador.WriteField(TipoCampo::Inteiro, "DP11", "serie", 1, 3, 1, serie, "Série da NF-e");
    Gerador.WriteField(TipoCampo::Inteiro, "DP12", "nNFIni", 1, 9, 1, nNFIni, "Número inicial");
    Gerador.WriteField(TipoCampo::Inteiro, "DP13", "nNFFin", 1, 9, 1, nNFFin, "Número final");
    // Equal numbers pass and void a single one.
    if (nNFFin < nNFIni)
        Gerador.WriteAlert("DP13", "nNFFin", "O numero final não pode ser menor que o inicial", "Número final");
    // The pair goes first, or a Windows line break would turn into two semicolons.
    const std::string justification = Replace(Replace(Replace(xJust, "\r\n", ";"), "\n", ";"), "\r", ";");
    Gerador.WriteField(TipoCampo::Texto, "CP14", "xJust", 15, 255, 1, justification, "Justificativa");
    Gerador.WriteGroup("/infInut");
    if (!Signature.URI.empty()) {
        Signature.Gerador.Opcoes.IdentarXML = Gerador.Opcoes.IdentarXML;
        Signature.GenerateXml();
        Gerador.WriteRawText(Signature.Gerador.ArquivoFormatoXML);
    }
    Gerador.WriteGroup("/inutNFe");
    return Gerador.ListaDeAlertas.empty();
}

bool TinutNFe::LoadFromFile(const std::filesystem::path& fileName) { return LoadFromString(ReadWholeFile(fileName, kXmlDocumentLimit)); }

bool TinutNFe::LoadFromString(const std::string& xml) {
    Leitor.setArquivo(xml);
    XML = xml;
    if (!Leitor.ExtractGroup(1, "infInut").empty()) {
        ID = Leitor.ReadAttribute("Id", "infInut");
        Versao = Leitor.ReadAttribute("versao", "infInut");
        tpAmb = ReadTpAmb(Leitor, tpAmb);
        cUF = Leitor.ReadField(TipoCampo::Inteiro, "cUF").AsInteger();
        ReadVoidingRange(Leitor, cUF, ano, CNPJ, modelo, serie, nNFIni, nNFFin);
        xJust = Leitor.ReadField(TipoCampo::Texto, "xJust").AsString();
    }
    if (!Leitor.ExtractGroup(1, "Signature").empty()) {
        Signature.URI = Leitor.ReadAttribute("Reference URI=", "");
        Signature.DigestValue = Leitor.ReadField(TipoCampo::Texto, "DigestValue").AsString();
        Signature.SignatureValue = Leitor.ReadField(TipoCampo::Texto, "SignatureValue").AsString();
        Signature.X509Certificate = Leitor.ReadField(TipoCampo::Texto, "X509Certificate").AsString();
    }
    TRetInutNFe answer;
    answer.Leitor.setArquivo(xml);
    const bool result = answer.ReadXml();
    // An empty ID means no request Id was found, so the answer identifies the object.
    if (ID.empty()) {
        ID = answer.Id;
        tpAmb = answer.tpAmb;
    }
    // Copied member by member, leaving the answer's Leitor behind; a field added to TRetInutNFe
    // needs a line here.
    RetInutNFe.versao = answer.versao;
    RetInutNFe.Id = answer.Id;
    RetInutNFe.tpAmb = answer.tpAmb;
    RetInutNFe.verAplic = answer.verAplic;
    RetInutNFe.cStat = answer.cStat;
    RetInutNFe.xMotivo = answer.xMotivo;
    RetInutNFe.xJust = answer.xJust;
    RetInutNFe.cUF = answer.cUF;
    RetInutNFe.ano = answer.ano;
    RetInutNFe.CNPJ = answer.CNPJ;
    RetInutNFe.mod = answer.mod;
    RetInutNFe.serie = answer.serie;
    RetInutNFe.nNFIni = answer.nNFIni;
    RetInutNFe.nNFFin = answer.nNFFin;
    RetInutNFe.dhRecbto = answer.dhRecbto;
    RetInutNFe.nProt = answer.nProt;
    return result;
}

}  // namespace qk

// The NFC-e QR code text and consultation URL, and the contingency data of
// the printed contingency forms.

#include <sstream>

#include "dfe/nfecomponent/QkNFe.h"
#include "dfe/runtime/SSLUtil.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "platform/text/Binary.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

namespace qk {

namespace {

// The states whose portals read the hexadecimal parts in lower case.
bool LowerCaseHex(int cUF) { return cUF == 35 || cUF == 41 || cUF == 50; }

// Hashes the bytes of the text exactly as given, so the caller must pass the very characters it
// prints in the URL.
std::string Sha1Hex(const std::string& text) {
    std::istringstream stream(text);
    return BytesToHex(SSLUtil::DigestStream(stream, dgstSHA1));
}

std::string TwoDecimals(Money value) { return FormatDecimal(value, 2); }

}  // namespace

// The URL table is searched by QR version, so the configured version is first reconciled with the
// layout version; GetNFCeQRCodeURL does the same, which keeps both links on one version.
std::string TQkNFe::GetNFCeConsultationURL(int cUF, TpcnTipoAmbiente environment, double layoutVersion) {
    const TpcnVersaoQrCode version = EffectiveQRCodeVersion(Configuracoes().Geral().VersaoQRCode, layoutVersion);
    return LookupServiceUrl("NFCe", pcnAuxiliar::UFCodeToAbbreviation(cUF), environment, "URL-ConsultaNFCe",
                            pcnConversaoNFe::VersaoQrCodeToDbl(version));
}

std::string TQkNFe::GetNFCeQRCodeURL(int cUF, TpcnTipoAmbiente environment, const std::string& accessKey,
                                     const std::string& recipientDocument, const DateTime& dhEmi, Money vNF,
                                     Money vICMS, const std::string& digestValue, double layoutVersion) {
    const TGeralConfNFe& geral = Configuracoes().Geral();
    const TpcnVersaoQrCode version = EffectiveQRCodeVersion(geral.VersaoQRCode, layoutVersion);
    const std::string uf = pcnAuxiliar::UFCodeToAbbreviation(cUF);
    const std::string baseUrl =
        LookupServiceUrl("NFCe", uf, environment, "URL-QRCode", pcnConversaoNFe::VersaoQrCodeToDbl(version));

    // A substitute token gives a hash the authority rejects: without the
    // code there is no valid QR text to print.
    const std::string& token = geral.CSC();
    if (token.empty())
        throw EQkNFeException(
            "CSC não informado: configure o Código de Segurança do Contribuinte (CSC) e seu Id para gerar o QR-Code "
            "da NFC-e");

    const std::string key = OnlyDigits(accessKey);
    const std::string recipient = Trim(recipientDocument);
    // The issue time is written with the UTC offset of the issuing state at that moment, and this
    // whole text, offset included, is what the older QR form encodes as hexadecimal.
    const std::string dhEmiText = pcnAuxiliar::FormatXmlDateTime(dhEmi) + pcnAuxiliar::GetUtcOffsetForUF(uf, dhEmi);
    const bool lower = LowerCaseHex(cUF);
    const std::string dhEmiHex = BytesToHex(dhEmiText, lower);
    const std::string digestHex = BytesToHex(digestValue, lower);
    // The CSC id is reduced to a number because the two forms write it differently: "000001"
    // becomes "1" in version 2 and "000001" in the older form. An empty or non-numeric id counts
    // as 0.
    int64_t idNumber = 0;
    if (!TryParseInt(geral.IdCSC(), idNumber)) idNumber = 0;
    const std::string environmentCode = pcnConversao::TpAmbToStr(environment);

    // Version 2 joins its values with bars and leaves out the recipient and the ICMS total. An
    // online note gives key|2|environment|id|hash.
    if (version == veqr200) {
        const std::string id = IntToStr(idNumber);
        std::string params = key + "|2|" + environmentCode + "|";
        // Emission type 9, read from the key itself, is the offline contingency: the authority
        // does not hold the note yet, so the day, total and digest travel in the text.
        if (pcnAuxiliar::ExtractEmissionTypeFromKey(key) == 9)
            params += FormatDateTime("dd", dhEmi) + "|" + TwoDecimals(vNF) + "|" + digestHex + "|";
        // The token follows the id with no bar between them and enters only the hash, never the
        // URL. Any change to the order of params changes the hash.
        const std::string hash = Sha1Hex(params + id + token);
        // Some table entries may already end in the parameter name; adding it twice would break
        // the link.
        const std::string separator = baseUrl.find("?p=") == std::string::npos ? "?p=" : "";
        return baseUrl + separator + params + id + "|" + hash;
    }

    const std::string id = pcnAuxiliar::PadZeros(idNumber, 6);
    std::string params = "chNFe=" + key + "&nVersao=100&tpAmb=" + environmentCode;
    if (!recipient.empty()) params += "&cDest=" + recipient;
    params += "&dhEmi=" + dhEmiHex + "&vNF=" + TwoDecimals(vNF) + "&vICMS=" + TwoDecimals(vICMS) + "&digVal=" +
              digestHex + "&cIdToken=";
    // Here params already ends in "&cIdToken=", so the id completes the last parameter and the
    // token is hashed straight after it.
    const std::string hash = Sha1Hex(params + id + token);
    const std::string separator = baseUrl.find('?') == std::string::npos ? "?" : "&";
    return baseUrl + separator + params + id + "&cHashQRCode=" + hash;
}

// Joins state (2), emission type (1), document (14), total (14), two tax flags (1 each) and day
// (2), which makes 35 digits, then the check digit. A part of another width, such as a one-digit
// state from a city code of 0, makes the check digit 0.
std::string TQkNFe::BuildContingencyKey(const TNFe& nfe) const {
    const bool abroad = nfe.Dest.EnderDest.UF == "EX";
    std::string data;
    if (abroad)
        data = "99";
    else
        data = IntToStr(nfe.Ide.tpNF == tpNF1 ? nfe.Dest.EnderDest.cMun : nfe.Emit.EnderEmit.cMun).substr(0, 2);

    switch (nfe.Ide.tpEmis) {
        case teContingencia:
        case teFSDA:
        case teSVCAN:
        case teSVCRS: data += pcnConversao::TpEmisToStr(nfe.Ide.tpEmis); break;
        default: data += "0"; break;
    }

    if (abroad) {
        data += std::string(14, '0');
    } else {
        // An 11-digit CPF gets three leading zeros, an empty document becomes 14 zeros, and
        // anything longer keeps its first 14 digits.
        std::string document = PadLeft(OnlyDigits(Trim(nfe.Dest.CNPJCPF)), 14, '0');
        data += document.substr(0, 14);
    }

    // Raw counts ten-thousandths, so after rounding to two places the division is exact: 1234.56
    // is 12345600 raw, 123456 cents, and is written 00000000123456.
    const int64_t cents = nfe.Total.ICMSTot.vNF.Round(2, RoundMode::HalfEven).Raw() / 100;
    data += pcnAuxiliar::PadZeros(cents, 14);
    // The flags tell only whether ICMS and ICMS-ST are present: 1 for an amount, 2 for zero.
    data += nfe.Total.ICMSTot.vICMS.IsZero() ? "2" : "1";
    data += nfe.Total.ICMSTot.vST.IsZero() ? "2" : "1";
    data += FormatDateTime("dd", nfe.Ide.dEmi);
    return data + IntToStr(ContingencyKeyCheckDigit(data));
}

int TQkNFe::ContingencyKeyCheckDigit(std::string_view digits) {
    if (digits.size() != 35 || !IsDigits(digits)) return 0;
    return pcnAuxiliar::Modulo11(digits);
}

}  // namespace qk

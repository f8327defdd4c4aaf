/*
 * Builds NF-e and NFC-e documents in memory and gives tests the means to write them as XML and
 * inspect the result. The two Fill functions set the header, issuer and one payment, then hand
 * over to AddItem, which derives the taxes and keeps the totals and the payment in step with the
 * items. Write turns such a document into XML and alerts; ValidateWithSchema runs that text
 * through xmllint in a child process, and the text helpers search it as a plain string, without
 * parsing. The fixture at the end swaps the shared time zone configuration for the length of a
 * test.
 */
#include "NFeSamples.h"

#include <cstdio>
#include <vector>

#include "dfe/nfe/NFeW.h"
#include "dfe/runtime/QkDFeUtil.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "support/TempDir.h"

namespace qk::test {

namespace {

Money M(double v) { return Money::FromDouble(v); }

}  // namespace

// Ide.modelo and Emit.CRT must be set beforehand, since they choose the CFOP and the tax group,
// and the payment entry must exist if it is to follow the total. Each call adds to the running
// totals, so a second item of 10.00 on the goods sample takes vNF from 21.50 to 31.50 and vICMS
// from 2.58 to 3.78.
TDetCollectionItem& AddItem(TNFe& nfe, Money value) {
    TDetCollectionItem& det = nfe.Det.New();
    TProd& p = det.Prod;
    // Count already includes the item just added, so the first one gets number 1 and code P1.
    p.nItem = nfe.Det.Count();
    p.cProd = "P" + std::to_string(p.nItem);
    p.cEAN = "7891000315507";
    p.xProd = "CANETA ESFEROGRAFICA AZUL";
    p.NCM = "96081000";
    // CFOPs starting with 5 are for operations within the state and those with 6 for other states,
    // which matches the idDest each Fill function sets for its model.
    p.SetCFOP(nfe.Ide.modelo == 65 ? "5102" : "6102");
    p.uCom = "UN";
    p.qCom = Money::FromInt(1);
    p.vUnCom = value.ToDouble();
    p.vProd = value;
    p.cEANTrib = "7891000315507";
    p.uTrib = "UN";
    p.qTrib = Money::FromInt(1);
    p.vUnTrib = value.ToDouble();
    TImposto& tax = det.Imposto;
    tax.ICMS.orig = orig0;
    // A crt1 issuer gets only codes, with no base, rate or amount, so the tax sums below take
    // whatever a new item starts with.
    if (nfe.Emit.CRT == crt1) {
        tax.ICMS.CSOSN = csosn102;
        tax.PIS.CST = pis49;
        tax.COFINS.CST = cofins49;
    } else {
        tax.ICMS.CST = cst00;
        tax.ICMS.modBC = modBC3;
        tax.ICMS.vBC = value;
        tax.ICMS.pICMS = Money::FromInt(12);
        // Rounding happens per item, before summing, so the totals equal the sum of the printed
        // amounts. For 21.50 this gives ICMS 2.58, PIS 0.35 (from 0.35475) and COFINS 1.63 (from
        // 1.634).
        tax.ICMS.vICMS = (value * Money::FromInt(12) / Money::FromInt(100)).Round(2, RoundMode::HalfAwayFromZero);
        tax.PIS.CST = pis01;
        tax.PIS.vBC = value;
        tax.PIS.pPIS = M(1.65);
        tax.PIS.vPIS = (value * M(1.65) / Money::FromInt(100)).Round(2, RoundMode::HalfAwayFromZero);
        tax.COFINS.CST = cofins01;
        tax.COFINS.vBC = value;
        tax.COFINS.pCOFINS = M(7.6);
        tax.COFINS.vCOFINS = (value * M(7.6) / Money::FromInt(100)).Round(2, RoundMode::HalfAwayFromZero);
    }
    TICMSTot& t = nfe.Total.ICMSTot;
    t.vBC += tax.ICMS.vBC;
    t.vICMS += tax.ICMS.vICMS;
    t.vProd += value;
    t.vPIS += tax.PIS.vPIS;
    t.vCOFINS += tax.COFINS.vCOFINS;
    // The note's total grows by the product value alone; the taxes are not added on top, so vNF
    // stays equal to vProd.
    t.vNF += value;
    // Only the first payment grows, and a document without payments is left as it is.
    if (nfe.pag.Count() > 0) nfe.pag.Items(0).vPag += value;
    return det;
}

void FillGoodsNFe(TNFe& nfe) {
    nfe.infNFe.Versao = 4.0;
    TIde& ide = nfe.Ide;
    ide.cUF = 35;
    ide.cNF = 12345678;
    ide.natOp = "VENDA DE MERCADORIA ADQUIRIDA";
    ide.modelo = 55;
    ide.serie = 1;
    ide.nNF = 123;
    ide.dEmi = DateTime::FromDateTime(2024, 3, 5, 10, 20, 30);
    ide.dSaiEnt = DateTime::FromDateTime(2024, 3, 5, 11, 0, 0);
    ide.tpNF = tpNF1;
    ide.idDest = idDest2;
    ide.cMunFG = 3550308;
    ide.tpImp = tiRetrato;
    ide.tpEmis = teNormal;
    ide.tpAmb = taHomologacao;
    ide.finNFe = finNFe1;
    ide.indFinal = indFinal0;
    ide.indPres = indPres1;
    ide.procEmi = procEmi0;
    ide.verProc = "QK52 1.0";

    TEmit& e = nfe.Emit;
    // Punctuated on purpose of variety: FillNFCe gives the same CNPJ and IE as bare digits, so the
    // samples cover both forms of input.
    e.CNPJCPF = "11.222.333/0001-81";
    e.xNome = "PAPELARIA MODELO LTDA";
    e.xFant = "PAPELARIA MODELO";
    e.EnderEmit.xLgr = "RUA DAS FLORES";
    e.EnderEmit.nro = "100";
    e.EnderEmit.xBairro = "CENTRO";
    e.EnderEmit.cMun = 3550308;
    e.EnderEmit.xMun = "SAO PAULO";
    e.EnderEmit.UF = "SP";
    e.EnderEmit.CEP = 1001000;
    e.EnderEmit.fone = "(11) 3333-4444";
    e.IE = "110.042.490.114";
    e.CRT = crt3;

    TDest& d = nfe.Dest;
    d.CNPJCPF = "11.444.777/0001-61";
    d.xNome = "COMERCIO DESTINO SA";
    d.EnderDest.xLgr = "AVENIDA RIO BRANCO";
    d.EnderDest.nro = "1";
    d.EnderDest.xBairro = "CENTRO";
    d.EnderDest.cMun = 3304557;
    d.EnderDest.xMun = "RIO DE JANEIRO";
    d.EnderDest.UF = "RJ";
    d.EnderDest.CEP = 20010000;
    d.indIEDest = indIEDest1;
    d.IE = "81.265.360";

    nfe.Transp.modFrete = modFrete9;
    // Created before AddItem, which adds the item's value to vPag; in the reverse order the
    // payment would miss it.
    TpagCollectionItem& pay = nfe.pag.New();
    pay.tPag = fpDinheiro;
    AddItem(nfe, M(21.5));
}

void FillNFCe(TNFe& nfe) {
    nfe.infNFe.Versao = 4.0;
    TIde& ide = nfe.Ide;
    ide.cUF = 35;
    ide.cNF = 87654321;
    ide.natOp = "VENDA";
    ide.modelo = 65;
    ide.serie = 1;
    ide.nNF = 55;
    ide.dEmi = DateTime::FromDateTime(2024, 3, 5, 10, 20, 30);
    ide.tpNF = tpNF1;
    ide.idDest = idDest1;
    ide.cMunFG = 3550308;
    ide.tpImp = tiNFCe;
    ide.tpAmb = taHomologacao;
    ide.indFinal = indFinal1;
    ide.indPres = indPres1;
    ide.verProc = "QK52 1.0";

    TEmit& e = nfe.Emit;
    e.CNPJCPF = "11222333000181";
    e.xNome = "PADARIA DO BAIRRO LTDA";
    e.EnderEmit.xLgr = "RUA DO PAO";
    e.EnderEmit.nro = "10";
    e.EnderEmit.xBairro = "VILA NOVA";
    e.EnderEmit.cMun = 3550308;
    e.EnderEmit.xMun = "SAO PAULO";
    e.EnderEmit.UF = "SP";
    e.EnderEmit.CEP = 4001000;
    e.IE = "110042490114";
    e.CRT = crt1;

    nfe.Transp.modFrete = modFrete9;
    TpagCollectionItem& pay = nfe.pag.New();
    pay.tPag = fpDinheiro;
    AddItem(nfe, M(7.25));
    // The access key in this text is written out by hand from the fields above: state 35, month
    // 2403, the CNPJ, model 65, series 001, number 000000055 and code 87654321. Changing one of
    // those fields means changing it here too.
    nfe.infNFeSupl.qrCode =
        "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=35240311222333000181650010000000551876543210|2|2|1|"
        "0123456789ABCDEF0123456789ABCDEF01234567";
    nfe.infNFeSupl.urlChave = "https://www.homologacao.nfce.fazenda.sp.gov.br/consulta";
}

void FillPlaceholderSignature(TNFe& nfe) {
    nfe.Signature.DigestValue = "q5fHSPsIeqGKVAp7VR1jWrU2Rx0=";
    // Gives 344 characters, the Base64 length of 256 bytes, which is the size of an RSA signature
    // with a 2048-bit key.
    nfe.Signature.SignatureValue = std::string(340, 'A') + "AA==";
    nfe.Signature.X509Certificate = "MIIB" + std::string(1196, 'B');
}

std::string OtherAccessKey(int model, int number) {
    // Issuer and month differ from both samples, so the key differs from theirs even when model
    // and number are the same.
    return QkDFeUtil::GenerateAccessKey(35, DateTime::FromDate(2024, 2, 1), "11444777000161", 1, number, 1, 10203040,
                                        model);
}

std::string CommandOutput(const std::string& command, int* status) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        if (status) *status = -1;
        return out;
    }
    // A line longer than the buffer arrives in several pieces, which the appending joins again.
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
    // Called once the output has been read to its end; a status of 0 means that the command exited
    // normally with code 0.
    const int code = pclose(pipe);
    if (status) *status = code;
    return out;
}

SchemaCheck ValidateWithSchema(const std::string& xml, const std::string& schema) {
    TempDir dir;
    const auto file = dir / "document.xml";
    WriteFile(file, xml);
    int status = -1;
    SchemaCheck result;
    // The redirection brings xmllint's messages, written to standard error, into the pipe that
    // popen reads. If the command cannot be started, the status is not 0 and the document counts
    // as invalid.
    result.output = CommandOutput("xmllint --noout --schema '" +
                                      (SchemaDir("nfe") / schema).string() + "' '" + file.string() +
                                      "' 2>&1",
                                  &status);
    result.valid = status == 0;
    return result;
}

// Matches the bare opening tag only, so an element with attributes is not found. The text comes
// back raw, with entities and child markup as written.
std::string ElementText(const std::string& xml, const std::string& tag, std::size_t from) {
    const std::string open = "<" + tag + ">";
    const auto start = xml.find(open, from);
    if (start == std::string::npos) return {};
    const auto end = xml.find("</" + tag + ">", start);
    return xml.substr(start + open.size(), end - start - open.size());
}

std::vector<std::string> ElementTexts(const std::string& xml, const std::string& tag) {
    std::vector<std::string> out;
    const std::string open = "<" + tag + ">";
    for (auto at = xml.find(open); at != std::string::npos; at = xml.find(open, at + 1))
        out.push_back(ElementText(xml, tag, at));
    return out;
}

Written Write(TNFe& nfe, const std::function<void(TNFeW&)>& setUp) {
    // The writer lives only for this call, so its XML and alerts are copied out, also when
    // generation reports failure.
    TNFeW writer(nfe);
    if (setUp) setUp(writer);
    Written w;
    w.ok = writer.GenerateXml();
    w.xml = writer.Gerador.ArquivoFormatoXML;
    w.alerts = writer.Gerador.ListaDeAlertas;
    return w;
}

std::string Joined(const std::vector<std::string>& lines, const char* separator) {
    std::string out;
    for (const std::string& l : lines) out += (out.empty() ? "" : separator) + l;
    return out;
}

// The search resumes one character after each hit, so overlapping matches count: "aa" occurs twice
// in "aaa".
int Count(const std::string& text, const std::string& piece) {
    int n = 0;
    for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
    return n;
}

void StateTimeZoneTest::SetUp() {
    // Saved before the mode changes; otherwise TearDown would put back the test's own setting and
    // later tests would inherit it.
    saved_.Assign(pcnAuxiliar::GetTimeZoneConf());
    pcnAuxiliar::GetTimeZoneConf().setModoDeteccao(tzPCN);
}

void StateTimeZoneTest::TearDown() { pcnAuxiliar::GetTimeZoneConf().Assign(saved_); }

}  // namespace qk::test

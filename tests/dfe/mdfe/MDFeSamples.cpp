/*
 * Builds the material the manifest tests share and runs the outside tool that judges their output.
 * A test fills a fresh model, has Write turn it into text, and may pass that text to Sign,
 * ValidateWithSchema or Canonical, or back into a model with Read. Writer and reader are created
 * anew for each call, while a single signer serves the whole run. The schema and canonical checks
 * put the text in a temporary file and run xmllint through the shell, so that program must be
 * installed.
 */
#include "MDFeSamples.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "dfe/mdfe/MDFeR.h"
#include "dfe/runtime/DFeSSL.h"
#include "dfe/runtime/QkDFeUtil.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "support/TempDir.h"
#include "support/TestCertificates.h"

namespace qk::mdfe::samples {

// New() appends, so this expects a fresh model: a second call would add another municipality,
// driver and NF-e while qNFe stayed at 1.
void FillRoad(TMDFe& m) {
    m.infMDFe.versao = 3.0;
    TIde& ide = m.Ide;
    ide.cUF = 35;
    ide.tpAmb = taHomologacao;
    ide.tpEmit = emCargaPropria;
    ide.mod = "58";
    ide.serie = 1;
    ide.nMDF = 123;
    ide.cMDF = 10203040;
    ide.modal = mdlRodoviario;
    ide.dhEmi = DateTime::FromDateTime(2024, 3, 15, 10, 30, 0);
    ide.tpEmis = teNormal;
    ide.procEmi = procEmi0;
    ide.verProc = "QK52 1.0";
    ide.UFIni = "SP";
    ide.UFFim = "RJ";
    TinfMunCarregaCollectionItem& loading = ide.infMunCarrega.New();
    loading.cMunCarrega = 3550308;
    loading.xMunCarrega = "SAO PAULO";

    Temit& e = m.Emit;
    e.CNPJCPF = "11222333000181";
    e.IE = "110042490114";
    e.xNome = "EMPRESA TESTE LTDA";
    e.xFant = "TESTE";
    e.enderEmit.xLgr = "RUA DAS FLORES";
    e.enderEmit.nro = "100";
    e.enderEmit.xBairro = "CENTRO";
    e.enderEmit.cMun = 3550308;
    e.enderEmit.xMun = "SAO PAULO";
    // The CEP is held as a number, so 01001000 is given without its leading zero, which in C++
    // would also make the literal octal.
    e.enderEmit.CEP = 1001000;
    e.enderEmit.UF = "SP";
    e.enderEmit.fone = "(11) 3333-4444";
    e.enderEmit.email = "fiscal@teste.com.br";

    TveicTracao& v = m.rodo.veicTracao;
    v.cInt = "001";
    v.placa = "ABC1D23";
    v.RENAVAM = "123456789";
    v.tara = 5000;
    v.capKG = 10000;
    v.capM3 = 60;
    TcondutorCollectionItem& driver = v.condutor.New();
    driver.xNome = "JOSE DA SILVA";
    driver.CPF = "11144477735";
    v.tpRod = tpRod03;
    v.tpCar = tpCar02;
    v.UF = "SP";

    TinfMunDescargaCollectionItem& unloading = m.infDoc.infMunDescarga.New();
    unloading.cMunDescarga = 3304557;
    unloading.xMunDescarga = "RIO DE JANEIRO";
    unloading.infNFe.New().chNFe = AccessKey(55, 1);

    m.tot.qNFe = 1;
    m.tot.vCarga = Money::FromDouble(1500);
    m.tot.cUnid = cUnid01;
    m.tot.qCarga = Money::FromDouble(1200.5);
}

// The code varies with the number, so AccessKey(57, 7) uses 10203047. The CNPJ differs from that
// of FillRoad's issuer.
std::string AccessKey(int model, int number) {
    return QkDFeUtil::GenerateAccessKey(35, DateTime::FromDate(2024, 2, 1), "11444777000161", 1, number, 1,
                                        10203040 + number, model);
}

// Generating also fills in the model's Id, which callers read from mdfe afterwards. The check of
// setUp is needed because calling an empty std::function throws.
Written Write(TMDFe& mdfe, const std::function<void(TMDFeW&)>& setUp) {
    TMDFeW writer(mdfe);
    if (setUp) setUp(writer);
    Written w;
    w.ok = writer.GenerateXml();
    w.xml = writer.Gerador.ArquivoFormatoXML;
    w.alerts = writer.Gerador.ListaDeAlertas;
    return w;
}

void Read(const std::string& xml, TMDFe& into) {
    TMDFeR reader(into);
    reader.Leitor.setArquivo(xml);
    reader.ReadXml();
}

namespace {

// The one signer of the run, with its certificate in a folder of its own.
struct Signer {
    Signer() {
        const auto certificate = test::MakeCertificate(dir.path(), "assinante");
        ssl.setSSLCryptLib(cryOpenSSL);
        ssl.setSSLXmlSignLib(xsLibXml2);
        ssl.setArquivoPFX(test::MakePfx(certificate, "senha", false).string());
        ssl.setSenha("senha");
    }
    // Declared before ssl so that it is destroyed after it, as members go in reverse order.
    test::TempDir dir;
    TDFeSSL ssl;
};

// The status stays -1 when the pipe cannot be opened, so that failure does not look like success;
// otherwise it is what pclose returns, 0 when the command exited with 0. The output is read to its
// end before pclose waits for the command.
std::string CommandOutput(const std::string& command, int& status) {
    std::string out;
    status = -1;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    status = pclose(pipe);
    return out;
}

}  // namespace

std::string Sign(const std::string& xml, const std::string& document, const std::string& element) {
    static Signer signer;
    return signer.ssl.Assinar(xml, document, element);
}

std::string SchemaFolder() { return test::SchemaDir("mdfe").string(); }

SchemaCheck ValidateWithSchema(const std::string& xml, const std::string& schema) {
    test::TempDir dir;
    const auto file = dir / "document.xml";
    test::WriteFile(file, xml);
    int status = -1;
    SchemaCheck result;
    result.output = CommandOutput(
        "xmllint --noout --schema '" + SchemaFolder() + "/" + schema + "' '" + file.string() + "' 2>&1", status);
    result.valid = status == 0;
    return result;
}

// Cut out of its parent, the group loses the namespace it inherited, so the namespace is inserted
// right after the name in the group's own opening tag.
std::string ModalContent(const std::string& xml) {
    const auto open = xml.find("<infModal");
    const auto start = open == std::string::npos ? open : xml.find('>', open);
    const auto end = xml.find("</infModal>");
    if (start == std::string::npos || end == std::string::npos) return {};
    std::string content = xml.substr(start + 1, end - start - 1);
    const auto nameEnd = content.find_first_of(" >", 1);
    if (content.empty() || nameEnd == std::string::npos) return {};
    content.insert(nameEnd, " xmlns=\"" + std::string(kNamespaceMDFe) + "\"");
    return content;
}

// The space after the name keeps MDFe from matching a longer name. The 3 counts the other
// characters of the closing tag, so 7 are taken for MDFe. Failures come back as text, not as an
// exception, so callers must check how the result begins.
std::string Canonical(const std::string& xml, const std::string& root) {
    const auto start = xml.find("<" + root + " ");
    const auto end = xml.find("</" + root + ">");
    if (start == std::string::npos || end == std::string::npos) return "(no " + root + ")";
    test::TempDir dir;
    const auto file = dir / "document.xml";
    test::WriteFile(file, xml.substr(start, end + root.size() + 3 - start));
    int status = -1;
    std::string out = CommandOutput("xmllint --c14n '" + file.string() + "' 2>&1", status);
    return status == 0 ? out : "xmllint: " + out;
}

// Matches only an opening tag without attributes. An empty element gives the same result as a
// missing one.
std::string ElementText(const std::string& xml, const std::string& tag, std::size_t from) {
    const std::string open = "<" + tag + ">";
    const auto start = xml.find(open, from);
    if (start == std::string::npos) return {};
    const auto end = xml.find("</" + tag + ">", start);
    return xml.substr(start + open.size(), end - start - open.size());
}

int Count(const std::string& text, const std::string& piece) {
    int n = 0;
    for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
    return n;
}

std::string Joined(const std::vector<std::string>& lines, const char* separator) {
    std::string out;
    for (const std::string& l : lines) out += (out.empty() ? "" : separator) + l;
    return out;
}

void ManifestTest::SetUp() {
    setenv("TZ", "America/Sao_Paulo", 1);
    tzset();
    // Saved before the mode is changed, because the configuration is shared beyond this test and
    // TearDown has to put it back.
    saved_.Assign(pcnAuxiliar::GetTimeZoneConf());
    pcnAuxiliar::GetTimeZoneConf().setModoDeteccao(tzPCN);
}

void ManifestTest::TearDown() { pcnAuxiliar::GetTimeZoneConf().Assign(saved_); }

}  // namespace qk::mdfe::samples

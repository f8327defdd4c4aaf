/*
 * Prints one order, either through an A4 preview or as plain text for a receipt printer. The
 * constructor opens the order, its customer and its active items, and both outputs work from those
 * open queries. PrintOrder reloads the settings and picks the output; for text, PrintText asks
 * TextLines for the document and repeats it per copy. TextLines and PrintText read the Settings
 * member, so a caller that goes to them directly gets whatever it holds at that moment.
 */
#include "operations/ReportPedido.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "app/DM.h"
#include "app/Funcoes.h"
#include "app/SettingsFiles.h"
#include "operations/OperationsCommon.h"
#include "operations/OrderReportA4.h"
#include "operations/Tables.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Format.h"

namespace qk::operations {

namespace {

// The column widths below are chosen to add up to this, so changing it means changing them and the
// two heading lines too.
constexpr int kWidth = 40;

std::string Right(const std::string& s, int n) { return Funcoes::DIR_PAD(s, ' ', n); }
std::string Left(const std::string& s, int n) { return Funcoes::ESQ_PAD(s, ' ', n); }
std::string MoneyText(double v) { return qk::FormatFloat("0,.00", AsMoney(v)); }
std::string QtyText(double v) { return qk::FormatFloat("0,.000", v); }
std::string Dashes() { return std::string(kWidth, '-'); }
// A label with its amount, right-aligned on the line.
std::string Amount(const std::string& label, qk::Money v) {
    // The amount is padded to 12 first, then label and amount together to 40. "FRETE" gives 5 + 12
    // = 17 characters behind 23 spaces, so the label stands next to its amount. The TOTAL labels
    // are 15 characters each, dots included, which keeps their colons in one column.
    return Left(label + Left(qk::FormatFloat("0,.00", v), 12), kWidth);
}

}  // namespace

// Assigns every field, so the initial values in the struct count only for an object that was not
// loaded.
OrderPrintSettings OrderPrintSettings::Load(const std::string& basePath) {
    const qk::IniFile file(std::filesystem::path(basePath) / "ConfigDA.ini");
    const Settings ini(file, "ConfigDA", app::kOrderPrintFile);
    OrderPrintSettings c;
    c.automatic = ini.Bool("CheckBoxIMPRIMEAUTOMATICO");
    c.kind = ini.Integer("RadioGroupPEDIDO");
    c.printer = ini.Text("EditPEDIDOIMPRESSORA");
    c.copies = ini.Integer("SpinEditPEDIDOCOPIAS");
    c.linesAtEnd = ini.Integer("SpinEditPEDIDOLINHASFIM");
    c.cut = ini.Integer("RadioGroupPEDIDOCORTE");
    c.itemCharges = ini.Bool("CheckBoxPEDIDOITEMACRESCIMO");
    c.itemPhotos = ini.Bool("CheckBoxITEMFOTO");
    c.logo = ini.Text("edtLogoTipo");
    return c;
}

// The order is opened first because the customer query needs its ID_CLIENTE; without an order it
// looks for person 0. PreviewA4 starts as the standard page and can be replaced by the caller
// before PrintOrder.
TFormReportPedido1::TFormReportPedido1(app::TDM& dm, int orderId)
    : QRYPEDIDO(dm.CONEXAO, dm.Trans, "QRYPEDIDO", "FormReportPedido1"),
      QRYCLIENTE(dm.CONEXAO, dm.Trans, "QRYCLIENTE", "FormReportPedido1"),
      QRYITENS(dm.CONEXAO, dm.Trans, "QRYITENS", "FormReportPedido1"),
      PreviewA4(&PreviewOrderA4),
      dm_(dm) {
    Reopen(QRYPEDIDO, {"SELECT * ", "FROM PEDIDO", "WHERE ID = :ID"}, {{"ID", orderId}});
    Reopen(QRYCLIENTE,
           {"SELECT P.*, C.NOME AS NOME_CIDADE ", "FROM PESSOA P", "JOIN CIDADE C ON (C.ID = P.ID_CIDADE)",
            "WHERE P.ID = :ID"},
           {{"ID", QRYPEDIDO.IsEmpty() ? db::Value(0) : QRYPEDIDO.FieldByName("ID_CLIENTE").GetValue()}});
    // The inner joins mean an item is listed only if its stock item and that item's unit exist.
    // Ordering by ID keeps the printed sequence the same on each run.
    Reopen(QRYITENS,
           {"SELECT PI.ID,PI.ID_PEDIDO,PI.ID_ITEM, PI.CODIGO_BARRAS, PI.QUANTIDADE, PI.VALOR_UNITARIO, PI.VALOR_TOTAL, "
            "PI.NOME_ITEM,",
            "  PI.VALOR_FRETE, PI.VALOR_OUTRO, PI.VALOR_DESCONTO,", "  EI.CODIGO_PRODUTO, U.SIGLA, EI.FOTO1, PI.OBS_ITEM",
            "FROM PEDIDO_ITEM PI", "  JOIN ESTOQUE_ITEM EI ON (EI.ID = PI.ID_ITEM)",
            "  JOIN UNIDADE_MEDIDA U ON (U.ID = EI.ID_UNIDADE)", "WHERE PI.ID_PEDIDO = :IDPEDIDO", "AND PI.ATIVO = 'S' ",
            "ORDER BY PI.ID"},
           {{"IDPEDIDO", orderId}});
}

void TFormReportPedido1::PrintOrder() {
    // Replaces whatever the caller had put in Settings.
    Settings = OrderPrintSettings::Load(dm_.BasePath);
    if (!Settings.automatic) return;
    if (Settings.kind == 0) PreviewA4(*this);
    else if (Settings.kind == 1) PrintText(Settings.printer);
}

// Collects the lines at their natural length and leaves accents and overlong lines to the last
// loop, except where the text has to continue on a further line. The order of the push_back calls
// is the order on paper.
std::vector<std::string> TFormReportPedido1::TextLines() const {
    std::vector<std::string> out;
    const db::Dataset& p = QRYPEDIDO;
    const db::Dataset& u = dm_.QRYUSUARIO;
    auto text = [](const db::Dataset& d, const char* c) { return d.FieldByName(c).AsString(); };
    // The user query belongs to the shared data module and may be closed or empty. The company
    // lines are then still printed, with blank values after their labels.
    const bool hasUser = u.Active() && !u.IsEmpty();
    auto user = [&](const char* c) { return hasUser ? text(u, c) : std::string(); };

    out.push_back("PEDIDO: " + Right(text(p, "ID"), 9) + " (" + text(p, "ES") + ") " + RegisteredAtText(text(p, "DATA_CADASTRO")));
    out.push_back(user("NOME"));
    const std::string doc = user("DOCUMENTO");
    // The length alone decides: 11 characters are a CPF, 14 a CNPJ, and anything else, empty
    // included, is printed as stored.
    out.push_back(doc.size() == 11   ? "CPF: " + Funcoes::FormatCpf(doc)
                  : doc.size() == 14 ? "CNPJ: " + Funcoes::FormatCnpj(doc)
                                     : "Documento: " + doc);
    out.push_back(user("ENDERECO") + ", " + user("ENDER_NUMERO"));
    out.push_back("Telefone: " + user("CONTATO_FONE1") + " " + user("NOME_CIDADE") + " " + user("UF_CIDADE"));
    out.push_back(Dashes());
    const db::Dataset& c = QRYCLIENTE;
    // A customer row without a name counts as not identified, and its document and address are
    // left out as well.
    if (!c.IsEmpty() && !text(c, "NOME").empty()) {
        out.push_back("CLIENTE: " + text(c, "NOME"));
        out.push_back("CNPJ / CPF: " + Funcoes::FormatDocument(text(c, "DOCUMENTO")));
        out.push_back(text(c, "ENDERECO") + ", " + text(c, "ENDER_NUMERO"));
        out.push_back(qk::Trim(text(c, "ENDER_BAIRRO") + " " + text(c, "ENDER_COMPLEMENTO")));
        out.push_back(text(c, "CEP") + " " + text(c, "NOME_CIDADE") + " " + text(c, "UF_CIDADE"));
    } else {
        out.push_back("CLIENTE NÃO IDENTIFICADO");
    }
    out.push_back(Dashes());
    out.push_back("CÓDIGO        PRODUTO");
    out.push_back("UNID   QUANTIDADE  VLR.UNITAR  VLR.TOTAL");
    out.push_back(Dashes());

    // Walking the rows moves the query's cursor, which a const method may not do directly. The
    // cursor is left at the end, and First lets a second call start over.
    db::Query& items = const_cast<db::Query&>(QRYITENS);
    for (items.First(); !items.Eof(); items.Next()) {
        // cut by characters, as printed
        const std::string name = Funcoes::RemoveAccents(text(items, "NOME_ITEM"));
        // 13 for the code, a space and 26 of the name fill the 40 columns.
        out.push_back(Left(text(items, "CODIGO_PRODUTO"), 13) + " " + name.substr(0, 26));
        // every piece of a long description, however short the last one
        for (size_t at = 26; at < name.size(); at += kWidth) out.push_back(Right(name.substr(at, kWidth), kWidth));
        // 6 + 11 + 11 + 12 make 40, matching the heading above the items.
        out.push_back(Right(text(items, "SIGLA"), 6) + Left(QtyText(items.FieldByName("QUANTIDADE").AsFloat()), 11) +
                      Left(MoneyText(items.FieldByName("VALOR_UNITARIO").AsFloat()), 11) +
                      Left(MoneyText(items.FieldByName("VALOR_TOTAL").AsFloat()), 12));
        if (Settings.itemCharges) {
            const qk::Money discount = AsMoney(items.FieldByName("VALOR_DESCONTO").AsFloat());
            const qk::Money freight = AsMoney(items.FieldByName("VALOR_FRETE").AsFloat());
            const qk::Money other = AsMoney(items.FieldByName("VALOR_OUTRO").AsFloat());
            const qk::Money zero;
            if (discount > zero) out.push_back(Amount("DESCONTO", discount));
            if (freight > zero) out.push_back(Amount("FRETE", freight));
            if (other > zero) out.push_back(Amount("OUTROS", other));
            // VALOR_TOTAL is taken as the amount before charges: 100.00 with a discount of 10.00
            // and freight of 5.00 gives 95.00. An item without charges gets no net line, as it
            // would repeat the total.
            if (discount > zero || freight > zero || other > zero)
                out.push_back(Amount("LIQUIDO", AsMoney(items.FieldByName("VALOR_TOTAL").AsFloat()) - discount + freight + other));
        }
    }
    out.push_back(Dashes());
    auto total = [&](const char* c) { return AsMoney(p.FieldByName(c).AsFloat()); };
    const qk::Money zero;
    // The products' sum appears only when a discount, freight or other charge sets it apart from
    // the order total.
    if (total("VALOR_TOTAL_DESCONTO") > zero || total("VALOR_TOTAL_FRETE") > zero || total("VALOR_TOTAL_OUTRO") > zero)
        out.push_back(Amount("TOTAL PRODUTOS:", total("VALOR_TOTAL_ITENS")));
    if (total("VALOR_TOTAL_DESCONTO") > zero) out.push_back(Amount("TOTAL DESCONTO:", total("VALOR_TOTAL_DESCONTO")));
    if (total("VALOR_TOTAL_FRETE") > zero) out.push_back(Amount("TOTAL FRETE...:", total("VALOR_TOTAL_FRETE")));
    if (total("VALOR_TOTAL_OUTRO") > zero) out.push_back(Amount("TOTAL OUTROS..:", total("VALOR_TOTAL_OUTRO")));
    out.push_back(Amount("TOTAL PEDIDO..:", total("VALOR_TOTAL_PEDIDO")));
    out.push_back("");
    if (!p.FieldByName("ID_VENDEDOR").IsNull()) {
        db::Query seller(dm_.CONEXAO, dm_.Trans, "QRYVENDEDOR", "FormReportPedido1");
        Reopen(seller, {"SELECT NOME FROM PESSOA ", "WHERE ID = :ID"}, {{"ID", p.FieldByName("ID_VENDEDOR").GetValue()}});
        if (!seller.IsEmpty() && !seller.Fields(0).AsString().empty())
            out.push_back("VENDEDOR: " + seller.Fields(0).AsString());
    }
    out.push_back("");
    std::string obs = text(p, "OBS_PEDIDO");
    size_t start = 0;
    // An empty note adds nothing. A note ending in a line break adds one blank line, because start
    // then equals the size and the last piece is empty.
    while (start <= obs.size() && !obs.empty()) {
        size_t end = obs.find('\n', start);
        std::string line = obs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Notes may hold Windows line ends; the search stops at the line feed, so the carriage
        // return is still there.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Lines of up to 40 stay whole and longer ones are broken into pieces of 39: 100 plain
        // letters become 39, 39 and 22.
        while (line.size() > size_t(kWidth)) {
            out.push_back(line.substr(0, kWidth - 1));
            line = line.substr(kWidth - 1);
        }
        out.push_back(line);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    out.push_back("");
    out.push_back("");
    for (int i = 0; i < Settings.linesAtEnd; ++i) out.push_back("");
    // The one place that guarantees the 40 columns for every line. Long names and addresses lose
    // their end here, so text that must survive has to be split before.
    for (std::string& l : out) {
        l = Funcoes::RemoveAccents(l);
        if (l.size() > size_t(kWidth)) l.resize(kWidth);
    }
    return out;
}

// Uses Settings.copies and Settings.cut as they stand, and throws when the path is empty, cannot
// be opened or cannot be written.
void TFormReportPedido1::PrintText(const std::string& path) {
    if (path.empty()) throw std::runtime_error("Porta ou Caminho da Impressora não configurado!");
    const std::vector<std::string> lines = TextLines();
    std::string doc;
    // The lines are the same for each copy, so they are built once; the cut command follows every
    // copy, which separates them on the paper.
    for (int copy = 0; copy < Settings.copies; ++copy) {
        for (const std::string& l : lines) doc += l + "\r\n";
        if (Settings.cut == 1) doc += "\x1D\x56\x30\r\n";
        else if (Settings.cut == 2) doc += "\x1B\x6D\r\n";
    }
    // Binary mode keeps "\r\n" and the control bytes as they are; text mode on Windows would turn
    // each "\n" into another "\r\n".
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("Não foi possível abrir a Impressora: " + path);
    out << doc;
    // Buffered data may be written only on closing, so the state is tested after this to catch a
    // late failure.
    out.close();
    if (!out) throw std::runtime_error("Não foi possível escrever na Impressora: " + path);
}

}  // namespace qk::operations

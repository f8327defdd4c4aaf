/*
 * Keeps the service invoices of a month for block A in a dataset stored as one delimited text file
 * per month, and fills it from the XML of a municipal invoice. An import reads all the nodes it
 * needs, checks the number and date against the open month, appends a row, computes PIS and Cofins
 * from the given settings, then posts the row and saves the file. Rows can also be started with
 * NewRow and checked with ValidateBlockARow. The dataset is shared by all these steps and carries
 * no month of its own, so callers must pass the same year and month to open, import and save.
 */
#include "sped/screens/BlocoAServicos.h"

#include <array>
#include <filesystem>
#include <stdexcept>

#include <libxml/tree.h>

#include "app/DM.h"
#include "app/Funcoes.h"
#include "dfe/runtime/LibXml2.h"
#include "invoicing/NotaRows.h"
#include "platform/file/ReplacingFile.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "platform/ui/Dialogs.h"

namespace qk::sped::screens {

namespace {

using db::ColumnDecl;
using db::FieldType;

constexpr const char* kMoneyFormat = "0,.00";

// Serves both the dataset's declaration and NewRow, so a numeric column added here also starts at
// zero in a new row.
constexpr ColumnDecl kBlocoAColumns[] = {
    {"IND_PGTO", FieldType::Integer},
    {"COD_PART", FieldType::String, 60},
    {"NOME_PART", FieldType::String, 100},
    {"COD_MUN_PART", FieldType::Integer},
    {"COD_SIT", FieldType::String, 2},
    {"NUM_DOC", FieldType::String, 60},
    {"DT_DOC", FieldType::String, 10},
    {"VL_DOC", FieldType::Money, 4, kMoneyFormat},
    {"CST_PIS", FieldType::String, 2},
    {"VL_BC_PIS", FieldType::Money, 4, kMoneyFormat},
    {"ALIQ_PIS", FieldType::Money, 4, kMoneyFormat},
    {"VL_PIS", FieldType::Money, 4, kMoneyFormat},
    {"CST_COFINS", FieldType::String, 2},
    {"VL_BC_COFINS", FieldType::Money, 4, kMoneyFormat},
    {"ALIQ_COFINS", FieldType::Money, 4, kMoneyFormat},
    {"VL_COFINS", FieldType::Money, 4, kMoneyFormat},
    {"VL_ISS", FieldType::Money, 4, kMoneyFormat},
    {"COD_ITEM", FieldType::String, 60},
    {"DESCR_ITEM", FieldType::String, 50},
    {"NCM", FieldType::String, 8},
    {"UNID", FieldType::String, 6},
};

// The invoice's nodes by position among the element children of their
// parent, from 1, as the municipal system writes them.
struct XmlNode {
    std::initializer_list<int> path;  // from the document element
    const char* meaning;              // for the refusal
};
// Positions of the three groups under the document element. The path {kService, 1, 3} means its
// fourth element child, the first child of that, then the third child of that one.
constexpr int kNote = 1, kTaker = 3, kService = 4;
const XmlNode kNumber{{kNote, 2}, "número da nota"};
const XmlNode kDate{{kNote, 5}, "data de emissão"};
const XmlNode kValue{{kNote, 7}, "valor da nota"};
const XmlNode kTakerKind{{kTaker, 1}, "tipo do tomador"};
const XmlNode kTakerDocument{{kTaker, 2}, "CPF/CNPJ do tomador"};
const XmlNode kTakerName{{kTaker, 4}, "nome do tomador"};
const XmlNode kTakerCity{{kTaker, 11}, "cidade do tomador"};
const XmlNode kDescription{{kService, 1, 3}, "descrição do serviço"};
// Where an invoice states its ISS: an element of these names, any case,
// in the note group or the service line.
constexpr std::array kIssNames{"valor_iss", "vl_iss"};

xmlNode* ElementChild(xmlNode* parent, int position) {
    int n = 0;
    // Only elements are counted, so line breaks and comments between nodes don't shift the
    // positions. A null parent gives null, which lets At follow a broken path to its end without a
    // check at each step.
    for (xmlNode* c = parent ? parent->children : nullptr; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && ++n == position) return c;
    return nullptr;
}

xmlNode* At(xmlDoc* doc, std::initializer_list<int> path) {
    xmlNode* node = xmlDocGetRootElement(doc);
    for (int p : path) node = ElementChild(node, p);
    return node;
}

[[noreturn]] void RefuseFile(const std::string& what) {
    throw std::runtime_error("Arquivo XML de Nota Fiscal de Serviço inválido!\r\nNão encontrado: " + what + ".");
}

std::string Required(xmlDoc* doc, const XmlNode& node) {
    xmlNode* n = At(doc, node.path);
    const std::string text = n ? Trim(xml::NodeText(n)) : std::string();
    // A node that is there but blank is refused just like a missing one.
    if (text.empty()) RefuseFile(node.meaning);
    return text;
}

// The ISS the invoice states, when it states a readable one.
bool StatedIss(xmlDoc* doc, Money& iss) {
    // The note group is searched before the service line, and the first readable value wins; an
    // element with a matching name but unreadable text is passed over and the search goes on.
    for (xmlNode* group : {At(doc, {kNote}), At(doc, {kService, 1})}) {
        for (xmlNode* c = group ? group->children : nullptr; c; c = c->next) {
            if (c->type != XML_ELEMENT_NODE) continue;
            const std::string name(xml::LocalName(xml::NodeName(c)));
            for (const char* wanted : kIssNames)
                if (SameText(name, wanted) && Money::TryParse(Trim(xml::NodeText(c)), iss)) return true;
        }
    }
    return false;
}

// The first occurrence of `what` taken out.
std::string WithoutFirst(std::string text, std::string_view what) {
    const auto at = text.find(what);
    if (at != std::string::npos) text.erase(at, what.size());
    return text;
}

std::string TwoDigits(int month) { return Funcoes::ESQ_PAD(std::to_string(month), '0', 2); }

}  // namespace

const db::TableDecl CDSTEMP_BLOCOA_DECL{"CDSTEMP_BLOCOA", kBlocoAColumns};

BlocoAServicos::BlocoAServicos(app::TDM& dm)
    : QRYCIDADE(dm.CONEXAO, dm.Trans, "QRYCIDADE", "FormSPED2"), dm_(dm) {
    CDSTEMP_BLOCOA.Delimiter = '|';
    CDSTEMP_BLOCOA.FirstLineAsFieldNames = true;
    CDSTEMP_BLOCOA.AddFields(CDSTEMP_BLOCOA_DECL);
}

std::string BlocoAServicos::FileName(int year, int month) const {
    // March 2024 gives BLOCOA_202403.csv; the padded month keeps the names the same length.
    return dm_.BasePath + "BLOCOA_" + std::to_string(year) + TwoDigits(month) + ".csv";
}

void BlocoAServicos::OpenBlockAFile(int year, int month) {
    CDSTEMP_BLOCOA.Close();
    const std::string name = FileName(year, month);
    // A month without a file starts as an empty dataset; the file appears only with the first
    // save.
    if (!std::filesystem::exists(name)) {
        CDSTEMP_BLOCOA.CreateDataset();
        return;
    }
    CDSTEMP_BLOCOA.LoadFromFile(name);
    if (CDSTEMP_BLOCOA.IsEmpty()) return;
    CDSTEMP_BLOCOA.First();
    // Only the first row is tested: a blank VL_DOC there is taken as a sign that the values did
    // not load.
    const std::string first = CDSTEMP_BLOCOA.FieldByName("VL_DOC").AsString();
    if (first.empty()) throw std::runtime_error("não carregou valores...\r\nVL_DOC='" + first + "'");
}

void BlocoAServicos::SaveBlockAFile(int year, int month) { CDSTEMP_BLOCOA.SaveToFile(FileName(year, month)); }

Money BlocoAServicos::Total() const {
    Money total;
    if (!CDSTEMP_BLOCOA.Active()) return total;
    const db::Field& value = CDSTEMP_BLOCOA.FieldByName("VL_DOC");
    // Rows are read by index, so the row the user stands on is not changed. A closed dataset
    // totals zero.
    for (int i = 0; i < CDSTEMP_BLOCOA.RecordCount(); ++i) total += CDSTEMP_BLOCOA.ValueAt(i, value).AsMoney();
    return total;
}

std::string BlocoAServicos::TotalText() const { return "Valor Total R$ " + FormatFloat("0,.00", Total()); }

// Leaves the new row unposted, so the caller fills it and then posts it. Amounts and COD_MUN_PART
// start at zero, and the situation at "00".
void BlocoAServicos::NewRow() {
    CDSTEMP_BLOCOA.Append();
    CDSTEMP_BLOCOA.FieldByName("COD_SIT").SetAsString("00");
    CDSTEMP_BLOCOA.FieldByName("IND_PGTO").SetAsInteger(0);
    for (const auto& c : kBlocoAColumns)
        if (db::IsNumericType(c.type) && std::string_view(c.name) != "IND_PGTO")
            CDSTEMP_BLOCOA.FieldByName(std::string(c.name)).SetValue(c.type == FieldType::Money ? db::Value(Money())
                                                                                                : db::Value(0));
}

void BlocoAServicos::ValidateBlockARow() {
    if (Trim(CDSTEMP_BLOCOA.FieldByName("NUM_DOC").AsString()).empty())
        throw std::runtime_error("Informe Número da Nota");
    db::Field& part = CDSTEMP_BLOCOA.FieldByName("COD_PART");
    const std::string digits = Funcoes::OnlyDigits(part.AsString());
    // The bare digits go back into the row before their length is checked, so they stay there even
    // when the document is refused. An empty document is accepted.
    part.SetAsString(digits);
    if (digits.empty()) return;
    if (digits.size() == 11)
        Funcoes::CheckCpf(digits);
    else if (digits.size() == 14)
        Funcoes::CheckCnpj(digits);
    else
        throw std::runtime_error("CPF ou CNPJ informado invalido! ");
}

void BlocoAServicos::LoadCities(int cityId, const std::string& uf) { app::TDM::OpenCityList(QRYCIDADE, cityId, uf); }

ServiceInvoice ReadServiceInvoice(std::string_view text, const std::string& fileName) {
    xml::ParseError error;
    const xml::DocPtr doc = xml::ParseSafe(text, &error);
    if (!doc)
        throw std::runtime_error("Arquivo XML de Nota Fiscal de Serviço inválido!\r\n" + fileName + ", " +
                                 xml::DescribeParseError(error) + ".");
    ServiceInvoice inv;
    // The nodes are required in this order, so a file lacking several is refused for the first one
    // only.
    inv.number = Required(doc.get(), kNumber);
    inv.date = Required(doc.get(), kDate);
    inv.valueText = Required(doc.get(), kValue);
    inv.takerKind = Required(doc.get(), kTakerKind);
    inv.takerDocument = Required(doc.get(), kTakerDocument);
    inv.takerName = Required(doc.get(), kTakerName);
    inv.takerCity = Required(doc.get(), kTakerCity);
    inv.description = Required(doc.get(), kDescription);
    inv.issStated = StatedIss(doc.get(), inv.statedIss);
    return inv;
}

std::string BlocoAServicos::ImportServiceInvoice(const std::string& path, int year, int month,
                                                 const ServiceTaxSettings& settings) {
    // A dataset already open is taken to be the one for this year and month, since the save at the
    // end writes it under that name.
    if (!CDSTEMP_BLOCOA.Active()) OpenBlockAFile(year, month);
    // every node is read before anything changes, so a refused file adds nothing
    const ServiceInvoice inv = ReadServiceInvoice(ReadWholeFile(path, kXmlDocumentLimit), path);
    const std::string& number = inv.number;
    const std::string& date = inv.date;

    db::CsvDataset& t = CDSTEMP_BLOCOA;
    const db::Field& numDoc = t.FieldByName("NUM_DOC");
    // Numbers are compared as text, and before a row is added, so a repeated invoice leaves the
    // dataset as it was.
    for (int i = 0; i < t.RecordCount(); ++i)
        if (t.ValueAt(i, numDoc).AsString() == number)
            throw std::runtime_error("Nota Número " + number + " já foi inserida!");
    DateTime parsed;
    // The parsed date serves only as a check; the row keeps the text. The year and month are then
    // cut out by position: "15/03/2024" gives "2024" from the seventh character and "03" from the
    // fourth, so day and month need two digits each.
    if (!TryParseDate(date, parsed))
        throw std::runtime_error("Data do Documento com formato inválido!\rData: " + date);
    if (Utf8Copy(date, 7, 4) != std::to_string(year))
        throw std::runtime_error("Data de Emissão da Nota contém ANO diferente do informado!");
    if (Utf8Copy(date, 4, 2) != TwoDigits(month))
        throw std::runtime_error("Data de Emissão da Nota contém MÊS diferente do informado!");

    NewRow();
    // Left zeros are restored to the full length: 11 digits when the taker kind is "F", 14 for any
    // other kind.
    t.FieldByName("COD_PART").SetAsString(
        Funcoes::ESQ_PAD(inv.takerDocument, '0', inv.takerKind == "F" ? 11 : 14));
    t.FieldByName("NOME_PART").SetAsString(inv.takerName);

    const std::string uf = dm_.QRYUSUARIO.FieldByName("UF_CIDADE").AsString();
    LoadCities(0, uf);
    // The name is looked up only among the cities of the user's own state. When it isn't there,
    // the user's city stands in, and the import goes on after the warning.
    if (QRYCIDADE.Locate("NOME", {db::Value(inv.takerCity)})) {
        t.FieldByName("COD_MUN_PART").SetAsInteger(QRYCIDADE.FieldByName("ID").AsInteger());
    } else {
        t.FieldByName("COD_MUN_PART").SetAsInteger(dm_.QRYUSUARIO.FieldByName("ID_CIDADE").AsInteger());
        ui::ShowMessage("ATENÇÃO:\r\rA Cidade do Cliente/Tomador NÃO foi encontrada nesta UF " + uf + "\r\n" +
                        "Nota Número: " + number + "\r\n" + "Cidade: " + inv.takerCity + "\r\n" +
                        "Clique no botão Alterar para corrigir.");
    }

    // an unreadable value leaves the row open for the user to finish
    Money value;
    // The throw comes before the post and the save, so the month's file on disk is unchanged.
    if (!Money::TryParse(inv.valueText, value))
        throw std::runtime_error("'" + inv.valueText + "' não é um valor numérico válido");

    using invoicing::rows::PercentOf;
    t.FieldByName("NUM_DOC").SetAsString(number);
    t.FieldByName("DT_DOC").SetAsString(date);
    t.FieldByName("VL_DOC").SetAsCurrency(value);
    t.FieldByName("CST_PIS").SetAsString(settings.CST_PIS);
    // The full invoice value is the base of both taxes: 1000.00 at a rate of 0.65 gives a VL_PIS
    // of 6.50. A stated ISS is recorded in VL_ISS and doesn't reduce the base.
    t.FieldByName("VL_BC_PIS").SetAsCurrency(value);
    t.FieldByName("ALIQ_PIS").SetAsCurrency(settings.ALIQ_PIS);
    t.FieldByName("VL_PIS").SetAsCurrency(PercentOf(value, settings.ALIQ_PIS));
    t.FieldByName("CST_COFINS").SetAsString(settings.CST_COFINS);
    t.FieldByName("VL_BC_COFINS").SetAsCurrency(value);
    t.FieldByName("ALIQ_COFINS").SetAsCurrency(settings.ALIQ_COFINS);
    t.FieldByName("VL_COFINS").SetAsCurrency(PercentOf(value, settings.ALIQ_COFINS));
    t.FieldByName("VL_ISS").SetAsCurrency(inv.issStated ? inv.statedIss : Money());
    t.FieldByName("COD_ITEM").SetAsString("999999");
    // The inner call runs first: "LAVAGEM - AUTOMOTOR" loses " AUTOMOTOR" and then the hyphen,
    // leaving "LAVAGEM " with its trailing space. Later occurrences of either text stay.
    t.FieldByName("DESCR_ITEM").SetAsString(WithoutFirst(WithoutFirst(inv.description, " AUTOMOTOR"), "-"));
    t.Post();
    // Saving after the post puts the new row in the file, so each finished import is on disk
    // before the next begins.
    SaveBlockAFile(year, month);
    return uf;
}

}  // namespace qk::sped::screens

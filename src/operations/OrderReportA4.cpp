#include "operations/OrderReportA4.h"

#include "app/DM.h"
#include "app/Funcoes.h"
#include "operations/OperationsCommon.h"
#include "operations/ReportPedido.h"
#include "platform/report/Output.h"
#include "platform/report/Report.h"
#include "platform/text/Format.h"

namespace qk::operations {

using report::Align;
using report::Band;
using report::BandType;

namespace {

report::Label& Text(Band& b, double left, double top, double width, const std::string& caption, bool bold = false,
                    Align align = Align::Left) {
    auto& l = b.Add<report::Label>();
    l.SetBounds(left, top, width, 14);
    l.Caption = caption;
    l.font.Bold = bold;
    l.align = align;
    return l;
}

std::string Money(const db::Dataset& d, const char* field) { return qk::FormatFloat("0,.00", d.FieldByName(field).AsFloat()); }

// The registration time "dd/mm/yyyy hh:nn" of a "yyyy-mm-dd hh:nn" text.
std::string RegisteredAt(const std::string& t) {
    if (t.size() < 10) return t;
    return Funcoes::IntDateToText(std::atoi(Funcoes::OnlyDigits(t.substr(0, 10)).c_str())) +
           (t.size() > 11 ? " " + t.substr(11, 5) : "");
}

// The seller's name, when the order has one.
std::string SellerOf(const db::Dataset& p) {
    if (p.FieldByName("ID_VENDEDOR").IsNull()) return {};
    db::Query q(app::DM->CONEXAO, app::DM->Trans, "QRYVENDEDOR", "FormReportPedido1");
    Reopen(q, {"SELECT NOME FROM PESSOA ", "WHERE ID = :ID"}, {{"ID", p.FieldByName("ID_VENDEDOR").GetValue()}});
    return q.IsEmpty() ? std::string() : q.Fields(0).AsString();
}

}  // namespace

report::PreparedReport PrepareOrderA4(TFormReportPedido1& order) {
    const db::Dataset& p = order.QRYPEDIDO;
    const db::Dataset& c = order.QRYCLIENTE;
    db::Dataset& items = order.QRYITENS;
    const db::Dataset& u = app::DM->QRYUSUARIO;
    const bool hasUser = u.Active() && !u.IsEmpty();
    auto user = [&](const char* f) { return hasUser ? u.FieldByName(f).AsString() : std::string(); };
    const bool hasCustomer = c.Active() && !c.IsEmpty();
    auto customer = [&](const char* f) { return hasCustomer ? c.FieldByName(f).AsString() : std::string(); };
    const std::string id = p.FieldByName("ID").AsString();
    const OrderPrintSettings& s = order.Settings;

    report::Report r;
    r.Title = r.JobTitle = "Pedido_" + id;
    const double w = r.ClientWidthPx();

    Band& head = r.AddBand(BandType::PageHeader, "bandHeader", 190);
    auto& logo = head.Add<report::Image>("RLImageLOGO");
    logo.SetBounds(0, 0, 110, 70);
    logo.Stretch = false;
    if (!s.logo.empty()) logo.LoadFromFile(s.logo);
    Text(head, 120, 0, w - 120, Funcoes::FormatDocument(user("DOCUMENTO")) + " " + user("NOME"), true);
    Text(head, 120, 16, w - 120,
         user("ENDERECO") + ", " + user("ENDER_NUMERO") + " " + user("ENDER_COMPLEMENTO") + " - " +
             user("ENDER_BAIRRO") + " - " + user("NOME_CIDADE") + " / " + user("UF_CIDADE"));
    Text(head, 120, 32, w - 120, "Telefone: " + user("CONTATO_FONE1") + "    E-mail: " + user("CONTATO_EMAIL1"));
    Text(head, 120, 48, 300, "Vendedor: " + SellerOf(p));
    Text(head, 0, 76, 250, "Pedido Número: " + id, true);
    Text(head, 260, 76, 250, "Data Hora Cadastro: " + RegisteredAt(p.FieldByName("DATA_CADASTRO").AsString()));
    Text(head, 0, 92, w, "SEM VALIDADE FISCAL - USO INTERNO DO ESTABELECIMENTO", true, Align::Center);
    Text(head, 0, 110, w / 2, "Cliente: " + customer("NOME"));
    Text(head, w / 2, 110, w / 2, "CNPJ/CPF: " + Funcoes::FormatDocument(customer("DOCUMENTO")));
    Text(head, 0, 126, w / 2, "Telefone: " + customer("CONTATO_FONE1") + " " + customer("CONTATO_FONE2"));
    Text(head, w / 2, 126, w / 2, "Endereço: " + customer("ENDERECO"));
    Text(head, 0, 142, w / 2, "Cidade: " + customer("UF_CIDADE") + " " + customer("NOME_CIDADE"));
    auto& page = head.Add<report::PageField>();
    page.SetBounds(w - 120, 142, 120, 14);
    page.Prefix = "Página: ";
    page.align = Align::Right;
    auto& rule = head.Add<report::Line>();
    rule.SetBounds(0, 160, w, 1);
    const double cols[] = {0, 90, 420, 490, 580, 660};
    const char* titles[] = {"Código", "Produto", "Unidade", "Quantidade", "Valor Unitário", "Valor Total R$"};
    for (int i = 0; i < 6; ++i) Text(head, cols[i], 168, i + 1 < 6 ? cols[i + 1] - cols[i] : w - cols[i], titles[i], true);

    const double height = s.itemPhotos                                      ? 136
                          : s.itemCharges                                   ? 88
                          : p.FieldByName("VALOR_TOTAL_DESCONTO").AsFloat() > 0 ? 56
                                                                            : 32;
    Band& detail = r.AddBand(BandType::Detail, "bandDetail", height);
    auto& code = Text(detail, 0, 0, 90, "");
    auto& name = Text(detail, 90, 0, w - 90, "");
    auto& unit = Text(detail, 420, 16, 70, "");
    auto& qty = Text(detail, 490, 16, 90, "", false, Align::Right);
    auto& price = Text(detail, 580, 16, 80, "", false, Align::Right);
    auto& total = Text(detail, 660, 16, w - 660, "", false, Align::Right);
    auto& charges = Text(detail, 0, 34, w, "");
    auto& photo = detail.Add<report::Image>("RLImageFOTO");
    photo.SetBounds(0, 52, 120, 80);
    photo.Stretch = false;
    photo.Visible = s.itemPhotos;
    r.DataRecord = [&items](int recNo) {
        if (recNo == 1) items.First();
        else items.Next();
        return !items.Eof();
    };
    detail.BeforePrint = [&](Band&, bool&) {
        code.Caption = items.FieldByName("CODIGO_PRODUTO").AsString();
        name.Caption = items.FieldByName("NOME_ITEM").AsString();
        unit.Caption = items.FieldByName("SIGLA").AsString();
        qty.Caption = qk::FormatFloat("0,.000", items.FieldByName("QUANTIDADE").AsFloat());
        price.Caption = Money(items, "VALOR_UNITARIO");
        total.Caption = Money(items, "VALOR_TOTAL");
        std::string line = items.FieldByName("OBS_ITEM").AsString();
        if (height >= 56) line += "   Desconto R$ " + Money(items, "VALOR_DESCONTO");
        if (height >= 88)
            line += "   Frete R$ " + Money(items, "VALOR_FRETE") + "   Outros R$ " + Money(items, "VALOR_OUTRO");
        charges.Caption = height >= 56 ? line : std::string();
        const std::string picture = items.FieldByName("FOTO1").AsString();
        if (photo.Visible && !picture.empty()) photo.LoadFromData(picture);
        else photo.Clear();
    };

    Band& summary = r.AddBand(BandType::Summary, "bandSummary", 110);
    auto& obs = summary.Add<report::Memo>();
    obs.SetBounds(0, 0, w / 2, 100);
    obs.Text = "Observações\n" + p.FieldByName("OBS_PEDIDO").AsString();
    const std::pair<const char*, const char*> sums[] = {{"Valor Total Produtos R$", "VALOR_TOTAL_ITENS"},
                                                        {"Valor Desconto R$", "VALOR_TOTAL_DESCONTO"},
                                                        {"Valor Frete R$", "VALOR_TOTAL_FRETE"},
                                                        {"Outras Despesas R$", "VALOR_TOTAL_OUTRO"},
                                                        {"Valor Total Pedido R$", "VALOR_TOTAL_PEDIDO"}};
    double top = 0;
    for (auto [label, field] : sums) {
        Text(summary, w / 2, top, 180, label, true);
        Text(summary, w / 2 + 180, top, w / 2 - 180, Money(p, field), false, Align::Right);
        top += 18;
    }
    return r.Prepare();
}

void PreviewOrderA4(TFormReportPedido1& order) {
    report::PreparedReport pages = PrepareOrderA4(order);
    report::Preview(pages);
}

}  // namespace qk::operations

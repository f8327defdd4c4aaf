/*
 * Lays out an order as a paged report from the datasets the order form holds open. The page header
 * and the summary take their values once, while the bands are built; the detail band is refilled
 * for each item through two callbacks that run during Prepare. The print settings and the order's
 * discount fix one detail height for the whole report, and that height also decides which extra
 * texts an item shows.
 */
#include "operations/OrderReportA4.h"

#include "app/DM.h"
#include "operations/OperationsCommon.h"
#include "operations/PrintParts.h"
#include "operations/ReportPedido.h"
#include "platform/report/Output.h"
#include "platform/report/Report.h"
#include "platform/text/Format.h"

namespace qk::operations {

using report::Align;
using report::Band;
using report::BandType;

namespace {

// Inside this file the name Money means this formatter and hides the qk::Money type.
std::string Money(const db::Dataset& d, const char* field) { return qk::FormatFloat("0,.00", d.FieldByName(field).AsFloat()); }

}  // namespace

report::PreparedReport PrepareOrderA4(TFormReportPedido1& order) {
    const db::Dataset& p = order.QRYPEDIDO;
    const db::Dataset& c = order.QRYCLIENTE;
    db::Dataset& items = order.QRYITENS;
    app::TDM& dm = *app::DM;
    const std::string id = p.FieldByName("ID").AsString();
    const OrderPrintSettings& s = order.Settings;

    report::Report r;
    r.Title = r.JobTitle = "Pedido_" + id;
    const double w = r.ClientWidthPx();

    Band& head = r.AddBand(BandType::PageHeader, "bandHeader", 190);
    AddCompanyBlock(head, w, dm, s.logo);
    AddText(head, 120, 48, 300, "Vendedor: " + SellerName(dm, p.FieldByName("ID_VENDEDOR").GetValue(), "FormReportPedido1"));
    AddText(head, 0, 76, 250, "Pedido Número: " + id, true);
    AddText(head, 260, 76, 250, "Data Hora Cadastro: " + RegisteredAtText(p.FieldByName("DATA_CADASTRO").AsString()));
    AddText(head, 0, 92, w, "SEM VALIDADE FISCAL - USO INTERNO DO ESTABELECIMENTO", true, Align::Center);
    AddCustomerBlock(head, 110, w, c, FieldText(c, "UF_CIDADE") + " " + FieldText(c, "NOME_CIDADE"));
    auto& page = head.Add<report::PageField>("RLSystemInfoPAGINA");
    page.SetBounds(w - 160, 142, 100, 14);
    page.Prefix = "Página: ";
    page.align = Align::Right;
    // This second field starts just right of the first, so the two read as one text, such as
    // "Página: 1" followed by "| 3".
    auto& last = head.Add<report::PageField>("RLSystemInfoULTIMA");
    last.SetBounds(w - 56, 142, 56, 14);
    last.Kind = report::PageFieldKind::LastPageNumber;
    last.Prefix = "| ";
    auto& rule = head.Add<report::Line>();
    rule.SetBounds(0, 160, w, 1);
    const double cols[] = {0, 90, 420, 490, 580, 660};
    const char* titles[] = {"Código", "Produto", "Unidade", "Quantidade", "Valor Unitário", "Valor Total R$"};
    // A title is as wide as the gap to the next column, so "Produto" gets 420 - 90 = 330, and the
    // last one runs to the right margin. The detail band repeats these positions as plain numbers,
    // so a moved column must be changed in both places.
    for (int i = 0; i < 6; ++i) AddText(head, cols[i], 168, i + 1 < 6 ? cols[i + 1] - cols[i] : w - cols[i], titles[i], true);

    // The first case that applies wins: photos need 136 because the picture starts at 52 and is 80
    // high, ending at 132. BeforePrint compares this height with 56 and 88, so a changed height
    // must keep to those limits. Photos therefore bring the charges and the discount along even
    // when itemCharges is off.
    const double height = s.itemPhotos                                      ? 136
                          : s.itemCharges                                   ? 88
                          : p.FieldByName("VALOR_TOTAL_DESCONTO").AsFloat() > 0 ? 56
                                                                            : 32;
    Band& detail = r.AddBand(BandType::Detail, "bandDetail", height);
    auto& code = AddText(detail, 0, 0, 90, "");
    auto& name = AddText(detail, 90, 0, w - 90, "");
    auto& unit = AddText(detail, 420, 16, 70, "");
    auto& qty = AddText(detail, 490, 16, 90, "", false, Align::Right);
    auto& price = AddText(detail, 580, 16, 80, "", false, Align::Right);
    auto& total = AddText(detail, 660, 16, w - 660, "", false, Align::Right);
    auto& charges = AddText(detail, 0, 34, w, "");
    auto& photo = detail.Add<report::Image>("RLImageFOTO");
    photo.SetBounds(0, 52, 120, 80);
    photo.Stretch = false;
    photo.Visible = s.itemPhotos;
    // Records count from 1, and record 1 rewinds the dataset, so its position beforehand does not
    // matter. An empty dataset is at its end at once and yields no item.
    r.DataRecord = [&items](int recNo) {
        if (recNo == 1) items.First();
        else items.Next();
        return !items.Eof();
    };
    // The captures are references to locals of this function, which is valid only because Prepare
    // runs before it returns.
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
        // At height 32 there is no room below the second row, so the item's note is left out along
        // with the charges.
        charges.Caption = height >= 56 ? line : std::string();
        const std::string picture = items.FieldByName("FOTO1").AsString();
        if (photo.Visible && !picture.empty()) photo.LoadFromData(picture);
        else photo.Clear();
    };

    // The notes fill the left half and the totals the right; five rows 18 apart end at 90, within
    // the band's 110.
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
        AddText(summary, w / 2, top, 180, label, true);
        AddText(summary, w / 2 + 180, top, w / 2 - 180, Money(p, field), false, Align::Right);
        top += 18;
    }
    return r.Prepare();
}

void PreviewOrderA4(TFormReportPedido1& order) {
    report::PreparedReport pages = PrepareOrderA4(order);
    report::Preview(pages);
}

}  // namespace qk::operations
